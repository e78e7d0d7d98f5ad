#include "RavNorms.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "db/Database.h"
#include "db/Table.h"
#include "framework/testsupport/DefaultLocale.h"

using namespace matrices;

namespace {

// One age group per name; the columns of each group take the given thresholds of rows 1..7.
NormRecord ageSet(const QStringList& groups, const std::array<qint32, 8>& thresholds,
                  qint32 lmt = 0, int ser = 1) {
    NormRecord r = NormRecord::cleared();
    r.Ser = ser;
    r.Lmt = lmt;
    r.NPoint = int(groups.size());
    for (int j = 1; j <= r.NPoint; ++j) {
        r.GrName[j] = groups.at(j - 1);
        for (int row = 1; row <= 7; ++row) r.Pct[row][j] = thresholds[row];
    }
    return r;
}

const std::array<qint32, 8> kThresholds = {0, 55, 50, 44, 38, 30, 24, 20};

TEST(NormRecord, RoundTripsAndRefusesAShortBlob) {
    NormRecord r = ageSet({QStringLiteral("96-107"), QStringLiteral("216+")}, kThresholds,
                          (20 << 16) + 40);
    r.Tip = 0;
    r.ListNm = QStringLiteral("Заглушка: взрослые");
    r.Title = QString(200, QChar(u'ж'));  // longer than its field: cut to 128
    r.Source = QStringLiteral("Источник");
    r.Pct[8][0] = 321;
    const QByteArray blob = r.encode();
    ASSERT_EQ(blob.size(), kNormRecordSize);
    const std::optional<NormRecord> back = NormRecord::decode(blob);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Lmt, (20 << 16) + 40);
    EXPECT_EQ(back->NPoint, 2);
    EXPECT_EQ(back->ListNm, r.ListNm);
    EXPECT_EQ(back->Title.size(), 128);
    EXPECT_EQ(back->GrName[2], QStringLiteral("216+"));
    EXPECT_EQ(back->Pct[3][2], 44);
    EXPECT_EQ(back->Pct[8][0], 321);
    EXPECT_EQ(back->Pct[7][0], 5);
    EXPECT_FALSE(NormRecord::decode(blob.left(kNormRecordSize - 1)));
}

TEST(NormGroups, BoundsOfGroupNames) {
    struct Case {
        const char* name;
        int low, high;
    } cases[] = {{"96-107", 96, 107}, {"216+", 216, kOpenEnd}, {"96-", 96, 96},
                 {"120-96", 96, 120}, {"взрослые", 0, 0},       {"-60", 0, 60},
                 {"x-y", 0, 0}};
    for (const Case& c : cases) {
        NormRecord r = NormRecord::cleared();
        r.NPoint = 1;
        r.GrName[1] = QString::fromUtf8(c.name);
        const GroupBounds b = ParseGroupBounds(r);
        EXPECT_EQ(b.low[1], c.low) << c.name;
        EXPECT_EQ(b.high[1], c.high) << c.name;
    }
}

TEST(NormGroups, NearestAgeGroup) {
    struct Case {
        QStringList groups;
        int age, group, distance;
    } cases[] = {
        // Both closed groups lie around the age: the nearer middle wins, the lower on a tie.
        {{"96-107", "108-119"}, 120, 2, 13},
        {{"90-99", "101-110"}, 100, 1, 11},
        // An age inside a group is at distance 0, also in an open group above a closer middle.
        {{"96-107", "108-119"}, 100, 1, 0},
        {{"192-215", "216+"}, 300, 2, 0},
        // A group without bounds is as far as the age itself.
        {{"все"}, 150, 1, 150},
        {{}, 150, 1, 16777215},
    };
    for (const Case& c : cases) {
        const NormRecord r = ageSet(c.groups, kThresholds);
        int distance = -1;
        EXPECT_EQ(NearestAgeGroup(r, ParseGroupBounds(r), c.age, &distance), c.group)
            << c.groups.join(' ').toStdString() << " " << c.age;
        EXPECT_EQ(distance, c.distance) << c.groups.join(' ').toStdString() << " " << c.age;
    }
}

TEST(NormPercentile, ScoresOnAndBetweenThresholds) {
    // Percentile rows 95 90 75 50 25 10 5 at scores 55 50 44 38 30 24 20 of a 60-item test.
    const NormRecord r = ageSet({QStringLiteral("96-107")}, kThresholds);
    struct Case {
        int score;
        qint64 num, den;
        int row;
        const char* text;
    } cases[] = {
        {60, 100, 1, 1, "100"},       // the maximum is 100 whatever the table says
        {55, 95, 1, 1, "95"},         // on a threshold: that row's percentile
        {38, 50, 1, 4, "50"},
        {57, 97, 1, 1, "97"},         // above the top row: towards 100 at the maximum
        {41, 125, 2, 4, "62,5"},      // 50 + 3 * 25 / 6
        {22, 15, 2, 7, "7,5"},        // 5 + 2 * 5 / 4
        {3, 3, 4, 7, "0,8"},          // below every threshold: 3 * 5 / 20
        {0, 0, 1, 7, "0"},
    };
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    for (const Case& c : cases) {
        int row = 0;
        const Percentile p = GroupPercentile(r, 1, c.score, 60, &row);
        EXPECT_EQ(p.num * c.den, c.num * p.den) << c.score;
        EXPECT_EQ(row, c.row) << c.score;
        EXPECT_EQ(p.text(), QString::fromUtf8(c.text)) << c.score;
    }
    int row = 0;
    EXPECT_EQ(GroupPercentile(r, 2, 40, 60, &row).value(), 0.0);  // no such group
    EXPECT_EQ(row, 7);
}

TEST(NormPercentile, TenthsAreRoundedFromTheExactFraction) {
    // 3 * 1 / 20 = 0.15 exactly: halves go to the even tenth, 0.2; in binary 0.15 * 10 lies
    // just below 1.5 and would give 0.1.
    NormRecord r = ageSet({QStringLiteral("96-107")}, {0, 55, 50, 44, 38, 30, 24, 20});
    r.Pct[7][0] = 1;
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    EXPECT_EQ(GroupPercentile(r, 1, 3, 60, nullptr).text(), QStringLiteral("0,2"));
    // 5 * 1 / 20 = 0.25: the even tenth is 0.2.
    EXPECT_EQ(GroupPercentile(r, 1, 5, 60, nullptr).text(), QStringLiteral("0,2"));
    // Empty rows of a column are reached by every score: the first one stops the search.
    r.Pct[4][1] = r.Pct[5][1] = r.Pct[6][1] = r.Pct[7][1] = 0;
    int row = 0;
    EXPECT_EQ(GroupPercentile(r, 1, 10, 60, &row).text(), QStringLiteral("55,7"));  // 50 + 250/44
    EXPECT_EQ(row, 4);
}

TEST(NormChoice, TimeLimitsOfASet) {
    struct Case {
        qint32 lmt;
        int series;
        bool quilden;
        int limit;
        bool matches;
    } cases[] = {
        {0, 1, false, 0, true},           // no limit in the sample, none in the result
        {0, 1, false, 30, false},
        {30, 1, false, 30, true},
        {30, 1, false, 0, false},
        {(20 << 16) + 40, 1, false, 30, true},  // a lower limit: every limit up to the upper
        {(20 << 16) + 40, 1, false, 45, false},
        {(20 << 16) + 40, 1, false, 0, false},
        {(40 << 16), 1, true, 40, true},  // set I's limit in its own bytes
        {(40 << 16), 2, true, 0, true},
        {(40 << 16), 2, true, 40, false},
        {(10 << 24) + (40 << 16) + 25, 2, true, 25, true},
        {(10 << 24) + (40 << 16) + 25, 1, true, 5, false},
    };
    for (const Case& c : cases) {
        NormRecord r = NormRecord::cleared();
        r.Lmt = c.lmt;
        EXPECT_EQ(LimitMatches(r, c.series, c.quilden, c.limit), c.matches)
            << c.lmt << " series " << c.series << " limit " << c.limit;
    }
}

class NormTable : public ::testing::Test {
protected:
    const testsupport::DefaultLocale russian{testsupport::DefaultLocale::russian()};
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> norms;

    void SetUp() override {
        database = db::Database::openFolder(dir.path(), true);
        QFile schema(QStringLiteral(SCHEMA_DIR "/matrices.sql"));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        database->executeScript(QString::fromUtf8(schema.readAll()));
        norms = std::make_unique<db::Table>(database, QStringLiteral("RavSpmNorms"));
        norms->open();
    }

    void add(const QByteArray& blob) {
        norms->append();
        norms->setBytes(QStringLiteral("fld"), blob);
        norms->post();
    }
};

TEST_F(NormTable, ChoosesTheNearestGroupOfTheMatchingSets) {
    NormRecord nominative = ageSet({QStringLiteral("100-100")}, kThresholds);
    nominative.Tip = 1;
    add(nominative.encode());                                                     // never chosen
    add(ageSet({QStringLiteral("96-107")}, kThresholds, 0, 2).encode());          // other series
    add(QByteArray(100, '\0'));                                                   // damaged
    add(ageSet({QStringLiteral("60-71"), QStringLiteral("72-83")}, kThresholds).encode());
    NormRecord adults = ageSet({QStringLiteral("192-215"), QStringLiteral("216+")},
                               {0, 58, 56, 52, 48, 44, 40, 36});
    add(adults.encode());
    add(ageSet({QStringLiteral("216+")}, kThresholds).encode());  // as near, but later

    NormQuery q;
    q.ageMonths = 300;
    q.score = 48;
    q.maxScore = 60;
    const NormChoice c = ChooseNormSet(*norms, q);
    EXPECT_EQ(c.chosenGroup, 2);
    // Counted among the sets of the series that could be read: the nominative one, the
    // children's, then the adults'.
    EXPECT_EQ(c.chosenNormIndex, 2);
    EXPECT_EQ(c.text, QStringLiteral("50\r\nЧуть выше среднего "));

    q.limitMinutes = 30;  // no set of the table was normed with a limit of 30 minutes
    EXPECT_EQ(ChooseNormSet(*norms, q).text, QStringLiteral("\r\nНормы отсутствуют"));
    q.limitMinutes = 0;
    q.ageMonths = 0;  // no age, no choice
    EXPECT_EQ(ChooseNormSet(*norms, q).chosenGroup, 0);
}

TEST_F(NormTable, MoreThan255SetsAreSeen) {
    for (int i = 0; i < 300; ++i)
        add(ageSet({QStringLiteral("%1-%1").arg(1000 + i)}, kThresholds).encode());
    add(ageSet({QStringLiteral("100-110")}, kThresholds).encode());
    NormQuery q;
    q.ageMonths = 105;
    q.score = 55;
    q.maxScore = 60;
    const NormChoice c = ChooseNormSet(*norms, q);
    EXPECT_EQ(c.chosenNormIndex, 300);
    EXPECT_EQ(c.text, QStringLiteral("95\r\nСуперинтеллект "));
}

}  // namespace

namespace {

// The grade of each percentile row and the row's default percentile, as printed.
TEST(NormPercentile, GradesAndDefaultRows) {
    const char* grades[] = {"Суперинтеллект ", "Очень высокий ", "Высокий интеллект ",
                            "Чуть выше среднего ", "Чуть ниже среднего ", "Низкий интеллект ",
                            "Очень низкий "};
    const int percentiles[] = {95, 90, 75, 50, 25, 10, 5};
    const NormRecord cleared = NormRecord::cleared();
    for (int row = 1; row <= 7; ++row) {
        EXPECT_EQ(IntellGrade(row), QString::fromUtf8(grades[row - 1])) << "row " << row;
        EXPECT_EQ(cleared.Pct[row][0], percentiles[row - 1]) << "row " << row;
    }
    EXPECT_TRUE(IntellGrade(0).isEmpty());
    EXPECT_TRUE(IntellGrade(8).isEmpty());
}

TEST(NormGroups, LabelsAndEditorForms) {
    EXPECT_EQ(MakeGroupLabel(96, 107, "x"), "8-8(11)");
    EXPECT_EQ(MakeGroupLabel(102, 120, "x"), "8(6)-10");
    EXPECT_EQ(MakeGroupLabel(216, kOpenEnd, "x"), "18+");
    EXPECT_EQ(MakeGroupLabel(0, 120, "x"), "10");
    EXPECT_EQ(MakeGroupLabel(0, 0, "взрослые"), "взрослые");

    EXPECT_EQ(GroupNameToYears("96-107"), "8(0)-8(11)");
    EXPECT_EQ(GroupNameToYears("216+"), "18(0)+");
    EXPECT_EQ(GroupNameToYears(""), "");
    EXPECT_EQ(GroupNameToMonths("8(0)-8(11)"), "96-107");
    EXPECT_EQ(GroupNameToMonths("18(0)-  (  )+"), "216+");
    EXPECT_EQ(GroupNameToMonths("  (  )-  (  )"), "");
    EXPECT_EQ(GroupNameToMonths("  (  )-10( 6)"), "0-126");  // only an upper bound
    EXPECT_EQ(GroupNameToMonths(" 8( 0)-10(  )"), "96-120");  // the editor's mask
    EXPECT_EQ(GroupNameToMonths(GroupNameToYears("взрослые")), "взрослые");
    // Stored again without changes, the names stay the same.
    for (const char* name : {"96-107", "216+", "93-98"})
        EXPECT_EQ(GroupNameToMonths(GroupNameToYears(name)), name);
}

TEST_F(NormTable, StoredSetsAreListedWrittenAndProtected) {
    NormRecord shipped = ageSet({QStringLiteral("216+")}, kThresholds);
    shipped.ListNm = QStringLiteral("Поставка");
    const qint64 builtIn = AppendNormSet(*norms, shipped, true);
    add(QByteArray(10, '\1'));  // short: cannot be read
    NormRecord own = ageSet({QStringLiteral("96-107")}, kThresholds, 0, 2);
    own.ListNm = QStringLiteral("Свои");
    const qint64 mine = AppendNormSet(*norms, own);

    QVector<StoredNormSet> sets = ReadNormSets(*norms);
    ASSERT_EQ(sets.size(), 3);
    EXPECT_TRUE(sets[0].builtIn);
    EXPECT_FALSE(sets[1].readable);
    EXPECT_EQ(sets[1].record.NPoint, 0);  // nothing of the set before it
    EXPECT_EQ(sets[2].record.ListNm, "Свои");
    EXPECT_EQ(NormSetsOfSeries(sets, 2).size(), 1);
    EXPECT_EQ(UnreadableSetsText(sets), "Нормы № 2 в таблице норм повреждены и не используются.");

    own.ListNm = QStringLiteral("Свои 2");
    ReplaceNormSet(*norms, mine, own);
    EXPECT_EQ(ReadNormSets(*norms)[2].record.ListNm, "Свои 2");

    EXPECT_FALSE(DeleteNormSet(*norms, builtIn));
    EXPECT_TRUE(DeleteNormSet(*norms, mine));
    EXPECT_EQ(norms->recordCount(), 2);
    EXPECT_THROW(ReplaceNormSet(*norms, mine, own), db::Error);
}

}  // namespace
