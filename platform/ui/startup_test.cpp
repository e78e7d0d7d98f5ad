#include "ui/Startup.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "framework/testsupport/DefaultLocale.h"

namespace {

QString plain(QString s) { return s.remove(QLatin1Char('&')); }

TEST(Startup, QtsOwnTextsAreRussian)
{
    // The test executable's main owns the one application object.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const testsupport::DefaultLocale restored;  // the start-up sets the Russian one
    ASSERT_TRUE(ui::useRussianTexts(*QCoreApplication::instance()));

    // The buttons of every question box.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(plain(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("Да"));
    EXPECT_EQ(plain(box.button(QDialogButtonBox::No)->text()), QStringLiteral("Нет"));
    EXPECT_EQ(plain(box.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Отмена"));

    // The context menu of an edit field.
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* a : menu->actions()) items << plain(a->text()).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("Копировать"))) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Вставить"))) << items.join(u'|').toStdString();

    // The calendar's month names.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(1), QStringLiteral("январь"));
}

}  // namespace
