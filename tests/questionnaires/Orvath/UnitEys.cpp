/*
 * Describes the inventory to the shared questionnaire window and adds the scale chart, the
 * description panel, the statistics and the report. showResult is the entry for the data: it
 * computes scores_ and levels_, which the chart, the description, the result text and the report
 * then read without recalculating. A bar click or a grid column changes selected_, redraws the
 * chart and updates the description panel. Statistics do not use stored scale scores; they score
 * each row's Resp again.
 */
#include "UnitEys.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "OrvathReport.h"
#include "OrvathRows.h"
#include "OrvathText.h"
#include "framework/windows/QuestOutputs.h"
#include "QuestStatWindow.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitOptn.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace orvath {

using namespace UnitC0mm0n;

namespace {

// Bar colours by level 0, 1, 2, normal and selected; a scale without answers is grey.
const QColor kNormal[kLevelCount] = {ToQColor(0x808000), ToQColor(0x09A8C8), ToQColor(0x0969D1)};
const QColor kSelected[kLevelCount] = {ToQColor(0xB6BE5B), ToQColor(0x80D8FF),
                                       ToQColor(0x0000FF)};
const QColor kNoAnswers = ToQColor(0x808080);

// Points count up from the bottom of the chart: index 0 is scale 6 and index 5 is scale 1. The
// same subtraction turns a scale back into an index, less one for the 0-based grid column.
int scaleOfBar(int index) { return kScaleCount - index; }
Answers toAnswers(const quest::Codes& codes) {
    return quest::CodesToArray<kItemCount>(codes, kNoAnswer);
}

// Joins the six keys into one list of item numbers, 35 entries per scale and 210 in all. The empty
// slots of the shorter scales 5 and 6 go in as 0, so each scale's part keeps the same length.
UnitSpclScl::TSpclSclTest distribution() {
    std::vector<int> key;
    QStringList abbr;
    for (int s = 1; s <= kScaleCount; ++s) {
        for (const KeySlot& k : ScaleKeyTable()[s - 1]) key.push_back(k.item);
        abbr << scaleAbbr(s);
    }
    return UnitSpclScl::OrvathSpclScl(std::move(key), abbr,
                                      quest::RespReader(kItemCount, respCoding()));
}

quest::QuestProgram orvathProgram() {
    quest::QuestProgram p;
    p.shape = rowShape();
    p.coding = respCoding();
    p.folderWord = QStringLiteral("Orvath");
    p.textWord = QStringLiteral("OrvathTest");
    p.caption = kWindowCaption;
    p.emptyTextRefused = true;
    p.itemTable = QStringLiteral("OrvathQstn.db");
    p.guide = QStringLiteral("Orvath/OrvathHB");
    p.fileFilters = QStringLiteral("Text|*.txt|Orvath|*.orvath|Все файлы|*.*");
    p.exportHeader = QStringLiteral("OrvathTestExport");
    p.qstnHeading = QStringLiteral("  Orvath-Вопросы");
    for (int s = 1; s <= kScaleCount; ++s) p.gridHeaders << scaleName(s).left(3);
    // The arrow settings below must follow this call, so that they hold whatever it sets in
    // p.screen.
    quest::UseThreeAnswerScreen(p);
    // Right from no highlight starts at "Да", Left at "Не могу выбрать"; in view mode the
    // arrows highlight nothing.
    p.screen.rightFromNone = 1;
    p.screen.leftFromNone = 0;
    p.screen.highlightInView = false;
    p.menu = quest::FileMenuTexts();
    p.help = {1, 6, 8, 7};
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    p.rowContent = [](const quest::Codes& answers) { return rowContent(toAnswers(answers)); };
    p.exportRowLine = ExportRowLine;
    p.distribution = distribution;
    p.options = quest::ThreeAnswerOptions();
    p.options.pressedCaption = QStringLiteral("Кнопка нажата");
    p.options.releasedCaption = QStringLiteral("Кнопка отпущена");
    p.options.closeCaption = QStringLiteral("Закрыть");
    p.options.lookTester = true;
    p.options.keepUnstored = true;
    return p;
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : QuestMainWindow(orvathProgram(), parent) {
    BtnTxtWidth = kStartBtnTxtWidth;
}

// Defined here, where db/Table.h is included, because destroying the unique_ptr member needs the
// complete db::Table type.
TFormEys::~TFormEys() = default;

void TFormEys::buildDisplay() {
    TblScl = std::make_unique<db::Table>(database, QStringLiteral("OrvathtblScale.DB"), this);
    TblScl->open();
    // The card index has no post navigator here.
    DBNavigator1->hide();

    QVBoxLayout* v = titledDisplay(QStringLiteral("    Шкалы приспособленности"), 10, btnHelp3);
    // The view takes ownership of the new chart and is itself a child of displayArea, so neither
    // is deleted by hand.
    ChartScl = new QChartView(new QChart, displayArea);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Шкалы приспособленности"));
    ChartScl->setRenderHint(QPainter::Antialiasing);
    ChartScl->chart()->legend()->hide();
    ChartScl->setMinimumHeight(220);
    v->addWidget(ChartScl, 1);
    PnlScl->setText(QStringLiteral(" Шкала"));
    // The description's score and text in black on the info colour (the scale's name keeps the
    // title's own colours, which read on its background).
    lblScore->setStyleSheet(QStringLiteral("color: black;"));
    DBRichEdit1->setStyleSheet(QStringLiteral("color: black;"));
}

Answers TFormEys::answerArray() const { return toAnswers(answers()); }

void TFormEys::showResult() {
    scores_ = CalcOrvathScales(answerArray());
    // Levels depend on the scores just computed, so this order matters. Without any answer the
    // norms are not consulted: grades and levels stay 0, and level 0 is still a valid index for
    // colours and text fields.
    levels_ = answeredCount() > 0 ? SubjectLevels(*TblSbj, scores_) : ScaleLevels{};
    QStringList raw;
    for (int r : scores_.raw) raw << QString::number(r);
    setGridValues(raw);
    drawChart();
    // An open panel would otherwise keep the figures of the result shown before.
    if (descriptionShown()) describe(scaleOfBar(selected_));
}

QList<QColor> TFormEys::barColours() const {
    QList<QColor> colours;
    for (int s = 1; s <= kScaleCount; ++s) {
        const int i = kScaleCount - s;  // the bar's point index
        const int level = levels_.level[s - 1];
        // The test for answers comes first, so a scale without answers stays grey even while it is
        // the selected one.
        colours << (scores_.answered[s - 1] <= 0 ? kNoAnswers
                    : i == selected_             ? kSelected[level]
                                                 : kNormal[level]);
    }
    return colours;
}

void TFormEys::drawChart() {
    // Without a chart view, as before buildDisplay has run, there is nothing to draw on.
    if (!chartsOn() || !ChartScl) return;
    QChart* chart = ChartScl->chart();
    charts::clearChart(chart);
    // Scale 6 is point 0 at the bottom; one set per colour gives each bar its own colour.
    const QList<QColor> fromTop = barColours();
    QList<QColor> colours;
    QList<double> values;
    QStringList labels;
    // barColours lists scale 1 first, while the points start with scale 6, so colours, values and
    // labels are all collected backwards to share one index.
    for (int s = kScaleCount; s >= 1; --s) {
        colours << fromTop[s - 1];
        // Each bar is a percentage of its own scale's maximum, so scales ending at 35 and at 30
        // fit one axis: a raw 12 gives about 34.3 on scale 1 but 40 on scale 5.
        values << (scores_.answered[s - 1] > 0 ? scores_.raw[s - 1] * 100.0 / ScaleMax(s) : 0.0);
        labels << scaleName(s);
    }
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.8);
    QList<QColor> distinct;
    for (const QColor& c : colours)
        if (!distinct.contains(c)) distinct << c;
    for (const QColor& c : distinct) {
        auto* set = new QBarSet(QString());
        set->setColor(c);
        set->setBorderColor(c);
        // Every set needs a value for every bar. With 0 wherever the colour differs, the stacked
        // parts of a bar add up to its one real value.
        for (int i = 0; i < values.size(); ++i) set->append(colours[i] == c ? values[i] : 0.0);
        series->append(set);
    }
    charts::addHorizontalBars(chart, series, labels, 0, 100);
    // The series is new at each redraw, so its signal has to be connected again. The index alone
    // identifies the bar; which colour set was hit does not matter.
    connect(series, &QAbstractBarSeries::clicked, this,
            [this](int index, QBarSet*) { barClicked(index); });
}

void TFormEys::barClicked(int index) {
    if (index < 0 || index >= kScaleCount || scores_.answered[scaleOfBar(index) - 1] < 1) return;
    // Compared before selected_ is overwritten. With bar 4 described, a click on bar 5 switches
    // the panel to scale 1, and a second click on bar 5 hides it.
    const bool other = index != selected_;
    selected_ = index;
    drawChart();
    if (!descriptionShown() || other) {
        showDescription(true);
        describe(scaleOfBar(index));
    } else {
        showDescription(false);
    }
    GridScl->setCurrentCell(0, kScaleCount - 1 - index);
}

// The counterpart of barClicked for the grid: column 0 is scale 1, thus bar 5. Choosing a column
// always shows the panel and never toggles it away.
void TFormEys::gridColumnSelected(int column) {
    if (column < 0 || column >= kScaleCount || scores_.answered[column] <= 0) return;
    selected_ = kScaleCount - 1 - column;
    drawChart();
    showDescription(true);
    describe(column + 1);
}

void TFormEys::describe(int scale) {
    // Cleared before the lookup, so a missing scale row or a database error leaves these fields
    // empty instead of showing another scale's text. The score line needs no table and is set in
    // either case.
    NmScale->clear();
    DBRichEdit1->clear();
    lblScore->setText(DescriptionScoreText(scores_, levels_, scale));
    try {
        if (!TblScl->locate(QStringLiteral("NoScl"), scale)) return;
        NmScale->setText(TblScl->asString(QStringLiteral("NMSCALE")));
        // The level picks the column to read: level 1 takes the text from "middle".
        DBRichEdit1->setPlainText(TblScl->asString(levelTextField(levels_.level[scale - 1])));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

QStringList TFormEys::resultTextLines() const { return ResultTextScales(scores_, levels_); }

quest::HistStat TFormEys::sampleStatistics() const {
    std::vector<int> tops, current;
    for (int s = 1; s <= kScaleCount; ++s) {
        tops.push_back(ScaleMax(s));
        current.push_back(scores_.raw[s - 1]);
    }
    return quest::SampleStatistics(
        *TblSbj, *tblRslt, {QStringLiteral("Summ"), QStringLiteral("Resp")}, tops, current,
        [](const QVariantList& row) -> std::optional<std::vector<int>> {
            // Values come in the order of the field list above: 0 is Summ, 1 is Resp. A row with
            // Summ 0 is dropped before decoding; the later check drops one whose Resp turns out to
            // code no answer. A testing answered entirely with "Не могу выбрать" does count, with
            // six zeros.
            if (row.value(0).toInt() == 0) return std::nullopt;
            const OrvathScores s = CalcOrvathScales(DecodeResp(row.value(1).toByteArray()));
            if (s.answeredCount <= 0) return std::nullopt;
            return std::vector<int>(s.raw.begin(), s.raw.end());
        });
}

void TFormEys::printReport() {
    if (refusedAsEmpty()) return;
    postCard();
    QList<ScaleText> texts;
    // Optional because it is filled inside the try block; the catch returns, so it holds a value
    // wherever it is dereferenced below.
    std::optional<quest::HistStat> stat;
    try {
        texts = ReadScaleTexts(*database, levels_);
        stat = sampleStatistics();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    const int sex = SexCode(TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex")));
    TFormRep rep(reportSubject(), sex, scores_, levels_, texts, *stat);
    rep.preview(this);
}

void TFormEys::showStatistics() {
    postCard();
    const int noSbj = TblSbj->isEmpty() ? 0 : TblSbj->asInt(QStringLiteral("NoSbj"));
    // An empty selection sets no restriction. Otherwise the current subject must be in it: with 2
    // and 3 selected, subject 1 is refused.
    if (answeredCount() <= 0 || (!SlctSbj.isEmpty() && FindSlctSbj(noSbj) < 0)) {
        ui::showMessage(this,
                        QStringLiteral("Не может выполнить операцию:\r\nлибо множество выполненных "
                                       "заданий пусто,\r\nлибо данный испытуемый не отобран"),
                        ui::Icon::Information);
        return;
    }
    QStringList names;
    for (int s = 1; s <= kScaleCount; ++s) names << scaleName(s);
    // The dialog runs inside this call as well, so a report printed from it gathers its sample
    // under the same conditions as the statistics on screen.
    withSelectedSubjects([&] {
        std::optional<quest::HistStat> stat;
        try {
            stat = sampleStatistics();
        } catch (const db::Error& e) {
            reportDbError(e);
            // Leaves only the lambda: the error has been reported and no dialog opens.
            return;
        }
        quest::TFormStat dlg(*stat, names, [this] { printReport(); }, [this] { showHelp(16); },
                             this);
        dlg.exec();
    });
}

}  // namespace orvath
