/*
 * Runs the start-up steps and the close against the fixture's database, and checks the globals
 * they set, the messages they show and the state of the Run flag afterwards. The steps are called
 * in a program's own order, since locating needs an open database and the database needs the
 * folders from begin.
 */
#include "framework/windows/TestProgramStartup.h"

#include <gtest/gtest.h>

#include <QDir>

#include "db/Table.h"
#include "framework/testsupport/FrameworkFixture.h"
#include "framework/core/UnitC0mm0n.h"

using namespace UnitC0mm0n;

class Startup : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The program folder has to exist before begin, which makes it the current directory.
        QDir(base).mkpath(u"Jandor"_qs);
        QDir::setCurrent(base);
    }
};

TEST_F(Startup, GoodParameterSetsFoldersAndLocatesSubjectAndRow) {
    const auto ids = addSubjects({NewTestStatus(), NewTestStatus()});
    db::Table r(db, u"JandorRslt"_qs);
    r.open();
    // NoT counts in the order of adding: rows 1 and 2 belong to ids[1], row 3 to ids[0]. The
    // checks below depend on this order.
    for (int s : {ids[1], ids[1], ids[0]}) {
        r.append();
        r.setValue(u"NoSubject"_qs, s);
        r.post();
    }

    bool scoringCleared = false;
    // The first hook is initScoring, the second beforeClose; the empty one is skipped by close.
    TestProgramStartup startup(u"Jandor"_qs, {[&] { scoringCleared = true; }, {}});
    ASSERT_TRUE(startup.begin(nullptr, QStringLiteral("2|%1|17|").arg(ids[1])));
    EXPECT_TRUE(scoringCleared);
    EXPECT_EQ(QDir(BaseDir).canonicalPath(), QDir(base).canonicalPath());
    EXPECT_FALSE(BaseDir.endsWith(u'/'));
    EXPECT_EQ(ProgramDir, BaseDir + u"/Jandor"_qs);
    EXPECT_EQ(QDir::currentPath(), QDir(ProgramDir).canonicalPath());
    // The tab at index 2 is the one begin writes.
    EXPECT_EQ(ExportSeparators, u"~`\t;"_qs);

    auto alias = startup.openDatabase(nullptr);
    ASSERT_TRUE(alias);
    db::Table sbj(alias, u"tblSubjects.DB"_qs);
    sbj.open();
    db::Table rslt(alias, u"JandorRslt.db"_qs);
    // The link limits rslt to the rows of the current subject, so locateSubject has to move sbj
    // before locateResult can find a row.
    rslt.setMasterLink(&sbj, {u"NoSbj"_qs}, {u"NoSubject"_qs});
    rslt.open();
    EXPECT_TRUE(startup.locateSubject(nullptr, sbj));
    EXPECT_TRUE(SubjectValid);
    EXPECT_EQ(sbj.asInt(u"NoSbj"_qs), ids[1]);
    EXPECT_TRUE(startup.locateResult(rslt));
    EXPECT_EQ(rslt.asInt(u"NoT"_qs), 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(CheckTestingAllowed(nullptr));

    // A row of another subject is not made current.
    ParamNoT = 3;
    // Row 3 exists but belongs to ids[0], so the link hides it and row 2 stays current.
    EXPECT_FALSE(startup.locateResult(rslt));
    EXPECT_EQ(rslt.asInt(u"NoT"_qs), 2);

    startup.close(&sbj, &rslt);
    EXPECT_FALSE(runFlag());
}

TEST_F(Startup, BadParameterIsReportedAndStillClearsRun) {
    TestProgramStartup startup(u"Jandor"_qs);
    EXPECT_FALSE(startup.begin(nullptr, u"0|x|17|"_qs));
    EXPECT_FALSE(startup.startParamValid());
    ASSERT_EQ(messages.size(), 1);
    // The refusal quotes the parameter as it came, so the user sees what was passed.
    EXPECT_TRUE(messages[0].contains(u"0|x|17|"_qs));
    EXPECT_FALSE(runFlag());

    // The program's orderly close after it does no harm.
    setRunFlag(true);
    // No database was opened, so close reaches the flag through BaseDir. The flag was raised again
    // to show that this call clears it, not the one in begin.
    startup.close(nullptr);
    EXPECT_FALSE(runFlag());
}

TEST_F(Startup, UnknownSubjectMakesTestingImpossible) {
    addSubjects({NewTestStatus(), NewTestStatus()});
    TestProgramStartup startup(u"Jandor"_qs);
    // The parameter is well formed, so begin accepts it; the refusal comes later, from
    // locateSubject.
    ASSERT_TRUE(startup.begin(nullptr, u"0|999|17|"_qs));
    auto alias = startup.openDatabase(nullptr);
    ASSERT_TRUE(alias);
    db::Table sbj(alias, u"tblSubjects"_qs);
    sbj.open();
    EXPECT_FALSE(startup.locateSubject(nullptr, sbj));
    EXPECT_FALSE(SubjectValid);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"999"_qs));
    messages.clear();
    EXPECT_FALSE(CheckTestingAllowed(nullptr));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Startup, CloseClearsRunAfterTidyingUp) {
    const auto ids = addSubjects({NewTestStatus(), NewTestStatus()});
    bool hookRan = false;
    // This time initScoring is the empty hook and beforeClose the one watched.
    TestProgramStartup startup(u"Jandor"_qs, {{}, [&] { hookRan = true; }});
    ASSERT_TRUE(startup.begin(nullptr, QStringLiteral("0|%1|17|").arg(ids[0])));
    auto alias = startup.openDatabase(nullptr);
    db::Table sbj(alias, u"tblSubjects"_qs);
    sbj.setFilter(u"(StrComm=1)"_qs);
    sbj.setFiltered(true);
    sbj.open();
    SlctSbj = {ids[0]};
    RefreshOn = true;
    sbj.first();
    sbj.edit();
    // Left unposted on purpose: close has to finish the edit, as the Browse state shows
    // afterwards.
    sbj.setValue(u"FIO"_qs, u"Правка"_qs);

    startup.close(&sbj);
    EXPECT_TRUE(hookRan);
    EXPECT_TRUE(SlctSbj.isEmpty());
    EXPECT_FALSE(RefreshOn);
    EXPECT_FALSE(sbj.filtered());
    EXPECT_EQ(sbj.state(), db::TableState::Browse);
    EXPECT_FALSE(runFlag());

    // A missing alias database cannot be opened; the message says so.
    QDir(base + u"/DBNetKvari0"_qs).removeRecursively();
    TestProgramStartup other(u"Jandor"_qs);
    // The first start left the program folder current, so base is restored before the second.
    QDir::setCurrent(base);
    ASSERT_TRUE(other.begin(nullptr, u"0|1|17|"_qs));
    messages.clear();
    EXPECT_FALSE(other.openDatabase(nullptr));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Startup, RowDeletionNeedsNoFilterAndARow) {
    db::Table rslt(db, u"JandorRslt"_qs);
    rslt.open();
    // A global that another test may have left set, so the test sets it before each check.
    FilterOn = false;
    EXPECT_FALSE(CheckRowDeletable(nullptr, rslt));
    EXPECT_EQ(messages, QStringList{u"Нет данных"_qs});

    rslt.append();
    rslt.setValue(u"NoSubject"_qs, 1);
    rslt.post();
    messages.clear();
    FilterOn = true;
    // Refused although a row exists now, because the filter is checked before the row count.
    EXPECT_FALSE(CheckRowDeletable(nullptr, rslt));
    EXPECT_EQ(messages, QStringList{u"Эта операция возможна только после сброса фильтра"_qs});

    messages.clear();
    FilterOn = false;
    EXPECT_TRUE(CheckRowDeletable(nullptr, rslt));
    EXPECT_TRUE(messages.isEmpty());
}
