/*
 * Builds the adult test window on top of the shared factor window: three chart pages, the menus,
 * the quality bar colours and the report. Results arrive in result_, and drawCharts() redraws all
 * pages from it together with the selected factors, the highlighted quality position and the
 * palette. Page indices follow the order of addTab(): 0 is the profile, 1 the secondary factors, 2
 * the quality groups, and several methods branch on 2. Colours start from the first question's
 * prefix and can be replaced through the palette dialog.
 */
#include "UnitEys.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "FactorDefs.h"
#include "FactorOutputs.h"
#include "UnitClrs.h"
#include "UnitRep.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "report/Report.h"
#include "text/Colors.h"
#include "text/ColorsGui.h"
#include "text/Dates.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace telsor {

using namespace UnitC0mm0n;
using factor::variantDef;

namespace {

// A fixed seed gives the points the same colours at each redraw.
constexpr quint32 kMultiColourSeed = 90818912;
// One axis title holds all four group names, in the group order of qualityPositions(). The runs of
// blanks spread them along the axis, so they are part of the layout.
const QString kQualityAxis =
    QStringLiteral("     эмоц. к-ва      вол. к-ва     коммун. к-ва           интелл. к-ва    ");

}  // namespace

// The charts come first because they create the pages; the menus use actions and popups that must
// exist by then.
TFormEys::TFormEys(QWidget* parent) : factor::FactorEys(factor::Build::Adult, parent) {
    buildCharts();
    buildMenus();
    finishLayout();
}

// Test number 3 is form A; any other number counts as form B.
QString TFormEys::FormLetter() const {
    return ParamNoTest == 3 ? QStringLiteral("A") : QStringLiteral("B");
}

QString TFormEys::windowCaption() const {
    return QStringLiteral("Опросник Кеттелла 16PF Форма ") + FormLetter();
}

// The quality page has a guide of its own, so the answer depends on the page open at the time of
// the call.
QString TFormEys::guideName() const {
    return PageControl1->currentIndex() == 2 ? QStringLiteral("Fraskel/TelsorTHB")
                                             : QStringLiteral("Fraskel/TelsorHB");
}

void TFormEys::buildCharts() {
    const QColor panel = ToQColor(PanelColor);
    ChartScl = new charts::ProfileChart(PageControl1);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Личностный профиль"));
    ChartScl->setScales(factor::adultOrder());
    // The margin of 0.4 keeps points at stens 0 and 10 off the edge. Ticks anchored at 0 with step
    // 1 then fall on whole stens; ticks spread evenly from -0.4 would not.
    ChartScl->setRange(-0.4, 10.4);
    ChartScl->axisY()->setTickType(QValueAxis::TicksDynamic);
    ChartScl->axisY()->setTickAnchor(0);
    ChartScl->axisY()->setTickInterval(1);
    ChartScl->axisY()->setLabelFormat(QStringLiteral("%d"));
    ChartScl->setLineColor(text::fromBgr(text::clNavy));
    ChartScl->setLevelLines({5}, QPen(Qt::red, 1));
    // The band of weakly marked stens, 4 to 7, across the plot.
    auto* upper = new QLineSeries, *lower = new QLineSeries;
    // Sixteen points sit at 0..15, so half a step more on both sides carries the band across the
    // full width.
    for (double x : {-0.5, 15.5}) {
        upper->append(x, 7);
        lower->append(x, 4);
    }
    auto* band = new QAreaSeries(upper, lower);
    band->setColor(QColor(0x80, 0x80, 0x80, 90));
    band->setBorderColor(Qt::transparent);
    // The series must belong to the chart before axes can be attached to it.
    ChartScl->chart()->addSeries(band);
    band->attachAxis(ChartScl->axisX());
    band->attachAxis(ChartScl->axisY());
    ChartScl->chart()->setBackgroundBrush(panel);
    PageControl1->addTab(ChartScl, QStringLiteral("Личностный профиль"));
    connect(ChartScl, &charts::ProfileChart::pointClicked, this, [this](int i) {
        GridScl->setEnabled(true);
        selectFactor(0, i);
    });

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundBrush(panel);
    // Two stacked sets give the selected bar its own colour: each factor has its sten in one set
    // and 0 in the other, so the total length stays right.
    SeriesF = new QHorizontalStackedBarSeries;
    BarsF = new QBarSet(QString());
    BarsF->setColor(text::fromBgr(text::clNavy));
    BarsFSelected = new QBarSet(QString());
    BarsFSelected->setColor(text::fromBgr(0xF0CAA6));
    // Creates the four entries that drawCharts() later overwrites with replace(), which needs them
    // to exist.
    BarsF->append(QList<qreal>{0, 0, 0, 0});
    BarsFSelected->append(QList<qreal>{0, 0, 0, 0});
    SeriesF->append(BarsF);
    SeriesF->append(BarsFSelected);
    SeriesF->setBarWidth(0.6);
    charts::addHorizontalBars(chart, SeriesF,
                              {QStringLiteral("Фактор F1"), QStringLiteral("Фактор F2"),
                               QStringLiteral("Фактор F3"), QStringLiteral("Фактор F4")},
                              0, 10);
    charts::setAxisRange(chart, Qt::Horizontal, 0, 10, 11);
    Chart1 = new QChartView(chart, PageControl1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Вторичные факторы"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    PageControl1->addTab(Chart1, QStringLiteral("Втор. факторы"));
    connect(SeriesF, &QHorizontalStackedBarSeries::clicked, this, [this](int index, QBarSet*) {
        // Secondary stens follow the primary ones in the same list: with 16 primary factors, F2
        // (index 1) is at place 17. A bar whose sten is 0 or missing cannot be selected.
        if (result_.stens.value(variantDef(factor::FactorVariant).factors + index) != 0)
            selectFactor(1, index);
    });

    auto* page3 = new QWidget(PageControl1);
    page3->setObjectName(QStringLiteral("Page3"));
    auto* v = new QVBoxLayout(page3);
    v->setContentsMargins(0, 0, 0, 0);
    ChartSclT = new charts::PagedBarChart(kPositions, page3);
    ChartSclT->setObjectName(QStringLiteral("ChartSclT"));
    ChartSclT->setAccessibleName(QStringLiteral("Профиль по группам качеств"));
    ChartSclT->chart()->setTitle(QStringLiteral("Профиль личности по группам качеств"));
    ChartSclT->chart()->setBackgroundBrush(panel);
    ChartSclT->setRange(-5, 5, 11);
    v->addWidget(ChartSclT, 1);
    Memo2 = new QLabel(page3);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Пояснение"));
    Memo2->setWordWrap(true);
    // Without this the group colour that qualityBarClick() puts into the palette would not be
    // painted behind the text.
    Memo2->setAutoFillBackground(true);
    Memo2->setMargin(6);
    Memo2->setMinimumHeight(70);
    Memo2->hide();
    v->addWidget(Memo2);
    PageControl1->addTab(page3, QStringLiteral("Профиль по группам качеств"));
    connect(ChartSclT, &charts::PagedBarChart::barClicked, this, &TFormEys::qualityBarClick);
    // Connected after the pages are added, because QTabWidget reports a change of page when its
    // first tab arrives, and pageChanged() draws on all three charts.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormEys::pageChanged);
}

// The actions handed to addAction() are reused and must already exist; mnCopy, mnSetView, mnClrs
// and pmnMark are made here with command(). An action placed in several menus keeps one enabled
// state, so switching it off affects all of them.
void TFormEys::buildMenus() {
    QMenu* file = topMenu("mnFile", QStringLiteral("Файл"));
    QMenu* send = subMenu(file, "mnSend", QStringLiteral("Послать результаты"));
    send->addAction(mnExpoFile);
    send->addAction(mnExpoPrinter);
    file->addAction(mnExportK);
    mnCopy = command(file, "mnCopy", QStringLiteral("Копия опросника..."),
                    [this] { writeQuestionnaireCopy(false); });
    file->addSeparator();
    file->addAction(MnSExit);

    QMenu* test = topMenu("mnTest", QStringLiteral("Тестирование"));
    test->addAction(MnTTest);
    test->addAction(mnGuid);

    QMenu* rslt = topMenu("mnRslt", QStringLiteral("Результаты"));
    rslt->addAction(mnView);
    QMenu* rsend = subMenu(rslt, "mnRSend", QStringLiteral("Послать результаты"));
    rsend->addAction(mnRExpoFile);
    rsend->addAction(mnRExpoPrinter);
    rslt->addAction(mnGrRslt);
    rslt->addAction(mnSpclScl);
    rslt->addSeparator();
    rslt->addAction(mnNewTest);
    mnDelTest->setText(QStringLiteral("Удалить запись..."));
    rslt->addAction(mnDelTest);

    menuBar()->addMenu(mnInterp);

    QMenu* card = topMenu("mnCard", QStringLiteral("Картотека"));
    card->addAction(MnFilter);
    card->addAction(mnUndoFilter);
    QMenu* sort = subMenu(card, "mnSort", QStringLiteral("Сортировка"));
    card->addAction(mnExp0rtK);

    QMenu* norms = topMenu("mnNorms", QStringLiteral("Нормы"));
    mnNrm->setText(QStringLiteral("Редактор норм..."));
    norms->addAction(mnNrm);
    mnCorr->setText(QStringLiteral("Стандартные типы.."));
    norms->addAction(mnCorr);

    QMenu* opts = topMenu("mnOptions", QStringLiteral("Опции"));
    QMenu* settings = subMenu(opts, "mnSettings", QStringLiteral("Настройка"));
    mnSetView = command(settings, "mnSetView", QStringLiteral("Представление"), [this] { mnSettingClick(); });
    settings->addAction(mnEdit);
    opts->addAction(mnMC);
    mnClrs = command(opts, "mnClrs", QStringLiteral("Цвета..."), [this] { paletteClick(); });

    QMenu* help = topMenu("mnHelpMenu", QStringLiteral("Справка"));
    help->addAction(mnHelp);

    pmRslt->addAction(pmnView);
    pmnView->setText(QStringLiteral("Просмотр записи ..."));
    pmRslt->addAction(pmnNewTest);
    pmRslt->addAction(pmDeleteT);
    command(pmRslt, "pmnMark", QStringLiteral("Отобрать запись"), [this] { markRow(); });
    QMenu* psort = subMenu(pmSbj, "pmSort", QStringLiteral("Сортировка "));
    // Comes last because it takes both sort submenus, the one in the menu bar and the one in the
    // popup, so that both offer the sorting commands.
    addSortCommands(sort, psort, QStringLiteral("Реграционный номер"));
}

void TFormEys::tablesOpened() { readBarColorPrefix(); }

// The palette indices of the quality bars from the instruction check; the item table is only
// read. A prefix that is not three hexadecimal indices into the colour list keeps the default
// colours, and the operator is told.
void TFormEys::readBarColorPrefix() {
    // Resetting first means an empty table or a bad prefix leaves the defaults, not colours read
    // from tables opened earlier.
    palette_ = BarPalette{};
    if (tblQstn->isEmpty()) return;
    tblQstn->first();
    const QString qstn = tblQstn->asString(QStringLiteral("Qstn"));
    // The list size is passed as the limit for the indices, so a change in the number of palette
    // colours also changes which prefixes are accepted.
    const factor::BarColorPrefix p = factor::BarColorPrefix::read(qstn, int(paletteColours().size()));
    if (p.state == factor::BarColorPrefix::State::Bad) {
        ui::warning(this, QStringLiteral("Цвета столбцов в начале первого вопроса записаны неверно. "
                                         "Используются цвета по умолчанию."));
        return;
    }
    // The three indices are taken in the order of BarPalette's fields: negative, positive, text.
    palette_ = {p.indices[0], p.indices[1], p.indices[2]};
}

// The highlight and its explanation belong to the previous result, so both are dropped before
// another one is shown.
void TFormEys::beforeShowResult() {
    Memo2->hide();
    highlighted_ = -1;
}

// One colour per position, in bar order. White marks the highlighted bar whatever its sign.
QList<QColor> TFormEys::qualityColours() const {
    QList<QColor> out;
    for (int p = 0; p < kPositions; ++p) {
        if (p == highlighted_) {
            out << QColor(Qt::white);
            continue;
        }
        const int v = factor::AnsweredCount > 0 ? qualityValue(p, result_.stens) : 0;
        // Value 0 takes the negative colour, in step with qualityExplanation(), which words 0 as
        // the low pole. With no answers all bars are therefore in the negative colour, apart from
        // a highlighted one.
        out << paletteColour(v < 1 ? palette_.negative : palette_.positive);
    }
    return out;
}

void TFormEys::drawQuality() {
    QStringList labels;
    QList<double> values;
    for (int p = 0; p < kPositions; ++p) {
        labels << qualityPositions()[p].factor + QStringLiteral("^");
        // Without this test an empty sten list would draw full-length bars: -5 for ordinary
        // factors and 5 for L, O and Q4.
        values << (factor::AnsweredCount > 0 ? qualityValue(p, result_.stens) : 0);
    }
    ChartSclT->setData(labels, values, qualityColours());
    ChartSclT->axisX()->setTitleText(kQualityAxis);
    // Sixteen labels share the width: small enough that none is cut.
    QFont f = ChartSclT->axisX()->labelsFont();
    f.setPointSize(7);
    ChartSclT->axisX()->setLabelsFont(f);
}

// Redraws all three pages, not just the visible one, from the current result and selection. With
// nothing answered the charts get zeros.
void TFormEys::drawCharts() {
    const int p = variantDef(factor::FactorVariant).factors;
    QList<double> values;
    QList<QColor> colours;
    // Created anew on each call, so the sequence restarts and a point keeps its colour between
    // redraws.
    QRandomGenerator random(kMultiColourSeed);
    for (int f = 0; f < p; ++f) {
        values << (factor::AnsweredCount > 0 ? result_.stens.value(f) : 0);
        colours << (mnMC->isChecked()
                        ? QColor(random.bounded(256), random.bounded(256), random.bounded(256))
                        : text::fromBgr(text::clNavy));
    }
    ChartScl->setValues(values);
    ChartScl->setPointColors(colours);
    const int marked = SelectedFactor[0];
    // The mark needs the profile page in front, a selected factor and a raw score other than 0;
    // otherwise -1 removes it.
    ChartScl->setMarkedPoint(PageControl1->currentIndex() == 0 && marked >= 0 &&
                                     result_.raw.raw.value(marked) != 0
                                 ? marked
                                 : -1);
    for (int j = 0; j < factor::kSecondaryCount; ++j) {
        const double sten = factor::AnsweredCount > 0 ? result_.stens.value(p + j) : 0;
        const bool selected = j == SelectedFactor[1];
        // With F2 selected at sten 7, BarsF gets 0 and BarsFSelected gets 7; the other factors are
        // stored the other way round.
        BarsF->replace(j, selected ? 0 : sten);
        BarsFSelected->replace(j, selected ? sten : 0);
    }
    drawQuality();
}

// Highlights a bar and explains it; a second click on the same bar takes both away. Clicks with
// nothing answered or outside the sixteen positions are ignored. highlighted_ must change before
// drawQuality(), which reads it for the colours.
void TFormEys::qualityBarClick(int position) {
    if (factor::AnsweredCount < 1 || position < 0 || position >= kPositions) return;
    const int v = qualityValue(position, result_.stens);
    if (position == highlighted_) {
        highlighted_ = -1;
        Memo2->hide();
        drawQuality();
        return;
    }
    highlighted_ = position;
    drawQuality();
    QPalette pal = Memo2->palette();
    // The background is the group's negative colour whatever the sign of v, so the panel shows the
    // group and not the pole.
    pal.setColor(QPalette::Window, text::fromBgr(qualityGroupColour(qualityGroup(position), false)));
    pal.setColor(QPalette::WindowText, paletteColour(palette_.text));
    Memo2->setPalette(pal);
    Memo2->setText(qualityExplanation(position, v).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Memo2->show();
    // The factor becomes the profile page's selected factor, every position alike (H too); the
    // grid keeps answering the user's clicks.
    const int f = qualityFactor(position);
    // Position and factor index are different numbers: position 7 is H, whose column is its place
    // in the adult order. The stored selection and the grid's current cell have to name the same
    // factor.
    SelectedFactor[0] = f;
    GridScl->setCurrentCell(0, f);
}

// Sets up what the newly opened page allows and then redraws. Printing stays available on the
// quality page, for which buildReport() has a report of its own, while the commands for sending to
// a file are switched off there.
void TFormEys::pageChanged(int page) {
    const bool quality = page == 2;
    mnInterp->setEnabled(!quality && factor::AnsweredCount > 0);
    GridScl->setEnabled(!quality);
    mnExpoFile->setEnabled(!quality);
    mnRExpoFile->setEnabled(!quality);
    if (quality) {
        hideDescription();
    } else {
        // Leaving the quality page clears the highlight, so a return to it starts with no bar
        // marked and no text shown.
        Memo2->hide();
        highlighted_ = -1;
        // Here page is not 2, so the index picks the selection of the profile or the secondary
        // page. An open description is renewed for that factor; a closed one stays closed.
        if (SelectedFactor[page] >= 0 && descriptionShown()) {
            shownPage_ = page;
            ShowFactorInfo();
        }
    }
    // Needed even with unchanged results, because the marked point depends on the page in front
    // and the highlight may just have been cleared.
    drawCharts();
}

// The dialog edits a copy, so palette_ stays as it was unless OK was pressed. The new colours are
// held in memory and are replaced when readBarColorPrefix() runs again.
void TFormEys::paletteClick() {
    BarPalette chosen = palette_;
    bool changed = false;
    {
        TFormClrs dlg(this, palette_);
        dlg.exec();
        // Both results are copied out before the block ends, as the dialog is destroyed there.
        // changed() decides, not the return value of exec().
        changed = dlg.changed();
        chosen = dlg.working();
    }
    // Placed before the early return, so the directory is set after a cancelled dialog too.
    SetCurrentDir(ProgramDir);
    if (!changed) return;
    palette_ = chosen;
    drawQuality();
    QPalette pal = Memo2->palette();
    // An explanation already on screen takes the new text colour at once; its background comes
    // from the group and is left alone.
    pal.setColor(QPalette::WindowText, paletteColour(palette_.text));
    Memo2->setPalette(pal);
}

// Gathers the subject from the current rows of tblSbj and tblRslt and the scores from result_, so
// these must refer to the same record. The page in front selects the kind of report.
void TFormEys::buildReport(report::Report& r) {
    ReportData d;
    d.caption = windowCaption();
    d.subject.fio = tblSbj->asString(QStringLiteral("FIO"));
    d.subject.sex = tblSbj->asString(QStringLiteral("Sex"));
    d.subject.bday = text::dateToText(tblSbj->asDate(QStringLiteral("BDay")));
    d.subject.age = ageText();
    d.subject.testDate = text::dateToText(tblRslt->asDate(QStringLiteral("Date")));
    d.subject.note = tblSbj->asString(QStringLiteral("Note"));
    d.education = Boxlbl[0]->text();
    d.variant = factor::FactorVariant;
    d.raw = result_.raw.raw;
    d.stens = result_.stens;
    d.database = database;
    if (PageControl1->currentIndex() == 2)
        BuildQualityReport(r, d);
    else
        BuildStenReport(r, d);
}

void TFormEys::printReport() {
    if (refusedAsEmpty()) return;
    if (PageControl1->currentIndex() != 2) hideDescription();
    report::Report rep(windowCaption());
    // Building reads the tables and may throw; then the error is reported and no preview opens.
    try {
        buildReport(rep);
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    // The title follows the same page test as buildReport(), so both must change together if the
    // page order does.
    rep.preview(this, PageControl1->currentIndex() == 2
                          ? QStringLiteral("Отчет: профиль по группам качеств")
                          : QStringLiteral("Отчет"));
}

}  // namespace telsor
