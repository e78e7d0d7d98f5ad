/*
 * Collects what to export, asks for a file and hands the job to WriteScaleExport, showing progress
 * by subject. Ticks in the test list become test numbers, and the radio group gives the mode,
 * which is remembered in ScaleExportMode for the next showing. The file question goes through
 * chooseFile, which can be replaced from outside. Pending card edits are posted before the subject
 * table is read.
 */
#include "UnitExpo.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ScaleExport.h"
#include "TestNumbers.h"
#include "UnitTest.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "ui/Progress.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace shell {

TFormExpo::TFormExpo(TFormTest& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("FormExpo"));
    setWindowTitle(QStringLiteral("Экспорт шкал"));

    RGroup = UnitC0mm0n::makeRadioGroup(
        this, "RGroup", QStringLiteral(" Экспортировать"),
        {QStringLiteral("шкалы всех тестирований"), QStringLiteral("средние значения шкал"),
         QStringLiteral("только список испытуемых")},
        1, RGroupButtons);

    auto* tests = new QGroupBox(QStringLiteral(" Выберите экспортируемые тесты "), this);
    ListBoxT = new QListWidget(tests);
    ListBoxT->setObjectName(QStringLiteral("ListBoxT"));
    ListBoxT->setAccessibleName(QStringLiteral("Экспортируемые тесты"));
    // List row i stands for test i + 1; exportScales() relies on this, so the list must stay
    // complete and in number order.
    for (int n = 1; n <= kTestCount; ++n) {
        auto* item = new QListWidgetItem(TestCatalog::row(n).displayName, ListBoxT);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    RGrMark = UnitC0mm0n::makeRadioGroup(tests, "RGrMark", QString(),
                                         {QStringLiteral("Сбросить"), QStringLiteral("Инвертировать")}, 2,
                                         RGrMarkButtons);
    // The two radio buttons serve as commands, not as a choice. An exclusive group would refuse to
    // uncheck the pressed one, which the handler does at its end.
    RGrMarkButtons->setExclusive(false);
    connect(RGrMarkButtons, &QButtonGroup::idClicked, this, [this](int id) {
        for (int i = 0; i < ListBoxT->count(); ++i) {
            QListWidgetItem* it = ListBoxT->item(i);
            // Id 0 clears all ticks, the other button reverses each: with only tests 1 and 2
            // ticked, inverting ticks all but those two.
            if (id == 0)
                it->setCheckState(Qt::Unchecked);
            else
                it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        if (QAbstractButton* b = RGrMarkButtons->button(id)) b->setChecked(false);
    });
    auto* tv = new QVBoxLayout(tests);
    tv->addWidget(ListBoxT, 1);
    tv->addWidget(RGrMark);

    BtnExpo = UnitC0mm0n::makeButton(this, "BtnExpo", QStringLiteral("Записать"));
    btnClose = UnitC0mm0n::makeButton(this, "btnClose", QStringLiteral("Закрыть"));
    BtnHelp = UnitC0mm0n::makeButton(this, "BtnHelp", QStringLiteral("Помощь"));
    for (QPushButton* b : {BtnExpo, btnClose, BtnHelp}) b->setAutoDefault(false);
    connect(BtnExpo, &QPushButton::clicked, this, &TFormExpo::exportScales);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnHelp, &QPushButton::clicked, this,
            [this] { UnitC0mm0n::ShowHelpTopic(0, main_.RootDir, 16); });

    ProBar = new QProgressBar(this);
    ProBar->setObjectName(QStringLiteral("ProBar"));
    ProBar->hide();

    // The programs' save dialog, file types in Russian and the overwrite question included.
    chooseFile = [this] {
        // The current folder is set first so that the dialog starts in the shell's folder.
        QDir::setCurrent(main_.RootDir);
        return UnitC0mm0n::AskSaveFileName(this, QStringLiteral("Text|*.txt|All files|*.*"), 1);
    };

    auto* right = new QVBoxLayout;
    right->addWidget(RGroup);
    right->addStretch();
    right->addWidget(BtnExpo);
    right->addWidget(btnClose);
    right->addWidget(BtnHelp);
    auto* top = new QHBoxLayout;
    top->addWidget(tests, 1);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(ProBar);
    resize(520, 560);
}

// Each showing ticks all tests again but brings back the mode used last.
void TFormExpo::showEvent(QShowEvent* event) {
    for (int i = 0; i < ListBoxT->count(); ++i) ListBoxT->item(i)->setCheckState(Qt::Checked);
    if (QAbstractButton* b = RGroupButtons->button(ScaleExportMode)) b->setChecked(true);
    QDialog::showEvent(event);
}

void TFormExpo::exportScales() {
    ScaleExportRequest request;
    // checkedId() is -1 when no button is checked, and that becomes mode 0.
    request.mode = std::max(0, RGroupButtons->checkedId());
    for (int i = 0; i < ListBoxT->count(); ++i)
        if (ListBoxT->item(i)->checkState() == Qt::Checked) request.tests << i + 1;
    // This is a notice only: test 30 stays in the request and the export goes on.
    if (request.mode == ExportMeans && request.tests.contains(30))
        ui::showMessage(this, QStringLiteral("Средние значения факторов теста Сонди не экспортируются"),
                        ui::Icon::Information);
    // Stored before the file question, so the mode is remembered even if the user cancels there.
    ScaleExportMode = request.mode;

    QString path = chooseFile ? chooseFile() : QString();
    // Set again in case choosing a file has moved the current folder.
    QDir::setCurrent(main_.RootDir);
    if (path.isEmpty()) return;
    // "result" becomes "result.txt", while "result.csv" keeps its ending.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");

    // Must come before the export, or changes still being typed into a card would not be in the
    // table.
    main_.PostCardEdits();
    db::Table* sbj = main_.subjects();
    const int subjects = sbj->recordCount();
    // A QProgressBar with the range 0..0 shows an endless busy bar, hence at least 1 when there
    // are no subjects.
    ProBar->setMaximum(std::max(1, subjects));
    ProBar->setValue(0);
    ProBar->show();
    QString error;
    bool ok = false;
    {
        // The block ends the life of this progress object before any closing message appears.
        ui::Progress progress(this, QStringLiteral("Экспорт шкал..."), subjects);
        ok = WriteScaleExport(main_.database(), *sbj, request, path, &error, [this, &progress](int done) {
            ProBar->setValue(done);
            // The answer of advance() is passed back to the writer after each step.
            return progress.advance(done);
        });
    }
    ProBar->hide();
    if (ok) return;
    // A failure without an error text is an interrupted export; one with a text is shown as an
    // error.
    if (error.isEmpty())
        ui::showMessage(this, QStringLiteral("Экспорт прерван: файл не записан."), ui::Icon::Information);
    else
        ui::showMessage(this, error, ui::Icon::Error);
}

}  // namespace shell
