/*
 * Tests the profile search, the sample mean and the profile editor against a small database built
 * afresh for each test. The Profiles fixture creates the tables, opens the profile table and
 * catches message boxes; Editor adds a ready set of conversions and scores for the editor window.
 * Profiles are written through the store's own WriteValues and read back through ReadProfiles, so
 * both directions of the store are exercised. Profile numbers come from the order of insertion,
 * and the expectations depend on that order.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "db/Table.h"
#include "framework/core/StdProfiles.h"
#include "framework/windows/UnitSproEditor.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

using namespace UnitSpro;

namespace {

// Three scales kept as plain fields; profiles 1 and 2 are built in.
TStdProfileStore miniStore()
{
    TStdProfileStore s;
    s.Table = QStringLiteral("MiniTypes");
    s.ScaleCount = 3;
    s.BuiltInUpTo = 2;
    s.ValueFields = {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")};
    s.ReadValues = [](const QVariantList& v) {
        QVector<int> out;
        // toInt gives 0 for an empty cell, so a new profile without values reads as three zeros.
        for (const QVariant& x : v) out << x.toInt();
        return out;
    };
    s.WriteValues = [](db::Table& row, const QVector<int>& values) {
        // value(i) gives 0 past the end of the list, so a short list still fills S1 to S3.
        for (int i = 0; i < 3; ++i) row.setValue(QStringLiteral("S%1").arg(i + 1), values.value(i));
    };
    return s;
}

class Profiles : public testing::Test {
  protected:
    void SetUp() override
    {
        // ASSERT leaves SetUp at once, so no database is made in a folder that could not be
        // created.
        ASSERT_TRUE(dir.isValid());
        database = testsupport::makeAliasDatabase(dir.path(), {QStringLiteral("shell.sql")});
        // AUTOINCREMENT numbers the profiles 1, 2, 3 in a new table, so the third one added is the
        // first above BuiltInUpTo.
        database->executeScript(QStringLiteral(
            "CREATE TABLE MiniTypes (NoTp INTEGER PRIMARY KEY AUTOINCREMENT, SName TEXT,"
            " TSex TEXT, Corr INTEGER, SDescr TEXT, S1 INTEGER, S2 INTEGER, S3 INTEGER);"
            "CREATE TABLE MiniRslt (\"NoT\" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER,"
            " Summ INTEGER, Scales BLOB);"));
        table = std::make_unique<db::Table>(database, QStringLiteral("MiniTypes"));
        table->open();
        // Each request is recorded and answered with Yes, so questions before saving or deleting
        // go ahead without a dialog waiting for a click.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::Button(QMessageBox::Yes);
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { ui::setMessageHandler({}); }

    // Appends after the existing rows; the number is not passed in, since the table assigns it.
    void addProfile(const QString& name, const QString& sex, QVector<int> v, int corr = 0)
    {
        table->append();
        table->setValue("SName", name);
        table->setValue("TSex", sex);
        table->setValue("Corr", corr);
        store.WriteValues(*table, v);
        table->post();
    }
    QVector<TProfileRow> rows() { return ReadProfiles(*table, store); }

    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> table;
    TStdProfileStore store = miniStore();
    QStringList messages;
};

TEST(ProfileCorrelationTest, KnownCases)
{
    // The second case is the subject's line doubled less 3000 (4000 gives 5000, 6000 gives 9000),
    // so r is still 1. The flat profile has no spread and the empty one has nothing to pair with,
    // and both must give 0 rather than fail.
    const QVector<int> subject{4000, 5000, 6000};
    struct Case {
        QVector<int> profile;
        double r;
    } cases[] = {{{4000, 5000, 6000}, 1.0}, {{5000, 7000, 9000}, 1.0},
                 {{6000, 5000, 4000}, -1.0}, {{5000, 5000, 5000}, 0.0}, {{}, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(ProfileCorrelation(subject, c.profile), c.r, 1e-12);
}

TEST_F(Profiles, NearestFollowsTheSexRuleAndOnlyReads)
{
    const QVector<int> subject{4000, 5000, 6000};
    // Profiles 1 and 3 both correlate at 1 with the subject and profile 2 at -1, so the sex rule
    // alone decides between 1 and 3.
    addProfile(QStringLiteral("Мужской"), QStringLiteral("м"), subject);
    addProfile(QStringLiteral("Общий"), QStringLiteral("-"), {6000, 5000, 4000});
    addProfile(QStringLiteral("Женский"), QStringLiteral("ж"), {5000, 7000, 9000});
    struct Case {
        QString sex;
        bool rule;
        QString nearest;
    } cases[] = {{QStringLiteral("ж"), true, QStringLiteral("Женский")},
                 {QStringLiteral("м"), true, QStringLiteral("Мужской")},
                 {QStringLiteral("ж"), false, QStringLiteral("Мужской")}};  // first of equals
    for (const Case& c : cases) {
        const TNearest n = NearestStdProfile(*table, store, subject, c.sex, c.rule);
        ASSERT_TRUE(n.found);
        EXPECT_EQ(n.SName, c.nearest);
        // The table itself must have moved to the winner, not just the returned name.
        EXPECT_EQ(table->asString("SName"), c.nearest);
        EXPECT_NEAR(n.r, 1.0, 1e-12);
    }
    // With the rule on for "м", profiles 1 and 2 take part, so Corr holds 100 for the first and
    // -100 for the second.
    const TNearest n = NearestStdProfile(*table, store, subject, QStringLiteral("м"), true);
    EXPECT_EQ(n.Corr.value(2), -100);
    EXPECT_FALSE(n.Corr.contains(3));  // skipped by the sex rule
    EXPECT_EQ(rows()[1].Corr, 0);      // the search writes nothing
}

TEST_F(Profiles, NoQualifyingProfileNamesNone)
{
    addProfile(QStringLiteral("Мужской 1"), QStringLiteral("м"), {1, 2, 3}, 55);
    addProfile(QStringLiteral("Мужской 2"), QStringLiteral("м"), {3, 2, 1}, 66);
    // Starts on the second row, so that a stray move to the first one would show in the name
    // checked below.
    table->last();
    const TNearest n = NearestStdProfile(*table, store, {4000, 5000, 6000}, QStringLiteral("ж"), true);
    EXPECT_FALSE(n.found);
    EXPECT_EQ(table->asString("SName"), QStringLiteral("Мужской 2"));  // not moved
    EXPECT_EQ(rows()[0].Corr, 55);  // skipped profiles keep their values
}

TEST_F(Profiles, SampleMeanLeavesOutRowsWithoutAnswers)
{
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    db::Table rslt(database, QStringLiteral("MiniRslt"));
    rslt.open();
    auto row = [&](int noSbj, int summ, int first) {
        // 66 bytes make 33 words of 16 bits. Byte 2 is the low byte of word 1, which holds the
        // first scale, so scores below 128 fit in that one byte.
        QByteArray b(66, '\0');
        b[2] = char(first);
        rslt.append();
        rslt.setValue("NoSubject", noSbj);
        rslt.setValue("Summ", summ);
        rslt.setBytes("Scales", b);
        rslt.post();
    };
    // The result rows below refer to subjects 1 to 3, so these three must receive those numbers.
    for (int i = 0; i < 3; ++i) {
        sbj.append();
        sbj.setValue("FIO", QStringLiteral("Испытуемый %1").arg(i));
        sbj.post();
    }
    row(1, 480, 20);
    row(2, 300, 25);
    row(3, 10, 30);
    row(3, 0, 0);    // a row without answers
    row(99, 480, 90);  // a subject outside the card index
    // Three rows remain: (20 + 25 + 30) / 3 = 25. Had the empty row been counted, the mean would
    // be 18.75.
    const TSampleMean m = SampleScalesMean(database, sbj, QStringLiteral("MiniRslt"), 3);
    EXPECT_EQ(m.n, 3);
    EXPECT_DOUBLE_EQ(m.mean[0], 25.0);
    EXPECT_DOUBLE_EQ(m.mean[1], 0.0);
}

// Adds the description of a test that the editor window needs, on top of the tables and the
// message handler of Profiles.
class Editor : public Profiles {
  protected:
    // Subjects may be null for tests that do not build a profile from the sample.
    TStdProfileTest editorTest(const db::Table* subjects)
    {
        TStdProfileTest t;
        t.Store = store;
        t.Abbr = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        t.SubjectT = {4000, 5000, 6000};
        t.SubjectRaw = {400, 500, 600};
        t.MaxRaw = {1000, 1000, 1000};
        t.NormSetOf = [](const QString&) { return 0; };
        // T = 10 × raw + 10 for the test.
        t.TFromRaw = [](int, int, double raw, const QVector<int>&) {
            // Returns T × 100: raw 3 gives (30 + 10) * 100 = 4000, and raw 0 gives 1000.
            return int(std::lround((10 * raw + 10) * 100));
        };
        t.RawFromT = [](int, int, int t100, const QVector<int>&) { return (t100 / 100 - 10) * 10; };
        t.Database = database;
        t.Subjects = subjects;
        t.RsltTable = QStringLiteral("MiniRslt");
        return t;
    }
};

TEST_F(Editor, BuiltInProfilesAreNeverChanged)
{
    addProfile(QStringLiteral("Встроенный 1"), QStringLiteral("-"), {5000, 5000, 5000});
    addProfile(QStringLiteral("Встроенный 2"), QStringLiteral("-"), {4000, 5000, 6000});
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.append();
    sbj.setValue("FIO", QStringLiteral("Испытуемый"));
    sbj.post();
    db::Table rslt(database, QStringLiteral("MiniRslt"));
    rslt.open();
    QByteArray b(66, '\0');
    // One subject with a raw score of 3 on the first scale and 0 on the others, so the sample mean
    // is 3, 0, 0.
    b[2] = 3;
    rslt.append();
    rslt.setValue("NoSubject", 1);
    rslt.setValue("Summ", 5);
    rslt.setBytes("Scales", b);
    rslt.post();

    TStdProfileEditor w(editorTest(&sbj), *table, nullptr);
    // Both profiles are numbered within BuiltInUpTo, so saving and typing are closed from the
    // start.
    EXPECT_FALSE(w.btnSave->isEnabled());
    EXPECT_FALSE(w.EditScl->isEnabled());
    w.deleteProfile();
    EXPECT_TRUE(messages.contains(QStringLiteral("Данный стандартный профиль не полежит удалению")));
    w.selectScale(0);
    // 60 would be a valid value elsewhere; it is refused here because the current profile is built
    // in.
    EXPECT_FALSE(w.enterValue(QStringLiteral("60")));

    // The sample's profile goes into a new profile, not over the built-in one.
    w.profileFromSample();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Получен СП на основе выборки с объемом = 1. Сохранить?")));
    const auto all = rows();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Values, (QVector<int>{5000, 5000, 5000}));
    EXPECT_EQ(all[2].SName, QStringLiteral("Новый профиль №3"));
    // Means 3, 0, 0 become T 40, 10, 10 through TFromRaw.
    EXPECT_EQ(all[2].Values, (QVector<int>{4000, 1000, 1000}));
    // Deviations -10, 0, 10 and 20, -10, -10 give -300 / sqrt(200 * 600) = -0.866, which is stored
    // as -87.
    EXPECT_EQ(all[2].Corr, -87);  // r of (40, 50, 60) with (40, 10, 10)
}

TEST_F(Editor, UserProfilesAreEditedCreatedAndDeleted)
{
    addProfile(QStringLiteral("Встроенный 1"), QStringLiteral("-"), {5000, 5000, 5000});
    addProfile(QStringLiteral("Встроенный 2"), QStringLiteral("-"), {5000, 5000, 5000});
    TStdProfileEditor w(editorTest(nullptr), *table, nullptr);
    w.newProfile();
    // current() counts from 0, so index 2 is profile number 3, the first one that may be edited.
    ASSERT_EQ(w.current(), 2);
    EXPECT_TRUE(w.btnSave->isEnabled());
    w.selectScale(1);
    // A lone minus sign, an empty text and a value of 101 are refused; a decimal comma is
    // accepted, and 55,5 is stored as 5550.
    struct Case {
        QString text;
        bool ok;
    } cases[] = {{QStringLiteral("-"), false}, {QString(), false}, {QStringLiteral("101"), false},
                 {QStringLiteral("55,5"), true}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a message from an earlier refusal cannot satisfy the
        // check.
        messages.clear();
        EXPECT_EQ(w.enterValue(c.text), c.ok) << c.text.toStdString();
        EXPECT_EQ(messages.contains(QStringLiteral("Некорректный ввод")), !c.ok);
    }
    // The entry lands in the selected scale, index 1; the refused texts before it left nothing
    // behind.
    EXPECT_EQ(rows()[2].Values, (QVector<int>{0, 5550, 0}));
    // In raw mode a raw score is turned into T.
    w.switchMode();
    EXPECT_TRUE(w.enterValue(QStringLiteral("3")));
    EXPECT_EQ(rows()[2].Values[1], 4000);
    w.switchMode();

    w.deleteProfile();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Стандартный профиль <Новый профиль №3> удаляется базы данных. Удалить?")));
    EXPECT_EQ(rows().size(), 2);
    // Once the last row is gone, the selection falls back to the row before it.
    EXPECT_EQ(w.current(), 1);
}

// A value put in by an on-screen keyboard (through the accessibility interface, without key
// presses) is entered by Enter as a typed one is.
TEST_F(Editor, AValuePutInThroughAccessibilityIsEntered)
{
    addProfile(QStringLiteral("Встроенный 1"), QStringLiteral("-"), {5000, 5000, 5000});
    addProfile(QStringLiteral("Встроенный 2"), QStringLiteral("-"), {5000, 5000, 5000});
    TStdProfileEditor w(editorTest(nullptr), *table, nullptr);
    w.newProfile();
    w.selectScale(2);
    ASSERT_TRUE(testsupport::putTextAccessibly(w.EditScl, QStringLiteral("61,5")));
    // Return is the one key pressed, so the editor has to take the text from the field itself and
    // not from earlier key events.
    QTest::keyClick(w.EditScl, Qt::Key_Return);
    EXPECT_EQ(rows()[2].Values, (QVector<int>{0, 0, 6150}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

}  // namespace
