#include "DemoSession.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace matrices;

namespace {

// Records what the demonstration draws.
struct Recorder : DemoCanvas {
    QVector<int> items, copiedFrom, copiedTo;
    QStringList frames, marks;
    int beeps = 0, asterisks = 0, restores = 0, draws = 0;

    static QString name(Colour c) {
        switch (c) {
        case Colour::ButtonFace: return "face";
        case Colour::Shadow: return "shadow";
        case Colour::Lime: return "lime";
        default: return "red";
        }
    }
    void showItem(int item) override { items << item; }
    void puzzleWhole() override {}
    void puzzleGap(int) override {}
    void puzzleCopy(int from, int to) override {
        copiedFrom << from;
        copiedTo << to;
    }
    void puzzleFrame(Colour c) override { frames << name(c); }
    void takePiece(int) override {}
    void saveUnder(QPoint) override {}
    void restoreUnder(QPoint) override { ++restores; }
    void drawPiece(QPoint) override { ++draws; }
    void drawMark(int piece, Colour c) override { marks << QString::number(piece) + name(c); }
    void sound(bool asterisk) override { asterisk ? ++asterisks : ++beeps; }
};

Testing coloured(int animItems, int flickerMs = 200) {
    Testing t(quilmarVariant(2));
    t.setAnswerKey(QByteArray(36, '4'));
    t.cond.animItems = animItems;
    t.cond.flickerMs = flickerMs;
    return t;
}

// Ticks until the demonstration ends; the number of ticks.
int runOut(DemoSession& d, int guard = 100000) {
    int ticks = 0;
    while (d.tick() >= 0 && ++ticks < guard) {
    }
    return ticks;
}

// A whole demonstration of the testing's conditions, with the puzzle; what it drew.
Recorder demonstrate(const Testing& t, quint32 seed) {
    Recorder r;
    DemoSession d(t, r, seed, true);
    d.start();
    runOut(d);
    return r;
}

}  // namespace

// Two items of six pieces: every piece of each item is shown once, the demonstration ends
// with twelve pieces counted, each wrong piece spoils a quadrant other than the gap and other
// than the one spoilt just before.
TEST(Demonstration, TwoItemsOfSixPieces) {
    const Testing t = coloured(2);
    Recorder r;
    DemoSession d(t, r, 12345, true);
    EXPECT_EQ(d.start(), 1000);
    EXPECT_TRUE(d.running());
    runOut(d);
    EXPECT_FALSE(d.running());
    EXPECT_EQ(d.demoCount(), 12);
    EXPECT_EQ(r.items, (QVector<int>{1, 2}));
    EXPECT_EQ(r.asterisks, 10);  // five wrong pieces per item
    EXPECT_EQ(r.marks.count("4lime") % 2, 0);
    ASSERT_EQ(r.copiedFrom.size(), 10);
    EXPECT_EQ(r.copiedTo.count(3), 5);  // item 1's gap, then item 2's
    EXPECT_EQ(r.copiedTo.count(2), 5);
    for (int i = 0; i < r.copiedFrom.size(); ++i) {
        EXPECT_NE(r.copiedFrom[i], r.copiedTo[i]) << i;
        // The first item's gap counts as spoilt before the first wrong piece.
        EXPECT_NE(r.copiedFrom[i], i == 0 ? 3 : r.copiedFrom[i - 1]) << i;
    }
}

// A right piece flickers FlickerTimes times; without flicker it is lime at once with one beep.
TEST(Demonstration, FlickerOfTheRightPiece) {
    TestConditions c;
    c.exposureMs = 3000;
    c.flickerMs = 200;
    EXPECT_EQ(DemoSession::FlickerTimes(c, false), 4);
    EXPECT_EQ(DemoSession::FlickerTimes(c, true), 15);
    c.flickerMs = 0;
    EXPECT_EQ(DemoSession::FlickerTimes(c, false), 0);

    const Recorder r = demonstrate(coloured(1, 0), 7);
    EXPECT_EQ(r.beeps, 1);
    // Lime on arrival and never back to the button face: no flicker.
    EXPECT_EQ(r.frames.count("lime"), 2);
    EXPECT_EQ(demonstrate(coloured(1, 200), 7).beeps, 4);
}

// "Тест" during a move: the next tick takes the piece away and ends the demonstration; no
// puzzle picture: nothing of the puzzle is drawn; sound off: silence.
TEST(Demonstration, SkipPuzzleAndSound) {
    Testing t = coloured(3);
    t.cond.sound = false;
    Recorder r;
    DemoSession d(t, r, 99, false);
    d.start();
    d.tick();  // a piece starts
    d.tick();  // it moves
    const int restores = r.restores;
    d.skip();
    EXPECT_EQ(d.tick(), -1);
    EXPECT_FALSE(d.running());
    EXPECT_EQ(r.restores, restores + 1);
    EXPECT_TRUE(r.frames.isEmpty());
    EXPECT_TRUE(r.copiedFrom.isEmpty());
    EXPECT_EQ(r.beeps + r.asterisks, 0);
}

TEST(Demonstration, DueOnlyForAFreshTesting) {
    Testing t = coloured(1);
    EXPECT_TRUE(DemoSession::Due(t, 0));
    EXPECT_FALSE(DemoSession::Due(t, 3));
    t.cond.animItems = 0;
    EXPECT_FALSE(DemoSession::Due(t, 0));
    Testing a(quildenVariant());
    a.cond.animItems = 1;
    a.curSet = 2;
    EXPECT_FALSE(DemoSession::Due(a, 0));
    a.curSet = 1;
    EXPECT_TRUE(DemoSession::Due(a, 0));
}
