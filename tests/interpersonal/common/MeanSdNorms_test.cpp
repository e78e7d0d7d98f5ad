/*
 * The parsing, blob and sample tests work on plain values, while the NormTable tests run the table
 * functions against a database built from the schema scripts in a temporary folder, fresh for each
 * test. These read the rows back through LoadMeanSdNorms, so they check what was stored and not
 * what the caller still holds in memory.
 */
#include "MeanSdNorms.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "db/Table.h"
#include "framework/testsupport/TestInstallation.h"

namespace interpersonal {
namespace {

// The accepted ranges of the two programs: 1..900 (x 100) for the six-scale questionnaire,
// 1..10800 for the three-scale method.
TEST(NormCellValue, AcceptsTheProgramsRangesOnly) {
    struct Case {
        const char* text;
        int max;
        std::optional<int> expected;
    };
    // The first entries set a limit beside a value just outside it, 9.00 against 9.01 and 0.01
    // against 0, so a wrong comparison at either end of the range shows up.
    const Case cases[] = {
        {"9.01", 900, std::nullopt}, {"9.00", 900, 900},   {"0.01", 900, 1},
        {"0", 900, std::nullopt},    {"4,9", 900, 490},    {" 1.5 ", 900, 150},
        {"108.00", 10800, 10800},    {"108.01", 10800, std::nullopt},
        {"abc", 900, std::nullopt},  {"", 900, std::nullopt}, {"-1", 900, std::nullopt},
        {"1.2.3", 900, std::nullopt}, {".", 900, std::nullopt},
        // Digits past the hundredths round to the nearest, a half to the even neighbour.
        {"1.005", 900, 100},         {"1.015", 900, 102},  {"1.0051", 900, 101},
        {"0.004", 900, std::nullopt},
    };
    // All cases share one expectation, so the typed text is added to the message to tell which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(NormCellValue(QString::fromUtf8(c.text), c.max), c.expected) << c.text;
}

TEST(NormValueBlob, HoldsTheMeansThenTheSdsLittleEndian) {
    MeanSdNormSet set;
    set.means = {490, 460, 500, 380, 400, 500};
    set.sds = {150, 210, 260, 180, 180, 230};
    const QByteArray blob = NormValueBlob(set, 6);
    ASSERT_EQ(blob.size(), 48);
    // 490 is 1 * 256 + 234, so the low byte 234 comes first and 1 second. A value above 255 is
    // needed here: in big-endian order both bytes would be 0.
    EXPECT_EQ(quint8(blob[0]), 490 % 256);
    EXPECT_EQ(quint8(blob[1]), 490 / 256);
    EXPECT_EQ(quint8(blob[24]), 150);  // the first SD follows the six means
    MeanSdNormSet back;
    ASSERT_TRUE(ReadNormValueBlob(blob, 6, back));
    EXPECT_EQ(back.means, set.means);
    EXPECT_EQ(back.sds, set.sds);
    // A blob of another program's size is not read as this one's.
    EXPECT_FALSE(ReadNormValueBlob(blob.left(24), 6, back));
}

TEST(NormFromSample, NeedsTwoTestingsAndGivesMeanSdAgeAndSex) {
    // The two rows differ in the first and last scale and agree in the others, which gives one
    // spread to compute by hand and one of zero.
    NormSampleRow a{300, false, {3, 0, 0, 0, 0, 0}};
    NormSampleRow b{420, false, {5, 0, 0, 0, 0, 9}};
    EXPECT_FALSE(NormFromSample({a}, 6).has_value());
    const auto two = NormFromSample({a, b}, 6);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->means[0], "4,00");
    // The deviations from 4 are -1 and 1, so the variance is 2 / (2 - 1) and its root 1.41;
    // dividing by n would give 1.00.
    EXPECT_EQ(two->sds[0], "1,41");
    EXPECT_EQ(two->sds[1], "0,00");
    EXPECT_EQ(two->means[5], "4,50");
    EXPECT_EQ(two->age, "30,0");  // (300 + 420) / 24
    EXPECT_EQ(two->sample, 2);
    EXPECT_EQ(two->sex, 1);  // women only
    // Together with the women-only rows above, the next two changes cover all three sex codes.
    a.male = b.male = true;
    EXPECT_EQ(NormFromSample({a, b}, 6)->sex, 0);
    b.male = false;
    EXPECT_EQ(NormFromSample({a, b}, 6)->sex, 2);
}

// Gives each test an open, empty norm table.
class NormTable : public testing::Test {
  protected:
    void SetUp() override {
        database = db::Database::openFolder(dir.path(), true);
        database->executeScript(testsupport::schemaScript(QStringLiteral("brantis.sql")));
        database->executeScript(testsupport::schemaScript(QStringLiteral("interpersonal.sql")));
        norms = std::make_unique<db::Table>(database, QStringLiteral("BrantisNorms.DB"));
        norms->open();
    }
    // Declared first and so destroyed last: the folder must outlast the table and the database
    // that use it.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> norms;
};

TEST_F(NormTable, WritesReadsRenamesAndDeletesWholeSets) {
    MeanSdNormSet set;
    set.name = QString(60, u'н');  // cut to 48
    set.comment = QStringLiteral("выборка");
    set.sex = 1;
    set.age = QStringLiteral("30.5");
    set.sample = 12;
    set.means = QVector<qint32>(6, 450);
    set.sds = QVector<qint32>(6, 120);
    // The key has to be kept, since the rename and the delete below find the row by it.
    set.key = WriteMeanSdNorm(*norms, set, 6);
    QVector<MeanSdNormSet> all = LoadMeanSdNorms(*norms, 6);
    // One row also shows that the schema scripts put no sets into the table, so index 0 is the set
    // just written.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].name.size(), kNameChars);
    EXPECT_EQ(all[0].sex, 1);
    EXPECT_EQ(all[0].sample, 12);
    EXPECT_EQ(all[0].means, set.means);
    EXPECT_TRUE(all[0].valuesRead);
    RenameMeanSdNorm(*norms, set.key, QStringLiteral("Другое"));
    EXPECT_EQ(LoadMeanSdNorms(*norms, 6)[0].name, QStringLiteral("Другое"));
    EXPECT_TRUE(DeleteMeanSdNorm(*norms, set.key));
    EXPECT_TRUE(LoadMeanSdNorms(*norms, 6).isEmpty());
}

TEST_F(NormTable, AFailedWriteStoresNothing) {
    MeanSdNormSet set;
    set.name = QStringLiteral("Первые");
    set.means = QVector<qint32>(6, 450);
    set.sds = QVector<qint32>(6, 120);
    set.key = WriteMeanSdNorm(*norms, set, 6);
    // Created after the first write, and it stops updates only. The second write carries the
    // stored key, takes the edit path and fails when its row is updated.
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER fail_norms BEFORE UPDATE ON BrantisNorms "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    MeanSdNormSet changed = set;
    changed.name = QStringLiteral("Вторые");
    changed.means = QVector<qint32>(6, 800);
    EXPECT_THROW(WriteMeanSdNorm(*norms, changed, 6), db::Error);
    const MeanSdNormSet stored = LoadMeanSdNorms(*norms, 6)[0];
    EXPECT_EQ(stored.name, QStringLiteral("Первые"));
    EXPECT_EQ(stored.means, set.means);
    // The failed write must also have dropped its edit, or the table would still be in the Edit
    // state for its next user.
    EXPECT_EQ(norms->state(), db::TableState::Browse);
}

TEST_F(NormTable, AnUnreadableBlobKeepsTheSetsName) {
    norms->append();
    norms->setValue(QStringLiteral("NName"), QStringLiteral("Сломанные"));
    // Written field by field because WriteMeanSdNorm produces a blob of full size; 10 bytes cannot
    // be the 48 of six scales.
    norms->setBytes(QStringLiteral("NValue"), QByteArray(10, 'x'));
    norms->post();
    const QVector<MeanSdNormSet> all = LoadMeanSdNorms(*norms, 6);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].name, QStringLiteral("Сломанные"));
    EXPECT_FALSE(all[0].valuesRead);
}

}  // namespace
}  // namespace interpersonal
