#pragma once
// The card screen of the colour test: eight colour cards on a strip, taken one at a time by
// mouse or digit key in two rounds.

#include <QDialog>
#include <array>

#include "ColourSettings.h"

class QFrame;
class QLabel;

namespace varnel {

class TFormTest : public QDialog {
    Q_OBJECT
public:
    TFormTest(ColourRun& run, const ColourSettings& settings, QWidget* owner = nullptr);

    QFrame* Panel9 = nullptr;              // the strip
    std::array<QFrame*, 8> Panels{};       // Panel1..Panel8
    std::array<QLabel*, 8> Labels{};       // Label1..Label8
    QLabel* Label9 = nullptr;              // caption and its two relief copies
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* PnlInstr = nullptr;

    // A click on card 1..8 (the cards' click handler).
    void Panel1Click(int card);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutCards();
    void ShowCards();
    void setCaption(const QString& text);
    void react(ColourRun::Result r);

    ColourRun& run_;
    ColourSettings settings_;
    bool shown_ = false;
};

}  // namespace varnel
