#pragma once
// The test screen: one item picture at a time, answers by click or digit key, moves by the
// navigator or the arrow keys, the view-time and limit clocks, and the instruction on demand.

#include <QDialog>
#include <QImage>
#include <memory>

#include "ScreenSession.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace db {
class Table;
}

namespace matrices {

// The item picture; marks are drawn onto a copy of the stored picture.
class ItemPictureView : public QWidget {
    Q_OBJECT
public:
    explicit ItemPictureView(QWidget* parent = nullptr);
    void setPicture(const QImage& image);
    QImage& canvas() { return canvas_; }
    void drawMark(QPoint topLeft, const QColor& colour);

signals:
    void clicked(QPoint pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage canvas_;
};

class TFormExp : public QDialog {
    Q_OBJECT
public:
    // prevTime: seconds the testing (or set) has already used.
    TFormExp(QWidget* owner, Testing& testing, db::Table& tblFig, int prevTime);
    ~TFormExp() override;

    ScreenSession& session() { return *session_; }

    ItemPictureView* DBImage1 = nullptr;
    QLabel* SText1 = nullptr;  // item label
    QLabel* SText0 = nullptr;  // clock
    QFrame* DBNvgtr = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonExit = nullptr;
    QFrame* panel2 = nullptr;
    QTimer* Timer1 = nullptr;    // 100 ms: view time
    QTimer* TimerLmt = nullptr;  // 1 s: the limit clock

    void moveItem(ScreenSession::Move m, bool navigator);
    void chooseDigit(char digit);
    void endByExit();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    void activate();
    void placeControls();
    void showItem();
    void startClock();
    void tickLimit();
    void endByExpiry();
    void instructionDuringTest();
    void runInstruction();
    void updateClock();
    void updateExitButton();

    Testing& testing_;
    db::Table& tblFig_;
    std::unique_ptr<ScreenSession> session_;
    bool activated_ = false;
    bool finished_ = false;
};

}  // namespace matrices
