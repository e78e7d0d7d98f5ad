/*
 * Turns 216 answers into six type scores, and the scores into a type order, a letter code and two
 * levels. CalcGavrelTypes feeds everything else: BuildGavrelCode sorts its scores, rowContent
 * packs them for storage and SampleStatistics accumulates them row by row. The congruence
 * functions compare letter codes with the sorted order, so they need a GavrelCode that
 * BuildGavrelCode has filled. All Resp coding goes through one shared coder object.
 */
#include "GavrelScoring.h"

#include <QStringList>
#include <cmath>

#include "framework/core/RespCodes.h"

namespace gavrel {

namespace {

// Part p holds items kPartBounds[p - 1] + 1 to kPartBounds[p]. Six equal blocks per part give 11,
// 11 and 14 items a type, together the 36 of kMaxTypeScore.
const std::array<int, 4> kPartBounds = {0, 66, 132, 216};
const QString kLetters = QStringLiteral("РИАСПК");

// Built on first use and shared by encoding, decoding and the row shape, so they cannot disagree.
const quest::PairCodedResp<kItemCount>& resp() {
    static const quest::PairCodedResp<kItemCount> r(kNoTest, {3, 51});
    return r;
}

QString levelWord(int level)  // 0 high, 1 middle, 2 low
{
    static const QStringList words = {QStringLiteral("Высокая"), QStringLiteral("Средняя"),
                                      QStringLiteral("Низкая")};
    return words.value(level);
}

}  // namespace

Answers blankAnswers() {
    Answers a;
    a.fill(kNoAnswer);
    return a;
}

QString typeName(int type) {
    static const QStringList names = {
        QStringLiteral("Реалистический"),      QStringLiteral("Исследовательский"),
        QStringLiteral("Артистический"),       QStringLiteral("Социальный"),
        QStringLiteral("Предпринимательский"), QStringLiteral("Конвенциональный")};
    return names.value(type - 1);
}

QChar typeLetter(int type) { return kLetters.at(type - 1); }

// The item must lie in 1..216; a larger one would run past the last bound.
int partOfItem(int item) {
    int p = 1;
    while (item > kPartBounds[p]) ++p;
    return p;
}

int typeOfItem(int item) {
    const int p = partOfItem(item);
    const int perType = (kPartBounds[p] - kPartBounds[p - 1]) / kTypeCount;
    // Item 147 is in part 3 with 14 items a type: (147 - 132 - 1) / 14 + 1 = 2.
    return (item - kPartBounds[p - 1] - 1) / perType + 1;
}

TypeScores CalcGavrelTypes(const Answers& answers) {
    TypeScores s;
    for (int n = 1; n <= kItemCount; ++n) {
        const quint8 a = answers[n - 1];
        // "Нет" counts as answered too, so a testing can be complete with a total of 0.
        if (a == kYes || a == kNo) ++s.answered;
        if (a == kYes) {
            ++s.score[typeOfItem(n) - 1];
            ++s.total;
        }
    }
    return s;
}

// Steps between two corners the shorter way round: types 1 and 6 differ by 5 but are 1 apart.
int HexDistance(int d) { return d < 4 ? d : 6 - d; }

GavrelCode BuildGavrelCode(const TypeScores& scores, bool allScales) {
    GavrelCode c;
    const auto score = [&](int place) { return scores.score[c.order[place] - 1]; };
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        // Only a strictly higher score moves forward, which keeps ties in type order: 10, 20, 20,
        // 5, 5, 0 gives 2, 3, 1, 4, 5, 6.
        for (int k = 0; k + 1 < kTypeCount; ++k)
            if (score(k + 1) > score(k)) {
                std::swap(c.order[k], c.order[k + 1]);
                exchanged = true;
            }
    }
    if (scores.total == 0) return c;

    // Places count from 0, so 5 is the sixth type and 2 the third.
    c.differentiation = score(0) - score(allScales ? 5 : 2);
    const int d = c.differentiation;
    // Over all scales 19 and more is high, 16 to 18 middle; over three places only 8 is middle.
    const int level = allScales ? (d >= 19 ? 0 : d >= 16 ? 1 : 2) : (d > 8 ? 0 : d == 8 ? 1 : 2);
    c.differentiationText = levelWord(level) + QStringLiteral(" дифференцированность") +
                            QStringLiteral(" сферы интересов");
    // The first two types always differ, so the distance is 1..3 and fits levelWord after
    // subtracting 1. With one scoring type the second place is simply the first of the zero ties.
    c.consistency = HexDistance(qAbs(c.order[0] - c.order[1]));
    c.consistencyText = levelWord(c.consistency - 1) + QStringLiteral(" однородность");
    // Zero scores sort last, so the letters are an unbroken start of order; CongruenceIndex relies
    // on this when it compares by place.
    for (int place = 0; place < 3; ++place)
        if (score(place) > 0) c.code += typeLetter(c.order[place]);
    return c;
}

// The weight of a place is 0, 1, √3 or 2 by the hexagon distance; the sum is kept as
// whole + root·√3, so an index with no distance of 2 is the exact 100 − 50·whole/n.
double CongruenceIndex(const QString& code, const GavrelCode& subject) {
    // Letters beyond the shorter code are ignored. For "АИ" against the order 2, 3, 1 both places
    // are 1 apart, so whole is 2 and the index 100 - 100 / 2 = 50.
    const int n = qMin(code.size(), subject.code.size());
    if (n == 0) return 0;
    int whole = 0, root = 0;
    for (int i = 0; i < n; ++i) {
        const int p = kLetters.indexOf(code[i]) + 1;
        switch (HexDistance(qAbs(subject.order[i] - p))) {
            case 1:
                whole += 1;
                break;
            case 2:
                ++root;
                break;
            case 3:
                whole += 2;
                break;
            default:
                break;
        }
    }
    return 100.0 - (50.0 * whole + 50.0 * root * std::sqrt(3.0)) / n;
}

QVector<CongruenceEntry> CongruenceList(const GavrelCode& subject) {
    QVector<CongruenceEntry> list;
    const int length = subject.code.size();
    if (length == 0) return list;
    const auto add = [&](const QString& code) {
        list.append({code, CongruenceIndex(code, subject)});
    };
    // Codes run in type order, the last letter changing fastest, and no letter repeats within a
    // code.
    for (int a = 1; a <= kTypeCount; ++a) add(typeLetter(a));
    if (length >= 2)
        for (int a = 1; a <= kTypeCount; ++a)
            for (int b = 1; b <= kTypeCount; ++b)
                if (b != a) add(QString(typeLetter(a)) + typeLetter(b));
    if (length >= 3)
        for (int a = 1; a <= kTypeCount; ++a)
            for (int b = 1; b <= kTypeCount; ++b)
                for (int c = 1; c <= kTypeCount; ++c)
                    if (b != a && c != a && c != b)
                        add(QString(typeLetter(a)) + typeLetter(b) + typeLetter(c));
    return list;
}

quest::ScalesWords scalesWords(const TypeScores& scores) {
    // Words outside 1..6 stay zero.
    quest::ScalesWords w{};
    for (int t = 0; t < kTypeCount; ++t) w[1 + t] = qint16(scores.score[t]);
    return w;
}

quest::RowContent rowContent(const Answers& answers) {
    const TypeScores s = CalcGavrelTypes(answers);
    return {EncodeResp(answers), s.answered, scalesWords(s)};
}

void SampleStatistics::add(const TypeScores& row) {
    if (row.answered == 0) return;
    for (int t = 0; t < kTypeCount; ++t) {
        const int x = row.score[t];
        // An equal score counts as not above.
        if (x <= subject_[t]) ++below_[t];
        ++hist_[t][qBound(0, x, kMaxTypeScore)];
        sum_[t] += x;
        sumSquares_[t] += qint64(x) * x;
    }
    ++n_;
}

double SampleStatistics::mean(int type) const { return n_ > 0 ? double(sum_[type - 1]) / n_ : 0; }

// From whole sums, so a mean or deviation at an exact half prints as such.
double SampleStatistics::sd(int type) const {
    // The divisor n - 1 needs at least two rows.
    if (n_ < 2) return 0;
    const qint64 s = sum_[type - 1];
    const qint64 scaled = n_ * sumSquares_[type - 1] - s * s;  // n² × the variance × (n-1)/n
    return std::sqrt(double(scaled) / (double(n_) * (n_ - 1)));
}

double SampleStatistics::percentNotAbove(int type) const {
    return n_ > 0 ? below_[type - 1] * 100.0 / n_ : 0;
}

// The score indexes the histogram directly and must lie in 0..36.
double SampleStatistics::percentWithScore(int type, int score) const {
    return n_ > 0 ? hist_[type - 1][score] * 100.0 / n_ : 0;
}

QByteArray EncodeResp(const Answers& answers) { return resp().encode(answers); }
QByteArray blankResp() { return rowShape().blankResp; }
Answers DecodeResp(const QByteArray& r, bool* olderForm) { return resp().decode(r, olderForm); }
const quest::PairCoding& respCoding() { return resp().coding(); }
const quest::RowShape& rowShape() { return resp().shape(); }

}  // namespace gavrel
