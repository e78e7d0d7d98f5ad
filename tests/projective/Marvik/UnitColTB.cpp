/*
 * Lets the user pick a text colour and a background colour and see both in a preview before they
 * take effect. A click on the label or on the panel around it chooses the target, and the list's
 * colour then goes into that target's working copy and is repainted. The shared colours change
 * only through the exit button.
 */
#include "UnitColTB.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "CzColours.h"
#include "framework/windows/FormWidgets.h"

namespace marvik {

TFormColTB::TFormColTB(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormColTB"));
    setWindowTitle(QStringLiteral("Цвет текстов"));
    PnlBkGr = new QFrame(this);
    PnlBkGr->setObjectName(QStringLiteral("PnlBkGr"));
    PnlBkGr->setAccessibleName(QStringLiteral("Цвет фона"));
    PnlBkGr->setFrameShape(QFrame::Panel);
    PnlBkGr->setFrameShadow(QFrame::Sunken);
    PnlBkGr->setMinimumSize(240, 150);
    PnlBkGr->setCursor(Qt::PointingHandCursor);
    PnlBkGr->installEventFilter(this);
    auto* pl = new QVBoxLayout(PnlBkGr);
    // The margins leave a strip of bare panel around the label, so there is somewhere to click for
    // the background.
    pl->setContentsMargins(24, 16, 24, 16);
    LblTxt = new QLabel(PnlBkGr);
    LblTxt->setObjectName(QStringLiteral("LblTxt"));
    LblTxt->setAccessibleName(QStringLiteral("Цвет текста"));
    LblTxt->setAlignment(Qt::AlignCenter);
    LblTxt->setCursor(Qt::PointingHandCursor);
    QFont f = LblTxt->font();
    f.setBold(true);
    LblTxt->setFont(f);
    LblTxt->installEventFilter(this);
    pl->addWidget(LblTxt, 0, Qt::AlignCenter);
    ColListBox = new CzColourList(this);
    ColListBox->setObjectName(QStringLiteral("ColListBox"));
    ColListBox->setAccessibleName(QStringLiteral("Цвет"));
    connect(ColListBox, &CzColourList::colourChosen, this, &TFormColTB::ChooseColour);
    btnExit = UnitC0mm0n::makeButton(this, "btnExit", QStringLiteral("Выйти"));
    // Closing the dialog in another way skips this handler and drops the working colours.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        DescrTextColor = text_;
        DescrBkColor = bk_;
        accept();
    });
    auto* side = new QVBoxLayout;
    side->addWidget(ColListBox);
    side->addStretch();
    side->addWidget(btnExit);
    auto* main = new QHBoxLayout(this);
    main->addWidget(PnlBkGr);
    main->addLayout(side);
}

void TFormColTB::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    showWorking();
    SelectTarget(true);
    LblTxt->setText(QStringLiteral("Щелкните здесь, чтобы\nвыбрать цвет текста\nи\n"
                                   "на сбодном месте\nдля выбора цвета фона"));
}

void TFormColTB::showWorking()
{
    paintText(LblTxt, text_);
    paintWidget(PnlBkGr, bk_);
    // the exit button shows the text colour on the background colour, so it stays readable
    btnExit->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2;"
                                          " border: 2px outset #808080; padding: 4px 12px; }")
                               .arg(toQColor(text_).name(), toQColor(bk_).name()));
}

// Moves the list to the target's present colour, so the list and the preview agree after a switch.
void TFormColTB::SelectTarget(bool text)
{
    textTarget_ = text;
    ColListBox->setColour(text ? text_ : bk_);
}

void TFormColTB::ChooseColour(TColor c)
{
    (textTarget_ ? text_ : bk_) = c;
    showWorking();
}

// Returning true ends the press here. The label lies inside the panel, and a press passed on to
// its parent would switch the target straight back to the background.
bool TFormColTB::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (watched == LblTxt || watched == PnlBkGr)) {
        SelectTarget(watched == LblTxt);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace marvik
