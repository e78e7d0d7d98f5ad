// Runs the real setup tool on temporary folders and reads back what it made.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <optional>

#include "framework/core/TestCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "db/testsupport/TestServer.h"
#include "rtf/Rtf.h"
#include "db/testsupport/TableRows.h"

namespace {

// Runs the real setup executable on temporary folders and checks its exit code, its messages and
// the files and tables it leaves. Tests on the shared fixture read one demo installation, made
// once per suite and opened anew for each test. The server tests build on that fixture: they
// install a second time on a database server and compare the two. The remaining tests use a folder
// of their own, because they put obstacles in it or check what is left after a refusal. They
// expect 0 for success, 1 for a bad command line or a failed installation, and 2 for a target that
// is already taken.
struct SetupRun {
    int code = -1;
    QString out;
    QString err;
};

// Waits for the tool to end and returns its exit code with both streams decoded as UTF-8. A crash
// gives -1, a code no test expects. The tool writes its message to the error stream whenever the
// code is not success, so refusals are looked for in err.
SetupRun runSetup(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(OSTREL_SETUP_EXE), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reading rich text lays out fonts, which needs the application object.
void ensureGuiApp() {
    // The application object refers to argc and argv for its whole life, so they are static too.
    // It is built on the first call, and later calls reuse it.
    static int argc = 1;
    static char name[] = "setup_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QString dbFile(const QString& root) { return root + QStringLiteral("/DBNetKvari0/tables.sqlite"); }

// Makes the file's folder as well.
bool writeFile(const QString& path, const QByteArray& bytes) {
    // The folder is made before the open, since QFile does not create missing folders. A short
    // write counts as failure, while empty content succeeds with 0 == 0, which is how an empty
    // obstacle file is made.
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly) &&
           f.write(bytes) == bytes.size();
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, which can never equal a real digest of 32 bytes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One demo installation shared by the read-only checks.
class Installation : public ::testing::Test {
  protected:
    // Google Test calls this once per suite. The server suite inherits it and so gets an embedded
    // demo installation of its own, with the static members filled anew.
    static void SetUpTestSuite() {
        tmp_ = new QTemporaryDir;
        // The folder itself does not exist yet; creating it is part of what the tool has to do.
        root_ = tmp_->filePath(QStringLiteral("inst"));
        first_ = runSetup({root_, QStringLiteral("--demo")});
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }
    void SetUp() override {
        // Stops the test before it opens a database that was not made, and shows what the tool
        // wrote.
        ASSERT_EQ(first_.code, 0) << first_.err.toStdString();
        db_ = db::Database::openAlias(root_);
    }
    // Lets go of the database after each test, so that no handle of the fixture is left when the
    // suite removes the folder.
    void TearDown() override { db_.reset(); }

    // Returns a table already on its first record, so callers can read fields straight away. Each
    // call makes a separate table object, and the unique pointer closes its use at the end of the
    // caller's scope.
    std::unique_ptr<db::Table> open(const QString& name) {
        auto t = std::make_unique<db::Table>(db_, name);
        t->open();
        t->first();
        return t;
    }

    static inline QTemporaryDir* tmp_ = nullptr;
    static inline QString root_;
    static inline SetupRun first_;
    db::DatabasePtr db_;
};

// The names are asked for with the ".db" ending here, while other tests open the same tables
// without it or as ".DB"; all these forms have to find the table.
TEST_F(Installation, HasFolderLayoutAndEverySharedTable) {
    EXPECT_TRUE(QFileInfo(dbFile(root_)).isFile());
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/Instructions")).isDir());
    for (const char* name :
         {"tblSubjects", "DPSName", "ProGroup1", "ProGroup2", "ProGroup3", "ProGroup4", "ProGroup5",
          "ProGroup6", "tblRun", "BatteryTest", "OOstrel", "TblPathWp", "tblInit", "TblSpScale",
          "YELBINRslt", "ImbrelRslt", "fennowRslt"})
        EXPECT_TRUE(db_->tableExists(QString::fromLatin1(name) + QStringLiteral(".db"))) << name;
}

// Pairs each table with an index name to be selected on it. The statements run together inside the
// no-throw check, since a missing index shows up as an exception.
TEST_F(Installation, IndexesAreFoundByTheNamesTheProgramsUse) {
    const struct {
        const char* table;
        const char* index;
    } cases[] = {
        {"tblSubjects", "IndxFIO"}, {"tblSubjects", "IndxBDay"}, {"tblSubjects", "IndxSex"},
        {"YELBINRslt", "IndxNoS"},  {"ImbrelRslt", "indxDate"},  {"fennowRslt", "indxAge"},
        {"fennowRslt", "IndxNoS"},  {"YELBINRslt", "indxAge"},
    };
    for (const auto& c : cases) {
        db::Table t(db_, QString::fromLatin1(c.table));
        EXPECT_NO_THROW({
            t.open();
            t.setIndexName(QString::fromLatin1(c.index));
            t.first();
        }) << c.table
           << " " << c.index;
    }
}

TEST_F(Installation, RunFlagIsOneClearedRow) {
    auto t = open(QStringLiteral("tblRun.db"));
    ASSERT_EQ(t->recordCount(), 1);
    // Checked apart from the value, so that the false below is a stored flag and not an empty
    // field.
    EXPECT_FALSE(t->isNull(QStringLiteral("Run")));
    EXPECT_FALSE(t->asBool(QStringLiteral("Run")));
}

// Settings are found by position, so the record number, the loop counter and NoFnt must agree in
// all 31 records.
TEST_F(Installation, DisplaySettingsHoldOneRecordPerTestInOrder) {
    auto t = open(QStringLiteral("tblInit.DB"));
    ASSERT_EQ(t->recordCount(), 31);
    // Seven parts, each closed by a bar: a name without bars, a number, one control character from
    // 1 to 31, two signed numbers, an unsigned one and a signed one.
    // "Arial|12|\x01|0|-16777201|204|0|" fits; with the last bar missing it would not.
    const QRegularExpression fontText(
        QStringLiteral("^[^|]*\\|\\d+\\|[\\x01-\\x1f]\\|-?\\d+\\|-?\\d+\\|\\d+\\|-?\\d+\\|$"));
    // The counter and the cursor advance together, so the skip further down still moves on to the
    // next record.
    for (int n = 1; n <= 31; ++n, t->next()) {
        SCOPED_TRACE(n);
        EXPECT_EQ(t->recNo(), n);
        EXPECT_EQ(t->asInt(QStringLiteral("NoFnt")), n);
        for (const char* f : {"clWnd", "clFrm", "TxtSz", "BtnSz", "Scr"})
            EXPECT_FALSE(t->isNull(QString::fromLatin1(f))) << f;
        // Every font a framework reader parses must be a complete font text; the stress
        // battery's records keep their colours in a form of their own.
        if (n >= 27 && n <= 29) continue;
        for (const char* f : {"FntTxt", "FntPrss", "FntFree", "FntSubTest", "FntCom", "FntType"})
            EXPECT_TRUE(fontText.match(t->asString(QString::fromLatin1(f))).hasMatch())
                << f << " " << t->asString(QString::fromLatin1(f)).toStdString();
    }
}

// Each case names a record, a field and the stored value. Packed sizes keep one number in the
// upper 16 bits and one in the lower: (41 << 16) | 625 is 2687601, and 0x00120253 holds 18 and
// 595.
TEST_F(Installation, DisplaySettingsCarryTheDocumentedDefaults) {
    const struct {
        // Record number counted from 1, as setRecNo takes it.
        int record;
        const char* field;
        QVariant value;
    } cases[] = {
        // the standard screen of the inventories
        {17, "FntTxt", QStringLiteral("Arial|12|\x01|0|-16777201|204|0|")},
        {17, "FntPrss", QStringLiteral("Arial|10|\x03|16777215|8421376|204|0|")},
        {17, "clWnd", -16777201},
        // record 8 is the shell's network options: all standard
        {8, "BtnSz", 0},
        // factor family: packed sizes, option word, bevel styles in the spare values
        {3, "TxtSz", (41 << 16) | 625},
        {3, "Scr", 10},
        {3, "FntPrss", QStringLiteral("Arial|10|\x03|8388608|-16777201|204|4|")},
        // readiness questionnaire uses the sizes for other things
        {22, "TxtSz", 166},
        {22, "BtnSz", 62},
        // colour test: pick count in the size, card colours in the colours and spare
        {14, "clWnd", -16777211},
        {14, "FntTxt", QStringLiteral("Arial|7|\x01|14277081|7346199|204|1601560|")},
        // portrait test: screen colour in the size, frames in the colours, card scale 100 %
        {30, "FntFree", QStringLiteral("Arial|8421504|\x01|255|8388608|204|100|")},
        {30, "FntSubTest", QStringLiteral("Arial|9|\x01|0|-16777201|204|0|")},
        // stress battery: its own "|" lists of screen colours and the page size
        {29, "FntFree", QStringLiteral("|9737216|15461345|15425536|14148065|")},
        {29, "FntPrss", QStringLiteral("|16777215|0|16777215|0|")},
        {27, "clFrm", 4},
        {28, "clFrm", 3},
        {26, "BtnSz", 0x00120253},
    };
    auto t = open(QStringLiteral("tblInit"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " " << c.field);
        t->setRecNo(c.record);
        const QString field = QString::fromLatin1(c.field);
        // The type of the expected value picks the comparison: font texts as strings, everything
        // else as 64-bit integers, which also hold the negative colours.
        if (c.value.typeId() == QMetaType::QString)
            EXPECT_EQ(t->asString(field), c.value.toString());
        else
            EXPECT_EQ(t->asInt64(field), c.value.toLongLong());
    }
}

// Six captions sit in the fields fld1 to fld6 of a single row, and each caption has a table of
// values of the same number. Value 1 must exist there and have a name.
TEST_F(Installation, AttributeGroupsHaveCaptionsAndTheirDefaultValue) {
    auto names = open(QStringLiteral("DPSName"));
    ASSERT_EQ(names->recordCount(), 1);
    for (int k = 1; k <= 6; ++k) {
        const QString caption = names->asString(QStringLiteral("fld%1").arg(k));
        EXPECT_FALSE(caption.isEmpty()) << k;
        EXPECT_LE(caption.size(), 21) << k;  // what the attribute editor accepts
    }
    for (int k = 1; k <= 6; ++k) {
        auto values = open(QStringLiteral("ProGroup%1.db").arg(k));
        EXPECT_TRUE(values->locate(QStringLiteral("NoPro"), 1)) << k;
        EXPECT_FALSE(values->asString(QStringLiteral("Prof")).isEmpty()) << k;
    }
}

TEST_F(Installation, DescriptionRecordsFollowTheTestMap) {
    auto t = open(QStringLiteral("OOstrel.DB"));
    ASSERT_EQ(t->recordCount(), 32);
    auto lines = [&](int record) {
        t->setRecNo(record);
        return t->asString(QStringLiteral("Cont")).split(QStringLiteral("\r\n"));
    };
    const struct {
        int record;
        QStringList names;
    } cases[] = {
        {1, {u"Кеттелл CPQ"_qs, u"Кеттелл 16PF B"_qs}},
        {7, {u"ППМ Равена"_qs, u"ЦПМ Равена ПФ"_qs, u"СПМ Равена ПФ"_qs}},
        {11, {u"Jandor"_qs}},
        {13, {u"Басс-Дарки"_qs}},
        {14, {u"Филлипс"_qs}},
        {32, {u"МДУСК"_qs}},
    };
    for (const auto& c : cases) {
        const QStringList l = lines(c.record);
        // Fatal, because l[1] is read below.
        ASSERT_GE(l.size(), 2) << c.record;
        for (const QString& name : c.names) EXPECT_TRUE(l[0].contains(name)) << c.record;
        EXPECT_TRUE(l[1].contains(u"Заглушка"_qs)) << c.record;
    }
    // Jandor belongs to record 11 alone of these two neighbours; finding it here would mean that
    // the map has slipped by one.
    EXPECT_FALSE(lines(12).first().contains(u"Jandor"_qs));
}

// Items and texts of the three questionnaires: one row per record the programs read, in record
// order, every text marked as a placeholder.
TEST_F(Installation, QuestionnaireTablesHoldMarkedPlaceholdersInRecordOrder) {
    // The pole tables hold two rows for each scale or factor but the last, which has one: ten
    // scales give 9 * 2 + 1 = 19 rows, and four factors give 3 * 2 + 1 = 7.
    const struct {
        const char* table;
        const char* key;
        const char* text;
        int rows;
    } cases[] = {
        {"mybrQuest0", "NoQ", "Field2", 94}, {"MyBrTypeXVI", "NoTp", "Field1", 16},
        {"hollQstn", "NoQ", "field1", 216},  {"EysQstn", "NoQ", "field1", 200},
        {"EysTblScale", "n0", "CONT", 19},   {"EystblFactor", "n0", "CONT", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto t = open(QString::fromLatin1(c.table));
        ASSERT_EQ(t->recordCount(), c.rows);
        for (; !t->eof(); t->next()) {
            // The key has to equal the position, since the programs go to a row by its record
            // number.
            EXPECT_EQ(t->asInt(QString::fromLatin1(c.key)), t->recNo());
            EXPECT_TRUE(t->asString(QString::fromLatin1(c.text)).contains(u"заполнитель"_qs));
        }
    }
    // Three options where the indicator's item has them, and the pole names the program shows.
    auto items = open(QStringLiteral("mybrQuest0"));
    items->setRecNo(16);
    EXPECT_FALSE(items->asString(QStringLiteral("Field4")).isEmpty());
    items->setRecNo(17);
    EXPECT_TRUE(items->asString(QStringLiteral("Field4")).isEmpty());
    auto scales = open(QStringLiteral("EysTblScale"));
    // Scale s fills records 2s - 1 and 2s, so record 10 is the second pole of scale 5. Record 19
    // is the lone pole of the lie scale.
    scales->setRecNo(10);
    EXPECT_EQ(scales->asString(QStringLiteral("NMSCALE")), u"-N2 cамооценка"_qs);
    scales->setRecNo(19);
    // The leading spaces count: the filler stores the pole name as it is and trims it only inside
    // the description text.
    EXPECT_EQ(scales->asString(QStringLiteral("NMSCALE")), u"  L ложь"_qs);
    auto factors = open(QStringLiteral("EystblFactor"));
    // By the same pairing, record 6 is the second pole of factor 3.
    factors->setRecNo(6);
    EXPECT_EQ(factors->asString(QStringLiteral("NMSCALE")), u"Осторожность"_qs);
}

// A free work place has user 0, an empty path and a cleared flag. The numbers have to follow the
// record order from 1 to 32.
TEST_F(Installation, WorkPlacesAreThirtyTwoFreeRowsNumberedByRow) {
    auto t = open(QStringLiteral("TblPathWp"));
    ASSERT_EQ(t->recordCount(), 32);
    for (int n = 1; n <= 32; ++n, t->next()) {
        EXPECT_EQ(t->asInt(QStringLiteral("NoWP")), t->recNo());
        EXPECT_EQ(t->asInt(QStringLiteral("NoUser")), 0);
        EXPECT_TRUE(t->asString(QStringLiteral("PathWp")).isEmpty());
        EXPECT_FALSE(t->asBool(QStringLiteral("atrWp")));
    }
}

// Reads the status string of every demo card and, for each '*' in it, looks for a complete result
// of that subject in the table the catalogue gives for the test. A mark without such a row fails.
TEST_F(Installation, DemoSubjectsAreNewCards) {
    auto t = open(QStringLiteral("tblSubjects"));
    ASSERT_GT(t->recordCount(), 0);
    for (; !t->eof(); t->next()) {
        SCOPED_TRACE(t->asString(QStringLiteral("FIO")).toStdString());
        // 64 status characters; a '*' only where demo content gave the subject a complete row.
        const QString test = t->asString(QStringLiteral("Test"));
        ASSERT_EQ(test.size(), 64);
        for (int n = 1; n <= 64; ++n) {
            // Tests count from 1 and string positions from 0, so test n is at n - 1.
            const QChar c = test.at(n - 1);
            if (c == QLatin1Char('0')) continue;
            ASSERT_EQ(c, QLatin1Char('*')) << n;
            // Has to hold before the catalogue is asked for row n: only the first 31 of the 64
            // positions may carry a mark here.
            ASSERT_LE(n, 31);
            auto rslt = open(TestCatalog::row(n).resultTable);
            // For subject 1 the filter reads "(NoSubject=1) and (Cmplt=True)", so a broken-off
            // testing does not count.
            rslt->setFilter(QStringLiteral("(NoSubject=%1) and (Cmplt=True)")
                                .arg(t->asInt(QStringLiteral("NoSbj"))));
            rslt->setFiltered(true);
            EXPECT_GT(rslt->recordCount(), 0) << n;
        }
        EXPECT_TRUE(t->asString(QStringLiteral("Sex")) == u"м"_qs ||
                    t->asString(QStringLiteral("Sex")) == u"ж"_qs);
        EXPECT_TRUE(t->asDate(QStringLiteral("BDay")).isValid());
        EXPECT_EQ(t->asInt(QStringLiteral("WPlace")), 0);
        EXPECT_FALSE(t->asBool(QStringLiteral("NetAccept")));
        // The card must be found by its own number. The lookup moves this same cursor, so the loop
        // goes on from the row it found.
        EXPECT_TRUE(t->locate(QStringLiteral("NoSbj"), t->asInt(QStringLiteral("NoSbj"))));
    }
}

// The type indicator opens on a result of the first demo subject (a complete testing, so its
// result can be sent) and a broken-off one of the second.
TEST_F(Installation, TypeIndicatorDemoRows) {
    auto sbj = open(QStringLiteral("tblSubjects"));
    auto rslt = open(QStringLiteral("MyBrtblRslt"));
    ASSERT_EQ(rslt->recordCount(), 2);
    // Expected results in the order of the cards. 94 is the full number of items in mybrQuest0, so
    // the first subject answered everything and the second stopped after 30.
    const struct {
        bool complete;
        int answered;
        QChar mark;
    } cases[] = {{true, 94, QLatin1Char('*')}, {false, 30, QLatin1Char('0')}};
    for (const auto& c : cases) {
        const int subject = sbj->asInt(QStringLiteral("NoSbj"));
        SCOPED_TRACE(subject);
        ASSERT_TRUE(rslt->locate(QStringLiteral("NoSubject"), subject));
        EXPECT_EQ(rslt->asBool(QStringLiteral("Cmplt")), c.complete);
        EXPECT_EQ(rslt->asInt(QStringLiteral("Summ")), c.answered);
        // Position 6 is the status of test 7. A broken-off testing leaves it at '0', although its
        // result row exists.
        EXPECT_EQ(sbj->asString(QStringLiteral("Test")).at(6), c.mark);
        sbj->next();
    }
}

// Item and text tables whose content is not ours ship numbered rows, each marked a placeholder.
TEST_F(Installation, QuestionnaireTextsArePlainlyMarkedPlaceholders) {
    const struct {
        const char* table;
        const char* field;
        int rows;
    } cases[] = {
        {"hestorQstn", "Field1", 50}, {"OrvathQstn", "Field1", 200},
        {"OrvathtblScale", "small", 6}, {"OrvathtblScale", "middle", 6},
        {"OrvathtblScale", "big", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto t = open(QString::fromLatin1(c.table));
        ASSERT_EQ(t->recordCount(), c.rows);
        for (int n = 1; !t->eof(); t->next(), ++n) {
            // The number is read from whatever field comes first, so the cases need no key name
            // for each table.
            EXPECT_EQ(t->asInt(t->fields().first().name), n);
            EXPECT_TRUE(t->asString(QString::fromLatin1(c.field)).contains(u"заполнитель"_qs)) << n;
        }
    }
    auto scales = open(QStringLiteral("OrvathtblScale"));
    // A freshly opened table stands on its first record, so this is the name of scale 1.
    EXPECT_EQ(scales->asString(QStringLiteral("NMSCALE")), u"Семья"_qs);
}

// The inventories' shipped tables hold one row for every item, text row and built-in profile
// the programs address, each saying that it is a placeholder.
TEST_F(Installation, InventoryPlaceholdersFillEveryAddressedRow) {
    const struct {
        const char* table;
        const char* textField;
        int rows;
    } cases[] = {
        {"zerrowQstn", "Field1", 377}, {"ZerrowScale", "cont", 116},
        {"zerrowTypes", "SDescr", 10}, {"ferlinQstn", "Field1", 46},
        {"ferlinScale", "CONT", 21},   {"ferlinTypes", "Lvl2", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto t = open(QString::fromLatin1(c.table));
        EXPECT_EQ(t->recordCount(), c.rows);
        // valueAt counts positions from 0, unlike setRecNo further down, which counts from 1. The
        // searched word lacks its first letter because the fillers write it both with a capital
        // and with a small one.
        for (int pos = 0; pos < t->recordCount(); ++pos)
            EXPECT_TRUE(t->valueAt(pos, QString::fromLatin1(c.textField))
                            .toString()
                            .contains(QStringLiteral("аполнитель")))
                << pos;
    }
    auto ferlinText = open(QStringLiteral("ferlinScale"));
    ferlinText->setRecNo(20);  // the total at the medium level
    EXPECT_TRUE(ferlinText->asString(QStringLiteral("CONT")).contains(QStringLiteral("Общего")));
    EXPECT_TRUE(ferlinText->asString(QStringLiteral("CONT")).contains(QStringLiteral("средний")));
}

// Loading alone is not enough: a file that parses but holds only white space fails the second
// check.
TEST_F(Installation, EveryInstructionFileTheProgramsOpenIsReadable) {
    ensureGuiApp();
    for (const char* name :
         {"jandorInstrctn.rtf", "catCPQInstrctn.rtf", "telsorInstrctn.rtf", "ravCPMInstrctn.rtf",
          "ravSpmInstrctn.rtf", "ravSpm+Instrctn.rtf", "ravApmInstrctn1.rtf", "ravApmInstrctn2.rtf",
          "Instr4.rtf", "Instr9.rtf", "Instr11.rtf", "YELBINInstrctn.rtf"}) {
        QTextDocument doc;
        EXPECT_TRUE(rtf::loadRtfFile(
            root_ + QStringLiteral("/Instructions/") + QString::fromLatin1(name), &doc))
            << name;
        EXPECT_FALSE(doc.toPlainText().trimmed().isEmpty()) << name;
    }
}

// Checks the raw bytes for the Windows-1251 code page declaration, which the RTF reader needs to
// decode Cyrillic bytes, and then the decoded text for the test's name and the placeholder mark.
TEST_F(Installation, PlaceholderInstructionsSayWhatTheyAre) {
    ensureGuiApp();
    const struct {
        const char* file;
        QString test;
    } cases[] = {{"YELBINInstrctn.rtf", u"КОТ"_qs}, {"ImbrelInstrctn.rtf", u"ДДО"_qs}};
    for (const auto& c : cases) {
        QFile f(root_ + QStringLiteral("/Instructions/") + QString::fromLatin1(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.contains("\\ansicpg1251")) << c.file;
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(bytes, &doc)) << c.file;
        EXPECT_TRUE(doc.toPlainText().contains(c.test)) << c.file;
        EXPECT_TRUE(doc.toPlainText().contains(u"Заглушка"_qs)) << c.file;
    }
}

TEST_F(Installation, SecondRunIsRefusedAndLeavesTheFirstIntact) {
    // Taken before the second run; the same hash afterwards proves that not one byte of the
    // database file changed.
    const QByteArray before = fileHash(dbFile(root_));
    // The test lets go of its own handle first, so that only the tool could touch the file between
    // the two hashes.
    db_.reset();
    const SetupRun again = runSetup({root_, QStringLiteral("--demo")});
    EXPECT_EQ(again.code, 2);
    EXPECT_TRUE(again.err.contains(u"уже есть база данных"_qs)) << again.err.toStdString();
    EXPECT_EQ(fileHash(dbFile(root_)), before);
}

// Plain code order puts capitals first and would give "Альфа", "алиса", "бета". Ignoring case,
// "алиса" comes before "Альфа", because the third letter decides and "и" precedes "ь". SQLite's
// built-in NOCASE folds ASCII letters only, so it would not give this order.
TEST(SetupTool, SubjectIndexIgnoresLetterCaseInCyrillic) {
    QTemporaryDir tmp;
    ASSERT_EQ(runSetup({tmp.path()}).code, 0);
    auto db = db::Database::openAlias(tmp.path());
    db::Table t(db, QStringLiteral("tblSubjects"));
    t.open();
    EXPECT_EQ(t.recordCount(), 0);  // no demo cards without --demo
    for (const QString& fio : {u"бета"_qs, u"Альфа"_qs, u"алиса"_qs}) {
        t.append();
        t.setValue(QStringLiteral("FIO"), fio);
        t.post();
    }
    t.setIndexName(QStringLiteral("IndxFIO"));
    QStringList order;
    for (t.first(); !t.eof(); t.next()) order << t.asString(QStringLiteral("FIO"));
    EXPECT_EQ(order, (QStringList{u"алиса"_qs, u"Альфа"_qs, u"бета"_qs}));
}

// A file already in the instruction folder belongs to the user: setup has to succeed and leave its
// content as it was.
TEST(SetupTool, KeepsAnExistingInstructionFile) {
    QTemporaryDir tmp;
    const QString own = tmp.filePath(QStringLiteral("Instructions/YELBINInstrctn.rtf"));
    ASSERT_TRUE(writeFile(own, "{\\rtf1 real}"));
    ASSERT_EQ(runSetup({tmp.path()}).code, 0);
    EXPECT_EQ(fileHash(own), QCryptographicHash::hash("{\\rtf1 real}", QCryptographicHash::Sha256));
}

// The alias folder exists but holds a server.conf in place of a database. Setup has to refuse with
// code 2 before it makes anything, so neither a database nor an instruction folder may appear.
TEST(SetupTool, RefusesAnAliasFolderThatPointsElsewhere) {
    QTemporaryDir tmp;
    ASSERT_TRUE(writeFile(tmp.filePath(QStringLiteral("DBNetKvari0/server.conf")), "host=db\n"));
    const SetupRun r = runSetup({tmp.path()});
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(QFileInfo::exists(dbFile(tmp.path())));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("Instructions"))));
}

TEST(SetupTool, BadCommandLinesChangeNothing) {
    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("a")), b = tmp.filePath(QStringLiteral("b"));
    // No folder at all, an option without a folder, an unknown option, and two folders.
    const QStringList cases[] = {
        {}, {QStringLiteral("--demo")}, {a, QStringLiteral("--force")}, {a, b}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const SetupRun r = runSetup(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(u"Использование"_qs)) << r.err.toStdString();
    }
    // Both candidate folders lie inside this one, so an empty directory shows that no case created
    // anything.
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST(SetupTool, FailureLeavesNoHalfInstallationBehind) {
    QTemporaryDir tmp;
    // A file where the instruction folder belongs: the layout cannot be made.
    const QString blocker = tmp.filePath(QStringLiteral("Instructions"));
    ASSERT_TRUE(writeFile(blocker, {}));
    const SetupRun r = runSetup({tmp.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"Не удалось создать папку"_qs)) << r.err.toStdString();
    // The whole database folder has to be gone, since a leftover would make the next attempt look
    // like an existing installation.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("DBNetKvari0"))));

    // Once the obstacle is gone the same folder installs normally.
    ASSERT_TRUE(QFile::remove(blocker));
    EXPECT_EQ(runSetup({tmp.path()}).code, 0);
}

TEST(SetupTool, FailingContentRemovesTheNewDatabase) {
    // The instruction folder is made beforehand, so the run fails later than in the previous test,
    // when the tables are there already and have to be taken away again.
    QTemporaryDir tmp;
    const QString instructions = tmp.filePath(QStringLiteral("Instructions"));
    ASSERT_TRUE(QDir().mkpath(instructions));
    // A link into a missing folder: the placeholder cannot be written, after the tables are made.
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("missing/x.rtf")),
                            instructions + QStringLiteral("/YELBINInstrctn.rtf")));
    const SetupRun r = runSetup({tmp.path(), QStringLiteral("--demo")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"Установка не создана"_qs)) << r.err.toStdString();
    // Cleaning up covers what this run made and stops there: the database folder goes, the folder
    // that was there before stays.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("DBNetKvari0"))));
    EXPECT_TRUE(QFileInfo(instructions).isDir());  // it was there before
}

// The same installation on a database server: every table the embedded installation has, with
// the same fields and the same rows, value for value.
class ServerInstallation : public Installation {
  protected:
    // The base setup comes first, because it opens the embedded installation that the server one
    // is compared with.
    void SetUp() override {
        Installation::SetUp();
        if (!db::test::testServer()) {
            // Without a server the test is skipped, unless the environment demands one; then the
            // missing server is a failure.
            if (db::test::serverRequired()) FAIL() << "the test database server is not running";
            GTEST_SKIP() << "no test database server";
        }
        // The settings the test database is made with serve only to build the command line.
        settingsDir_.emplace();
        // From here on a database exists on the server. Its name is kept because the teardown has
        // to drop it.
        name_ = db::test::createServerDatabase(settingsDir_->path());
        root_s_ = settingsDir_->filePath(QStringLiteral("inst"));
        server_ = runSetup(serverArgs(root_s_));
    }
    void TearDown() override {
        // The connection is released before the database behind it is dropped.
        serverDb_.reset();
        Installation::TearDown();
        // Teardown also runs after a skip or an early failure; the name is then still empty, and
        // there is nothing to drop.
        if (!name_.isEmpty()) db::test::dropServerDatabase(name_);
    }
    // Builds the command line for a folder and this test's database. The address "host:port/name"
    // is at index 3, where the failure test replaces it. The server settings are dereferenced
    // without a check, so this may be called only after setup has found a server.
    QStringList serverArgs(const QString& root) const {
        const db::ServerSettings s = *db::test::testServer();
        return {root, QStringLiteral("--demo"), QStringLiteral("--server"),
                QStringLiteral("%1:%2/%3").arg(s.host).arg(s.port).arg(name_), QStringLiteral("--user"), s.user};
    }

    // Filled only when a server is there, so a skipped test makes no extra folder.
    std::optional<QTemporaryDir> settingsDir_;
    QString name_, root_s_;
    SetupRun server_;
    db::DatabasePtr serverDb_;
};

TEST_F(ServerInstallation, HoldsWhatTheEmbeddedInstallationHolds) {
    ASSERT_EQ(server_.code, 0) << server_.err.toStdString();
    // On a server the alias folder holds connection settings in place of the SQLite file, and the
    // same openAlias call then leads to the server.
    EXPECT_TRUE(QFileInfo(root_s_ + QStringLiteral("/DBNetKvari0/server.ini")).isFile());
    EXPECT_FALSE(QFileInfo::exists(dbFile(root_s_)));
    serverDb_ = db::Database::openAlias(root_s_);
    ASSERT_TRUE(serverDb_->isServer());
    // The embedded installation gives the list, so each of its tables must exist on the server.
    const QStringList tables = db_->tableNames();
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& name : tables) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(serverDb_->tableExists(name));
        db::Table here(db_, name), there(serverDb_, name);
        here.open();
        there.open();
        QStringList hereFields = here.fieldNames(), thereFields = there.fieldNames();
        // Fatal, because the loop below reads both lists with one index.
        ASSERT_EQ(hereFields.size(), thereFields.size());
        for (int i = 0; i < hereFields.size(); ++i)
            EXPECT_EQ(hereFields[i].compare(thereFields[i], Qt::CaseInsensitive), 0) << hereFields[i].toStdString();
        // Both sides are read with the same field list, so the columns line up whatever the letter
        // case. Demo rows are compared too, so the fillers have to write the same values on both
        // runs.
        EXPECT_EQ(db::collectRows(here, hereFields), db::collectRows(there, hereFields));
    }
}

TEST_F(ServerInstallation, AServerDatabaseWithAnInstallationIsRefused) {
    ASSERT_EQ(server_.code, 0) << server_.err.toStdString();
    QTemporaryDir other;
    // The folder is new, but the server database already holds the tables of the first run; the
    // refusal has to come from the database, not from the folder.
    const SetupRun again = runSetup(serverArgs(other.filePath(QStringLiteral("inst"))));
    EXPECT_EQ(again.code, 2);
    EXPECT_TRUE(again.err.contains(u"уже есть таблицы"_qs)) << again.err.toStdString();
    // Not even the target folder may be created when setup refuses.
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("inst"))));
    serverDb_ = db::Database::openAlias(root_s_);
    db::Table t(serverDb_, QStringLiteral("tblSubjects"));
    t.open();
    EXPECT_GT(t.recordCount(), 0);
}

TEST_F(ServerInstallation, AFailedInstallationLeavesTheServerDatabaseEmpty) {
    ASSERT_EQ(server_.code, 0) << server_.err.toStdString();
    // A second, empty server database, and content that cannot be written after the tables are made.
    QTemporaryDir other;
    const QString otherName = db::test::createServerDatabase(other.filePath(QStringLiteral("settings")));
    const QString root = other.filePath(QStringLiteral("inst"));
    const QString instructions = root + QStringLiteral("/Instructions");
    ASSERT_TRUE(QDir().mkpath(instructions));
    ASSERT_TRUE(QFile::link(other.filePath(QStringLiteral("missing/x.rtf")),
                            instructions + QStringLiteral("/YELBINInstrctn.rtf")));
    QStringList args = serverArgs(root);
    // Keeps "host:port", the part before the slash, and puts the name of the second database after
    // it.
    args[3] = args[3].section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + otherName;
    const SetupRun r = runSetup(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"Установка не создана"_qs)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/DBNetKvari0")));
    {
        // Opens the second database through the settings folder written when it was made, since
        // the failed run left no alias folder. The inner scope releases the handle before the
        // database is dropped.
        auto empty = db::Database::openFolder(other.filePath(QStringLiteral("settings")));
        EXPECT_TRUE(empty->tableNames().isEmpty()) << empty->tableNames().join(' ').toStdString();
    }
    db::test::dropServerDatabase(otherName);
}

}  // namespace

// The matrices ship plainly marked reward pictures for the demonstration and norm sets that
// the norm editor keeps from deletion.
TEST_F(Installation, MatricesPuzzlesAndShippedNormSets) {
    for (const char* name : {"Ulbrek/PuzzleML.bmp", "Ulbrek/duck.bmp"}) {
        const QImage image(root_ + QLatin1Char('/') + QString::fromLatin1(name));
        EXPECT_FALSE(image.isNull()) << name;
    }
    for (const char* table : {"RavSpmNorms", "RavCpmNorms", "RavSpm+Norms", "ravApmNorms"}) {
        auto t = open(QString::fromLatin1(table));
        ASSERT_GT(t->recordCount(), 0) << table;
        // Only one column is collected, so r[0] is the flag of the row. A single row without it
        // fails the table.
        for (const QVariantList& r : db::collectRows(*t, {QStringLiteral("BuiltIn")}))
            EXPECT_TRUE(r[0].toBool()) << table;
    }
}

// The review window puts the item label in the top-left corner of each item picture: the
// placeholder pictures leave that corner white.
TEST_F(Installation, MatricesPicturesLeaveTheLabelCornerWhite) {
    for (const char* table : {"RavSpmFig", "RavCpmFig", "RavSpm+Fig", "RavColPFig", "RavSPMPFig", "ravAPMFig"}) {
        auto t = open(QString::fromLatin1(table));
        const QList<QVariantList> rows = db::collectRows(*t, {QStringLiteral("nofig"), QStringLiteral("Figure")});
        ASSERT_FALSE(rows.isEmpty()) << table;
        // The first and the last picture stand for the whole set.
        for (const QVariantList& r : {rows.first(), rows.last()}) {
            // Brought to one pixel format, so that white compares equal whatever format the
            // picture was stored in.
            const QImage image = QImage::fromData(r[1].toByteArray()).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image.isNull()) << table;
            // Counts the pixels in the 120 by 30 corner that are not pure white; one of the 3600
            // is enough to fail.
            int inked = 0;
            // Wide and high enough for the longest label ("12(48)") in its bold 12-point font.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 120; ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(inked, 0) << table << " item " << r[0].toInt();
        }
    }
}
