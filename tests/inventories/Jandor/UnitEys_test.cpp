/*
 * Runs the main window against a temporary installation and checks what it shows and what it
 * stores. A test seeds rows with addRow, calls start, and then works the widgets by clicks, keys
 * and menu actions. The answers list scripts the replies to questions, messages collects the texts
 * shown, and ModalWatcher callbacks operate the modal windows that would otherwise block the test.
 * Stored data is read back through newly opened tables, apart from the window's own. State and the
 * subject selection are shared outside the window, so tests that change the selection empty it
 * again.
 */
#include "UnitEys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTextEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QLineSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "JandorRows.h"
#include "charts/Charts.h"
#include "JandorState.h"
#include "JandorTestSupport.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/DatabaseFaults.h"
#include "framework/testsupport/InventoryWindowTest.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/OutputFiles.h"
#include "framework/testsupport/TestInstallation.h"
#include "UnitExp.h"
#include "JandorProfiles.h"
#include "UnitSpro.h"
#include "framework/windows/UnitSpclScl.h"
#include "UnitRep.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/windows/UnitOptn.h"
#include "text/Codepage.h"
#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

using namespace jandor;
using testsupport::ModalWatcher;
using testsupport::OutputDialogs;
using testsupport::fileLines;

namespace {

// An installation with the operator password "12" and subjects 1..12 (numbers 5 and 7
// missing, so a range can skip them); the window is started on subject `subject`.
class MainWindow : public testsupport::InventoryWindowTest<TFormEys, TFormExp> {
protected:
    // The installation comes first because the database is made in its folder, base. Odd subjects
    // get "м" and even ones "ж", and ten cards remain after the removals; later tests rely on
    // both, taking subject 1 as a man and expecting a count of 10.
    void SetUp() override
    {
        makeInstallation(QStringLiteral("Jandor"), kNoTest);
        database = makeJandorDatabase(base);
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        for (int n = 1; n <= 12; ++n)
            addSubject(sbj, n, QStringLiteral("Испытуемый %1").arg(n, 2, 10, QLatin1Char('0')),
                       n % 2 ? QStringLiteral("м") : QStringLiteral("ж"));
        for (int gone : {5, 7}) {
            sbj.locate("NoSbj", gone);
            sbj.remove();
        }
    }

    // Adds a row for subject noSbj dated `date` with `answered` items answered "Верно".
    qint64 addRow(int noSbj, int answered, QDate date = QDate(2005, 3, 15))
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        db::Table rslt(database, QStringLiteral("JandorRslt"));
        sbj.open();
        rslt.open();
        sbj.locate("NoSbj", noSbj);
        // NewRsltRow is given no subject number, so this link to sbj, already standing on noSbj,
        // is what ties the new row to its subject.
        rslt.setMasterLink(&sbj, {"NoSbj"}, {"NoSubject"});
        Answers a = blankAnswers();
        // Answers fill from the first item without gaps, so 200 leaves item 201 as the first blank
        // one. The count must lie between 0 and the size of Answers, or the fill runs past the
        // end.
        std::fill(a.begin(), a.begin() + answered, kTrue);
        NewRsltRow(true, rslt, 0);
        rslt.edit();
        rslt.setValue("Date", date);
        rslt.post();
        // With no answers scoring is skipped, and apart from its date the row stays as NewRsltRow
        // made it, with Age 0. AgeIsShownWithoutWritingAndYearsEndingsAreRight depends on that.
        if (answered > 0) ScoreAndSaveRslt(sbj, rslt, a);
        return rslt.asInt64("NoT");
    }
    // Puts a result row's number on the subject's card, which marks that row. Call it before start
    // when the window is to open on the marked row.
    void setIntComm(int noSbj, qint64 noT)
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        sbj.edit();
        sbj.setValue("IntComm", noT);
        sbj.post();
    }

    // Gives "Верно" to the remaining items with Left and Return until the exit button appears,
    // then leaves by that button. The count of items is not needed, so it also finishes a testing
    // that was begun earlier. The visibility test on the window ends the loop if it closes early.
    static void answerAll(TFormExp& s)
    {
        QCoreApplication::processEvents();
        while (s.isVisible() && !s.btnExit->isVisible()) {
            QTest::keyClick(&s, Qt::Key_Left);
            QTest::keyClick(&s, Qt::Key_Return);
        }
        s.btnExit->click();
    }
    // Returns a script that answers n items with Right and leaves by Alt+F10 before the end. n is
    // captured by value because the script runs after this call has returned.
    static std::function<void(TFormExp&)> answerSome(int n)
    {
        return [n](TFormExp& s) {
            QCoreApplication::processEvents();
            for (int i = 0; i < n; ++i) {
                QTest::keyClick(&s, Qt::Key_Right);
                QTest::keyClick(&s, Qt::Key_Return);
            }
            QTest::keyClick(&s, Qt::Key_F10, Qt::AltModifier);
        };
    }

    // Returns one field from the subject's result rows. The table is opened anew on each call, so
    // the values are the stored ones and not the window's unsaved state. Callers take value(0),
    // which on an empty list yields an invalid QVariant instead of failing.
    QVariantList rowsOf(int noSbj, const QString& field)
    {
        db::Table rslt(database, QStringLiteral("JandorRslt"));
        rslt.open();
        rslt.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        rslt.setFiltered(true);
        QVariantList out;
        for (const QVariantList& r : db::collectRows(rslt, {field})) out << r.value(0);
        return out;
    }
    QVariant subjectField(int noSbj, const char* field)
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        return sbj.value(QString::fromLatin1(field));
    }
    // The status is a string with one character for each test; this inventory's mark is the '*' at
    // index 16, with '0' standing for not completed.
    QString status(int noSbj)
    {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", noSbj);
        return sbj.asString("Test");
    }
};

}  // namespace

TEST_F(MainWindow, FirstTestingAppendsACompleteRowAndMarksTheStatus)
{
    start(3);
    EXPECT_EQ(window->windowTitle(), kWindowCaption);
    EXPECT_EQ(window->RegNo->text(), QStringLiteral("3"));
    // In these tests the second argument of runTesting is 0 where a new row is to be stored, 1
    // where the existing row is to be rewritten and 2 where the testing is discarded. The returned
    // proposal is the choice the program itself suggested.
    const int proposal = runTesting(answerAll, 0);
    EXPECT_EQ(proposal, 0);
    ASSERT_EQ(rowsOf(3, "Date").size(), 1);
    EXPECT_EQ(rowsOf(3, "Date").value(0).toDate(), QDate::currentDate());
    EXPECT_EQ(rowsOf(3, "Summ").value(0).toInt(), 480);
    EXPECT_TRUE(rowsOf(3, "cmplt").value(0).toBool());
    // The new row is dated today, so the expected age is worked out from the clock as well and
    // does not go stale.
    EXPECT_EQ(rowsOf(3, "Age").value(0).toInt(),
              UnitC0mm0n::CalcAgeMonths(QDate(1980, 3, 15), QDate::currentDate()));
    // 16 zeros, the mark and 47 zeros make the full length of 64, so this also shows that no other
    // test's mark was touched.
    EXPECT_EQ(status(3), QString(16, '0') + '*' + QString(47, '0'));
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(window->GridScl->item(0, 0)->text(), QStringLiteral("23"));  // Do, all "Верно"

    // A complete row cannot be tested again.
    messages.clear();
    window->pnlStart->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Tестирование завершено.")));
}

// What is typed on the card is stored as typed, or refused with a message and nothing stored.
TEST_F(MainWindow, TheCardStoresExactlyWhatIsTypedOrRefusesIt)
{
    addRow(3, 10, QDate(2005, 3, 15));
    addRow(3, 0, QDate(2010, 6, 1));  // a later testing too
    start(3);
    ASSERT_EQ(window->EditBDay->text(), QStringLiteral("15.03.1980"));
    // Qt gives keyboard focus to a field only in the active window, and the wait below needs
    // hasFocus to become true.
    QApplication::setActiveWindow(window.get());
    // A click into the month part, then a whole date typed over the old one.
    QTest::mouseClick(window->EditBDay, Qt::LeftButton, {},
                      QPoint(window->EditBDay->width() / 3, window->EditBDay->height() / 2));
    // Entered, the field selects its whole date once the click has placed the cursor.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window->EditBDay->hasFocus() &&
               window->EditBDay->selectedText() == window->EditBDay->text();
    }));
    // Typing replaces the selected date as a whole. Without the wait above, the digits could go in
    // at the place of the click and mix with the old ones.
    QTest::keyClicks(window->EditBDay, QStringLiteral("05.06.1990"));
    window->DBNavigator1->click();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(subjectField(3, "BDay").toDate(), QDate(1990, 6, 5));

    // 70 letters against a limit of 64; Cyrillic letters make sure that characters are counted and
    // not UTF-8 bytes, which would be 140.
    const QString longName(70, QChar(u'Щ'));
    const struct {
        const char* what;
        QLineEdit* field;
        QString typed;
        // A part of the expected message. In the first case 16.03.2005 lies one day after the
        // earlier testing but years before the one of 2010, so naming 15.03.2005 shows that the
        // earliest testing sets the limit.
        const char* says;
    } refused[] = {
        {"birth after the earliest testing", window->EditBDay, QStringLiteral("16.03.2005"),
         "позже даты тестирования 15.03.2005"},
        {"birth before 1900", window->EditBDay, QStringLiteral("31.12.1899"), "раньше 01.01.1900"},
        {"no such day", window->EditBDay, QStringLiteral("30.02.1990"), "неверная дата"},
        {"empty name", window->DBEditNm, QString(), "Не указаны фамилия"},
        {"name too long", window->DBEditNm, longName, "длиннее 64 символов (70)"},
        {"note too long", window->DBEditNote, QString(100, QChar(u'ж')), "длиннее 96 символов (100)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Puts valid contents back into the three fields, since a refused case leaves its bad text
        // behind. Then just the field under test can cause the single message expected below.
        window->DBEditNm->setText(QStringLiteral("Испытуемый 03"));
        window->EditBDay->setText(QStringLiteral("05.06.1990"));
        window->DBEditNote->setText(QString());
        c.field->setFocus();
        c.field->selectAll();
        // Emptying the field by key makes it a user's edit. In the empty name case nothing is
        // typed afterwards, so this key press is the whole input.
        QTest::keyClick(c.field, Qt::Key_Delete);
        for (QChar ch : c.typed) {  // key by key, as the keyboard types it
            // The event carries the character as text with key code 0, so Cyrillic letters need no
            // matching key.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c.field, &press);
        }
        EXPECT_EQ(c.field->text(), c.typed);  // nothing cut
        window->DBNavigator1->click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.says))) << messages[0].toStdString();
        // The card must still hold the original name, the date saved before the loop and an empty
        // note. The typed values differ from these, so a bad value that got through would show
        // here.
        EXPECT_EQ(subjectField(3, "FIO").toString(), QStringLiteral("Испытуемый 03"));
        EXPECT_EQ(subjectField(3, "BDay").toDate(), QDate(1990, 6, 5));
        EXPECT_EQ(subjectField(3, "Note").toString(), QString());
    }
}

// An on-screen keyboard puts text into a field through the accessibility interface, without key
// presses: the card stores it as if it had been typed.
TEST_F(MainWindow, TextPutInThroughAccessibilityIsStored)
{
    addRow(3, 10, QDate(2005, 3, 15));
    start(3);
    ASSERT_TRUE(testsupport::putTextAccessibly(window->DBEditNm, QStringLiteral("Сидоров Пётр")));
    ASSERT_TRUE(testsupport::putTextAccessibly(window->DBEditNote, QStringLiteral("с экранной клавиатуры")));
    window->DBNavigator1->click();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(subjectField(3, "FIO").toString(), QStringLiteral("Сидоров Пётр"));
    EXPECT_EQ(subjectField(3, "Note").toString(), QStringLiteral("с экранной клавиатуры"));
}

// However small the window is made, captions, scale columns and the profile's labels and points
// stay whole.
TEST_F(MainWindow, AtItsSmallestSizeEveryCaptionIsWhole)
{
    addRow(3, 480);
    start(3);
    testsupport::expectCaptionsWholeAt(window.get());

    QTableWidget* grid = window->GridScl;
    for (int i = 0; i < kScaleCount; ++i) {
        const QString abbr = grid->horizontalHeaderItem(i)->text();
        // A column must be strictly wider than its heading, and its right edge must lie inside the
        // viewport, so that the last scale is reached without scrolling.
        EXPECT_GT(grid->columnWidth(i), grid->fontMetrics().horizontalAdvance(abbr)) << i;
        EXPECT_LE(grid->columnViewportPosition(i) + grid->columnWidth(i), grid->viewport()->width())
            << abbr.toStdString();
    }

    charts::ProfileChart* chart = window->Chart1;
    // The plot area is given in the chart's own coordinates. Mapping it through the scene brings
    // it into the view's pixels, where pointPosition can be compared with it.
    const QRectF plot =
        chart->mapFromScene(chart->chart()->mapToScene(chart->chart()->plotArea())).boundingRect();
    const QFontMetrics fm(chart->axisX()->labelsFont());
    for (int i = 0; i < kScaleCount; ++i) {
        SCOPED_TRACE(scaleAbbr(i + 1).toStdString());
        // The scales share the width equally: with 18 scales a plot 540 pixels wide leaves 30 for
        // a label, and a wider one would run into its neighbour or be cut.
        EXPECT_LT(fm.horizontalAdvance(scaleAbbr(i + 1)), plot.width() / kScaleCount);
        const QPoint p = chart->pointPosition(i);
        // Half the marker reaches out on each side of the point: 5.5 pixels for the size of 11 set
        // in buildProfile. The 0.5 allowed below absorbs the rounding of the point to whole
        // pixels.
        const double reach = chart->series()->markerSize() / 2;
        EXPECT_GE(p.x() - reach, plot.left() - 0.5);
        EXPECT_LE(p.x() + reach, plot.right() + 0.5);
        EXPECT_GE(p.y() - reach, plot.top() - 0.5);
        EXPECT_LE(p.y() + reach, plot.bottom() + 0.5);
    }
}

// The name field runs across the whole card: a long full name stands whole at the window's
// opening size.
TEST_F(MainWindow, TheCardShowsALongNameWhole)
{
    const QString name = QStringLiteral("Константинопольская Александра Викторовна");
    {
        // The name is stored before start, so the window loads it like any other card, and the
        // block closes this table first.
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", 3);
        sbj.edit();
        sbj.setValue("FIO", name);
        sbj.post();
    }
    start(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();  // the layout of the shown window
    QLineEdit* field = window->DBEditNm;
    ASSERT_EQ(field->text(), name);
    // The style reports the room inside the field's frame, which depends on the platform's look;
    // the width of the widget alone would count the frame as space for text.
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // The line edit keeps a margin of two pixels on either side of its text.
    EXPECT_GE(text.width() - 4, field->fontMetrics().horizontalAdvance(name))
        << "field " << field->width() << " of card " << window->PnlAncet->width();
}

TEST_F(MainWindow, EmptyRowIsProposedForReplacement)
{
    start(4);
    // Makes a row without answers, the case in which the program should suggest rewriting the row.
    // The test then expects a single row holding the 3 answers, and not a second one beside it.
    window->BtnNewT->click();
    ASSERT_EQ(rowsOf(4, "NoT").size(), 1);
    const int proposal = runTesting(answerSome(3), 1);
    EXPECT_EQ(proposal, 1);
    ASSERT_EQ(rowsOf(4, "Summ").size(), 1);
    EXPECT_EQ(rowsOf(4, "Summ").value(0).toInt(), 3);
    EXPECT_FALSE(rowsOf(4, "cmplt").value(0).toBool());
    EXPECT_EQ(status(4), QString(64, '0'));  // an incomplete row never marks the status
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 3"));
}

TEST_F(MainWindow, ContinuingKeepsTheRowAndStartsAfterItsAnswers)
{
    // The first 200 items are answered, so the testing must open on item 201, and one more answer
    // brings Summ to 201.
    const qint64 noT = addRow(6, 200);
    start(6);
    answers = {QMessageBox::Yes};  // "Завершить?"
    int openedOn = 0;
    runTesting(
        [&](TFormExp& s) {
            // Read before answering, because the answer moves the screen on to the next item.
            openedOn = s.currentItem();
            answerSome(1)(s);
        },
        1);
    EXPECT_EQ(openedOn, 201);
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Предыдущее тестирование не было полностью завершено. Завершить?")));
    ASSERT_EQ(rowsOf(6, "NoT").size(), 1);
    // The same key and the date of 2005 show that the stored row was continued and not replaced by
    // a new one dated today.
    EXPECT_EQ(rowsOf(6, "NoT").value(0).toLongLong(), noT);
    EXPECT_EQ(rowsOf(6, "Date").value(0).toDate(), QDate(2005, 3, 15));
    EXPECT_EQ(rowsOf(6, "Summ").value(0).toInt(), 201);
}

TEST_F(MainWindow, CancelOnTheContinueQuestionLeavesEverything)
{
    addRow(6, 200);
    start(6);
    answers = {QMessageBox::Cancel};
    int screens = 0;
    // Counts the modal windows that open. Events are processed after the click so that a testing
    // window, if one were started, would have its chance to appear and be counted.
    ModalWatcher watcher([&](QWidget*) { ++screens; });
    window->pnlStart->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(rowsOf(6, "Summ").value(0).toInt(), 200);
}

TEST_F(MainWindow, DiscardedTestingLeavesNoTrace)
{
    addRow(8, 10);
    start(8);
    answers = {QMessageBox::No};  // start afresh
    // The stored row holds 10 answers and this run gives 50 before it is discarded. Index 20 is
    // item 21, answered in the run but not in the row, so finding it blank below proves that State
    // no longer holds the run.
    runTesting(answerSome(50), 2);
    EXPECT_EQ(rowsOf(8, "Summ").value(0).toInt(), 10);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 10"));
    EXPECT_EQ(State.ItemAnswers[20], kNoAnswer);  // the display reloaded the stored row
}

TEST_F(MainWindow, DeletingTheLastCompleteRowClearsTheStatus)
{
    addRow(9, 480);
    addRow(9, 480, QDate(2006, 1, 2));
    start(9);
    ASSERT_EQ(status(9).at(16), QLatin1Char('*'));
    // Three rounds follow: the first complete row is deleted, the second deletion is refused, then
    // it is confirmed. The status mark must outlast the first deletion and go with the last
    // complete row.
    answers = {QMessageBox::Yes};
    window->MnDelRslt->trigger();
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Запись от 15.03.2005 удаляется из картатеки. Удалить?"));
    EXPECT_EQ(status(9).at(16), QLatin1Char('*'));  // one complete row remains
    answers = {QMessageBox::No};
    window->MnDelRslt->trigger();
    EXPECT_EQ(rowsOf(9, "NoT").size(), 1);
    answers = {QMessageBox::Yes};
    window->MnDelRslt->trigger();
    EXPECT_EQ(rowsOf(9, "NoT").size(), 0);
    EXPECT_EQ(status(9).at(16), QLatin1Char('0'));
    messages.clear();
    window->MnDelRslt->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Нет данных")});
}

TEST_F(MainWindow, MarkedRowIsCurrentAtStartAndToggles)
{
    addRow(10, 5);
    const qint64 second = addRow(10, 7, QDate(2006, 1, 2));
    addRow(10, 9, QDate(2007, 1, 2));
    // The mark is on the middle of three rows, so a window that simply opened on the first or the
    // last one would fail. The counts 5, 7 and 9 tell the rows apart in the caption.
    setIntComm(10, second);
    start(10);
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), second);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Вып. заданий - 7"));
    window->toggleMarkedRow();
    EXPECT_EQ(window->TblSbj->asInt("IntComm"), 0);
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), second);  // writing the mark keeps the row
    window->toggleMarkedRow();
    EXPECT_EQ(window->TblSbj->asInt64("IntComm"), second);

    // Completing the marked middle row keeps it current after the status is written.
    answers = {QMessageBox::Yes};
    // The marked row has 7 answers, so the program asks whether to continue it; the Yes above
    // accepts, and 1 rewrites the same row.
    runTesting(answerAll, 1);
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), second);
    EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
    EXPECT_EQ(status(10).at(16), QLatin1Char('*'));
}

TEST_F(MainWindow, MarkAllWithDateMarksEverySubjectByItsRowOfThatDate)
{
    // The subjects cover the different cases: 1 has a row of the wanted date, 2 has that and an
    // earlier one, 3 has only an earlier row that is already marked, and 4 has none. Opening on
    // subject 1 makes 1 March 2024 the date in question.
    const qint64 a = addRow(1, 3, QDate(2024, 3, 1));
    addRow(2, 3, QDate(2024, 2, 1));
    const qint64 b = addRow(2, 3, QDate(2024, 3, 1));
    const qint64 c = addRow(3, 3, QDate(2024, 2, 1));
    setIntComm(3, c);
    start(1);
    window->mnMarkAll->trigger();
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    // Subject 3 is expected to lose its old mark: 0 means that no row of the date was found.
    const QHash<int, qint64> expected = {{1, a}, {2, b}, {3, 0}, {4, 0}};
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        sbj.locate("NoSbj", it.key());
        EXPECT_EQ(sbj.asInt64("IntComm"), it.value()) << "subject " << it.key();
    }
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);  // back where it was
}

TEST_F(MainWindow, MultiSelectionByCtrlAndShift)
{
    start(1);
    auto clickOn = [&](int n, Qt::KeyboardModifiers m) {
        // subjectClicked receives only the modifier keys, so the table must first stand on the
        // subject, as after a click on its line.
        window->TblSbj->locate("NoSbj", n);
        window->SbjIndex->subjectClicked(m);
    };
    clickOn(4, Qt::ControlModifier);
    clickOn(9, Qt::ControlModifier);
    clickOn(4, Qt::ControlModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, QVector<int>{9});
    // The Ctrl clicks on 4, 9 and 4 again leave only 9 selected, yet the range starts at 4, the
    // last subject clicked. It replaces the selection with 4 to 12, without the missing 5 and 7.
    clickOn(12, Qt::ShiftModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, (QVector<int>{4, 6, 8, 9, 10, 11, 12}));
    clickOn(12, Qt::ShiftModifier);  // an end of the range empties the selection
    EXPECT_TRUE(UnitC0mm0n::SlctSbj.isEmpty());
    EXPECT_EQ(UnitC0mm0n::SlctFrom, 0);
}

TEST_F(MainWindow, AgeIsShownWithoutWritingAndYearsEndingsAreRight)
{
    addRow(2, 0);  // stored with Age 0 on purpose
    start(2);
    // From 15.03.1980 to the row's date of 15.03.2005 is exactly 25 years. The age is reckoned to
    // the date of testing, not to today, so the text stays the same whenever the test runs.
    EXPECT_EQ(window->ageText(), QStringLiteral("25 лет 0 мес"));
    EXPECT_EQ(rowsOf(2, "Age").value(0).toInt(), 0);  // showing never writes
    // Checked again after closing, since an edit left open on the row might be posted only then.
    window->close();
    EXPECT_EQ(rowsOf(2, "Age").value(0).toInt(), 0);
}

TEST_F(MainWindow, ProfileOfARowWithoutAnswersIsBlackAndScalesShowTheirText)
{
    addRow(11, 0);
    start(11);
    EXPECT_EQ(window->pnlMaxCorr->accessibleName(), QStringLiteral("Нет данных"));
    // With AnsweredCount at 0 drawCharts overrides the usual colour, so the points of the whole
    // profile must be black and not just the first.
    for (int i = 0; i < kScaleCount; ++i) {
        const auto conf = window->Chart1->series()->pointConfiguration(i);
        EXPECT_EQ(conf.value(QXYSeries::PointConfiguration::Color).value<QColor>(), QColor(Qt::black));
    }
    window->selectScale(0, false);
    EXPECT_EQ(window->markedScale(), 0);
    EXPECT_TRUE(window->Pnl45->isVisible());
    // The bare captions come from the branch of showScale for scales without answered items; a
    // score of 0 would be misleading here.
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Балл\r\nСтандартная оценка"));
    window->selectScale(0, false);  // the same scale again unmarks it
    EXPECT_EQ(window->markedScale(), -1);
    EXPECT_FALSE(window->Pnl45->isVisible());
}

TEST_F(MainWindow, ScaleTextAddsTheHighOrLowTextByLevel)
{
    addRow(12, 480);  // all "Верно": Do raw 23 for a woman, below the mean
    start(12);
    window->selectScale(0, true);
    EXPECT_EQ(window->GridScl->currentColumn(), 0);
    // Pins the raw score at the start and the level's name at the end, and leaves the standard
    // score between them open.
    EXPECT_TRUE(window->lblScore->text().startsWith(QStringLiteral("Балл 23\r\nСтандартная оценка:  ")));
    EXPECT_TRUE(window->lblScore->text().endsWith(QStringLiteral("(несущественное отклонение)")));
}

TEST_F(MainWindow, UnknownSubjectRefusesTesting)
{
    window = std::make_unique<TFormEys>();
    // The window opens even though the subject is unknown, so start returns true; the refusal
    // comes only when testing is requested. The fixture's own start is passed over because this
    // command line names a missing card.
    EXPECT_TRUE(window->start(QStringLiteral("0|5|17|")));  // number 5 is not in the card index
    messages.clear();
    int screens = 0;
    ModalWatcher watcher([&](QWidget*) { ++screens; });
    window->pnlStart->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(screens, 0);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(MainWindow, UnknownSubjectGetsNoNewRow)
{
    window = std::make_unique<TFormEys>();
    EXPECT_TRUE(window->start(QStringLiteral("0|5|17|")));  // number 5 is not in the card index
    // The card index still stands on some existing subject although number 5 was asked for. The
    // check at the end makes sure that the refused row did not land on that subject instead.
    const int current = window->TblSbj->asInt(QStringLiteral("NoSbj"));
    messages.clear();
    window->BtnNewT->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Испытуемый № 5 не найден")));
    EXPECT_TRUE(rowsOf(current, "NoT").isEmpty());
}

// A save the database refuses keeps the testing in memory; once the fault is gone "Повторить"
// stores the row whole, the status mark with it.
TEST_F(MainWindow, FailedSaveKeepsTheTestingAndTheNextTryLandsWhole)
{
    struct Case {
        testsupport::SaveFault::Kind fault;
        int subject;
        const char* says;
    };
    for (const Case c : {Case{testsupport::SaveFault::DiskFull, 3,
                              "На диске с базой данных не осталось места."},
                         Case{testsupport::SaveFault::Lock, 4,
                              "База данных занята другой программой"}}) {
        QDir::setCurrent(base);  // the shell's folder, as for every start
        start(c.subject);
        // Set up after start, so the window can load its data undisturbed and only the later save
        // meets the fault.
        testsupport::SaveFault fault(c.fault, base, database, QStringLiteral("JandorRslt"),
                                     window->database);
        // Starts at -1, a value no count can have, so the check for 0 below also proves that the
        // callback ran during a failure.
        int rowsWhileFailing = -1;
        fault.answerFailures([&] { rowsWhileFailing = rowsOf(c.subject, "NoT").size(); });
        const QStringList& failures = fault.failures;
        runTesting(answerAll, 0);
        // Two saves are refused before one succeeds. No row may be visible in between, and
        // afterwards there must be exactly one, complete, with its status mark: nothing partial
        // and nothing doubled.
        ASSERT_EQ(failures.size(), 2) << c.says;
        EXPECT_TRUE(failures[0].contains(QString::fromUtf8(c.says))) << failures[0].toStdString();
        EXPECT_TRUE(failures[0].contains(QStringLiteral("\nПодробности (сообщение самой базы данных): ")));
        EXPECT_EQ(rowsWhileFailing, 0);
        ASSERT_EQ(rowsOf(c.subject, "Summ"), QVariantList{480});
        EXPECT_TRUE(rowsOf(c.subject, "cmplt").value(0).toBool());
        EXPECT_EQ(status(c.subject).at(16), QLatin1Char('*'));
        EXPECT_EQ(window->lblNoAnsw->text(), QStringLiteral("Тест завершен"));
        // The window goes before the next case opens its own. The cases use different subjects, so
        // the row of the first cannot disturb the counts of the second.
        window.reset();
    }
}

TEST_F(MainWindow, AnswersTheDatabaseCannotTakeGoToAFileBeforeTheyAreGivenUp)
{
    start(3);
    // Cuts the time the window's connection waits for a lock, so the two refused saves below do
    // not hold up the test.
    testsupport::shortenLockWait(window->database);
    // Taken after start and held until the test ends, so no attempt to save can succeed. Reading
    // still works, as the row check below needs it.
    testsupport::HeldLock lock(base);
    const QString file = base + QStringLiteral("/answers.txt");
    QStringList failures;
    // Takes over the replies for this test. Other messages get Ok; the first failed save is
    // answered with Save, which leads to the file dialog, and the second with Cancel, which gives
    // the testing up.
    ui::setMessageHandler([&](const ui::MessageRequest& r) {
        messages << r.text;
        if (!r.text.startsWith(QStringLiteral("Результаты тестирования не сохранены")))
            return ui::Button(QMessageBox::Ok);
        failures << r.text;
        return ui::Button(failures.size() == 1 ? QMessageBox::Save : QMessageBox::Cancel);
    });
    runTesting(answerAll, 0, [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return false;
        dialog->selectFile(file);
        // QFileDialog::accept is protected while QDialog::accept is public. Calling through the
        // base class is allowed, and virtual dispatch still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[1].contains(QStringLiteral("Ответы записаны в файл ") +
                                     QDir::toNativeSeparators(file)));
    // Given up with the answers in a file: no second question, no row.
    EXPECT_FALSE(messages.contains(
        QStringLiteral("Результаты тестирования будут утрачены. Отказаться от сохранения?")));
    EXPECT_TRUE(rowsOf(3, "NoT").isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is in code page 1251 with CRLF line ends, so it is decoded before the Russian text
    // is compared. The first and the last item are checked to show that the list is not cut short.
    const QString text = text::fromCp1251(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Испытуемый № 3\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Причина: База данных занята")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n1: Верно\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n480: Верно\r\n"))) << text.right(40).toStdString();
}

TEST_F(MainWindow, ShortStatusOfAnOlderCardIsLengthenedAndMarked)
{
    db::Table sbj(database, QStringLiteral("tblSubjects"));
    sbj.open();
    sbj.locate("NoSbj", 9);
    sbj.edit();
    // Ten characters do not reach index 16, so the string has to be padded to 64 before the mark
    // can be placed.
    sbj.setValue("Test", QStringLiteral("0000000000"));
    sbj.post();
    start(9);
    runTesting(answerAll, 0);
    EXPECT_EQ(status(9), QString(16, '0') + '*' + QString(47, '0'));
}

TEST_F(MainWindow, ClosingClearsTheRunFlag)
{
    start(1);
    window->close();
    // Opened only after the window has closed, so it reads the flag as the closing left it.
    db::Table run(database, QStringLiteral("tblRun"));
    run.open();
    EXPECT_FALSE(run.asBool("Run"));
}

TEST_F(MainWindow, CardIndexSortsAndFindsByNamePrefix)
{
    start(12);
    messages.clear();
    // The window starts on subject 12, and each new order moves that card to another place or
    // leaves it there; the current subject must follow the card and not the position.
    for (QAction* sort : {window->mnSortFIO, window->mnSortBD, window->mnSortSex,
                          window->mnSortRegNo}) {
        sort->trigger();
        EXPECT_TRUE(sort->isChecked());
        EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 12);  // the sort keeps the subject
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    // Typed as the keyboard does, so the box reports an edit.
    auto type = [&](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(window->EditFind, &press);
    };
    window->mnSortFIO->trigger();
    // The prefix fits 10, 11 and 12 but not 01 to 09, whose number begins with a zero. In name
    // order the first match is 10.
    type(QStringLiteral("Испытуемый 1"));
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 10);
    EXPECT_EQ(window->RegNo->text(), QStringLiteral("10"));
    window->EditFind->clear();
    // The lower-case first letter matches no name, so the table must stay on the card found
    // before.
    type(QStringLiteral("испытуемый"));  // letter case counts
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 10);
}

// ---- Answer distribution and standard profiles --------------------------------------------------

namespace {

// A profile of jandorTypes with the given sex mark and 18 values (T × 100).
int addProfile(const db::DatabasePtr& database, int noTp, const QString& name, const QString& sex,
               const QVector<int>& values)
{
    db::Table t(database, QStringLiteral("jandorTypes"));
    t.open();
    t.append();
    t.setValue("NoTp", noTp);
    t.setValue("SName", name);
    t.setValue("TSex", sex);
    t.setValue("SDescr", QStringLiteral("Описание ") + name);
    // Must come between append and post, as it writes into the record that is still being edited.
    ProfileStore().WriteValues(t, values);
    t.post();
    return noTp;
}

// Two profiles of the current result: its mirror "Противоположный" for both sexes first, then
// its own standard scores "Свой" with the sex mark ownSex; the main window sees them at once.
void addMirrorAndOwnProfiles(TFormEys& window, const db::DatabasePtr& database, const QString& ownSex)
{
    // Reads the shared State, so the window must already show the result from which the profiles
    // are made.
    const QVector<int> own(State.Scores.stdScore.begin(), State.Scores.stdScore.end());
    QVector<int> reversed;
    // Reflects the score about T 50, stored as 5000: 5600 becomes 4400. This reverses each
    // deviation, so the profile correlates with the result at exactly -1.
    for (int v : own) reversed << 10000 - v;
    addProfile(database, 1, QStringLiteral("Противоположный"), QStringLiteral("-"), reversed);
    addProfile(database, 2, QStringLiteral("Свой"), ownSex, own);
    // The rows were added through other table objects, so the window's own table has to be read
    // again.
    window.tblSpro->refresh();
}

}  // namespace

TEST_F(MainWindow, AnswerDistributionRunsOverTheSelectionAndWritesNothing)
{
    addRow(1, 480);
    addRow(2, 100);
    addRow(3, 0);
    addRow(4, 200);
    start(1);
    // Subjects 1 and 4 have rows too but are left out of the selection, so counting them would
    // show. Of the two selected, 2 has 100 answers and 3 has none, which gives 2 listed and a
    // sample of 1.
    UnitC0mm0n::SlctSbj = {2, 3};
    EXPECT_TRUE(window->mnSpScl->isEnabled());
    const int rows = window->tblRslt->recordCount();
    int listed = -1;
    QString sample;
    {
        // The figures are copied out while the dialog is open, and closing it lets the menu action
        // below return.
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(w)) {
                listed = d->distribution().listedCount();
                sample = d->lblSample->text();
                d->close();
            }
        });
        window->mnSpScl->trigger();
    }
    EXPECT_EQ(listed, 2);  // the two selected subjects with rows
    EXPECT_EQ(sample, QStringLiteral("Объем выборки 1"));  // one of them answered something
    EXPECT_EQ(window->TblSbj->recordCount(), 10);          // the card index is whole again
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);
    EXPECT_EQ(window->tblRslt->recordCount(), rows);
    db::Table scales(database, QStringLiteral("TblSpScale"));
    scales.open();
    EXPECT_TRUE(scales.isEmpty());
    // The selection belongs to the namespace and not to the window, so it would carry over into
    // the next test.
    UnitC0mm0n::SlctSbj.clear();
}

TEST_F(MainWindow, NearestProfileFollowsTheSexRuleAndNamesNoneWhenNoneQualifies)
{
    addRow(1, 480);  // a man
    start(1);
    addMirrorAndOwnProfiles(*window, database, QStringLiteral("ж"));

    // Without the sex rule the women's profile also counts for this man, and as a copy of his own
    // scores it correlates at 1.
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->lblScore->text(),
              QStringLiteral("Свой\r\nКоэффициент корреляции: 1,00"));
    EXPECT_EQ(window->memo1->toPlainText(), QStringLiteral("Описание Свой"));

    // With the sex rule the women's profile is skipped; the other one is nearest.
    window->CBSex->setChecked(true);
    // Only the mirror profile, meant for both sexes, is left, so it is nearest even with a
    // correlation of -1: the best of those admitted wins, however poor.
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->lblScore->text(),
              QStringLiteral("Противоположный\r\nКоэффициент корреляции: -1,00"));

    db::Table t(database, QStringLiteral("jandorTypes"));
    t.open();
    t.first();
    t.edit();
    // The mirror profile becomes a women's one too, which leaves none that suits a man under the
    // rule.
    t.setValue("TSex", QStringLiteral("ж"));
    t.post();
    window->tblSpro->refresh();
    // The box is already checked, and setting it again would emit no signal. Off and on makes the
    // window choose anew from the changed table.
    window->CBSex->setChecked(false);
    window->CBSex->setChecked(true);
    window->pnlMaxCorrClick();
    EXPECT_EQ(window->lblScore->text(), QStringLiteral("Нет данных"));
    EXPECT_FALSE(window->nearestProfile().found);
}

TEST_F(MainWindow, StandardProfilesWindowKeepsShippedProfiles)
{
    addRow(1, 480);
    addRow(2, 480);
    for (int n = 1; n <= 21; ++n)
        addProfile(database, n, QStringLiteral("Встроенный %1").arg(n), QStringLiteral("-"),
                   QVector<int>(kScaleCount, 5000));
    start(1);
    EXPECT_TRUE(window->mnSPro->isEnabled());
    int shown = -1;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<TFormSPro*>(w)) {
                shown = int(d->profiles().size());
                answers = {QMessageBox::Yes};
                // Saving is confirmed by the Yes prepared just above. The sample is the two rows
                // of 480 answers, hence the 2 in the expected message.
                d->profileFromSample();  // on a shipped profile: a new one
                d->close();
            }
        });
        window->mnSPro->trigger();
    }
    EXPECT_EQ(shown, 21);
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Получен СП на основе выборки с объемом = 2. Сохранить?")));
    db::Table t(database, QStringLiteral("jandorTypes"));
    t.open();
    ASSERT_EQ(t.recordCount(), 22);
    t.first();
    // The first profile must still be flat at T 50, and the new one is appended as number 22, so
    // the count of 22 means that nothing was overwritten.
    EXPECT_EQ(ProfileStore().ReadValues({t.asBytes("SScore")}), QVector<int>(kScaleCount, 5000));
    t.last();
    EXPECT_EQ(t.asInt("NoTp"), 22);
    // Both rows answered "Верно" throughout: the new profile is the men's T of those scores.
    const QVector<int> values = ProfileStore().ReadValues({t.asBytes("SScore")});
    EXPECT_EQ(values[0], JandorTScore(kNormPooled, 1, State.Scores.raw[0]));
    EXPECT_EQ(window->TblSbj->asInt("NoSbj"), 1);
}

// The card-index export by scope: the current subject, the selected ones, the whole card index
// in its filter; an empty scope writes no file and says why; nothing is written to the database.
TEST_F(MainWindow, CardIndexExportByScope)
{
    addRow(3, 10);
    addRow(3, 480, QDate(2006, 1, 2));
    addRow(8, 5);
    start(3);
    const QString path = base + QStringLiteral("/e.jandor");
    // Taken after start and before the first export, so an unchanged value afterwards shows that
    // exporting wrote nothing to the database.
    const quint64 generation = database->generation();

    const struct {
        int scope;
        QVector<int> selected;
        // A subject line begins with the subject's number, an answer line with the row's NoT. So
        // 3, 1, 2 is subject 3 with rows 1 and 2, and in 8, 3 the 3 is the row of subject 8.
        // Selected subject 4 has no rows and is left out.
        QStringList heads;  // the first field of each line after the header
        QString header;
    } cases[] = {
        {0, {}, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")},
         QStringLiteral("JandorExport 1")},
        {1, {8, 4}, {QStringLiteral("8"), QStringLiteral("3")}, QStringLiteral("JandorExport 1")},
        {2, {}, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"),
                 QStringLiteral("3")},
         QStringLiteral("JandorExport 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        UnitC0mm0n::SlctSbj = c.selected;
        // Without this a file left by the previous case could pass for the new one, and an
        // overwrite question would come up.
        QFile::remove(path);
        {
            OutputDialogs dialogs(c.scope, path);
            window->MkExport->trigger();
        }
        const QStringList lines = fileLines(path);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], c.header);
        QStringList heads;
        for (const QString& l : lines.mid(1)) heads << l.section(QLatin1Char('~'), 0, 0);
        EXPECT_EQ(heads, c.heads);
        // A subject line has 13 fields, an answer line NoT, Date, Summ and 480 answers.
        for (const QString& l : lines.mid(1)) {
            // There is one separator fewer than fields: 13 fields give 12, and 3 + 480 = 483
            // fields give 482.
            const auto separators = l.count(QLatin1Char('~'));
            EXPECT_TRUE(separators == 12 || separators == 482) << l.left(20).toStdString();
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(database->generation(), generation);

    // Selected subjects without results: the message, and the existing file keeps its bytes.
    UnitC0mm0n::SlctSbj = {4, 6};
    answers = {QMessageBox::Yes};  // overwrite
    {
        OutputDialogs dialogs(1, path);
        window->MkExport->trigger();
    }
    EXPECT_EQ(messages.last(), QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
    // The header with 2 is that of the last case in the loop, which proves that the file was kept
    // even though overwriting was allowed.
    EXPECT_EQ(fileLines(path).value(0), QStringLiteral("JandorExport 2"));
    UnitC0mm0n::SlctSbj.clear();

    // "Закрыть" in the scope dialog exports nothing.
    QFile::remove(path);
    {
        OutputDialogs dialogs(-1, path);
        window->MkExport->trigger();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(MainWindow, ResultTextAndQuestionnaireCopy)
{
    addRow(3, 200);
    start(3);
    // Given without an extension on purpose: the file is then looked for with .txt, which the save
    // has to add.
    const QString path = base + QStringLiteral("/r");
    {
        OutputDialogs dialogs(0, path);
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(path + QStringLiteral(".txt"));
    EXPECT_EQ(lines.value(0), QStringLiteral(" Jandor RegNo 3    TestNo1"));
    EXPECT_EQ(lines.value(1), QStringLiteral(" ФИО: Испытуемый 03"));
    EXPECT_EQ(lines.value(4), QStringLiteral(" Дата теста: 15.03.2005"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Шкала: "))).size(), 18);

    {
        OutputDialogs dialogs(0, base + QStringLiteral("/q.txt"));
        window->mnSendQstn->trigger();
    }
    const QStringList q = fileLines(base + QStringLiteral("/q.txt"));
    EXPECT_EQ(q.value(0), QStringLiteral("  Jandor-Вопросы"));
    EXPECT_EQ(q.value(2), QStringLiteral("  1. Утверждение 1"));
    // Two heading lines and three lines for each of the 480 questions make 1442.
    EXPECT_EQ(q.size(), 2 + 3 * 480);
    EXPECT_TRUE(messages.isEmpty());
}

// The result text file and the printed report name the nearest standard profile, as the main
// window does.
TEST_F(MainWindow, ResultTextAndReportNameTheNearestProfile)
{
    addRow(3, 480);
    start(3);
    // With the mark "-" the copy of the result suits both sexes, so it is the nearest profile
    // whatever the sex rule says.
    addMirrorAndOwnProfiles(*window, database, QStringLiteral("-"));

    const QString path = base + QStringLiteral("/r.txt");
    {
        OutputDialogs dialogs(0, path);
        window->mnSendtoF->trigger();
    }
    const QStringList lines = fileLines(path);
    const qsizetype at = lines.indexOf(QStringLiteral("Наиболее близкий стандартный профиль: СВОЙ"));
    // indexOf gives -1 when the line is missing, and the neighbouring lines read below would then
    // mean nothing, so the test stops here.
    ASSERT_GT(at, 0) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.value(at - 1), QString());
    EXPECT_EQ(lines.value(at + 1), QStringLiteral("Коэффициент корреляции: 1,00"));
    EXPECT_EQ(lines.value(at + 2), QString());
    EXPECT_EQ(lines.value(at + 3), QStringLiteral("Описание Свой"));

    // Comes after the checks of the text file, so that half still runs on a machine without the
    // tool.
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = testsupport::previewedReportText(
        [&] { window->mnSendtoPrnt->trigger(); }, base + QStringLiteral("/rep.pdf"));
    // Joins lines and runs of blanks, because a sentence may be wrapped on the page. The report,
    // unlike the text file, has no colon before the correlation.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("Наиболее близкий стандартный профиль: СВОЙ")))
        << flat.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("Коэффициент корреляции 1,00")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Описание Свой")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// The filter window from the main window: the card index shows the tested subjects, the undo
// commands come on, and removing the filter shows everyone again.
TEST_F(MainWindow, FilterFromTheMainWindow)
{
    addRow(3, 480);
    addRow(8, 480);
    // Subject 4 has no results, so the filter removes the very card the window stands on, and the
    // window has to move to one that remains.
    start(4);
    EXPECT_FALSE(window->mnUndoFltR->isEnabled());
    {
        ModalWatcher watcher([](QWidget* w) {
            if (auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(w)) {
                f->CBox[0]->setChecked(true);
                f->btnFilter->click();
            }
        });
        window->MkFilter->trigger();
    }
    EXPECT_EQ(window->lblSbjCount->text(), QStringLiteral("2"));
    EXPECT_TRUE(window->mnUndoFltR->isEnabled());
    EXPECT_TRUE(window->BtnUndoFltr->isEnabled());
    // The number shown must agree with the table's current card after the filter, or later actions
    // would concern a subject other than the one displayed.
    EXPECT_EQ(window->RegNo->text(), window->TblSbj->asString("NoSbj"));
    window->mnUndoFltR->trigger();
    EXPECT_EQ(window->lblSbjCount->text(), QStringLiteral("10"));
    EXPECT_FALSE(window->mnUndoFltR->isEnabled());

    // "Закрыть" leaves no filter on.
    {
        ModalWatcher watcher([](QWidget* w) {
            if (auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(w)) f->btnClose->click();
        });
        window->btnFilter->click();
    }
    EXPECT_FALSE(window->mnUndoFltR->isEnabled());
    EXPECT_EQ(window->lblSbjCount->text(), QStringLiteral("10"));
}

TEST_F(MainWindow, DisplayOptionsOpenFromTheMenu)
{
    start(3);
    bool shown = false;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* o = qobject_cast<UnitC0mm0n::TFormOptn*>(w)) {
                shown = o->windowTitle() == QStringLiteral("Настройка");
                // Restores the defaults, confirms them and closes, which takes the dialog through
                // saving; the closing also lets the menu action return.
                o->btnDefClick();
                o->BtnOk->click();
                o->btnClose->click();
            }
        });
        window->mnSetup->trigger();
    }
    EXPECT_TRUE(shown);
    // The test database has the record of this test when tblInit holds 17 rows.
    db::Table init(database, QStringLiteral("tblInit"));
    init.open();
    // Both outcomes are accepted because they depend on the database the test was given: a silent
    // save, or exactly one message that the settings were not saved.
    if (init.recordCount() >= 17) {
        EXPECT_TRUE(messages.isEmpty());
    } else {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Настройки не сохранены")));
    }
}

// The report of the current result holds the subject and the 18 scale lines.
TEST_F(MainWindow, ReportHoldsTheSubjectAndTheScaleLines)
{
    if (!testsupport::havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    addRow(3, 200);
    start(3);
    // The members are filled by position: name, note, sex, date of birth, age and date of testing.
    // They are all texts, so a swapped pair would still compile.
    UnitC0mm0n::ReportSubject s{QStringLiteral("Испытуемый 03"), QStringLiteral("без примечаний"),
                                QStringLiteral("м"), QStringLiteral("15.03.1980"),
                                window->ageText(), QStringLiteral("15.03.2005")};
    // Built directly and saved as a PDF, so no preview has to be operated. std::nullopt stands for
    // no nearest profile, which leaves that part to ResultTextAndReportNameTheNearestProfile.
    TFormRep rep(s, State.Scores, window->Chart1->chart(), std::nullopt);
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    EXPECT_EQ(rep.QuickRep1.pageCount(), 1);
    const QString text = testsupport::pdfText(pdf);
    for (const QString& part :
         {QStringLiteral("Jandor"), QStringLiteral("Испытуемый 03"), QStringLiteral("без примечаний"),
          QStringLiteral("Возраст 25 лет 0 мес"), QStringLiteral("Т-БАЛЛЫ и СЫРЫЕ БАЛЛЫ")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // pdftotext -layout gives runs of blanks as it pleases.
    const QString flat = text.simplified();
    // The expected lines are formatted from the same scores by reportScaleLine, so this shows that
    // the 18 lines reach the page whole, not that the scores are right. Both sides are simplified
    // so that spacing does not matter.
    for (int i = 0; i < kScaleCount; ++i)
        EXPECT_TRUE(flat.contains(reportScaleLine(State.Scores, i).simplified())) << i;
}
