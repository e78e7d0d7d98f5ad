#include "HestorStats.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace hestor {

SphereSample::SphereSample(const HestorScores& current) {
    for (int s = 0; s < kSphereCount; ++s) {
        current_[s] = current.sphere[s];
        stats_[s] = UnitC0mm0n::RunningStat(current.sphere[s]);
    }
}

void SphereSample::add(const Answers& answers) {
    const HestorScores s = CalcHestorSpheres(answers);
    if (s.answeredCount == 0) return;
    for (int i = 0; i < kSphereCount; ++i) {
        const int x = std::clamp(s.sphere[i], 0, kSphereMax);
        stats_[i].add(x);
        ++hist_[i][x];
    }
}

double SphereSample::percentWithScore(int sphere, int score) const {
    if (count() == 0 || score < 0 || score > kSphereMax) return 0;
    return hist_[sphere - 1][score] * 100.0 / count();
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
            for (const QVariantList& row : s.rows)
                if (row.value(0).toInt() != 0) sample.add(DecodeResp(row.value(1).toByteArray()));
            return true;
        });
    return sample;
}

}  // namespace hestor
