#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "MatricesText.h"
#include "framework/core/UnitC0mm0n.h"

using namespace matrices;

namespace {

ProtocolSubject subject() {
    ProtocolSubject s;
    s.noSbj = 57;
    s.rowPosition = 2;
    s.fio = QStringLiteral("Петров~Петр");
    s.sex = QStringLiteral("м");
    s.bday = QStringLiteral("15.03.2010");
    s.testDate = QStringLiteral("20.05.2024");
    s.age = QStringLiteral("14 лет 2 мес");
    s.attrCaptions = {QStringLiteral("Образование"), QStringLiteral("Профессия"), QString(),
                      QString(), QString(), QString()};
    s.attrValues = {QStringLiteral("среднее"), QString()};
    s.evaluation = {QStringLiteral("Интеллект: 25\r\nЧуть ниже среднего ")};
    return s;
}

// The lines written after the header, decoded.
QStringList writtenLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromUtf8(f.readAll());  // the tests use ASCII and Latin text
    QStringList lines = all.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

// The coloured form: three series in the score and time lines, the item table leaves out the
// unanswered items and names item 19 by its series, the limit and timer lines follow the
// conditions, and empty subject values are one blank.
TEST(MatricesProtocol, ColouredFormLines) {
    Testing t(quilmarVariant(2));
    QByteArray key(36, '2');
    t.setAnswerKey(key);
    t.itemAnswers[0] = '2';
    t.itemAnswers[18] = '5';
    t.itemSeconds[1] = 7;
    t.itemSeconds[19] = 11;
    t.cond.tmLmt[0] = 25;
    t.cond.tmLmtIndex[0] = timeLimitIndex(25);
    t.cond.timerVisible[0] = true;
    t.scoreSeries();
    const QStringList lines = ProtocolLines(t, subject());
    ASSERT_GE(lines.size(), 30);
    EXPECT_EQ(lines[0], "UlbrekCPM RegNo 57    TestNo2");
    EXPECT_EQ(lines[1], "ФИО: Петров~Петр");  // the tilde stays in the protocol
    EXPECT_EQ(lines[5], "14 лет 2 мес");
    EXPECT_EQ(lines[6], "Образование: среднее");
    EXPECT_EQ(lines[7], "Профессия:  ");
    EXPECT_EQ(lines[12], "Комментарий: ");
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "25 мин");
    EXPECT_EQ(lines[15], "+ Таймер");
    EXPECT_EQ(lines[17], "Балл 1 ( 1 0 0 )");
    EXPECT_EQ(lines[18], "Время 18 сек ( 7 11 0 )");
    EXPECT_EQ(lines[19], "Интеллект: 25\r\nЧуть ниже среднего ");
    EXPECT_EQ(lines[22], "Протокол");
    EXPECT_EQ(lines[24], "№\tЗад\tОтв\tПра\tВремя\t");
    EXPECT_EQ(lines[25], "1\tA1\t2\t2\t7");
    EXPECT_EQ(lines[26], "19\tAb7\t5\t2\t11");
    EXPECT_EQ(lines[28], "Выполнено заданий - 2 из 36");

    // No limit and no timer: the limit line reads so and the timer line is absent.
    t.cond.tmLmt[0] = 0;
    t.cond.tmLmtIndex[0] = 0;
    t.cond.timerVisible[0] = false;
    const QStringList plain = ProtocolLines(t, subject());
    EXPECT_EQ(plain[14], "Без ограничений");
    EXPECT_EQ(plain[15], "");
    EXPECT_TRUE(plain[16].startsWith("Балл 1 ("));
}

// The advanced form: a block per set with its timer mark, and an item table whose every row
// has a cell under each of its six titles.
TEST(MatricesProtocol, AdvancedFormSetsAndAlignedColumns) {
    Testing t(quildenVariant());
    t.setAnswerKey(QByteArray(48, '3'));
    t.itemAnswers[2] = '3';
    t.itemAnswers[13] = '1';
    t.itemSeconds[3] = 4;
    t.itemSeconds[14] = 9;
    t.cond.timerVisible = {false, true};
    t.scoreSet(1);
    t.scoreSet(2);
    ProtocolSubject s = subject();
    s.evaluation = {QStringLiteral("Интеллект: I"), QStringLiteral("Интеллект: II")};
    const QStringList lines = ProtocolLines(t, s);
    EXPECT_EQ(lines[0], "APMUlbrek RegNo 57    TestNo2");
    const int first = int(lines.indexOf("Балл1 - 1"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(lines[first + 1], "Время1 - 4 сек");
    EXPECT_EQ(lines[first + 2], "Интеллект: I");
    EXPECT_EQ(lines[first + 4], "+ Таймер2");
    EXPECT_EQ(lines[first + 5], "Балл2 - 0");
    EXPECT_FALSE(lines.contains("+ Таймер1"));
    const int head = int(lines.indexOf("№\tЗад\tПоп\tОтв\tПра\tВремя\t"));
    ASSERT_GT(head, 0);
    EXPECT_EQ(lines[head + 1], "3\t3\t1\t3\t3\t4\t");
    EXPECT_EQ(lines[head + 2], "14\t2\t2\t1\t3\t9\t");
    EXPECT_EQ(lines.size(), head + 3);
    for (int i = head + 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].count('\t'), lines[head].count('\t')) << lines[i].toStdString();
}

TEST(MatricesGrid, RowsOfAnsweredItems) {
    Testing t(quildenVariant());
    t.setAnswerKey(QByteArray(48, '4'));
    t.itemAnswers[12] = '6';
    t.itemSeconds[13] = 2;
    const QList<QStringList> rows = AnswerGridRows(t);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"2", "1 (13)", "6", "4", "2"}));
}

class MatricesExportTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QStringList write(const Testing& t, const QVector<UnitC0mm0n::SampleSubject>& sample, QChar sep,
                      UnitC0mm0n::TextContent* content = nullptr) {
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        UnitC0mm0n::TextFileWriter out(path);
        EXPECT_TRUE(out.open());
        const auto c = WriteMatricesExport(t, UnitC0mm0n::CardSampleOf(sample), sep, out);
        if (content) *content = c;
        if (c == UnitC0mm0n::TextContent::Nothing) {
            out.cancel();
            return {};
        }
        EXPECT_TRUE(out.commit());
        return writtenLines(path);
    }
};

UnitC0mm0n::SampleSubject card(int noSbj, const QString& fio, bool advanced) {
    UnitC0mm0n::SampleSubject s;
    s.card << noSbj << fio << QStringLiteral("m") << QDate(2010, 3, 15) << 1 << 2 << 0 << 0 << 0
           << 0 << QString();
    if (!advanced) s.card << QStringLiteral("00");
    return s;
}

QByteArray seconds(std::initializer_list<std::pair<int, int>> items) {
    std::array<qint16, kSecondsWords> w{};
    for (auto [k, s] : items) w[k] = qint16(s);
    return UnitC0mm0n::WordsToBytes(w.data(), kSecondsWords);
}

// The chosen separator joins the fields and turns into a blank inside a name; an empty note is
// one blank; an unanswered item is written "0" with its key and seconds; subjects without rows
// are left out and the header counts the blocks.
TEST_F(MatricesExportTest, ColouredFormWithChosenSeparator) {
    Testing t(quilmarVariant(2));
    t.setAnswerKey(QByteArray(36, '3'));
    auto a = card(5, QStringLiteral("Ivanov;Ivan"), false);
    a.rows << QVariantList{qint64(11), QDate(2024, 5, 20), 1, QByteArray("4"), seconds({{1, 6}, {2, 3}}),
                           0};
    const auto none = card(6, QStringLiteral("Nobody"), false);
    const QStringList lines = write(t, {a, none}, u';');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "UlbrekCPMExport 1");
    EXPECT_EQ(lines[1], "5;1;Ivanov Ivan;m;15.03.2010;1;2;0;0;0;0; ;00");
    QString row = "11;20.05.2024;1;4;3;6;0;3;3";
    for (int k = 3; k <= 36; ++k) row += ";0;3;0";
    EXPECT_EQ(lines[2], row);
}

// The advanced form splits the answered counts and limits per set and has no status field;
// a sample without rows writes nothing.
TEST_F(MatricesExportTest, AdvancedFormFieldsAndEmptySample) {
    Testing t(quildenVariant());
    t.setAnswerKey(QByteArray(48, '1'));
    auto a = card(7, QStringLiteral("Sidorov"), true);
    a.rows << QVariantList{qint64(3), QDate(2024, 1, 2), 10 * 256 + 36, QByteArray(), seconds({}),
                           qint64(30) * 65536 + 40};
    const QStringList lines = write(t, {a}, u'~');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "7~1~Sidorov~m~15.03.2010~1~2~0~0~0~0~ ");
    EXPECT_TRUE(lines[2].startsWith("3~02.01.2024~10~36~30~40~0~1~0~0~1~0")) << lines[2].toStdString();
    EXPECT_EQ(lines[2].count('~'), 5 + 48 * 3);

    UnitC0mm0n::TextContent content = UnitC0mm0n::TextContent::Written;
    EXPECT_TRUE(write(t, {card(8, QStringLiteral("X"), true)}, u'~', &content).isEmpty());
    EXPECT_EQ(content, UnitC0mm0n::TextContent::Nothing);
}

// The printed protocol's lines and figures: three series close both lists, all times 0 give
// the "less than a second" line, no limit reads so, and the longest item is the first of
// equals; the advanced form numbers set II's items from 1 and ends its axis at 120.
TEST(MatricesReport, LinesCountsAndAxis) {
    Testing t(quilmarVariant(4));
    t.setAnswerKey(QByteArray(36, '1'));
    t.itemAnswers[0] = '1';
    t.itemAnswers[1] = '2';
    t.scoreSeries();
    t.answeredCount = 2;
    ReportContent r = ProtocolReport(t, {QStringLiteral("Интеллект: 5")});
    ASSERT_EQ(r.blocks.size(), 1);
    EXPECT_EQ(r.blocks[0].lines,
              (QStringList{"Балл - 1 (1, 0, 0)", "Общее время - 0 мин 0 сек (0, 0, 0)",
                           "Интеллект: 5", "Мах время менне одной секунды", "без ограничений",
                           "Число заданий 2 из 36"}));
    EXPECT_EQ(r.blocks[0].counts, (std::array<int, 3>{34, 1, 1}));
    EXPECT_EQ(r.axisMax, 2);

    t.itemSeconds[2] = 70;
    t.itemSeconds[5] = 70;
    t.cond.tmLmt[0] = 40;
    t.scoreSeries();
    r = ProtocolReport(t, {});
    EXPECT_EQ(r.blocks[0].lines[3], "Max время - 70 сек (задание - 2)");
    EXPECT_EQ(r.blocks[0].lines[4], "Ограничение - 40 мин");
    EXPECT_EQ(r.axisMax, 60);

    Testing a(quildenVariant());
    a.setAnswerKey(QByteArray(48, '2'));
    a.itemAnswers[14] = '2';
    a.itemSeconds[15] = 119;
    a.scoreSet(2);
    r = ProtocolReport(a, {QStringLiteral("I"), QStringLiteral("II")});
    ASSERT_EQ(r.blocks.size(), 2);
    EXPECT_EQ(r.blocks[0].lines[2], "Мах время менее одной секунды");
    EXPECT_EQ(r.blocks[1].lines[0], "Балл - 1");
    EXPECT_EQ(r.blocks[1].lines[2], "Max время - 119 сек. (задание - 3)");
    EXPECT_EQ(r.blocks[1].lines[3], "II");
    EXPECT_EQ(r.blocks[1].counts, (std::array<int, 3>{35, 1, 0}));
    EXPECT_EQ(r.axisMax, 120);
}
