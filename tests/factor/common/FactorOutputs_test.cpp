/*
 * Compares the text outputs with expected lines and checks how norm sets are stored, kept and
 * deleted. The export tests go through a real file, so line ends and encoding are covered along
 * with the content. The document tests use text callbacks that echo the numbers they are given,
 * which makes a wrong record or level visible in the output. Each norm test starts with its own
 * database in a temporary folder, built from the schema script found through an environment
 * variable.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FactorDefs.h"
#include "FactorOutputs.h"
#include "NormSets.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/DatabaseFaults.h"
#include "text/Codepage.h"

using namespace factor;
using UnitC0mm0n::SampleSubject;

namespace {

// Writes the export of the subjects into a file and reads its lines back.
QStringList exported(int variant, const QVector<SampleSubject>& subjects, bool* written) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.ctl");
    UnitC0mm0n::TextFileWriter out(path);
    EXPECT_TRUE(out.open());
    *written = UnitC0mm0n::WriteCardExport(
                   UnitC0mm0n::CardSampleOf(subjects), variantDef(variant).fileWord + "Export",
                   [variant](const QVariantList& row) { return ExportRowLine(variant, row); },
                   out) == UnitC0mm0n::TextContent::Written;
    // An export without content is cancelled, not committed. The empty list alone does not say why
    // it is empty, so callers also look at the flag.
    if (!*written) {
        out.cancel();
        return {};
    }
    // The file is read back only after the commit has succeeded.
    EXPECT_TRUE(out.commit());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The last line also ends with a line break, so splitting "a\r\nb\r\n" gives "a", "b" and an
    // empty piece, which is dropped next.
    QStringList lines = text::fromCp1251(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// The values are given by position and not by field name, so their order is part of the test:
// number, name, sex, birth date, six attributes, note and a string of 64 characters.
QVariantList card(int no, const QString& fio, const QString& note) {
    return {no, fio, QStringLiteral("ж"), QDate(1980, 3, 15), 1, 2, 3, 4, 5, 6, note,
            QString(64, '0')};
}

// Items are counted from 1, hence the shift by one. Items beyond the given list are never set, and
// the export shows them as blanks.
QByteArray respOf(int variant, const QVector<int>& firstAnswers) {
    ItemAnswers a(variantDef(variant).items);
    for (int i = 0; i < firstAnswers.size(); ++i) a.set(i + 1, quint8(firstAnswers[i]));
    return EncodeResp(a, variantDef(variant).respLength);
}

}  // namespace

// Covers both kinds of row in one subject: an ordinary row with three answers and a row kept as
// raw scores.
TEST(CardExport, SubjectAndRowLines) {
    SampleSubject s;
    s.card = card(7, QStringLiteral("Петров~Пётр~Ильич"), QString());
    s.rows << QVariantList{11, QDate(2025, 4, 2), 3, respOf(3, {1, 2, 3}), QByteArray()};
    // The scores are two-byte words with the low byte first, so word 1 starts at byte 2. Every
    // other word stays 0.
    QByteArray scales(66, '\0');
    scales[2] = 12;  // word 1: raw score 12 of factor A
    QByteArray kept(94, 'p');
    // 0xEE is the Cyrillic "о" in code page 1251, the mark of a raw score row. It stands amid
    // filler because the mark is searched for anywhere in the field.
    kept[5] = char(0xEE);
    s.rows << QVariantList{12, QDate(2025, 4, 3), 0, kept, scales};
    SampleSubject none;  // a subject without rows is left out
    none.card = card(8, QStringLiteral("Без тестирований"), QStringLiteral("x"));
    bool written = false;
    // The subject without rows comes first, to show that skipping it does not disturb the one
    // after it. Header, subject and two rows make the four lines, and the header counts one
    // subject although two were passed.
    const QStringList lines = exported(3, {none, s}, &written);
    ASSERT_TRUE(written);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("FraskelAExport 1"));
    const QStringList subject = lines[1].split('~');
    ASSERT_EQ(subject.size(), 13);  // every "~" of the name became a blank
    EXPECT_EQ(subject[0], QStringLiteral("7"));
    EXPECT_EQ(subject[1], QStringLiteral("2"));
    EXPECT_EQ(subject[2], QStringLiteral("Петров Пётр Ильич"));
    EXPECT_EQ(subject[4], QStringLiteral("15.03.1980"));
    EXPECT_EQ(subject[11], QStringLiteral(" "));  // an empty note is one blank
    // The form has 187 items: three answered and 184 blank.
    EXPECT_EQ(lines[2], QStringLiteral("11~02.04.2025~3~1~2~3") + QStringLiteral("~ ").repeated(184));
    // Each score is exported plus one: 12 becomes 13, and the 15 remaining factors with score 0
    // become 1.
    QString keptLine = QStringLiteral("12~03.04.2025~0~13~");
    for (int f = 1; f < 16; ++f) keptLine += QStringLiteral("1~");
    EXPECT_EQ(lines[3], keptLine + QStringLiteral("о"));
}

TEST(CardExport, NothingToWriteAndTheChildrensHeader) {
    // The flag starts as true, so the check below proves that the export turned it to false.
    bool written = true;
    SampleSubject none;
    none.card = card(1, QStringLiteral("Иванов"), QString());
    EXPECT_TRUE(exported(1, {none}, &written).isEmpty());
    EXPECT_FALSE(written);
    SampleSubject a = none, b = none;
    a.rows << QVariantList{1, QDate(2024, 1, 1), 120, respOf(1, QVector<int>(120, 2)), QByteArray()};
    b.card[0] = 2;
    b.rows = a.rows;
    const QStringList lines = exported(1, {a, b}, &written);
    ASSERT_TRUE(written);
    EXPECT_EQ(lines[0], QStringLiteral("FraskelCPQExport 2"));
    EXPECT_EQ(lines[2], QStringLiteral("1~01.01.2024~120") + QStringLiteral("~2").repeated(120));
}

// The table covers the cases a plain index would get wrong. Variant 1 has 12 primaries, so its
// scale 3 is D with record 17, scale 12 is F1 with 19, and 16 lies outside. Variant 2 has 14
// primaries, so F1 is scale 14, and its scale 9 is J with record 18.
TEST(FactorTexts, RecordsFollowTheAdultOrder) {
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
    // Stens 5 and 6 are the two sides of the pole boundary. A sten of 0 belongs to the low pole: 2
    // * 12 + 1 = 25.
    EXPECT_EQ(generalTextRecord(0, 5), 1);
    EXPECT_EQ(generalTextRecord(0, 6), 2);
    EXPECT_EQ(generalTextRecord(12, 0), 25);
}

// Every rejected prefix must leave all three defaults in place. The "+9" case is there because
// number parsing alone would accept it as 9.
TEST(BarColours, PrefixOfTheInstructionCheck) {
    const QString plain = QStringLiteral("Я хорошо понял инструкцию, которую только что прочитал:");
    struct Case {
        QString text;
        BarColorPrefix::State state;
        int negative, positive, textColour;
    };
    const Case cases[] = {
        {QStringLiteral("090A00§") + plain, BarColorPrefix::State::Read, 9, 10, 0},
        {plain, BarColorPrefix::State::None, 1, 2, 8},
        {QStringLiteral("0G0A00§") + plain, BarColorPrefix::State::Bad, 1, 2, 8},  // not hex
        {QStringLiteral("+90A00§") + plain, BarColorPrefix::State::Bad, 1, 2, 8},
        {QStringLiteral("0102FF§") + plain, BarColorPrefix::State::Bad, 1, 2, 8},  // beyond the list
        {QStringLiteral("0102§") + plain, BarColorPrefix::State::None, 1, 2, 8},   // not the 7th
    };
    for (const Case& c : cases) {
        // The list length of 50 admits 09, 0A and 00 but not FF, which is 255.
        const BarColorPrefix p = BarColorPrefix::read(c.text, 50);
        EXPECT_EQ(p.state, c.state) << c.text.left(7).toStdString();
        EXPECT_EQ(p.indices[0], c.negative);
        EXPECT_EQ(p.indices[1], c.positive);
        EXPECT_EQ(p.indices[2], c.textColour);
    }
    EXPECT_EQ(BarColorPrefix::strip(QStringLiteral("090A00§") + plain), plain);
    EXPECT_EQ(BarColorPrefix::strip(plain), plain);
}

// An empty third answer still produces its line of five blanks, so every item takes four lines.
TEST(QuestionnaireCopy, TitleNumbersAndAnswerLines) {
    const QStringList lines = QstnCopyLines(
        QStringLiteral("FraskelB"),
        {{QStringLiteral("Первый"), {QStringLiteral("да"), QStringLiteral("нет"), QString()}}});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("  FraskelB-Вопросы"), QString(),
                                  QStringLiteral("  1. Первый"), QStringLiteral("     да"),
                                  QStringLiteral("     нет"), QStringLiteral("     ")}));
}

namespace {

// The record, level or rule number is part of each text, so a line such as "текст 23/4" shows
// exactly what was asked for.
RsltDocTexts texts() {
    return {[](int r) { return QStringLiteral("общий %1").arg(r); },
            [](int r, int level) { return QStringLiteral("текст %1/%2").arg(r).arg(level); },
            [](int rule) { return QStringLiteral("правило %1").arg(rule); }};
}

// All scales get the same sten, so one value decides the pole and class of the whole document. The
// two rule hits fill the additional part.
RsltDocScores scores(int variant, int sten) {
    const VariantDef& d = variantDef(variant);
    RsltDocScores s;
    s.raw = QVector<int>(d.factors, 4);
    s.stens = QVector<int>(d.abbr.size(), sten);
    s.ruleHits = {10, 52};
    return s;
}

// Text and tail are joined, so a rule line is compared as it reads in the document; looks and
// weights are lost and have to be checked on the lines themselves.
QStringList textsOf(const QVector<DocLine>& lines) {
    QStringList out;
    for (const DocLine& l : lines) out << l.text + l.tail;
    return out;
}

}  // namespace

// Sten 2 leads every scale to its low pole and sten 9 to its high one. The first document holds
// the general part alone, the second one all four.
TEST(ResultDocument, PartsInOrderWithoutDoubledEmptyLines) {
    RsltDocSubject subject;
    subject.noSbj = 5;
    subject.rowPosition = 2;
    subject.attrCaptions = QStringList{"Образование", "b", "c", "d", "e", "f"};
    subject.attrValues = QStringList{"высшее", "", "", "", "", ""};
    const QVector<DocLine> general =
        RsltDocLines(Build::Adult, 3, subject, scores(3, 2), {true, false, false, false}, texts());
    const QStringList g = textsOf(general);
    EXPECT_EQ(g[0], QStringLiteral(" FraskelA RegNo 5    TestNo2"));
    EXPECT_EQ(general[0].look, DocLook::Title);
    EXPECT_TRUE(g.contains(QStringLiteral(" Образование: высшее")));
    // Later positions are counted from this heading: an empty line, three profile lines at +2 to
    // +4, two empty lines, the part's heading at +7, one empty line and the first scale at +9.
    const int profile = int(g.indexOf(QStringLiteral(" Личностный профиль")));
    EXPECT_EQ(g[profile + 2], QStringLiteral(" Факторы:\tA\tB\tC\tE\tF\tG\tH\tI\tL\tM\tN\tO\tQ1\tQ2\tQ3\tQ4"
                                             "\tF1\tF2\tF3\tF4"));
    // Two empty lines after the profile, one heading, one empty line, then the scales.
    EXPECT_EQ(g.mid(profile + 5, 4),
              (QStringList{QString(), QString(), QStringLiteral(" Общая интерпретация"), QString()}));
    EXPECT_EQ(g[profile + 9], QStringLiteral("Фактор A:  Шизотимия"));
    EXPECT_EQ(g[profile + 10], QStringLiteral("общий 1"));  // sten 2: the low pole's record
    // It ends after the last general text (F4, record 40) and its empty line.
    EXPECT_EQ(g.mid(g.size() - 2), (QStringList{QStringLiteral("общий 39"), QString()}));

    const QStringList all = textsOf(
        RsltDocLines(Build::Adult, 3, subject, scores(3, 9), {true, true, true, true}, texts()));
    const int detailed = int(all.indexOf(QStringLiteral(" Детальная интерпретация")));
    const int closed = int(all.indexOf(QStringLiteral(" Закрытая интерпретация")));
    const int extra = int(all.indexOf(QStringLiteral("Дополнительная информация")));
    EXPECT_LT(all.indexOf(QStringLiteral(" Общая интерпретация")), detailed);
    EXPECT_LT(detailed, closed);
    EXPECT_LT(closed, extra);
    // After an empty line one more empty line only: never three in a row.
    EXPECT_EQ(all.mid(detailed - 2, 2), (QStringList{QString(), QString()}));
    // The general part ends with one empty line and the gap adds just one more, so the third line
    // back must be the last general text.
    EXPECT_NE(all[detailed - 3], QString());
    EXPECT_EQ(all[detailed + 2], QStringLiteral(" Фактор A+"));
    // Factor A has record 1, and sten 9 falls into class 4. The closed text below is record 1 + 22
    // = 23.
    EXPECT_EQ(all[detailed + 3], QStringLiteral(" текст 1/4"));
    EXPECT_EQ(all[closed + 3], QStringLiteral(" текст 23/4"));  // closed texts 22 further on
    EXPECT_TRUE(all.contains(QStringLiteral(" текст 19/4")));   // F1
    EXPECT_EQ(all.indexOf(QStringLiteral("F-  правило 10")), extra + 3);  // after its heading
    // The additional part adds no empty line at its end, so the second rule is the last line of
    // the document.
    EXPECT_EQ(all.last(), QStringLiteral("A+ F+  правило 52"));
}

// Sten 0 gives class 0 for every scale, so the headings of two neighbouring factors must follow
// each other directly.
TEST(ResultDocument, ClassZeroScalesHaveNoDetailedText) {
    RsltDocSubject subject;
    const QStringList lines = textsOf(
        RsltDocLines(Build::Children, 1, subject, scores(1, 0), {false, true, false, false}, texts()));
    const int at = int(lines.indexOf(QStringLiteral(" Фактор A-")));
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at + 1], QStringLiteral(" Фактор B-"));  // no text, no empty line
    EXPECT_EQ(lines[0], QStringLiteral(" FraskelCPQ RegNo 0    TestNo1"));
}

// ---- Norm sets in their table --------------------------------------------------------------

namespace {

class NormSetsTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so no test works on a half-built
    // database. The schema script must run before the table is opened, since it creates that
    // table.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = db::Database::openFolder(dir.path(), true);
        QFile f(qEnvironmentVariable("OSTREL_SOURCE_DIR") + "/schema/factor.sql");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        database->executeScript(QString::fromUtf8(f.readAll()));
        norms = std::make_unique<db::Table>(database, "telsorNorm.db");
        norms->open();
    }

    // All 16 factors share one mean and one deviation, so sets made here differ only by name,
    // which the tests use to tell them apart.
    NormRecord record(const QString& name) {
        NormRecord r;
        r.name = name;
        r.means = QVector<qint32>(16, 100);
        r.sds = QVector<qint32>(16, 30);
        return r;
    }

    void addRow(const QByteArray& blob) {
        norms->append();
        norms->setBytes("fld", blob);
        norms->post();
    }

    // Members are destroyed in reverse order: the table goes first, then this fixture's hold on
    // the database, and the folder last.
    QTemporaryDir dir;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> norms;
};

}  // namespace

TEST_F(NormSetsTest, UnreadableRowIsReportedAndTheRowsAfterItStay) {
    // The third row is too short to be a norm record; the other 13 are valid.
    for (int i = 1; i <= 14; ++i)
        addRow(i == 3 ? QByteArray(20, 'x') : record(QStringLiteral("Н%1").arg(i)).serialize(Build::Adult));
    const NormList list = LoadNormSets(*norms, Build::Adult, 3);
    ASSERT_EQ(list.sets.size(), 13);
    EXPECT_EQ(list.unreadableRows, QVector<int>{3});
    // Positions in the list shift by one behind the bad row: index 2 holds row 4, and index 11
    // holds row 13. The reported row numbers count from 1 in the table, not in the list.
    EXPECT_EQ(list.sets[2].rec.name, QStringLiteral("Н4"));
    EXPECT_EQ(list.sets.last().rec.name, QStringLiteral("Н14"));
    // The first twelve rows of the table ship built in, the unreadable one counted.
    EXPECT_TRUE(list.sets[10].builtIn);   // row 12
    EXPECT_FALSE(list.sets[11].builtIn);  // row 13
    EXPECT_TRUE(unreadableMessage(list).startsWith(QStringLiteral("Ошибка чтения.")));
    EXPECT_TRUE(unreadableMessage(list).contains(QStringLiteral(" 3 ")));
    EXPECT_EQ(list.sets[0].bounds.size(), 16);
}

TEST_F(NormSetsTest, BuiltInSetsAreNeitherSavedOverNorDeleted) {
    // Twelve built-in rows plus one: index 12 is the only set that may be changed or deleted.
    for (int i = 1; i <= 13; ++i) addRow(record(QStringLiteral("Н%1").arg(i)).serialize(Build::Adult));
    NormList list = LoadNormSets(*norms, Build::Adult, 3);
    NormSet builtIn = list.sets[0];
    builtIn.rec.name = QStringLiteral("Изменено");
    EXPECT_EQ(WriteNormSet(*norms, Build::Adult, builtIn), NormWrite::BuiltIn);
    EXPECT_EQ(DeleteNormSet(*norms, builtIn), NormDelete::BuiltIn);
    NormSet user = list.sets[12];
    user.rec.name = QStringLiteral("Своя");
    EXPECT_EQ(WriteNormSet(*norms, Build::Adult, user), NormWrite::Written);
    // The list is a copy made when the table was read, so it has to be loaded again to see what
    // was stored.
    list = LoadNormSets(*norms, Build::Adult, 3);
    EXPECT_EQ(list.sets[0].rec.name, QStringLiteral("Н1"));
    EXPECT_EQ(list.sets[12].rec.name, QStringLiteral("Своя"));
    EXPECT_EQ(DeleteNormSet(*norms, list.sets[12]), NormDelete::Deleted);
    // The list still holds the set just deleted. A second attempt must answer Missing and leave
    // the twelve built-in rows alone.
    EXPECT_EQ(DeleteNormSet(*norms, list.sets[12]), NormDelete::Missing);
    EXPECT_EQ(norms->recordCount(), 12);
}

TEST_F(NormSetsTest, NewSetIsOneRowWithItsBlobOrNothing) {
    NormSet fresh;
    fresh.rec = record(QStringLiteral("Новая"));
    // The key starts at 0, so a value above 0 shows that the write handed back the key of the new
    // row.
    qint64 key = 0;
    ASSERT_EQ(WriteNormSet(*norms, Build::Adult, fresh, &key), NormWrite::Written);
    EXPECT_GT(key, 0);
    ASSERT_EQ(norms->recordCount(), 1);
    EXPECT_EQ(norms->asBytes("fld").size(), 216);
    // From here to the end of the test writes to the norm table fail as on a full disk.
    testsupport::FullDisk full(database, "telsorNorm", database);
    norms->refresh();
    const int rows = norms->recordCount();
    // The set still carries no key of its own, so this is again an attempt to add a row.
    EXPECT_EQ(WriteNormSet(*norms, Build::Adult, fresh), NormWrite::Failed);
    // Back in browse mode, the table holds no half-finished append that a later post could write.
    EXPECT_EQ(norms->state(), db::TableState::Browse);
    // The refresh makes the count come from the database and not from rows the table object still
    // remembers.
    norms->refresh();
    EXPECT_EQ(norms->recordCount(), rows);  // no row without its norm record was left behind
}
