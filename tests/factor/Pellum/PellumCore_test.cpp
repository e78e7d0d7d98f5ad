/*
 * Checks the computing part of the program without opening a window: record numbers, captions, the
 * norm list, scoring and the choice of sample texts. Only the norm list test needs a database; it
 * builds a table in a temporary folder from blobs that normBlob serializes, and the others work on
 * plain values.
 */
#include "PellumCore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FactorDefs.h"
#include "db/Database.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"

using namespace pellum;

// Variant 1 has 12 primaries, so its scales 12 to 15 are the secondaries; variant 2 has 14, which
// puts them at 14 to 17. Scale 16 in variant 1 and scale -1 lie outside the list and must give 0.
TEST(PellumCore, FactorTextRecordsFollowTheAdultOrder) {
    const struct {
        int variant, scale, record;
    } cases[] = {
        {1, 0, 1},   {1, 1, 2},   {1, 3, 17},  {1, 4, 4},   {1, 9, 12},  {1, 10, 15},
        {1, 11, 16}, {1, 12, 19}, {1, 15, 22}, {2, 9, 18},  {2, 11, 14}, {2, 14, 19},
        {2, 17, 22}, {1, 16, 0},  {2, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactorTextRecord(c.variant, c.scale), c.record)
            << "variant " << c.variant << " scale " << c.scale;
    EXPECT_EQ(generalTextRecord(0, 5), 1);
    EXPECT_EQ(generalTextRecord(0, 6), 2);
    // A sten of 0, meaning no result, falls on the low pole: 2 * 12 + 1 = 25.
    EXPECT_EQ(generalTextRecord(12, 0), 25);
}

TEST(PellumCore, CaptionsOfTheResult) {
    EXPECT_EQ(answeredText(0, 120), QStringLiteral("Вып. заданий 0"));
    EXPECT_EQ(answeredText(119, 120), QStringLiteral("Вып. заданий 119"));
    EXPECT_EQ(answeredText(142, 142), QStringLiteral("Тест завершен (142)"));
    EXPECT_EQ(factorCaption(QStringLiteral("Q3"), 5), QStringLiteral("Q3-"));
    EXPECT_EQ(factorCaption(QStringLiteral("A"), 6), QStringLiteral("A+"));
    EXPECT_EQ(factorCaption(QStringLiteral("B"), 0), QStringLiteral("B-"));
}

namespace {

// Both ends of the age range are packed into one number, so 8 to 10 becomes 8 * 256 + 10 = 2058.
// Means and deviations are passed in tenths, and 14 of each are stored whatever the variant uses.
QByteArray normBlob(int sex, int from, int to, int meanTimes10, int sdTimes10) {
    factor::NormRecord r;
    r.sex = sex;
    r.ageRange = from * 256 + to;
    r.name = QStringLiteral("набор %1").arg(sex);
    for (int f = 0; f < 14; ++f) {
        r.means.append(meanTimes10);
        r.sds.append(sdTimes10);
    }
    return r.serialize(factor::Build::Children);
}

}  // namespace

// Four rows go in and the third is 120 zero bytes that do not parse. The fourth is good but must
// not appear, because reading stops at the bad row; hence two sets.
TEST(PellumCore, NormListEndsAtAnUnreadableRow) {
    QTemporaryDir dir;
    auto database = db::Database::openFolder(dir.path(), true);
    database->executeScript(
        QStringLiteral("CREATE TABLE catCPQNorm (NoRec INTEGER PRIMARY KEY, fld BLOB);\n"));
    db::Table norms(database, QStringLiteral("catCPQNorm.db"));
    norms.open();
    const QByteArray blobs[] = {normBlob(0, 8, 10, 50, 20), normBlob(1, 11, 12, 40, 25),
                                QByteArray(120, '\0'), normBlob(2, 8, 12, 50, 20)};
    int rec = 0;
    for (const QByteArray& b : blobs) {
        norms.append();
        norms.setValue("NoRec", ++rec);
        norms.setBytes("fld", b);
        norms.post();
    }
    const NormList list = LoadNormList(norms, 1);
    EXPECT_TRUE(list.readError);
    ASSERT_EQ(list.sets.size(), 2);
    EXPECT_EQ(list.sets[1].rec.name, QStringLiteral("набор 1"));
    ASSERT_EQ(list.sets[0].bounds.size(), 12);  // the children's variant uses 12 of 14 entries
    EXPECT_EQ(list.sets[0].bounds[0][5], 5);     // mean 5.0: the middle bound
    EXPECT_EQ(list.sets[0].bounds[0][10], factor::maxRawScore(1, 0));
    // The packed range of the second set, 11 * 256 + 12 = 2828, has to split back into 11 and 12.
    const QVector<factor::NormChoiceEntry> entries = normChoiceEntries(list);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].sex, 1);
    EXPECT_EQ(entries[1].ageFrom, 11);
    EXPECT_EQ(entries[1].ageTo, 12);
}

// One Scorer is called three times to separate the reasons for zero stens: answers without bounds,
// bounds without answers, then both present. The first call still has its raw scores, since they
// are computed before the check for norms.
TEST(PellumCore, ScoresWithoutNormsOrAnswersHaveNoStens) {
    const Scorer scorer(1);
    factor::ItemAnswers all(120);
    // Items are numbered from 1, so the loop runs to 120 inclusive.
    for (int i = 1; i <= 120; ++i) all.set(i, 1);
    const QVector<factor::StenBounds> bounds =
        factor::BuildStenBounds(1, QVector<qint32>(14, 50), QVector<qint32>(14, 20), 10);

    const Result noNorms = scorer.score(all, {});
    EXPECT_EQ(noNorms.raw.raw.value(0), 6);
    EXPECT_EQ(noNorms.stens, QVector<int>(16, 0));
    EXPECT_TRUE(noNorms.ruleHits.isEmpty());

    const Result noAnswers = scorer.score(factor::ItemAnswers(120), bounds);
    EXPECT_EQ(noAnswers.answered, 0);
    EXPECT_EQ(noAnswers.stens, QVector<int>(16, 0));
    EXPECT_TRUE(noAnswers.ruleHits.isEmpty());

    const Result scored = scorer.score(all, bounds);
    EXPECT_EQ(scored.answered, 120);
    ASSERT_EQ(scored.stens.size(), 16);
    // Real stens lie between 1 and 10, which leaves 0 free to mean that there is no result.
    for (int s : scored.stens) EXPECT_TRUE(s >= 1 && s <= 10);
}

TEST(PellumCore, SampleTextsTakeTheLongestOnesWithTheirTieRules) {
    // One line per ten characters.
    const auto lines = [](const QString& t) { return int(t.size() + 9) / 10; };
    const QVector<SampleItem> items = {
        {QStringLiteral("123456789012"), {QStringLiteral("aaa"), QStringLiteral("bb"), QString()}},
        {QStringLiteral("1234567890123456"), {QStringLiteral("xxx"), QStringLiteral("bbb"), QStringLiteral("cc")}},
        {QStringLiteral("12345678901234"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ccc")}},
    };
    const SampleTexts s = FindLongestTexts(items, lines);
    EXPECT_EQ(s.qstn, QStringLiteral("1234567890123456"));  // two lines each: the longer text
    EXPECT_EQ(s.rsp[0], QStringLiteral("aaa"));             // the first of equal length
    EXPECT_EQ(s.rsp[1], QStringLiteral("bbb"));
    EXPECT_EQ(s.rsp[2], QStringLiteral("ccc"));
    EXPECT_EQ(s.longestAnswer, QStringLiteral("ccc"));  // equal lengths: the later column
    EXPECT_EQ(FindLongestTexts({}, lines).qstn, QString());
}
