// The shared precompiled headers of the unit-test executables: the program headers plus the
// test library every test includes. QTest stays out: it reads per-target defines.
#pragma once
#include "ostrel_pch.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
