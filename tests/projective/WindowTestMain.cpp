// Kept for the window tests that still list this file instead of linking ostrel_testsupport.
#include "../../framework/testsupport/TestMain.cpp"
