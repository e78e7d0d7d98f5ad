#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTest>

#include "charts/Charts.h"
#include "charts/testsupport/ChartLabels.h"
#include "framework/testsupport/DefaultLocale.h"

using charts::testsupport::axisNumbers;

namespace {

class ChartsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "charts_test";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
    }
};

}  // namespace

TEST_F(ChartsTest, ProfilePointsColoursAndLevels) {
    charts::ProfileChart chart;
    chart.setScales({QStringLiteral("L"), QStringLiteral("F"), QStringLiteral("K"),
                     QStringLiteral("Hs")});
    chart.setValues({50, 62.5, 40, 71});
    chart.setPointColors({Qt::red, QColor(), Qt::blue});
    chart.setLevelLines({30, 70});
    chart.setRange(20, 100, 9);

    EXPECT_EQ(chart.values(), (QList<double>{50, 62.5, 40, 71}));
    const auto colourOf = [&](int i) {
        return chart.series()->pointConfiguration(i).value(QXYSeries::PointConfiguration::Color);
    };
    EXPECT_EQ(colourOf(0).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(colourOf(1).isValid());  // keeps the line's colour
    EXPECT_EQ(colourOf(2).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(colourOf(3).isValid());
    ASSERT_EQ(chart.levelSeries().size(), 2);
    EXPECT_EQ(chart.levelSeries()[1]->points(),
              (QList<QPointF>{QPointF(-0.5, 70), QPointF(3.5, 70)}));
    // The lowest label is 20; the axis reaches a little below it for the points drawn there.
    EXPECT_EQ(chart.axisY()->tickAnchor(), 20);
    EXPECT_LE(chart.axisY()->min(), 20);
    EXPECT_GT(chart.axisY()->min(), 15);
    EXPECT_EQ(chart.axisY()->tickCount(), 9);

    // New values keep the colours by position; more scales stretch the level lines.
    chart.setScales({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                     QStringLiteral("d"), QStringLiteral("e")});
    chart.setValues({1, 2, 3, 4, 5});
    EXPECT_EQ(colourOf(2).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(chart.levelSeries()[0]->points().last(), QPointF(4.5, 30));
    chart.setLevelLines({});
    EXPECT_TRUE(chart.levelSeries().isEmpty());

    // The marked point is drawn larger and keeps its colour; marking another unmarks it.
    const auto sizeOf = [&](int i) {
        return chart.series()->pointConfiguration(i).value(QXYSeries::PointConfiguration::Size);
    };
    chart.setMarkedPoint(2);
    EXPECT_GT(sizeOf(2).toDouble(), chart.series()->markerSize());
    EXPECT_EQ(colourOf(2).value<QColor>(), QColor(Qt::blue));
    chart.setMarkedPoint(4);
    EXPECT_FALSE(sizeOf(2).isValid());
    EXPECT_TRUE(sizeOf(4).isValid());
    chart.setValues({1, 2});  // the mark stays with its index, shown again when it returns
    EXPECT_EQ(chart.markedPoint(), 4);
    chart.setMarkedPoint(-1);
    EXPECT_EQ(chart.markedPoint(), -1);
}

// At its smallest, a profile keeps its scale labels apart and every point whole, those at the
// first and last scale and at both ends of the value range included.
TEST_F(ChartsTest, ProfileAtItsMinimumSizeShowsEveryPointWholeAndEveryLabelApart) {
    const QStringList scales = {"Do", "Cs", "Sy", "Sp", "Sa", "Wb", "Re", "So", "Sc",
                                "To", "Gi", "Cm", "Ac", "Ai", "Ie", "Py", "Fx", "Fe"};
    const struct {
        const char* what;
        double min, max;
        int ticks;
        double markerSize;
    } cases[] = {{"T scores", 20, 80, 7, 11}, {"wide T range", -80, 120, 11, 11},
                 {"stens", 1, 10, 10, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        charts::ProfileChart chart;
        chart.setScales(scales);
        chart.series()->setMarkerSize(c.markerSize);
        QList<double> values;
        for (int i = 0; i < scales.size(); ++i) values << (i % 2 ? c.max : c.min);
        chart.setValues(values);
        chart.setRange(c.min, c.max, c.ticks);
        chart.resize(chart.minimumSizeHint());
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();

        const QRectF plot = chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea()))
                                .boundingRect();
        const double reach = c.markerSize / 2;
        for (int i = 0; i < scales.size(); ++i) {
            const QPoint p = chart.pointPosition(i);
            EXPECT_GE(p.x() - reach, plot.left() - 0.5) << scales[i].toStdString();
            EXPECT_LE(p.x() + reach, plot.right() + 0.5) << scales[i].toStdString();
            EXPECT_GE(p.y() - reach, plot.top() - 0.5) << scales[i].toStdString();
            EXPECT_LE(p.y() + reach, plot.bottom() + 0.5) << scales[i].toStdString();
        }
        // The value labels stay at the values asked for.
        EXPECT_EQ(chart.axisY()->tickAnchor(), c.min);
        EXPECT_DOUBLE_EQ(chart.axisY()->tickInterval(), (c.max - c.min) / (c.ticks - 1));
        const QFontMetrics fm(chart.axisX()->labelsFont());
        for (const QString& s : scales)
            EXPECT_LT(fm.horizontalAdvance(s), plot.width() / scales.size()) << s.toStdString();
    }
}

TEST_F(ChartsTest, RepeatedAbbreviationsKeepTheirColumns) {
    charts::ProfileChart chart;
    chart.setScales({QStringLiteral("A"), QStringLiteral("A"), QString(), QString()});
    EXPECT_EQ(chart.axisX()->count(), 4);
    EXPECT_EQ(chart.scales(),
              (QStringList{QStringLiteral("A"), QStringLiteral("A"), QString(), QString()}));
}

TEST_F(ChartsTest, ClickOnAPointReportsItsIndex) {
    charts::ProfileChart chart;
    chart.setScales({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    chart.setValues({10, 80, 40});
    chart.setRange(0, 100);
    chart.resize(600, 400);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QSignalSpy spy(&chart, &charts::ProfileChart::pointClicked);
    for (int i : {1, 2, 0}) {
        QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, chart.pointPosition(i));
    }
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[1][0].toInt(), 2);
    EXPECT_EQ(spy[2][0].toInt(), 0);
}

TEST_F(ChartsTest, BarsArePaged) {
    charts::PagedBarChart chart(10);
    QStringList labels;
    QList<double> values;
    for (int i = 0; i < 25; ++i) {
        labels << QString::number(i + 1);
        values << i * 2;
    }
    chart.setData(labels, values);
    EXPECT_EQ(chart.pageCount(), 3);
    EXPECT_EQ(chart.page(), 0);
    EXPECT_EQ(chart.pageLabels().first(), QStringLiteral("1"));
    EXPECT_EQ(chart.axisY()->max(), 48);  // the whole data, on every page

    QSignalSpy pages(&chart, &charts::PagedBarChart::pageChanged);
    EXPECT_TRUE(chart.nextPage());
    EXPECT_TRUE(chart.nextPage());
    EXPECT_FALSE(chart.nextPage());
    EXPECT_EQ(pages.size(), 2);
    EXPECT_EQ(chart.pageLabels(), (QStringList{"21", "22", "23", "24", "25"}));
    EXPECT_EQ(chart.pageValues(), (QList<double>{40, 42, 44, 46, 48}));
    EXPECT_EQ(chart.axisX()->count(), 5);
    EXPECT_EQ(chart.axisY()->max(), 48);

    chart.setPage(-4);
    EXPECT_EQ(chart.page(), 0);
    EXPECT_FALSE(chart.previousPage());

    // Fewer data: the page falls back into range.
    chart.setPage(2);
    chart.setData(labels.mid(0, 5), values.mid(0, 5));
    EXPECT_EQ(chart.pageCount(), 1);
    EXPECT_EQ(chart.page(), 0);
    chart.setData({}, {});
    EXPECT_EQ(chart.pageCount(), 1);
    EXPECT_TRUE(chart.pageValues().isEmpty());
}

// Labels that do not fit their columns stand upright rather than being cut short; with room
// enough they lie flat again.
TEST_F(ChartsTest, BarLabelsTooWideForTheirColumnsStandUpright) {
    charts::PagedBarChart chart(14);
    QStringList labels;
    for (int i = 0; i < 14; ++i) labels << QStringLiteral("SOM%1").arg(i);
    chart.setData(labels, QList<double>(14, 50.0));
    for (const auto& [width, angle] : {std::pair{420, -90}, std::pair{1400, 0}, std::pair{420, -90}}) {
        chart.resize(width, 300);
        chart.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return chart.axisX()->labelsAngle() == angle; })) << width;
        EXPECT_EQ(chart.axisX()->labelsAngle(), angle) << width;
    }
}

// With a bound on the steps: round steps from 0, few enough for their labels: a type axis up to
// 19.5 steps by 2, a percentage axis from -100.5 to 100.5 by 25, thirteen items by 2 when eleven
// steps fit; a later range is stepped anew.
TEST_F(ChartsTest, WholeNumberLabelsWithBoundedSteps) {
    const struct {
        double min, max;
        int maxSteps;
        double interval;
    } cases[] = {{0, 5, 10, 1},      {0, 10, 10, 1},      {0, 19.5, 10, 2},
                 {0, 13, 11, 2},     {0, 22, 11, 2},      {0, 100.5, 10, 20},
                 {-100.5, 100.5, 10, 25}, {0, 100, 11, 10}, {0, 2000, 10, 200}};
    for (const auto& c : cases) {
        QValueAxis axis;
        axis.setRange(c.min, c.max);
        charts::setWholeNumberLabels(&axis, c.maxSteps);
        EXPECT_EQ(axis.labelFormat(), QStringLiteral("%d"));
        EXPECT_EQ(axis.tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(axis.tickAnchor(), 0);
        EXPECT_EQ(axis.tickInterval(), c.interval) << c.min << ".." << c.max;
    }
    QValueAxis axis;
    axis.setRange(0, 10);
    charts::setWholeNumberLabels(&axis, 10);
    axis.setRange(0, 100.5);
    EXPECT_EQ(axis.tickInterval(), 20);

    // Drawn: the percentage axis of a bar chart labels every quarter.
    charts::PagedBarChart chart(3);
    chart.setData({"a", "b"}, {50, -50});
    chart.setRange(-100.5, 100.5);
    charts::setWholeNumberLabels(chart.axisY(), 10);
    EXPECT_EQ(axisNumbers(chart, Qt::Vertical),
              (QStringList{"100", "75", "50", "25", "0", "-25", "-50", "-75", "-100"}));
}

TEST_F(ChartsTest, BarsKeepTheirOwnColours) {
    charts::PagedBarChart chart(4);
    chart.setData({"a", "b", "c", "d"}, {5, 6, 7, 8}, {Qt::red, Qt::green, Qt::red, Qt::blue});
    auto* stacked = qobject_cast<QStackedBarSeries*>(chart.barSeries());
    ASSERT_NE(stacked, nullptr);
    const QList<QBarSet*> sets = stacked->barSets();
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0]->color(), QColor(Qt::red));
    EXPECT_EQ((QList<double>{sets[0]->at(0), sets[0]->at(1), sets[0]->at(2), sets[0]->at(3)}),
              (QList<double>{5, 0, 7, 0}));
    EXPECT_EQ(sets[2]->color(), QColor(Qt::blue));
    EXPECT_EQ(sets[2]->at(3), 8);
}

TEST_F(ChartsTest, AxisHelpers) {
    QChart chart;
    EXPECT_EQ(charts::valueAxis(&chart, Qt::Vertical), nullptr);
    charts::setAxisRange(&chart, Qt::Vertical, 0, 10);  // no axis: nothing happens
    auto* y = new QValueAxis;
    chart.addAxis(y, Qt::AlignLeft);
    charts::setAxisRange(&chart, Qt::Vertical, -5, 15, 5);
    EXPECT_EQ(charts::valueAxis(&chart, Qt::Vertical), y);
    EXPECT_EQ(y->min(), -5);
    EXPECT_EQ(y->max(), 15);
    EXPECT_EQ(y->tickCount(), 5);
    EXPECT_EQ(charts::valueAxis(&chart, Qt::Horizontal), nullptr);
}

// Whole-number labels stand at whole, distinct values: the tick count is kept where its ticks
// fall on whole values, else the roundest step that shows no more labels.
TEST_F(ChartsTest, WholeNumberLabelsAreWholeAndDistinct) {
    const struct {
        double min, max;
        int ticks;
        QStringList labels;  // from the top down
    } cases[] = {
        {0, 1, 5, {"1", "0"}},
        {0, 120, 5, {"120", "90", "60", "30", "0"}},
        {0, 105, 8, {"105", "90", "75", "60", "45", "30", "15", "0"}},
        {0, 37, 5, {"30", "20", "10", "0"}},
        {-11, 10, 5, {"10", "5", "0", "-5", "-10"}},
        {0.5, 3.5, 5, {"3", "2", "1"}},
    };
    for (const auto& c : cases) {
        charts::PagedBarChart chart(3);
        chart.setData({"a", "b"}, {0, 0});
        charts::setWholeNumberLabels(chart.axisY());
        chart.setRange(c.min, c.max, c.ticks);
        EXPECT_EQ(axisNumbers(chart, Qt::Vertical), c.labels) << c.min << ".." << c.max;
    }

    // A bar chart of zeros fits 0..1 and labels its ends only.
    charts::PagedBarChart empty(3);
    charts::setWholeNumberLabels(empty.axisY());
    empty.setData({"a", "b", "c"}, {0, 0, 0});
    EXPECT_EQ(axisNumbers(empty, Qt::Vertical), (QStringList{"1", "0"}));
    empty.setData({"a", "b", "c"}, {2, 0, 0});  // a new range is labelled anew
    EXPECT_EQ(axisNumbers(empty, Qt::Vertical), (QStringList{"2", "1", "0"}));

    // Horizontal bars of correlations from -101 to 100.
    QChartView bars;
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QString());
    *set << 30 << -20;
    series->append(set);
    charts::addHorizontalBars(bars.chart(), series, {"x", "y"}, -101, 100);
    EXPECT_EQ(axisNumbers(bars, Qt::Horizontal), (QStringList{"-100", "-50", "0", "50", "100"}));
}

// Bars' value labels with fractions read as the grids beside them do in the Russian interface.
TEST_F(ChartsTest, BarValueLabelsUseTheInterfacesDecimalSeparator) {
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    QChartView view;
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Вклад"));
    *set << 9.891 << 42;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(3);
    charts::addHorizontalBars(view.chart(), series, {QStringLiteral("A"), QStringLiteral("B")}, 0, 100);
    view.resize(480, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    const QStringList texts = charts::testsupport::drawnTexts(view.chart());
    EXPECT_TRUE(texts.contains(QStringLiteral("9,89"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("9.89"))) << texts.join(u'|').toStdString();
}

// A bar chart's fixed range with whole steps labels its ticks as whole numbers, as the grids
// beside it write them (no "100.0" with a point in the Russian interface).
TEST_F(ChartsTest, FixedWholeStepsReadAsWholeNumbers) {
    charts::PagedBarChart chart(4);
    chart.setRange(0, 100, 6);
    chart.setData({QStringLiteral("A"), QStringLiteral("B")}, {40, 60});
    EXPECT_EQ(axisNumbers(chart, Qt::Vertical),
              (QStringList{"100", "80", "60", "40", "20", "0"}));
}
