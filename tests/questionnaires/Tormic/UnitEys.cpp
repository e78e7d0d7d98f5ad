/*
 * Runs the questionnaire's main window: it describes the program to the shared questionnaire
 * framework and draws the result as two bar charts with a pole description beside them. showResult
 * computes scores_ from the current answers, and the charts, descriptions, result text and report
 * all read that copy. One scale index, highlighted_, serves both chart pages, with the factor
 * derived from it. Clicks on bars and grid columns move that index, then show or hide the
 * description, whose text comes from the two pole tables opened in buildDisplay.
 */
#include "UnitEys.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/windows/QuestOutputs.h"
#include "TormicReport.h"
#include "TormicRows.h"
#include "TormicText.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/ReportBands.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitOptn.h"
#include "rtf/Rtf.h"
#include "text/Dates.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace tormic {

using namespace UnitC0mm0n;

namespace {

// Bar colours by group (E, N, P, L), normal and highlighted; a bar without answers is grey.
const QColor kNormal[4] = {ToQColor(0x008080), ToQColor(0x800000), ToQColor(0x008000),
                           ToQColor(0x000080)};
const QColor kHighlighted[4] = {ToQColor(0x00FFFF), ToQColor(0xFF0000), ToQColor(0x00FF00),
                                ToQColor(0x0000FF)};
const QColor kNoAnswers = ToQColor(0x808080);

// Indexes here are 0-based, unlike the scoring functions, which count from 1. Index 4 (N2) gives
// group 1, and the lie scale's index 9 gives group 3.
int groupOfScale(int index) { return std::min(index / 3, 3); }
// Roughly the inverse of groupOfScale: factor 1 gives index 3 (N1) and factor 3 gives 9, the lie
// scale.
int firstScaleOf(int factor) { return factor == 3 ? kLieScale - 1 : 3 * factor; }
Answers toAnswers(const quest::Codes& codes) {
    return quest::CodesToArray<kItemCount>(codes, kNoAnswer);
}

UnitSpclScl::TSpclSclTest distribution() {
    // A flat list of item numbers, 20 per scale in scale order, so the entries of scale s start at
    // 20 · (s − 1) and line up with the abbreviations. The keyed direction is not passed on.
    std::vector<int> key;
    QStringList abbr;
    for (int s = 1; s <= kScaleCount; ++s) {
        for (const KeySlot& k : scaleKey(s)) key.push_back(k.item);
        abbr << scaleAbbr(s);
    }
    return UnitSpclScl::TormicSpclScl(std::move(key), abbr,
                                      quest::RespReader(kItemCount, respCoding()));
}

quest::QuestProgram tormicProgram() {
    quest::QuestProgram p;
    p.shape = rowShape();
    p.coding = respCoding();
    p.folderWord = QStringLiteral("Tormic");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("EysQstn.db");
    p.guide = QStringLiteral("Tormic/TormicHB");
    p.fileFilters = QStringLiteral("Text Files|*.txt|Tormic Files|*.eys|All Files|*.*");
    p.exportHeader = QStringLiteral("TormicExport");
    p.qstnHeading = QStringLiteral("  Tormi-Вопросы");
    for (int s = 1; s <= kScaleCount; ++s) p.gridHeaders << scaleAbbr(s);
    quest::UseThreeAnswerScreen(p);
    p.messages.complete =
        QStringLiteral("Тестирование завершено.\r\nДля повторного исследования  создайте "
                       "сначала новую запись:\r\nМеню\\Результаты\\Новое тестирование.");
    p.messages.unfinished =
        QStringLiteral("Tестирование не было полностью завершено. Завершить?");
    p.messages.deleteSuffix = QStringLiteral(" удаляется из таблицы результатов. Удалить?");
    p.dspSettings = LoadDspSettings;
    p.rowContent = [](const quest::Codes& answers) { return rowContent(toAnswers(answers)); };
    p.exportRowLine = quest::PairCodeRowLine(kItemCount, respCoding(), kScaleCount);
    p.distribution = distribution;
    // The options are assigned as a whole, so the changes to single fields have to follow; an
    // assignment after them would discard the caption.
    p.options = quest::ThreeAnswerOptions();
    p.options.thirdCaption = p.options.measureCaption;
    // Over the window's content, as the program places it.
    p.optionsOverContent = true;
    return p;
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : QuestMainWindow(tormicProgram(), parent) {
    BtnTxtWidth = kStartBtnTxtWidth;
}

TFormEys::~TFormEys() = default;

void TFormEys::buildDisplay() {
    auto open = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    TblScl = open(QStringLiteral("EysTblScale.DB"));
    tblFctr = open(QStringLiteral("EystblFactor.DB"));

    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    Page45 = new QTabWidget(displayArea);
    Page45->setObjectName(QStringLiteral("Page45"));
    // The chart and help button are taken as references to pointers, so one call builds a tab and
    // also fills in the window's members for it.
    auto page = [this](const QString& title, charts::PagedBarChart*& chart, int bars,
                       QToolButton*& help, const char* chartName, const char* helpName) {
        auto* w = new QWidget(Page45);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        bar->addStretch(1);
        help = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), w,
                          QString::fromLatin1(helpName));
        bar->addWidget(help);
        l->addLayout(bar);
        chart = new charts::PagedBarChart(bars, w);
        chart->setObjectName(QString::fromLatin1(chartName));
        chart->setAccessibleName(title);
        // Covers the full span of the deviation, −100 to 100. The lie scale uses just the upper
        // half, as its deviation starts at 0.
        chart->setRange(-100, 100, 11);
        chart->axisY()->setLabelFormat(QStringLiteral("%d"));
        chart->chart()->legend()->hide();
        chart->setMinimumHeight(220);
        l->addWidget(chart, 1);
        Page45->addTab(w, title);
        connect(help, &QToolButton::clicked, this, [this] { showHelp(9); });
    };
    // The factor page must be added first, because factorPage() recognises it by tab index 0.
    page(QStringLiteral("Факторы"), ChartFctr, 4, btnHlpF, "ChartFctr", "btnHlpF");
    page(QStringLiteral("Шкалы"), ChartScl, kScaleCount, btnHlpS, "ChartScl", "btnHlpS");
    v->addWidget(Page45, 1);
    connect(ChartFctr, &charts::PagedBarChart::barClicked, this, &TFormEys::factorBarClicked);
    connect(ChartScl, &charts::PagedBarChart::barClicked, this, &TFormEys::scaleBarClicked);
    // Connected after both tabs exist, since adding the first tab to an empty QTabWidget already
    // emits currentChanged, and the handler draws and describes. The caption for the starting page
    // is therefore set by hand below.
    connect(Page45, &QTabWidget::currentChanged, this, [this] {
        PnlScl->setText(factorPage() ? QStringLiteral(" Фактор:") : QStringLiteral(" Шкала"));
        drawChart();
        describe();
    });
    PnlScl->setText(QStringLiteral(" Фактор:"));
}

bool TFormEys::factorPage() const { return Page45->currentIndex() == 0; }

Answers TFormEys::answerArray() const { return toAnswers(answers()); }

void TFormEys::showResult() {
    // Has to come first: the grid, the chart and the description below all work from scores_. An
    // unanswered scale gets an empty cell, which keeps it apart from a scale that really earned 0
    // points.
    scores_ = CalcEysFactors(answerArray());
    QStringList points;
    for (int s = 0; s < kScaleCount; ++s)
        points << (scores_.answered[s] > 0 ? QString::number(scores_.points[s]) : QString());
    setGridValues(points);
    drawChart();
    if (descriptionShown()) describe();
}

// −1 matches no bar, so the first click after a change of result opens the description instead of
// being taken for a second click on the same bar.
void TFormEys::resultChanged() { lastScale_ = lastFactor_ = -1; }

void TFormEys::drawChart() {
    // The page widget is tested because factorPage() dereferences it, and it does not exist until
    // buildDisplay has run.
    if (!chartsOn() || !Page45) return;
    const bool factors = factorPage();
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    const int bars = factors ? kFactorCount : kScaleCount;
    for (int i = 0; i < bars; ++i) {
        const NormScore s = ScoreWithNorms(scores_, factors ? 'f' : 's', i + 1);
        const int group = factors ? i : groupOfScale(i);
        // highlighted_ is a scale index on both pages. With 4 (N2) highlighted, the scale page
        // lights bar 4 and the factor page lights bar 1, factor N.
        const bool lit = factors ? groupOfScale(highlighted_) == i : highlighted_ == i;
        labels << (factors ? QStringList{QStringLiteral("E"), QStringLiteral("N"),
                                         QStringLiteral("P"), QStringLiteral("L")}[i]
                           : scaleAbbr(i + 1));
        // A bar without answers is drawn at 0, the same height as a neutral score; the grey colour
        // is what tells the two apart.
        values << (s.valid ? s.deviation.toDouble() : 0.0);
        colours << (!s.valid ? kNoAnswers : lit ? kHighlighted[group] : kNormal[group]);
    }
    (factors ? ChartFctr : ChartScl)->setData(labels, values, colours);
}

void TFormEys::highlight(int scale) {
    highlighted_ = std::clamp(scale, 0, kScaleCount - 1);
    drawChart();
}

void TFormEys::scaleBarClicked(int index) {
    if (index < 0 || index >= kScaleCount || scores_.answered[index] == 0) return;
    highlight(index);
    // A second click on the same bar while its description is open hides it. This has to be worked
    // out before lastScale_ is overwritten, or the comparison would always find the same bar.
    const bool show = lastScale_ != index || !descriptionShown();
    lastScale_ = index;
    showDescription(show);
    if (show) describeScale(index + 1);
    GridScl->setCurrentCell(0, index);
}

void TFormEys::factorBarClicked(int index) {
    if (index < 0 || index >= kFactorCount || scores_.factorAnswered[index] == 0) return;
    // The factor is recorded through its first scale: clicking P (index 2) highlights scale index
    // 6, and groupOfScale(6) leads back to 2. Switching to the scale page then shows P1.
    highlight(firstScaleOf(index));
    const bool show = lastFactor_ != index || !descriptionShown();
    lastFactor_ = index;
    showDescription(show);
    if (show) describeFactor(index + 1);
    GridScl->setCurrentCell(0, firstScaleOf(index));
}

void TFormEys::gridColumnSelected(int column) {
    // Unlike a bar click, choosing a column does not toggle and accepts an unanswered scale as
    // long as something else is answered. The panel then shows its bare captions and the text of
    // the low pole.
    if (answeredCount() == 0 || column < 0 || column >= kScaleCount) return;
    highlight(column);
    showDescription(true);
    describe();
}

void TFormEys::describe() {
    if (factorPage())
        describeFactor(groupOfScale(highlighted_) + 1);
    else
        describeScale(highlighted_ + 1);
}

void TFormEys::describeScale(int scale) {
    PnlScl->setText(QStringLiteral(" Шкала"));
    lblScore->setText(ScorePanelText(scores_, 's', scale));
    showPole(*TblScl, scaleDescriptionRow(scores_, scale));
}

void TFormEys::describeFactor(int factor) {
    PnlScl->setText(QStringLiteral(" Фактор:"));
    lblScore->setText(ScorePanelText(scores_, 'f', factor));
    showPole(*tblFctr, factorDescriptionRow(scores_, factor));
}

void TFormEys::showPole(db::Table& table, int row) {
    // Cleared before the lookup, so a row that is not found or a database error leaves the panel
    // empty instead of showing the previous pole's text under the new score.
    NmScale->clear();
    DBRichEdit1->clear();
    try {
        if (!table.locate(QStringLiteral("n0"), row)) return;
        NmScale->setText(table.asString(QStringLiteral("NMSCALE")));
        const QByteArray cont = table.asBytes(QStringLiteral("CONT"));
        // The descriptions are rich text; a plain one is shown as it stands.
        if (!rtf::loadRtf(cont, DBRichEdit1->document()))
            DBRichEdit1->setPlainText(table.asString(QStringLiteral("CONT")));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

QStringList TFormEys::resultTextLines() const {
    // The scores of the row on display, so a file matches what the window shows.
    return ResultTextScores(scores_);
}

void TFormEys::printReport() {
    if (answeredCount() < 1) return;
    postCard();
    const ReportSubject s = reportSubject();
    QList<PoleText> poles;
    // The texts are read before the report form is created, so a database error is reported and no
    // preview opens. The row list covers just the scales with answers.
    try {
        poles = ReadPoleTexts(*database, ReportDescriptionRows(scores_));
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    TFormRep rep(s, scores_, poles);
    rep.preview(this);
}

}  // namespace tormic
