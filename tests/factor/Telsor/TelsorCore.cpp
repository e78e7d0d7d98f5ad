/*
 * Turns the stens of the sixteen factors into signed values for the quality profile, words those
 * values for the screen and the report, and holds the colour list of the bars. The table behind
 * qualityPositions() fixes the order: a position selects its group by p / 4, its factor by
 * abbreviation and its texts directly. qualityValue() goes through qualityFactor() to find the
 * sten, and qualityReportMemo() builds on both the table and those values. Tables are
 * function-local statics, built on first use and then shared by reference.
 */
#include "TelsorCore.h"

#include <cstdlib>

#include "FactorDefs.h"
#include "text/Colors.h"

namespace telsor {

// Row order carries meaning: rows 0-3 are group 0, rows 4-7 group 1 and so on, so moving a row
// changes its group, heading and colour. In a reversed row the low texts still describe the
// negative value, which there comes from a high sten: L at sten 8 gives 5 - 8 = -3 and reads as
// "Подозрительность".
const QVector<QualityPosition>& qualityPositions() {
    static const QVector<QualityPosition> p = {
        {"C", " C", "Эмоц. неустойчивость", "Эмоц. устойчивость,",
         "Эмоциональная неустойчивость, невротизация, утомляемость",
         "Эмоциональная устойчивость, самообладание, работоспособность", false},
        {"L", " L", "Подозрительность", "Доверчивость", "Подозрительность, эгоцентричность",
         "Дружелюбность, уживчивость", true},
        {"O", " O", "Тревожность", "Спокойствие", "Тревожность, депрессивность",
         "Спокойствие, безмятежность", true},
        {"Q4", "Q4", "Напряженность", "Расслабленность", "Психическое напряжение, раздражительность",
         "Психическая релаксация, расслабленность ", true},
        {"Q3", "Q3", "Низкий самоконтроль", "Высокий самоконтроль", "Низкий самоконтроль, импульсивность",
         "Высокий самоконтроль, организованность ", false},
        {"E", " E", "Подчиненность", "Властность", "Подчинённость, уступчивость",
         "Властность, независимость", false},
        {"G", " G", "Непостоянство", "Ответственность", "Непостоянство, небрежность",
         "Ответственность, добросовестность", false},
        {"H", " H", "Робость", "Смелость", "Робость, осторожность", "Смелость, риск, уверенность", false},
        {"A", " A", "Отчужденность", "Общительность", "Замкнутость, обособленность",
         "Общительность, доброжелательность", false},
        {"F", " F", "Пессимизм", "Оптимизм", "Озабоченность, пессимизм", "Оптимизм, беспечность", false},
        {"I", "  I", "Жестокость", "Мягкосердечие", "Суровость, несентиментальность",
         "Мягкосердечие, эмпатия", false},
        {"Q2", "Q2", "Зависимоть от группы", "Самостоятельность", "Внушаемость, зависимость от группы",
         "Самостоятельность, самодостаточность ", false},
        {"B", " B", "Низкий интеллект", "Высокий интеллект", "Низкий интеллект", "Высокий интеллект", false},
        {"M", " M", "Практичность", "Мечтательность", "Практичность, прагматичность",
         "Мечтательность, идеалистичность", false},
        {"N", " N", "Прямолинейность", "Дипломатичность", "Прямолинейность, наивность, простота",
         "Проницательность, дипломатичность", false},
        {"Q1", "Q1", "Консерватизм", "Гибкость", "Консерватизм, морализация", "Либерализм, гибкость",
         false},
    };
    return p;
}

// A group outside 0..3 gives an empty name, because value() does not index past the list.
QString qualityGroupName(int g) {
    static const QStringList names = {QStringLiteral("ЭМОЦИОНАЛЬНЫЕ"), QStringLiteral("ВОЛЕВЫЕ"),
                                      QStringLiteral("КОММУНИКАТИВНЫЕ"),
                                      QStringLiteral("ИНТЕЛЛЕКТУАЛЬНЫЕ")};
    return names.value(g);
}

// The group is clamped to 0..3, so a number outside picks the nearest group's pair. Column 0 is
// the negative colour, column 1 the positive one. The numbers are blue-green-red: 0xF0CAA6 has
// blue F0, green CA and red A6, and must be converted before it becomes a QColor.
qint64 qualityGroupColour(int g, bool positive) {
    using namespace text;
    static const qint64 colours[kGroups][2] = {
        {clMaroon, clRed}, {clGreen, clTeal}, {clPurple, clFuchsia}, {clBlue, 0xF0CAA6}};
    return colours[std::clamp(g, 0, kGroups - 1)][positive ? 1 : 0];
}

// Goes by abbreviation, since positions and the adult order differ. An abbreviation missing from
// that order gives -1.
int qualityFactor(int p) { return factor::adultOrder().indexOf(qualityPositions().value(p).factor); }

// A missing sten counts as 0, so an empty list yields -5 for an ordinary factor and 5 for a
// reversed one, not a neutral 0. Callers that may have no answers must test for that first.
int qualityValue(int p, const QVector<int>& stens) {
    const int sten = stens.value(qualityFactor(p));
    return qualityPositions().value(p).reversed ? 5 - sten : sten - 5;
}

// Takes v as given, without checking it against the stens; p must be 0..15 because it indexes the
// table. The label brings its own padding, so L with 3 gives "Фактор  L^ 3" with two blanks.
QString qualityExplanation(int p, int v) {
    const QualityPosition& q = qualityPositions()[p];
    return QStringLiteral("\r\n") + qualityGroupName(qualityGroup(p)) +
           QStringLiteral(" КАЧЕСТВА: Фактор ") + q.label + QStringLiteral("^ ") +
           QString::number(v) + QStringLiteral("\r\n") + (v <= 0 ? q.longLow : q.longHigh);
}

QString qualityReportMemo(const QVector<int>& stens) {
    QString memo;
    for (int g = 0; g < kGroups; ++g) {
        memo += QStringLiteral("\r\n") + qualityGroupName(g) + QStringLiteral(" КАЧЕСТВА\r\n");
        for (int p = 4 * g; p < 4 * g + 4; ++p) {
            const int v = qualityValue(p, stens);
            // Group 0 skips this test and lists its four factors even at 0. Elsewhere E at sten 7
            // (value 2) is left out, while M at sten 1 (value -4) stays.
            if (g > 0 && std::abs(v) < 3) continue;
            const QualityPosition& q = qualityPositions()[p];
            memo += QStringLiteral("Фактор ") + q.label + QStringLiteral("^ (") +
                    QString::number(v) + QStringLiteral(")    ") + (v <= 0 ? q.longLow : q.longHigh) +
                    QStringLiteral("\r\n");
        }
        // Together with the break that opens the next heading this leaves two empty lines between
        // groups; the last group gets no such tail.
        if (g < kGroups - 1) memo += QStringLiteral("\r\n");
    }
    return memo;
}

namespace {

struct Named {
    qint64 colour;
    const char* name;
};

// The place in this list is the palette index: BarPalette's defaults 1, 2 and 8 mean maroon, green
// and silver. Inserting or moving an entry would shift the meaning of indices already chosen, so
// additions belong at the end.
const QVector<Named>& namedColours() {
    using namespace text;
    static const QVector<Named> list = {
        {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
        {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
        {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
        {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
        {clMedGray, "clMedGray"}, {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
        {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
        {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
        {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
        {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
        {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
        {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
        {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
        {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {clGradientInactiveCaption, "clGradientInactiveCaption"},
        {clMenuHighlight, "clMenuHighlight"}, {clMenuBar, "clMenuBar"},
    };
    return list;
}

}  // namespace

const QVector<qint64>& paletteColours() {
    // The lambda runs once and copies the colours in list order, which keeps an index here equal
    // to the one paletteColourName() takes.
    static const QVector<qint64> colours = [] {
        QVector<qint64> out;
        for (const Named& n : namedColours()) out << n.colour;
        return out;
    }();
    return colours;
}

// The identifier is passed to colorCaption() for the displayed name; an index outside the list
// gives a null string.
QString paletteColourName(int index) {
    const QVector<Named>& list = namedColours();
    return index >= 0 && index < list.size() ? text::colorCaption(QString::fromLatin1(list[index].name))
                                             : QString();
}

}  // namespace telsor
