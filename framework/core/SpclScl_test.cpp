#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "db/Table.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/core/SpclSclStore.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitSave.h"
#include "framework/windows/SpclSclParts.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

using namespace UnitSpclScl;
using testsupport::ModalWatcher;

namespace {

// A four-item test with two options: scale 1 keys items 1 and 2 (third slot empty), scale 2
// keys items 2, 3 and 4, so item 2 counts in both scales. Resp holds one code per byte.
TSpclSclTest miniTest()
{
    TSpclSclTest t;
    t.NoTest = 17;
    t.ItemCount = 4;
    t.OptCount = 2;
    t.SclCount = 2;
    t.KeySlots = 3;
    t.Key = {1, 2, 0, 2, 3, 4};
    t.LoadItemAnswers = [](const QByteArray& r) {
        return std::vector<quint8>(r.begin(), r.end());
    };
    t.SclAbbr = {QStringLiteral("A"), QStringLiteral("B")};
    t.OptCaption = {QStringLiteral("Верно"), QStringLiteral("Неверно")};
    t.OptColor = {0x008000, 0x0000FF};
    t.RsltTable = QStringLiteral("MiniRslt");
    t.QstnTable = QStringLiteral("MiniQstn");
    return t;
}

QByteArray resp(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes) b.append(char(c));
    return b;
}

class Distribution : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        database = testsupport::makeAliasDatabase(dir.path(), {QStringLiteral("shell.sql"),
                                                               QStringLiteral("framework.sql")});
        database->executeScript(QStringLiteral(
            "CREATE TABLE MiniRslt (\"NoT\" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER,"
            " Resp BLOB, Summ INTEGER, Scales BLOB);"
            "CREATE TABLE MiniQstn (NoQ INTEGER PRIMARY KEY, Field1 TEXT);"));
        db::Table q(database, QStringLiteral("MiniQstn"));
        q.open();
        for (int i = 1; i <= 4; ++i) {
            q.append();
            q.setValue("NoQ", i);
            q.setValue("Field1", QStringLiteral("Утверждение %1").arg(i));
            q.post();
        }
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::Button(QMessageBox::Yes);
        });
    }
    void TearDown() override { ui::setMessageHandler({}); }

    int addSubject(const QString& fio)
    {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        s.append();
        s.setValue("FIO", fio);
        s.setValue("Test", QString(64, QLatin1Char('0')));
        s.post();
        return s.asInt("NoSbj");
    }
    int addRow(int noSbj, const QByteArray& r)
    {
        db::Table t(database, QStringLiteral("MiniRslt"));
        t.open();
        t.append();
        t.setValue("NoSubject", noSbj);
        t.setBytes("Resp", r);
        t.post();
        return t.asInt("NoT");
    }
    void setIntComm(int noSbj, int noT)
    {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        s.locate("NoSbj", noSbj);
        s.edit();
        s.setValue("IntComm", noT);
        s.post();
    }
    // A: two rows (the second marked), B, C with nothing answered, D without rows, E.
    void standardSample()
    {
        const int a = addSubject(QStringLiteral("Андреев"));
        addRow(a, resp({1, 1, 2, 1}));
        setIntComm(a, addRow(a, resp({2, 2, 2, 2})));
        addRow(addSubject(QStringLiteral("Борисов")), resp({1, 1, 1, 2}));
        addRow(addSubject(QStringLiteral("Васильев")), resp({3, 3, 3, 3}));
        addSubject(QStringLiteral("Григорьев"));
        addRow(addSubject(QStringLiteral("Егоров")), resp({1, 2, 2, 1}));
    }
    TSample readSample()
    {
        db::Table s(database, QStringLiteral("tblSubjects"));
        s.open();
        return ReadSample(test, database, s);
    }

    QTemporaryDir dir;
    db::DatabasePtr database;
    TSpclSclTest test = miniTest();
    QStringList messages;
};

TEST(SpclSclCalc, RoundDivRoundsHalvesToEven)
{
    struct Case {
        qint64 a, b, q;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {1, 3, 0}, {2, 3, 1}, {-5, 2, -2}, {60000, 11, 5455},
                 {45000, 11, 4091}, {0, 7, 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundDiv(c.a, c.b), c.q) << c.a << "/" << c.b;
}

TEST_F(Distribution, SampleListsSubjectsWithRowsAndCountsOnlyAnsweredTestings)
{
    standardSample();
    const TSample sample = readSample();
    ASSERT_EQ(sample.subjects.size(), 4u);  // the subject without rows is not listed
    TDistribution d(test, sample);
    d.countSample();
    EXPECT_EQ(d.sampleSize(), 3);  // the testing without an answer does not count
    EXPECT_EQ(d.count(1, 1), 3);
    EXPECT_EQ(d.count(2, 1), 0);
    EXPECT_EQ(d.count(1, 2), 2);
    EXPECT_EQ(d.count(2, 3), 2);
    EXPECT_EQ(d.share(1, 2), 67);

    struct Rule {
        SampleRule rule;
        int firstCodeOfA;
    } rules[] = {{SampleRule::First, 1}, {SampleRule::Selected, 2}, {SampleRule::Last, 2}};
    for (const Rule& r : rules) {
        d.setRule(r.rule);
        EXPECT_EQ(d.answersOf(0)[0], r.firstCodeOfA) << int(r.rule);
    }
    // A marked row that is not the subject's falls back to the first row.
    setIntComm(sample.subjects[0].noSbj, 9999);
    TSample again = readSample();
    TDistribution d2(test, again);
    d2.setRule(SampleRule::Selected);
    EXPECT_EQ(d2.answersOf(0)[0], 1);
}

// A ranking test counts a testing with any code as answered, an option or not; the modal
// option of an item is the most given one, the lowest of equals, and 1 where none was given.
TEST_F(Distribution, AnyCodeAnswersAndModalOptions)
{
    standardSample();
    test.AnyCodeAnswers = true;
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    EXPECT_EQ(d.sampleSize(), 4);  // Васильев's codes name no option but count him
    EXPECT_EQ(d.count(1, 1) + d.count(2, 1), 3);

    TSpclSclTest plain = miniTest();
    const int x = addSubject(QStringLiteral("Жуков"));
    const int y = addSubject(QStringLiteral("Зайцев"));
    addRow(x, resp({1, 2, 0, 0}));
    addRow(y, resp({2, 2, 0, 0}));
    db::Table s(database, QStringLiteral("tblSubjects"));
    s.open();
    s.setFilter(QStringLiteral("(NoSbj=%1) or (NoSbj=%2)").arg(x).arg(y));
    s.setFiltered(true);
    const TSample two = ReadSample(plain, database, s);
    TDistribution m(plain, two);
    m.countSample();
    EXPECT_EQ(m.modalOption(1), 1);  // one each: the lower option
    EXPECT_EQ(m.modalOption(2), 2);
    EXPECT_EQ(m.modalOption(3), 1);  // nobody answered it
}

TEST_F(Distribution, ReferenceFitsContributionsAndStatistics)
{
    standardSample();
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    d.evalReference(0);
    EXPECT_EQ(d.refCount(), 4);
    EXPECT_EQ(d.homogSum(), 12);
    // Item 2 is keyed in both scales but counts once in the fit.
    EXPECT_EQ(d.fit(0), 9);
    EXPECT_EQ(d.fit(1), 7);
    EXPECT_EQ(d.fit(2), 0);  // listed, nothing answered
    EXPECT_EQ(d.fit(3), 8);
    EXPECT_EQ(d.sclContrib(0, 1), 4545);
    EXPECT_EQ(d.sclContrib(0, 2), 5455);
    EXPECT_EQ(d.refItemList(), QStringLiteral(" Все"));
    EXPECT_EQ(d.homogLabel(), QStringLiteral("Согласованность 100% (4)"));

    const auto st = d.sampleStats();
    ASSERT_TRUE(st && st->stats);
    EXPECT_EQ(st->percent, (std::vector<int>{75, 58, 0, 67}));
    EXPECT_EQ(st->stats->avrg, 5000);
    EXPECT_EQ(st->stats->sgm, 3402);
    EXPECT_EQ(st->stats->xmin, 0);
    EXPECT_EQ(st->stats->xmax, 7500);
    EXPECT_EQ(st->stats->cVar, 6804);
    EXPECT_EQ(st->generalFit, QStringLiteral(" X=50 SD=34 VAR=68 "));
    EXPECT_EQ(TDistribution::caption(QStringLiteral("Текущая выборка"), *st->stats),
              QStringLiteral("Текущая выборка (X=50 SD=34 Min=0 Max=75 VAR=68)"));

    // Level 100: only the item the whole sample answered alike.
    d.evalReference(100);
    EXPECT_EQ(d.refCount(), 1);
    EXPECT_EQ(d.homogSum(), 3);
    EXPECT_EQ(d.refItemList(), QStringLiteral(" 1"));
    EXPECT_EQ(d.fit(0), 3);
    d.evalReference(60);
    EXPECT_EQ(d.homogSum(), 9);
}

// Keyed by option: an item adds to the scale of the option chosen, once, and an option without
// a key adds to the fit but to no scale.
TEST_F(Distribution, AKeyByOptionCountsTheChosenOptionsScale)
{
    test.Key.clear();
    test.KeySlots = 0;
    test.OptionScale = [](int item, int option) { return item == 4 && option == 2 ? 0 : option; };
    standardSample();
    const TSample sample = readSample();
    TDistribution d(test, sample);
    EXPECT_EQ(d.keyedCount(1), 4);
    EXPECT_EQ(d.keyedCount(2), 3);
    EXPECT_EQ(test.itemScales(), (std::vector<int>{2, 2, 2, 1}));
    d.countSample();
    d.evalReference(0);
    EXPECT_EQ(d.fit(0), 9);
    EXPECT_EQ(d.sclContrib(0, 1), 7778);
    EXPECT_EQ(d.sclContrib(0, 2), 2222);
    EXPECT_EQ(d.fit(1), 7);
    EXPECT_EQ(d.sclContrib(1, 1), 8571);  // the unkeyed option of item 4 is in the total only
    EXPECT_EQ(d.sclContrib(1, 2), 0);
    EXPECT_EQ(d.fit(3), 8);
    EXPECT_EQ(d.sclContrib(3, 1), 6250);
    EXPECT_EQ(d.sclContrib(3, 2), 3750);
}

TEST_F(Distribution, NothingIsDividedByZero)
{
    // A scale without a keyed slot shares nothing; the other gets the whole fit.
    test.Key = {1, 2, 0, 0, 0, 0};
    addRow(addSubject(QStringLiteral("Один")), resp({1, 1, 1, 1}));
    TSample one = readSample();
    TDistribution d(test, one);
    d.countSample();
    d.evalReference(0);
    EXPECT_EQ(d.keyedCount(2), 0);
    EXPECT_EQ(d.contributions(0), (std::vector<double>{100.0, 0.0}));
    // One listed subject: SD 0, mean-distance bar 0.
    const auto st = d.sampleStats();
    ASSERT_TRUE(st);
    EXPECT_EQ(st->sd, 0.0);
    std::vector<double> bars;
    EXPECT_TRUE(d.meanDistances(true, bars));
    EXPECT_EQ(bars, std::vector<double>{0.0});

    // An empty sample: no statistics, no distances, no labels made up.
    db::Table r(database, QStringLiteral("MiniRslt"));
    r.open();
    r.first();
    r.edit();
    r.setBytes("Resp", resp({3, 3, 3, 3}));
    r.post();
    addRow(addSubject(QStringLiteral("Два")), resp({0, 0, 0, 0}));
    TSample empty = readSample();
    TDistribution e(test, empty);
    e.countSample();
    e.evalReference(50);
    EXPECT_EQ(e.sampleSize(), 0);
    EXPECT_FALSE(e.sampleStats());
    EXPECT_EQ(e.sampleLabel(), QStringLiteral("Пустая выборка"));
    EXPECT_EQ(e.cellText(2, 1, true), QString());
    EXPECT_EQ(e.refItemList(), QString());
    EXPECT_TRUE(e.meanDistances(true, bars));
    EXPECT_EQ(bars, (std::vector<double>{0.0, 0.0}));
    for (double b : e.contributions(0)) EXPECT_FALSE(std::isnan(b));
}

TEST_F(Distribution, SimilarityMatrices)
{
    standardSample();
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    // Weighted, a subject with nothing answered is all zeros: cos 1 with everybody.
    EXPECT_EQ(d.cellText(1, 3, true), QStringLiteral("100"));
    // Distance of A (3, 2, 2, 2) from zeros: sqrt 21 in percent of N × items.
    EXPECT_EQ(d.cellText(3, 1, true), QStringLiteral("38,19"));
    EXPECT_EQ(d.cellText(2, 2, true), QString());
    // Unweighted the codes themselves are compared.
    EXPECT_EQ(d.cellText(2, 1, false), QStringLiteral("11,79"));  // sqrt(2) × 100 / 12
    std::vector<double> bars;
    ASSERT_TRUE(d.meanDistances(true, bars));
    ASSERT_EQ(bars.size(), 4u);
    for (double b : bars) EXPECT_GT(b, 0);
    EXPECT_FALSE(d.meanDistances(true, bars, 3));  // above the limit nothing is compared
}

// Rows stored out of the card index's order (a later testing of an earlier subject) are listed
// under their subject in the table's order, each with its own codes.
TEST_F(Distribution, RowsAreGroupedPerSubjectWhateverTheirOrderInTheTable)
{
    const int a = addSubject(QStringLiteral("Андреев"));
    const int b = addSubject(QStringLiteral("Борисов"));
    const int c = addSubject(QStringLiteral("Васильев"));
    const int b1 = addRow(b, resp({2, 2, 2, 2}));
    const int a1 = addRow(a, resp({1, 1, 1, 1}));
    const int c1 = addRow(c, resp({1, 2, 1, 2}));
    const int b2 = addRow(b, resp({2, 1, 2, 1}));
    const int a2 = addRow(a, resp({3, 1, 3, 1}));
    const TSample sample = readSample();
    ASSERT_EQ(sample.subjects.size(), 3u);
    const std::vector<std::pair<int, QList<QPair<int, QByteArray>>>> expected = {
        {a, {{a1, resp({1, 1, 1, 1})}, {a2, resp({3, 1, 3, 1})}}},
        {b, {{b1, resp({2, 2, 2, 2})}, {b2, resp({2, 1, 2, 1})}}},
        {c, {{c1, resp({1, 2, 1, 2})}}}};
    for (size_t s = 0; s < expected.size(); ++s) {
        const TSample::Subject& subject = sample.subjects[s];
        EXPECT_EQ(subject.noSbj, expected[s].first);
        ASSERT_EQ(subject.rowCount, expected[s].second.size());
        for (int r = 0; r < subject.rowCount; ++r) {
            EXPECT_EQ(sample.rowNoT[size_t(subject.firstRow + r)], expected[s].second[r].first);
            const quint8* codes = sample.rowCodes(subject.firstRow + r);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(codes), 4), expected[s].second[r].second)
                << "subject " << s << " row " << r;
        }
    }
}

// The fits and contributions against the computation written out slot by slot as the window
// first did it, on a sample of every kind of answer (codes outside the options included) and
// a key with an item in two scales and an empty slot, at several levels.
TEST_F(Distribution, FitsAndContributionsMatchTheSlotBySlotComputation)
{
    for (int i = 0; i < 40; ++i) {
        const int n = addSubject(QStringLiteral("Испытуемый %1").arg(i));
        if (i % 7 == 3) continue;  // no testing
        addRow(n, resp({i % 3 + 1, (i / 3) % 4, i % 5 == 0 ? 0 : 1, (i * 7) % 3 + 1}));
    }
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    for (int h : {0, 20, 35, 50, 70, 100}) {
        d.evalReference(h);
        const int items = test.ItemCount, k = test.OptCount;
        const qint64 bar = qint64(h) * d.sampleSize();
        qint64 total = 0;
        for (int b = 0; b < d.listedCount(); ++b) {
            const quint8* a = d.answersOf(b);
            std::vector<qint64> e(size_t(test.SclCount), 0);
            std::vector<bool> counted(size_t(items), false);
            qint64 fit = 0, sum = 0;
            for (int sc = 1; a && sc <= test.SclCount; ++sc)
                for (int slot = 1; slot <= test.KeySlots; ++slot) {
                    const int p = test.keyItemAt(sc, slot);
                    if (p < 1 || p > items) continue;
                    const int o = a[p - 1];
                    if (o < 1 || o > k || d.refWeight(p) <= 0) continue;
                    const int c = d.count(o, p);
                    if (qint64(c) * 100 < bar) continue;
                    e[size_t(sc - 1)] += c;
                    sum += c;
                    if (!counted[size_t(p - 1)]) fit += c;
                    counted[size_t(p - 1)] = true;
                }
            EXPECT_EQ(d.fit(b), fit) << "level " << h << " subject " << b;
            for (int sc = 1; sc <= test.SclCount; ++sc)
                EXPECT_EQ(d.sclContrib(b, sc), sum > 0 ? RoundDiv(e[size_t(sc - 1)] * 10000, sum) : 0)
                    << "level " << h << " subject " << b << " scale " << sc;
            total += fit;
        }
        EXPECT_EQ(d.fitTotal(), total) << "level " << h;
    }
}

// The mean distances compared for a background thread are those compared at once, weighted or
// not; a comparison cancelled stops and leaves the bars as they were.
TEST_F(Distribution, MeanDistancesInTheBackgroundAndCancelled)
{
    for (int i = 0; i < 30; ++i) {
        const int n = addSubject(QStringLiteral("Испытуемый %1").arg(i));
        if (i % 9 != 4) addRow(n, resp({i % 3 + 1, (i / 2) % 3, 1 + i % 2, (i * 5) % 4}));
    }
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    for (bool weighted : {true, false}) {
        std::vector<double> atOnce, background;
        ASSERT_TRUE(d.meanDistances(weighted, atOnce));
        std::atomic<bool> cancel{false};
        std::atomic<qint64> done{0};
        ASSERT_TRUE(d.meanDistances(weighted, background, cancel, done));
        EXPECT_EQ(background, atOnce);
        EXPECT_EQ(done, d.pairCount());

        MeanDistances runner(nullptr);
        runner.setAtOnceLimit(0);
        std::vector<double> bars;
        int arrived = 0;
        EXPECT_FALSE(runner.start(d, weighted, bars, [&] { ++arrived; }));
        EXPECT_EQ(bars, std::vector<double>(atOnce.size(), 0.0));  // zeros until they arrive
        runner.finish();
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(bars, atOnce);
        EXPECT_FALSE(runner.running());
    }
    std::vector<double> kept = {7.0};
    std::atomic<bool> cancel{true};
    std::atomic<qint64> done{0};
    EXPECT_FALSE(d.meanDistances(true, kept, cancel, done));
    EXPECT_EQ(kept, std::vector<double>{7.0});

    MeanDistances runner(nullptr);
    runner.setAtOnceLimit(0);
    std::vector<double> bars;
    int arrived = 0;
    runner.start(d, true, bars, [&] { ++arrived; });
    runner.btnCancel->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(bars, std::vector<double>(size_t(d.listedCount()), 0.0));
}

// A test whose testings enter the counts by a rule of their own (here: item 4 answered with
// option 1) keeps the others for the fits; options may stand for other values when two
// subjects are compared unweighted (here option 2 for nothing).
TEST_F(Distribution, CountedRowsAndOptionWeights)
{
    test.RowCounted = [](const QByteArray& r) { return r.size() == 4 && r[3] == 1; };
    test.OptionWeight = {1, 0};
    addRow(addSubject(QStringLiteral("Андреев")), resp({1, 2, 2, 1}));
    addRow(addSubject(QStringLiteral("Борисов")), resp({2, 1, 2, 1}));
    addRow(addSubject(QStringLiteral("Васильев")), resp({1, 1, 1, 2}));
    const TSample sample = readSample();
    TDistribution d(test, sample);
    d.countSample();
    EXPECT_EQ(d.listedCount(), 3);
    EXPECT_EQ(d.sampleSize(), 2);
    EXPECT_EQ(d.count(1, 1), 1);  // Васильев's first option is not counted
    EXPECT_EQ(d.count(2, 3), 2);
    d.evalReference(100);
    // Items 3 (option 2) and 4 (option 1) are where both counted testings agree.
    EXPECT_EQ(d.fit(0), 4);
    EXPECT_EQ(d.fit(2), 0);  // left out of the counts, still measured against them
    // Unweighted: (1, 0, 0, 1) and (0, 1, 0, 1): cos 1/2; without the weights the codes
    // (1, 2, 2, 1) and (2, 1, 2, 1): cos 9/10.
    EXPECT_EQ(d.cellText(1, 2, false), QStringLiteral("50"));
    test.OptionWeight.clear();
    EXPECT_EQ(d.cellText(1, 2, false), QStringLiteral("90"));
}

TEST_F(Distribution, GavrelKeyPutsEveryItemInOneType)
{
    const std::vector<int> key = GavrelTypeKey();
    ASSERT_EQ(key.size(), 216u);
    std::vector<int> seen(217, 0);
    for (int item : key) ++seen[item];
    for (int i = 1; i <= 216; ++i) EXPECT_EQ(seen[i], 1) << i;
    // Type 1: items 1-11, 67-77, 133-146.
    EXPECT_EQ(key[0], 1);
    EXPECT_EQ(key[11], 67);
    EXPECT_EQ(key[22], 133);
    EXPECT_EQ(key[35], 146);
    EXPECT_EQ(key[36], 12);  // type 2 starts with item 12
}

TEST_F(Distribution, VariantsOfTheOtherQuestionnaires)
{
    // Orvath: scales 5 and 6 have five empty slots each, every item keyed once.
    std::vector<int> key;
    int item = 1;
    for (int k = 1; k <= 6; ++k)
        for (int s = 1; s <= 35; ++s) key.push_back(k >= 5 && s > 30 ? 0 : item++);
    const TSpclSclTest orvath = OrvathSpclScl(key, {"1", "2", "3", "4", "5", "6"}, {});
    TSample none;
    none.itemCount = orvath.ItemCount;
    TDistribution d(orvath, none);
    EXPECT_EQ(d.keyedCount(4), 35);
    EXPECT_EQ(d.keyedCount(5), 30);
    EXPECT_EQ(d.keyedCount(6), 30);
    const std::vector<int> scales = orvath.itemScales();
    EXPECT_EQ(std::count(scales.begin(), scales.end(), 0), 0);  // no item left unmarked
    EXPECT_EQ(orvath.OptColor, (QVector<TColor>{0x00FF00, 0x0000FF, 0x00FFFF}));

    struct View {
        TSpclSclTest t;
        bool fullView, groupEnabled;
        ContribMode contrib;
    } views[] = {
        {FerlinSpclScl({}, {}, {}), false, false, ContribMode::AlwaysShown},
        {GavrelSpclScl({}, {}), true, true, ContribMode::MenuHidden},
        {TormicSpclScl({}, {}, {}), true, true, ContribMode::MenuHidden},
        {orvath, true, true, ContribMode::ShownUnchecked},
    };
    for (const View& v : views) {
        EXPECT_EQ(!v.t.FullViewCaption.isEmpty(), v.fullView) << v.t.NoTest;
        EXPECT_EQ(v.t.GroupEnabled && v.t.HasGroupMenu, v.groupEnabled) << v.t.NoTest;
        EXPECT_EQ(v.t.Contrib, v.contrib) << v.t.NoTest;
        EXPECT_EQ(int(v.t.Key.size()), v.t.SclCount * v.t.KeySlots) << v.t.NoTest;
        EXPECT_EQ(v.t.OptCaption.size(), v.t.OptCount);
    }
    EXPECT_EQ(Rgb(216, 255, 0), TColor(0x00FFD8));
}

// ---- The store ---------------------------------------------------------------------------------

class Store : public Distribution {
  protected:
    TSpclScale scale(const QString& name, int n)
    {
        TSpclScale s;
        s.NameScl = name;
        s.Smpl = n;
        s.Homog = 7;
        s.TpScl = 40;
        s.Stats = {5000, 1000, 2000, 8000, 2000};
        s.ValScl[0] = qint16(n);
        return s;
    }
    QList<QVariantList> rows()
    {
        db::Table t(database, QStringLiteral("TblSpScale"));
        t.open();
        return db::collectRows(t, {"NoScl", "NameScl", "NoTest", "Smpl", "DscrScl"}).toList();
    }
};

TEST_F(Store, SaveAsAppendsOrReplacesOnlyRowsOfTheTest)
{
    db::Table other(database, QStringLiteral("TblSpScale.DB"));
    OpenSpclSclTable(other, 5);
    TSpclScale foreign = scale(QStringLiteral("Чужая"), 9);
    const int foreignNo = SaveScaleAs(other, 5, foreign);

    db::Table t(database, QStringLiteral("TblSpScale.DB"));
    OpenSpclSclTable(t, 17);
    EXPECT_TRUE(ListScales(t).isEmpty());  // another test's rows are not seen
    // A NoScl of another test's row is no row of this test: a new row is appended.
    TSpclScale s = scale(QStringLiteral("Проба"), 3);
    s.NoScl = foreignNo;
    const int no = SaveScaleAs(t, 17, s);
    EXPECT_NE(no, foreignNo);
    auto all = rows();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], (QVariantList{foreignNo, QStringLiteral("Чужая"), 5, 9, QVariant()}));

    // Onto its own row: the number and the description stay.
    t.locate("NoScl", no);
    t.edit();
    t.setValue("DscrScl", QStringLiteral("Описание"));
    t.post();
    TSpclScale again = scale(QStringLiteral("Проба"), 4);
    again.NoScl = no;
    EXPECT_EQ(SaveScaleAs(t, 17, again), no);
    all = rows();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1], (QVariantList{no, QStringLiteral("Проба"), 17, 4, QStringLiteral("Описание")}));
    TSpclScale loaded;
    ASSERT_TRUE(LoadScale(t, no, loaded));
    EXPECT_EQ(loaded.ValScl[0], 4);
    EXPECT_EQ(loaded.Stats.cVar, 2000);

    EXPECT_FALSE(DeleteScale(t, foreignNo));
    EXPECT_FALSE(SaveScale(t, foreign));
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(Store, NamesAreFoundIgnoringCaseInCyrillicToo)
{
    const QVector<TSclName> list{{3, QStringLiteral("Проба")}, {4, QStringLiteral("Шкала Ё")}};
    struct Case {
        QString name;
        int index;
    } cases[] = {{QStringLiteral("ПРОБА"), 0}, {QStringLiteral("проба"), 0},
                 {QStringLiteral("шкала ё"), 1}, {QStringLiteral("Проб"), -1}, {QString(), -1}};
    for (const Case& c : cases) EXPECT_EQ(FindScaleName(list, c.name), c.index) << c.name.toStdString();
}

TEST_F(Store, FailedWriteLeavesNoRow)
{
    database->executeScript(QStringLiteral(
        "CREATE TRIGGER NoBigSample BEFORE INSERT ON TblSpScale WHEN NEW.Smpl > 100 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    db::Table t(database, QStringLiteral("TblSpScale.DB"));
    OpenSpclSclTable(t, 17);
    EXPECT_THROW(SaveScaleAs(t, 17, scale(QStringLiteral("Большая"), 500)), db::Error);
    EXPECT_TRUE(rows().isEmpty());
    // The table still works afterwards.
    SaveScaleAs(t, 17, scale(QStringLiteral("Малая"), 5));
    EXPECT_EQ(rows().size(), 1);
}

// ---- The window --------------------------------------------------------------------------------

class Window : public Distribution {
  protected:
    std::unique_ptr<TFormSpclScl> open()
    {
        subjects = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        subjects->open();
        auto w = std::make_unique<TFormSpclScl>(test, database, *subjects, nullptr);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Answers the scale name dialog with a name and its button.
    ModalWatcher nameDialog(const QString& name)
    {
        return ModalWatcher([name](QWidget* w) {
            auto* dlg = qobject_cast<TFormSave*>(w);
            if (!dlg) return;
            dlg->EditSclNm->setText(name);
            dlg->btnOprtn->click();
            if (dlg->isVisible()) dlg->reject();
        });
    }
    QList<QVariantList> stored()
    {
        db::Table t(database, QStringLiteral("TblSpScale"));
        t.open();
        return db::collectRows(t, {"NameScl", "NoTest", "Smpl", "TpScl", "Homog"}).toList();
    }
    std::unique_ptr<db::Table> subjects;
};

TEST_F(Window, LevelSaveLoadAndDeleteAScale)
{
    standardSample();
    auto w = open();
    EXPECT_EQ(w->lblSample->text(), QStringLiteral("Объем выборки 3"));
    EXPECT_EQ(w->lblSclNm->text(), QStringLiteral("Текущая выборка (X=50 SD=34 Min=0 Max=75 VAR=68)"));
    EXPECT_FALSE(w->mnOpen->isEnabled());
    EXPECT_FALSE(w->mnSave->isEnabled());

    w->EditHom->setText(QStringLiteral("-50"));  // its absolute value
    QTest::keyClick(w->EditHom, Qt::Key_Return);
    EXPECT_EQ(w->EditHom->text(), QStringLiteral("50"));
    w->EditHom->setText(QStringLiteral("100"));
    QTest::keyClick(w->EditHom, Qt::Key_Return);
    EXPECT_EQ(w->EditQSTN->text(), QStringLiteral(" 1"));
    w->EditHom->setText(QStringLiteral("abc"));  // not a number: the level stays
    QTest::keyClick(w->EditHom, Qt::Key_Return);
    EXPECT_EQ(w->distribution().level(), 100);

    {
        auto watcher = nameDialog(QStringLiteral("Проба"));
        w->saveAs();
    }
    ASSERT_EQ(stored(), (QList<QVariantList>{{QStringLiteral("Проба"), 17, 3, 100, 3}}));
    EXPECT_TRUE(w->mnSave->isEnabled());
    EXPECT_TRUE(w->mnDElScl->isEnabled());
    EXPECT_TRUE(w->mnOpen->isEnabled());

    // Back to the current sample at level 0, then the stored scale loaded by another case.
    w->closeScale();
    w->newLevel(0);
    EXPECT_EQ(CurSclNo, 0);
    {
        auto watcher = nameDialog(QStringLiteral("ПРОБА"));
        w->loadScale();
    }
    EXPECT_TRUE(w->sclLoaded());
    EXPECT_FALSE(w->EditHom->isEnabled());
    EXPECT_EQ(w->EditHom->text(), QStringLiteral("100"));
    EXPECT_TRUE(w->lblSclNm->text().startsWith(QStringLiteral("ПРОБА (")));
    EXPECT_EQ(w->EditQSTN->text(), QStringLiteral(" 1"));

    // Another rule measures the listed subjects against the stored scale.
    w->mnLastA->trigger();
    EXPECT_TRUE(w->sclLoaded());
    EXPECT_EQ(w->distribution().answersOf(0)[0], 2);

    w->deleteScale();
    EXPECT_TRUE(messages.contains(QStringLiteral("Шкала \"ПРОБА\" удаляется. Удалить?")));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(w->sclLoaded());
    EXPECT_FALSE(w->mnOpen->isEnabled());
}

TEST_F(Window, UnknownNameKeepsTheDialogOpen)
{
    standardSample();
    auto w = open();
    {
        auto watcher = nameDialog(QStringLiteral("Проба"));
        w->saveAs();
    }
    w->closeScale();
    {
        auto watcher = nameDialog(QStringLiteral("Нет такой"));
        w->loadScale();
    }
    EXPECT_TRUE(messages.contains(QStringLiteral("Шкала с таким названием не найдена.")));
    EXPECT_FALSE(w->sclLoaded());
}

TEST_F(Window, EmptySampleIsReportedAndCannotBeSaved)
{
    addRow(addSubject(QStringLiteral("Пустой")), resp({3, 3, 3, 3}));
    auto w = open();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Невозможно создать шкалу на основе этой выборки испытуемых")));
    EXPECT_EQ(w->lblSample->text(), QStringLiteral("Пустая выборка"));
    w->saveAs();
    EXPECT_TRUE(messages.contains(QStringLiteral("Не может сохранить шкалу. Нулевая выборка.")));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(Window, GridSelectsSubjectsAndTheReferenceListShowsItems)
{
    standardSample();
    // Whatever the window shows or computes, the database file and its log stay as they are.
    const QString file = dir.path() + QStringLiteral("/DBNetKvari0/tables.sqlite");
    database->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    auto fingerprint = [&] {
        return QStringList{QString::number(QFileInfo(file).size()),
                           QString::number(QFileInfo(file + QStringLiteral("-wal")).size()),
                           QFileInfo(file).lastModified().toString(Qt::ISODateWithMs)};
    };
    ASSERT_TRUE(QFileInfo::exists(file));
    const QStringList before = fingerprint();
    auto w = open();
    // Below the diagonal the row's subject, above it the column's.
    w->StrGridCM->setCurrentIndex(w->StrGridCM->model()->index(3, 1));
    EXPECT_EQ(w->selectedSubject(), 3);
    EXPECT_TRUE(w->shownSubjects().contains(3));
    w->StrGridCM->setCurrentIndex(w->StrGridCM->model()->index(0, 1));
    EXPECT_EQ(w->selectedSubject(), 1);
    EXPECT_EQ(w->lblVal->text(), QStringLiteral("58"));

    w->newLevel(100);
    w->pickRefItem(QStringLiteral("1 "));
    EXPECT_EQ(w->currentItem(), 1);
    EXPECT_EQ(w->lblNoQstn->text(), QStringLiteral("Вопрос 1 (1)"));  // the selected subject's answer
    EXPECT_EQ(w->DBText0->text(), QStringLiteral("Утверждение 1"));
    w->pickRefItem(QStringLiteral("3"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Вопрос № 3 не является референтным.")));
    w->pickRefItem(QStringLiteral("x"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Неправильно выделен вопрос.")));
    w->mnLast->trigger();
    w->mnWithDistr->trigger();
    w.reset();
    EXPECT_EQ(fingerprint(), before);
}

// A sample large enough to be compared in the background: the window is usable meanwhile (a new
// level), and the bars that arrive are those compared at once.
TEST_F(Window, MeanDistancesOfALargeSampleArriveInTheBackground)
{
    for (int i = 0; i < 60; ++i)
        addRow(addSubject(QStringLiteral("Испытуемый %1").arg(i)), resp({1, i % 2 + 1, i % 3 + 1, 2}));
    auto w = open();
    std::vector<double> expected;
    ASSERT_TRUE(w->distribution().meanDistances(true, expected));
    w->meanDistances()->setAtOnceLimit(0);
    w->newCurrentSample(SampleRule::First);  // compared again, now in the background
    w->newLevel(60);
    EXPECT_EQ(w->EditHom->text(), QStringLiteral("60"));
    w->meanDistances()->finish();
    EXPECT_FALSE(w->meanDistances()->running());
    EXPECT_EQ(w->meanDistanceBars(), expected);
    // Closing while a comparison is under way stops it.
    w->newCurrentSample(SampleRule::First);
    w.reset();
}

// The matrices' captions stand over their grid, inside the window at the users' screen size,
// and the legend's captions read on its black ground whatever the options' colours.
TEST_F(Window, MatrixCaptionsAndLegendRead)
{
    standardSample();
    const QString longName = QStringLiteral("Константинопольская Александра Владимировна");
    addRow(addSubject(longName), resp({1, 2, 1, 2}));
    auto w = open();
    testsupport::expectFitsTheScreenWithCaptionsWhole(w.get());
    w->resize(1280, 1024 - 32);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The grid's row titles name the members whole.
    const QAbstractItemModel* m = w->StrGridCM->model();
    bool listed = false;
    int widest = 0;  // every title measured whole, as the grid did before it estimated them
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString title = m->headerData(r, Qt::Vertical).toString();
        listed |= title.endsWith(longName);
        widest = std::max(widest, w->StrGridCM->fontMetrics().horizontalAdvance(title));
        EXPECT_LE(w->StrGridCM->fontMetrics().horizontalAdvance(title) + 8,
                  w->StrGridCM->verticalHeader()->width())
            << title.toStdString();
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(w->StrGridCM->verticalHeader()->width(), widest + 12);
    // So do the fit chart's labels.
    bool charted = false;
    for (QAbstractAxis* a : w->ChartSBJ->chart()->axes(Qt::Vertical))
        if (auto* names = qobject_cast<QBarCategoryAxis*>(a))
            for (const QString& c : names->categories()) charted |= c.endsWith(longName);
    EXPECT_TRUE(charted);
    const QRect grid(w->StrGridCM->mapTo(w.get(), QPoint()), w->StrGridCM->size());
    for (const QString& caption : {QStringLiteral("Матрица близости"), QStringLiteral("Матрица связей")}) {
        QLabel* label = nullptr;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == caption) label = l;
        ASSERT_NE(label, nullptr) << caption.toStdString();
        const QRect at(label->mapTo(w.get(), QPoint()), label->size());
        EXPECT_LE(at.bottom(), grid.top()) << caption.toStdString();
        EXPECT_TRUE(w->rect().contains(at)) << caption.toStdString();
    }

    const QImage legend = w->pnlLgnd->pixmap().toImage();
    ASSERT_FALSE(legend.isNull());
    for (int o = 0; o < test.OptCount; ++o) {
        // The caption's place beside its option's line (the legend's own layout).
        const QRect text(34, 22 + o * 16, legend.width() - 38, 16);
        double lightest = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor c = legend.pixelColor(x, y);
                lightest = std::max(lightest, 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue());
            }
        EXPECT_GE(lightest, 100) << test.OptCaption.value(o).toStdString();
    }
}

TEST_F(Window, ManySubjectsCanAllBeSelected)
{
    for (int i = 0; i < 300; ++i)
        addRow(addSubject(QStringLiteral("Испытуемый %1").arg(i)), resp({1, i % 2 + 1, 1, 2}));
    auto w = open();
    EXPECT_EQ(w->distribution().listedCount(), 300);
    w->StrGridCM->setCurrentIndex(w->StrGridCM->model()->index(299, 0));
    EXPECT_EQ(w->selectedSubject(), 299);
    EXPECT_TRUE(w->shownSubjects().contains(299));
    w->StrGridCM->setCurrentIndex(w->StrGridCM->model()->index(0, 0));
    EXPECT_EQ(w->selectedSubject(), 0);
    EXPECT_TRUE(w->shownSubjects().contains(0));
}

}  // namespace
