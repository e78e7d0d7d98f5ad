/*
 * Compares two profiles as curves in percent of each scale's maximum and rates how well they
 * agree. The constructor reads everything once into means_, norms_ and subjects_; after that the
 * window works from memory. A choice on either side runs through chooseEntry(), and chooseDate()
 * for a subject, into values_ and avail_; draw() turns these into chart points, and
 * computeAgreement() reads the points of both sides once each has been chosen. Sides are numbered
 * 1 and 2, their arrays 0 and 1. printout() copies the finished curves into a second chart.
 */
#include "UnitStat.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/core/UnitTextFile.h"
#include "report/Report.h"
#include "text/Dates.h"
#include "ui/Messages.h"

namespace sorbek {

using namespace UnitC0mm0n;

namespace {

const QColor kSide1(255, 128, 0);
const QColor kSide2(0, 196, 255);
// The printed sides.
const QColor kPrintSide1(255, 0, 0);
const QColor kPrintSide2(0, 0, 128);

QLineSeries* addProfileSeries(QChart* chart, const QColor& color) {
    auto* series = new QLineSeries;
    series->setPen(QPen(color, 3));
    series->setPointsVisible(true);
    chart->addSeries(series);
    return series;
}

}  // namespace

TFormStat::TFormStat(QWidget* owner, const db::DatabasePtr& database, const BatteryKeys& keys,
                     int noTest, const db::Table& subjects, int rule)
    : QDialog(owner), keys_(keys), noTest_(noTest) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Сравнительная статистика"));
    // The slots are the scales 0 to lastSub followed by three indices: lastSub = 8 gives 9 + 3 =
    // 12. Every per-slot array and series here follows this order.
    const int v = valueCount();

    // The sample, read in one streamed walk: every subject's testings (for the subject entries)
    // and the weighted means of the rows the rule takes.
    SampleMeanAccumulator acc;
    db::Table results(database, QStringLiteral("ptsdRslt.DB"));
    results.setFilter(QStringLiteral("NoExp=%1").arg(keys_.noExp));
    results.setFiltered(true);
    try {
        results.open();
        ForEachCardSample(subjects, {QStringLiteral("FIO")}, results,
                          {QStringLiteral("Date"), QStringLiteral("Slct"), QStringLiteral("SclScrVal")},
                          nullptr, [&](const SampleSubject& s) {
                              Member m;
                              m.fio = s.card.value(0).toString();
                              // Every testing is kept for the date list, but only those the rule
                              // takes enter the means. For testings unmarked, marked, marked, rule
                              // 0 takes the first, 1 all three, 2 the second, and 3 the second and
                              // third. A subject with none taken is left out of the list
                              // altogether.
                              bool finished = false, taken = false;
                              for (const QVariantList& r : s.rows) {
                                  Testing t;
                                  t.date = ExportValue(r.value(0));
                                  t.marked = r.value(1).toBool();
                                  t.scale = ptsd::SclScrRecord::fromBytes(r.value(2).toByteArray()).scaleSlots;
                                  m.rows << t;
                                  if (finished || ((rule == 2 || rule == 3) && !t.marked)) continue;
                                  acc.add(t.scale, v);
                                  ++sampleRows_;
                                  taken = true;
                                  if (rule == 0 || rule == 2) finished = true;
                              }
                              if (taken) subjects_ << m;
                              return true;
                          });
        db::Table normTable(database, QStringLiteral("ptsdNorm3.db"));
        normTable.setFilter(ptsd::normFilter(keys_.noExp));
        normTable.setFiltered(true);
        normTable.open();
        normTable.forEach({QStringLiteral("NName"), QStringLiteral("NValue")}, [&](const QVariantList& r) {
            ptsd::NormRows n;
            const bool ok = ptsd::NormRows::fromBytes(r.value(1).toByteArray(), &n);
            if (!ok) n.rows[0].fill(-1);  // an unreadable set compares nothing
            // Names and sets grow in step, because list entry e is read from norms_[e - 1].
            // Dropping an unreadable set from one of them would shift all the sets after it.
            normNames_ << r.value(0).toString();
            norms_ << n;
            return true;
        });
    } catch (const db::Error& e) {
        // The window is still built after a failure, from whatever had been read by then, so the
        // lists may be short or empty.
        ui::error(this, e.message());
    }
    for (int s = 0; s < v; ++s) means_ << acc.mean(s);

    auto* layout = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("Степень соответствия "), this);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    layout->addWidget(Label3);

    chart_ = new QChart;
    chart_->legend()->hide();
    for (int side = 0; side < 2; ++side) series_[side] = addProfileSeries(chart_, side == 0 ? kSide1 : kSide2);
    addProfileAxes(chart_);
    ChartStat = new QChartView(chart_, this);
    ChartStat->setMinimumSize(28 * (v + 2) + 200, 300);

    // Both sides choose among the same entries: the mean, the norm sets, then the subjects.
    QStringList entries{QStringLiteral("Среднее по контингенту")};
    // Positions carry meaning for chooseEntry(): 0 is the mean, 1 to n the norm sets, n + 1 the
    // empty line, and subjects start at n + 2. With three sets, entry 5 is subject 0.
    entries << normNames_;
    if (!subjects_.isEmpty()) {
        entries << QString();
        entries.reserve(entries.size() + subjects_.size());
        for (const Member& m : subjects_) entries << m.fio;
    }
    auto* middle = new QHBoxLayout;
    // The widget pointers come in by reference so that one lambda fills the members of either
    // side. The connections below capture side by value, as they outlive this call.
    auto sidePanel = [&](int side, QComboBox*& combo, QGroupBox*& group, QListWidget*& list) {
        auto* panel = new QVBoxLayout;
        panel->addWidget(new QLabel(side == 2 ? QStringLiteral("кто (что) сравнивается")
                                              : QStringLiteral("с кем (чем) сравнивается"),
                                    this));
        combo = new QComboBox(this);
        combo->setAccessibleName(side == 2 ? QStringLiteral("кто (что) сравнивается")
                                           : QStringLiteral("с кем (чем) сравнивается"));
        SetLongEntries(combo, entries);
        group = new QGroupBox(QStringLiteral(" Дата тестирования "), this);
        auto* gl = new QVBoxLayout(group);
        list = new QListWidget(group);
        gl->addWidget(list);
        group->hide();
        panel->addWidget(combo);
        panel->addWidget(group, 1);
        panel->addStretch(0);
        connect(combo, &QComboBox::activated, this, [this, side](int e) { chooseEntry(side, e); });
        // The row is -1 when the list has no current line, which is no date to show.
        connect(list, &QListWidget::currentRowChanged, this, [this, side](int row) {
            if (row >= 0) chooseDate(side, row);
        });
        return panel;
    };
    middle->addLayout(sidePanel(2, ComboBox2, GroupBox2, ListBox2));
    middle->addWidget(ChartStat, 1);
    middle->addLayout(sidePanel(1, ComboBox1, GroupBox1, ListBox1));
    layout->addLayout(middle, 1);

    layout->addWidget(new QLabel(QStringLiteral("Шкалы степени соответствия"), this));
    CBoxCorr = new QListWidget(this);
    CBoxCorr->setAccessibleName(QStringLiteral("Шкалы степени соответствия"));
    CBoxCorr->setMaximumHeight(120);
    const QStringList names = ptsd::scaleNames(keys_.noExp);
    for (int s = 0; s < v; ++s) {
        QString name = s <= keys_.lastSub ? names.value(s) : ptsd::indexNames().value(s - keys_.lastSub - 1);
        // Turns the first carriage return of a two-line name into a space. Without one the
        // position is -1, which QString::replace() leaves alone.
        auto* item = new QListWidgetItem(name.replace(name.indexOf(u'\r'), name.contains(u'\r') ? 1 : 0, u' '), CBoxCorr);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    // Connected after the items are filled, so setting the initial ticks does not start a
    // computation.
    connect(CBoxCorr, &QListWidget::itemChanged, this, [this] { computeAgreement(); });
    layout->addWidget(CBoxCorr);

    auto* buttons = new QHBoxLayout;
    auto* btnPrnt = new QPushButton(QStringLiteral("Печать"), this);
    auto* btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    auto* btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addStretch(1);
    for (QPushButton* b : {btnPrnt, btnHelp, btnClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnPrnt, &QPushButton::clicked, this, [this] {
        report::Report rep;
        printout(rep);
        rep.preview(this, QStringLiteral("Печать"));
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(noTest_, ProgramDir, 12);
        SetCurrentDir(ProgramDir);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    for (int side = 0; side < 2; ++side) {
        // Sized before any choice, since chooseEntry() and chooseDate() write by slot index and do
        // not grow them.
        values_[side] = QVector<double>(v, 0);
        avail_[side] = QVector<bool>(v, false);
    }
    resize(1100, 700);
    if (subjects_.isEmpty())
        QMetaObject::invokeMethod(this, [this] {
            ui::showMessage(this, QStringLiteral("В отобранном контингенте отсутствуют протестирваные испытуемые."),
                            ui::Icon::Information);
        }, Qt::QueuedConnection);
}

TFormStat::~TFormStat() = default;

// Call it after the series have been added: it attaches the axes only to those the chart already
// holds.
void TFormStat::addProfileAxes(QChart* chart) const {
    const int v = valueCount();
    // The percent scale in the interface's numbers ("75,0").
    charts::writeNumbersAsInterface(chart);
    // Point s stands on slot s, half a slot in from either edge: the first and the last marker
    // show whole.
    auto* axisX = new QCategoryAxis;
    axisX->setStartValue(-0.5);
    // A category is defined by its end value; ending it at s, with labels placed on the value,
    // puts the abbreviation right under point s.
    for (int s = 0; s < v; ++s) axisX->append(keys_.abbr.value(s).trimmed(), s);
    axisX->setRange(-0.5, v - 0.5);
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setTitleText(QStringLiteral("с у б ш к а л ы"));
    auto* axisY = new QValueAxis;
    axisY->setRange(0, 100);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
}

void TFormStat::chooseEntry(int side, int e) {
    const int v = valueCount();
    const int n = int(normNames_.size());
    QGroupBox* group = side == 1 ? GroupBox1 : GroupBox2;
    QListWidget* list = side == 1 ? ListBox1 : ListBox2;
    QVector<double>& values = values_[side - 1];
    QVector<bool>& avail = avail_[side - 1];
    group->hide();
    // Forgets the former subject first, so chooseDate() does nothing unless a subject is chosen
    // again below.
    member_[side - 1] = -1;
    if (e == n + 1) {  // the empty line: the side drops below the chart
        series_[side - 1]->clear();
        // The axis runs from 0 to 100, so -10 is out of sight, while the series keeps one point
        // per slot for reads by index.
        for (int s = 0; s < v; ++s) series_[side - 1]->append(s, -10);
        return;
    }
    chosen_[side - 1] = true;
    if (e == 0) {
        values = means_;
        avail.fill(true);
    } else if (e <= n) {
        const ptsd::NormRows& norm = norms_[e - 1];
        for (int s = 0; s < v; ++s) {
            // Norms are stored in hundredths: 1250 becomes 12.5. A scale without a norm is drawn
            // at 0 but marked unavailable, which keeps it out of the agreement.
            avail[s] = norm.hasNorm(s);
            values[s] = avail[s] ? norm.rows[0][s] * 0.01 : 0;
        }
    } else {
        const int m = e - n - 2;
        if (m < 0 || m >= subjects_.size()) return;
        member_[side - 1] = m;
        avail.fill(true);
        // Clearing and refilling the list would emit currentRowChanged and draw intermediate rows.
        // Signals stay blocked, and chooseDate() is called once by hand at the end.
        QSignalBlocker block(list);
        list->clear();
        for (int i = 0; i < subjects_[m].rows.size(); ++i) list->addItem(subjects_[m].rows[i].date);
        // The first marked testing, else the first.
        int first = -1;
        for (int i = 0; i < subjects_[m].rows.size() && first < 0; ++i)
            if (subjects_[m].rows[i].marked) first = i;
        list->setCurrentRow(first < 0 ? 0 : first);
        group->show();
        chooseDate(side, list->currentRow());
        return;
    }
    draw(side);
}

void TFormStat::chooseDate(int side, int row) {
    const int m = member_[side - 1];
    if (m < 0 || row < 0 || row >= subjects_[m].rows.size()) return;
    const auto& scale = subjects_[m].rows[row].scale;
    for (int s = 0; s < valueCount(); ++s) values_[side - 1][s] = scale[s].value100() / 100.0;
    draw(side);
}

// Converts raw values to percent of the scale's maximum, so scales of different length share one
// axis: 18 out of 24 stands at 75. A slot beyond the table of maxima, or with a maximum of 0, is
// put at 0 rather than divided by it.
void TFormStat::draw(int side) {
    QLineSeries* series = series_[side - 1];
    series->clear();
    for (int s = 0; s < valueCount(); ++s) {
        const int max = s < kMaxRows ? keys_.maxValues[s] : 0;
        series->append(s, max > 0 ? values_[side - 1][s] * 100.0 / max : 0);
    }
    computeAgreement();
}

void TFormStat::computeAgreement() {
    // Cleared first, so that the early returns below leave no result of an earlier pair on show.
    Label3->setText(QStringLiteral("Степень соответствия "));
    if (!chosen_[0] || !chosen_[1]) return;
    QVector<bool> ticked;
    QVector<double> a, b;
    // setCheckState() emits itemChanged, which is connected to this very method; without the
    // blocker it would call itself.
    QSignalBlocker block(CBoxCorr);
    for (int s = 0; s < valueCount(); ++s) {
        const bool both = avail_[0][s] && avail_[1][s];
        QListWidgetItem* item = CBoxCorr->item(s);
        // The tick is taken away for good: a later choice that has the scale again does not
        // restore it, the user does.
        if (!both) item->setCheckState(Qt::Unchecked);
        ticked << (both && item->checkState() == Qt::Checked);
        // The agreement rests on the drawn percentages, not the raw values, so draw() must have
        // filled both series.
        a << series_[0]->at(s).y();
        b << series_[1]->at(s).y();
    }
    const Agreement g = ComputeAgreement(a, b, ticked);
    if (g.count == 0) {
        ui::showMessage(this,
                        QStringLiteral("Не может определить степень соответствия. \rПустое множество "
                                       "субшкал степени соответствия."),
                        ui::Icon::Information);
        return;
    }
    Label3->setText(AgreementText(g).replace(u'\r', u'\n'));
}

void TFormStat::printout(report::Report& rep) {
    rep.setTitle(ptsd::instrument(keys_.noExp).shortName + QStringLiteral(": Сравнительная статистика"));
    rep.setTitleNote(text::dateToText(QDate::currentDate()));
    // The printed chart: the window's two sides in the colours of print.
    printChart_ = std::make_unique<QChart>();
    printChart_->legend()->hide();
    // Only the points are copied, so print gets its own colours and the chart on screen stays
    // untouched.
    for (int side = 0; side < 2; ++side)
        addProfileSeries(printChart_.get(), side == 0 ? kPrintSide1 : kPrintSide2)
            ->replace(series_[side]->points());
    addProfileAxes(printChart_.get());
    rep.addText(ComboBox2->currentText() + QStringLiteral("  vs  ") + ComboBox1->currentText());
    // The date group is visible only while the side shows a subject, so means and norm sets print
    // without a date.
    if (GroupBox2->isVisible() && ListBox2->currentItem())
        rep.addText(QStringLiteral("Дата  - ") + ListBox2->currentItem()->text());
    if (GroupBox1->isVisible() && ListBox1->currentItem())
        rep.addText(QStringLiteral("Дата - ") + ListBox1->currentItem()->text());
    rep.addChart(printChart_.get(), 90);
    rep.addText(Label3->text());
}

}  // namespace sorbek
