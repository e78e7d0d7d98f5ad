/*
 * Adapts the shared questionnaire window to this test: kelvorProgram and NormSetup hand it table
 * names, texts and callbacks, while TFormEys adds the chart, the scale descriptions and its own
 * commands. Answers run from cells through CalcResult into result_, which the chart, the
 * description and the reports read, so result_ has to be renewed before they are drawn.
 * highlighted_ holds a bar number and described_ a scale number, and the two count in opposite
 * directions. Testing and viewing both go through testScreen, which opens a TFormExp directly over
 * the answers.
 */
#include "UnitEys.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "KelvorOptn.h"
#include "KelvorReport.h"
#include "KelvorRows.h"
#include "UnitExp.h"
#include "UnitRslt.h"
#include "NormChoice.h"
#include "UnitStat.h"
#include "KelvorSpclScl.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/core/UnitTextFile.h"
#include "ui/Messages.h"

namespace kelvor {

using namespace UnitC0mm0n;

namespace {

const QColor kBarColour = ToQColor(0x808000);  // teal
const QColor kHighlighted = QColor(0, 255, 0);  // lime

// Bars count from 0 at the bottom, scales from 1 at the top: with three scales bar 0 is scale 3
// and bar 2 is scale 1.
int scaleOfBar(int bar) { return kScaleCount - bar; }

// A single mark is enough here, while the progress callback returns summ, which can still be 0 at
// that point.
bool anyMark(const quest::Codes& c) {
    return std::any_of(c.begin(), c.end(), [](quint8 v) { return v != kBlank; });
}

// Fills the description that the constructor passes to the base window. Its lambdas capture
// nothing, so they depend on no object's lifetime.
quest::QuestProgram kelvorProgram() {
    quest::QuestProgram p;
    p.shape = rowShape();
    p.coding = {3, 0};
    p.blankCode = kBlank;
    p.answerCodes = kCells;
    p.progress = [](const quest::Codes& c) { return CalcRawScores(c).summ; };
    p.begun = anyMark;
    p.filterButtons = FilterButtons::CancelOnly;
    p.folderWord = QStringLiteral("Kelvor");
    p.textWord = QStringLiteral("KelvorTest");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("KelvorPict.db");
    p.guide = QStringLiteral("Kelvor/KelvorHB");
    p.fileFilters = QStringLiteral("Text|*.txt|МД-Решетка|*.kelvor|Все файлы|*.*");
    // This number and the next count the pairs in fileFilters from 1: 2 is the *.kelvor pair, 1
    // the *.txt pair.
    p.exportFilter = 2;
    p.textFilter = 1;
    p.exportHeader = QStringLiteral("KelvorTestExport");
    p.emptyTextRefused = true;
    for (int k = 1; k <= kScaleCount; ++k) p.gridHeaders << scaleAbbr(k);
    p.menu = quest::FileMenuTexts();
    p.menu.statistics.clear();
    p.menu.rsltSendFile = p.menu.sendFile;  // "Файл" and "Принтер" in both menus
    p.menu.rsltSendPrinter = p.menu.sendPrinter;
    p.messages.noRows = QStringLiteral("Таблица результатов не содержит записей.");
    p.help = {1, 6, 8, 7};
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    p.rowContent = [](const quest::Codes& answers) {
        Cells c = answers;
        // Short rows are filled up with blanks and surplus codes dropped, so the scoring gets
        // exactly kCells codes.
        c.resize(kCells, kBlank);
        return rowContent(c);
    };
    p.readAnswers = LoadItemAnswers;
    // Fields NoT, Date, Summ, Resp: marks are written also for a row without a done situation.
    p.exportRowLine = [](const QVariantList& row) {
        // Only the date and the answers go into the line. toLatin1 cannot carry Cyrillic, so the
        // exported text has to stay within Latin-1.
        return ExportRowText(ExportValue(row.value(1)), DecodeResp(row.value(3).toByteArray()))
            .toLatin1();
    };
    p.distribution = DistributionTest;
    p.answerWord = [](int code) {
        // Any other code, the blank one included, gives an empty word.
        return code == kFirst    ? QStringLiteral("Х")
               : code == kSecond ? QStringLiteral("0")
                                 : QString();
    };
    return p;
}

}  // namespace

interpersonal::NormTableSetup NormSetup() {
    interpersonal::NormTableSetup s;
    s.table = QStringLiteral("KelvorNorms.DB");
    // The abbreviations go in by scale number, in the same order as the grid headers.
    for (int k = 1; k <= kScaleCount; ++k) s.scales << scaleAbbr(k);
    s.builtIn = 2;
    s.maxValue100 = 10800;
    s.helpIndex = kNoTest;
    s.renameAtCreation = false;
    s.selectedSample = false;
    return s;
}

TFormEys::TFormEys(QWidget* parent)
    : NormedQuestWindow(kelvorProgram(),
                        {QStringLiteral("KelvorScale.DB"), NormSetup(),
                         [](const QByteArray& resp) {
                             // Recomputes the raw scores from a stored answer field, one value per
                             // scale. The lambda captures nothing, as it is built before this
                             // class's own members exist.
                             const KelvorScores k = CalcRawScores(DecodeResp(resp));
                             return QVector<int>(k.raw.begin(), k.raw.end());
                         }},
                        parent) {}

// Returns a copy of exactly kCells codes whatever the length of answers(), so a caller may change
// it without touching the window's own answers.
Cells TFormEys::cells() const {
    Cells c = answers();
    c.resize(kCells, kBlank);
    return c;
}

// The list has kSituations entries in any case, filled in the order in which the table yields its
// rows. After a missing row or a read error the remaining ones stay empty, and TFormExp shows no
// picture for those.
QVector<QByteArray> TFormEys::pictures() const {
    QVector<QByteArray> out(kSituations);
    try {
        tblQstn->forEach({QStringLiteral("Pctr")}, [&, n = 0](const QVariantList& r) mutable {
            // The check before the write keeps n within the list even if another row is delivered
            // after the last place is filled.
            if (n < kSituations) out[n++] = r.value(0).toByteArray();
            return n < kSituations;
        });
    } catch (const db::Error& e) {
        ui::error(const_cast<TFormEys*>(this), e.message());
    }
    return out;
}

void TFormEys::buildNormedDisplay() {
    QVBoxLayout* v = titledDisplay(QStringLiteral("    Шкалы  мотивации достижения"), 10, btnHelp3);

    addNormControls(v, 240);

    ValChart = new QChartView(new QChart, displayArea);
    ValChart->setObjectName(QStringLiteral("ValChart"));
    ValChart->setAccessibleName(QStringLiteral("Станайны шкал"));
    ValChart->setRenderHint(QPainter::Antialiasing);
    ValChart->chart()->legend()->hide();
    ValChart->setMinimumHeight(200);
    v->addWidget(ValChart, 1);

    // The program's own commands beside the shared ones.
    QMenu* results = resultsMenu();
    mnMatrix = new QAction(QStringLiteral("Матрица результатов"), this);
    // insertAction puts the new command in front of mnSpScl. Without a results menu the action is
    // still created and connected, but not listed there.
    if (results) results->insertAction(mnSpScl, mnMatrix);
    connect(mnMatrix, &QAction::triggered, this, &TFormEys::showMatrix);
    // The materials are printed, not written to a file.
    disconnect(mnQstnCopy, nullptr, this, nullptr);
    // The disconnect before this removes the action's existing links to this window; otherwise an
    // inherited handler would run as well on each trigger. The same exchange follows for mnSpScl.
    connect(mnQstnCopy, &QAction::triggered, this, &TFormEys::printMaterials);
    // The distribution window of this test, over the card index as filtered.
    disconnect(mnSpScl, nullptr, this, nullptr);
    connect(mnSpScl, &QAction::triggered, this, &TFormEys::showDistribution);
}

// ---- Norms -------------------------------------------------------------------------------------

bool TFormEys::readNormRow(int index) { return readNormValues(index, norms_.mean100, norms_.sd100); }

void TFormEys::normsChanged() {
    // New norms leave the raw scores in the grid as they are. result_ comes first because
    // drawChart and describe both read it.
    result_ = CalcResult(cells(), norms_);
    drawChart();
    if (descriptionShown()) describe(described_);
}

// ---- The display -------------------------------------------------------------------------------

void TFormEys::showResult() {
    // The grid gets the raw scores only; the stanines in result_ reach the screen through
    // drawChart.
    result_ = CalcResult(cells(), norms_);
    QStringList raw;
    for (int r : result_.scores.raw) raw << QString::number(r);
    setGridValues(raw);
    drawChart();
    // A testing dated before the birth has no age (never a made-up one).
    if (!tblRslt->isEmpty() && !TblSbj->isEmpty() &&
        tblRslt->asDate(QStringLiteral("Date")) < TblSbj->asDate(QStringLiteral("BDay")))
        lblAge->clear();
    if (descriptionShown()) {
        // An open description follows to the new result if its scale is flagged there, and is
        // closed otherwise. described_ counts from 1, hence the - 1.
        if (result_.scores.scaleMarked[described_ - 1])
            describe(described_);
        else
            showDescription(false);
    }
}

// Creates a new series on each call, which is why the click handler is connected here and not once
// in buildNormedDisplay.
void TFormEys::drawChart() {
    if (!chartsOn() || !ValChart) return;
    QChart* chart = ValChart->chart();
    charts::clearChart(chart);
    // Bar 0 at the bottom belongs to scale 3; one set per colour gives each bar its own colour.
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.7);
    auto* normal = new QBarSet(QString());
    auto* lime = new QBarSet(QString());
    normal->setColor(kBarColour);
    normal->setBorderColor(kBarColour);
    lime->setColor(kHighlighted);
    lime->setBorderColor(kHighlighted);
    QStringList labels;
    for (int bar = 0; bar < kScaleCount; ++bar) {
        const int k = scaleOfBar(bar);
        // A scale without marks gets length 0, not a stanine worked out from a score it does not
        // have.
        const double value =
            result_.scores.scaleMarked[k - 1] ? double(result_.stanine[k - 1]) : 0.0;
        // Each bar takes its value from one set and 0 from the other, so the stacked length stays
        // the same and only the colour changes. With bar 0 highlighted and stanine 7, lime gets 7
        // and normal 0.
        normal->append(bar == highlighted_ ? 0.0 : value);
        lime->append(bar == highlighted_ ? value : 0.0);
        labels << scaleName(k);
    }
    series->append(normal);
    series->append(lime);
    // The full names stand whole beside the bars.
    charts::addHorizontalBars(chart, series, labels, 0, 9, 7);
    if (QValueAxis* axis = charts::valueAxis(chart, Qt::Horizontal)) {
        // Ten ticks over 0 to 9 make nine steps of 1, so each tick falls on a whole stanine.
        axis->setTickCount(10);
        axis->setTitleText(QStringLiteral("станайны"));
    }
    connect(series, &QAbstractBarSeries::clicked, this,
            [this](int index, QBarSet*) { barClicked(index); });
}

// A click on the bar already described closes the description; a click on another marked scale's
// bar switches to it.
void TFormEys::barClicked(int index) {
    if (index < 0 || index >= kScaleCount) return;
    const int k = scaleOfBar(index);
    if (!result_.scores.scaleMarked[k - 1]) {
        showDescription(false);
        return;
    }
    if (descriptionShown() && index == highlighted_) {
        showDescription(false);
        return;
    }
    highlighted_ = index;
    // Bar and column lead to the same scale: bar 0 is scale 3, thus column 2, and
    // gridColumnSelected turns column 2 back into bar 3 - 1 - 2 = 0. A selection caused by this
    // line would therefore keep the highlight.
    GridScl->setCurrentCell(0, k - 1);
    describe(k);
    showDescription(true);
    drawChart();
}

// Selecting the same column again keeps the description open, unlike a second click on its bar.
void TFormEys::gridColumnSelected(int column) {
    if (column < 0 || column >= kScaleCount) return;
    if (!result_.scores.scaleMarked[column]) {
        showDescription(false);
        return;
    }
    highlighted_ = kScaleCount - 1 - column;
    describe(column + 1);
    showDescription(true);
    drawChart();
}

void TFormEys::describe(int scale) {
    described_ = scale;
    // The built-in name and an empty text are set first, so if the table has no row for the scale,
    // nothing of the previous description remains.
    NmScale->setText(scaleName(scale));
    DBRichEdit1->clear();
    lblScore->setText(ScaleLevelText(result_, scale));
    try {
        if (!TblScl->locate(QStringLiteral("NoScl"), scale)) return;
        NmScale->setText(TblScl->asString(QStringLiteral("NMSCALE")));
        // No level's text before a situation is done: there is no level yet.
        if (result_.scores.summ > 0)
            DBRichEdit1->setPlainText(TblScl->asString(levelMemoField(result_.level[scale - 1])));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

// ---- Testing -----------------------------------------------------------------------------------

int TFormEys::testScreen(quest::Codes& answers, bool testing, int answeredCount) {
    // Resized before the screen is built, because TFormExp keeps a reference to this very list and
    // writes the marks into it.
    answers.resize(kCells, kBlank);
    TFormExp screen(this, answers, pictures(), testing, answeredCount);
    screen.exec();
    // After a testing the count is taken from the stored marks and not from the screen's own
    // counter; viewing hands back the number it was given.
    return testing ? CalcRawScores(answers).summ : answeredCount;
}

// ---- Other windows -----------------------------------------------------------------------------

void TFormEys::showMatrix() {
    postCard();
    // Both callbacks capture this window, and the dialog is a local object that is gone when the
    // method returns.
    TFormRslt dlg(this, cells(), result_, pictures(), [this] { printRsltReport(); },
                  [this] { showHelp(21); });
    dlg.exec();
    // Returns the working directory to ProgramDir, whatever it was when the dialog closed.
    SetCurrentDir(ProgramDir);
}

// ---- Outputs -----------------------------------------------------------------------------------

QStringList TFormEys::resultTextLines() const {
    // Combines the last computed result_ with sphere counts taken afresh from the answers, so
    // result_ must already belong to the current row.
    return ResultTextLines(result_, CalcSphereCounts(cells()));
}

void TFormEys::printReport() { printRsltReport(); }

void TFormEys::printRsltReport() {
    // Refused before anything is built. Both printReport and the matrix window's print callback
    // come through here, so they share this check.
    if (refusedAsEmpty()) return;
    postCard();
    // Without a subject's card the sex is passed as an empty string, and the table is not asked
    // for a field.
    const QString sex = TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
    TFormRep rep(reportSubject(), sex, cells(), result_);
    rep.preview(this);
}

void TFormEys::printMaterials() {
    TFormPQ rep(pictures());
    rep.preview(this);
}

void TFormEys::showDistribution() {
    postCard();
    // The card index as filtered, with no restriction to the selected subjects.
    TFormSpclScl dlg(DistributionTest(), database, *TblSbj, pictures(), this);
    dlg.exec();
    SetCurrentDir(ProgramDir);
    showCurrentResult();
}

void TFormEys::showOptions() {
    // Only the first situation's picture goes to the options window, though pictures() reads the
    // whole set to get it.
    TFormOptn dlg(this, settingsTable(), pictures().value(0));
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

}  // namespace kelvor
