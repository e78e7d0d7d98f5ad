// Message boxes as the user sees them: Russian button captions and the chosen default button.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Messages.h"
#include "Startup.h"

namespace {

// showMessage returns only once a button closes the box, so each check has two halves: a timer
// callback reads and clicks the open box, and the expectations follow after the call.
TEST(Messages, ButtonsAreCaptionedInRussianAndTheDefaultIsTheOneAsked) {
    struct Seen {
        QStringList captions;
        QString defaultCaption;
    } seen;
    // Queued before the call and run by the box's own event loop; posted after showMessage, it
    // would come too late to press anything.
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
    // The button order in a box varies with the platform style, so both lists are compared in
    // code-point order: О, П, С.
    seen.captions.sort();
    EXPECT_EQ(seen.captions, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Повторить"),
                                          QStringLiteral("Сохранить")}));
    // Also fails when the box has no default button, since the caption then stays empty.
    EXPECT_EQ(seen.defaultCaption, QStringLiteral("Повторить"));

    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // seen still holds the three captions of the first box.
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

// Enter on a deletion question keeps the row; only a deliberate "Да" deletes.
TEST(Messages, DeletionQuestionDefaultsToNo) {
    for (const bool clickYes : {false, true}) {
        QString defaultCaption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
            // With clickYes false the click goes to whichever button is the default, as Enter
            // would. A box without a default gets Yes instead, so it still closes and the result
            // true fails against the expected false.
            if (clickYes)
                box->button(QMessageBox::Yes)->click();
            else
                if (QAbstractButton* d = box->defaultButton()) d->click(); else box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(ui::confirmDeletion(nullptr, QStringLiteral("Запись удаляется. Удалить?")),
                  clickYes);
        EXPECT_EQ(defaultCaption, QStringLiteral("Нет"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Widgets need the application object and useRussianTexts takes it, so it comes first.
    QApplication app(argc, argv);
    // As every program starts: Qt's own texts Russian, the Russian locale.
    ui::useRussianTexts(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
