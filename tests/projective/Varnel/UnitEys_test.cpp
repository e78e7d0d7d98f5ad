#include "UnitEys.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <QTableWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTest>

#include "../ProjectiveInstall.h"
#include "charts/testsupport/ChartLabels.h"
#include "UnitInter.h"
#include "UnitRep.h"
#include "UnitStat.h"
#include "UnitTest.h"
#include "Unitcol.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/windows/Unitslct.h"
#include "framework/windows/SubjectCard.h"
#include "text/Dates.h"
#include "text/Codepage.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/DatabaseFaults.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace varnel;
using testsupport::ModalWatcher;

namespace {

// Two subjects; the first has two rows, the second one; the window starts on the first.
class VarnelWindow : public ProjectiveDb {
protected:
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        base = dir.filePath(QStringLiteral("inst"));
        QDir().mkpath(base);
        inst = makeProjectiveInstallation(base, kFolderWord);
        db::Table sbj(inst, QStringLiteral("tblSubjects"));
        sbj.open();
        first = addSubject(sbj, QStringLiteral("Андреева"));
        second = addSubject(sbj, QStringLiteral("Борисов"));
        a1 = addRow(first, "34251607", "34251607");
        a2 = addRow(first, "01234567", "");
        b1 = addRow(second, "", "");
        sbj.locate("NoSbj", second);
        sbj.edit();
        sbj.setValue("Sex", QStringLiteral("м"));
        sbj.post();
        // Interpretation texts "T<id>" under the function "F<id>".
        db::Table texts(inst, QStringLiteral("LushIntTbl"));
        texts.open();
        for (int id = 1; id <= 320; ++id) {
            texts.append();
            texts.setValue("id", id);
            texts.setValue("fnctn", QStringLiteral("F%1").arg(id));
            texts.setValue("cntnt", QStringLiteral("T%1").arg(id));
            texts.post();
        }
        QDir::setCurrent(base);
    }
    void TearDown() override
    {
        window.reset();
        UnitC0mm0n::SlctSbj.clear();
        UnitC0mm0n::FilterOn = false;
        QDir::setCurrent(QDir::tempPath());
        ProjectiveDb::TearDown();
    }

    qint64 addRow(int noSbj, const char* c1, const char* c2)
    {
        LushEdit e;
        e.noSbj = noSbj;
        e.choices = {QByteArray(c1).leftJustified(8, ' '), QByteArray(c2).leftJustified(8, ' ')};
        ColourResult r;
        return StoreLushEdit(inst, e, false, r);
    }

    QByteArray resp(qint64 noT)
    {
        db::Table t(inst, QStringLiteral("LushRslt"));
        t.open();
        return t.locate("NoT", noT) ? t.asBytes("Resp") : QByteArray();
    }
    QChar status(int noSbj)
    {
        db::Table t(inst, QStringLiteral("tblSubjects"));
        t.open();
        t.locate("NoSbj", noSbj);
        return t.asString("Test").at(13);
    }
    int rowCount(int noSbj)
    {
        db::Table t(inst, QStringLiteral("LushRslt"));
        t.open();
        t.setFilter(QStringLiteral("NoSubject=%1").arg(noSbj));
        t.setFiltered(true);
        return t.recordCount();
    }

    TFormEys& start(int subject, qint64 noT)
    {
        window = std::make_unique<TFormEys>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|14|").arg(noT).arg(subject)));
        window->show();
        return *window;
    }

    // Answers the saving dialog with the password and the given choice.
    static void save(QWidget* w, int choice)
    {
        if (auto* dlg = qobject_cast<UnitC0mm0n::TFormslct*>(w)) {
            QTest::keyClicks(dlg->EditPW, QStringLiteral("12"));
            QTest::keyClick(dlg->EditPW, Qt::Key_Return);
            dlg->RgSaveGroup->button(choice)->setChecked(true);
            dlg->btnOk->click();
        }
    }

    QString base;
    db::DatabasePtr inst;
    int first = 0, second = 0;
    qint64 a1 = 0, a2 = 0, b1 = 0;
    std::unique_ptr<TFormEys> window;
};

}  // namespace

// An initialising number put in by an on-screen keyboard (through the accessibility interface,
// without key presses) is a new number: "Тест" shows its order, and the dialog keeps it.
TEST_F(VarnelWindow, SettingsTakeANumberPutInThroughAccessibility)
{
    ColourSettings settings = DefaultColourSettings();
    settings.Seed = 5;
    TFormSColor dialog(settings);
    dialog.show();  // the stored number and its order
    ASSERT_EQ(dialog.Edit1->text(), QStringLiteral("5"));
    settings.Seed = 7;
    TFormSColor seven(settings);
    seven.show();

    messages.clear();
    ASSERT_TRUE(testsupport::putTextAccessibly(dialog.Edit1, QStringLiteral("7")));
    dialog.btnTest->click();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(dialog.Image1->pixmap().toImage(), seven.Image1->pixmap().toImage());
    dialog.Button1->click();
    EXPECT_EQ(dialog.settings().Seed, 7);
}

TEST_F(VarnelWindow, OpensOnTheShellsSubjectAndRow)
{
    TFormEys& w = start(first, a1);
    EXPECT_EQ(w.TblRslt->asInt64("NoT"), a1);
    EXPECT_EQ(w.result.Choice[0], QByteArray("34251607"));
}

// The indices' axis reads in whole percents, no decimal point in the Russian interface.
TEST_F(VarnelWindow, IndexAxisLabelsWholePercents)
{
    TFormEys& w = start(first, a1);
    EXPECT_EQ(charts::testsupport::axisNumbers(*w.Chart1, Qt::Vertical),
              (QStringList{"100", "75", "50", "25", "0"}));
}

TEST_F(VarnelWindow, PendingEditsAreStoredIntoTheirOwnRowAfterTheSubjectChanged)
{
    TFormEys& w = start(first, a2);
    w.EditorRow = 1;
    w.EditorCursor[1] = 1;
    for (int c : {7, 0, 6, 1, 5, 2, 4, 3})
        w.PlaceOrRemove(c);
    ASSERT_TRUE(w.pending.has_value());
    EXPECT_TRUE(w.btnSave->isEnabled());
    answers = {QMessageBox::Yes};
    w.tblSbj->locate("NoSbj", second);
    EXPECT_TRUE(messages.contains(QStringLiteral("Результаты не сохранены. Сохранить?")));
    EXPECT_EQ(resp(a2), QByteArray("0123456770615243"));
    EXPECT_EQ(resp(b1), QByteArray(16, ' '));  // the row now current stays as it was
    EXPECT_EQ(status(first), QLatin1Char('*'));
    EXPECT_EQ(status(second), QLatin1Char('0'));
    EXPECT_FALSE(w.pending.has_value());
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), second);
}

TEST_F(VarnelWindow, EditsOnASubjectWithoutRowsAreKeptInANewRow)
{
    db::Table sbj(inst, QStringLiteral("tblSubjects"));
    sbj.open();
    const int third = addSubject(sbj, QStringLiteral("Васильев"));
    TFormEys& w = start(third, 0);
    for (int c : {3, 4, 2, 5, 1, 6, 0, 7})
        w.PlaceOrRemove(c);
    answers = {QMessageBox::Yes};
    w.tblSbj->locate("NoSbj", first);
    EXPECT_EQ(rowCount(third), 1);
}

TEST_F(VarnelWindow, ResetOfTheOnlyCompleteRowTurnsTheStatusBack)
{
    TFormEys& w = start(first, a1);
    ASSERT_EQ(status(first), QLatin1Char('*'));
    w.EditorRow = 0;
    w.ResetChoiceCommand();
    EXPECT_EQ(resp(a1), QByteArray("        34251607"));
    EXPECT_EQ(status(first), QLatin1Char('0'));
}

TEST_F(VarnelWindow, AFinishedTestingIsSavedWhileASubjectFilterIsOn)
{
    TFormEys& w = start(second, b1);
    UnitC0mm0n::FilterOn = true;
    ModalWatcher handler([](QWidget* dlg) { save(dlg, 0); });
    w.SaveAfterColourTest({QByteArray("34251607"), QByteArray("70615243")});
    UnitC0mm0n::FilterOn = false;
    EXPECT_EQ(rowCount(second), 2);
    EXPECT_EQ(status(second), QLatin1Char('*'));
    EXPECT_EQ(w.TblRslt->asBytes("Resp"), QByteArray("3425160770615243"));
    EXPECT_FALSE(messages.contains(QStringLiteral("Эта операция возможна только после сброса фильтра")));
}

TEST_F(VarnelWindow, TestingOnTheCardScreenStoresBothRounds)
{
    TFormEys& w = start(second, b1);
    w.settings.Seed = 12345;
    w.settings.CardsToPick = 7;
    ModalWatcher handler([](QWidget* dlg) {
        if (auto* screen = qobject_cast<TFormTest*>(dlg)) {
            for (int round = 0; round < 2; ++round)
                for (int k = 0; k < 7; ++k) {
                    int card = 1;
                    while (!screen->Panels[card - 1]->isVisible())
                        ++card;
                    QTest::mouseClick(screen->Panels[card - 1], Qt::LeftButton);
                }
        } else {
            save(dlg, 1);  // replace the current row
        }
    });
    w.TestFlow();
    EXPECT_EQ(rowCount(second), 1);
    const QByteArray r = resp(b1);
    EXPECT_TRUE(IsValidChoice(r.left(8))) << r.constData();
    EXPECT_TRUE(IsValidChoice(r.mid(8))) << r.constData();
    EXPECT_EQ(status(second), QLatin1Char('*'));
}

// A save the database refuses keeps the choices; once the lock is gone "Повторить" stores the
// row whole, the status mark with it.
TEST_F(VarnelWindow, SaveAgainstAHeldLockIsKeptAndTheNextTryLandsWhole)
{
    TFormEys& w = start(second, b1);
    testsupport::SaveFault fault(testsupport::SaveFault::Lock, base, inst,
                                 QStringLiteral("LushRslt"), w.database);
    int rowsWhileFailing = -1;
    fault.answerFailures([&] { rowsWhileFailing = rowCount(second); });
    ModalWatcher handler([](QWidget* dlg) { save(dlg, 0); });
    w.SaveAfterColourTest({QByteArray("34251607"), QByteArray("70615243")});
    ASSERT_EQ(fault.failures.size(), 2);
    EXPECT_TRUE(fault.failures[0].contains(QStringLiteral("База данных занята")));
    EXPECT_EQ(rowsWhileFailing, 1);
    EXPECT_EQ(rowCount(second), 2);
    EXPECT_EQ(status(second), QLatin1Char('*'));
    EXPECT_EQ(w.TblRslt->asBytes("Resp"), QByteArray("3425160770615243"));
}

namespace {

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = text::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The texts the interpretation shows: the functions "F<id>" in the memo.
QStringList functionsShown(const QString& memo)
{
    QStringList f;
    for (const QString& line : memo.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
        if (line.startsWith(QStringLiteral("  Функция ")))
            f << line.mid(10);
    return f;
}

}  // namespace

// The interpretation shows the texts of the pairs of the interpreted choices, in the table's
// order, and writes them with the subject and the indices into a text file.
TEST_F(VarnelWindow, InterpretationShowsThePairTextsAndWritesTheFile)
{
    TFormEys& w = start(first, a1);  // both choices 34251607: the single-choice rule
    QStringList shown;
    QString memo;
    const QString path = base + QStringLiteral("/inter.TXT");
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* inter = qobject_cast<TFormInter*>(dlg)) {
            memo = inter->RichEdit1->toPlainText();
            shown = functionsShown(memo);
            QTimer::singleShot(0, inter, [inter] { inter->btnFile->click(); });
            QTimer::singleShot(0, inter, [inter] {
                QTimer::singleShot(300, inter, [inter] { inter->close(); });
            });
        } else if (qobject_cast<QFileDialog*>(dlg)) {
            testsupport::answerFileDialog(dlg, base + QStringLiteral("/inter.TXT"));
        }
    });
    w.InterpretCommand();
    // (00,3,4) (11,2,5) (22,1,6) (33,0,7) (33,7,7) (03,3,7)
    EXPECT_EQ(shown, (QStringList{"F29", "F86", "F143", "F200", "F256", "F288"}));
    EXPECT_TRUE(memo.contains(QStringLiteral("Андреева\n34251607\n34251607")));
    const QStringList lines = fileLines(path + QStringLiteral(".txt"));
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Андреева, ж"));
    EXPECT_EQ(lines[4], QStringLiteral("Выбор1: 34251607"));
    EXPECT_EQ(lines[7], QStringLiteral("ВК   30.0%   30.0%"));
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{QString(), "Функция F288", "T288"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(VarnelWindow, InterpretationNeedsACheckedValidChoice)
{
    TFormEys& w = start(first, a2);  // 01234567 and a blank second choice
    bool opened = false;
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* inter = qobject_cast<TFormInter*>(dlg)) {
            opened = true;
            inter->close();
        }
    });
    w.CBoxCh1->setChecked(false);
    EXPECT_FALSE(w.mnChoise1->isChecked());  // box and menu item in step
    w.cBoxCh2->setChecked(false);
    w.InterpretCommand();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Установите флажки напротив выборов, по "
                                                   "которым вы хотите получить интерпретацию.")});
    messages.clear();
    w.mnChoise2->setChecked(true);
    EXPECT_TRUE(w.cBoxCh2->isChecked());
    w.InterpretCommand();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Выбор2: [        ] некорректен"),
                                     QStringLiteral("Интерпретация невозможна")}));
    EXPECT_FALSE(opened);
    messages.clear();
    w.mnChoise1->setChecked(true);
    w.InterpretCommand();
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Выбор2: [        ] некорректен")});
}

// The printout holds the subject, the index values of both choices, the interpreted choices and
// the texts.
TEST_F(VarnelWindow, PrintoutShowsIndicesChoicesAndTexts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ColourReportData d;
    d.subject = {QStringLiteral("Андреева Анна"), QStringLiteral("ж"), QStringLiteral("15.03.1980"),
                 QStringLiteral("01.02.2020"), QStringLiteral("39 лет 10 мес"),
                 QStringLiteral("заметка")};
    d.result.LoadLushChoices("4325160701234 67");
    IndexLines(d.result);
    d.interpret = {true, false};
    d.texts = {{QStringLiteral("+ + 43"), QStringLiteral("Текст первой пары")}};
    TFormRep rep(d);
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString out = QString::fromUtf8(proc.readAllStandardOutput());
    for (const QString& s : {QStringLiteral("Восьмицветовой тест Люшера"), QStringLiteral("Андреева Анна"),
                             QStringLiteral("Дата тестирования"), QStringLiteral("01.02.2020"),
                             QStringLiteral("39 лет 10 мес"),
                             QStringLiteral("6,3-0,0"),  // СО 6.25 of choice 1; choice 2 invalid
                             QStringLiteral("* 43251607"), QStringLiteral("Функции"),
                             QStringLiteral("Текст первой пары")})
        EXPECT_TRUE(out.contains(s)) << s.toStdString() << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("* 01234")));
}

// Individual statistics: a bar per row of the subject, the current one selected; a click on
// another bar takes the main window to that row, and closing returns to the row before.
TEST_F(VarnelWindow, StatisticsOfTheSubjectsRowsAndOfTheCardIndex)
{
    TFormEys& w = start(first, a2);
    int bars = -1, selected = -1;
    qint64 rowAfterClick = 0;
    QString titleSO;
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* stat = qobject_cast<TFormStat*>(dlg)) {
            bars = int(stat->statistics().bars().size());
            selected = stat->selected();
            titleSO = stat->Chart[2]->chart()->title();
            stat->SelectBar(0);
            rowAfterClick = w.TblRslt->isEmpty() ? 0 : w.TblRslt->asInt64("NoT");
            EXPECT_FALSE(stat->ScrollBar1->isEnabled());
            stat->close();
        }
    });
    w.StatisticsCommand(StatMode::Individual);
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(rowAfterClick, a1);
    // СО 0 and 56.25 in choice 1; choice 2 valid only in the first row
    EXPECT_EQ(titleSO, QStringLiteral("Суммарное Отклонение (СО) 28.1  0.0"));
    EXPECT_EQ(w.TblRslt->asInt64("NoT"), a2);
    EXPECT_TRUE(w.mnInd->isChecked());

    w.tblSbj->locate("NoSbj", second);
    w.StatisticsCommand(StatMode::Group);
    EXPECT_EQ(bars, 2);  // one per subject
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), second);
    EXPECT_FALSE(w.mnInd->isChecked());

    // the second subject's only row is blank: individual statistics still run on it
    db::Table sbj(inst, QStringLiteral("tblSubjects"));
    sbj.open();
    const int third = addSubject(sbj, QStringLiteral("Васильев"));
    w.tblSbj->refresh();
    w.tblSbj->locate("NoSbj", third);
    bars = -1;
    w.StatisticsCommand(StatMode::Individual);
    EXPECT_EQ(bars, -1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Операция невозможна. Пустая таблица результов")});

    // a card index filtered to nobody: no bar, no mean, the titles as designed
    w.tblSbj->setFilter(QStringLiteral("NoSbj=-1"));
    w.tblSbj->setFiltered(true);
    messages.clear();
    w.StatisticsCommand(StatMode::Group);
    EXPECT_EQ(bars, 0);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(titleSO, QStringLiteral("Суммарное Отклонение"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// The answer distribution takes the subjects selected in the card index as its sample, and the
// card index is as before afterwards.
TEST_F(VarnelWindow, DistributionOfTheSelectedSubjects)
{
    TFormEys& w = start(first, a1);
    UnitC0mm0n::SlctSbj = {first};
    QString sample, title, heading, detail;
    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(dlg)) {
            sample = d->lblSample->text();
            d->showItem(9);
            heading = d->lblNoQstn->text();
            detail = d->lblRsp1->text();
            QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(2, d->height() - 2));
            title = d->windowTitle();
            d->close();
        }
    });
    w.DistributionCommand();
    EXPECT_EQ(sample, QStringLiteral("Объем выборки 1"));
    EXPECT_EQ(heading, QStringLiteral("3"));  // place 1 of choice 2 holds colour 3
    EXPECT_EQ(detail, QStringLiteral("Позиция 1\r\nВыбор 2"));
    EXPECT_EQ(title, QStringLiteral("Распределение ответов 4 5 3 6 2 7 1 8 4 5 3 6 2 7 1 8"));
    EXPECT_EQ(w.tblSbj->recordCount(), 2);
    EXPECT_FALSE(w.tblSbj->filtered());
    EXPECT_EQ(w.TblRslt->asInt64("NoT"), a1);
}

TEST_F(VarnelWindow, ExportWritesTheChosenScope)
{
    TFormEys& w = start(first, a1);
    UnitC0mm0n::SlctSbj = {second};
    const QString path = base + QStringLiteral("/card");
    for (int scope : {1, 2}) {
        QFile::remove(path + QStringLiteral(".lus"));
        ModalWatcher handler([&](QWidget* dlg) {
            if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(dlg)) {
                e->RGroupButtons->button(scope)->setChecked(true);
                e->btnExpo->click();
            } else if (qobject_cast<QFileDialog*>(dlg)) {
                testsupport::answerFileDialog(dlg, path);
            }
        });
        w.ExportCommand();
        const QStringList lines = fileLines(path + QStringLiteral(".lus"));
        ASSERT_FALSE(lines.isEmpty()) << scope;
        EXPECT_EQ(lines[0], scope == 1 ? QStringLiteral("VarnelExport 1")
                                       : QStringLiteral("VarnelExport 2"));
        EXPECT_EQ(lines.size(), scope == 1 ? 3 : 6) << scope;
    }
}

// Marks: a double click marks the row (and takes the mark away again); "Пометить все с данной
// датой" marks every subject's row of the current row's date.
TEST_F(VarnelWindow, MarksOfRows)
{
    TFormEys& w = start(first, a1);
    auto intComm = [&](int noSbj) {
        db::Table t(inst, QStringLiteral("tblSubjects"));
        t.open();
        t.locate("NoSbj", noSbj);
        return t.asInt64("IntComm");
    };
    w.ToggleMarkedRow();
    EXPECT_EQ(intComm(first), a1);
    w.ToggleMarkedRow();
    EXPECT_EQ(intComm(first), 0);
    w.MarkAllCommand();  // every row is dated today
    EXPECT_EQ(intComm(first), a1);
    EXPECT_EQ(intComm(second), b1);
    EXPECT_EQ(w.TblRslt->asInt64("NoT"), a1);
}

// Every menu item of the main window is enabled, "Сбросить фильтр" only while a filter is in
// force.
TEST_F(VarnelWindow, EveryMenuItemIsEnabled)
{
    TFormEys& w = start(first, a1);
    QStringList disabled;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && !a->isEnabled())
                disabled << a->text();
        }
    };
    for (QAction* top : w.menuBar()->actions())
        walk(top->menu());
    walk(w.pupMnRslt);
    EXPECT_EQ(disabled, QStringList{QStringLiteral("Сбросить фильтр")});

    ModalWatcher handler([&](QWidget* dlg) {
        if (auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(dlg)) {
            f->CBoxSex->setChecked(true);
            f->btnFilterClick();
        }
    });
    w.FilterCommand();
    EXPECT_TRUE(w.mnUndoF->isEnabled());
    EXPECT_TRUE(w.btnUndoFltr->isEnabled());
    EXPECT_EQ(w.lblSbjCount->text(), QStringLiteral("1"));  // the man is filtered out
    w.UndoFilterCommand();
    EXPECT_FALSE(w.mnUndoF->isEnabled());
    EXPECT_EQ(w.lblSbjCount->text(), QStringLiteral("2"));
}

// Ctrl and Shift clicks in the card index select subjects, drawn apart; the sort commands order
// the card index and keep the current subject.
TEST_F(VarnelWindow, CardIndexSelectionAndSort)
{
    TFormEys& w = start(first, a1);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.DBGridSbj->setFocus();  // the grid moves the card index only while it has the keys
    auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = w.DBGridSbj->visualRect(w.DBGridSbj->model()->index(row, 0));
        QTest::mouseClick(w.DBGridSbj->viewport(), Qt::LeftButton, mods, r.center());
    };
    click(1, Qt::ControlModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, QVector<int>{second});
    click(0, Qt::ControlModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, (QVector<int>{second, first}));
    click(0, Qt::ControlModifier);
    EXPECT_EQ(UnitC0mm0n::SlctSbj, QVector<int>{second});

    w.pmSortFIO->trigger();
    EXPECT_TRUE(w.pmSortFIO->isChecked());
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), first);
    w.pmSortSex->trigger();  // "ж" before "м"
    EXPECT_EQ(w.tblSbj->valueAt(0, "NoSbj").toInt(), first);
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), first);
}

// The testing date on the card is typed over and stored by Enter, by leaving the field or by the
// row navigator's button; the stored age follows (born 15.03.1980: 15.03.1990 is 3652 days, 120
// months; 15.09.1990 is 3836 days, 126 months). A text that is no date is refused and the row
// keeps its date.
TEST_F(VarnelWindow, TestingDateIsTypedOnTheCard)
{
    TFormEys& w = start(first, a1);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QDate before = w.TblRslt->asDate("Date");
    const struct {
        const char* typed;
        int how;  // 0 Enter, 1 the navigator's button, 2 leaving the field
        QDate stored;
        int age;
        const char* message;
    } cases[] = {{"15.03.1990", 0, QDate(1990, 3, 15), 120, ""},
                 {"31.02.1991", 0, QDate(1990, 3, 15), 120,
                  "Дата теста либо дня рождения некорректны"},
                 {"15.09.1990", 1, QDate(1990, 9, 15), 126, ""},
                 {"15.03.1990", 2, QDate(1990, 3, 15), 120, ""}};
    ASSERT_NE(before, QDate(1990, 3, 15));
    for (const auto& c : cases) {
        messages.clear();
        w.DBEditDate->setFocus();
        w.DBEditDate->clear();
        QTest::keyClicks(w.DBEditDate, QString::fromLatin1(c.typed));
        if (c.how == 0)
            QTest::keyClick(w.DBEditDate, Qt::Key_Return);
        else if (c.how == 1)
            w.DBNvgtr->click();
        else
            w.GridAnsw->setFocus();
        EXPECT_EQ(messages, c.message[0] ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.typed;
        db::Table t(inst, QStringLiteral("LushRslt"));
        t.open();
        ASSERT_TRUE(t.locate("NoT", a1));
        EXPECT_EQ(t.asDate("Date"), c.stored) << c.typed;
        EXPECT_EQ(t.asInt("Age"), c.age) << c.typed;
        EXPECT_EQ(w.lblAge->text(), QStringLiteral("Возраст  ") + text::ageText(c.age)) << c.typed;
    }
}
