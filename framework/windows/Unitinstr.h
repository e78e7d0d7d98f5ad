#pragma once
// The instruction window: the test's instruction file from BaseDir/Instructions, and for the
// timed tests a line with the time limit. Any key, or a click on the text, closes it.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace UnitC0mm0n {

// The instruction file of a test relative to BaseDir ("Instructions/jandorInstrctn.rtf").
QString InstructionFileName(int noTest, const QString& suffix);
// Whether the test has a time-limit line (the timed tests).
bool IsTimedTest(int noTest);
// The time-limit line: "На выполнение теста Вам отводится 25 мин  " (+ "30 сек").
QString TimeLimitText(bool limited, int seconds);

class TFormInstr : public QDialog {
    Q_OBJECT
  public:
    explicit TFormInstr(QWidget* owner = nullptr);

    QFrame* Pnl0 = nullptr;
    QLabel* Pnl0Caption = nullptr;  // "Инструкция не найдена" when the file is missing
    QLabel* strTmlmt = nullptr;
    QTextEdit* REditS = nullptr;
    QLineEdit* Edit1 = nullptr;

    // The file shown (empty when none was found).
    QString loadedFile() const { return loadedFile_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormActivate();
    QString loadedFile_;
};

}  // namespace UnitC0mm0n
