/*
 * Drives the main window through its menus, buttons and mouse, and compares what it shows, prints
 * and exports with responses built here. Each test calls openWith, which stores a subject and one
 * response and then starts the window on that row. Commands that open a modal dialog block until
 * it closes, so a ModalWatcher set up before the trigger answers the dialog. The tests then read
 * the widgets, the collected messages, the stored row or the written files. The filter and the
 * subject selection live in UnitC0mm0n, outside the window, so the tests that set them also put
 * them back.
 */
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>

#include "CzCharts.h"
#include "CzTestResponses.h"
#include "MarvikTestSupport.h"
#include "UnitPrnt.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitFilter0.h"
#include "text/Codepage.h"

using namespace marvik_test;

namespace {

// Fixture for a window opened on one stored response. openWith fills subject and noT, so whatever
// reads them, storedResp included, has to come after it.
class MarvikDisplay : public MarvikInstall {
protected:
    // A subject with one stored testing; the window opened on it.
    TFormCz& openWith(const CzResponse& r)
    {
        subject = addSubject(QStringLiteral("Дмитриева Дарья"));
        // The row is stored before the start because the start command names it: the row number
        // comes first and the subject number second, as in "5|2|30|".
        noT = storeResponse(subject, r);
        return start(QStringLiteral("%1|%2|30|").arg(noT).arg(subject));
    }

    // Reads the row through rows() and not from the window, so comparing the result before and
    // after a command shows whether the command wrote anything. With no rows, value(0) yields a
    // default row.
    QByteArray storedResp()
    {
        return rows(subject).value(0).resp;
    }

    // Saves the report as a PDF and has pdftotext write its text to standard output, which the
    // final "-" asks for. The result is empty when the save fails. simplified() turns each run of
    // spaces and line breaks into one space, so callers can search for phrases whatever the
    // layout.
    static QString pdfText(report::Report& r, const QString& path)
    {
        if (!r.savePdf(path))
            return {};
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    int subject = 0;
    qint64 noT = 0;
};

// A full testing with the background plan, in an order of its own per series.
CzResponse bothPlans()
{
    CzResponse r;
    r.BackgroundOn = true;
    for (int s = 1; s <= 6; ++s) {
        // 3 and 8 share no factor, so within a series the third argument takes each value from 1
        // to 8 once. For series 1 the order is 2, 5, 8, 3, 6, 1, 4, 7; another series shifts it.
        for (int ordinal = 1; ordinal <= 8; ++ordinal)
            r.PickCode(ordinal, s, (3 * (ordinal - 1) + s) % 8 + 1);
        r.PickCode(8, s, 0);
    }
    r.RecountPicks();
    return r;
}

}  // namespace

// Each triple is series, factor and code, counted from 1. Factor 1 (h) gets codes 1 and 2, which
// count as sympathetic, and 3 and 4, which count as antipathetic; two against two gives the sign
// ±. Factor 5 (k) gets codes 5 and 6, the sympathetic pair of the background plan, hence its "+".
TEST_F(MarvikDisplay, ProfilesSignsAndTextsFollowThePlan)
{
    // h: two sympathetic and two antipathetic picks in the foreground; k in the background
    const CzResponse r = ResponseOf({{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {1, 5, 5}, {2, 5, 6}},
                                    true);
    TFormCz& w = openWith(r);
    const QString pm(QChar(0x00B1));
    EXPECT_EQ(w.Reactions[0].Sign, pm);
    EXPECT_EQ(w.ChartFctr->sym()[0], 2);
    EXPECT_EQ(w.ChartFctr->anti()[0], 2);
    w.mnFDscr->trigger();
    EXPECT_TRUE(w.pnlDscr->isVisible());
    const QStringList lines = w.MemoD->toPlainText().split(QLatin1Char('\n'));
    const int h = int(lines.indexOf(pm + QStringLiteral("h")));
    // indexOf gives -1 when the line is missing. The test has to stop then, as the next two checks
    // index the list relative to h.
    ASSERT_GT(h, 0);
    EXPECT_TRUE(lines[h + 1].startsWith(QStringLiteral("Текст fldh0")));
    EXPECT_TRUE(lines[h + 2].startsWith(QStringLiteral("Текст fld10")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Наиболее Близкий Стандартный Тип")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" степень соответсвия ") + w.lblNBP->text()));

    // the background plan: k reacts with "+", the profile C grid shows its crosses
    w.RGroupButtons->button(1)->click();
    EXPECT_EQ(w.ProfileBPlan, 1);
    EXPECT_EQ(w.Reactions[4].Sign, QStringLiteral("+"));
    // The picks of h lie in the foreground only, so the background plan gives it no reaction.
    EXPECT_EQ(w.Reactions[0].Sign, QStringLiteral("0"));
    EXPECT_EQ(w.StrGrid1->item(5, 4)->text(), QStringLiteral(" X"));  // series 1, factor k
    // both plans together are refused while the response profile is hidden
    w.RGroupButtons->button(2)->click();
    EXPECT_TRUE(w.RGroupButtons->button(1)->isChecked());
    w.mnShowRspns->trigger();
    w.RGroupButtons->button(2)->click();
    EXPECT_TRUE(w.RGroupButtons->button(2)->isChecked());
    // Choosing both plans leaves ProfileBPlan at the single plan chosen before it.
    EXPECT_EQ(w.ProfileBPlan, 1);
    w.RGroupButtons->button(1)->click();
    // the background response profile shows 0 for the foreground picks
    const QList<double> values = w.ChartRspns->values();
    // Six series of eight cards make 48 values.
    ASSERT_EQ(values.size(), 48);
    // The table holds places counted from 1 and the value list counts from 0, hence the "- 1"
    // below. Within series 1 the place less one is already the index into the whole list.
    const PositionTable pos = BuildFactorPositionTable();
    EXPECT_EQ(values[pos[0][0] - 1], 0.0);     // 1h, code 1
    EXPECT_EQ(values[pos[0][4] - 1], 5.0);     // 1k, code 5
    // closing the response profile unticks its item
    QTest::mouseClick(w.ImgCloseR, Qt::LeftButton);
    EXPECT_FALSE(w.mnShowRspns->isChecked());
    EXPECT_FALSE(w.pnlRspns->isVisible());
}

TEST_F(MarvikDisplay, NearestTypeFollowsTheMeasureChosenInTheMenu)
{
    TFormCz& w = openWith(PositionsPicked(4, false));
    const QString byB = w.lblNBP->text();
    EXPECT_TRUE(byB.startsWith(QStringLiteral("НБСТ  ")));
    EXPECT_TRUE(w.mmnNBPF->isChecked());
    // the measure by profile C counts the grids: the types stored as counts score nothing
    w.mmnNBPT->trigger();
    EXPECT_TRUE(w.NBSTByProfileC);
    EXPECT_TRUE(w.mmnNBPT->isChecked());
    EXPECT_FALSE(w.mmnNBPF->isChecked());
    // The order of the two conditions matters: with best.n at 0 there is no scored type, and the
    // short circuit keeps Nearest.index from being used.
    EXPECT_TRUE(w.Nearest.best.n == 0 || w.Types[w.Nearest.index].AtrFP == 0);
    // The expected share is computed straight from the types and the subject, for plan 0 by
    // profile C, so the label is checked against the calculation and not against the window's own
    // result.
    const Share expected =
        FindNearestType(w.Types, w.typeSubject(), 0, true).best;
    EXPECT_EQ(w.lblNBP->text(), NearestLabel(expected));
    w.mmnNBPF->trigger();
    // Going back to the first measure must bring back the very same label, which shows that the
    // switch changes the measure and leaves the data alone.
    EXPECT_EQ(w.lblNBP->text(), byB);
}

TEST_F(MarvikDisplay, PopUpsTellOfFactorsVectorsAndPortraits)
{
    TFormCz& w = openWith(PositionsPicked(4, false));
    w.show();
    // The cell rectangles used below depend on a finished layout, so the window has to be on the
    // screen before they are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // a factor head shows the factor's text while the mouse is held
    const QRect h = w.StrGrid0->visualItemRect(w.StrGrid0->item(0, 0));
    // Press and release are sent apart because the pop-up lives only between them; a mouseClick
    // would leave nothing to check. visualItemRect works in viewport coordinates, so the events go
    // to the viewport and not to the table.
    QTest::mousePress(w.StrGrid0->viewport(), Qt::LeftButton, {}, h.center());
    EXPECT_TRUE(w.pnlVlech->isVisible());
    EXPECT_TRUE(w.LblVlech->text().contains(QStringLiteral("Текст fldh0")));
    EXPECT_TRUE(w.ShpMark->isVisible());
    QTest::mouseRelease(w.StrGrid0->viewport(), Qt::LeftButton, {}, h.center());
    EXPECT_FALSE(w.pnlVlech->isVisible());
    EXPECT_FALSE(w.ShpMark->isVisible());
    // a vector head shows the vector's text with its two signs
    const QRect v = w.StrGrid00->visualItemRect(w.StrGrid00->item(0, 3));
    // Column 3 of this grid is the vector C. The label's text begins with that letter, which tells
    // a vector pop-up from the factor pop-up checked above.
    QTest::mousePress(w.StrGrid00->viewport(), Qt::LeftButton, {}, v.center());
    EXPECT_TRUE(w.LblVlech->text().startsWith(QStringLiteral("  C ")));
    QTest::mouseRelease(w.StrGrid00->viewport(), Qt::LeftButton, {}, v.center());
    // a cross of profile C shows its portrait: series 1, factor k is portrait 1
    const QRect x = w.StrGrid1->visualItemRect(w.StrGrid1->item(5, 4));
    QTest::mousePress(w.StrGrid1->viewport(), Qt::LeftButton, {}, x.center());
    EXPECT_TRUE(w.pnlImg->isVisible());
    EXPECT_EQ(w.stextNo->text(), QStringLiteral(" №1 (1k.I)"));
    QTest::mouseRelease(w.StrGrid1->viewport(), Qt::LeftButton, {}, x.center());
    EXPECT_FALSE(w.pnlImg->isVisible());
}

TEST_F(MarvikDisplay, ReplayShowsTheStoredChoicesAndChangesNothing)
{
    const CzResponse r = bothPlans();
    TFormCz& w = openWith(r);
    const QByteArray before = storedResp();
    QStringList seen;
    // One handler serves both replay commands. Each trigger returns only after its screen is
    // closed, so the handler must close the screen itself at the end.
    ModalWatcher handler([&](QWidget* dlg) {
        auto* screen = qobject_cast<TFormExpCz*>(dlg);
        ASSERT_NE(screen, nullptr);
        // Maximised and laid out through the window system before the cards are measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        QCoreApplication::processEvents();
        // The range of the arrows tells the two replays apart: only the replay by series starts it
        // at 0.
        if (screen->UpDown1->minimum() == 0) {
            // by series: picks 1 and 2 in row 1 slots 1 and 2; the arrows wrap to series 6
            EXPECT_TRUE(screen->lbl1->isVisible());
            const int first = screen->img[0]->y();
            for (int k = 1; k <= 8; ++k) {
                const int code = r.code(1, k);
                // Codes 1, 2, 5 and 6 are the sympathetic picks of the two plans and share the
                // first row. Cards with codes 3, 4, 7 and 8 must lie at another height.
                const bool row1 = code == 1 || code == 2 || code == 5 || code == 6;
                EXPECT_EQ(screen->img[k - 1]->y() == first, row1) << "card " << k;
            }
            QTest::mouseClick(screen->UpDown1->down, Qt::LeftButton);
            EXPECT_EQ(screen->lblSer->text(), QStringLiteral("6"));
            seen << QStringLiteral("series");
        } else {
            // pick by pick: 60 steps; a step back from the start shows the last series framed
            EXPECT_EQ(screen->UpDown1->maximum(), 60);
            QTest::mouseClick(screen->UpDown1->up, Qt::LeftButton);
            EXPECT_TRUE(screen->lblInf0->text().contains(QStringLiteral("НАИБОЛЕЕ СИМПАТИЧНОЕ")));
            // One step up and two steps down make one net step back from the start, which wraps
            // round to position 59 in series 6.
            QTest::mouseClick(screen->UpDown1->down, Qt::LeftButton);
            QTest::mouseClick(screen->UpDown1->down, Qt::LeftButton);
            EXPECT_EQ(screen->UpDown1->position(), 59);
            EXPECT_EQ(screen->lblSer->text(), QStringLiteral("6"));
            // digit keys do nothing in a replay
            QTest::keyClick(screen, Qt::Key_3);
            QTest::keyClick(screen, Qt::Key_3);
            seen << QStringLiteral("steps");
        }
        screen->close();
    });
    w.mnViewSer->trigger();
    w.mnViewStep->trigger();
    // This also proves that the handler ran for both commands. Without it the expectations inside
    // the handler could be skipped unnoticed.
    EXPECT_EQ(seen, (QStringList{"series", "steps"}));
    EXPECT_EQ(storedResp(), before);
    // The row in the table and the response held by the window are separate copies, so both are
    // compared.
    EXPECT_EQ(w.response.ResponseString, r.ResponseString);
    EXPECT_TRUE(messages.isEmpty());

    // a row without picks cannot be replayed
    window.reset();
    const int other = addSubject(QStringLiteral("Егоров"));
    // This subject has no stored row to name, so the command carries 0 as the row number.
    TFormCz& empty = start(QStringLiteral("0|%1|30|").arg(other));
    empty.mnViewSer->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Тестирование не проводилось.\r\n      Просмотр невозможен")});
}

TEST_F(MarvikDisplay, PrintoutShowsTheSubjectTheSignsAndTheNearestType)
{
    // Without the tool the extracted text would be empty and each phrase below would count as
    // missing, so the test is skipped instead.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TFormCz& w = openWith(PositionsPicked(4, false));
    w.mnFDscr->trigger();
    TFormPrnt printout(w.PrintoutOfCurrent());
    const QString text = pdfText(printout.QuickRep1, dir.filePath(QStringLiteral("p.pdf")));
    // The label holds two spaces after its heading, while pdfText reduces runs of spaces to one.
    // The label is therefore simplified too before the search.
    for (const QString& part :
         {QStringLiteral("Тест Сонди"), QStringLiteral("Дмитриева Дарья"), QStringLiteral("Профиль С"),
          QStringLiteral("Передний тестирование"), QStringLiteral("Тест завершен."),
          w.lblNBP->text().simplified() + QStringLiteral(" \"") + w.Types[w.Nearest.index].nmType + QLatin1Char('"'),
          QStringLiteral("Феменология и НБСТ"), QStringLiteral("Значения потребностей")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // the printout of the background plan of a testing without it is refused
    w.RGroupButtons->button(1)->click();
    // The flag can turn true only if a modal dialog appears, so a false value after the trigger
    // means the refusal came before any preview.
    bool previewed = false;
    ModalWatcher handler([&](QWidget* dlg) {
        previewed = true;
        dlg->close();
    });
    w.mnRToPrnt->trigger();
    EXPECT_FALSE(previewed);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Заднеплановое тестирование не проводилось")});
    // Back on the foreground plan a preview does open, so the false value above came from the
    // refusal and not from a watcher that sees nothing.
    w.RGroupButtons->button(0)->click();
    w.mnFSendP->trigger();
    EXPECT_TRUE(previewed);
}

TEST_F(MarvikDisplay, ResultTextAndExportGoToTheChosenFiles)
{
    TFormCz& w = openWith(bothPlans());
    const QString report = dir.filePath(QStringLiteral("r.czd"));
    const QString exported = dir.filePath(QStringLiteral("e.txt"));
    const QString none = dir.filePath(QStringLiteral("none.txt"));
    // scope and target are captured by reference, so changing them between commands steers the one
    // handler. An export meets two dialogs in turn: first the export window, where scope picks the
    // button, then the file dialog, which gets target.
    int scope = 0;
    QString target;
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(dlg)) {
            e->RGroupButtons->button(scope)->setChecked(true);
            e->btnExpo->click();
        } else {
            testsupport::answerFileDialog(dlg, target);
        }
    });
    target = report;
    w.mnFSendF->trigger();
    QFile r(report);
    // The file is opened without the text flag, so the "\r\n" endings reach the comparison
    // unchanged.
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString reportText = text::fromCp1251(r.readAll());
    EXPECT_TRUE(reportText.startsWith(QStringLiteral(" Marvik RegNo %1    TestNo1\r\n").arg(subject)));
    EXPECT_TRUE(reportText.contains(QStringLiteral(" Выполнено заданий: 48 из 48")));
    // with more than 24 picks the report takes the background plan last, and so does the window
    EXPECT_TRUE(w.RGroupButtons->button(1)->isChecked());

    // the whole card index: one subject has rows
    scope = 2;
    target = exported;
    w.mnExport->trigger();
    QFile e(exported);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp1251(e.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("MarvikExport 1"));
    EXPECT_EQ(lines[2].split(QLatin1Char('~')).size(), 14);
    // A row line has three leading fields and one answer field for each of the six series, 9 in
    // all.
    EXPECT_EQ(lines[3].split(QLatin1Char('~')).size(), 9);

    // the current subject without rows: no file and the message
    const int other = addSubject(QStringLiteral("Жуков"));
    // The subject was added behind the open table's back, so the table is refreshed before it can
    // be moved to that subject.
    w.TblSbj->refresh();
    ASSERT_TRUE(w.TblSbj->locate(QStringLiteral("NoSbj"), other));
    scope = 0;
    target = none;
    w.mnExport->trigger();
    // The check for the file matters beside the message: a refused export must not leave an empty
    // file behind.
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(messages.last(), QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
}

TEST_F(MarvikDisplay, TheFilterPicksSubjectsAndItsUndoStaysAtHand)
{
    TFormCz& w = openWith(PositionsPicked(4, false));  // a woman
    {
        // The subject is written by hand because the filter needs one of the other sex. The inner
        // block ends the life of this table object before the window refreshes its own.
        db::Table sbj(inst, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.append();
        sbj.setValue(QStringLiteral("FIO"), QStringLiteral("Зиновьев"));
        sbj.setValue(QStringLiteral("Sex"), QStringLiteral("м"));
        sbj.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
        sbj.post();
    }
    w.TblSbj->refresh();
    ModalWatcher handler([&](QWidget* dlg) {
        auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(dlg);
        ASSERT_NE(f, nullptr);
        f->CBoxSex->setChecked(true);
        // Button 1 selects women: of the two subjects only the first remains, as the count and the
        // name below confirm.
        f->RGrSexButtons->button(1)->setChecked(true);
        f->btnFilterClick();
        f->close();
    });
    w.mnSelect->trigger();
    EXPECT_TRUE(UnitC0mm0n::FilterOn);
    EXPECT_EQ(w.lblSbjCount->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblFIO->text(), QStringLiteral("Дмитриева Дарья"));
    // The undo also clears FilterOn, which outlives this window and would otherwise reach the next
    // test.
    w.mnUndoF->trigger();
    EXPECT_FALSE(UnitC0mm0n::FilterOn);
    EXPECT_EQ(w.lblSbjCount->text(), QStringLiteral("2"));
    EXPECT_TRUE(w.mnUndoF->isEnabled());
    EXPECT_TRUE(w.btnUndoFltr->isEnabled());
}

TEST_F(MarvikDisplay, SelectedSubjectsAreExportedWithTheirRows)
{
    TFormCz& w = openWith(PositionsPicked(4, false));
    const int second = addSubject(QStringLiteral("Ильин"));
    storeResponse(second, PositionsPicked(8, true));
    addSubject(QStringLiteral("Карпов"));
    w.TblSbj->refresh();
    // Of three subjects only the middle one is selected, and it is not the one the window was
    // opened on. An export of the current subject or of the whole index would therefore fail the
    // checks below.
    UnitC0mm0n::SlctSbj = {second};
    const QString exported = dir.filePath(QStringLiteral("sel.txt"));
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(dlg)) {
            e->RGroupButtons->button(1)->setChecked(true);
            e->btnExpo->click();
        } else {
            testsupport::answerFileDialog(dlg, exported);
        }
    });
    w.mnExport->trigger();
    // The selection outlives the window, so it is emptied as soon as the export is done.
    UnitC0mm0n::SlctSbj.clear();
    QFile e(exported);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp1251(e.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("MarvikExport 1"));
    EXPECT_TRUE(lines[2].startsWith(QString::number(second) + QStringLiteral("~1~Ильин~")));
    // mid(3) drops the three leading fields and leaves the six series. PositionsPicked(8, true)
    // gave place 1 the code 1 and so on up to 8, so each series reads 12345678.
    EXPECT_EQ(lines[3].split(QLatin1Char('~')).mid(3).join(QLatin1Char('~')),
              QStringLiteral("12345678~12345678~12345678~12345678~12345678~12345678"));
}
