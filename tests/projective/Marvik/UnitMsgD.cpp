/*
 * Asks the user how to go on with an existing testing and returns the answer as a number. The
 * constructor chooses the wording and the preselected button from k, and each button ends the
 * dialog with its own result code. Ask runs the dialog modally and reduces that code to 6, 7 or 2.
 */
#include "UnitMsgD.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/windows/FormWidgets.h"

namespace marvik {

TFormMsgD::TFormMsgD(int k, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormMsgD"));
    setWindowTitle(QStringLiteral("Выбор"));
    // Only k == 1 selects the wording for an unfinished testing; any other value gets the wording
    // about the background plan.
    const bool unfinished = k == 1;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    LblMsg = new QLabel(unfinished ? QStringLiteral("Тестирование незавершено.\r\n"
                                                    "Завершить или начать новый тест ?")
                                   : QStringLiteral("Тестирование не содержит задний план.\r\n"
                                                    "Провести тестирование заднего плана или\r\n"
                                                    "начать новый тест ?"),
                        this);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    QFont bold = LblMsg->font();
    bold.setBold(true);
    LblMsg->setFont(bold);
    btn0 = UnitC0mm0n::makeButton(this, "btn0", unfinished ? QStringLiteral("Завершить")
                                                           : QStringLiteral("Задний план"));
    Btn1 = UnitC0mm0n::makeButton(this, "Btn1", QStringLiteral("Новый тест"));
    Btn2 = UnitC0mm0n::makeButton(this, "Btn2", QStringLiteral("Выйти"));
    // done() closes the dialog and makes its argument the result of exec(), so these numbers must
    // stay in step with the ones Ask lets through.
    connect(btn0, &QPushButton::clicked, this, [this] { done(6); });
    connect(Btn1, &QPushButton::clicked, this, [this] { done(7); });
    connect(Btn2, &QPushButton::clicked, this, [this] { done(2); });

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(LblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btn0, Btn1, Btn2}) {
        b->setAutoDefault(true);  // Enter clicks the focused button
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    // The window follows the size its contents need, which differs between the two texts, and the
    // user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    (unfinished ? btn0 : Btn1)->setFocus();
    (unfinished ? btn0 : Btn1)->setDefault(true);
}

int TFormMsgD::Ask(QWidget* owner, int k)
{
    TFormMsgD dialog(k, owner);
    const int r = dialog.exec();
    // Escape and the close box reject the dialog with 0, which becomes 2 here, so callers see them
    // as the third button.
    return r == 6 || r == 7 ? r : 2;
}

}  // namespace marvik
