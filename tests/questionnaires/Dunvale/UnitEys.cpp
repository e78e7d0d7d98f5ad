/*
 * Fits the frame's questionnaire window to this questionnaire by turning the frame's item codes
 * into Answers, scoring them by pole and passing the scores to the display. Every score, report
 * and statistic is worked out afresh from the codes the frame currently holds, so none can lag
 * behind a changed row. The frame calls in through the overrides, and buildDisplay must have run
 * before those that use display_, which is null until then. A testing goes the other way:
 * runTestScreen turns codes into Answers for the item window and the edited Answers back into
 * codes.
 */
#include "UnitEys.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DunvaleCharts.h"
#include "DunvaleDisplay.h"
#include "DunvaleDistribution.h"
#include "DunvaleRows.h"
#include "DunvaleText.h"
#include "UnitOptn.h"
#include "UnitRep.h"
#include "UnitStat.h"
#include "UnitTest.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace dunvale {

using namespace UnitC0mm0n;

// Items count from 1 and codes from 0. Items beyond a short code list stay as freshAnswers made
// them, and codes past kItemCount are ignored.
Answers AnswersOfCodes(const quest::Codes& codes) {
    Answers a = freshAnswers();
    for (int n = 1; n <= kItemCount && n <= codes.size(); ++n) {
        const int c = codes[n - 1];
        // Codes outside 1..7, such as 8 for unanswered, leave the item unset. Code 6 sets the bits
        // of options 1 and 2 together.
        if (c >= 1 && c <= 7) setAnswerBits(a, n, quint32(c));
    }
    return a;
}

quest::Codes CodesOfAnswers(const Answers& answers) {
    // Each item starts as unanswered, so one without option bits keeps 8 and never becomes 0. The
    // mask 7 drops anything above the three option bits.
    quest::Codes codes(kItemCount, quint8(kUnansweredCode));
    for (int n = 1; n <= kItemCount; ++n)
        if (const quint32 bits = answers[n - 1] & 7u) codes[n - 1] = quint8(bits);
    return codes;
}

quest::QuestProgram DunvaleProgram() {
    quest::QuestProgram p;
    p.shape = rowShape();
    p.coding = {kUnansweredCode, 0};
    p.folderWord = QStringLiteral("Drevel");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("mybrQuest0.DB");
    p.guide = QStringLiteral("Drevel/16TL");
    p.fileFilters = QStringLiteral("Текстовые|*.txt|Drevel|*.mbr|Все файлы|*.*");
    p.exportHeader = QStringLiteral("DrevelExport");
    // The columns follow pole order, the same order in which showResult fills in the values.
    for (int pole = 0; pole < kPoleCount; ++pole)
        p.gridHeaders << QStringLiteral("  ") + poleLetter(pole);
    p.menu.fileMenu = QStringLiteral("Файл");
    p.menu.send = QStringLiteral("Послать результаты");
    p.menu.qstnCopy = QStringLiteral("Копия опросника...");
    p.menu.view = QStringLiteral("Просмотр ответов");
    p.menu.viewPopup = QStringLiteral("Просмотр записи ...");
    p.menu.rsltSend = QStringLiteral("Послать результаты");
    p.menu.statistics = QStringLiteral("Статистика...");
    p.menu.deleteRow = QStringLiteral("Удалить результат");
    p.messages.complete = QStringLiteral(
        "Тестирование завершено.\r\nДля повторного тестирования создайте сначала новую запись, "
        "щелкнув по кнопке +.\r\n");
    // The first letter is the Latin T, as the program has always asked it.
    p.messages.unfinished = QStringLiteral("Tестирование не было завершено. Завершить?");
    p.messages.deleteSuffix = QStringLiteral(" удаляется из картатеки. Удалить?");
    // A row added while a filter is on could be hidden by it at once.
    p.messages.newRowNeedsNoFilter = true;
    p.messages.noRows = QStringLiteral("Пустое множество тестирований. Операция невозможна.");
    p.help = {1, 6, 8, 7};
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    p.answeredFormat = QStringLiteral("Вып. заданий - %d");
    return p;
}

TFormEys::TFormEys(QWidget* parent) : quest::QuestMainWindow(DunvaleProgram(), parent) {}

void TFormEys::buildDisplay() {
    display_ = new DunvaleDisplay(displayArea);
    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    // Panel5 is laid out separately above the display, which takes all the spare height.
    v->addWidget(display_->Panel5);
    v->addWidget(display_, 1);
    connect(display_, &DunvaleDisplay::topicRequested, this, &TFormEys::showTopic);
    connect(display_, &DunvaleDisplay::helpRequested, this, [this](int c) { showHelp(c); });
    // A column asked for by the display is first made current in the grid. The display is then
    // told with false, whereas the gridColumnSelected override passes true.
    connect(display_, &DunvaleDisplay::gridColumnWanted, this, [this](int column) {
        GridScl->setCurrentCell(0, column);
        display_->gridColumnSelected(column, false);
    });
}

PoleScores TFormEys::scores() const { return ScoreDunvalePoles(AnswersOfCodes(answers())); }

quest::RowContent TFormEys::rowContent(const quest::Codes& answers) const {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    return dunvale::rowContent(AnswersOfCodes(answers));
}

quest::Codes TFormEys::readAnswers(const db::Table& rslt) const {
    return CodesOfAnswers(LoadItemAnswers(rslt));
}

void TFormEys::showResult() {
    const PoleScores s = scores();
    display_->setScores(s);
    QStringList values;
    for (int v : s) values << QString::number(v);
    setGridValues(values);
    // The selected column's interpretation is renewed too, since it would otherwise still belong
    // to the previous scores. No column is current when the index is -1.
    if (GridScl->currentColumn() >= 0) display_->gridColumnSelected(GridScl->currentColumn(), false);
    // A result is sent only when it has a type.
    for (QAction* a : {mnExpoFile, mnExpoPrinter, mnSendtoF, mnSendtoPrnt})
        a->setEnabled(display_->hasType());
}

void TFormEys::gridColumnSelected(int column) { display_->gridColumnSelected(column, true); }

void TFormEys::showTopic(int context) {
    ShowHelpTopic(-1, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

QStringList TFormEys::resultTextLines() const {
    // The empty first string puts a blank line before the type lines.
    return QStringList{QString()} + resultTypeLines(scores());
}

void TFormEys::printReport() {
    // Without a type there is no description record to look up below.
    if (!display_->hasType()) return;
    ReportContent c;
    const ReportSubject s = reportSubject();
    c.fio = s.fio;
    c.sex = s.sex;
    c.bday = s.bday;
    c.note = s.note;
    c.age = s.age;
    c.testDate = s.testDate;
    // The captions and chart values are taken from the display, so the report agrees with what is
    // on screen.
    c.typeCaption = display_->lblType->text();
    c.temperamentCaption = display_->lblTemp->text();
    for (int d = 0; d < 4; ++d) c.dichotomies[d] = display_->lblDich[d]->text();
    c.dominant = display_->lblFirstF->text();
    c.auxiliary = display_->lblSecondF->text();
    c.bars = display_->Chart1->values();
    try {
        // The type descriptions, one record per type in type-table order.
        db::Table types(database, QStringLiteral("MyBrTypeXVI.DB"));
        types.open();
        // Types count from 0 and records from 1, so type 0 reads record 1 and type 15 record 16.
        // If the table is too short the description stays empty.
        const int record = display_->type().type + 1;
        if (types.recordCount() >= record) {
            types.setRecNo(record);
            c.description = types.asString(QStringLiteral("Field1"));
        }
    } catch (const db::Error& e) {
        // A failed read costs only the description; the preview still opens.
        reportDbError(e);
    }
    TFormRep rep(c);
    rep.preview(this);
}

QByteArray TFormEys::exportRowLine(const QVariantList& row) const {
    // Element 3 of the row must hold the encoded answers, which are decoded here into separate
    // export fields.
    return ExportRowStart(row) + exportAnswerFields(DecodeResp(row.value(3).toByteArray()));
}

QStringList TFormEys::qstnCopyLines() const { return QstnCopyLines(ReadItems(*tblQstn)); }

void TFormEys::showOptions() {
    TFormOptn dlg(this, settingsTable());
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

// The strengths are measured in the weight set of the subject's own sex.
void TFormEys::showStatistics() {
    // With no subject at hand, an empty string goes to weightSetOfSex.
    const QString sex = TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
    TFormStat dlg(scores(), weightSetOfSex(sex), this);
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

UnitSpclScl::TSpclSclTest TFormEys::distributionTest() const { return DunvaleSpclSclTest(); }

int TFormEys::runTestScreen(quest::Codes& answers, bool testing, int answeredCount) {
    QVector<QstnRecord> items;
    try {
        items = ReadItems(*tblQstn);
    } catch (const db::Error& e) {
        reportDbError(e);
        // If the items can't be read, the codes and the count go back as they came.
        return answeredCount;
    }
    // The window works on this copy, so the frame's codes stay untouched until a testing ends.
    Answers a = AnswersOfCodes(answers);
    TFormTest window(this, items, a, testing);
    ApplyDunvaleSettings(window);
    window.exec();
    // Viewing ends here, and nothing the window did reaches the frame's codes.
    if (!testing) return answeredCount;
    answers = CodesOfAnswers(a);
    return window.navigator().answered();
}

// The save's file of last resort names the option chosen.
QString TFormEys::answerWord(int code) const {
    // An answer with several bits is still named by a single option; if none is found the word is
    // empty.
    const int option = firstChosenOption(quint32(code));
    return option > 0 ? QString::number(option) : QString();
}

}  // namespace dunvale
