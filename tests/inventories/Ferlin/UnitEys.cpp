/*
 * Fits the framework's inventory window to this questionnaire by handing it parameters and row
 * functions, then answering its virtual calls. The constructor passes Params, the shared State and
 * AnswerRows to the base and only then builds the window. The display overrides don't compute
 * scores; they read State.Scores, so State must hold the current row before they run. The nearest
 * typical profile travels through nearest_, which has to be current before its level text or
 * correlations are used. Screen, text file and printed report all take their texts from these same
 * sources.
 */
#include "UnitEys.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

#include "FerlinChart.h"
#include "FerlinProfiles.h"
#include "FerlinRows.h"
#include "FerlinState.h"
#include "FerlinText.h"
#include "UnitExp.h"
#include "UnitRep.h"
#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitSproEditor.h"

namespace ferlin {

using namespace UnitC0mm0n;

namespace {

TInventoryParams Params()
{
    TInventoryParams p(kNoTest, QString::fromLatin1(kFolderWord), kWindowCaption, kItemCount);
    p.ScaleAbbr = TestCatalog::scaleAbbreviations(kNoTest);
    p.QstnTable = QStringLiteral("ferlinQstn.db");
    p.ScaleTable = QStringLiteral("ferlinScale.db");
    p.TypesTable = QStringLiteral("ferlinTypes.db");
    p.ProfileStore = ProfileStore();
    p.ProfilesMenu = QStringLiteral("Нормы");
    p.ProfilesCaption = QStringLiteral("Типичные профили...");
    p.MaxCorrCaption = QStringLiteral("НБT ПРОФИЛЬ");  // a Latin T, as designed
    p.MaxCorrAnswered = QStringLiteral("НБТ-ПРОФИЛЬ");
    p.MaxCorrShowsState = true;
    p.MaxCorrHint =
        QStringLiteral("Щелкните здесь, чтобы получить наиболее близкий типичный профиль");
    p.TextFilters = QStringLiteral("Ferlin|*.frl|Text|*.txt");
    p.QstnCopyTitle = kQstnCopyTitle;
    p.QstnCopyAnswers = kQstnCopyAnswers;
    p.Rows = {NewRsltRow, DeleteRsltRow, exportRowLine, SpclSclTest};
    return p;
}

// The questionnaire's scores take no sex.
TInventoryAnswerRows<Answers, FerlinScores> AnswerRows()
{
    // ScoreAnswers takes only the answers, so the lambda accepts the framework's second argument
    // and drops it.
    return {LoadItemAnswers, [](const Answers& answers, int) { return ScoreAnswers(answers); },
            ScoreAndSaveRslt};
}

// A code other than the four answers gives a null string, so an unanswered item has no caption.
QString answerCaption(quint8 code)
{
    switch (code) {
    case kTrue: return QStringLiteral("Верно");
    case kRatherTrue: return QStringLiteral("Пожалуй, верно");
    case kFalse: return QStringLiteral("Неверно");
    case kRatherFalse: return QStringLiteral("Пожалуй, неверно");
    default: return {};
    }
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : TInventoryForm(Params(), State, AnswerRows(), parent)
{
    // Called here and not left to the base constructor, because during base construction virtual
    // calls don't reach overrides of this class such as buildProfile. It also has to come before
    // PanelSBJ is used below.
    buildWindow();
    // The subject card takes the Ctrl and Shift clicks of the multi-selection too.
    PanelSBJ->installEventFilter(this);
}

void TFormEys::buildProfile(QBoxLayout* panel)
{
    // Panel2 is the Qt parent and deletes the chart, so Chart1 is a plain pointer that must not be
    // deleted here.
    Chart1 = new TFerlinChart(Panel2);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Профиль саморегуляции"));
    panel->addWidget(Chart1, 1);
    // The point index is used unchanged as the zero-based column: clicking point 0 selects scale
    // 1.
    connect(Chart1, &TFerlinChart::pointClicked, this, [this](int index) { selectScale(index, true); });
}

// The scores are copied in scale order, so grid column 0 is scale 1 and column 6 the total score.
QVector<int> TFormEys::gridValues() const
{
    return {State.Scores.score.begin(), State.Scores.score.end()};
}

void TFormEys::drawCharts()
{
    // The colours are chosen anew on each draw from the check state of mnfunny, so toggling it
    // shows only after a redraw.
    Chart1->setValues(chartPercentages(State.Scores), chartColors(mnfunny->isChecked()));
}

void TFormEys::showMarker(int column) { Chart1->setMarked(column); }

void TFormEys::showScale(int column)
{
    // Columns count from 0 and scales from 1. Column 6 is scale 7; with a total of 19 its level is
    // low and the text comes from row 19 of the scale table, while column 0 at a medium 5 gives
    // row 2.
    const int scale = column + 1;
    PnlScl->setText(QStringLiteral(" Шкала ") + scaleName(scale));
    memo1->setPlainText(ScaleText(*TblScl, scale, State.Scores.level(scale)));
    lblScore->setText(scoreLine(scale, State.Scores));
}

// Items count from 1 and the array from 0, so item 46 reads ItemAnswers[45].
QString TFormEys::answerWord(int item) const { return answerCaption(State.ItemAnswers[item - 1]); }

void TFormEys::openProfiles()
{
    // The window shows every profile's correlation with this result, also without answers.
    bringNearestUpToDate();
    UnitSpro::TStdProfileEditor dlg(ProfileTest(State.Scores, database, *TblSbj, nearest_.Corr),
                                    *tblSpro, this);
    // A dialog is placed in screen coordinates, hence mapToGlobal. The 38 pixels left free at the
    // top are also taken off the height, which keeps the lower edge level with that of the central
    // widget.
    dlg.setGeometry(QRect(centralWidget()->mapToGlobal(QPoint(0, 38)),
                          centralWidget()->size() - QSize(0, 38)));
    dlg.exec();
}

QVector<int> TFormEys::profileScores() const { return typicalProfileScores(State.Scores); }

QString TFormEys::nearestLevelText()
{
    // locate moves tblSpro to the nearest profile's row, and the next line reads from that row.
    // Testing found first avoids a search with a number that belongs to no profile; either failure
    // gives an empty text.
    if (!nearest_.found || !tblSpro->locate(QStringLiteral("Notp"), nearest_.NoTp)) return {};
    // The total level picks the field: a low total such as 19 is level 0 and reads Lvl0.
    return tblSpro->asString(QStringLiteral("Lvl%1").arg(State.Scores.totalLevel()));
}

void TFormEys::showNearest(bool found)
{
    PnlScl->setText(QStringLiteral(" Наиболее близкий типичный профиль"));
    // Without a profile the memo is cleared too, otherwise the previous scale's text would stay
    // under the new heading.
    if (!found) {
        lblScore->setText(QStringLiteral("Нет данных"));
        memo1->clear();
        return;
    }
    lblScore->setText(nearest_.SName + QStringLiteral("\r\n") +
                      correlationText(QStringLiteral("Корреляция: "), nearest_.r));
    memo1->setPlainText(nearest_.SDescr + QStringLiteral("\r\n\r\n") + nearestLevelText());
}

std::optional<NearestTypicalText> TFormEys::nearestTypical()
{
    // nearestLevelText depends on nearest_, so it is asked only after nearestText has delivered a
    // profile. The empty optional lets the text file and the report leave the profile out.
    const std::optional<NearestProfileText> n = nearestText();
    if (!n) return std::nullopt;
    return NearestTypicalText{*n, nearestLevelText()};
}

QStringList TFormEys::resultTextLines(const RsltTextSubject&)
{
    QStringList texts;
    // texts[0] belongs to scale 1, and each text is chosen by that scale's own level.
    for (int s = 1; s <= kScaleCount; ++s) texts << ScaleText(*TblScl, s, State.Scores.level(s));
    return RsltTextScoreLines(State.Scores, texts, nearestTypical());
}

void TFormEys::printReport(const ReportSubject& subject)
{
    // The report is a local object; this works because preview returns only when the user has
    // closed it.
    TFormRep rep(subject, State.Scores, nearestTypical());
    rep.preview(this);
}

bool TFormEys::eventFilter(QObject* watched, QEvent* e)
{
    // The type test makes the cast to QMouseEvent valid. A release without Ctrl or Shift leaves
    // the selection alone.
    if (watched == PanelSBJ && e->type() == QEvent::MouseButtonRelease) {
        const Qt::KeyboardModifiers m = static_cast<QMouseEvent*>(e)->modifiers();
        if (m & (Qt::ControlModifier | Qt::ShiftModifier)) SbjIndex->subjectClicked(m);
    }
    // The event goes on to the base even after a selection click, so it is not swallowed here.
    return TInventoryEys::eventFilter(watched, e);
}

}  // namespace ferlin
