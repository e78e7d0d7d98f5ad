/*
 * Checks the chart's percentages, colours, area pieces and point positions, and the text of the
 * printed report. The chart tests work on real series and view coordinates, so the position test
 * has to wait until its window is exposed. The report test saves a PDF and reads it back as text,
 * and is skipped where the extraction tool is absent.
 */
#include "FerlinChart.h"

#include <QAreaSeries>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "UnitRep.h"
#include "framework/testsupport/TestInstallation.h"

using namespace ferlin;

namespace {

FerlinScores allTrue()
{
    Answers a;
    a.fill(kTrue);
    return ScoreAnswers(a);  // 7 2 6 2 6 8 26
}

}  // namespace

TEST(FerlinChart, PercentagesOfTheScaleMaxima)
{
    const QList<double> v = chartPercentages(allTrue());
    ASSERT_EQ(v.size(), 7);
    // Index 0 and index 5 are ordinary scales over 9; index 6 is the total and must use 46
    // instead.
    EXPECT_DOUBLE_EQ(v[0], 700.0 / 9);
    EXPECT_DOUBLE_EQ(v[5], 800.0 / 9);
    EXPECT_DOUBLE_EQ(v[6], 2600.0 / 46);
}

// Multicoloured points come out the same on every drawing; the plain chart is one area.
TEST(FerlinChart, ColoursAreRepeatable)
{
    const QList<QColor> multi = chartColors(true);
    EXPECT_EQ(multi, chartColors(true));
    EXPECT_EQ(multi.size(), 7);
    EXPECT_NE(multi[0], multi[1]);
    for (const QColor& c : chartColors(false)) EXPECT_EQ(c, QColor(0xA6, 0xCA, 0xF0));

    TFerlinChart chart;
    chart.setValues(chartPercentages(allTrue()), chartColors(false));
    // Counts area series alone: the cast yields null for the two scatter series that every drawing
    // adds.
    auto areas = [&] {
        int n = 0;
        for (QAbstractSeries* s : chart.chart()->series()) n += qobject_cast<QAreaSeries*>(s) != nullptr;
        return n;
    };
    // Seven equal colours count as one colour, so the area is not split.
    EXPECT_EQ(areas(), 1);
    // Marked before the second setValues, to show that a redraw with enough values keeps the
    // selection.
    chart.setMarked(3);
    chart.setValues(chartPercentages(allTrue()), multi);
    EXPECT_EQ(areas(), 6);  // a piece from each point to the next
    EXPECT_EQ(chart.marked(), 3);
}

TEST(FerlinReport, ScoresLevelsAndTheNearestProfilesLevelText)
{
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    Answers a;
    a.fill(kRatherTrue);
    a[2] = kFalse;  // total 27
    const FerlinScores s = ScoreAnswers(a);
    UnitC0mm0n::ReportSubject subject{QStringLiteral("Петрова Анна"), QString(), QStringLiteral("ж"),
                                      QStringLiteral("01.02.1990"), QStringLiteral("34"),
                                      QStringLiteral("05.03.2024")};
    // The stub profile has r = 0.5 and a mixed-case name; the report is expected to print them as
    // 50,0% and in capitals.
    TFormRep rep(subject, s,
                 NearestTypicalText{{QStringLiteral("Гибкий тип"), 0.5, QStringLiteral("Описание типа")},
                                    QStringLiteral("Текст среднего уровня")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    // Collapses line breaks and runs of spaces, so a phrase wrapped in the PDF still matches.
    const QString text = testsupport::pdfText(pdf).simplified();
    for (const QString& want :
         {QStringLiteral("СЫРЫЕ БАЛЛЫ"), QStringLiteral("Шкала Пл 7 (Высокий уровень)"),
          QStringLiteral("Шкала ОУ 27 (Средний уровень)"),
          QStringLiteral("Наиболее близкий стандартный профиль: ГИБКИЙ ТИП"),
          QStringLiteral("Корреляция - 50,0%"), QStringLiteral("Текст среднего уровня")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
}

// At its smallest size every point, at 0 % and at 100 % too, is drawn whole inside the plot.
TEST(FerlinChart, PointsAreWholeAtTheSmallestSize)
{
    TFerlinChart chart;
    chart.resize(chart.minimumSize());
    // The first point is at 0 and the last at 100, which puts two opposite corners of the plot to
    // the test.
    chart.setValues({0, 100, 50, 100, 0, 33, 100}, chartColors(false));
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    // The plot area is brought into view coordinates, the same ones pointPosition returns.
    const QRectF plot =
        chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea())).boundingRect();
    // Must follow the marker size set in redraw.
    const double reach = 9 / 2.0;  // the point markers' half size
    for (int i = 0; i < 7; ++i) {
        const QPoint p = chart.pointPosition(i);
        // The half pixel allows for pointPosition being rounded to whole pixels.
        EXPECT_GE(p.y() - reach, plot.top() - 0.5) << i;
        EXPECT_LE(p.y() + reach, plot.bottom() + 0.5) << i;
        EXPECT_GE(p.x() - reach, plot.left() - 0.5) << i;
        EXPECT_LE(p.x() + reach, plot.right() + 0.5) << i;
    }
}
