/*
 * Composes the printed report of one subject entirely in the constructor: the subject's data, the
 * sphere profile in percent, the sums of the single ratings, and for each sphere the distribution
 * of raw scores over the sample. The order of the calls on QuickRep1 is the order on paper. The
 * helpers return charts without an owner, and addChart both places them and records them for the
 * destructor to delete.
 */
#include "HestorReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalStackedBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "HestorText.h"
#include "charts/Charts.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace hestor {

namespace {

QColor colour(quint32 bgr) { return UnitC0mm0n::ToQColor(bgr); }

// Bars each in its own colour: one stacked set per bar, its value at its own category.
template <typename Series>
Series* colouredBars(const QList<double>& values, const QList<QColor>& colours) {
    // A bar set has one colour, hence a set per bar. For three values the second set holds 0, v,
    // 0, and stacking zeros leaves each bar at its own height. The colours list must be at least
    // as long as the values.
    auto* series = new Series;
    for (int i = 0; i < values.size(); ++i) {
        auto* set = new QBarSet(QString());
        for (int j = 0; j < values.size(); ++j) set->append(j == i ? values[i] : 0.0);
        set->setColor(colours[i]);
        set->setBorderColor(colours[i]);
        series->append(set);
    }
    series->setBarWidth(0.9);
    return series;
}

// The series and both axes must belong to the chart before attachAxis can link them. The chart
// then owns them, while the caller has to take the chart itself.
QChart* verticalChart(const QString& title, QAbstractBarSeries* series, const QStringList& labels,
                      double max, const QString& xTitle, const QString& yTitle) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTitleText(xTitle);
    auto* y = new QValueAxis;
    y->setRange(0, max);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(yTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

}  // namespace

TFormRep::TFormRep(const UnitC0mm0n::ReportSubject& subject, const HestorScores& scores,
                   const SphereSample& sample)
    : QuickRep1(QStringLiteral("Опросник профессиональной готовности")) {
    UnitC0mm0n::AddSubjectBand(QuickRep1, subject);

    // The profile: sphere 1 at the top.
    QList<double> values;
    QList<QColor> colours;
    QStringList labels;
    // Categories are drawn from the bottom up, so the spheres are appended in reverse.
    for (int s = kSphereCount; s >= 1; --s) {
        // A sphere without ratings gets a zero bar, with black as its colour. Otherwise the score
        // becomes a share of the maximum: half of kSphereMax gives 50.
        const bool rated = scores.ratingCounts[s - 1] >= 1;
        values << (rated ? scores.sphere[s - 1] * 100.0 / kSphereMax : 0.0);
        colours << (rated ? colour(SphereColors(s).normal) : QColor(Qt::black));
        labels << sphereName(s);
    }
    // Chart titles go into the text, where a reader of the file finds them.
    report::TextStyle bold;
    bold.bold = true;
    QuickRep1.addText(QStringLiteral("Сферы деятельности"), bold);
    auto* profile = new QChart;
    profile->legend()->hide();
    charts::addHorizontalBars(profile, colouredBars<QHorizontalStackedBarSeries>(values, colours),
                              labels, 0, 100);
    if (QValueAxis* x = charts::valueAxis(profile, Qt::Horizontal))
        x->setTitleText(QStringLiteral("% к макс значению"));
    addChart(profile, 60);

    QList<double> sums;
    QList<QColor> sumColours;
    QStringList sumLabels;
    const QString letters[kRatingCount] = {QStringLiteral("у"), QStringLiteral("о"),
                                           QStringLiteral("п")};
    // The bars stay grouped by sphere. Sphere 1 has the bare letters, sphere 2 the same letters
    // with one blank, sphere 3 with two.
    for (int s = 1; s <= kSphereCount; ++s)
        for (int r = 0; r < kRatingCount; ++r) {
            sums << scores.ratingSums[s - 1][r];
            sumColours << colour(SphereColors(s).normal);
            // Category names must differ: the letter is padded by the sphere's blanks.
            sumLabels << letters[r] + QString(s - 1, QLatin1Char(' '));
        }
    QuickRep1.addText(QStringLiteral("Шкалы"), bold);
    // The sphere names are a single axis title, spaced by hand to stand under their groups, so it
    // has to follow any change in the order of the spheres.
    addChart(
        verticalChart(QString(),
                      colouredBars<QStackedBarSeries>(sums, sumColours), sumLabels, 20,
                      QStringLiteral("Знаки          Техника        Природа     Худ. образ   "
                                     "Человек"),
                      QString()),
        60);

    QuickRep1.addText(QStringLiteral("Распределение сырых баллов по сферам деятельности "));
    for (int s = 1; s <= kSphereCount; ++s) {
        QList<double> bars;
        QList<QColor> barColours;
        QStringList scoreLabels;
        for (int v = 0; v <= kSphereMax; ++v) {
            bars << sample.percentWithScore(s, v);
            barColours << (v == sample.current(s) ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0));
            // Only the tens are readable: 10 prints "10", while 7 becomes seven blanks and 13
            // thirteen, which keeps the category names distinct. Zero counts as a ten, so no label
            // is empty.
            scoreLabels << (v % 10 == 0 ? QString::number(v) : QString(v, QLatin1Char(' ')));
        }
        auto* series = new QBarSeries;
        auto* set = new QBarSet(QString());
        for (double b : bars) set->append(b);
        set->setColor(QColor(0xC0, 0xC0, 0xC0));
        series->append(set);
        series->setBarWidth(1.0);
        // Bars start at score 0, so the current score is also the index of its bar. One set is
        // enough here, as selection alone gives that bar its black. An empty sample selects
        // nothing and prints the bare sphere name as heading.
        if (sample.count() > 0) set->selectBar(sample.current(s));
        set->setSelectedColor(Qt::black);
        QuickRep1.addText(sample.count() > 0 ? sample.title(s) : sphereName(s));
        addChart(verticalChart(QString(), series, scoreLabels, 100,
                                         QStringLiteral("сырой балл"), QStringLiteral("% тестов")),
                           45);
    }
}

// This body runs before the member QuickRep1 is destroyed, so the charts go first, together with
// their series and axes.
TFormRep::~TFormRep() {
    for (QChart* c : charts_) delete c;
}

// Every chart of the report has to pass through here: one given straight to QuickRep1 would be
// missing from charts_, the list the destructor deletes.
void TFormRep::addChart(QChart* chart, double heightMm) {
    charts_.push_back(chart);
    QuickRep1.addChart(chart, heightMm);
}

}  // namespace hestor
