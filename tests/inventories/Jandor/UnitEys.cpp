/*
 * Supplies the parts of the inventory window that differ from the framework's form. The
 * constructor passes a parameter set, the shared State and three row functions to the base, then
 * builds the widgets. The overrides read the current result from State: drawCharts fills the
 * Chart1 that buildProfile made, showMarker frames one of its points, and showScale writes that
 * scale's score and text. Columns and score arrays count from 0, scale numbers from 1.
 */
#include "UnitEys.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QTextEdit>

#include "JandorProfiles.h"
#include "JandorRows.h"
#include "JandorState.h"
#include "JandorText.h"
#include "UnitExp.h"
#include "UnitRep.h"
#include "UnitSpro.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace jandor {

using namespace UnitC0mm0n;

namespace {

TInventoryParams Params()
{
    TInventoryParams p(kNoTest, QString::fromLatin1(kFolderWord), kWindowCaption, kItemCount);
    for (int i = 1; i <= kScaleCount; ++i) p.ScaleAbbr << scaleAbbr(i);
    p.QstnTable = QStringLiteral("jandorQstn.db");
    p.ScaleTable = QStringLiteral("jandorScale.db");
    p.TypesTable = QStringLiteral("jandorTypes.db");
    p.ProfileStore = ProfileStore();
    p.SexRuleBox = true;
    p.TextFilters = QStringLiteral("Jandor-files|*.jandor|Text|*.txt");
    p.QstnCopyTitle = kQstnCopyTitle;
    p.QstnCopyAnswers = kQstnCopyAnswers;
    p.Rows = {NewRsltRow, DeleteRsltRow, exportRowLine, SpclSclTest};
    return p;
}

TInventoryAnswerRows<Answers, JandorScores> AnswerRows()
{
    return {[](const db::Table& rslt) { return LoadItemAnswers(rslt); }, CalcScaleLevels,
            ScoreAndSaveRslt};
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : TInventoryForm(Params(), State, AnswerRows(), parent)
{
    // Called in this body, when the object is already a TFormEys, so virtual calls made from here
    // reach the overrides below.
    buildWindow();
}

void TFormEys::buildProfile(QBoxLayout* panel)
{
    Chart1 = new charts::ProfileChart(Panel2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Личностный профиль"));
    Chart1->setScales(params().ScaleAbbr);
    Chart1->axisX()->setTruncateLabels(false);
    Chart1->axisY()->setTruncateLabels(false);
    Chart1->axisY()->setLabelFormat(QStringLiteral("%d"));
    Chart1->setLineColor(QColor(0x40, 0x60, 0x90));
    Chart1->series()->setPointsVisible(true);
    Chart1->series()->setMarkerSize(11);
    panel->addWidget(Chart1, 1);
    connect(Chart1, &charts::ProfileChart::pointClicked, this,
            [this](int index) { selectScale(index, true); });

    // A child of the viewport, so move() takes viewport coordinates. The 19-pixel frame leaves 4
    // pixels around the 11-pixel point, 2 of them border.
    ShMarker1 = new QFrame(Chart1->viewport());
    ShMarker1->setObjectName(QStringLiteral("ShMarker1"));
    ShMarker1->setFixedSize(19, 19);
    ShMarker1->setStyleSheet(QStringLiteral("border: 2px solid red; background: transparent;"));
    ShMarker1->hide();
    watchMarker(ShMarker1);
    watchChart(Chart1->viewport());
}

QVector<int> TFormEys::gridValues() const
{
    return {State.Scores.raw.begin(), State.Scores.raw.end()};
}

void TFormEys::drawCharts()
{
    QRandomGenerator colours(23430590);  // the same colours on every drawing
    QList<double> values;
    QList<QColor> pointColors;
    // The axis spans at least 20 to 80 and widens by whole tens: a point at 85 raises hi to 90,
    // one at -25 lowers lo to -30.
    double lo = 20, hi = 80;
    for (int i = 0; i < kScaleCount; ++i) {
        const double v = profilePointValue(State.Scores, i);
        values << v;
        lo = std::min(lo, std::floor(v / 10) * 10);
        hi = std::max(hi, std::ceil(v / 10) * 10);
        QColor c = ToQColor(0xF0CAA6);
        if (mnfunny->isChecked()) {
            // Separate initialisers draw in a fixed order; as arguments of one call their order
            // would be unspecified and the colours could change.
            const int a = colours.bounded(256), b = colours.bounded(256), d = colours.bounded(256);
            c = QColor(d, 255 - b, 255 - a);
        }
        if (State.AnsweredCount == 0) c = Qt::black;
        pointColors << c;
    }
    // Steps of 10 T, or 20 for a wide range, so the value labels keep their room.
    const double step = hi - lo > 100 ? 20 : 10;
    // Aligns both ends to the step. For -30 to 80 the span of 110 gives step 20, lo becomes -40,
    // hi stays 80, and 120 / 20 + 1 makes 7 ticks.
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    Chart1->setRange(lo, hi, int((hi - lo) / step) + 1);
    Chart1->setValues(values);
    Chart1->setPointColors(pointColors);
}

void TFormEys::showMarker(int column)
{
    if (column < 0) {
        ShMarker1->hide();
        return;
    }
    const QPoint view = Chart1->pointPosition(column);
    ShMarker1->move(view.x() - ShMarker1->width() / 2, view.y() - ShMarker1->height() / 2);
    ShMarker1->show();
    ShMarker1->raise();
}

void TFormEys::showScale(int column)
{
    const int scale = column + 1;
    const int i = column;
    PnlScl->setText(QStringLiteral(" Шкала ") + scaleName(scale));
    QString text;
    // If no record has this number, moves by position instead: from record 2, scale 5 means a move
    // of 3.
    if (TblScl->locate(QStringLiteral("NoScl"), scale) || TblScl->moveBy(scale - TblScl->recNo()))
        text = TblScl->asString(QStringLiteral("cont"));
    // A scale without answered items shows bare captions and gets neither the high nor the low
    // text. At level 0 the general text also stands alone.
    if (State.Scores.answeredKeyed[i] > 0 && State.Scores.raw[i] >= 0) {
        const int level = State.Scores.level[i];
        if (level > 0) text += QStringLiteral("\r\n") + TblScl->asString(QStringLiteral("contH"));
        if (level < 0) text += QStringLiteral("\r\n") + TblScl->asString(QStringLiteral("contL"));
        // stdScore holds hundredths, so 5000 is shown as 50 with two decimals.
        lblScore->setText(text::format(QStringLiteral("Балл %d"), {State.Scores.raw[i]}) +
                          QStringLiteral("\r\n") +
                          text::format(QStringLiteral("Стандартная оценка:  %1.2f ("),
                                       {State.Scores.stdScore[i] / 100.0}) +
                          levelName(level) + QStringLiteral(")"));
    } else {
        lblScore->setText(QStringLiteral("Балл\r\nСтандартная оценка"));
    }
    memo1->setPlainText(text);
}

void TFormEys::openProfiles()
{
    // Without answers the dialog gets an empty hash, so correlations kept in nearest_ are not
    // shown for an empty result.
    TFormSPro dlg(State.Scores, database, *TblSbj, *tblSpro,
                  State.AnsweredCount > 0 ? nearest_.Corr : QHash<int, int>(), this);
    dlg.exec();
}

QVector<int> TFormEys::profileScores() const
{
    return {State.Scores.stdScore.begin(), State.Scores.stdScore.end()};
}

QStringList TFormEys::resultTextLines(const RsltTextSubject&)
{
    QList<ScaleTexts> texts;
    // The texts carry no scale number, so their order in the list is the order of the table's
    // records.
    TblScl->forEach({QStringLiteral("cont"), QStringLiteral("contH"), QStringLiteral("contL")},
                    [&](const QVariantList& r) {
                        texts << ScaleTexts{r[0].toString(), r[1].toString(), r[2].toString()};
                        return true;
                    });
    return RsltTextBody(State.Scores, texts, nearestText());
}

void TFormEys::printReport(const ReportSubject& subject)
{
    TFormRep rep(subject, State.Scores, Chart1->chart(), nearestText());
    rep.preview(this);
}

}  // namespace jandor
