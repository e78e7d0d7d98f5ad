#pragma once
// Scoring of the professional-readiness questionnaire: the rating byte of an item and its coding
// in Resp, the five spheres of activity, the sphere scores with their skill gate, the rating
// sums and counts. QtCore only, so it is tested without windows.

#include <QByteArray>
#include <QString>
#include <array>

namespace hestor {

inline constexpr int kNoTest = 22;
inline constexpr int kItemCount = 50;
inline constexpr int kSphereCount = 5;
inline constexpr int kRatingCount = 3;  // 1 skill, 2 attitude, 3 wish
inline constexpr int kSphereMax = 60;   // 10 items × 6 points

// Bit 7 marks a byte the program wrote; bits 0-1, 2-3 and 4-5 hold the grade codes (1..3,
// 0 = not rated) of the skill, attitude and wish ratings.
inline constexpr quint8 kUnrated = 0x80;

// ItemAnswers: item n (1-based) at index n - 1.
using Answers = std::array<quint8, kItemCount>;
Answers blankAnswers();  // 50 × 128

// Grade code 0..3 of rating r (1..3) in an item byte.
inline int gradeCode(quint8 b, int rating) { return (b >> (2 * (rating - 1))) & 3; }
// The byte with rating r set to grade code c (0 clears it); bit 7 is set.
quint8 withGrade(quint8 b, int rating, int code);
// All three ratings set.
bool IsItemAnswered(quint8 b);
int countAnswered(const Answers& answers);

// Sphere 1..5 of item 1..50: items s, s + 5, ..., s + 45 make sphere s.
inline int sphereOf(int item) { return (item - 1) % kSphereCount + 1; }
// The ten items of sphere s in order.
std::array<int, 10> SphereItems(int sphere);
QString sphereName(int sphere);  // as stored, e.g. "Худож-ный образ"
QString sphereAbbr(int sphere);  // one letter
// "УМЕНЕЕ", "ОТНОШЕНИЕ", "ПОЖЕЛАНИЕ" for r = 1..3, as stored.
QString ratingHeading(int rating);

struct HestorScores {
    std::array<int, kSphereCount> sphere{};  // 0..60: points of the items rated at least "средне"
    std::array<std::array<int, kRatingCount>, kSphereCount> ratingSums{};  // 0..20
    std::array<int, kSphereCount> ratingCounts{};                          // 0..30
    int answeredCount = 0;
};

HestorScores CalcHestorSpheres(const Answers& answers);

// Agreement in per cent of the three rating sums of a sphere: 100 × (1 − d / 40) with
// d = |a − b| + |a − c| + |c − b|, halves to even.
int ratingAgreement(int a, int b, int c);

// Resp of the result row: one byte per item. Reading takes at most 50 bytes; an item that is
// missing, or whose byte lacks bit 7 (never written by the program), is not rated.
QByteArray EncodeResp(const Answers& answers);
Answers DecodeResp(const QByteArray& resp);

}  // namespace hestor
