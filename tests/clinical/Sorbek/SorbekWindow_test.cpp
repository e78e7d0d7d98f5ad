/*
 * These tests drive the battery's main window and its norm editor, filter and statistics dialogs
 * against a small database built afresh for each test. Testings are written straight to the tables
 * by a helper instead of being answered on screen, so the expected scores can be worked out by
 * hand: 28 items at 5 points make 140, at 1 point 28. The dialogs take the main window's own
 * subjects table, so moving or filtering it in one place shows in the other. Message boxes go
 * through the fixture: tests put replies into `answers` and read the texts and default buttons
 * back from `messages` and `defaults`.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QXYSeries>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QSpinBox>
#include <QTableWidget>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "SorbekRows.h"
#include "UnitMain.h"
#include "UnitFilter.h"
#include "UnitNorm.h"
#include "framework/windows/SubjectCard.h"
#include "UnitStat.h"
#include "framework/testsupport/ChartTexts.h"
#include "charts/Charts.h"
#include "charts/testsupport/ChartLabels.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "framework/testsupport/WindowTest.h"
#include "report/Report.h"

using namespace sorbek;

namespace {

// An installation with the battery's tables, its options records and one built-in norm set
// per served instrument, and subjects 1 (a man) and 2 (a woman).
class SorbekWindow : public testsupport::WindowTest<TForm13> {
  protected:
    void SetUp() override {
        makeBase(QStringLiteral("SORBEK"));
        database = testsupport::makeAliasDatabase(
            base, {QStringLiteral("shell.sql"), QStringLiteral("framework.sql"), QStringLiteral("ptsd.sql")});
        // The subjects, options and norms are written under one transaction, which the commit at
        // the end of SetUp closes before a test opens its window.
        db::Transaction tx(*database);
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        addSubject(sbj, 1, QStringLiteral("Иванов Иван"), QStringLiteral("м"));
        addSubject(sbj, 2, QStringLiteral("Петрова Анна"), QStringLiteral("ж"));
        db::Table optn(database, QStringLiteral("ptsdOptn"));
        optn.open();
        for (int e = 0; e < ptsd::kInstrumentCount; ++e) {
            ptsd::OptnRecord o;  // an empty record: the screen falls back to its defaults
            optn.append();
            optn.setValue("NoRec", e + 1);
            // The dissociation scale gets an empty byte array instead of a serialized record, so
            // its window has to start with no stored options at all.
            optn.setBytes("SclScrVal", e == ptsd::kDes ? QByteArray() : o.toBytes());
            optn.post();
        }
        db::Table norms(database, QStringLiteral("ptsdNorm3"));
        norms.open();
        // Row 0 holds the means and row 1 the standard deviations, one column per scale, in
        // hundredths: 14000 stands for 140.00 points. The columns follow the bars: total, GSI,
        // PST, PSI.
        ptsd::NormRows n;
        n.rows[0][0] = 14000;  // the total of 140 points at the mean,
        n.rows[1][0] = 2000;   // SD 20 points
        n.rows[0][1] = -1;     // GSI excluded
        n.rows[0][2] = 2000;   // PST: no spread
        n.rows[1][2] = 0;
        norms.append();
        norms.setValue("NoRec", 1);
        norms.setValue("NoExp", ptsd::kDes);
        norms.setValue("NName", QStringLiteral("Встроенные"));
        norms.setBytes("NValue", n.toBytes());
        norms.post();
        tx.commit();
    }

    // Returns what start() returns, so a refusal can be tested as well. The third field of param
    // is the test number: 28 opens the dissociation scale, 27 an instrument with fourteen scales,
    // 5 is unknown. The window is not shown here; tests that measure its layout call show()
    // themselves.
    bool open(const QString& param) {
        window = std::make_unique<TForm13>();
        return window->start(param);
    }

    // A saved testing of the current subject: the first `answered` dissociation items answered
    // with code (6 = "50%").
    void addDesRow(int answered, int code = 6) {
        BatteryRowData d;
        d.noExp = ptsd::kDes;
        // The row belongs to whichever subject the window's table stands on, so a test that wants
        // another subject must call locate() before this helper.
        d.noSbj = window->subjects()->asInt(QStringLiteral("NoSbj"));
        d.birth = QDate(1980, 3, 15);
        d.items = 28;
        // Codes are 1-based by item, and the zero left in the others marks an item without an
        // answer. With answered = 5, items 6 to 28 stay zero and the testing counts as incomplete.
        // The value should not exceed 28, since only 28 codes are copied into the record.
        AnswerCodes a{};
        for (int k = 1; k <= answered; ++k) a[k] = quint8(code);
        for (int k = 1; k <= 28; ++k) d.record.answerCodes[k] = a[k];
        d.record.answeredItems = answered;
        // The scale values are computed from the same codes that are stored, so record and scores
        // cannot disagree: code 6 on all 28 items gives 28 × 5 = 140 points, code 2 gives 28 × 1 =
        // 28.
        d.record.scaleSlots = ComputeBatteryScales(BuildScaleKeys(ptsd::kDes), a).scaleSlots;
        d.history = QStringLiteral("Жалобы на сон");
        SaveBatteryRow(*window->subjects(), *window->results(), 28, true, d);
    }

    // Two complete testings, the second subject's worth 1 point an item, stored by the editor as
    // a second norm set "Выборка".
    void storeSampleSet(std::unique_ptr<TFormNorm>& editor) {
        // Both rows must be saved before the editor computes its sample. The subjects table is
        // left standing on subject 2 afterwards.
        addDesRow(28);
        window->subjects()->locate(QStringLiteral("NoSbj"), 2);
        addDesRow(28, 2);
        editor = std::make_unique<TFormNorm>(window.get(), database, BuildScaleKeys(ptsd::kDes), 28,
                                             *window->subjects(), -1);
        // ASSERT macros need a void function and leave only this helper when they fail. That is
        // why the editor comes back through a reference parameter and callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(editor->createFromSample(0));
        editor->EditMn->setText(QStringLiteral("Выборка"));
        editor->saveSet(true);
        ASSERT_EQ(editor->normSetCount(), 2);
    }

    // Reads the subject's status string through a table of its own, so it sees what was stored and
    // does not move the window's current record. The string has one character per test number,
    // counted from zero: test 28 is at index 27, '*' after a complete testing and '0' without one.
    QString status(int noSbj) {
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate(QStringLiteral("NoSbj"), noSbj);
        return sbj.asString(QStringLiteral("Test"));
    }
};

}  // namespace

TEST_F(SorbekWindow, UnknownTestNumberIsRefused) {
    EXPECT_FALSE(open(QStringLiteral("0|1|5|")));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("№ 5"))) << messages.last().toStdString();
    // A refused start must leave no trace: the run flag is not set and the subject's 64 status
    // characters are all still '0'.
    EXPECT_FALSE(testsupport::runFlag(database));
    EXPECT_EQ(status(1), QString(64, QLatin1Char('0')));
}

TEST_F(SorbekWindow, ShowsTheInstrumentOfTheTestNumber) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Шкала диссоциации (DES)"));
    EXPECT_EQ(window->barLabels(), (QStringList{QStringLiteral("ИД"), QStringLiteral("GSI"),
                                               QStringLiteral("PST"), QStringLiteral("PSI")}));
    // No testing has been saved yet, so both the information label and the history show their
    // placeholder texts.
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Обследования не проводились"));
    EXPECT_EQ(window->historyText(), QStringLiteral("Комментарии и замечания\n..."));
}

// At the window's own size the fourteen scale names under the bars show whole, none cut to
// dots.
TEST_F(SorbekWindow, ScaleNamesUnderTheBarsShowWhole) {
    ASSERT_TRUE(open(QStringLiteral("0|1|27|")));
    window->show();
    // The plot area has no width until the chart has been laid out, and which labels fit depends
    // on that width, so the texts are read only after the wait and one more round of events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Chart1->chart()->plotArea().width() > 0; }));
    QCoreApplication::processEvents();
    const QStringList shown = ShownTexts(window->Chart1);
    // Finding a known scale name first keeps the loop below from passing on an empty list. The
    // loop then looks for both forms of a cut, three dots and the single ellipsis character.
    EXPECT_TRUE(shown.contains(QStringLiteral("SOM"))) << shown.join(u' ').toStdString();
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026)))
            << text.toStdString();
}

TEST_F(SorbekWindow, ResultAgainstMaximaAndNorms) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Выполнено заданий\n28 из 28"));
    EXPECT_EQ(window->historyText(), QStringLiteral("Жалобы на сон"));
    // Against the maxima the bars are percentages: 140 points at 50% put the highest total at 280,
    // and PST is 28 of 28, hence 100.
    EXPECT_EQ(window->barValues(), (QList<double>{50, 50, 100, 50}));
    EXPECT_EQ(status(1).at(27), QLatin1Char('*'));

    // The norm set: the total at its mean, GSI excluded and PST without spread (both against
    // their maxima).
    ASSERT_EQ(window->cBoxComp->count(), 2);
    // Entry 0 is the maxima and entry 1 the built-in set. Setting the index in code does not emit
    // the combo box's activated signal, so the choice is also applied by a direct call.
    window->cBoxComp->setCurrentIndex(1);
    window->chooseComparison(1);
    // The bars read the same as before: the total lies exactly on the norm's mean, (140 − 140) /
    // 20 = 0, which is drawn at 50. The "p=" in the label below is what shows that the norm is in
    // use, while PST, having no spread, still gets a plain percentage.
    EXPECT_EQ(window->barValues(), (QList<double>{50, 50, 100, 50}));
    window->selectBar(0);
    EXPECT_TRUE(window->lblSclInfo->text().endsWith(QStringLiteral("14,0 (p=50,00%)")))
        << window->lblSclInfo->text().toStdString();
    window->selectBar(2);
    EXPECT_TRUE(window->lblSclInfo->text().endsWith(QStringLiteral("28 (100,00%)")))
        << window->lblSclInfo->text().toStdString();
}

TEST_F(SorbekWindow, PrintoutHoldsTheValueLines) {
    ASSERT_TRUE(testsupport::havePdfText()) << "pdftotext missing";
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);
    // The reply is set up beforehand because a message box opened during printing would otherwise
    // have nobody to answer it.
    answers = {QMessageBox::Ok};
    report::Report rep;
    window->printout(rep, {QStringLiteral("История болезни")});
    const QString pdf = base + QStringLiteral("/out.pdf");
    ASSERT_TRUE(rep.savePdf(pdf));
    // The text is read back from the saved PDF, so the checks cover what reaches the file and not
    // just what was handed to the report.
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ШД (DES)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Иванов Иван")));
    EXPECT_TRUE(text.contains(QStringLiteral("относительно \"Максимально возможные значения\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("История болезни")));
}

TEST_F(SorbekWindow, DeletingTheOnlyCompleteRowClearsTheStatus) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);
    addDesRow(5);
    ASSERT_EQ(window->results()->recordCount(), 2);
    // The five-item testing was saved second, so it is the last row. It goes first, while the
    // complete one still exists; deleting in the other order would not show that the mark depends
    // on complete testings alone.
    window->results()->last();
    window->deleteTesting();  // the incomplete one: the mark stays
    EXPECT_EQ(status(1).at(27), QLatin1Char('*'));
    window->results()->first();
    window->deleteTesting();
    EXPECT_EQ(status(1).at(27), QLatin1Char('0'));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Обследования не проводились"));
}

TEST_F(SorbekWindow, NormEditorProtectsBuiltInSetsAndBuildsFromTheSample) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);
    window->subjects()->locate(QStringLiteral("NoSbj"), 2);
    addDesRow(28, 2);  // "10%": 1 point each

    // The editor opens on the built-in set, the only one stored so far. Renaming, overwriting and
    // deleting it are each tried and refused.
    TFormNorm editor(window.get(), database, BuildScaleKeys(ptsd::kDes), 28, *window->subjects(), -1);
    editor.EditMn->setText(QStringLiteral("Другое имя"));
    editor.renameSet();
    EXPECT_EQ(editor.cbNorm->itemText(0), QStringLiteral("Встроенные"));
    editor.saveSet(false);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("не подлежат изменению")));
    editor.deleteSet();
    EXPECT_EQ(messages.last(), QStringLiteral("Эти нормы не подлежат удалению."));

    // Two complete testings: totals 140 and 28 points.
    ASSERT_TRUE(editor.createFromSample(0));
    // The mean is (140 + 28) / 2 = 84. Both totals lie 56 from it, so the deviation is 56 only
    // when the squares are divided by the number of testings, 2; dividing by n − 1 would give
    // about 79.2.
    EXPECT_EQ(editor.StrGrid->item(1, 0)->text(), QStringLiteral("84,00"));
    EXPECT_EQ(editor.StrGrid->item(2, 0)->text(), QStringLiteral("56,00"));
    EXPECT_EQ(editor.EditSample->value(), 2);
    // The sample holds a man and a woman, which selects button 2 of the sex group.
    EXPECT_EQ(editor.RGSex->checkedId(), 2);
    editor.EditMn->clear();
    editor.saveSet(true);
    EXPECT_EQ(messages.last(), QStringLiteral("Пустое название норм."));
    // The name differs from the built-in set's only in the case of its first letter, so the
    // refusal shows that names are compared without regard to case.
    editor.EditMn->setText(QStringLiteral("встроенные"));
    editor.saveSet(true);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("уже существуют")));
    editor.EditMn->setText(QStringLiteral("Выборка"));
    editor.saveSet(true);
    ASSERT_EQ(editor.normSetCount(), 2);
    db::Table norms(database, QStringLiteral("ptsdNorm3"));
    norms.open();
    norms.last();
    EXPECT_EQ(norms.asString("NName"), QStringLiteral("Выборка"));
    // New sets are numbered above kBuiltInNormCount, which keeps them apart from the built-in ones
    // that the editor refuses to change.
    EXPECT_GT(norms.asInt("NoRec"), kBuiltInNormCount);
    ptsd::NormRows stored;
    ASSERT_TRUE(ptsd::NormRows::fromBytes(norms.asBytes("NValue"), &stored));
    // The grid's 84,00 and 56,00 are stored as whole hundredths.
    EXPECT_EQ(stored.rows[0][0], 8400);
    EXPECT_EQ(stored.rows[1][0], 5600);
}

// Overwriting a stored norm set asks with «Нет» as the answer Enter gives, and that keeps it.
TEST_F(SorbekWindow, OverwritingANormSetDefaultsToNo) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    std::unique_ptr<TFormNorm> editing;
    ASSERT_NO_FATAL_FAILURE(storeSampleSet(editing));
    TFormNorm& editor = *editing;
    EXPECT_EQ(defaults.last(), QMessageBox::NoButton);  // a new set: as before
    editor.EditCom->setText(QStringLiteral("изменено"));
    // The set just created is still the selected one, so saving without the "new" argument asks
    // before overwriting it. The scripted reply declines.
    answers = {QMessageBox::No};
    editor.saveSet(false);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("(перезаписаны)")));
    EXPECT_EQ(defaults.last(), QMessageBox::No);
    db::Table norms(database, QStringLiteral("ptsdNorm3"));
    norms.open();
    norms.last();
    // The comment is read from the table, since the editor's field still holds the changed text
    // after the refusal.
    EXPECT_NE(norms.asString("NCom"), QStringLiteral("изменено"));
}

// A name, comment or age put in by an on-screen keyboard (through the accessibility interface,
// without key presses) opens the way to storing it, as typing does.
TEST_F(SorbekWindow, NormEditorStoresTextPutInThroughAccessibility) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    std::unique_ptr<TFormNorm> editing;
    ASSERT_NO_FATAL_FAILURE(storeSampleSet(editing));
    TFormNorm& editor = *editing;

    const struct {
        QLineEdit* field;
        QPushButton* store;  // the button that stores the field
        const char* column;
        QString text;
    } cases[] = {
        {editor.EditCom, editor.BtnSave, "NCom", QStringLiteral("с экранной клавиатуры")},
        {editor.EditAge, editor.BtnSave, "NAge", QStringLiteral("30-40")},
        {editor.EditMn, editor.BtnClear, "NName", QStringLiteral("Выборка 2")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::putTextAccessibly(c.field, c.text));
        // click() does nothing on a disabled button, so the enabled state is checked first to tell
        // a button that never woke up from a save that went wrong.
        EXPECT_TRUE(c.store->isEnabled()) << c.column;
        c.store->click();
        // The table is opened anew for each field, so the value compared is the one just stored.
        // The set under edit is the last row.
        db::Table norms(database, QStringLiteral("ptsdNorm3"));
        norms.open();
        norms.last();
        EXPECT_EQ(norms.asString(QString::fromLatin1(c.column)), c.text) << c.column;
    }
}

TEST_F(SorbekWindow, StatusFilterAndTestingRefusedUnderIt) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);
    bool on = false;
    // The dialog reports through `on` and filters the window's own subjects table, which is why
    // the record counts below are read from the window.
    TFormFilter filter(window.get(), database, *window->subjects(), ptsd::kDes, 28, on);
    // No criterion: refused, nothing filtered.
    EXPECT_FALSE(filter.apply());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Не установлены фильтры")));
    // Box 9 switches on the criterion of testing status, and the radio group picks which status:
    // button 1 a complete testing, button 2 none.
    filter.CheckBox[9]->setChecked(true);
    filter.RGRslt->button(1)->setChecked(true);  // with a complete testing
    EXPECT_TRUE(filter.apply());
    EXPECT_TRUE(on);
    EXPECT_EQ(window->subjects()->recordCount(), 1);
    EXPECT_EQ(window->subjects()->asInt(QStringLiteral("NoSbj")), 1);

    // Not tested: subject 2 only.
    filter.RGRslt->button(2)->setChecked(true);
    // Applying again replaces the earlier filter instead of narrowing it; narrowing would leave no
    // subject, as nobody is both tested and untested.
    EXPECT_TRUE(filter.apply());
    EXPECT_EQ(window->subjects()->recordCount(), 1);
    EXPECT_EQ(window->subjects()->asInt(QStringLiteral("NoSbj")), 2);
}

// A wrong birth date: «Фильтровать» says so once and filters nothing; «Закрыть» closes all the
// same, the criteria of before kept.
TEST_F(SorbekWindow, AWrongFilterDateIsOneMessageAndDoesNotHoldTheWindow) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    // FilterCriteria() hands out state that outlives a single dialog, so it is reset here to keep
    // settings from an earlier test out of this one.
    FilterCriteria() = FilterBlock::defaults(QDate::currentDate());
    const QDate before = FilterCriteria().birthFrom;
    bool on = false;
    TFormFilter filter(window.get(), database, *window->subjects(), ptsd::kDes, 28, on);
    filter.show();
    filter.CheckBox[6]->setChecked(true);
    filter.MaskEdit1->setText(QStringLiteral("31.02.1990"));
    messages.clear();
    EXPECT_FALSE(filter.apply());
    // Comparing the whole list, not just its last entry, is what proves that the wrong date is
    // reported exactly once.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Фильтрация невозможна. Неправильный ввод даты.")});
    EXPECT_FALSE(on);

    messages.clear();
    QPushButton* close = nullptr;
    for (QPushButton* b : filter.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Закрыть")) close = b;
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(filter.result(), QDialog::Accepted);
    EXPECT_EQ(FilterCriteria().birthFrom, before);
    // The box was ticked in the dialog, yet closing does not carry the tick into the shared
    // criteria.
    EXPECT_FALSE(FilterCriteria().on[6]);
}

TEST_F(SorbekWindow, TestingIsRefusedUnderTheFilter) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    FilterCriteria() = FilterBlock::defaults(QDate::currentDate());
    FilterCriteria().on[6] = true;  // men
    // filterCardIndex() runs the dialog modally and does not return until it ends, so the watcher
    // must exist beforehand to press on from inside. The cast lets it act on the filter dialog and
    // leave other modal windows alone.
    testsupport::ModalWatcher watcher([](QWidget* w) {
        if (auto* f = qobject_cast<TFormFilter*>(w)) f->apply();
    });
    window->filterCardIndex();
    ASSERT_TRUE(window->filterOn());
    EXPECT_EQ(window->subjects()->recordCount(), 1);
    window->startTesting();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Тестирование невозможно при работующем фильтре.")));
    // The refusal must come before anything is written, so no testing has appeared.
    EXPECT_EQ(window->results()->recordCount(), 0);
    window->resetFilter();
    EXPECT_FALSE(window->filterOn());
    EXPECT_EQ(window->subjects()->recordCount(), 2);
}

TEST_F(SorbekWindow, StatisticsCompareTheSampleWithATesting) {
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);      // 140 points
    addDesRow(28, 2);   // 28 points
    window->subjects()->locate(QStringLiteral("NoSbj"), 1);
    window->results()->first();
    // The number of the testing shown is remembered now and compared at the end, because the
    // statistics window goes through the same subject's testings.
    const int shownRow = window->results()->asInt(QStringLiteral("NoT"));
    TFormStat stat(window.get(), database, BuildScaleKeys(ptsd::kDes), 28, *window->subjects(), 1);
    EXPECT_EQ(stat.sampleRows(), 2);
    // Rows count testings and subjects count persons: both testings belong to subject 1. Subject 2
    // has none and is therefore missing from the entries below.
    EXPECT_EQ(stat.sampleSubjects(), 1);
    // Both sides list the mean, the norm sets, an empty line and the subjects, none chosen, and
    // are wide enough for the longest entry.
    for (QComboBox* side : {stat.ComboBox1, stat.ComboBox2}) {
        QStringList entries;
        for (int i = 0; i < side->count(); ++i) entries << side->itemText(i);
        EXPECT_EQ(entries, QStringList({QStringLiteral("Среднее по контингенту"), QStringLiteral("Встроенные"),
                                        QString(), QStringLiteral("Иванов Иван")}));
        EXPECT_EQ(side->currentIndex(), -1);
        EXPECT_GT(side->minimumWidth(),
                  side->fontMetrics().horizontalAdvance(QStringLiteral("Среднее по контингенту")));
    }
    stat.chooseEntry(2, 0);  // the sample mean: (140 + 28) / 2 points
    EXPECT_DOUBLE_EQ(stat.sideValues(2)[0], 84);
    stat.chooseEntry(1, 3);  // the subject (after the mean, one norm set and the empty line)
    EXPECT_DOUBLE_EQ(stat.sideValues(1)[0], 140);
    EXPECT_TRUE(stat.Label3->text().contains(QStringLiteral("diff = ")));
    // Choosing a subject shows the first testing, 140 points. Dates are counted from zero, so date
    // 1 is the second testing, 28 points.
    stat.chooseDate(1, 1);
    EXPECT_DOUBLE_EQ(stat.sideValues(1)[0], 28);
    // The main window still shows its own testing.
    EXPECT_EQ(window->results()->asInt(QStringLiteral("NoT")), shownRow);
}

// The printed comparison: its title band carries the day it is printed, and the two sides print
// in red and navy (the window's orange and light blue are not for paper). On screen the last
// point, PSI, shows whole inside the plot.
TEST_F(SorbekWindow, StatisticsPrintTheDateAndTheSidesInRedAndNavy) {
    ASSERT_TRUE(testsupport::havePdfText()) << "pdftotext missing";
    ASSERT_TRUE(open(QStringLiteral("0|1|28|")));
    addDesRow(28);      // 140 points
    addDesRow(28, 2);   // 28 points
    TFormStat stat(window.get(), database, BuildScaleKeys(ptsd::kDes), 28, *window->subjects(), 1);
    stat.chooseEntry(2, 0);
    stat.chooseEntry(1, 3);

    stat.resize(1100, 700);
    stat.show();
    // Positions can be mapped to the screen only after the window has been exposed and the chart
    // laid out at its new size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stat));
    QApplication::processEvents();
    QChart* chart = stat.chart();
    const QRectF plot = chart->plotArea();
    for (QAbstractSeries* s : chart->series()) {
        auto* series = qobject_cast<QXYSeries*>(s);
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->count(), 4);  // ИД, GSI, PST, PSI
        // The marker size is a diameter. Half of it is added to the point's centre, so the whole
        // marker has to fit inside the plot and not just its middle.
        const double radius = series->markerSize() / 2;
        const QPointF first = chart->mapToPosition(series->at(0), series);
        const QPointF last = chart->mapToPosition(series->at(3), series);
        EXPECT_GE(first.x() - radius, plot.left());
        EXPECT_LE(last.x() + radius, plot.right()) << "the last point cut at the right edge";
    }
    // The percent scale in the interface's numbers.
    const QStringList drawn = charts::testsupport::drawnTexts(chart);
    EXPECT_TRUE(drawn.contains(QStringLiteral("75,0"))) << drawn.join(u'|').toStdString();
    EXPECT_FALSE(drawn.contains(QStringLiteral("75.0")));

    report::Report rep;
    // The print chart is examined only after this call.
    stat.printout(rep);
    const QString pdf = base + QStringLiteral("/stat.pdf");
    ASSERT_TRUE(rep.savePdf(pdf));
    const QStringList lines = testsupport::pdfText(pdf).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("ШД (DES): Сравнительная статистика")));
    EXPECT_TRUE(lines[1].contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
        << lines[1].toStdString();

    // The printed series, and what reaches the paper.
    ASSERT_NE(stat.printChart(), nullptr);
    const QList<QAbstractSeries*> printed = stat.printChart()->series();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(qobject_cast<QXYSeries*>(printed[0])->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(qobject_cast<QXYSeries*>(printed[1])->pen().color(), QColor(0, 0, 128));
    // Only the colours differ on paper; the first side's data points must equal those on the
    // screen.
    EXPECT_EQ(qobject_cast<QXYSeries*>(printed[0])->points(),
              qobject_cast<QXYSeries*>(chart->series()[0])->points());
    const QImage page = testsupport::pdfImage(pdf);
    ASSERT_FALSE(page.isNull());
    // Counts the pixels of the rendered page that fit a colour range. Ranges and a minimum of 20
    // pixels are used because smoothed line edges blend with the paper.
    const auto count = [&](const std::function<bool(QColor)>& like) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) n += like(page.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count([](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 20);
    // Navy is (0, 0, 128), and the lower bound on blue keeps black text out of the count.
    EXPECT_GT(count([](QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() > 90 && c.blue() < 170; }),
              20);
    // Red edges fading into white cannot pass for orange, since green and blue rise together:
    // halfway is about (255, 128, 128), whose blue is far above 60. That makes a count of exactly
    // zero a fair demand.
    EXPECT_EQ(count([](QColor c) { return c.red() > 200 && c.green() > 100 && c.green() < 160 && c.blue() < 60; }),
              0) << "orange on paper";
    // Navy edges fading into white keep red and green equal, so they do not meet a range that
    // wants low red with high green.
    EXPECT_EQ(count([](QColor c) { return c.red() < 60 && c.green() > 150 && c.blue() > 200; }), 0)
        << "light blue on paper";
}
