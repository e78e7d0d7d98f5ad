#pragma once
// The demonstration before a fresh testing: for each of the first items every answer piece in
// turn slides into the hole of the matrix; a wrong piece is marked red and spoils the small
// puzzle beside the matrix, the right one is marked green, flickers and completes it. The
// session keeps the timing and the order and says what to draw; the test screen draws it.

#include <QPoint>
#include <QVector>

#include "UnitC0mmRav.h"

namespace matrices {

// What the demonstration draws on the item picture, in the order it asks for it.
class DemoCanvas {
public:
    enum class Colour { ButtonFace, Shadow, Lime, Red };
    virtual ~DemoCanvas() = default;
    virtual void showItem(int item) = 0;               // a fresh picture of the item
    virtual void puzzleWhole() = 0;
    virtual void puzzleGap(int quadrant) = 0;          // the quadrant filled white
    virtual void puzzleCopy(int from, int to) = 0;     // one quadrant copied into another
    virtual void puzzleFrame(Colour c) = 0;
    virtual void takePiece(int piece) = 0;             // the piece copied aside
    virtual void saveUnder(QPoint at) = 0;             // the picture under a piece's place
    virtual void restoreUnder(QPoint at) = 0;
    virtual void drawPiece(QPoint at) = 0;             // the piece aside, white transparent
    virtual void drawMark(int piece, Colour c) = 0;
    virtual void sound(bool asterisk) = 0;             // the asterisk sound or the default beep
};

// The 32-bit linear congruential generator of the system's random draws.
class DemoRandom {
public:
    explicit DemoRandom(quint32 seed) : state_(seed) {}
    int below(int n);

private:
    quint32 state_;
};

class DemoSession {
public:
    // puzzle: a puzzle picture could be loaded; without one the puzzle is never drawn.
    DemoSession(const Testing& t, DemoCanvas& canvas, quint32 seed, bool puzzle);

    // Whether a demonstration runs for this testing: a fresh one with items to demonstrate.
    static bool Due(const Testing& t, int answeredAtStart);
    // Flicker steps of a right piece from the exposure and the flicker period.
    static int FlickerTimes(const TestConditions& c, bool advanced);

    // Starts on the first item; returns the first interval in milliseconds.
    int start();
    // One tick of the demonstration's timer: the next interval, or -1 once it has ended.
    int tick();
    // "Тест": the next tick ends the demonstration.
    void skip();

    bool running() const { return running_; }
    int item() const { return item_; }
    int demoCount() const { return count_; }
    int phase() const { return phase_; }
    int gapQuadrant() const { return gap_; }
    int lastWrong() const { return lastWrong_; }
    int flickerCount() const { return flickerCount_; }
    const QVector<int>& order() const { return order_; }
    QPoint piecePosition() const { return pos_; }

private:
    void startItem();
    int pieces() const;

    const Testing& t_;
    DemoCanvas& canvas_;
    DemoRandom random_;
    bool puzzle_;
    bool running_ = false;
    int items_ = 0;  // AnimItems
    int first_ = 1;
    int item_ = 1;
    int count_ = 0;
    int phase_ = 0;
    int step_ = -1;
    int piece_ = 0;
    int gap_ = 3;
    int lastWrong_ = 3;
    int flickerCount_ = 0;
    int flickerTimes_ = 0;
    bool pieceTaken_ = false;
    QVector<int> order_;
    QPoint pos_, move_, hole_;
};

}  // namespace matrices
