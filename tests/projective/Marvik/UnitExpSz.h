#pragma once
// The screen on which the subject takes the portrait test: six series of eight portrait cards,
// picked by mouse or digit key, with an instruction and a training run on a neutral picture.

#include <QDialog>
#include <QHash>
#include <QImage>
#include <array>
#include <memory>

#include "CzReplay.h"
#include "CzRun.h"
#include "CzSettings.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace db {
class Table;
}

namespace marvik {

// One card: the picture with what the screen drew on it, stretched to the card's size.
class CzCard : public QWidget {
    Q_OBJECT
public:
    CzCard(int number, QWidget* parent);
    int number() const { return number_; }
    QImage canvas;  // in the portrait picture's own pixels

signals:
    void pressed(int number);
    void doublePressed(int number);
    void left(int number);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int number_;
};

// Where the real run starts and what the testing flow had before the screen opened.
struct CzScreenStart {
    int ResumeSeries = 1;  // 1..6 foreground series, 7..12 background run of series 1..6
    int ResumePick = 1;
    QByteArray ResponseBackup;  // put back when the screen closes without a real pick
    int PickCountBackup = 0;
    // A stored testing shown again: 0 none, 1 by series, 2 pick by pick (with its steps).
    int Replay = 0;
    int ReplayTotal = 0;
};

// The pair of arrows that moves a replay through its positions.
class CzUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CzUpDown(QWidget* parent = nullptr);
    void setRange(int min, int max);
    void setPosition(int p) { position_ = p; }
    int position() const { return position_; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    QToolButton* down = nullptr;
    QToolButton* up = nullptr;
    void step(int by);

signals:
    void moved(int position);

private:
    int min_ = 0, max_ = 0, position_ = 0;
};

class TFormExpCz : public QDialog {
    Q_OBJECT
public:
    TFormExpCz(CzResponse& response, const PortraitSettings& settings, db::Table& tblFig,
               CzScreenStart start, QWidget* owner = nullptr);

    QFrame* Pnl0 = nullptr;
    std::array<CzCard*, 8> img{};  // img1..img4, Img5..Img8
    QFrame* ShpInf0 = nullptr;
    QLabel* lblInf0 = nullptr;
    QLabel* ShpSer = nullptr;  // the circle with the series number
    QLabel* lblSer = nullptr;
    QTextEdit* MInstr = nullptr;
    QPushButton* btnCloseHlp = nullptr;
    QFrame* PnlTrnng = nullptr;
    QPushButton* pnlTr = nullptr;
    QPushButton* Panel1 = nullptr;
    QPushButton* pnlTest = nullptr;
    // Replay.
    CzUpDown* UpDown1 = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    bool replaying() const { return start_.Replay != 0; }

    CzRun& run() { return run_; }
    bool TrainingMode = true;
    bool PickMade() const { return run_.PickMade; }
    const CzLayout& layout() const { return layout_; }

    // The text of the instruction memo.
    static QStringList InstructionLines(bool background);
    // Where HighlightInstrEnd starts its selection in the memo's text.
    static int HighlightStart(const QStringList& lines);

    void TrainingClicked();
    void TestingClicked();
    void InstructionClicked();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void layoutScreen();
    void startReplay();
    void replayMoved(int p);
    void showSeriesArranged(int series);
    void FramePhasePicks(int phase);
    void ShowPromptFor(const PromptInfo& info);
    void ShowSeries(bool allCards, int phase = -1);
    void ShowPrompt();
    void CardClicked(int k);
    // A click or digit key on card k: mark, move the mark, or take the pick.
    void Choose(int k);
    void React(int k, const PickOutcome& o);
    void DrawFrame(int k, TColor colour, int width);
    void DrawCardNumber(int k, const QColor& ink);
    void BlankCard(int k);
    void FramePicksMade();
    void HighlightInstrEnd();
    void ShowInstruction(bool show);
    QImage portrait(int record);
    QImage trainingPicture();
    int nextRandom(int n);

    CzResponse& r_;
    PortraitSettings s_;
    db::Table& fig_;
    CzScreenStart start_;
    QByteArray openResponse_;  // as the screen found it: "Тестирование" starts from here
    int openPickCount_ = 0;
    CzRun run_;
    CzLayout layout_;
    int resumePick_ = 1;
    bool running_ = false;  // a training or real run has begun
    bool setUp_ = false;
    QHash<int, QImage> pictures_;
    quint32 random_ = 0;
    std::unique_ptr<StepReplay> steps_;
};

}  // namespace marvik
