/*
 * Runs the inventory's main window: it configures the framework form, draws the profile as two bar
 * charts, and supplies scores and texts for the export, the profile window and the report. Params
 * and AnswerRows describe the inventory to TInventoryForm. The scores shown come from the shared
 * State.Scores, so State must hold the current row's result before drawCharts, showScale or
 * printReport runs. Columns count from 0 across both charts, Chart1 taking the first three, while
 * scale numbers are one higher.
 */
#include "UnitEys.h"

#include <QBoxLayout>
#include <QAbstractBarSeries>
#include <QChart>
#include <QLabel>
#include <QRandomGenerator>
#include <QTextEdit>

#include "UnitExp.h"
#include "UnitRep.h"
#include "UnitSpro.h"
#include "ZerrowProfiles.h"
#include "ZerrowRows.h"
#include "ZerrowState.h"
#include "ZerrowText.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace zerrow {

using namespace UnitC0mm0n;

namespace {

constexpr int kValidityScales = 3;  // L, F, K in Chart1; the clinical ones in ChartScl

TInventoryParams Params()
{
    TInventoryParams p(kNoTest, QString::fromLatin1(kFolderWord), kWindowCaption, kItemCount);
    for (int i = 1; i <= kScaleCount; ++i) p.ScaleAbbr << scaleAbbr(i);
    p.QstnTable = QStringLiteral("zerrowQstn.DB");
    p.ScaleTable = QStringLiteral("ZerrowScale.DB");
    p.TypesTable = QStringLiteral("zerrowTypes.DB");
    p.ProfileStore = ProfileStore();
    p.ProfilesMenu = QStringLiteral("Нормы");
    p.MultiColorCaption = QStringLiteral("MultiColor");
    p.MaxCorrCaption = QStringLiteral("НБС ПРОФИЛЬ");
    p.MaxCorrShowsState = true;
    p.MarkAllByDate = false;
    p.DrawMarkedRow = false;
    p.ClearOnEverySubject = true;
    p.CompletionMessage =
        QStringLiteral("Tестирование завершено.\r\nДля повторного тестирования щелкните по кнопке +\r\n");
    p.TextFilters = QStringLiteral("Zerrow|*.zrw|Text|*.txt");
    p.QstnCopyTitle = kQstnCopyTitle;
    p.QstnCopyAnswers = kQstnCopyAnswers;
    p.Rows = {NewRsltRow, DeleteRsltRow, exportRowLine, SpclSclTest};
    return p;
}

TInventoryAnswerRows<Answers, ZerrowScores> AnswerRows()
{
    // An older Resp is converted in memory only; it is written in the new form when saved.
    return {[](const db::Table& rslt) { return LoadItemAnswers(rslt); }, ScoreAnswers,
            ScoreAndSaveRslt};
}

QStringList abbrRange(int from, int to)
{
    QStringList out;
    for (int k = from; k <= to; ++k) out << scaleAbbr(k);
    return out;
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : TInventoryForm(Params(), State, AnswerRows(), parent)
{
    // Overrides in this class cannot be reached while the base constructor is still running, so
    // the window is built from this body.
    buildWindow();
}

void TFormEys::buildProfile(QBoxLayout* panel)
{
    auto* row = new QHBoxLayout;
    Chart1 = new charts::PagedBarChart(kValidityScales, Panel2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Шкалы достоверности"));
    ChartScl = new charts::PagedBarChart(kScaleCount - kValidityScales, Panel2);
    ChartScl->setObjectName(QStringLiteral("ChartScl"));
    ChartScl->setAccessibleName(QStringLiteral("Клинические шкалы"));
    for (charts::PagedBarChart* c : {Chart1, ChartScl}) {
        c->axisX()->setTruncateLabels(false);
        c->axisY()->setTruncateLabels(false);
        charts::setWholeNumberLabels(c->axisY());
        c->setMinimumHeight(180);
        watchChart(c->viewport());
    }
    Chart1->setMinimumWidth(150);
    row->addWidget(Chart1, 3);
    row->addWidget(ChartScl, 8);
    panel->addLayout(row, 1);
    connect(Chart1, &charts::PagedBarChart::barClicked, this,
            [this](int index) { selectScale(index, true); });
    // ChartScl numbers its own bars from 0, so its bar 1 becomes column 4; showMarker subtracts
    // the same offset on the way back.
    connect(ChartScl, &charts::PagedBarChart::barClicked, this,
            [this](int index) { selectScale(index + kValidityScales, true); });

    // The marker is a child of the viewport, so it lies over the bars, moves in viewport pixels
    // and is deleted with the chart. It stays hidden until showMarker places it.
    auto marker = [this](charts::PagedBarChart* chart, const char* name) {
        auto* m = new QFrame(chart->viewport());
        m->setObjectName(QString::fromLatin1(name));
        m->setFixedSize(15, 15);
        m->setStyleSheet(QStringLiteral("border: 2px solid red; background: transparent;"));
        m->hide();
        watchMarker(m);
        return m;
    };
    ShMarker1 = marker(Chart1, "ShMarker1");
    ShMarker2 = marker(ChartScl, "ShMarker2");
}

// The grid takes the corrected scores, whereas profileScores passes on the T-scores.
QVector<int> TFormEys::gridValues() const
{
    return {State.Scores.corrected.begin(), State.Scores.corrected.end()};
}

void TFormEys::drawCharts()
{
    // With no rows the charts keep their scale labels but get no values, and State.Scores is not
    // read.
    if (tblRslt->isEmpty()) {
        Chart1->setData(abbrRange(1, kValidityScales), {});
        ChartScl->setData(abbrRange(kValidityScales + 1, kScaleCount), {});
        return;
    }
    QRandomGenerator colours(23430590);  // the same colours on every drawing
    QList<double> values;
    QList<QColor> pointColors;
    // T-scores are in hundredths, so these starts mean 300 and -300, and any ordinary score
    // replaces both.
    int lo = 30000, hi = -30000;
    for (int k = 1; k <= kScaleCount; ++k) {
        lo = std::min(lo, State.Scores.t(k));
        hi = std::max(hi, State.Scores.t(k));
    }
    for (int k = 1; k <= kScaleCount; ++k) {
        // A scale without a score is drawn at the profile's lowest T, which keeps its place in the
        // row and leaves only a short bar.
        values << (State.Scores.scored(k) ? State.Scores.t(k) : lo) / 100.0;
        QColor c = ToQColor(0xF0CAA6);
        if (mnfunny->isChecked()) {
            // Separate variables fix the order of the three draws; inside the QColor call the
            // order of evaluation would be unspecified, and the seeded colours could differ
            // between compilers.
            const int x1 = colours.bounded(256), x2 = colours.bounded(256),
                      x3 = colours.bounded(256);
            c = QColor(x3, 255 - x2, 255 - x1);
        }
        pointColors << c;
    }
    // Both charts share one range, so their bar heights can be compared. With lo 3800 and hi 8200
    // the axis runs from 37 to 83, and the margin of 1 keeps the lowest bar visible.
    double min = lo / 100.0 - 1, max = hi / 100.0 + 1;
    if (min >= max) max = min + 0.01;
    for (charts::PagedBarChart* c : {Chart1, ChartScl}) c->setRange(min, max);
    Chart1->setData(abbrRange(1, kValidityScales), values.mid(0, kValidityScales),
                    pointColors.mid(0, kValidityScales));
    ChartScl->setData(abbrRange(kValidityScales + 1, kScaleCount), values.mid(kValidityScales),
                      pointColors.mid(kValidityScales));
}

void TFormEys::showMarker(int column)
{
    // Both markers are hidden first, so each early return leaves none on screen and a move from
    // one chart to the other leaves no second frame behind.
    ShMarker1->hide();
    ShMarker2->hide();
    if (column < 0 || tblRslt->isEmpty()) return;
    const bool validity = column < kValidityScales;
    charts::PagedBarChart* chart = validity ? Chart1 : ChartScl;
    QFrame* marker = validity ? ShMarker1 : ShMarker2;
    const int index = validity ? column : column - kValidityScales;
    const QList<double> values = chart->pageValues();
    // The chart may hold fewer values than the column asks for, as after drawCharts ran on an
    // empty table; without this test values[index] would read past the end.
    if (index >= values.size() || !chart->barSeries()) return;
    // The bar's top is found from its index and value, then converted to view pixels, the units in
    // which the marker is moved.
    const QPointF scene =
        chart->chart()->mapToPosition(QPointF(index, values[index]), chart->barSeries());
    const QPoint at = chart->mapFromScene(scene);
    // The marker's corner a little up and left of the bar's top.
    marker->move(at.x() - 3, at.y() - 3);
    marker->show();
    marker->raise();
}

const QStringList& TFormEys::scaleTexts()
{
    // The texts are read once, on first use. The flag is set only after a successful load, so a
    // database error is reported, the list is returned as it was, and the next call tries again.
    if (!textsRead_) {
        try {
            texts_ = LoadScaleTexts(*TblScl);
            textsRead_ = true;
        } catch (const db::Error& e) {
            reportDbError(e);
        }
    }
    return texts_;
}

void TFormEys::showScale(int column)
{
    const int scale = column + 1;
    PnlScl->setText(QStringLiteral(" Шкала ") + scaleName(scale));
    lblScore->setText(scoreLine(scale, State.Scores));
    memo1->setPlainText(scaleDisplayText(scale, State.Scores, scaleTexts()));
}

void TFormEys::openProfiles()
{
    // The correlations of the last search go along only if the current result has answers;
    // otherwise an empty hash keeps an earlier search from being shown with it.
    TFormSPro dlg(State.Scores, database, *TblSbj, *tblSpro,
                  State.AnsweredCount > 0 ? nearest_.Corr : QHash<int, int>(), this);
    dlg.exec();
}

QVector<int> TFormEys::profileScores() const
{
    return {State.Scores.tScore.begin(), State.Scores.tScore.end()};
}

QStringList TFormEys::resultTextLines(const RsltTextSubject&)
{
    return RsltTextBody(State.Scores, scaleTexts(), nearestText());
}

void TFormEys::printReport(const ReportSubject& subject)
{
    // The clinical chart goes before the validity chart. Both arguments are chart pointers, so
    // swapping them would still compile.
    TFormRep rep(subject, State.Scores, ChartScl->chart(), Chart1->chart(), nearestText());
    rep.preview(this);
}

}  // namespace zerrow
