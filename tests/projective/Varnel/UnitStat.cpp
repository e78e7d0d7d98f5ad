/*
 * Collects the test's indices once, on the first show, and draws them as four bar charts that
 * scroll together. Collecting comes first, because it settles the bars, the means and the scroll
 * range; drawing then rebuilds the visible page from them. The selected position counts over all
 * bars, so drawing subtracts the first visible position from it. A click on a bar comes back
 * through SelectBar, which redraws if the selection moved and passes the bar to the callback.
 */
#include "UnitStat.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "text/ColorsGui.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace varnel {

using namespace UnitC0mm0n;

namespace {

// Position c here belongs to Chart[c], for its title as well as its values. The order is the
// reverse of the printed report's.
const IndexSlot kChartSlot[4] = {UT, UK, SO, VK};

// Bar colours by choice, validity and selection.
QColor barColour(int k, bool valid, bool selected)
{
    // Validity is tested before the choice, so an invalid bar is red for either choice. The
    // hexadecimal values hold blue, green, red from high byte to low: 0x0000FF is bright red and
    // 0x00FFFF yellow.
    if (!valid)
        return text::fromBgr(selected ? 0x0000FF : 0x000080);
    if (k == 0)
        return selected ? text::fromBgr(0x00FF00) : QColor(0, 196, 98);
    return selected ? text::fromBgr(0x00FFFF) : QColor(204, 204, 0);
}

}  // namespace

TFormStat::TFormStat(StatMode mode, const db::Table& sbj, const db::Table& rslt, StatSelect select,
                     QWidget* owner)
    : QDialog(owner), mode_(mode), sbj_(sbj), rslt_(rslt), select_(std::move(select))
{
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int c = 0; c < 4; ++c) {
        auto* chart = new QChart;
        chart->legend()->hide();
        chart->setTitle(StatDesignTitle(kChartSlot[c]));
        chart->setMargins(QMargins(4, 4, 4, 4));
        Chart[c] = new QChartView(chart, this);
        Chart[c]->setObjectName(QStringLiteral("Chart%1").arg(c + 1));
        Chart[c]->setAccessibleName(StatDesignTitle(kChartSlot[c]));
        Chart[c]->setRenderHint(QPainter::Antialiasing);
        Chart[c]->setMinimumSize(400, 220);
        // Two charts to a row: chart 2 goes to row 1, column 0.
        grid->addWidget(Chart[c], c / 2, c % 2);
    }
    root->addLayout(grid, 1);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setAccessibleName(QStringLiteral("Прокрутка"));
    ScrollBar1->setPageStep(kPageSize);
    ScrollBar1->setEnabled(false);
    root->addWidget(ScrollBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Помощь"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn1, &QPushButton::clicked, this, [] {
        ShowHelpTopic(kStatusPosition, ProgramDir, 14);
        SetCurrentDir(ProgramDir);
    });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFormStat::ScrollCharts);
}

int TFormStat::firstShown() const
{
    return ScrollBar1->value();
}

void TFormStat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can be shown again after being hidden; without the flag the same rows would be
    // added to stats_ a second time.
    if (activated_)
        return;
    activated_ = true;
    CollectStatistics();
}

void TFormStat::CollectStatistics()
{
    if (mode_ == StatMode::Individual) {
        QVector<QByteArray> resps;
        rslt_.forEach({QStringLiteral("Resp")}, [&](const QVariantList& r) {
            resps << r.value(0).toByteArray();
            return true;
        });
        stats_.addRows(resps);
        // Record numbers start at 1 and bar positions at 0, so record 3 selects bar 2. An empty
        // table selects nothing.
        selected_ = rslt_.isEmpty() ? -1 : rslt_.recNo() - 1;
    } else {
        // The card index as filtered, in its order, read in batches with the rows.
        const int current = sbj_.isEmpty() ? 0 : sbj_.asInt(QStringLiteral("NoSbj"));
        ForEachCardSample(sbj_, {QStringLiteral("NoSbj")}, rslt_, {QStringLiteral("Resp")},
                          nullptr, [&](const SampleSubject& s) {
                              const int noSbj = s.card.value(0).toInt();
                              QVector<QByteArray> resps;
                              for (const QVariantList& r : s.rows)
                                  resps << r.value(0).toByteArray();
                              // Tested before addSubject, while the size is still the position
                              // that the next bar will take.
                              if (noSbj == current)
                                  selected_ = int(stats_.bars().size());
                              stats_.addSubject(noSbj, resps);
                              return true;
                          });
    }
    const int count = int(stats_.bars().size());
    // Keeps the selection inside the collected bars. With no bars at all a selection of 0 becomes
    // -1, which also suppresses the callback below.
    if (selected_ >= count)
        selected_ = count - 1;
    for (int c = 0; c < 4; ++c)
        Chart[c]->chart()->setTitle(stats_.chartTitle(kChartSlot[c]));
    // The highest first position that still fills a page: 10 bars give 3, so the last page shows
    // positions 3 to 9. Up to 7 bars give 0 and the scroll bar stays disabled.
    const int maximum = std::max(0, count - kPageSize);
    ScrollBar1->setRange(0, maximum);
    ScrollBar1->setEnabled(maximum != 0);
    if (selected_ >= 0 && select_)
        select_(mode_, stats_.bars()[selected_]);
    // setValue emits nothing when the value is already 0, so the first drawing has to be called
    // explicitly.
    ScrollBar1->setValue(0);
    drawCharts();
}

void TFormStat::SelectBar(int v)
{
    if (v < 0 || v >= int(stats_.bars().size()))
        return;
    if (v != selected_) {
        selected_ = v;
        drawCharts();
    }
    // Called even when the bar was selected already, so a repeated click still takes the main
    // window there.
    if (select_)
        select_(mode_, stats_.bars()[v]);
}

void TFormStat::ScrollCharts(int p)
{
    // The position is read from the scroll bar in drawCharts, which also serves callers that have
    // no new position.
    Q_UNUSED(p);
    drawCharts();
}

// Each chart shows the page in two overlaid series: the bars with a valid value and those
// without, each in its colours, so that every bar keeps the colour of its own state.
void TFormStat::drawCharts()
{
    const auto& bars = stats_.bars();
    const int first = ScrollBar1->value();
    const int last = std::min(int(bars.size()), first + kPageSize);
    QStringList labels;
    for (int v = first; v < last; ++v)
        labels << QString::number(bars[v].label);
    for (int c = 0; c < 4; ++c) {
        QChart* chart = Chart[c]->chart();
        // Read before the clearing and set again after it, since the means in the title are
        // written just once, in CollectStatistics.
        const QString title = chart->title();
        charts::clearChart(chart);
        chart->setTitle(title);
        auto* axisX = new QBarCategoryAxis;
        // With no bars the axis gets one blank category instead of an empty list.
        axisX->append(labels.isEmpty() ? QStringList{QString()} : labels);
        auto* axisY = new QValueAxis;
        axisY->setRange(0, 100);
        axisY->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        const IndexSlot slot = kChartSlot[c];
        for (bool valid : {true, false}) {
            auto* series = new QBarSeries;
            for (int k = 0; k < 2; ++k) {
                auto* set = new QBarSet(QStringLiteral("Выбор %1").arg(k + 1));
                set->setColor(barColour(k, valid, false));
                set->setSelectedColor(barColour(k, valid, true));
                set->setBorderColor(barColour(k, valid, false).darker(130));
                for (int v = first; v < last; ++v) {
                    // A bar belonging to the other series is added as 0 rather than left out, so
                    // index v - first means the same bar in both series.
                    const bool own = bars[v].valid[k] == valid;
                    set->append(own ? bars[v].value[k][slot] : 0.0);
                    // The set counts from the start of the page: with first at 3, selected bar 9
                    // is index 6. The value must be appended before it can be selected.
                    if (v == selected_)
                        set->selectBar(v - first);
                }
                // first is captured by value, so a click is resolved against the page this set was
                // drawn for: index 2 on a page starting at 3 is bar 5.
                connect(set, &QBarSet::clicked, this,
                        [this, first](int index) { SelectBar(first + index); });
                series->append(set);
            }
            chart->addSeries(series);
            series->attachAxis(axisX);
            series->attachAxis(axisY);
        }
        // The mean of each choice across the chart.
        for (int k = 1; k <= 2; ++k) {
            // Choices count from 1 for the means but from 0 for the colours, hence k - 1 below.
            if (!stats_.hasMean(k) || labels.isEmpty())
                continue;
            auto* line = new QLineSeries;
            line->setPen(QPen(barColour(k - 1, true, false), 2));
            const double m = stats_.mean(k, slot);
            // Categories are centred on whole numbers, so a line across 7 bars runs from -0.5 to
            // 6.5 to reach both edges.
            line->append(-0.5, m);
            line->append(labels.size() - 0.5, m);
            chart->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
    }
}

}  // namespace varnel
