// The scale export file byte for byte, the value rules of the result tables, and the
// similarity score that proposes attribute values on import.

#include "ScaleExport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <functional>

#include "ResultValues.h"
#include "ShellFixture.h"
#include "Similarity.h"
#include "db/Table.h"
#include "framework/testsupport/DefaultLocale.h"
#include "framework/core/TestCatalog.h"
#include "text/Codepage.h"

using namespace shell;

namespace {

// Packs the values as 16-bit words, low byte first, into the 66 bytes of a Scales blob, so at most
// 33 fit. Words not given stay zero. A negative value keeps its two's complement: -4 becomes FC
// FF.
QByteArray scalesWords(std::initializer_list<int> w) {
    QByteArray b(66, '\0');
    int i = 0;
    for (int v : w) {
        b[2 * i] = char(v & 0xFF);
        b[2 * i + 1] = char((v >> 8) & 0xFF);
        ++i;
    }
    return b;
}

// Builds the 148-byte SclScrVal blob. Values start at byte 92 in 4-byte slots, so 14 fit, and the
// bytes before them stay zero. 150 at slot 0 writes 96 00 7F 00 to bytes 92 to 95.
QByteArray sclScrSlots(std::initializer_list<int> v) {
    QByteArray b(148, '\0');
    int k = 0;
    for (int x : v) {
        const int off = 92 + 4 * k++;
        b[off] = char(x & 0xFF);
        b[off + 1] = char((x >> 8) & 0xFF);
        b[off + 2] = char(0x7F);  // the high half of the slot is not part of the value
    }
    return b;
}

}  // namespace

class ScaleExportTest : public ShellFixture {
protected:
    // The file carries the interface's decimal comma.
    const testsupport::DefaultLocale russian{testsupport::DefaultLocale::russian()};

    // Subject a gets rows in three result tables and subject b none, so one export shows both a
    // full block and a bare card line. The base SetUp runs first because db, used right after it,
    // comes from there.
    void SetUp() override {
        ShellFixture::SetUp();
        db->executeScript(QStringLiteral(
            "CREATE TABLE czRslt (\"NoT\" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT, "
            "Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);"));
        // Each status string holds 64 marks, of which the file carries just the leading part.
        a = addSubject(QStringLiteral("Иванов Иван"), QStringLiteral("м"), QStringLiteral("*") + QString(63, '0'));
        b = addSubject(QStringLiteral("Петров"), QStringLiteral("м"), QString(64, '0'), QDate(1980, 1, 1));
        // Summ 773 has the bytes 3 and 5, and the file shows their sum: 3 + 5 gives the "+8"
        // expected below, the plus standing for a complete row. The first Scales word is the
        // divisor, 1 here, so the six values print whole.
        setBlob(QStringLiteral("RavAPMRslt"), addResult(QStringLiteral("RavAPMRslt"), a, 3 * 256 + 5, true),
                QStringLiteral("Scales"), scalesWords({1, 1, 2, 3, 4, 5, 6}));
        // The divisor 10 turns 30 to 80 into 3,0 to 8,0, and the row, not being complete, prints
        // as "-2".
        setBlob(QStringLiteral("RavAPMRslt"),
                addResult(QStringLiteral("RavAPMRslt"), a, 2, false, QDate(2021, 6, 30)),
                QStringLiteral("Scales"), scalesWords({10, 30, 40, 50, 60, 70, 80}));
        // The slots hold hundredths: 150, -20, 0 and 1000 print as 1,5, -0,2, 0,0 and 10,0. The
        // last argument, 9, puts the row into the block of test 28.
        setBlob(QStringLiteral("ptsdRslt"), addResult(kPtsd, a, 0, false, QDate(2020, 2, 2), 9),
                QStringLiteral("SclScrVal"), sclScrSlots({150, -20, 0, 1000}));
        // A row of another instrument of the shared table stays out of test 28's block.
        addResult(kPtsd, a, 7, true, QDate(2020, 2, 3), 4);
        // The first word, 7, is not printed. The second is a pair of hex digits: 0x53 prints as
        // 5|3.
        setBlob(QStringLiteral("czRslt"), addResult(QStringLiteral("czRslt"), a, 1, true, QDate(2020, 3, 3)),
                QStringLiteral("Scales"), scalesWords({7, 0x53}));
        path = dir.filePath(QStringLiteral("export.txt"));
    }
    // The row must exist already, as addResult leaves it. A failed ASSERT here returns from this
    // helper alone, and the caller goes on, with the failure recorded.
    void setBlob(const QString& table, int noT, const QString& field, const QByteArray& bytes) {
        db::Table t(db, table);
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("NoT"), noT));
        t.edit();
        t.setBytes(field, bytes);
        t.post();
    }
    // The export of the card index as cursor leaves it (its order and filter).
    QString write(int mode, QVector<int> tests, const std::function<void(db::Table&)>& cursor = {}) {
        db::Table sbj(db, QStringLiteral("tblSubjects"));
        // The callback runs before open, so the index and filter it sets are in force from the
        // first row.
        if (cursor) cursor(sbj);
        sbj.open();
        ScaleExportRequest r;
        r.mode = mode;
        r.tests = tests;
        // A fixed day keeps the heading line of the file the same on every run.
        r.today = QDate(2024, 3, 9);
        QString error;
        EXPECT_TRUE(WriteScaleExport(db, sbj, r, path, &error)) << error.toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes, text::toCp1251(text::fromCp1251(bytes)));  // nothing outside code page 1251
        return text::fromCp1251(bytes);
    }
    const QString kPtsd = QStringLiteral("ptsdRslt");
    int a = 0, b = 0;
    QString path;
};

// The tests are asked for as 30, 28, 10, 5 but their blocks must come as 10, 28, 30. Test 5 has no
// rows here and must leave no trace, not even a heading.
TEST_F(ScaleExportTest, AllRowsFileMatchesExpectedBytes) {
    const QString cz = TestCatalog::scaleAbbreviations(30).join(QLatin1Char('\t'));
    // One pair comes from the stored word, and the 15 words left at zero print as 0|0, which makes
    // 16 columns.
    const QString czValues = QStringLiteral("5|3") + QStringLiteral("\t0|0").repeated(15);
    const QString pad = QString(12, ' ');
    // The card line pads the number to 6 and the name to 32 characters. Every subject ends with an
    // empty line, and another comes before the total, so the bare second card is followed by two.
    const QString expected =
        QStringLiteral("КВАРИОН   09.03.2024\r\n\r\n") +
        QStringLiteral("1     \tИванов Иван                     \t\t17.05.1990\t\t*000000000000000000000000000000\r\n") +
        QStringLiteral("ППМ Равена\r\n\tдата") + pad + QStringLiteral("\tSc1\tSc2\tScr\tТm1\tТm2\tTm\r\n") +
        QStringLiteral("+8\t01.01.2020") + pad + QStringLiteral("\t1\t2\t3\t4\t5\t6\r\n") +
        QStringLiteral("-2\t30.06.2021") + pad + QStringLiteral("\t3,0\t4,0\t5,0\t6,0\t7,0\t8,0\r\n") +
        QStringLiteral("ШД (DES)\r\n\tдата") + pad + QStringLiteral("\tИД\tGSI\tPST\tPSI\r\n") +
        QStringLiteral("-0\t02.02.2020") + pad + QStringLiteral("\t1,5\t-0,2\t0,0\t10,0\r\n") +
        QStringLiteral("Сонди\r\n\tдата") + pad + QLatin1Char('\t') + cz + QStringLiteral("\r\n") +
        QStringLiteral("+1\t03.03.2020") + pad + QLatin1Char('\t') + czValues + QStringLiteral("\r\n") +
        QStringLiteral("\r\n") +
        QStringLiteral("2     \tПетров                          \t\t01.01.1980\t\t0000000000000000000000000000000\r\n") +
        QStringLiteral("\r\n\r\nВсего испытуемых - 2\r\n");
    EXPECT_EQ(write(ExportAllRows, {30, 28, 10, 5}), expected);
}

TEST_F(ScaleExportTest, MeansAndSubjectListModes) {
    const QString pad = QString(12, ' ');
    // For the first scale, row one gives 1/1 and row two 30/10, so the mean is (1 + 3) / 2 = 2,0.
    // Averaging the raw words would give 15,5 instead. The line carries the date of the later row.
    const QString means = write(ExportMeans, {10, 30});
    // Row values divided by each row's own divisor, then averaged over the rows.
    EXPECT_TRUE(means.contains(QStringLiteral("\r\n2\t30.06.2021") + pad +
                               QStringLiteral("\t2,0\t3,0\t4,0\t5,0\t6,0\t7,0\r\n")));
    // The portrait test gets its header and no mean line.
    EXPECT_TRUE(means.contains(QStringLiteral("Сонди\r\n\tдата") + pad));
    EXPECT_FALSE(means.contains(QStringLiteral("5|3")));
    EXPECT_FALSE(means.contains(QStringLiteral("+8")));

    const QString list = write(ExportSubjectsOnly, {10, 28, 30});
    // Two line ends follow the heading, each of the two subjects has one, the empty line before
    // the total adds one and the total itself the last. Subjects in this mode have no empty line
    // between them.
    EXPECT_EQ(list.count(QStringLiteral("\r\n")), 6);
    EXPECT_FALSE(list.contains(QStringLiteral("ППМ")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("\r\n\r\nВсего испытуемых - 2\r\n")));
}

TEST_F(ScaleExportTest, FollowsTheCardIndexFilterAndCutsLongNames) {
    // One letter more than the name column holds. She is the one woman, so the filter on Sex
    // leaves her alone.
    addSubject(QString(33, QChar(0x0416)), QStringLiteral("ж"));
    db::Table sbj(db, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.setFilter(QStringLiteral("Sex='ж'"));
    sbj.setFiltered(true);
    ScaleExportRequest r;
    r.tests = {10};
    QString error;
    ASSERT_TRUE(WriteScaleExport(db, sbj, r, path, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString out = text::fromCp1251(f.readAll());
    // The tab right after the 32nd letter is what proves the cut: a 33rd letter would break the
    // match.
    EXPECT_TRUE(out.contains(QStringLiteral("\t") + QString(32, QChar(0x0416)) + QStringLiteral("\t\t")));
    EXPECT_FALSE(out.contains(QStringLiteral("Иванов")));
    EXPECT_TRUE(out.contains(QStringLiteral("Всего испытуемых - 1")));
}

// Each subject's block (its line, its tests' lines) by its number, in the file's order.
QVector<QPair<int, QString>> subjectBlocks(const QString& file) {
    // An empty line closes each subject, so splitting on it gives the heading, one part per
    // subject and the total. The loop skips the first and last parts. The number is the text
    // before the first tab, its padding trimmed: "1     " gives 1.
    QStringList parts = file.split(QStringLiteral("\r\n\r\n"));
    QVector<QPair<int, QString>> out;
    for (int i = 1; i + 1 < parts.size(); ++i) out.push_back({parts[i].section(QLatin1Char('\t'), 0, 0).trimmed().toInt(), parts[i]});
    return out;
}

// A card index in name order, or filtered to subjects far apart, has its rows read by a list of
// subjects instead of a range: each subject keeps the block it has in number order.
TEST_F(ScaleExportTest, EveryOrderAndFilterKeepsEachSubjectsBlock) {
    const int c = addSubject(QStringLiteral("Алексеева"), QStringLiteral("ж"));
    setBlob(QStringLiteral("RavAPMRslt"), addResult(QStringLiteral("RavAPMRslt"), c, 4, true, QDate(2022, 1, 1)),
            QStringLiteral("Scales"), scalesWords({1, 9, 8, 7, 6, 5, 4}));
    // These nine subjects fill the numbers 4 to 12, so the two women, 3 and 13, lie far apart when
    // the filter leaves only them. Their rows carry no blob.
    for (int k = 0; k < 9; ++k) addResult(QStringLiteral("RavAPMRslt"), addSubject(QStringLiteral("Сидоров %1").arg(k)), k, true);
    const int far = addSubject(QStringLiteral("Яковлева"), QStringLiteral("ж"));
    setBlob(QStringLiteral("RavAPMRslt"), addResult(QStringLiteral("RavAPMRslt"), far, 1, false, QDate(2023, 2, 3)),
            QStringLiteral("Scales"), scalesWords({2, 3, 5}));
    const QVector<int> tests{30, 28, 10, 5};
    QMap<int, QString> byNumber;
    // The run in number order over the whole card index is the reference that the other runs are
    // compared with.
    for (const auto& [n, block] : subjectBlocks(write(ExportAllRows, tests))) byNumber.insert(n, block);
    ASSERT_EQ(byNumber.size(), 13);
    // Shows that the reference holds real values, since two equally empty exports would also
    // agree. With divisor 2, the words 3 and 5 give 1,5 and 2,5, and an unset word gives 0,0.
    ASSERT_TRUE(byNumber[far].contains(QStringLiteral("-1\t03.02.2023") + QString(12, ' ') + QStringLiteral("\t1,5\t2,5\t0,0")));

    struct Case {
        const char* what;
        QString index, filter;
        QVector<int> order;
    };
    QVector<int> byName{c, a, b};
    // Relies on the nine subjects having been numbered in a row right after c.
    for (int k = 0; k < 9; ++k) byName << c + 1 + k;
    byName << far;
    const Case cases[] = {{"name order", QStringLiteral("IndxFIO"), QString(), byName},
                          {"two subjects far apart", QString(), QStringLiteral("Sex='ж'"), {c, far}}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        const QString out = write(ExportAllRows, tests, [&](db::Table& t) {
            t.setIndexName(cs.index);
            if (!cs.filter.isEmpty()) {
                t.setFilter(cs.filter);
                t.setFiltered(true);
            }
        });
        QVector<QPair<int, QString>> expected;
        // The order is the cursor's, the text of each block that of the reference run.
        for (int n : cs.order) expected.push_back({n, byNumber[n]});
        EXPECT_EQ(subjectBlocks(out), expected);
        EXPECT_TRUE(out.endsWith(QStringLiteral("Всего испытуемых - %1\r\n").arg(cs.order.size())));
    }
}

TEST_F(ScaleExportTest, UnwritableFileIsReported) {
    db::Table sbj(db, QStringLiteral("tblSubjects"));
    sbj.open();
    QString error;
    EXPECT_FALSE(WriteScaleExport(db, sbj, {}, dir.filePath(QStringLiteral("no/such/dir/x.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// An export cancelled or failed part way leaves no file of its own and a file of that name as it
// was: the lines written so far never reach it.
TEST_F(ScaleExportTest, CancelledPartWayLeavesNoFileAndAnOldOneAsItWas) {
    // With the two subjects of SetUp this makes 1202, so the export still has subjects to write
    // when it is told to stop at 512.
    addSubjects(1200);
    db::Table sbj(db, QStringLiteral("tblSubjects"));
    sbj.open();
    ScaleExportRequest r;
    r.tests = {10};
    const QByteArray old = "an export of last year\r\n";
    const struct {
        const char* what;
        bool fileBefore;
    } cases[] = {{"no file before", false}, {"a file before", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, so the listing below would also show a temporary file
        // left behind.
        const QString folder = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/scales.txt");
        if (c.fileBefore) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        int asked = 0;
        // Starts non-empty to show that a cancelled export clears the text, which is how a caller
        // tells it from a failure.
        QString error = QStringLiteral("untouched");
        EXPECT_FALSE(WriteScaleExport(db, sbj, r, path, &error, [&](int done) {
            ++asked;
            return done < 512;  // "Отмена" once 512 subjects are written
        }));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // One call means that the first report came at 512 subjects or later and that nothing was
        // asked after the refusal.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), c.fileBefore ? QStringList{QStringLiteral("scales.txt")} : QStringList{});
        if (c.fileBefore) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), old);
        }
    }
}

// The first word divides the others: 57 prints as 5,7 under 10, and whole under 1 or 0. Slot
// values are hundredths rounded to one decimal, so 5 (0,05) prints as 0,1. For test 30 the first
// word, 99, is skipped and 0xF0 prints as 15|0.
TEST(ResultValues, DivisorSlotsAndPackedWords) {
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    const struct {
        int test;
        QByteArray blob;
        QStringList first;
    } cases[] = {
        {17, scalesWords({10, 57}), {QStringLiteral("5,7"), QStringLiteral("0,0")}},
        {17, scalesWords({1, 57}), {QStringLiteral("57"), QStringLiteral("0")}},
        {17, scalesWords({0, -4}), {QStringLiteral("-4"), QStringLiteral("0")}},
        {18, scalesWords({0, 5, 4, 3, 3, 2, 5, 19}), {QStringLiteral("5"), QStringLiteral("4")}},
        {27, sclScrSlots({-150, 5}), {QStringLiteral("-1,5"), QStringLiteral("0,1")}},
        {30, scalesWords({99, 0x53, 0xF0}), {QStringLiteral("5|3"), QStringLiteral("15|0")}},
        {5, QByteArray(), {QStringLiteral("0"), QStringLiteral("0")}},  // no blob at all
        {26, scalesWords({0, 54, 9, 0}), {QStringLiteral("54"), QStringLiteral("9")}},
    };
    for (const auto& c : cases) {
        const QStringList texts = rowValueTexts(c.test, c.blob);
        // Values the blob does not hold must still be there as zeros: the list has one text per
        // scale of the test, even with no blob.
        ASSERT_EQ(texts.size(), TestCatalog::row(c.test).scaleCount) << c.test;
        EXPECT_EQ(texts.mid(0, 2), c.first) << c.test;
    }
}

// Outer and repeated spaces and the case of Latin letters do not count. The order of the two texts
// makes no difference (AB and XAB give 50 either way), and an empty text scores 0.
TEST(SimilarityScore, Examples) {
    const struct {
        const char* a;
        const char* b;
        int score;
    } cases[] = {
        {"ABC", "ABC", 100},   {"  высшее   образование ", "высшее образование", 100},
        {"abc", "ABC", 100},   {"ABC", "ABD", 83},
        {"AB", "XAB", 50},     {"XAB", "AB", 50},
        {"abc", "xyz", 0},     {"", "abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimilarityScore(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.score) << c.a << " / " << c.b;
    // Cyrillic letters keep their case.
    EXPECT_LT(SimilarityScore(QStringLiteral("Среднее"), QStringLiteral("среднее")), 100);
}
