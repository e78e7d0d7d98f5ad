/*
 * Checks the text outputs without tables or dialogs: samples built in memory go through the real
 * export writer into a temporary file, which is read back and compared line by line. The other
 * tests call the question copy and the answer reader directly. Wherever answers are encoded or
 * decoded, the same coding is used, so new, older, blank and short forms are judged against the
 * same codes.
 */
#include "framework/windows/QuestOutputs.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "text/Codepage.h"

using namespace quest;
using UnitC0mm0n::CardSampleOf;
using UnitC0mm0n::SampleSubject;
using UnitC0mm0n::TextContent;
using UnitC0mm0n::TextFileWriter;

namespace {

const PairCoding kFour{4, 68};  // three answers and "unanswered", 6 items here

// Twelve card fields in the order of the exported line; the subject number must come first, since
// the row count is printed right after it.
QVariantList card(int noSbj, const QString& fio, const QString& note) {
    return {qlonglong(noSbj), fio, QStringLiteral("ж"), QDate(1980, 3, 15), 1, 0, 0, 0, 0, 0,
            note, QStringLiteral("0000")};
}

// Resp has to stand at index 3, where PairCodeRowLine reads it; the scale bytes follow at index 4.
QVariantList row(int noT, const QByteArray& resp, const QByteArray& scales = {}) {
    return {qlonglong(noT), QDate(2024, 5, 17), qlonglong(6), resp, scales};
}

// What the export writes for the sample, as lines; nothing when it reports Nothing.
QStringList exportLines(const QVector<SampleSubject>& subjects, TextContent* content) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.eys"));
    TextFileWriter out(path);
    EXPECT_TRUE(out.open());
    *content = UnitC0mm0n::WriteCardExport(CardSampleOf(subjects), QStringLiteral("TormicExport"),
                                           PairCodeRowLine(6, kFour, 3), out);
    // With nothing to write the writer is cancelled, and the file must not exist afterwards.
    if (*content == TextContent::Nothing) {
        out.cancel();
        EXPECT_FALSE(QFile::exists(path));
        return {};
    }
    EXPECT_TRUE(out.commit());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = text::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());  // every line ends with CR LF
    return lines;
}

}  // namespace

TEST(QuestExport, WritesOnlySubjectsWithRowsAndCountsThemInTheHeader) {
    // Items 1..6: Да, Нет, Не могу выбрать, open, Да, open.
    const QByteArray resp = EncodePairCode(Codes{1, 2, 3, 4, 1, 4}, kFour);
    QByteArray scaleRow = resp;
    // The mark replaces byte 1 of otherwise ordinary answers, so this row must be exported as
    // scale values.
    scaleRow[1] = UnitC0mm0n::kScaleRowMark;
    // Each scale value is expected one higher than stored: 4 comes out as 5, 19 as 20, and the
    // untouched third word as 1.
    QByteArray scales(66, '\0');
    scales[2] = 4;   // word 1
    scales[4] = 19;  // word 2
    // The first card has a "~" in its name and CR LF in its note, which become one and two blanks;
    // an empty note comes out as one blank. The second subject has no rows, so it gets no line and
    // the header says 2.
    const QVector<SampleSubject> subjects = {
        {card(3, QStringLiteral("Иванов~Иван~И"), QStringLiteral("строка1\r\nстрока2")),
         {row(7, resp), row(8, scaleRow, scales)}},
        {card(4, QStringLiteral("Без строк"), QString()), {}},
        {card(5, QStringLiteral("Петров"), QString()), {row(9, BlankPairCode(6, kFour))}},
    };
    TextContent content{};
    const QStringList lines = exportLines(subjects, &content);
    EXPECT_EQ(content, TextContent::Written);
    const QStringList expected = {
        QStringLiteral("TormicExport 2"),
        QStringLiteral("3~2~Иванов Иван И~ж~15.03.1980~1~0~0~0~0~0~строка1  строка2~0000"),
        QStringLiteral("7~17.05.2024~6~1~2~3~ ~1~ "),
        QStringLiteral("8~17.05.2024~6~5~20~1~") + QChar(0x043E),
        QStringLiteral("5~1~Петров~ж~15.03.1980~1~0~0~0~0~0~ ~0000"),
        QStringLiteral("9~17.05.2024~6~ ~ ~ ~ ~ ~ "),
    };
    EXPECT_EQ(lines, expected);
}

TEST(QuestExport, NothingToWriteMakesNoFile) {
    TextContent content{};
    // Two ways to have nothing: a subject without rows, then no subjects at all.
    EXPECT_TRUE(exportLines({{card(4, QStringLiteral("Без строк"), QString()), {}}}, &content)
                    .isEmpty());
    EXPECT_EQ(content, TextContent::Nothing);
    exportLines({}, &content);
    EXPECT_EQ(content, TextContent::Nothing);
}

TEST(QuestOutputs, QuestionnaireCopyNumbersEachItemWithItsAnswers) {
    const QStringList lines =
        QstnCopyLines(QStringLiteral("  Tormi-Вопросы"), {QStringLiteral("Первый"),
                      QStringLiteral("Второй")}, QStringLiteral("     Да    Нет"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("  Tormi-Вопросы"), QString(),
                                  QStringLiteral("  1. Первый"), QStringLiteral("     Да    Нет"),
                                  QStringLiteral("  2. Второй"), QStringLiteral("     Да    Нет")}));
}

// The distribution reads a stored answer by the scoring's rule, whatever the form of the row.
TEST(QuestOutputs, DistributionReaderDecodesBothFormsAndDamageAsOpen) {
    const auto read = RespReader(6, kFour);
    EXPECT_EQ(read(EncodePairCode(Codes{1, 2, 3, 4, 1, 4}, kFour)),
              (std::vector<quint8>{1, 2, 3, 0, 1, 0}));
    // The older form: two codes per byte in its halves; 5 is no code.
    EXPECT_EQ(read(QByteArray("\x12\x35\x44", 3)), (std::vector<quint8>{1, 2, 3, 0, 0, 0}));
    // A short Resp leaves the rest open.
    EXPECT_EQ(read(QByteArray("a")), (std::vector<quint8>{1, 1, 0, 0, 0, 0}));
}
