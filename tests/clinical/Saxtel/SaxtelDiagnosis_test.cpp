#include "SaxtelDiagnosis.h"

#include <gtest/gtest.h>

#include "SaxtelTestSupport.h"

using namespace saxtel;

namespace {

using saxtel::testing::scores;
using saxtel::testing::Values;

// Thresholds: Г 7, Ц 6, Л 6, А 5, the others 6. full holds corrected scores; raw only what a
// case needs (exclusions, the final ranking).
struct DiagnosisCase {
    const char* name;
    Values full, raw;
    const char* letters;
    int record;
};

}  // namespace

TEST(SaxtelDiagnosis, Pairs) {
    EXPECT_TRUE(Compatible(QStringLiteral("ГЦ")));
    EXPECT_TRUE(Compatible(QStringLiteral("ЦГ")));
    EXPECT_TRUE(Compatible(QStringLiteral("ИН")));
    EXPECT_FALSE(Compatible(QStringLiteral("ГЛ")));
    EXPECT_FALSE(Compatible(QStringLiteral("Г")));
    EXPECT_FALSE(Compatible(QStringLiteral("ГЦИ")));
    EXPECT_EQ(CompatiblePair(1), QStringLiteral("ГЦ"));
    EXPECT_EQ(CompatiblePair(19), QStringLiteral("ЭИ"));
    EXPECT_EQ(CompatiblePair(21), QStringLiteral("ИН"));
}

TEST(SaxtelDiagnosis, Rules) {
    const DiagnosisCase cases[] = {
        {"nothing reaches its threshold", {{1, 6}, {2, 5}, {4, 4}, {8, 5}}, {}, "", 0},
        {"one type", {{8, 8}, {1, 3}}, {}, "Э", 8},
        // A type exactly at its threshold is a candidate and is named.
        {"one type at its threshold", {{5, 6}}, {}, "С", 5},
        {"at the threshold beside another", {{3, 8}, {9, 6}}, {}, "ЛИ", 11 + 8},
        // The lead rule, with the leader after the runner-up in type order and before it.
        {"lead of 6, leader later", {{1, 9}, {2, 14}}, {}, "Ц", 2},
        {"lead of 6, leader first", {{1, 16}, {2, 9}}, {}, "Г", 1},
        {"lead of exactly 4", {{3, 12}, {9, 8}}, {}, "Л", 3},
        {"lead of 3: a pair", {{3, 11}, {9, 8}}, {}, "ЛИ", 11 + 8},
        // Dissimulation excludes Ц and К, emancipation С and П, whatever their scores.
        {"dissimulation", {{2, 20}, {11, 20}, {5, 9}}, {{14, 4}, {15, 0}}, "С", 5},
        {"no dissimulation at 3", {{2, 20}, {11, 20}, {5, 9}}, {{14, 4}, {15, 1}}, "Ц", 2},
        {"emancipation", {{5, 20}, {6, 20}, {8, 8}}, {{17, 4}}, "Э", 8},
        {"no emancipation at 3", {{5, 20}, {6, 20}, {8, 8}}, {{17, 3}}, "СП", 11 + 13},
        // К leaves whenever another type remains.
        {"К with another", {{11, 9}, {1, 8}}, {}, "Г", 1},
        {"К alone", {{11, 9}}, {}, "К", 11},
        // Two incompatible types: the higher stays; tied, Г beats Л and С, otherwise the later.
        {"incompatible, higher first", {{2, 9}, {8, 7}}, {}, "Ц", 2},
        {"incompatible, higher later", {{2, 7}, {8, 9}}, {}, "Э", 8},
        {"tie Г Л", {{1, 9}, {3, 8}}, {}, "Г", 1},
        {"tie Г С", {{1, 9}, {5, 8}}, {}, "Г", 1},
        {"tie Г А", {{1, 9}, {4, 7}}, {}, "А", 4},
        {"tie Ц А", {{2, 8}, {4, 7}}, {}, "А", 4},
        // Three: the top kept, then the pair rules.
        {"three, tie at the top", {{1, 10}, {3, 9}, {9, 7}}, {}, "Г", 1},
        {"three, compatible top", {{3, 10}, {9, 9}, {10, 7}}, {}, "ЛИ", 11 + 8},
        // Three tied at the top: the most compatible letter decides (И 6, Л 5, С 4).
        {"three tied, key", {{3, 8}, {5, 8}, {9, 8}}, {}, "И", 9},
        // Three tied with equal keys (Л, Ш, Н: 5 pairs each): the raw scores rank.
        {"raw: one on top", {{3, 8}, {7, 8}, {10, 8}}, {{3, 9}, {7, 7}, {10, 5}}, "Л", 3},
        {"raw: two on top", {{3, 8}, {7, 8}, {10, 8}}, {{3, 9}, {7, 9}, {10, 5}}, "ЛШ", 0},
        {"raw: three on top", {{3, 8}, {7, 8}, {10, 8}}, {{3, 9}, {7, 9}, {10, 9}}, "", 0},
        {"raw: compatible two on top",
         {{3, 8}, {7, 8}, {10, 8}},
         {{3, 4}, {7, 9}, {10, 9}},
         "ШН",
         11 + 18},
        // Four: the top two values kept.
        {"four", {{1, 9}, {2, 8}, {8, 7}, {9, 6}}, {}, "ГЦ", 11 + 1},
    };
    for (const DiagnosisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Diagnosis d = DiagnoseType(scores(c.full), scores(c.raw));
        EXPECT_EQ(d.letters, QString::fromUtf8(c.letters));
        EXPECT_EQ(d.types.size(), d.letters.size());
        EXPECT_EQ(d.record, c.record);
        EXPECT_EQ(d.pair, c.record > kTypes);
    }
}

TEST(SaxtelRules, Clauses) {
    // Full scores: Г 8, Ц 3, С 0, Н 12, К 0, а 2, v -6.
    const ScoreArray full =
        scores({{1, 8}, {2, 3}, {4, 1}, {5, 0}, {6, 7}, {10, 12}, {11, 0}, {21, 2}, {23, -6}});
    struct Case {
        const char* rules;
        int delta;
        const char* text;
    } cases[] = {
        {"", 0, ""},
        {"11=0", 1, "К=0"},
        {"1=0", 0, ""},
        {"23<-6", 1, "v=<-6"},
        {"23<-7", 0, ""},
        {"1>8,1>9", 1, "Г>=8"},
        {"1<8", 1, "Г=<8"},
        {"4+5+6>8", 1, "А+С+П>=8"},
        {"4+5+6>9", 0, ""},
        {"1+10>19", 1, "Г+Н>=19"},
        {"21>1", 1, "а>=1"},
        // A single negated operand counts down; its value is the scale's own.
        {"-1>7,-10>7,-2>7", -2, "Г>=7, Н>=7"},
        // In a sum the sign counts: 12 - 8.
        {"10+-1>4", 1, "Н+Г>=4"},
        {"10+-1>5", 0, ""},
        // Clauses end at the first one without a number.
        {"1>6,x,10>6", 1, "Г>=6"},
        {"1>6,2>", 1, "Г>=6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        const RuleOutcome o = EvaluateRules(QString::fromLatin1(c.rules), full);
        EXPECT_EQ(o.delta, c.delta);
        EXPECT_EQ(o.text, QString::fromUtf8(c.text));
    }
}

TEST(SaxtelRules, RatioColor) {
    EXPECT_EQ(RatioColor(0), 0xC0C0C0);
    EXPECT_EQ(RatioColor(1), 0x0000FF);
    EXPECT_EQ(RatioColor(-1), 0x0000FF);
    // c = 0.25: red 192 + 15.75 = 207.75, green and blue 144.
    EXPECT_EQ(RatioColor(0.5), 0x9090D0);
    EXPECT_EQ(RatioColor(3), 0x0000FF);  // clamped
}

// Whole testings worked by hand from the key, the corrections and the rules.
TEST(SaxtelScoreAndDiagnose, WholeTestings) {
    struct Case {
        const char* name;
        Answers answers;
        const char* sex;
        std::array<int, kScales> words;
        const char* letters;
        int record;
        const char* special27;
    } cases[] = {
        // Э 18; С 1 (Г < 2), П 2 (Г, Н < 2), Ш 2 and И 1 (К = 0), Н 1 (П < 2).
        {"single type",
         saxtel::samples::SingleTypeTesting(),
         "м",
         {0, 0, 0, 0, 1, 2, 2, 18, 1, 1, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 2, 2, 3, 0},
         "Э",
         8,
         "Обнаружены следующие признаки: Г=0, К=<1"},
        // Э 8 and И 7 + 1 (К = 0): tied at 2 over their thresholds, a compatible pair.
        {"pair",
         saxtel::samples::PairTesting(),
         "ж",
         {0, 0, 0, 0, 1, 2, 2, 8, 8, 1, 0, 0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 3, -2},
         "ЭИ",
         30,
         "Обнаружены следующие признаки: Г=0, К=<1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = ScoreAndDiagnose(c.answers, QString::fromUtf8(c.sex));
        EXPECT_EQ(r.scores.answered, 50);
        EXPECT_EQ(ScalesValues(r), c.words);
        EXPECT_EQ(r.diagnosis.letters, QString::fromUtf8(c.letters));
        EXPECT_EQ(r.diagnosis.record, c.record);
        EXPECT_TRUE(r.specialText.contains(QStringLiteral("ВОЗМОЖНОСТЬ ПСИХОПАТИЙ (Пп=2)\r\n") +
                                           QString::fromUtf8(c.special27) + QStringLiteral("\r\n")))
            << r.specialText.toStdString();
    }
}

TEST(SaxtelScoreAndDiagnose, SpecialScaleTexts) {
    const Result single =
        ScoreAndDiagnose(saxtel::samples::SingleTypeTesting(), QStringLiteral("м"));
    EXPECT_EQ(single.specialText,
              QStringLiteral("СКЛОННОСТЬ К АЛКОГОЛИЗМУ (v=0)\r\nРезультат неопределен. \r\n"
                             "РИСК РАННЕЙ ПОЛОВОЙ ЖИЗНИ (s=0)\r\nРезультат неопределен (только для "
                             "девочек).\r\n"
                             "ДИСКОРДАННОСТЬ ХАРАКТЕРА (Дк=0)\r\nПризнаки не обнаружены.\r\n"
                             "РИСК СОЦ. ДЕЗАПТАЦИИ (Дз=0)\r\nПризнаки не обнаружены.\r\n"
                             "ВОЗМОЖНОСТЬ ПСИХОПАТИЙ (Пп=2)\r\nОбнаружены следующие признаки: Г=0, "
                             "К=<1\r\n"
                             "СКЛОННОСТЬ К ДЕПРЕССИИ (Дп=2)\r\nСуществует риск депрессии.\r\n"
                             "РИСК ЗЛОУПОТРЕБЛЕНИЯ НАРКОТИКАМИ (N =3)\r\nВыраженный риск.\r\n"
                             "ИСТИННЫЕ И ДЕМО СУИЦИДНЫЕ ПОПЫТКИ (Su=0)\r\nРезультат "
                             "неопределен.\r\n"));
    EXPECT_EQ(single.limits.max[28], 5);
    EXPECT_EQ(single.colour[28], RatioColor(2.0 / 5));
    EXPECT_EQ(single.colour[30], RatioColor(0));

    // Of the pair, Э's case of scale 26 (И >= 8) outweighs И's (none); the same level -1 of
    // scale 28 (И >= 7) against +2; scale 30 counts -1 for С <= 3 and И >= 7.
    const Result pair = ScoreAndDiagnose(saxtel::samples::PairTesting(), QStringLiteral("ж"));
    EXPECT_TRUE(pair.specialText.contains(
        QStringLiteral("РИСК СОЦ. ДЕЗАПТАЦИИ (Дз=1)\r\nОбнаружены следующие признаки: И>=8\r\n")));
    EXPECT_TRUE(pair.specialText.contains(QStringLiteral(
        "ИСТИННЫЕ И ДЕМО СУИЦИДНЫЕ ПОПЫТКИ (Su=-2)\r\nДемонстративная попытка.\r\n")));

    // No type: scales 25..27 find nothing.
    const Result none = ScoreAndDiagnose(Answers{}, QString());
    EXPECT_TRUE(none.diagnosis.types.isEmpty());
    EXPECT_TRUE(none.specialText.contains(
        QStringLiteral("ДИСКОРДАННОСТЬ ХАРАКТЕРА (Дк=0)\r\nПризнаки не обнаружены.\r\n")));
}

TEST(SaxtelScoreAndDiagnose, ExtraScaleTexts) {
    const Result r = ScoreAndDiagnose(Answers{}, QString());
    EXPECT_TRUE(r.extraText.startsWith(QStringLiteral(
        "КОНФОРМНОСТЬ (Ко=0)\r\nCтепень конформности - низкая. Характерна для "
        "типа И и особенноно для типа Ш.\r\n"
        "НЕГАТИВНОЕ ОТНОШЕНИЕ К ИССЛЕДОВАНИЮ (О=0)\r\nУровень надежности в норме.\r\n")));
    EXPECT_TRUE(r.extraText.contains(
        QStringLiteral("ОЦЕНКА ЧЕРТ МУЖЕСТВЕННОСТИ-ЖЕНСТВЕННОСТИ (М=0  Ф=0) \r\nНет явного "
                       "преобладания черт мужественности или женственности. \r\n")));
    EXPECT_TRUE(r.extraText.endsWith(QStringLiteral(
        "Дп-АМБИВАЛЕНТНОСТЬ (а=0)\r\nОтсутсвует\r\nОШИБКИ (о=0)\r\nОтсутсвуют.\r\n")));

    // Ambivalence 1 of 2 (one pass-1 and two pass-2 choices keyed to Д): 4·1/2 = 2,
    // "выраженн"; pass 1 topic 1 st 2 gives М 2 over Ф 0.
    using saxtel::testing::choose;
    const Result a = ScoreAndDiagnose(
        choose({{1, 1, 1, 9}, {2, 2, 1, 10}, {2, 11, 1, 12}, {1, 1, 2, 2}}), QString());
    EXPECT_TRUE(a.extraText.contains(
        QStringLiteral("Дп-АМБИВАЛЕНТНОСТЬ (а=1)\r\nСтепень выраженности - выраженная.\r\n")));
    EXPECT_TRUE(
        a.extraText.contains(QStringLiteral("(М=2  Ф=0) \r\nПреоладают черты "
                                            "мужественности. При психопатиях")));
    EXPECT_EQ(a.limits.max[21], 2);
}
