// Message boxes as the user sees them: Russian button captions and the chosen default button.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Messages.h"

namespace {

TEST(Messages, ButtonsAreCaptionedInRussianAndTheDefaultIsTheOneAsked) {
    struct Seen {
        QStringList captions;
        QString defaultCaption;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) seen.captions << b->text();
        if (box->defaultButton()) seen.defaultCaption = box->defaultButton()->text();
        box->button(QMessageBox::Retry)->click();
    });
    const ui::Button pressed = ui::showMessage(
        nullptr, QStringLiteral("Текст"), ui::Icon::Error,
        QMessageBox::Retry | QMessageBox::Save | QMessageBox::Cancel, {}, QMessageBox::Retry);
    EXPECT_EQ(pressed, QMessageBox::Retry);
    seen.captions.sort();
    EXPECT_EQ(seen.captions, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Повторить"),
                                          QStringLiteral("Сохранить")}));
    EXPECT_EQ(seen.defaultCaption, QStringLiteral("Повторить"));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.captions.clear();
        for (QAbstractButton* b : box->buttons()) seen.captions << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::showMessage(nullptr, QStringLiteral("Вопрос"), ui::Icon::Question,
                              QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    seen.captions.sort();
    EXPECT_EQ(seen.captions, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
