/*
 * Drives the portrait test screen with mouse clicks and key presses and checks marks, picks, card
 * layout and the recorded response. The fixture holds the portrait table and one response; the
 * screen keeps references to both, so a test prepares the response first, then opens the screen at
 * a chosen series and pick, and afterwards reads results from the run and from that same response.
 * Pressing pnlTest starts the real run and pnlTr the training. One last test needs no screen and
 * compares the two forms of the instruction text.
 */
#include <QLabel>
#include <QTextEdit>

#include "MarvikTestSupport.h"

using namespace marvik_test;

namespace {

class MarvikScreen : public MarvikInstall {
protected:
    void SetUp() override
    {
        MarvikInstall::SetUp();
        fig = std::make_unique<db::Table>(inst, QStringLiteral("CzFig.DB"));
        fig->open();
        settings = DefaultPortraitSettings(1024);
    }
    void TearDown() override
    {
        // The screen refers to the table and the response, so it is destroyed before the
        // installation beneath it is taken down.
        screen.reset();
        MarvikInstall::TearDown();
    }

    // The backups are copied from the response as it is now, so a test has to fill in earlier
    // picks before calling this.
    TFormExpCz& open(int resumeSeries = 1, int resumePick = 1)
    {
        CzScreenStart start;
        start.ResumeSeries = resumeSeries;
        start.ResumePick = resumePick;
        start.ResponseBackup = response.ResponseString;
        start.PickCountBackup = response.PickCount;
        screen = std::make_unique<TFormExpCz>(response, settings, *fig, start);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return *screen;
    }

    // The colour of a card's picture on the left edge of the frame rectangle.
    QColor frameColour(int k, int x = 6) const
    {
        // k counts from 1. The canvas is in the picture's own pixels, so the points hold however
        // large the card is drawn: x = 6 meets the mark's line, x = 7 the wider frame of a pick.
        return screen->img[k - 1]->canvas.pixelColor(x, 100);
    }

    std::unique_ptr<db::Table> fig;
    PortraitSettings settings;
    CzResponse response;
    std::unique_ptr<TFormExpCz> screen;
};

// Red belongs to the pleasant picks and navy to the unpleasant ones, for the mark as well as for
// the lasting frame.
const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);

}  // namespace

TEST_F(MarvikScreen, TheMarkFollowsMouseAndKeysInTheColourOfThePrompt)
{
    TFormExpCz& s = open();
    QTest::mouseClick(s.pnlTest, Qt::LeftButton);
    ASSERT_TRUE(s.img[4]->isVisible());

    // The first press on a card only marks it; a second press on the same card takes it. Pressing
    // another card in between moves the mark and records nothing.
    QTest::mouseClick(s.img[4], Qt::LeftButton);
    EXPECT_EQ(s.run().MarkedCard, 5);
    EXPECT_EQ(frameColour(5), kRed);
    QTest::mouseClick(s.img[5], Qt::LeftButton);
    EXPECT_EQ(frameColour(5), kWhite);  // the mark left card 5
    EXPECT_EQ(frameColour(6), kRed);
    QTest::mouseClick(s.img[5], Qt::LeftButton);
    // A card's code is the place of its pick in the series: card 6 is taken first and gets 1, card
    // 5 follows with 2.
    EXPECT_EQ(s.run().code(6), 1);
    EXPECT_EQ(frameColour(6, 60), QColor(0x80, 0x80, 0x80));  // a picked card turns blank

    QTest::keyClick(&s, Qt::Key_3);
    EXPECT_EQ(s.run().MarkedCard, 3);
    QTest::keyClick(&s, Qt::Key_5);
    EXPECT_EQ(s.run().MarkedCard, 5);
    EXPECT_EQ(frameColour(3), kWhite);
    QTest::keyClick(&s, Qt::Key_5);
    EXPECT_EQ(s.run().code(5), 2);
    // the third pick of a series is an unpleasant face: its mark is in the antipathy colour
    EXPECT_TRUE(s.lblInf0->text().startsWith(QStringLiteral(" Выберите САМОЕ НЕПРИЯТНОЕ ЛИЦО")));
    QTest::keyClick(&s, Qt::Key_1);
    EXPECT_EQ(frameColour(1), kNavy);

    // with the instruction shown the mouse takes nothing, and the keypad is not the digit row
    QTest::mouseClick(s.Panel1, Qt::LeftButton);
    ASSERT_TRUE(s.MInstr->isVisible());
    EXPECT_TRUE(s.btnCloseHlp->isVisible());
    QTest::mouseClick(s.btnCloseHlp, Qt::LeftButton);
    EXPECT_FALSE(s.MInstr->isVisible());
    // Card 1 still carries the mark from before the instruction was shown, so a keypad 1 that
    // counted would take it. The code stays 0 here, and the digit row's 1 then makes it the third
    // pick.
    QTest::keyClick(&s, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(s.run().code(1), 0);
    QTest::keyClick(&s, Qt::Key_1);
    EXPECT_EQ(s.run().code(1), 3);
}

TEST_F(MarvikScreen, ClosingUpCardsPackTheirRowAndTheBackgroundRunTakesTheLastCard)
{
    response.CardBehaviour = 1;
    response.BackgroundOn = true;
    TFormExpCz& s = open();
    QTest::mouseClick(s.pnlTest, Qt::LeftButton);
    // The place of card 2 is noted before it is picked, because the row moves up as soon as the
    // card is gone.
    const int slot2 = s.img[1]->x();
    QTest::keyClick(&s, Qt::Key_2);
    QTest::keyClick(&s, Qt::Key_2);
    EXPECT_FALSE(s.img[1]->isVisible());
    EXPECT_EQ(s.img[2]->x(), slot2);  // card 3 closed the gap

    finishRun(&s);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_TRUE(s.PickMade());
    response.RecountPicks();
    // Each series gives 4 picks in the first run and its other 4 in the background run: 6 × 8 =
    // 48.
    EXPECT_EQ(response.PickCount, 48);
    for (int series = 1; series <= 6; ++series)
        EXPECT_EQ(response.counter(series), 8) << series;
}

TEST_F(MarvikScreen, AContinuedSeriesShowsItsFramedPicksAndAsksForTheUnpleasantFace)
{
    // The third argument is a card, or 0 for the number of picks made in the series: 4 for the two
    // finished series, 2 for series 3, which is left half done.
    for (int series = 1; series <= 2; ++series) {
        for (int p = 1; p <= 4; ++p)
            response.PickCode(p, series, p);
        response.PickCode(4, series, 0);
    }
    response.PickCode(1, 3, 1);
    response.PickCode(2, 3, 2);
    response.PickCode(2, 3, 0);
    response.RecountPicks();
    response.CardBehaviour = 2;
    const QByteArray before = response.ResponseString;
    // Two picks of series 3 are already there, so the run goes on with pick 3, the first
    // unpleasant one.
    TFormExpCz& s = open(3, 3);
    QTest::mouseClick(s.pnlTest, Qt::LeftButton);
    EXPECT_EQ(s.lblSer->text(), QStringLiteral("3"));
    EXPECT_TRUE(s.lblInf0->text().startsWith(QStringLiteral(" Выберите САМОЕ НЕПРИЯТНОЕ ЛИЦО")));
    for (int k : {1, 2}) {
        EXPECT_TRUE(s.img[k - 1]->isVisible());
        EXPECT_EQ(frameColour(k, 7), kRed) << k;  // 5-pixel frame of a sympathetic pick
    }
    // a picked card takes no mark
    QTest::mouseClick(s.img[0], Qt::LeftButton);
    EXPECT_FALSE(s.run().CardMarked);
    QTest::mouseClick(s.img[3], Qt::LeftButton);
    QTest::mouseClick(s.img[3], Qt::LeftButton);
    // The numbering goes on from the stored picks 1 and 2; behaviour 2 leaves the picked card on
    // the screen inside its frame.
    EXPECT_EQ(s.run().code(4), 3);
    EXPECT_TRUE(s.img[3]->isVisible());
    EXPECT_EQ(frameColour(4, 7), kNavy);
    EXPECT_NE(response.ResponseString, before);
}

TEST_F(MarvikScreen, TrainingStartsOverWhenFinishedAndNeverReachesTheRecord)
{
    response.PickCode(1, 1, 5);
    response.PickCode(1, 1, 0);
    response.RecountPicks();
    // Kept for comparison, since training works on this same response object.
    const QByteArray opened = response.ResponseString;
    TFormExpCz& s = open(1, 2);
    EXPECT_TRUE(s.MInstr->isVisible());
    EXPECT_FALSE(s.img[0]->isVisible());
    QTest::mouseClick(s.pnlTr, Qt::LeftButton);
    EXPECT_TRUE(s.TrainingMode);
    EXPECT_EQ(s.run().code(5), 0);  // training starts from an empty response
    // Without the background run a full training is 6 series of 4 picks, 24 in all.
    for (int n = 0; n < 24; ++n)
        ASSERT_TRUE(keyNextPick(&s)) << n;
    // finished: it starts over, with the instruction shown and its closing lines selected
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.MInstr->isVisible());
    EXPECT_EQ(s.run().CurSeries, 1);
    // The stored pick is absent from the response during training, so the counter reads 0 although
    // it was 1 at opening.
    EXPECT_EQ(response.counter(1), 0);
    const QString selected = s.MInstr->textCursor().selectedText();
    EXPECT_TRUE(selected.contains(QStringLiteral("[ ТРЕНИРОВКА ]")));
    EXPECT_TRUE(selected.endsWith(QStringLiteral("[ ТЕСТИРОВАНИЕ ]")));
    EXPECT_FALSE(s.PickMade());

    QTest::mouseClick(s.pnlTest, Qt::LeftButton);
    EXPECT_FALSE(s.TrainingMode);
    // Starting the real run puts back the bytes found at opening, and with them the pick of card
    // 5.
    EXPECT_EQ(response.ResponseString, opened);
    EXPECT_FALSE(s.pnlTr->isEnabled());
    EXPECT_FALSE(s.pnlTest->isEnabled());
    EXPECT_FALSE(s.img[4]->isVisible());  // the card picked before is not offered again
    // A QDialog closes on Escape by default, so the screen has to hold this key back itself.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());  // a testing under way is not left by a key
}

TEST_F(MarvikScreen, TheBackgroundInstructionTellsOfTheSecondSixSeries)
{
    const QStringList plain = TFormExpCz::InstructionLines(false);
    const QStringList withBackground = TFormExpCz::InstructionLines(true);
    ASSERT_EQ(plain.size(), 27);
    ASSERT_EQ(withBackground.size(), 29);
    // The two extra lines go in right after this one and everything below moves down by two, which
    // makes 27 + 2 = 29.
    const int at = int(plain.indexOf(QStringLiteral("а затем - 2 самых неприятных.")));
    EXPECT_EQ(withBackground.at(at + 1), QStringLiteral("По окончанию вам будет предложено еще 6 "
                                                        "серий, где необходимо упорядочить"));
    EXPECT_EQ(withBackground.at(at + 2), QStringLiteral(" оставшиеся в каждой серии 4 портрета."));
    EXPECT_EQ(withBackground.mid(at + 3), plain.mid(at + 1));
}
