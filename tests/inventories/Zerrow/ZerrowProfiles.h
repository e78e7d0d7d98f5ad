#pragma once
// What the multiphasic inventory gives the framework's answer-distribution window and
// standard-profile tools: its test for the window, its profile table and the conversions of a
// profile's values between T scores and raw scores (with the K-correction).

#include <QVector>

#include "ZerrowScoring.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/StdProfiles.h"

namespace zerrow {

// The inventory as the answer-distribution window sees it (377 items, "Верно"/"Неверно",
// 13 scales of 74 slots).
UnitSpclScl::TSpclSclTest SpclSclTest();

// zerrowTypes.DB: Scl1..Scl13 hold T × 100 per scale; the first ten rows ship built in.
UnitSpro::TStdProfileStore ProfileStore();

// The raw equivalent × 100 of a profile's value t100 of scale (1..13) with a norm set: the
// corrected score of that T within 0 .. the scale's highest, less f × the raw equivalent of the
// profile's K value for a K-corrected scale (0 when that is negative).
int ProfileRawFromT(int normSet, int scale, int t100, const QVector<int>& profile);
// T × 100 of a raw score typed for a profile's scale: a K-corrected scale gets f × the raw
// equivalent of the profile's K value added first.
int ProfileTFromRaw(int normSet, int scale, double raw, const QVector<int>& profile);

}  // namespace zerrow
