// The main window's outputs: the printed protocol, the protocol file and the card-index
// export, driven through their commands as a user does.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "MatricesWindowFixture.h"
#include "RsltRowIo.h"
#include "UnitMain.h"
#include "UnitRep.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/testsupport/ModalWatcher.h"
#include "text/Codepage.h"

using namespace matrices;

namespace {

// A row whose first items are answered, right or wrong by turns, 4 seconds each.
RowImage answeredRow(const Variant& v, const QByteArray& key, int answered) {
    Testing t(v);
    t.setAnswerKey(key);
    t.packOptns();
    for (int k = 1; k <= answered; ++k) {
        t.itemAnswers[k - 1] = k % 2 ? key.at(k - 1) : char(key.at(k - 1) == '1' ? '2' : '1');
        t.itemSeconds[k] = 4;
    }
    RowImage row = t.newRow(false);
    t.complete(row);
    return row;
}

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = text::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

// The printed protocol renders to a page whose text carries the subject, the score and time
// per series, the evaluation and the answer counts.
TEST_F(MatricesWindowTest, PrintedProtocolRendersItsTexts) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const Variant& v = quilmarVariant(2);
    const int n = addSubject(QStringLiteral("Сидоров Семен"));
    addRow(v, n, answeredRow(v, keyOf(v), 5));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 11)));
    UnitC0mm0n::ReportSubject s{w.EditFIO->text(), w.EditNote->text(), w.EditSex->text(),
                                w.EditBDay->text(), w.ageText(), w.DBEditDate->text()};
    TFormRep rep(w.windowTitle(), s, w.testing(), w.evaluationTexts());
    // The pie's legend counts what the protocol counts.
    ASSERT_EQ(rep.pies().size(), 1u);
    EXPECT_EQ(rep.content().blocks[0].counts, (std::array<int, 3>{31, 3, 2}));
    const QString pdf = base + QStringLiteral("/rep.pdf");
    ASSERT_TRUE(rep.QuickRep1.savePdf(pdf));
    EXPECT_EQ(rep.QuickRep1.pageCount(), 1);
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput()).simplified();
    for (const QString& part :
         {QStringLiteral("Тест Равена: Цветные Прогрессивные Матрицы"),
          QStringLiteral("Сидоров Семен"), QStringLiteral("Возраст ") + w.ageText(),
          QStringLiteral("Балл - 3 (3, 0, 0)"), QStringLiteral("Общее время - 0 мин 20 сек (20, 0, 0)"),
          QStringLiteral("Нормы отсутствуют"), QStringLiteral("Max время - 4 сек (задание - 1)"),
          QStringLiteral("без ограничений"), QStringLiteral("Число заданий 5 из 36")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    w.close();
}

// The protocol file goes through the save dialog with the text filter preset; the export
// writes every subject with rows under the scope and separator chosen in its dialog.
TEST_F(MatricesWindowTest, ProtocolFileAndExportThroughTheirDialogs) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject(QStringLiteral("Петров~Петр"));
    addSubject(QStringLiteral("Без записей"));
    addRow(v, n, answeredRow(v, keyOf(v), 3));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    w.show();
    int filterShown = 0;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            if (auto* f = qobject_cast<QFileDialog*>(dlg)) {
                filterShown = int(f->nameFilters().indexOf(f->selectedNameFilter())) + 1;
                testsupport::answerFileDialog(f, base + QStringLiteral("/prot"));
            }
        });
        w.SBExport->click();
    }
    EXPECT_EQ(filterShown, 2);
    const QStringList prot = fileLines(base + QStringLiteral("/prot.txt"));
    ASSERT_GT(prot.size(), 20);
    EXPECT_EQ(prot[0], QStringLiteral("UlbrekSPM RegNo %1    TestNo1").arg(n));
    EXPECT_EQ(prot[1], "ФИО: Петров~Петр");
    EXPECT_TRUE(prot.contains("Балл 2 ( 2 0 0 0 0 )"));
    EXPECT_TRUE(prot.contains("3\tA3\t" + QString(QLatin1Char(keyOf(v).at(2))) + "\t" +
                              QString(QLatin1Char(keyOf(v).at(2))) + "\t4"));
    EXPECT_TRUE(prot.contains("Выполнено заданий - 3 из 60"));

    // The whole card index, separated by semicolons: one block, the name's tilde kept.
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(dlg)) {
                e->RGroupButtons->button(2)->click();
                e->rgSeparButtons->button(3)->click();
                e->btnExpo->click();
            } else if (auto* f = qobject_cast<QFileDialog*>(dlg)) {
                filterShown = int(f->nameFilters().indexOf(f->selectedNameFilter())) + 1;
                testsupport::answerFileDialog(f, base + QStringLiteral("/all"));
            }
        });
        w.MnExport->trigger();
    }
    EXPECT_EQ(filterShown, 1);
    const QStringList exp = fileLines(base + QStringLiteral("/all.spm"));
    ASSERT_EQ(exp.size(), 3);
    EXPECT_EQ(exp[0], "UlbrekSPMExport 1");
    EXPECT_TRUE(exp[1].startsWith(QStringLiteral("%1;1;Петров~Петр;м;15.03.2000;").arg(n)))
        << exp[1].toStdString();
    EXPECT_EQ(exp[2].count(';'), 2 + 60 * 3);
    w.close();
}
