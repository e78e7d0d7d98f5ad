/*
 * Collects the sphere scores of many result rows into one histogram statistic, fixed at
 * construction to the current result. SampleOfCardIndex streams the rows, decodes each Resp and
 * passes it to add, which scores it afresh instead of reading stored scores. Spheres are 1-based
 * here and 0-based in stat_.
 */
#include "HestorStats.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace hestor {

namespace {

std::vector<int> sphereTops() { return std::vector<int>(kSphereCount, kSphereMax); }

}  // namespace

SphereSample::SphereSample(const HestorScores& current)
    : stat_(sphereTops(), std::vector<int>(current.sphere.begin(), current.sphere.end())) {}

void SphereSample::add(const Answers& answers) {
    const HestorScores s = CalcHestorSpheres(answers);
    if (s.answeredCount == 0) return;
    stat_.add(std::vector<int>(s.sphere.begin(), s.sphere.end()));
}

double SphereSample::percentWithScore(int sphere, int score) const {
    // Scores outside 0..60 have no place in the histogram, so they get 0 before it is asked.
    if (score < 0 || score > kSphereMax) return 0;
    return stat_.percentAt(sphere - 1, score);
}

QString SphereSample::title(int sphere) const {
    return sphereName(sphere) +
           text::format(QStringLiteral(" (X=%1.1f SD=%1.1f P=%1.1f)"),
                        {mean(sphere), sd(sphere), percentNotAbove(sphere)});
}

SphereSample SampleOfCardIndex(const db::Table& sbj, const db::Table& rslt,
                               const HestorScores& current, const QVector<int>* only) {
    SphereSample sample(current);
    UnitC0mm0n::ForEachCardSample(
        sbj, {QStringLiteral("NoSbj")}, rslt, {QStringLiteral("Summ"), QStringLiteral("Resp")},
        only, [&](const UnitC0mm0n::SampleSubject& s) {
            // Values follow the order of the field list above: 0 is Summ, 1 is Resp. A null Summ
            // reads as 0, so a row never scored is passed over undecoded.
            for (const QVariantList& row : s.rows)
                if (row.value(0).toInt() != 0) sample.add(DecodeResp(row.value(1).toByteArray()));
            return true;
        });
    return sample;
}

}  // namespace hestor
