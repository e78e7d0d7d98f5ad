/*
 * Ties a questionnaire window to a norm table and keeps the set in force, its list and the
 * displayed scores in step. buildDisplay opens both tables, lets the program build its widgets and
 * then fills the list through normChoice_. Choosing a set reads it through the program's
 * readNormRow, editing goes through the norm editor, and both end in normsChanged so that the
 * program scores anew.
 */
#include "NormedQuestWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"

namespace interpersonal {

NormedQuestWindow::NormedQuestWindow(quest::QuestProgram program, NormedWindowSetup setup,
                                     QWidget* parent)
    : QuestMainWindow(std::move(program), parent), setup_(std::move(setup)) {
    // The callbacks run only after construction, from load or edit, so the virtual readNormRow
    // reaches the program's override.
    normChoice_.readSet = [this](int i) { return readNormRow(i); };
    normChoice_.report = [this](const db::Error& e) { reportDbError(e); };
}

NormedQuestWindow::~NormedQuestWindow() = default;

// The tables are opened before buildNormedDisplay so that the program can bind widgets to them.
// The list is loaded last because load works on the controls that addNormControls stores.
void NormedQuestWindow::buildDisplay() {
    TblScl = std::make_unique<db::Table>(database, setup_.scaleTable, this);
    TblScl->open();
    TblNorm = std::make_unique<db::Table>(database, setup_.norms.table, this);
    TblNorm->open();
    buildNormedDisplay();
    PnlScl->setText(QStringLiteral(" Шкала"));
    lblScore->setStyleSheet(QStringLiteral("color: black;"));
    DBRichEdit1->setStyleSheet(QStringLiteral("color: black;"));
    normChoice_.load(*TblNorm);
}

void NormedQuestWindow::addNormControls(QVBoxLayout* layout, int listWidth) {
    normChoice_.controls = AddNormControls(
        this, displayArea, layout, listWidth, mnSetup, [this](int i) { chooseNorms(i); },
        [this] { editNorms(); });
    cbN0rms = normChoice_.controls.list;
    mnNorms = normChoice_.controls.edit;
}

// Finds the menu by the command it holds, not by its title. Returns null when no menu of the bar
// contains mnSpScl, so a caller has to check.
QMenu* NormedQuestWindow::resultsMenu() const {
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(mnSpScl)) return a->menu();
    return nullptr;
}

void NormedQuestWindow::chooseNorms(int index) {
    if (index < 0) return;
    normChoice_.index = index;
    if (!readNormRow(index)) {
        ui::error(this, QStringLiteral("Ошибка чтения норм."));
        return;
    }
    normsChanged();
}

void NormedQuestWindow::editNorms() {
    postCard();
    std::function<void(const std::function<void()>&)> around;
    // The sample of a program that takes the selected subjects is the card index restricted to them.
    if (setup_.norms.selectedSample)
        around = [this](const std::function<void()>& run) { withSelectedSubjects(run); };
    // An empty around means no restriction. The sample is a callback, so the testings are
    // collected when the editor asks for them, inside any restriction then in force.
    normChoice_.edit(this, setup_.norms, *TblNorm, answeredCount() > 0,
                     [this] { return completeTestings(); }, UnitC0mm0n::ProgramDir, around);
    normsChanged();
}

int NormedQuestWindow::runTestScreen(quest::Codes& answers, bool testing, int answeredCount) {
    const int count = testScreen(answers, testing, answeredCount);
    if (testing) {
        // Set only for a real testing. With no result row there is no date to show, so the date is
        // cleared and an earlier one cannot linger.
        UnitC0mm0n::CurRsltSumm = count;
        UnitC0mm0n::CurRsltDate = tblRslt->isEmpty() ? QString() : DBEditDate->text();
    }
    return count;
}

int NormedQuestWindow::testScreen(quest::Codes& answers, bool testing, int answeredCount) {
    return QuestMainWindow::runTestScreen(answers, testing, answeredCount);
}

QVector<NormSampleRow> NormedQuestWindow::completeTestings() const {
    return CompleteTestings(*TblSbj, *tblRslt, setup_.rawScores);
}

}  // namespace interpersonal
