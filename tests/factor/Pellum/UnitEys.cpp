/*
 * Adds to the family's main window what this questionnaire has of its own: two chart pages, the
 * menus and a printed report. Results arrive in result_; drawCharts copies them into both charts,
 * and printReport takes the profile chart over as it stands. Clicks travel the other way: a chart
 * passes its page number and an index to selectFactor, and SelectedFactor, with a place for each
 * page, tells drawCharts what to highlight.
 */
#include "UnitEys.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>

#include "FactorDefs.h"
#include "FactorReport.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/CardRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "report/Report.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace pellum {

using namespace UnitC0mm0n;
using factor::variantDef;

namespace {

// Colours of the charts, stored as blue-green-red numbers.
constexpr TColor kProfileColour = 0xF0CAA6;
constexpr TColor kBarColour = 0xC0DCC0;
constexpr TColor kSelectedBarColour = 0xF0FBFF;
constexpr quint32 kMultiColourSeed = 90818912;

}  // namespace

TFormEys::TFormEys(QWidget* parent) : factor::FactorEys(factor::Build::Children, parent) {
    buildCharts();
    buildMenus();
    finishLayout();
}

QString TFormEys::windowCaption() const {
    // The caption is spelled with a Latin "e" in its second word.
    return QStringLiteral("Опросник К") + QLatin1Char('e') + QStringLiteral("ттелла для ") +
           variantDef(factor::FactorVariant).titleWord;
}

QString TFormEys::guideName() const {
    return QStringLiteral("Fraskel/") +
           (factor::FactorVariant == 1 ? QStringLiteral("CatCPQHB") : QStringLiteral("CatHSPQHB"));
}

// The sex has to be known before a testing, because the wording of the items and the norm set
// follow it. The letter is lowered first, so a capital one passes; an empty field matches neither
// constant and is refused.
bool TFormEys::mayStartTesting() {
    const QString sex = tblSbj->asString(QStringLiteral("Sex")).toLower();
    if (sex != factor::kMale && sex != factor::kFemale) {
        ui::error(this, QStringLiteral("Необходимо указать пол испытуемого."));
        return false;
    }
    return true;
}

// The order of the pages matters: the profile is added first as page 0, the secondary factors as
// page 1. The same numbers go to selectFactor and index SelectedFactor, so swapping the pages
// would mix up the two selections.
void TFormEys::buildCharts() {
    ChartScl = new charts::ProfileChart(PageControl1);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Личностный профиль"));
    // A little room beyond 0 and 10, so that the points at the ends are drawn whole.
    ChartScl->setRange(-0.4, 10.4);
    // Fixed ticks would start from the lower end, -0.4. Dynamic ticks anchored at 0 with a step of
    // 1 fall on 0, 1, ... 10 and leave the extra room without labels.
    ChartScl->axisY()->setTickType(QValueAxis::TicksDynamic);
    ChartScl->axisY()->setTickAnchor(0);
    ChartScl->axisY()->setTickInterval(1);
    ChartScl->axisY()->setLabelFormat(QStringLiteral("%d"));
    ChartScl->setLineColor(ToQColor(kProfileColour).darker(160));
    // Stens are whole numbers, so lines at 3.5 and 7.5 part 3 from 4 and 7 from 8 without touching
    // a point. Between them lies the band from 4 to 7 that the report calls weakly expressed.
    ChartScl->setLevelLines({3.5, 7.5});
    PageControl1->addTab(ChartScl, QStringLiteral("Личностный профиль"));
    connect(ChartScl, &charts::ProfileChart::pointClicked, this,
            [this](int index) { selectFactor(0, index); });

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    SeriesSec = new QHorizontalBarSeries;
    BarsSec = new QBarSet(QString());
    BarsSec->setColor(ToQColor(kBarColour));
    BarsSec->setBorderColor(QColor(0x40, 0x60, 0x40));
    BarsSec->setSelectedColor(ToQColor(kSelectedBarColour));
    // The four places must exist from the start, since drawCharts changes them with replace, which
    // needs an existing index. Their number has to agree with the four categories below and with
    // kSecondaryCount.
    BarsSec->append(QList<qreal>{0, 0, 0, 0});
    SeriesSec->append(BarsSec);
    SeriesSec->setBarWidth(0.6);
    chart->addSeries(SeriesSec);
    auto* axisY = new QBarCategoryAxis;
    axisY->append({QStringLiteral("Фактор F1"), QStringLiteral("Фактор F2"),
                   QStringLiteral("Фактор F3"), QStringLiteral("Фактор F4")});
    auto* axisX = new QValueAxis;
    axisX->setRange(0, 10);
    // Eleven ticks over 0 to 10 give steps of 10 / (11 - 1) = 1, so the whole-number format loses
    // nothing.
    axisX->setTickCount(11);
    axisX->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->addAxis(axisX, Qt::AlignBottom);
    // An axis can be attached once both it and the series belong to the chart, so these calls stay
    // after addSeries and addAxis.
    SeriesSec->attachAxis(axisY);
    SeriesSec->attachAxis(axisX);
    Chart1 = new QChartView(chart, PageControl1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Вторичные факторы"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(Chart1, QStringLiteral("Вторичные факторы"));
    connect(SeriesSec, &QHorizontalBarSeries::clicked, this,
            [this](int index, QBarSet*) { selectFactor(1, index); });
    // Connected after both pages are added, so adding them does not run it. An open description
    // turns to the factor selected on the new page; with none selected there, this handler leaves
    // it as it is.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (SelectedFactor[page] >= 0 && descriptionShown()) {
            shownPage_ = page;
            ShowFactorInfo();
        }
    });
    const QColor panel = ToQColor(PanelColor);
    for (QChartView* c : {static_cast<QChartView*>(ChartScl), Chart1})
        c->chart()->setBackgroundBrush(panel);
}

void TFormEys::buildMenus() {
    QMenu* file = topMenu("mnFile", QStringLiteral("Файл"));
    QMenu* send = subMenu(file, "mnSend", QStringLiteral("Послать результат"));
    send->addAction(mnExpoFile);
    send->addAction(mnExpoPrinter);
    QMenu* copy = subMenu(file, "mnQstnCopy", QStringLiteral("Копия опросника"));
    mnPrntM = command(copy, "mnPrntM", QStringLiteral("мальчики"), [this] { writeQuestionnaireCopy(true); });
    mnPrntF = command(copy, "mnPrntF", QStringLiteral("девочки"), [this] { writeQuestionnaireCopy(false); });
    file->addSeparator();
    file->addAction(MnSExit);

    QMenu* test = topMenu("mnTest", QStringLiteral("Тестирование"));
    test->addAction(MnTTest);
    test->addAction(mnGuid);

    QMenu* rslt = topMenu("mnRslt", QStringLiteral("Результаты"));
    rslt->addAction(mnView);
    QMenu* rsend = subMenu(rslt, "mnRSend", QStringLiteral("Послать результат"));
    rsend->addAction(mnRExpoFile);
    rsend->addAction(mnRExpoPrinter);
    rslt->addSeparator();
    rslt->addAction(mnNewTest);
    rslt->addAction(mnDelTest);
    // The popup menu gets a second action for this command, pmnMarkAll. Both run mnMarkAllClick,
    // but a state or text set on one does not reach the other.
    mnMarkAll = command(rslt, "mnMarkAll", QStringLiteral("Пометить все с данной датой"),
                       [this] { mnMarkAllClick(); });
    rslt->addSeparator();
    rslt->addAction(mnGrRslt);
    rslt->addAction(mnSpclScl);

    QMenu* card = topMenu("mnCard", QStringLiteral("Картотека"));
    card->addAction(mnExportK);
    card->addAction(MnFilter);
    card->addAction(mnUndoFilter);
    QMenu* sort = subMenu(card, "mnSort", QStringLiteral("Сортировка"));

    menuBar()->addMenu(mnInterp);

    QMenu* opts = topMenu("mnOptions", QStringLiteral("Опции"));
    opts->addAction(mnNrm);
    opts->addAction(mnCorr);
    opts->addAction(mnSetting);
    opts->addAction(mnEdit);
    opts->addAction(mnMC);

    QMenu* help = topMenu("mnHelpMenu", QStringLiteral("Справка"));
    help->addAction(mnHelp);

    pmRslt->addAction(pmnView);
    pmRslt->addAction(pmnNewTest);
    pmRslt->addAction(pmDeleteT);
    pmnMarkAll = command(pmRslt, "pmnMarkAll", QStringLiteral("Пометить все с данной датой"),
                        [this] { mnMarkAllClick(); });
    QMenu* psort = subMenu(pmSbj, "pmSort", QStringLiteral("Сортировка"));
    pmSbj->addAction(mnExp0rtK);
    addSortCommands(sort, psort, QStringLiteral("Регистрационный номер"));
}

// result_.stens holds the variant's p factors first and the secondary ones right after them. For
// variant 1 p is 12, so the profile takes indexes 0 to 11 and the bars start at 12. value() gives
// 0 for a missing index, so an empty result is drawn as zeros.
void TFormEys::drawCharts() {
    const int p = variantDef(factor::FactorVariant).factors;
    QList<double> values;
    QList<QColor> colours;
    QRandomGenerator random(kMultiColourSeed);  // the same colours on every drawing
    for (int f = 0; f < p; ++f) {
        values << result_.stens.value(f);
        if (factor::AnsweredCount == 0)
            colours << QColor(Qt::green);
        else if (mnMC->isChecked())
            colours << QColor(random.bounded(256), random.bounded(256), random.bounded(256));
        else
            colours << ToQColor(kProfileColour);
    }
    ChartScl->setScales(variantDef(factor::FactorVariant).abbr.mid(0, p));
    ChartScl->setValues(values);
    ChartScl->setPointColors(colours);
    const int marked = SelectedFactor[0];
    ChartScl->setMarkedPoint(marked >= 0 && result_.raw.raw.value(marked) > 0 ? marked : -1);

    for (int j = 0; j < factor::kSecondaryCount; ++j) BarsSec->replace(j, result_.stens.value(p + j));
    // selectBar adds to the selection, so the former bar is cleared first; otherwise both would
    // stay highlighted.
    BarsSec->deselectAllBars();
    if (SelectedFactor[1] >= 0) BarsSec->selectBar(SelectedFactor[1]);
}

// A db::Error is caught before RefreshOn is set back, so a refused write does not leave refreshing
// switched off.
void TFormEys::mnMarkAllClick() {
    RefreshOn = false;
    try {
        MarkRowsOfCurrentDate(*tblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    DBGridDate->viewport()->update();
}

// The report: the subject, the sten profile and the text of each scale's pole.
void TFormEys::printReport() {
    if (refusedAsEmpty()) return;
    hideDescription();
    report::Report rep(windowCaption());
    rep.setTitle(windowCaption());
    factor::ReportSubject s;
    s.fio = tblSbj->asString(QStringLiteral("FIO"));
    s.sex = tblSbj->asString(QStringLiteral("Sex"));
    s.bday = text::dateToText(tblSbj->asDate(QStringLiteral("BDay")));
    s.age = ageText();
    s.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    s.note = tblSbj->asString(QStringLiteral("Note"));
    factor::AddSubjectLines(rep, s);
    rep.beginBand();
    // This is the chart of the screen itself, so the paper shows the values, colours and mark that
    // drawCharts set last.
    rep.addChart(ChartScl->chart(), 70);
    report::TextStyle label;
    label.bold = label.italic = true;
    rep.addText(QStringLiteral("Факторы со значениями от 4 до 7 являются слабовыраженными"), label);
    rep.endBand();
    rep.addSpace(3);
    // The texts come from the database. If reading them fails, the method returns before preview,
    // and no report without them is shown.
    try {
        factor::AddScaleTexts(rep, database, variantDef(factor::FactorVariant).scaleTable,
                              factor::PrintedScales(build(), factor::FactorVariant, result_.raw.raw,
                                                    result_.stens));
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    rep.preview(this);
}

}  // namespace pellum
