#pragma once
// The main window the questionnaires share: the card index of subjects, the subject card, the
// subject's result rows with the raw-score grid, the start panel and the menus every
// questionnaire has, the testing and saving flow, deletion, filter, sorting, marking, the
// outputs' commands and the answer-distribution window. A program describes what needs no
// window (its tables, scoring, export line, questionnaire copy, distribution, options) in its
// QuestProgram, derives from the window and adds its charts and description (in displayArea),
// its display of a result (showResult) and its own windows through the virtual hooks.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "framework/windows/QuestScreen.h"
#include "framework/core/QuestShape.h"
#include "framework/core/RespCodes.h"
#include "db/Database.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/SpclSclCalc.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/windows/UnitOptn.h"
#include "framework/core/UnitTextFile.h"

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;
class QToolButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {
class SubjectCardIndex;
class SubjectCardPanel;
}

namespace quest {

// The captions of the commands whose wording differs from one questionnaire to another.
struct QuestMenuTexts {
    QString fileMenu = QStringLiteral("Испытуемый");
    QString send = QStringLiteral("Послать результат");      // in the first menu
    QString sendFile = QStringLiteral("Файл...");
    QString sendPrinter = QStringLiteral("Принтер...");
    QString qstnCopy = QStringLiteral("Копия опросника...");
    QString exit = QStringLiteral("Выход");
    QString view = QStringLiteral("Просмотр записи...");
    QString viewPopup = QStringLiteral("Просмотр  ответов...");
    QString rsltSend = QStringLiteral("Послать результат");  // in "Результаты"
    QString rsltSendFile = QStringLiteral("Файл...");
    QString rsltSendPrinter = QStringLiteral("Принтер...");
    QString statistics;  // "Статистика...": empty when the program has no such window
    bool distribution = true;  // "Распределение ответов..."
    QString deleteRow = QStringLiteral("Удалить запись...");
    QString sortNumber = QStringLiteral("Номер регистрации");
};

// The wording of the questionnaires whose first menu is "Файл", results sent by "Послать
// результаты" and a statistics window.
QuestMenuTexts FileMenuTexts();

// The messages of the flow whose wording differs.
struct QuestMessages {
    // A testing of a complete row is refused with this (information).
    QString complete = QStringLiteral(
        "Тестирование завершено.\r\nДля повторного создайте сначала новую запись, щелкнув по "
        "кнопке +");
    // Asked before continuing an incomplete row (Yes continues, No starts afresh).
    QString unfinished =
        QStringLiteral("Предыдущее тестирование не было полностью завершено. Завершить?");
    // deletePrefix + the row's date + deleteSuffix asks before a row is deleted.
    QString deletePrefix = QStringLiteral("Запись от ");
    QString deleteSuffix = QStringLiteral(" удаляется из таблицы результатов. Удалить?");
    // A new row is refused while a filter is in force (the filter may hide it).
    bool newRowNeedsNoFilter = false;
    // Deleting without a row says this (information); empty: the framework's "Нет данных".
    QString noRows;
};

// What tells one questionnaire's main window from another's.
struct QuestProgram {
    RowShape shape;             // noTest, item count, blank Resp
    PairCoding coding;          // of Resp
    QString folderWord;         // "Tormic": ProgramDir and the help file
    QString textWord;           // the result text's first word; empty: folderWord
    QString caption;            // the window caption
    QString itemTable;          // "EysQstn.db"
    QString guide;              // "Tormic/TormicHB"
    QString fileFilters;        // of the save dialog, "Name|*.ext|..."
    int exportFilter = 2;       // the filter preselected for the export
    int textFilter = 1;         // ... for the result text and the questionnaire copy
    QString exportHeader;       // "TormicExport"
    bool exportEverySubject = false;  // subjects without rows are exported too
    bool emptyTextRefused = false;  // the result text of a row without answers: "Пустая запись"
    QString qstnHeading;        // the questionnaire copy's first line ("  Tormi-Вопросы")
    QString qstnAnswers;        // and the line under each item ("     Да    Нет ...")
    QStringList gridHeaders;    // the raw-score grid's columns
    QuestScreenSetup screen;     // the test screen's panels (settings: loadDspSettings)
    // The program's display settings from tblInit (null when the database has none).
    std::function<bool(db::Table* tblInit)> dspSettings;
    // lblNoAnsw: a complete row "Тест завершен", with its count in brackets when completeCount;
    // an incomplete one answeredFormat with the count.
    bool completeCount = true;
    QString answeredFormat = QStringLiteral("Вып. заданий %d");
    // A program whose Resp is not in the pair coding: the code of an item with no answer (-1:
    // the pair coding's unanswered code) and which codes are answers (empty: 1..m-1).
    int blankCode = -1;
    std::function<bool(quint8 code)> isAnswered;
    // A program whose answers are not one code per item (the cells of pictured situations): how
    // many codes its answers hold (0: shape.items), how far a testing got as Summ counts it
    // (shape.items = complete; empty: the answered codes), and whether answers are begun that
    // a new testing may continue although nothing counts yet (empty: progress above 0).
    int answerCodes = 0;
    std::function<int(const Codes& answers)> progress;
    std::function<bool(const Codes& answers)> begun;
    // The filter window's buttons.
    UnitC0mm0n::FilterButtons filterButtons = UnitC0mm0n::FilterButtons::ResetAndClose;
    // The raw-score grid under "Сырые баллы"; without it the answered count stands alone and
    // row 1 of the results panel's grid is the program's (resultsGrid).
    bool rawScoreGrid = true;
    QuestMenuTexts menu;
    QuestMessages messages;
    struct {
        int menu = 1, subject = 6, cardIndex = 7, results = 8;
    } help;                     // contexts of the program's help file

    // What the program answers without a window's state; a program whose answer depends on
    // what its window shows overrides the hook of the same name instead.
    // What a save stores of the answers (scored); empty for a program that stores its own way
    // (storeTesting).
    std::function<RowContent(const Codes& answers)> rowContent;
    // The answers of the current row; empty: Resp in the pair coding. Reads only: an older
    // form is rewritten by the next save.
    std::function<Codes(const db::Table& rslt)> readAnswers;
    // The export's row line (row fields ExportRowFields).
    std::function<QByteArray(const QVariantList& row)> exportRowLine;
    // The questionnaire copy from the items' texts; empty: qstnHeading, then each item's number
    // and text with qstnAnswers under it.
    std::function<QStringList(const QStringList& items)> qstnCopy;
    // The answer distribution's description of the test (the result and item tables are the
    // program's when it leaves them empty).
    std::function<UnitSpclScl::TSpclSclTest()> distribution;
    // The answer as the save's file of last resort writes it (empty for none); empty: the
    // screen's caption of the code.
    std::function<QString(int code)> answerWord;
    // The options window's model, and whether the window opens over the main window's content.
    UnitC0mm0n::TOptnModel options;
    bool optionsOverContent = false;
};

// The screen of the questionnaires answered "Да", "Нет" or "Не могу выбрать": its three panels
// a third as high as wide, the questionnaire copy's answers line, and the options window's model.
void UseThreeAnswerScreen(QuestProgram& program);
UnitC0mm0n::TOptnModel ThreeAnswerOptions();

// The card index and the subject card's components (PnlDb, DBGridSbj, EditFind, PanelSBJ,
// DBEditNm, EditBDay, lblAge, BoxLbl, ...) are the members of the framework's two structs.
class QuestMainWindow : public QMainWindow,
                        public UnitC0mm0n::CardIndexPanel,
                        public UnitC0mm0n::SubjectCardWidgets {
    Q_OBJECT
  public:
    explicit QuestMainWindow(QuestProgram program, QWidget* parent = nullptr);
    ~QuestMainWindow() override;

    // The start-up steps with the shell's start parameter; false when the program must end
    // (the reason was shown and the run flag cleared).
    bool start(const QString& startParam);

    const QuestProgram& program() const { return program_; }

    // The answers of the testing in progress or of the current row, and their count.
    const Codes& answers() const { return answers_; }
    int answeredCount() const { return answered_; }
    bool testingMode() const { return testingMode_; }
    QString ageText() const;

    // Tables (open while the window lives).
    db::DatabasePtr database;
    std::unique_ptr<db::Table> TblSbj, tblRslt, tblQstn, TblDPSName, tblName, tblFont;

    // Card index.
    UnitC0mm0n::SubjectCardIndex* SbjIndex = nullptr;

    // The description panel that lies over the subject card's fields when shown.
    QFrame* PnlDescript = nullptr;
    QLabel* PnlScl = nullptr;  // the description's title
    QLabel* NmScale = nullptr;
    QToolButton* btnMaxPnl = nullptr;
    QTextEdit* DBRichEdit1 = nullptr;
    QLabel* lblScore = nullptr;

    // Results.
    QFrame* Panel4 = nullptr;
    QTableWidget* GridScl = nullptr;  // null without the raw-score grid
    QLabel* lblNoAnsw = nullptr;
    QPushButton* pnlStart = nullptr;
    QTableView* DBGridDate = nullptr;
    QToolButton* BtnNewT = nullptr;
    QToolButton* BtnHelpT = nullptr;
    // The program's display (charts, pictures) below the results.
    QFrame* displayArea = nullptr;

    // Menu commands.
    QAction *mnExpoFile = nullptr, *mnExpoPrinter = nullptr, *mnQstnCopy = nullptr,
            *MnSExit = nullptr;
    QAction *MnTTest = nullptr, *mnGuid = nullptr;
    QAction *mnViewRslt = nullptr, *mnSendtoF = nullptr, *mnSendtoPrnt = nullptr,
            *mnStatist = nullptr, *mnSpScl = nullptr, *mnAddTest = nullptr, *MnDelRslt = nullptr,
            *mnMarkAll = nullptr;
    QAction *MkExport = nullptr, *MkFilter = nullptr, *mnUndoFltR = nullptr;
    QList<QAction*> sortActions;
    QAction *mnSetup = nullptr, *mnHelp = nullptr;
    QMenu* pmenuRslt = nullptr;
    // "Результаты", and the separator before its row commands (a program's display commands
    // go before it).
    QMenu* mnRslt = nullptr;
    QAction* mnRsltRows = nullptr;

    // Commands (also reached from menus and buttons).
    void startTesting();
    void newRow();
    void deleteRow();
    void viewRow();
    void toggleMarkedRow();
    void markRowsOfDate();
    void postCard();
    void filterSubjects();
    void undoFilter();
    void exportCardIndex();
    void writeResultText();
    void writeQstnCopy();
    void showAnswerDistribution();
    // Shows the current row's result again (answers read, the program's display redrawn).
    void showCurrentResult();

  protected:
    // ---- What each program supplies ----
    // Builds the program's display into displayArea (called once, before start-up).
    virtual void buildDisplay() {}
    // What a save stores of the answers; the default is the program's rowContent.
    virtual RowContent rowContent(const Codes& answers) const;
    // Scores answers() and shows the result in the grid and the program's display.
    virtual void showResult() = 0;
    // Another row or subject became current (the description panel is hidden already): the
    // program's selections reset.
    virtual void resultChanged() {}
    // The answers of the current row; the default is the program's readAnswers.
    virtual Codes readAnswers(const db::Table& rslt) const;
    // A grid column was selected.
    virtual void gridColumnSelected(int /*column*/) {}
    // The outputs: the result text's lines after the subject part, the report, the row line of
    // the export and the questionnaire copy (the defaults: the program's exportRowLine and
    // qstnCopy). Database errors pass.
    virtual QStringList resultTextLines() const = 0;
    // Whether the current result may be sent to a file; a program that refuses an empty result
    // says so here.
    virtual bool resultSendable() { return true; }
    // For outputs that a row without answers cannot give: true, after saying "Пустая запись",
    // when the current row has none.
    bool refusedAsEmpty();
    virtual void printReport() = 0;
    virtual QByteArray exportRowLine(const QVariantList& row) const;
    virtual QStringList qstnCopyLines() const;
    // The options window; the default is the framework's over the program's options model.
    virtual void showOptions();
    // The statistics window (when the program has one).
    virtual void showStatistics() {}
    // The answer distribution's description of the test; the default is the program's.
    virtual UnitSpclScl::TSpclSclTest distributionTest() const;
    // The program's display settings (record noTest of tblInit); the default is the program's
    // dspSettings.
    virtual bool loadDspSettings();
    // The test screen over answers (changed in testing mode only); returns the answered count
    // when it closed. The default is the N-panel QuestScreen.
    virtual int runTestScreen(Codes& answers, bool testing, int answeredCount);
    // Stores a finished testing in the current row, or in a new one (the save step's store,
    // all or nothing; db::Error passes). The default stores rowContent with SaveRsltRow.
    virtual void storeTesting(const Codes& answers, bool newRow);
    // The answer as the save's file of last resort writes it; empty for none. The default is
    // the program's answerWord.
    virtual QString answerWord(int code) const;
    // The answered count as lblNoAnsw shows it (completeCount, answeredFormat).
    virtual QString answeredText(int answered) const;

    // ---- Helpers for the programs ----
    // The results panel's grid (row 1 is free without the raw-score grid).
    QGridLayout* resultsGrid() const { return resultsGrid_; }
    // tblInit when the database has it, else null.
    db::Table* settingsTable() const;
    // The items' texts (the screen's item field of the item table); database errors pass.
    QStringList itemTexts() const;
    // Lays out displayArea as a column under a title bar with the help button "btnHelp3" (which
    // opens help context helpContext); returns the column and the button.
    QVBoxLayout* titledDisplay(const QString& title, int helpContext, QToolButton*& help);
    // Sets the raw-score grid's values (one per column; empty leaves a cell blank).
    void setGridValues(const QStringList& values);
    // Shows or hides the description panel over the subject card.
    void showDescription(bool on);
    bool descriptionShown() const;
    // The result text's subject part and the report's subject band as the card shows them.
    UnitC0mm0n::RsltTextSubject textSubject() const;
    UnitC0mm0n::ReportSubject reportSubject() const;
    void showHelp(int context);
    void reportDbError(const db::Error& e);
    // Runs window over the card index restricted to the selected subjects; positions, filter
    // and display come back afterwards.
    void withSelectedSubjects(const std::function<void()>& window);
    // False while the card-index export walks the subjects: the program skips its charts.
    bool chartsOn() const { return chartOn_; }

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildCardIndex();
    void buildSubjectCard();
    void buildResults();
    void buildMenus();
    void openTables();
    void bindViews();
    void subjectChanged();
    void rowChanged();
    void fillCard();
    void showAge();
    void refreshCounts();
    // Another row or subject became current: the description panel hides, the program resets.
    void rowReplaced();
    void updateFilterCommands();
    void saveAfterTesting();
    QuestScreenSetup screenSetup();
    Codes blankCodes() const;
    int countAnswered(const Codes& codes) const;

    QuestProgram program_;
    UnitC0mm0n::TestProgramStartup startup_;
    QMenu* mnSort = nullptr;
    Codes answers_;
    int answered_ = 0;
    bool testingMode_ = false;
    bool displayOn_ = true;  // the refresh gate: closed while a testing is being saved
    bool chartOn_ = true;
    qint64 shownNoT_ = -2;
    UnitC0mm0n::SubjectCardPanel* card_ = nullptr;
    bool destroying_ = false;
    QGridLayout* resultsGrid_ = nullptr;
};

}  // namespace quest
