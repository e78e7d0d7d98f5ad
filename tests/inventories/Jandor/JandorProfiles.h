#pragma once
// What the inventory gives the framework's answer-distribution window and standard-profile
// tools: its test for the window, its profile table and the score conversions of a profile.

#include "JandorScoring.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/StdProfiles.h"

namespace jandor {

// The inventory as the answer-distribution window sees it (480 items, "Верно"/"Неверно",
// 18 scales of 56 slots).
UnitSpclScl::TSpclSclTest SpclSclTest();

// jandorTypes.db: SScore holds 18 little-endian words, T × 100 per scale; 1..21 are shipped.
UnitSpro::TStdProfileStore ProfileStore();

// The norm set of a profile's sex mark: "м" men, "ж" women, anything else pooled.
int profileNormSet(const QString& tsex);
// Raw × 100 of a standard score T × 100 with a norm set, within 0 .. the scale's maximum.
int RawFromT(int normSet, int scale, int t100);

}  // namespace jandor
