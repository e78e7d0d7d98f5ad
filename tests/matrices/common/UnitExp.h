#pragma once
// The test screen: one item picture at a time, answers by click or digit key, moves by the
// navigator or the arrow keys, the view-time and limit clocks, and the instruction on demand.

#include <QDialog>
#include <QImage>
#include <memory>

#include "DemoSession.h"
#include "ReviewLogic.h"
#include "ScreenSession.h"

class QAction;
class QBarSet;
class QChartView;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedBarSeries;
class QTableWidget;
class QTimer;
class QToolButton;

namespace db {
class Table;
}

namespace matrices {

// The review's chart choices, kept while the program runs.
inline bool ChartWhole = false;    // all bars at once rather than a window of 12
inline bool ChartOrdered = false;  // bars sorted by time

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
    // The review of the stored testing in memory; fio: the subject's name for the caption.
    TFormExp(QWidget* owner, Testing& testing, db::Table& tblFig, const QString& fio);
    ~TFormExp() override;

    ScreenSession& session() { return *session_; }
    bool reviewMode() const { return review_; }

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
    QTimer* TimerAn = nullptr;   // the demonstration

    // The demonstration of the first items, while it runs.
    DemoSession* demo() { return demo_.get(); }
    bool demoRunning() const { return demo_ && demo_->running(); }
    // The reward picture and where it stands; null when none could be loaded.
    const QImage& puzzle() const { return puzzle_; }
    QPoint puzzlePosition() const { return puzzleAt_; }

    void moveItem(ScreenSession::Move m, bool navigator);
    void chooseDigit(char digit);
    void endByExit();

    // Review mode.
    QFrame* Panel1 = nullptr;
    QTableWidget* StrGrid2 = nullptr;
    QChartView* ChartPie = nullptr;   // "Ответы"
    QChartView* ChartBars = nullptr;  // the item times
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* SText2 = nullptr;   // the right answer's number
    QLabel* TextAns = nullptr;  // the subject's answer
    QLabel* MrkImg = nullptr;
    QLabel* MrkValue = nullptr;
    QLabel* lblFooter = nullptr;
    QFrame* frame = nullptr;
    QPushButton* btnReviewHelp = nullptr;
    QPushButton* btnReviewClose = nullptr;
    QMenu* PopupM2 = nullptr;
    QAction *mnWindow = nullptr, *mnWhole = nullptr, *mnNormal = nullptr, *mnOrdered = nullptr,
            *mnReviewExit = nullptr;
    int gridItem() const { return gridItem_; }
    int highlightBar() const { return highlightBar_; }
    int firstBar() const { return firstBar_; }
    const ReviewBars& bars() const { return bars_; }
    void showReviewItem(int item);  // as a click on the grid
    void clickBar(int position);    // a left click on bar position (1-based)
    void showMarker();              // a double click: the seconds over the highlighted bar

protected:
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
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
    void loadPuzzle();
    void startDemo();
    void demoTick();
    void endDemo();
    void buildReview(const QString& fio);
    void activateReview();
    void placeReview();
    void fillReviewCharts();
    void drawBars();
    void highlight();
    void scrollToBar(int bar);
    void setFormat(bool whole);

    Testing& testing_;
    db::Table& tblFig_;
    std::unique_ptr<ScreenSession> session_;
    bool activated_ = false;
    bool finished_ = false;
    bool review_ = false;
    std::unique_ptr<DemoCanvas> canvas_;
    std::unique_ptr<DemoSession> demo_;
    QImage puzzle_;
    QPoint puzzleAt_;
    ReviewBars bars_;
    int gridItem_ = 1;
    int highlightBar_ = 0;
    int firstBar_ = 0;
    int barsPerPage_ = 12;
    QStackedBarSeries* barSeries_ = nullptr;
    QPoint dragStart_;
    bool dragging_ = false;
};

}  // namespace matrices
