#include <gtest/gtest.h>

#include "FactorDefs.h"
#include "Scoring.h"

using namespace factor;

namespace {

// The answer that earns the most points under a key kind.
quint8 bestAnswer(int v, int kind) {
    quint8 best = 1;
    for (quint8 a = 1; a <= 3; ++a)
        if (keyPoints(v, kind, a) > keyPoints(v, kind, best)) best = a;
    return best;
}

StenBounds bounds(std::initializer_list<int> b) {
    StenBounds out{};
    int i = 0;
    for (int v : b) out[i++] = v;
    return out;
}

}  // namespace

TEST(RawScores, KeyedAnswersReachTheMaximum) {
    for (int v = 1; v <= 4; ++v) {
        const VariantDef& d = variantDef(v);
        ItemAnswers a(d.items);
        for (int f = 0; f < d.factors; ++f)
            for (const KeySlot& s : keySlots(v, f))
                if (s.item) a.set(s.item, bestAnswer(v, s.kind));
        const RawScores r = CalcRawScores(v, a);
        for (int f = 0; f < d.factors; ++f) {
            EXPECT_EQ(r.raw[f], maxRawScore(v, f)) << v << " " << d.abbr[f].toStdString();
            EXPECT_EQ(r.answered[f], keyedItemCount(v, f));
        }
    }
}

// Raw scores worked by hand from the printed keys and points: answer 1 exactly where bit b of
// the item number is set and answer 3 elsewhere, or answer 2 throughout (-2). A wrong item or
// key kind in a slot changes a raw score in at least one pattern. Forms A and B share the
// adult key.
TEST(RawScores, PatternsPinEveryKeySlot) {
    const struct {
        int variant, bit;
        QVector<int> raw;
    } cases[] = {
        {1, 0, {6, 4, 2, 0, 6, 0, 6, 0, 6, 0, 2, 0}},
        {1, 1, {2, 4, 4, 0, 0, 4, 6, 0, 0, 6, 0, 4}},
        {1, 2, {3, 4, 3, 2, 3, 2, 3, 3, 3, 3, 2, 3}},
        {1, 3, {1, 2, 3, 2, 5, 3, 3, 3, 4, 3, 1, 2}},
        {1, 4, {1, 4, 1, 4, 3, 3, 3, 1, 1, 1, 4, 6}},
        {1, 5, {1, 4, 1, 0, 0, 0, 3, 6, 6, 5, 4, 6}},
        {1, 6, {2, 4, 2, 2, 3, 2, 3, 3, 3, 3, 2, 3}},
        {1, 7, {0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, -2, {4, 2, 4, 6, 4, 6, 4, 4, 4, 4, 6, 4}},
        {2, 0, {16, 2, 14, 16, 8, 2, 16, 16, 14, 8, 16, 8, 14, 16}},
        {2, 1, {10, 2, 8, 10, 6, 18, 10, 10, 6, 6, 10, 14, 14, 10}},
        {2, 2, {14, 6, 12, 10, 6, 8, 6, 6, 8, 14, 10, 14, 16, 10}},
        {2, 3, {10, 3, 14, 12, 8, 8, 10, 10, 6, 12, 12, 10, 10, 10}},
        {2, 4, {12, 4, 16, 14, 10, 12, 14, 8, 10, 14, 6, 10, 4, 10}},
        {2, 5, {10, 3, 10, 10, 10, 12, 8, 10, 12, 10, 10, 8, 10, 14}},
        {2, 6, {8, 2, 8, 10, 8, 6, 4, 12, 10, 10, 8, 12, 10, 12}},
        {2, 7, {10, 3, 8, 10, 12, 8, 10, 10, 12, 10, 12, 10, 12, 8}},
        {2, -2, {10, 4, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {3, 0, {8, 2, 10, 14, 16, 8, 8, 8, 4, 14, 10, 18, 8, 12, 8, 10}},
        {3, 1, {6, 3, 16, 12, 14, 6, 18, 6, 10, 10, 14, 24, 10, 14, 6, 14}},
        {3, 2, {12, 1, 12, 16, 14, 10, 12, 10, 10, 8, 16, 14, 10, 12, 10, 10}},
        {3, 3, {6, 2, 12, 12, 4, 10, 18, 8, 4, 10, 12, 10, 6, 12, 8, 10}},
        {3, 4, {8, 5, 12, 16, 14, 8, 6, 8, 12, 16, 8, 16, 8, 6, 6, 14}},
        {3, 5, {16, 4, 20, 12, 16, 14, 12, 12, 16, 16, 16, 12, 8, 6, 12, 16}},
        {3, 6, {12, 1, 12, 8, 8, 10, 12, 10, 12, 18, 8, 14, 8, 6, 12, 12}},
        {3, 7, {10, 6, 12, 22, 16, 16, 16, 10, 10, 8, 16, 8, 12, 14, 10, 12}},
        {3, -2, {10, 6, 13, 13, 13, 10, 13, 10, 10, 13, 10, 13, 10, 10, 10, 13}},
    };
    for (const auto& c : cases) {
        for (int v : c.variant == 3 ? std::vector<int>{3, 4} : std::vector<int>{c.variant}) {
            ItemAnswers a(variantDef(v).items);
            for (int item = 1; item <= a.items(); ++item)
                a.set(item, c.bit < 0 ? 2 : (item >> c.bit) & 1 ? 1 : 3);
            EXPECT_EQ(CalcRawScores(v, a).raw, c.raw) << "variant " << v << " bit " << c.bit;
        }
    }
}

// The largest raw scores and keyed counts as the printed keys give them.
TEST(RawScores, MaximaAndKeyedCountsOfThePrintedKeys) {
    const struct {
        int variant;
        QVector<int> max, keyed;
    } cases[] = {
        {1, QVector<int>(12, 10), QVector<int>(12, 10)},
        {2, {20, 10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, QVector<int>(14, 10)},
        {3, {20, 13, 26, 26, 26, 20, 26, 20, 20, 26, 20, 26, 20, 20, 20, 26},
         {10, 13, 13, 13, 13, 10, 13, 10, 10, 13, 10, 13, 10, 10, 10, 13}},
        {4, {20, 13, 26, 26, 26, 20, 26, 20, 20, 26, 20, 26, 20, 20, 20, 26},
         {10, 13, 13, 13, 13, 10, 13, 10, 10, 13, 10, 13, 10, 10, 10, 13}},
    };
    for (const auto& c : cases)
        for (int f = 0; f < c.max.size(); ++f) {
            EXPECT_EQ(maxRawScore(c.variant, f), c.max[f]) << "variant " << c.variant << " factor " << f;
            EXPECT_EQ(keyedItemCount(c.variant, f), c.keyed[f]) << "variant " << c.variant << " factor " << f;
        }
}

// The adult secondary weights in full, in the adult factor order.
TEST(SecondaryFactors, AdultTableAsPrinted) {
    const struct {
        int c;
        QVector<int> w;
    } rows[] = {
        {-11, {2, 0, 0, 3, 4, 0, 5, 0, 0, 0, 0, 0, 0, -2, 0, 0}},
        {38, {0, 0, -2, 0, 0, 0, -2, 0, 2, 0, 0, 3, 0, 0, -2, 4}},
        {77, {-4, 0, 2, 2, 2, 0, 0, -6, 0, -2, 2, 0, 0, 0, 0, 0}},
        {0, {-3, 0, -2, 4, 0, 0, 0, 0, 0, 3, 0, 0, 4, 4, 0, 0}},
    };
    const SecondaryWeights& t = adultSecondaryWeights();
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(t.c[j], rows[j].c) << "F" << j + 1;
        EXPECT_EQ(t.w[j], rows[j].w) << "F" << j + 1;
    }
}

TEST(RawScores, UnansweredEarnNothingAndCountNothing) {
    ItemAnswers a(142);
    a.codes[0] = 1;  // element 0 is read by no key: an answer there must not count
    const RawScores r = CalcRawScores(2, a);
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(r.raw[f], 0);
        EXPECT_EQ(r.answered[f], 0);
    }
    // Adult padding slots (item 0) must not read element 0 either.
    ItemAnswers b(187);
    b.codes[0] = 3;
    EXPECT_EQ(CalcRawScores(3, b).raw[0], 0);
}

TEST(RawScores, MixedAnswersOfOneFactor) {
    // Variant 2, factor A: 2/1 3/0 22/0 ... answer 3 to item 2 (kind 1: 2 points),
    // answer 2 to item 3 (kind 0: 1 point), answer 3 to item 22 (kind 0: 0 points).
    ItemAnswers a(142);
    a.set(2, 3);
    a.set(3, 2);
    a.set(22, 3);
    const RawScores r = CalcRawScores(2, a);
    EXPECT_EQ(r.raw[0], 3);
    EXPECT_EQ(r.answered[0], 3);
}

TEST(StenBoundsBuild, RoundsUpAndClamps) {
    struct Case {
        qint32 mean, sd, divisor;
        int index;
        qint32 expected;
    };
    const Case cases[] = {
        {40, 25, 10, 1, 0},    // a = -20 divides exactly: -1, clamped to 0
        {40, 21, 10, 1, 1},    // a = -4: truncated 0, remainder → 1
        {50, 20, 10, 5, 5},    // bound[5] is the mean
        {50, 20, 10, 1, 1},    // mean - 2 SD
        {50, 20, 10, 9, 9},    // mean + 2 SD
        {55, 20, 10, 5, 6},    // 5.5 rounded up
        {950, 100, 100, 9, 10},  // 12 is above the factor's maximum 10: clamped
        {500, 250, 100, 6, 7},  // (1000 + 250) / 200 = 6.25 → 7
    };
    for (const Case& c : cases) {
        const QVector<StenBounds> b = BuildStenBounds(1, QVector<qint32>(12, c.mean),
                                                      QVector<qint32>(12, c.sd), c.divisor);
        ASSERT_EQ(b.size(), 12);
        EXPECT_EQ(b[0][c.index], c.expected) << c.mean << "/" << c.sd << " i=" << c.index;
        EXPECT_EQ(b[0][0], 0);
        EXPECT_EQ(b[0][10], 10);
    }
    // A divisor of 0 is read as 10 rather than dividing by zero.
    EXPECT_EQ(BuildStenBounds(1, QVector<qint32>(12, 50), QVector<qint32>(12, 20), 0)[0][5], 5);
}

TEST(Stens, RawScoreToSten) {
    const StenBounds flat = bounds({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    const StenBounds normal = bounds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const StenBounds low = bounds({0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 10});
    struct Case {
        const StenBounds* b;
        int raw, sten;
    };
    const Case cases[] = {
        {&flat, 0, 1},     // raw 0 is sten 1 whatever the bounds, in both programs
        {&low, 0, 1},      // ... not the sten 3 the collapsed bounds would give
        {&flat, 1, 10},    // bounds collapsed onto 0: every other raw score is at the top
        {&normal, 0, 1},
        {&normal, 5, 6},
        {&normal, 10, 10},  // the maximum itself: no interval, sten 10
        {&normal, 256 + 3, 4},  // low byte only
        {&low, 256, 1},     // a low byte of 0 is raw 0
    };
    for (const Case& c : cases) EXPECT_EQ(StenOfRaw(*c.b, c.raw), c.sten) << c.raw;
}

TEST(SecondaryFactors, DerivedConstantsAndWeights) {
    struct Case {
        int variant;
        std::array<int, 4> c;
    };
    for (const Case& c : {Case{1, {-22, 49, 77, 60}}, Case{2, {-11, 49, 77, 38}}}) {
        const SecondaryWeights w = DeriveSecondaryWeights(c.variant);
        EXPECT_EQ(w.c, c.c) << c.variant;
        const QStringList abbr = variantDef(c.variant).abbr;
        for (int j = 0; j < 4; ++j) {
            ASSERT_EQ(w.w[j].size(), variantDef(c.variant).factors);
            for (int f = 0; f < w.w[j].size(); ++f) {
                const int g = adultOrder().indexOf(abbr[f]);
                EXPECT_EQ(w.w[j][f], g < 0 ? 0 : adultSecondaryWeights().w[j][g])
                    << abbr[f].toStdString();
            }
        }
    }
    // The adult table: F4 weighs C with -2 and G with 0.
    EXPECT_EQ(adultSecondaryWeights().w[3][2], -2);
    EXPECT_EQ(adultSecondaryWeights().w[3][5], 0);
    EXPECT_EQ(secondaryWeightsFor(Build::Adult, 3).c, (std::array<int, 4>{-11, 38, 77, 0}));
}

TEST(SecondaryFactors, HalvesToEvenAndClamped) {
    SecondaryWeights w;
    w.c = {25, 35, -50, 500};
    for (auto& row : w.w) row = QVector<int>(12, 0);
    const QVector<int> stens(12, 5);
    EXPECT_EQ(SecondaryFactor(w, stens, 1), 2);
    EXPECT_EQ(SecondaryFactor(w, stens, 2), 4);
    EXPECT_EQ(SecondaryFactor(w, stens, 3), 1);
    EXPECT_EQ(SecondaryFactor(w, stens, 4), 10);
    // The stored adult sums: weights times raw scores, no constant.
    w.w[0][0] = 2;
    w.w[0][3] = -1;
    QVector<int> raw(12, 0);
    raw[0] = 7;
    raw[3] = 4;
    EXPECT_EQ(secondaryRawSum(w, raw, 1), 10);
}

TEST(Stens, NoAnswersGiveNoStens) {
    const QVector<StenBounds> b(12, bounds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    RawScores raw;
    raw.raw = QVector<int>(12, 5);
    raw.answered = QVector<int>(12, 0);
    const SecondaryWeights w = DeriveSecondaryWeights(1);
    EXPECT_EQ(CalcStens(1, raw, 0, b, w), QVector<int>(16, 0));
    const QVector<int> s = CalcStens(1, raw, 1, b, w);
    ASSERT_EQ(s.size(), 16);
    EXPECT_EQ(s[0], 6);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(s[11 + j], SecondaryFactor(w, s.mid(0, 12), j));
}

TEST(NormChoice, PenaltiesByAgeAndSex) {
    // Boys 8-10, girls 8-10, both 11-12.
    const QVector<NormChoiceEntry> sets{{0, 8, 10}, {1, 8, 10}, {2, 11, 12}};
    EXPECT_EQ(ChooseNormSet(sets, 138, true), 1);   // girls' set misses by 7 months only
    EXPECT_EQ(ChooseNormSet(sets, 138, false), 0);  // a boy of the same age
    EXPECT_EQ(ChooseNormSet(sets, 100, true), 1);
    // Only mixed and opposite-sex sets: the mixed one wins.
    EXPECT_EQ(ChooseNormSet({{0, 8, 10}, {2, 8, 10}}, 100, true), 1);
    // A tie goes to the earlier set.
    EXPECT_EQ(ChooseNormSet({{0, 8, 10}, {2, 11, 12}, {2, 11, 12}}, 140, true), 1);
    // Nothing under the limit: the first set, although the second is nearer.
    EXPECT_EQ(ChooseNormSet({{0, 8, 10}, {0, 8, 12}}, 10000, true), 0);
    EXPECT_EQ(ChooseNormSet({}, 100, true), 0);
}

TEST(NormRecordBlob, LayoutAndRoundTrip) {
    for (Build b : {Build::Children, Build::Adult}) {
        const int n = normFactorCount(b);
        NormRecord r;
        r.sex = 2;
        r.ageRange = 8 * 256 + 12;
        r.sampleSize = 345;
        r.name = QStringLiteral("Норма 8-12");
        r.comment = QStringLiteral("образец");
        for (int j = 0; j < n; ++j) {
            r.means.append(50 + j);
            r.sds.append(20 + j);
        }
        r.divisor = 100;
        const QByteArray blob = r.serialize(b);
        ASSERT_EQ(blob.size(), b == Build::Children ? 200 : 216);
        EXPECT_EQ(quint8(blob[12]), 10);  // the name's length byte, one byte per letter
        EXPECT_EQ(quint8(blob[4]), 12);   // "to" years in the low byte
        EXPECT_EQ(quint8(blob[80 + 4 * n]), 20);  // first SD
        NormRecord back;
        ASSERT_TRUE(NormRecord::parse(blob, b, &back));
        EXPECT_EQ(back.name, r.name);
        EXPECT_EQ(back.comment, r.comment);
        EXPECT_EQ(back.ageFrom(), 8);
        EXPECT_EQ(back.ageTo(), 12);
        EXPECT_EQ(back.means, r.means);
        EXPECT_EQ(back.sds, r.sds);
        EXPECT_EQ(back.divisor, 100);
        EXPECT_EQ(back.sampleSize, 345);
    }
}

TEST(NormRecordBlob, BadDivisorAndShortBlob) {
    NormRecord r;
    r.divisor = 0;
    r.name = QString(40, QChar('x'));  // longer than the field: cut to 32
    QByteArray blob = r.serialize(Build::Children);
    NormRecord back;
    ASSERT_TRUE(NormRecord::parse(blob, Build::Children, &back));
    EXPECT_EQ(back.divisor, 10);
    EXPECT_EQ(back.name.size(), 32);
    EXPECT_FALSE(NormRecord::parse(blob.left(150), Build::Children, &back));
    EXPECT_FALSE(NormRecord::parse(blob, Build::Adult, &back));
}

TEST(StenClassesAndPoles, LevelsAndTexts) {
    const int levels[] = {0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 0};
    for (int s = 0; s <= 11; ++s) EXPECT_EQ(StenLevel(s), levels[s]) << s;
    EXPECT_EQ(StenLevel(-1), 0);

    struct Case {
        Build b;
        int variant, scale, sten;
        bool withBreak;
        const char* text;
    };
    const Case cases[] = {
        {Build::Children, 1, 0, 2, false, "- Шизотимия"},
        {Build::Children, 1, 0, 9, false, "+ Аффектотимия"},
        {Build::Children, 1, 0, 5, true, "Слабая выраженность шкалы \nШизотимия-Аффектотимия"},
        {Build::Children, 1, 0, 0, false, "Слабая выраженность шкалы Шизотимия-Аффектотимия"},
        {Build::Adult, 1, 0, 3, false, "Шизотимия"},
        {Build::Children, 2, 9, 1, false, "- Аутия "},
        {Build::Children, 2, 11, 10, false, "+ Самодостаточность"},
        {Build::Children, 2, 11, 1, false, "- Cоциабельность"},
        {Build::Children, 1, 12, 8, false, "+ Экстраверт"},  // F1 of variant 1
        {Build::Children, 2, 17, 1, false, "- Покорность"},  // F4 of variant 2
        // The adult forms: bare pole names and their own wording of G, M and Q2.
        {Build::Adult, 3, 5, 2, false, "Низкое суперэго"},
        {Build::Adult, 4, 9, 9, false, "Аутия"},
        {Build::Adult, 3, 13, 1, false, "Социабельность"},
        {Build::Adult, 3, 8, 6, false, "Слабая выраженность шкалы Алаксия-Протенсия"},
        {Build::Adult, 3, 19, 10, false, "Независимость"},  // F4
    };
    for (const Case& c : cases)
        EXPECT_EQ(PoleText(c.b, c.variant, c.withBreak, c.scale, c.sten), QString::fromUtf8(c.text))
            << c.variant << "/" << c.scale << "/" << c.sten;
}
