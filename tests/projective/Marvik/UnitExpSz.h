#pragma once
// The screen on which the subject takes the portrait test: six series of eight portrait cards,
// picked by mouse or digit key, with an instruction and a training run on a neutral picture.

#include <QDialog>
#include <QHash>
#include <QImage>
#include <array>

#include "CzRun.h"
#include "CzSettings.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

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
};

}  // namespace marvik
