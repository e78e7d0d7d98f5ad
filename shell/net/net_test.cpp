// The exchange with work places and whole sessions, run against work places that are folders
// of a temporary directory, with the stand-in work-place logic playing the subjects' part.

#include <QDir>
#include <QFile>

#include "ShellFixture.h"
#include "WpExchange.h"
#include "WpResultForms.h"
#include "WpSession.h"
#include "WpStandIn.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "db/testsupport/TableRows.h"

using namespace shell;

namespace {

constexpr int kJandor = 17;  // a test with display options
constexpr int kYelbin = 8;   // a timed test
constexpr int kPtsd28 = 28;  // the shared table of three instruments
constexpr int kMatrices = 10;  // a timed test of the suite, two sets counted in one Summ

// Adds the common result tables and a filled tblInit to the base of ShellFixture. The wpField and
// setWpField helpers go straight to the first row of a work place's tblRslt, past the exchange
// code, so a test can both check what the shell wrote there and plant what a work place might send
// back.
class NetTest : public ShellFixture {
protected:
    // The base set-up runs first because db comes from it. The schema is found through the
    // environment variable OSTREL_SOURCE_DIR; when the script cannot be opened, the fatal
    // assertion keeps the test body from running on a base without its tables.
    void SetUp() override {
        ShellFixture::SetUp();
        QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/schema/results_common.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        db->executeScript(QString::fromUtf8(f.readAll()));
        db::Table init(db, QStringLiteral("tblInit"));
        init.open();
        // Each value is derived from the row number, so a test can tell which row reached a work
        // place: row 17 has clWnd 1017, FntTxt "Arial 17" and BtnSz 17.
        for (int r = 1; r <= 31; ++r) {
            init.append();
            init.setValue(QStringLiteral("NoFnt"), r);
            init.setValue(QStringLiteral("clWnd"), 1000 + r);
            init.setValue(QStringLiteral("FntTxt"), QStringLiteral("Arial %1").arg(r));
            init.setValue(QStringLiteral("BtnSz"), r);
            init.post();
        }
    }

    // A subject assigned to test noTest on work place atr, with access and a password.
    int addAssigned(const QString& fio, int noTest, int atr, int dest = 0) {
        // The password is built from the subject's number, which lets a test rebuild it later:
        // subject 3 gets "пар3". With dest left at 0 the card names no result row yet; a test of a
        // missing row passes a number that does not exist, such as 99.
        const int no = addSubject(fio);
        setSubject(no, {{"WPlace", noTest}, {"Atr", atr}, {"NetAccept", true},
                        {"PssWrd", QStringLiteral("пар%1").arg(no)}, {"DestTstng", dest}});
        return no;
    }

    QVariant subjectField(int noSbj, const QString& field) {
        return fieldOf(QStringLiteral("tblSubjects"), QStringLiteral("NoSbj"), noSbj, field);
    }

    // Opens a table of its own on each call, so the value is what has been posted to the work
    // place and not a row some other table object still holds.
    QVariant wpField(const QString& path, const QString& field) {
        db::Table t(db::Database::openFolder(WpDataPath(path)), QStringLiteral("tblRslt"));
        t.open();
        t.first();
        return t.value(field);
    }

    void setWpField(const QString& path, const QString& field, const QVariant& v) { setWpFields(path, {{field, v}}); }
    // All the values go into one edit and one post. setWpField is the same with a single pair, so
    // several calls of it are several separate writes.
    void setWpFields(const QString& path, const QVariantMap& values) {
        db::Table t(db::Database::openFolder(WpDataPath(path)), QStringLiteral("tblRslt"));
        t.open();
        t.first();
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it) t.setValue(it.key(), it.value());
        t.post();
    }

    // The work place holds a result of test noTest with `answered` units, in the test's form.
    void putResult(const QString& path, int noTest, int answered) {
        // The sample supplies answers, count and complete mark that agree with each other, so a
        // refusal in the calling test comes from what that test changed. The assertion below
        // leaves only this helper when the test has no known form; the caller goes on with a
        // failure recorded.
        const std::optional<WpResultFields> r = SampleWpResult(noTest, answered);
        ASSERT_TRUE(r.has_value());
        // An empty block is stored as null, which also clears answers left in the same work place
        // by an earlier case.
        setWpField(path, "Resp", r->resp.isEmpty() ? QVariant() : QVariant(r->resp));
        setWpField(path, "SclScrVal", r->sclScrVal.isEmpty() ? QVariant() : QVariant(r->sclScrVal));
        setWpField(path, "Summ", r->summ);
        setWpField(path, "Cmplt", r->cmplt);
    }

    // Runs the whole start (both passes) over every subject in number order.
    std::unique_ptr<SessionStart> startSession(const QVector<int>& reachable) {
        // Builds the list from every row of tblSubjects, so all subjects a test has added take
        // part. A test that wants only some of them constructs SessionStart itself.
        QVector<int> rows;
        db::Table t(db, QStringLiteral("tblSubjects"));
        t.open();
        for (const QVariantList& r : db::collectRows(t, {QStringLiteral("NoSbj")})) rows.append(r[0].toInt());
        auto start = std::make_unique<SessionStart>(db, rows, reachable);
        // Pass one covers all rows before pass two begins, as in a real start: writeRow carries
        // out what checkRow has planned for the same row.
        for (int r = 0; r < start->rowCount(); ++r) start->checkRow(r);
        for (int r = 0; r < start->rowCount(); ++r) start->writeRow(r);
        return start;
    }

    // Takes its list, queue, total and subjects from start, so both passes must have run before.
    // The loop calls initStep until it returns true, one work place per call, and the monitor
    // comes back with its initialisation over.
    std::unique_ptr<SessionMonitor> monitor(const SessionStart& start) {
        auto mon = std::make_unique<SessionMonitor>(db, start.sessionWpList(), start.queue(),
                                                    start.total(), QString(), start.sessionSubjects());
        while (!mon->initStep()) {
        }
        return mon;
    }

    // Visits every work place of the session once.
    void round(SessionMonitor& mon) {
        // A step moves on to the next work place, so as many steps as there are entries visit each
        // of them once: three entries, three steps.
        for (int i = 0; i < mon.entries().size(); ++i) mon.monitorStep();
    }
};

TEST(AutoLink, DealsSubjectsInTurnOrInBlocks) {
    // Here n is the number of subjects, k the number of work places and wps the expected place of
    // subjects 1 to n. Dealt in turn, the tenth of 10 subjects over 3 places comes round to place
    // 1. In blocks the same 10 split into 4, 3 and 3, the odd one going to the first place; with 2
    // subjects for 3 places the third stays empty.
    struct Case { int n, k; bool block; QVector<int> wps; } cases[] = {
        {10, 3, false, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1}},
        {10, 3, true, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {2, 3, true, {1, 2}},
        {6, 3, true, {1, 1, 2, 2, 3, 3}},
        {7, 1, true, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        QVector<int> got;
        // Subjects are counted from 1, so the loop runs up to and including n.
        for (int j = 1; j <= c.n; ++j) got.append(AutoLinkWp(j, c.n, c.k, c.block));
        EXPECT_EQ(got, c.wps) << c.n << " " << c.k << " " << c.block;
    }
}

TEST_F(NetTest, ReachableOnlyWithProgramAndDataFolder) {
    const QString both = addWorkPlace(1);
    const QString noData = root + QStringLiteral("/nodata");
    QDir().mkpath(noData);
    // The temporary QFile creates an empty file and closes it at the end of the statement. This
    // folder now has the program but no DBVelmore folder; the next one has the data folder and no
    // program, so each half is shown to be insufficient alone.
    QFile(noData + QStringLiteral("/Velmore")).open(QIODevice::WriteOnly);
    const QString noProgram = root + QStringLiteral("/noprog");
    QDir().mkpath(noProgram + QStringLiteral("/DBVelmore"));
    struct Case { QString path; bool reachable; } cases[] = {
        {both, true}, {noData, false}, {noProgram, false}, {QString(), false},
        {root + QStringLiteral("/missing"), false}};
    // An empty path and a folder that does not exist must simply give false, like the two
    // half-equipped folders.
    for (const Case& c : cases) EXPECT_EQ(IsWpReachable(c.path), c.reachable) << c.path.toStdString();
}

TEST_F(NetTest, AssignmentOfAnOrdinaryTestSendsDisplayOptionsAndNoScales) {
    const QString wp = addWorkPlace(1);
    const int no = addAssigned(QStringLiteral("Иванов"), kJandor, 1);
    db::Table rsltW(db, QStringLiteral("JandorRslt"));
    rsltW.open();
    rsltW.append();
    rsltW.setValue(QStringLiteral("NoSubject"), no);
    rsltW.setValue(QStringLiteral("Summ"), 7);
    // The length is given because the literal contains a zero byte, where a plain C string would
    // end. The bytes 0xff, 0x00 and 0x80 would not survive handling as text, so the comparison
    // after the write shows that answers travel as raw bytes.
    rsltW.setBytes(QStringLiteral("Resp"), QByteArray("\x01\xff\x00\x80", 4));
    // Scales is filled with non-zero bytes so that the null found in the work place later means it
    // was held back, not that there was nothing to send.
    rsltW.setBytes(QStringLiteral("Scales"), QByteArray(66, '\x05'));
    rsltW.post();
    // After the post the current key is the number of the new row. It goes into the subject's
    // DestTstng, which ties the card to this result.
    const int noT = static_cast<int>(rsltW.currentKey());
    setSubject(no, {{"DestTstng", noT}});

    db::Table sbj(db, QStringLiteral("tblSubjects")), rslt, init(db, QStringLiteral("tblInit"));
    sbj.open();
    ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
    rslt.setDatabase(db);
    // The link makes rslt follow the current row of sbj, so sbj must already stand on the subject.
    // No table name is set on rslt here; the timed test below opens the result table beforehand
    // and passes false as the last argument instead.
    rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    ASSERT_EQ(WriteWpAssignment(sbj, rslt, init, WpDataPath(wp), true), 0);

    EXPECT_EQ(wpField(wp, "Fio").toString(), QStringLiteral("Иванов"));
    EXPECT_EQ(wpField(wp, "noT").toInt(), noT);
    EXPECT_EQ(wpField(wp, "WPlace").toInt(), kJandor);
    EXPECT_EQ(wpField(wp, "Summ").toInt(), 7);
    EXPECT_EQ(wpField(wp, "Resp").toByteArray(), QByteArray("\x01\xff\x00\x80", 4));
    EXPECT_TRUE(wpField(wp, "Scales").isNull());
    // The card does have a password, but writing the assignment does not bring it along. It
    // reaches the work place with ArmWp, and then as a hash.
    EXPECT_TRUE(wpField(wp, "PssWrd").toString().isEmpty());
    db::Table wpInit(db::Database::openFolder(WpDataPath(wp)), QStringLiteral("tblInit"));
    wpInit.open();
    wpInit.first();
    // Row 17 of the main tblInit was chosen by the test's number: 1000 + 17 = 1017.
    EXPECT_EQ(wpInit.asInt(QStringLiteral("clWnd")), 1000 + kJandor);
    EXPECT_EQ(wpInit.asString(QStringLiteral("FntTxt")), QStringLiteral("Arial 17"));
}

TEST_F(NetTest, AssignmentOfATimedTestSendsConditionsNotDisplayOptions) {
    const QString wp = addWorkPlace(1);
    const int no = addAssigned(QStringLiteral("Петров"), kYelbin, 1);
    db::Table sbj(db, QStringLiteral("tblSubjects")), rslt, init(db, QStringLiteral("tblInit"));
    sbj.open();
    ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
    rslt.setDatabase(db);
    rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    ASSERT_TRUE(UnitC0mm0n::OpenRsltTable(kYelbin, {}, rslt, QStringLiteral("YELBINRslt")));

    // No row yet: the writer refuses without leaving a half-written work place.
    EXPECT_EQ(WriteWpAssignment(sbj, rslt, init, WpDataPath(wp), false), -4);
    // The refusal comes before anything is written, so even the name field is still empty.
    EXPECT_TRUE(wpField(wp, "Fio").toString().isEmpty());

    // Creates the result row and returns the conditions of the testing, here 1 and 900. The same
    // two values are then read back from the row as atrTm and TmLmt, and its number is found in
    // the subject's DestTstng.
    const TestConditions c = CreateTestingRow(sbj, rslt, kYelbin);
    EXPECT_EQ(c, (TestConditions{1, 900}));
    const int noT = subjectField(no, "DestTstng").toInt();
    ASSERT_GT(noT, 0);
    EXPECT_TRUE(fieldOf("YELBINRslt", "NoT", noT, "atrTm").toBool());
    EXPECT_EQ(fieldOf("YELBINRslt", "NoT", noT, "TmLmt").toInt(), 900);

    // The same call that returned -4 above now succeeds, the only difference being that the result
    // row exists.
    ASSERT_EQ(WriteWpAssignment(sbj, rslt, init, WpDataPath(wp), false), 0);
    EXPECT_EQ(wpField(wp, "TmLmt").toInt(), 900);
    EXPECT_TRUE(wpField(wp, "atrTm").toBool());
    db::Table wpInit(db::Database::openFolder(WpDataPath(wp)), QStringLiteral("tblInit"));
    wpInit.open();
    wpInit.first();
    // The main base has 1008 in clWnd for test 8, so a null here shows that a timed test's display
    // options were not sent.
    EXPECT_TRUE(wpInit.isNull(QStringLiteral("clWnd")));
}

TEST_F(NetTest, WorkPlaceKeepsOnlyAHashOfThePassword) {
    const QString wp = addWorkPlace(1);
    db::Table t(db::Database::openFolder(WpDataPath(wp)), QStringLiteral("tblRslt"));
    t.open();
    ArmWp(t, QStringLiteral("тайна12"));
    const QString stored = wpField(wp, "PssWrd").toString();
    // The search is for a part of the password, so a stored value holding only some of the text
    // would fail as well.
    EXPECT_FALSE(stored.contains(QStringLiteral("тайна")));
    EXPECT_TRUE(UnitC0mm0n::IsHashForm(stored));
    EXPECT_TRUE(wpstandin::PasswordAccepted(WpDataPath(wp), QStringLiteral("тайна12")));
    // One character short of the right password: a match on the beginning is not enough.
    EXPECT_FALSE(wpstandin::PasswordAccepted(WpDataPath(wp), QStringLiteral("тайна1")));
    // A plain password planted in the shared folder lets nobody in.
    setWpField(wp, "PssWrd", QStringLiteral("тайна12"));
    EXPECT_FALSE(wpstandin::PasswordAccepted(WpDataPath(wp), QStringLiteral("тайна12")));
    // The reset must leave no password behind in any form; at this point the field holds the plain
    // text planted just above.
    ResetWp(t);
    EXPECT_TRUE(wpField(wp, "PssWrd").toString().isEmpty());
    EXPECT_EQ(wpField(wp, "IntComm").toInt(), kWpResetCode);
    EXPECT_FALSE(wpField(wp, "NetAccept").toBool());
    EXPECT_EQ(MaskedPassword(QStringLiteral("тайна12")).indexOf(QStringLiteral("тайна")), -1);
}

// The import takes a result only when it is the testing assigned to this subject.
TEST_F(NetTest, ImportAcceptsOnlyTheAssignedTesting) {
    // The deltas describe how the work place's row departs from the assignment. wpNoTDelta serves
    // as a yes or no: any non-zero value makes the work place name the other subject's row, which
    // really exists, so the refusal is not due to a missing row.
    struct Case {
        const char* name;
        int wpSubjectDelta;  // added to NoSubject in the work place
        int wpNoTDelta;      // added to noT
        int wpTest;          // WPlace in the work place
        int code;
    } cases[] = {
        {"assigned", 0, 0, kJandor, 0},
        {"another subject", 1, 0, kJandor, -4},
        {"another row", 0, 1, kJandor, -3},
        {"another test", 0, 0, 5, -3},
    };
    const QString wp = addWorkPlace(1);
    for (const Case& c : cases) {
        const int no = addAssigned(QString::fromUtf8(c.name), kJandor, 1);
        const int other = addSubject(QStringLiteral("Другой"));
        // The two rows start with different counts, 0 and 3, so the checks at the end can tell
        // which of them was written to.
        const int noT = addResult("JandorRslt", no, 0, false);
        const int otherT = addResult("JandorRslt", other, 3, false);
        setSubject(no, {{"DestTstng", noT}});
        setWpField(wp, "NoSubject", no + c.wpSubjectDelta);
        setWpField(wp, "noT", c.wpNoTDelta ? otherT : noT);
        setWpField(wp, "WPlace", c.wpTest);
        // The answers are in valid form in each case, so codes -3 and -4 can only come from the
        // subject, row or test not matching.
        putResult(wp, kJandor, 12);
        db::Table sbj(db, QStringLiteral("tblSubjects")), rslt;
        sbj.open();
        ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
        rslt.setDatabase(db);
        rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        bool asked = false;
        // The callback would consent if asked and notes that it was. The assigned row exists in
        // all four cases, so the question must not come up, not even before a refusal.
        EXPECT_EQ(ImportWpResult(sbj, rslt, wp, noT, [&] { return asked = true; }), c.code) << c.name;
        EXPECT_FALSE(asked) << c.name;
        const bool taken = c.code == 0;
        EXPECT_EQ(fieldOf("JandorRslt", "NoT", noT, "Summ").toInt(), taken ? 12 : 0) << c.name;
        EXPECT_EQ(fieldOf("JandorRslt", "NoT", otherT, "Summ").toInt(), 3) << c.name;
        // Position 16 of the Test string belongs to test 17. It stays '0' even when the result is
        // taken, since 12 answers do not complete this test.
        EXPECT_EQ(subjectField(no, "Test").toString()[kJandor - 1], '0') << c.name;
    }
}

// A result in a form its test cannot have is left in the work place, and nothing is stored.
TEST_F(NetTest, ImportLeavesAResultThatDoesNotFitItsTest) {
    // Each case starts from a complete, valid result and spoils one field, so the code returned
    // belongs to that field alone. The last case sets Scales to the value it already has and must
    // pass, which proves the starting result acceptable.
    struct Case {
        const char* name;
        const char* field;
        QVariant value;
        int code;
    } cases[] = {
        {"answered count past the items", "Summ", 100000, -9},
        {"negative answered count", "Summ", -3, -9},
        {"Resp far too long", "Resp", QByteArray(10 * 1024 * 1024, 'a'), -9},
        {"Resp longer than the test's", "Resp", QByteArray(241, 'a'), -9},
        {"Resp shorter than the test's", "Resp", QByteArray(239, 'a'), -9},
        {"Scales of one byte", "Scales", QByteArray(1, '\x01'), -9},
        {"negative age", "Age", -1, -9},
        {"the test's own form", "Scales", QByteArray(66, '\x00'), 0},
    };
    const QString wp = addWorkPlace(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int no = addAssigned(QString::fromUtf8(c.name), kJandor, 1);
        const int noT = addResult("JandorRslt", no, 0, false);
        setSubject(no, {{"DestTstng", noT}});
        setWpField(wp, "NoSubject", no);
        setWpField(wp, "noT", noT);
        setWpField(wp, "WPlace", kJandor);
        // A full Jandor result: 480 answers, the complete mark and 240 bytes of Resp. That is why
        // 239 and 241 bytes are both refused.
        setWpField(wp, "Summ", 480);
        setWpField(wp, "Cmplt", true);
        setWpField(wp, "Age", 300);
        setWpField(wp, "Resp", SampleWpResult(kJandor, 480)->resp);
        setWpField(wp, "Scales", QByteArray(66, '\x00'));
        // Must come after the valid values, or they would overwrite the spoiled field.
        setWpField(wp, c.field, c.value);
        db::Table sbj(db, QStringLiteral("tblSubjects")), rslt;
        sbj.open();
        ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
        rslt.setDatabase(db);
        rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        // A wrong code ends the whole test here, as the checks below would say little without the
        // expected outcome.
        ASSERT_EQ(ImportWpResult(sbj, rslt, wp, noT, [] { return true; }), c.code);
        const bool taken = c.code == 0;
        EXPECT_EQ(fieldOf("JandorRslt", "NoT", noT, "Summ").toInt(), taken ? 480 : 0);
        EXPECT_EQ(subjectField(no, "Test").toString()[kJandor - 1], taken ? '*' : '0');
        EXPECT_EQ(wpField(wp, "noT").toInt(), noT);  // the work place keeps its result
    }
    // The text for this code does not include the subject's name, although the name is passed in.
    EXPECT_EQ(WpErrorText(-9, QStringLiteral("Иванов")),
              QStringLiteral("Результат тестирования на рабочем месте повреждён. "));
}

TEST_F(NetTest, ImportOfAMissingRowCreatesItOnlyWithConsent) {
    const QString wp = addWorkPlace(1);
    // DestTstng names row 99, which ptsdRslt does not have. Work place and card agree on 99, so
    // what is left to decide is whether the missing row may be created.
    const int no = addAssigned(QStringLiteral("Сидоров"), kPtsd28, 1, 99);
    setWpField(wp, "NoSubject", no);
    setWpField(wp, "noT", 99);
    setWpField(wp, "WPlace", kPtsd28);
    putResult(wp, kPtsd28, 4);
    // Kept now for comparison with the row created at the end.
    const QByteArray answers = wpField(wp, "SclScrVal").toByteArray();
    db::Table sbj(db, QStringLiteral("tblSubjects")), rslt;
    sbj.open();
    ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
    rslt.setDatabase(db);
    rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});

    // Without consent the import returns -3, the same code as for a testing that is not the
    // assigned one, and creates no row.
    EXPECT_EQ(ImportWpResult(sbj, rslt, wp, 99, [] { return false; }), -3);
    EXPECT_EQ(countRows("ptsdRslt"), 0);

    // The work place cannot be told the new row's number: nothing is kept.
    auto wpDb = db::Database::openFolder(WpDataPath(wp));
    // The trigger makes SQLite abort any update of the work place's row while reading still works.
    // The import can therefore create the row in the main base but cannot send its number back,
    // and the row count of 0 afterwards shows that the creation was undone.
    wpDb->executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON tblRslt BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    EXPECT_EQ(ImportWpResult(sbj, rslt, wp, 99, [] { return true; }), -6);
    EXPECT_EQ(countRows("ptsdRslt"), 0);
    // The card still points at 99, so the import can be repeated as it was once the trigger is
    // gone.
    EXPECT_EQ(subjectField(no, "DestTstng").toInt(), 99);
    wpDb->executeScript(QStringLiteral("DROP TRIGGER refuse;"));

    ASSERT_EQ(ImportWpResult(sbj, rslt, wp, 99, [] { return true; }), 0);
    ASSERT_EQ(countRows("ptsdRslt"), 1);
    const int newNoT = subjectField(no, "DestTstng").toInt();
    // ptsdRslt serves three instruments, so a created row has to carry the number of its own one;
    // for test 28 that is 9.
    EXPECT_EQ(fieldOf("ptsdRslt", "NoT", newNoT, "NoExp").toInt(), 9);
    EXPECT_EQ(fieldOf("ptsdRslt", "NoT", newNoT, "Summ").toInt(), 4);
    EXPECT_EQ(fieldOf("ptsdRslt", "NoT", newNoT, "SclScrVal").toByteArray(), answers);
    // The work place learns the new number in both fields, so it and the card name the same row
    // again.
    EXPECT_EQ(wpField(wp, "noT").toInt(), newNoT);
    EXPECT_EQ(wpField(wp, "DestTstng").toInt(), newNoT);
}

TEST_F(NetTest, StartRefusesTwoSubjectsWithAccessOnOneComputer) {
    addWorkPlace(1);
    addAssigned(QStringLiteral("Первый"), kJandor, 1);
    addAssigned(QStringLiteral("Второй"), kJandor, 1);
    db::Table sbj(db, QStringLiteral("tblSubjects"));
    sbj.open();
    const QString text = SharedComputerMessage(sbj, {1});
    // The text opens with a heading, then one name per line, then a blank line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ИСПЫТУЕМЫЕ\nПервый\nВторой\n\n")));
    // The search sets a filter on the caller's table; it must be off again, or the caller would go
    // on seeing only part of the subjects.
    EXPECT_FALSE(sbj.filtered());
    for (int i = 0; i < 9; ++i) addAssigned(QStringLiteral("Ещё %1").arg(i), kJandor, 1);
    const QString many = SharedComputerMessage(sbj, {1});
    // Eleven subjects now share the computer, but only nine are named. The breaks are nine after
    // names and three more: after the heading, after "и другие" and for the blank line.
    EXPECT_EQ(many.count(QLatin1Char('\n')), 9 + 3);
    EXPECT_TRUE(many.contains(QStringLiteral("\nи другие\n")));
}

TEST_F(NetTest, CheckPassCreatesNoRowsAndMarksUnreachableComputers) {
    addWorkPlace(1);
    const QString gone = addWorkPlace(2);
    const int a = addAssigned(QStringLiteral("Есть связь"), kJandor, 1);
    const int b = addAssigned(QStringLiteral("Нет связи"), kJandor, 2);
    // The folder goes after the connection check, which still lists work place 2 as reachable in
    // the next line. checkRow has to notice the loss itself.
    QDir(gone).removeRecursively();
    SessionStart start(db, {a, b}, {1, 2});
    EXPECT_EQ(start.checkRow(0), QStringLiteral(" Компьютер 1"));
    EXPECT_EQ(start.checkRow(1), QStringLiteral(" Компьютер 2 [нет связи]"));
    EXPECT_EQ(countRows("JandorRslt"), 0);
    EXPECT_EQ(start.accessErrorWps(), 1);
    // The computer number is kept with its sign turned, 2 to -2, and access is withdrawn, so the
    // subject is out of this session while the card still shows which computer was meant.
    EXPECT_EQ(subjectField(b, "Atr").toInt(), -2);
    EXPECT_FALSE(subjectField(b, "NetAccept").toBool());
    EXPECT_EQ(start.total(), 1);
    start.writeRow(0);
    // The second row was not planned in pass one, so writing it does nothing: JandorRslt ends with
    // one row, not two.
    start.writeRow(1);
    EXPECT_EQ(countRows("JandorRslt"), 1);
    EXPECT_EQ(start.sessionWpList(), QVector<int>{1});
}

// A card left with access and a computer by an earlier session is not this session's subject.
TEST_F(NetTest, MonitorArmsTheSessionsOwnSubject) {
    const QString wp = addWorkPlace(1);
    addAssigned(QStringLiteral("Прежний"), kJandor, 1);
    const int now = addAssigned(QStringLiteral("Нынешний"), kJandor, 1);
    // Both cards have access and computer 1, and the earlier one was added first, so a search by
    // computer alone could settle on it. Only the second is handed to the session.
    SessionStart start(db, {now}, {1});
    start.checkRow(0);
    start.writeRow(0);
    ASSERT_EQ(start.total(), 1);
    auto mon = monitor(start);
    EXPECT_EQ(wpField(wp, "Fio").toString(), QStringLiteral("Нынешний"));
    EXPECT_TRUE(mon->entries()[0].caption.startsWith(QStringLiteral("Нынешний")));
    EXPECT_TRUE(wpstandin::PasswordAccepted(WpDataPath(wp), QStringLiteral("пар%1").arg(now)));
}

// Two subjects queued on one work place: the second is written after the first's result.
TEST_F(NetTest, QueuedSubjectFollowsOnTheSameWorkPlace) {
    const QString wp = addWorkPlace(1);
    const int first = addAssigned(QStringLiteral("Первый"), kJandor, 1);
    const int second = addAssigned(QStringLiteral("Второй"), kJandor, 1);
    auto start = startSession({1});
    ASSERT_EQ(start->total(), 2);
    // The queue is indexed by the work place number itself, from 1, so this is work place 1 with
    // two subjects.
    EXPECT_EQ(start->queue()[1], 2);
    auto mon = monitor(*start);
    EXPECT_EQ(wpField(wp, "Fio").toString(), QStringLiteral("Первый"));
    wpstandin::Start(WpDataPath(wp));
    wpstandin::Finish(WpDataPath(wp), 1, false);
    // One visit does not carry an entry through all its states, so the loop allows several and
    // stops at -1. The limit of 5 makes a stuck entry fail the next assertion instead of hanging
    // the test.
    for (int i = 0; i < 5 && mon->entries()[0].state != -1; ++i) mon->monitorStep();
    ASSERT_EQ(mon->entries()[0].state, -1);
    // Atr has gone from 1 to -1, the same change of sign that marks an unreachable computer in the
    // check pass.
    EXPECT_EQ(subjectField(first, "Atr").toInt(), -1);
    // The next subject takes two visits: this one writes the name and assignment, and after the
    // following one the work place accepts the new password.
    mon->monitorStep();
    EXPECT_EQ(wpField(wp, "Fio").toString(), QStringLiteral("Второй"));
    EXPECT_EQ(mon->entries()[0].caption, QStringLiteral("Второй [Jandor]"));
    mon->monitorStep();
    EXPECT_TRUE(wpstandin::PasswordAccepted(WpDataPath(wp), QStringLiteral("пар%1").arg(second)));
    wpstandin::Start(WpDataPath(wp));
    wpstandin::Finish(WpDataPath(wp), 2, false);
    for (int i = 0; i < 6 && !mon->allFinished(); ++i) mon->monitorStep();
    EXPECT_TRUE(mon->allFinished());
    EXPECT_EQ(mon->finishedRows().size(), 2);
    // The second count of 2 lands in the second subject's own row, found through DestTstng.
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", subjectField(second, "DestTstng"), "Summ").toInt(), 2);
}

// Three work places: armed, started, finished, imported and reset; one of them vanishes for a
// while, one finishes between two visits, and one holds a result planted for someone else.
TEST_F(NetTest, WholeSessionWithThreeWorkPlaces) {
    const QString wp1 = addWorkPlace(1), wp2 = addWorkPlace(2), wp3 = addWorkPlace(3);
    const int s1 = addAssigned(QStringLiteral("Андреев"), kJandor, 1);
    const int s2 = addAssigned(QStringLiteral("Борисов"), kMatrices, 2);
    const int s3 = addAssigned(QStringLiteral("Васильев"), kJandor, 3);
    auto start = startSession({1, 2, 3});
    ASSERT_EQ(start->total(), 3);
    ASSERT_EQ(start->writeErrors(), 0);
    auto mon = monitor(*start);
    ASSERT_FALSE(mon->initFailed());
    for (const QString& wp : {wp1, wp2, wp3}) {
        EXPECT_TRUE(wpField(wp, "NetAccept").toBool());
        EXPECT_TRUE(wpstandin::Read(WpDataPath(wp)).armed);
    }
    EXPECT_TRUE(wpstandin::PasswordAccepted(WpDataPath(wp1), QStringLiteral("пар%1").arg(s1)));
    // The list is open to view, so the caption must not show even the beginning of a password.
    EXPECT_FALSE(mon->entries()[0].caption.contains(QStringLiteral("пар")));
    // The row numbers are noted while the assignments are fresh, to check later that each result
    // went into its own row.
    const int row1 = subjectField(s1, "DestTstng").toInt();
    const int row2 = subjectField(s2, "DestTstng").toInt();
    const int row3 = subjectField(s3, "DestTstng").toInt();

    // Work place 1 starts; work place 2 starts and finishes before any visit; work place 3's
    // folder disappears.
    wpstandin::Start(WpDataPath(wp1));
    wpstandin::Start(WpDataPath(wp2));
    wpstandin::Finish(WpDataPath(wp2), 5, false);
    const QString hidden = wp3 + QStringLiteral(".off");
    // Renaming keeps the folder's contents, so the work place can come back exactly as it was
    // left.
    ASSERT_TRUE(QDir().rename(wp3, hidden));
    round(*mon);
    // Work place 2 had started and finished before the first visit, yet it counts as started
    // together with work place 1.
    EXPECT_EQ(mon->started(), 2);
    EXPECT_EQ(mon->entries()[2].image, ImgError);
    // The lost folder changes the picture but not the state. The entry stays at 1, armed, so
    // following its testing can resume when the folder returns.
    EXPECT_EQ(mon->entries()[2].state, 1);

    // Work place 3 is back and its subject starts; a result for another subject is planted there.
    ASSERT_TRUE(QDir().rename(hidden, wp3));
    wpstandin::Start(WpDataPath(wp3));
    // The 10 is ignored because the testing is complete; all 480 answers are filled, which is the
    // count expected in row1.
    wpstandin::Finish(WpDataPath(wp1), 10, true);
    round(*mon);
    // The result now claims to belong to the subject of work place 1, while noT and the test are
    // still those assigned to work place 3. It has to be refused on the subject alone.
    setWpField(wp3, "NoSubject", s1);
    wpstandin::Finish(WpDataPath(wp3), 1, false);
    // Six rounds are enough for the two good results to pass through their states, and they
    // present the planted one again and again to show that repetition does not get it accepted.
    for (int i = 0; i < 6; ++i) round(*mon);

    EXPECT_EQ(mon->started(), 3);
    EXPECT_EQ(mon->finished(), 2);
    EXPECT_FALSE(mon->allFinished());
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", row1, "Summ").toInt(), 480);
    EXPECT_TRUE(fieldOf("JandorRslt", "NoT", row1, "Cmplt").toBool());
    EXPECT_EQ(subjectField(s1, "Test").toString()[kJandor - 1], '*');
    // Summ of this test holds two counts in one number; five answers stand in the part multiplied
    // by 256, giving 1280.
    EXPECT_EQ(fieldOf("RavAPMRslt", "NoT", row2, "Summ").toInt(), 5 * 256);
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", row3, "Summ").toInt(), 0);
    EXPECT_EQ(countRows("JandorRslt"), 2);
    // The entry waits at 3, ended but not imported. This lets the round below take the result as
    // soon as the subject is right, without a new testing.
    EXPECT_EQ(mon->entries()[2].state, 3);

    // The work place sends its own subject's result after all.
    setWpField(wp3, "NoSubject", s3);
    round(*mon);
    EXPECT_TRUE(mon->allFinished());
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", row3, "Summ").toInt(), 1);
    EXPECT_EQ(mon->finishedRows().size(), 3);

    // One work place is reset per call, and true comes after the last. The reset must clear access
    // and password on each, whatever course its testing took.
    while (!mon->resetStep()) {
    }
    EXPECT_EQ(mon->resetSucceeded(), 3);
    for (const QString& wp : {wp1, wp2, wp3}) {
        EXPECT_EQ(wpField(wp, "IntComm").toInt(), kWpResetCode);
        EXPECT_FALSE(wpField(wp, "NetAccept").toBool());
        EXPECT_TRUE(wpField(wp, "PssWrd").toString().isEmpty());
    }
}

}  // namespace

namespace {

// Every test's result table, as an installation has them.
class NetFormsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // Every test's tables, as the installation defines them; the fixture ran these already.
        const QStringList ran{u"shell.sql"_qs,  u"framework.sql"_qs, u"results_common.sql"_qs,
                              u"jandor.sql"_qs, u"tormic.sql"_qs,    u"matrices.sql"_qs,
                              u"ptsd.sql"_qs};
        const QDir schema(qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/schema"));
        for (const QString& name : schema.entryList({QStringLiteral("*.sql")})) {
            // The scripts in ran are already in the base, so they are passed over rather than run
            // a second time.
            if (ran.contains(name)) continue;
            QFile f(schema.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            db->executeScript(QString::fromUtf8(f.readAll()));
        }
    }

    // An empty result row of test noTest for the subject.
    int emptyRow(int noTest, int noSbj) {
        // The catalogue gives the table, so the helper works for each test number. Where the table
        // has a NoExp field, it is set to the test's own value, since such a table can serve more
        // than one instrument.
        db::Table t(db, TestCatalog::row(noTest).resultTable);
        t.open();
        t.append();
        t.setValue(QStringLiteral("NoSubject"), noSbj);
        t.setValue(QStringLiteral("Summ"), 0);
        t.setValue(QStringLiteral("Cmplt"), false);
        if (t.hasField(QStringLiteral("NoExp"))) t.setValue(QStringLiteral("NoExp"), TestCatalog::row(noTest).noExp);
        t.post();
        return static_cast<int>(t.currentKey());
    }
};

}  // namespace

// A work place's result is taken only when its answers are in the test's coding, its count is
// what they give and its complete mark agrees; anything else stores nothing and marks nothing,
// for every test a work place can be given.
TEST_F(NetFormsTest, WorkPlaceResultIsTakenOnlyInItsTestsForm) {
    enum Shape { Partial, Complete, MarkWithoutAnswers, FullCountWithoutAnswers, Text29,
                 NoValidCode, CountNotANumber, HugeCount, CountOffByOne, AllAnsweredUnmarked };
    struct Case { const char* name; Shape shape; bool taken; } cases[] = {
        {"part of the testing", Partial, true},
        {"the whole testing", Complete, true},
        {"complete mark, no answers, count 0", MarkWithoutAnswers, false},
        {"complete mark and full count, no answers", FullCountWithoutAnswers, false},
        {"a 29-byte text as answers", Text29, false},
        {"answers of the right length in no valid code", NoValidCode, false},
        {"a count that is not a number", CountNotANumber, false},
        {"a count of 100 000", HugeCount, false},
        {"a count one above the answers", CountOffByOne, false},
        {"every answer given, no complete mark", AllAnsweredUnmarked, false},
    };
    const QString wp = addWorkPlace(1);
    for (int noTest = 1; noTest <= TestCatalog::kTestCount; ++noTest) {
        const int units = WpResultUnits(noTest);
        // A test without a known form has 0 units. For it no shape is ever taken, not even the two
        // that are right for the others.
        const bool known = units > 0;
        // The three tests whose programs lie outside the suite have no known form.
        EXPECT_EQ(known, noTest != 8 && noTest != 21 && noTest != 31) << noTest;
        // The starting point of each case has the right fields but no answers; the switch below
        // then turns it into the shape under test.
        const WpResultFields blank = known ? *SampleWpResult(noTest, 0) : WpResultFields{};
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("test %1: %2").arg(noTest).arg(QString::fromUtf8(c.name)).toStdString());
            WpResultFields r = blank;
            switch (c.shape) {
                case Partial: r = known ? *SampleWpResult(noTest, units / 2) : r; break;
                // Without a known form the result is a count of 5 and the complete mark with no
                // answers, and it is still refused.
                case Complete: r = known ? *SampleWpResult(noTest, units) : r; r.summ = known ? r.summ : 5; r.cmplt = true; break;
                case MarkWithoutAnswers: r.summ = 0; r.cmplt = true; break;
                case FullCountWithoutAnswers:
                    r.summ = known ? SampleWpResult(noTest, units)->summ : 480;
                    r.cmplt = true;
                    break;
                case Text29:
                    r.resp = "twenty-nine bytes of answers!";
                    // The second block is replaced only where the test uses one. The count of 29
                    // equals the length of the text, so it does not give the text away by
                    // disagreeing with it.
                    if (!r.sclScrVal.isEmpty()) r.sclScrVal = r.resp;
                    r.summ = 29;
                    break;
                case NoValidCode:
                    // fill keeps the length and changes only the content, so a check of length
                    // alone would not find the fault. A test that has no Resp gets 240 zero bytes
                    // instead.
                    r.resp.fill('\0');
                    if (r.resp.isEmpty()) r.resp = QByteArray(240, '\0');
                    r.sclScrVal.fill('\xff');
                    break;
                case CountNotANumber: r = known ? *SampleWpResult(noTest, 1) : r; break;
                case HugeCount: r = known ? *SampleWpResult(noTest, units) : r; r.summ = 100000; break;
                // One answer with a count one too high: for Jandor, 1 becomes 2.
                case CountOffByOne: r = known ? *SampleWpResult(noTest, 1) : r; r.summ = r.summ.toInt() + 1; break;
                case AllAnsweredUnmarked: r = known ? *SampleWpResult(noTest, units) : r; r.cmplt = false; break;
            }
            const bool taken = c.taken && known;
            // A new subject and a new empty row for each case, so nothing stored by an earlier
            // case can be mistaken for this one's outcome.
            const int no = addAssigned(QStringLiteral("Испытуемый %1").arg(noTest), noTest, 1);
            const int noT = emptyRow(noTest, no);
            setSubject(no, {{"DestTstng", noT}});
            setWpFields(wp, {{"NoSubject", no}, {"noT", noT}, {"WPlace", noTest},
                             {"Resp", r.resp.isEmpty() ? QVariant() : QVariant(r.resp)},
                             {"SclScrVal", r.sclScrVal.isEmpty() ? QVariant() : QVariant(r.sclScrVal)},
                             {"Summ", c.shape == CountNotANumber ? QVariant(0) : r.summ}, {"Cmplt", r.cmplt}});
            // The count was written as 0 above and is now replaced through SQL. SQLite keeps text
            // that is not a number even in a numeric column, so the import really meets 'abc'
            // there.
            if (c.shape == CountNotANumber)
                db::Database::openFolder(WpDataPath(wp))->executeScript(QStringLiteral("UPDATE tblRslt SET Summ = 'abc';"));

            db::Table sbj(db, QStringLiteral("tblSubjects")), rslt;
            sbj.open();
            ASSERT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
            rslt.setDatabase(db);
            rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
            QString fault;
            const int code = ImportWpResult(sbj, rslt, wp, noT, [] { return true; }, &fault);
            const QString table = TestCatalog::row(noTest).resultTable;
            EXPECT_EQ(code, taken ? 0 : -9);
            // The explanation and the code must agree: text when refused, nothing when taken.
            EXPECT_EQ(fault.isEmpty(), taken) << fault.toStdString();
            EXPECT_EQ(fieldOf(table, "NoT", noT, "Summ").toLongLong(), taken ? r.summ.toLongLong() : 0);
            EXPECT_EQ(fieldOf(table, "NoT", noT, "Cmplt").toBool(), taken && r.cmplt);
            // The mark needs both an accepted result and completeness, so half a testing is stored
            // but leaves '0'.
            EXPECT_EQ(subjectField(no, "Test").toString()[noTest - 1], taken && r.cmplt ? '*' : '0');
            EXPECT_EQ(subjectField(no, "DestTstng").toInt(), noT);
            // Consent to a new row is always given here, so a count of 1 shows that the existing
            // row was used and no second one made.
            EXPECT_EQ(countRows(table, QStringLiteral("NoSubject"), no), 1);
            EXPECT_EQ(wpField(wp, "noT").toInt(), noT);  // the work place keeps its result
        }
    }
}

// The refusal names the work place, the subject and what is wrong.
TEST(WpResultRefusal, NamesWorkPlaceSubjectAndReason) {
    WpResultFields r = *SampleWpResult(17, 0);
    r.cmplt = true;
    const QString fault = WpResultFault(17, r);
    // The fault is a phrase in lower case without a full stop, because WpResultRefusal sets it
    // after a colon inside its own sentence.
    EXPECT_EQ(fault, QStringLiteral("тест отмечен завершённым, а ответы не все"));
    EXPECT_EQ(WpResultRefusal(QStringLiteral("РМ-3"), QStringLiteral("Иванов И. И."), fault),
              QStringLiteral("Результат тестирования испытуемого Иванов И. И. с рабочего места РМ-3 не "
                             "принят: тест отмечен завершённым, а ответы не все. Ничего не сохранено, "
                             "назначение остаётся открытым."));
}

// A work place whose data file is damaged or has no result table, and a result with a date that
// is none: each is refused saying what is wrong with which file, nothing stored.
TEST_F(NetTest, UnreadableWorkPlaceDataAndGarbageDatesSayWhatIsWrong) {
    const QString wp = addWorkPlace(1);
    const int no = addAssigned(QStringLiteral("Иванов"), kJandor, 1);
    const int noT = addResult("JandorRslt", no, 0, false);
    setSubject(no, {{"DestTstng", noT}});
    setWpField(wp, "NoSubject", no);
    setWpField(wp, "noT", noT);
    setWpField(wp, "WPlace", kJandor);
    // A complete and valid result, so in the first check the date is the only thing wrong.
    putResult(wp, kJandor, 480);
    db::Database::openFolder(WpDataPath(wp))->executeScript(QStringLiteral("UPDATE tblRslt SET Date = 'вчера';"));
    // Each call opens its own tables, so the three kinds of damage are tried one after another on
    // the same subject and row. The lambda returns a code, and the fatal ASSERT macros need a void
    // function, hence EXPECT_TRUE for locate.
    const auto import = [&](QString* fault) {
        db::Table sbj(db, QStringLiteral("tblSubjects")), rslt;
        sbj.open();
        EXPECT_TRUE(sbj.locate(QStringLiteral("NoSbj"), no));
        rslt.setDatabase(db);
        rslt.setMasterLink(&sbj, {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        return ImportWpResult(sbj, rslt, wp, noT, [] { return true; }, fault);
    };
    QString fault;
    EXPECT_EQ(import(&fault), -9);
    EXPECT_EQ(fault, QStringLiteral("дата тестирования повреждена: это не дата"));

    // The file is still a sound database, only without the result table. That is reported as
    // unreadable data, -10, and not as a damaged result, -9.
    db::Database::openFolder(WpDataPath(wp))->executeScript(QStringLiteral("DROP TABLE tblRslt;"));
    fault.clear();
    EXPECT_EQ(import(&fault), -10);
    // The message names the folder in the system's own path style and then gives the reason in
    // brackets.
    EXPECT_TRUE(fault.startsWith(QStringLiteral("данные рабочего места в папке ") +
                                 QDir::toNativeSeparators(WpDataPath(wp)) + QStringLiteral(" не читаются (")))
        << fault.toStdString();

    const QString file = WpDataPath(wp) + QLatin1Char('/') + QString::fromLatin1(db::kDatabaseFileName);
    // SQLite may hold recent changes in the -wal file, with -shm as its index. Both are removed so
    // that the next opening depends on the damaged main file alone.
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(file + side);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A page's worth of the letter x has no SQLite header, so the file cannot be read as a
        // database. The block around it closes the file before the import opens it.
        f.write(QByteArray(4096, 'x'));
    }
    fault.clear();
    EXPECT_EQ(import(&fault), -10);
    EXPECT_TRUE(fault.contains(QDir::toNativeSeparators(WpDataPath(wp)))) << fault.toStdString();
    // After all three attempts the row still has its first count of 0 and the subject has no mark.
    EXPECT_EQ(fieldOf("JandorRslt", "NoT", noT, "Summ").toInt(), 0);
    EXPECT_EQ(subjectField(no, "Test").toString()[kJandor - 1], '0');
}
