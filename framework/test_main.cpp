// Kept for the window tests that still list this file instead of linking ostrel_testsupport.
#include "testsupport/TestMain.cpp"
