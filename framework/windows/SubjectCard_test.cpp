/*
 * Drives the date field with real focus and key events, then runs the card checks over boundary
 * values. The field cases need an active window, because the selection on entry depends on focus
 * arriving as it does for a user; the calendar case emits the calendar's signal itself. The checks
 * share one convention: an empty QString accepts, any other text is the refusal to show, and the
 * birth-date check also hands back the parsed date through its last argument.
 */
#include "framework/windows/SubjectCard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace UnitC0mm0n;

namespace {

// A window with the date field after another field, so that it can be entered by Tab too.
struct DateWindow {
    // Must stay the first member: members are built in declaration order, and the two edits need a
    // finished parent.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DateField* field = new DateField(&window);
    DateWindow() {
        auto* v = new QVBoxLayout(&window);
        v->addWidget(before);
        v->addWidget(field);
        field->setDate(QDate(1993, 11, 17));
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus reaches a widget only in an active window, so no case may start before this wait
        // ends.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

}  // namespace

TEST(DateField, ADateTypedOverTheFieldReplacesTheWholeOldDate) {
    const struct {
        const char* way;
        std::function<void(DateWindow&)> enter;
    } ways[] = {
        {"click in the month", [](DateWindow& w) {
             QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(w.field->width() / 3, w.field->height() / 2));
         }},
        {"click at the start", [](DateWindow& w) {
             QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(3, w.field->height() / 2));
         }},
        {"click after the end", [](DateWindow& w) {
             QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(w.field->width() - 3, w.field->height() / 2));
         }},
        {"Tab from the field before", [](DateWindow& w) {
             // Tab moves on in the order in which the edits were created, so from here it lands in
             // the date field.
             w.before->setFocus();
             QTest::keyClick(w.before, Qt::Key_Tab);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // A new window for each way of entry, so that no focus or selection left by the last one
        // helps the next.
        DateWindow w;
        way.enter(w);
        // Entered, the field selects its whole date, once the click has placed the cursor.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.field->hasFocus() && w.field->selectedText() == w.field->text(); }));
        // The field is not cleared first: the first key replaces the selected date, while a
        // partial selection would leave old digits in the text.
        QTest::keyClicks(w.field, QStringLiteral("05.06.1990"));
        EXPECT_EQ(w.field->text(), QStringLiteral("05.06.1990"));
        QDate birth;
        EXPECT_EQ(birthDateProblem(w.field->text(), QDate(2005, 3, 15), &birth), QString());
        EXPECT_EQ(birth, QDate(1990, 6, 5));
    }
}

TEST(DateField, TheCalendarPutsThePickedDateInTheField) {
    DateField shellField(nullptr, true);
    shellField.setDate(QDate(1993, 11, 17));
    shellField.show();
    QDate picked;
    QObject::connect(&shellField, &DateField::datePicked, [&](const QDate& d) { picked = d; });
    auto* action = shellField.findChild<QAction*>(QStringLiteral("calendarAction"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    auto* calendar = shellField.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(1993, 11, 17));
    // Emitting clicked stands for a pick, so no position of a day cell has to be worked out. The
    // field must both announce the date and rewrite its text, with leading zeros.
    emit calendar->clicked(QDate(1990, 6, 5));
    EXPECT_EQ(picked, QDate(1990, 6, 5));
    EXPECT_EQ(shellField.text(), QStringLiteral("05.06.1990"));
}

TEST(SubjectCardChecks, BirthDatesThatCannotBeAreRefusedWithTheReason) {
    // The testing day itself is still allowed: 15.03.2005 passes and 16.03.2005 is refused. At the
    // other end 01.01.1900 passes and the day before it is refused.
    const QDate testing(2005, 3, 15);
    const struct {
        const char* typed;
        QDate birth;       // stored when accepted
        const char* says;  // part of the refusal; null when accepted
    } cases[] = {
        {"05.06.1990", QDate(1990, 6, 5), nullptr},
        {"5.6.1990", QDate(1990, 6, 5), nullptr},
        {"15.03.2005", QDate(2005, 3, 15), nullptr},  // born on the testing day
        {"01.01.1900", QDate(1900, 1, 1), nullptr},
        {"", QDate(), nullptr},                        // no birth date at all
        {"  .  .    ", QDate(), nullptr},
        {"31.02.1990", QDate(), "неверная дата"},
        {"05.13.1990", QDate(), "неверная дата"},
        {"05.06.199", QDate(), "неверная дата"},
        {"31.12.1899", QDate(), "раньше 01.01.1900"},
        {"16.03.2005", QDate(), "позже даты тестирования 15.03.2005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts as a valid date that no case expects, so the last comparison proves that the
        // check wrote its argument, with an invalid date for empty and for refused input.
        QDate birth(1, 1, 1);
        const QString problem = birthDateProblem(QString::fromUtf8(c.typed), testing, &birth);
        if (c.says) {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString());
        }
        EXPECT_EQ(birth, c.birth);
    }
}

// Lengths are tried at the limit and one character past it. Blanks alone count as an empty name,
// while an empty note is accepted. The note's limit can be passed in: with 85, a note of 85
// characters passes and one of 86 is refused with the limit named.
TEST(SubjectCardChecks, AnEmptyOrOverlongNameOrNoteIsRefused) {
    EXPECT_EQ(fioProblem(QStringLiteral("Иванов Иван Иванович")), QString());
    EXPECT_EQ(fioProblem(QString(kFioLength, QChar(u'Я'))), QString());
    EXPECT_FALSE(fioProblem(QString()).isEmpty());
    EXPECT_FALSE(fioProblem(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(fioProblem(QString(kFioLength + 1, QChar(u'Я'))).contains(QStringLiteral("65")));
    EXPECT_EQ(noteProblem(QString()), QString());
    EXPECT_EQ(noteProblem(QString(85, QChar(u'ж')), 85), QString());
    EXPECT_TRUE(noteProblem(QString(86, QChar(u'ж')), 85).contains(QStringLiteral("85")));
    EXPECT_FALSE(noteProblem(QString(kNoteLength + 1, QChar(u'ж'))).isEmpty());
}
