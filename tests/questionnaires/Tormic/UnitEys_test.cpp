#include "UnitEys.h"

#include <gtest/gtest.h>

TEST(TormicWindow, Placeholder) {}
