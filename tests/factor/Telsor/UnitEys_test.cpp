#include "UnitEys.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>

#include "FactorDefs.h"
#include "FactorOutputs.h"
#include "FactorWindowFixture.h"
#include "UnitClrs.h"
#include "UnitExp.h"
#include "UnitSaveF.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "report/Report.h"
#include "text/Codepage.h"
#include "text/ColorsGui.h"
#include "text/Dates.h"

using namespace telsor;
using testsupport::ModalWatcher;

namespace {

// Every item answered 1 gives, under the shipped placeholder norms (mean half the factor's
// maximum, SD a fifth of it), these stens, worked out by hand from the key table: A has five
// items keyed on the first answer (10 of 20 points, sten 6); B earns a point on its three
// items keyed on answer 1 (3 of 13, sten 3); N 8 of 20 is sten 5; O 16 of 26 is sten 7.
const QVector<int> kAllFirstStens = {6, 3, 6, 6, 6, 6, 6, 6, 6, 6, 5, 7, 6, 6, 6, 6,
                                     // F1 = (-11 + 72) / 10 = 6.1, F2 5.9, F3 5.1, F4 6.0
                                     6, 6, 5, 6};
// The stored secondary sums: the weights times the raw scores.
const qint16 kAllFirstSums[4] = {168, 48, -28, 120};

// An adult woman and man, and the installation of the setup tool.
class TelsorWindow : public factor::FactorWindowFixture {
  protected:
    void SetUp() override {
        FactorWindowFixture::SetUp();
        woman = addSubject(QStringLiteral("Иванова Мария"), factor::kFemale, today().addYears(-34));
        man = addSubject(QStringLiteral("Петров~Пётр"), factor::kMale, today().addYears(-41));
    }
    void TearDown() override {
        window.reset();
        FactorWindowFixture::TearDown();
    }
    TFormEys& start(int subject, int noTest = 3, qint64 noT = 0) {
        window.reset();
        QDir::setCurrent(base);
        window = std::make_unique<TFormEys>();
        EXPECT_TRUE(window->start(QStringLiteral("%1|%2|%3|").arg(noT).arg(subject).arg(noTest)));
        window->show();
        return *window;
    }
    int runTesting(const std::function<void(factor::TFormExp&)>& keys, int choice) {
        return FactorWindowFixture::runTesting(*window, keys, choice);
    }
    QString pdfText(const QString& pdf) {
        QProcess proc;
        proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(proc.waitForFinished(30000));
        return QString::fromUtf8(proc.readAllStandardOutput());
    }
    void setFirstItem(const QString& text, int variant = 3) {
        db::Table q(database, factor::variantDef(variant).qstnTable);
        q.open();
        q.first();
        q.edit();
        q.setValue("Qstn", text);
        q.post();
    }
    QString firstItem(int variant = 3) {
        db::Table q(database, factor::variantDef(variant).qstnTable);
        q.open();
        q.first();
        return q.asString("Qstn");
    }

    int woman = 0, man = 0;
    std::unique_ptr<TFormEys> window;
};

qint16 word(const QByteArray& blob, int i) { return qFromLittleEndian<qint16>(blob.constData() + 2 * i); }

}  // namespace

TEST_F(TelsorWindow, FormATestingIsSavedWithItsRawScoresSecondarySumsAndStens) {
    start(woman);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Опросник Кеттелла 16PF Форма A"));
    EXPECT_EQ(window->GridScl->columnCount(), 16);
    EXPECT_EQ(window->PageControl1->count(), 3);
    EXPECT_EQ(runTesting(answerAll, 0), 0);  // no row yet: a new one is proposed
    const auto rows = rowsOf(woman, 3);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].cmplt);
    EXPECT_EQ(rows[0].summ, 187);
    EXPECT_EQ(rows[0].resp, QByteArray(93, 'a') + QByteArray("d"));  // item 187's pair holds a 4
    EXPECT_EQ(word(rows[0].scales, 1), 10);  // A
    EXPECT_EQ(word(rows[0].scales, 2), 3);   // B
    for (int j = 0; j < 4; ++j) EXPECT_EQ(word(rows[0].scales, 17 + j), kAllFirstSums[j]) << j;
    EXPECT_EQ(word(rows[0].scales, 32), 15);
    EXPECT_EQ(status(woman).at(2), QChar('*'));
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Тест завершен (187)"));
    EXPECT_EQ(window->result().stens, kAllFirstStens);
    EXPECT_EQ(window->ChartScl->values().size(), 16);

    // A complete row: no testing until a new row is made.
    messages.clear();
    window->Panel7->click();
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Тестирование завершено.")));
    EXPECT_TRUE(messages.value(0).contains(QStringLiteral("создайте сначала новую запись")));
}

TEST_F(TelsorWindow, FormBStoresItsOwnRowsAndTheSavedRowStaysInView) {
    addRow(man, 40, QDate(2024, 5, 1), 4, 2);  // an older unfinished testing
    start(man, 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Опросник Кеттелла 16PF Форма B"));
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Вып. заданий 40"));
    window->BtnNewT->click();
    ASSERT_EQ(rowsOf(man, 4).size(), 2);
    answers = {};
    runTesting(answerAll, 1);  // into the new empty row
    const auto rows = rowsOf(man, 4);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].summ, 40);
    EXPECT_TRUE(rows[1].cmplt);
    // The display shows the row just saved, not the first row of the subject.
    EXPECT_EQ(window->tblRslt->asInt64("NoT"), rows[1].noT);
    EXPECT_EQ(window->lblNoAns->text(), QStringLiteral("Тест завершен (187)"));
    EXPECT_EQ(status(man).at(3), QChar('*'));
    EXPECT_TRUE(rowsOf(man, 3).isEmpty());
}

TEST_F(TelsorWindow, ANetworkAssignmentOfTheSavedRowIsFulfilled) {
    struct Case {
        int wplace;
        bool fulfilled;
    };
    for (const Case& c : {Case{-4, true}, Case{3, false}}) {
        const qint64 noT = addRow(man, 0, today(), 4);
        {
            db::Table sbj(database, QStringLiteral("tblSubjects"));
            sbj.open();
            sbj.locate("NoSbj", man);
            sbj.edit();
            sbj.setValue("DestTstng", -noT);
            sbj.setValue("WPlace", c.wplace);
            sbj.post();
        }
        start(man, 4, noT);
        runTesting(answerSome(5), 1);
        db::Table sbj(database, QStringLiteral("tblSubjects"));
        sbj.open();
        sbj.locate("NoSbj", man);
        EXPECT_EQ(sbj.asInt64("DestTstng"), c.fulfilled ? noT : -noT) << c.wplace;
    }
}

TEST_F(TelsorWindow, QualityBarsExplainTheirFactorAndTakeThePalette) {
    addRow(woman, 187, QDate(2025, 3, 15), 3, 1);
    start(woman);
    window->PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(window->GridScl->isEnabled());
    EXPECT_FALSE(window->mnExpoFile->isEnabled());
    // O is sten 7: its position (3) is 5 - 7 = -2, a negative bar; C sten 6 is +1.
    const QList<double> values = window->ChartSclT->pageValues().mid(0, 4);
    EXPECT_EQ(values, (QList<double>{1, -1, -2, -1}));
    const QList<QColor> colours = window->qualityColours();
    EXPECT_EQ(colours[0], paletteColour(2));  // positive: green
    EXPECT_EQ(colours[2], paletteColour(1));  // negative: maroon

    window->qualityBarClick(7);  // H: the volitional group
    ASSERT_TRUE(window->Memo2->isVisible());
    EXPECT_TRUE(window->Memo2->text().contains(QStringLiteral("ВОЛЕВЫЕ КАЧЕСТВА: Фактор  H^ 1")));
    EXPECT_TRUE(window->Memo2->text().endsWith(QStringLiteral("Смелость, риск, уверенность")));
    EXPECT_EQ(window->Memo2->palette().color(QPalette::Window), text::fromBgr(text::clGreen));
    EXPECT_EQ(window->qualityColours()[7], QColor(Qt::white));
    EXPECT_EQ(window->GridScl->currentColumn(), factor::adultOrder().indexOf("H"));
    window->qualityBarClick(7);  // the same bar again
    EXPECT_FALSE(window->Memo2->isVisible());
    EXPECT_EQ(window->qualityColours()[7], paletteColour(2));

    // The palette: a new positive colour recolours the bars at once after OK.
    {
        ModalWatcher watcher([](QWidget* w) {
            if (auto* d = qobject_cast<TFormClrs*>(w)) {
                // Every colour's name is read whole, without scrolling sideways.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                EXPECT_EQ(d->ClrListBox->horizontalScrollBar()->maximum(), 0);
                d->clickSample(15);  // bar 2: a positive one
                d->chooseColour(10);  // lime
                d->Button1->click();
            }
        });
        window->paletteClick();
    }
    EXPECT_EQ(window->palette().positive, 10);
    EXPECT_EQ(window->qualityColours()[0], paletteColour(10));
    window->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(window->GridScl->isEnabled());
}

TEST_F(TelsorWindow, PalettePrefixIsReadWithoutRewritingTheItem) {
    const QString plain = QStringLiteral("Я хорошо понял инструкцию, которую только что прочитал:");
    setFirstItem(QStringLiteral("090A00§") + plain);
    start(woman);
    EXPECT_EQ(window->palette().negative, 9);
    EXPECT_EQ(window->palette().positive, 10);
    EXPECT_EQ(window->palette().text, 0);
    EXPECT_EQ(firstItem(), QStringLiteral("090A00§") + plain);  // the table is as it was
    EXPECT_TRUE(messages.isEmpty());
    // The test screen shows the plain instruction check.
    const QVector<factor::ScreenItem> items = factor::readScreenItems(*window->tblQstn);
    EXPECT_EQ(items.value(0).qstn, plain);

    setFirstItem(QStringLiteral("0Z0A00§") + plain);
    start(woman);
    EXPECT_EQ(window->palette().negative, 1);
    EXPECT_EQ(window->palette().positive, 2);
    EXPECT_EQ(window->palette().text, 8);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("цвета по умолчанию")));
}

TEST_F(TelsorWindow, ReportsRenderWithTheirTexts) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    addRow(woman, 187, QDate(2025, 3, 15), 3, 1);
    start(woman);
    const QString pdf = dir.filePath(QStringLiteral("sten.pdf"));
    {
        report::Report r;
        window->buildReport(r);
        ASSERT_TRUE(r.savePdf(pdf));
    }
    const QString sten = pdfText(pdf);
    EXPECT_TRUE(sten.contains(QStringLiteral("Опросник Кеттелла 16PF Форма A")));
    EXPECT_TRUE(sten.contains(QStringLiteral("Иванова Мария")));
    EXPECT_TRUE(sten.contains(QStringLiteral("Пол: женский")));
    EXPECT_TRUE(sten.contains(QStringLiteral("Факторы со значениями от 4 до 7 являются")));
    // A is sten 6: the high pole's record with its raw score; F1's sum 168 with its sten.
    EXPECT_TRUE(sten.contains(QStringLiteral("Аффектотимия")));
    EXPECT_TRUE(sten.contains(QStringLiteral("10 (6)")));
    EXPECT_TRUE(sten.contains(QStringLiteral("168 (6)")));

    window->PageControl1->setCurrentIndex(2);
    const QString qpdf = dir.filePath(QStringLiteral("quality.pdf"));
    {
        report::Report r;
        window->buildReport(r);
        ASSERT_TRUE(r.savePdf(qpdf));
    }
    const QString quality = pdfText(qpdf);
    for (const char* t : {"ЭМОЦИОНАЛЬНЫЕ КАЧЕСТВА", "ИНТЕЛЛЕКТУАЛЬНЫЕ КАЧЕСТВА", "Образование:",
                          "Детальная интерпретация (выраженные факторы):", "Эмоц. неустойчивость",
                          "Памятка для диагноста-врача", "Профиль личности по группам качеств"})
        EXPECT_TRUE(quality.contains(QString::fromUtf8(t))) << t;
    // B at sten 3 is -2: not marked, so the intellectual group lists none of its factors.
    EXPECT_FALSE(quality.contains(QStringLiteral("Фактор  B^")));
}

TEST_F(TelsorWindow, ResultFileAndExportAreWrittenOrNotAtAll) {
    addRow(man, 187, QDate(2025, 3, 15), 3, 1);
    start(man);
    const QString doc = dir.filePath(QStringLiteral("result.doc"));
    // The parts dialog closed otherwise than by "Ок": no file.
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<QFileDialog*>(w)) testsupport::answerFileDialog(d, doc);
            if (auto* d = qobject_cast<factor::TFormSaveF*>(w)) d->reject();
        });
        EXPECT_FALSE(window->writeResultFile());
    }
    EXPECT_FALSE(QFile::exists(doc));
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<QFileDialog*>(w)) testsupport::answerFileDialog(d, doc);
            if (auto* d = qobject_cast<factor::TFormSaveF*>(w)) d->btnOk->click();
        });
        EXPECT_TRUE(window->writeResultFile());
    }
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("FraskelA RegNo"));

    const QString ctl = dir.filePath(QStringLiteral("card.ctl"));
    UnitC0mm0n::ExportScope = 0;
    {
        ModalWatcher watcher([&](QWidget* w) {
            if (auto* d = qobject_cast<UnitC0mm0n::TFormExport*>(w)) d->btnExpo->click();
            if (auto* d = qobject_cast<QFileDialog*>(w)) testsupport::answerFileDialog(d, ctl);
        });
        window->exportCardIndex();
    }
    QFile c(ctl);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp1251(c.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("FraskelAExport 1"));
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("~Петров Пётр~")));
    EXPECT_TRUE(lines.value(2).endsWith(QStringLiteral("~1").repeated(186) + QStringLiteral("~1")));
}

TEST_F(TelsorWindow, AnEmptyRowGivesNoResultFileOrReport) {
    addRow(woman, 0, QDate(2025, 3, 15), 3);
    start(woman);
    expectOutputsRefusedAsEmpty(*window);
}

// Every item answered 1 scores F at sten 6, so rule 9 ("F+", the first of its heading) holds and
// the additional interpretation is there to choose, like every other command.
TEST_F(TelsorWindow, EveryMenuItemIsEnabled) {
    addRow(woman, 187, QDate(2025, 3, 15), 3, 1);
    start(woman);
    ASSERT_EQ(window->result().stens.value(4), 6);
    QList<QAction*> menus;
    for (QAction* top : window->menuBar()->actions()) menus << top;
    menus << window->pmRslt->actions() << window->pmSbj->actions();
    for (int i = 0; i < menus.size(); ++i) {
        QAction* a = menus[i];
        if (a->menu()) menus << a->menu()->actions();
        // Only undoing a filter follows the state: none is in force.
        if (a->isSeparator() || a == window->mnUndoFilter) continue;
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    window->mnInter[3]->trigger();
    EXPECT_TRUE(window->memo1->isVisible());
    const QStringList lines = window->memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Дополнительная информация"));
    EXPECT_EQ(lines.value(2), QStringLiteral("Самоконтроль поведения и эмоций"));
    EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("F+  "))) << lines.value(3).toStdString();
}

TEST_F(TelsorWindow, StartParameterOfAChildrensTestEndsTheProgram) {
    window = std::make_unique<TFormEys>();
    EXPECT_FALSE(window->start(QStringLiteral("0|%1|1|").arg(woman)));
    EXPECT_FALSE(testsupport::runFlag(database));
}

// The card is typed over and stored whole by the card index's store button, or before the card
// index moves to another subject; a card that does not fit is refused and nothing of it stored.
// Born 15.03.1990 and tested 15.03.2025: 12784 days, 420 months.
TEST_F(TelsorWindow, SubjectCardIsTypedOverAndStored) {
    addRow(woman, 0, QDate(2025, 3, 15), 3);
    TFormEys& w = start(woman);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.DBNavigator1->isVisibleTo(&w));
    // Typed key by key, Cyrillic letters included, over the whole old text.
    const auto type = [](QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    const auto stored = [&](int noSbj) {
        db::Table t(database, QStringLiteral("tblSubjects"));
        t.open();
        t.locate("NoSbj", noSbj);
        return QStringList{t.asString("FIO"), t.asString("Sex"),
                           text::dateToText(t.asDate("BDay")), t.asString("Note")};
    };
    const QStringList before = stored(woman);

    // Refused: an empty name; nothing of the card is stored, the fields keep what was typed.
    type(w.EditNote, QStringLiteral("повторно"));
    type(w.EditFIO, QString());
    w.DBNavigator1->click();
    EXPECT_EQ(messages, QStringList{"Не указаны фамилия, имя и отчество. Запись не сохранена."});
    EXPECT_EQ(stored(woman), before);
    EXPECT_EQ(w.EditNote->text(), QStringLiteral("повторно"));

    messages.clear();
    type(w.EditFIO, QStringLiteral("Иванова Анна"));
    type(w.EditBDay, QStringLiteral("15.03.1990"));
    w.DBNavigator1->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(stored(woman), (QStringList{"Иванова Анна", "ж", "15.03.1990", "повторно"}));
    EXPECT_EQ(w.lblVoz->text(), QStringLiteral("35 лет 0 мес"));

    // Typed, then the card index moves on: stored first, the other card shown.
    type(w.EditSex, QStringLiteral("м"));
    w.DBGridSbj->setFocus();
    w.DBGridSbj->setCurrentIndex(w.DBGridSbj->model()->index(1, 0));
    EXPECT_EQ(w.tblSbj->asInt("NoSbj"), man);
    EXPECT_EQ(stored(woman).at(1), QStringLiteral("м"));
    EXPECT_EQ(w.EditFIO->text(), QStringLiteral("Петров~Пётр"));
}
