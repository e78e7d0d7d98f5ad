/*
 * Runs the main window of a questionnaire program from a QuestProgram description that supplies
 * the texts, tables, coding and optional replacement functions. The constructor builds the panels
 * and menus; start() then opens the tables, binds the grids to them and shows the first result.
 * From there the tables drive the window: their afterScroll signals reach subjectChanged and
 * rowChanged, which lead to showCurrentResult, where the current row is decoded into answers_ and
 * answered_. Testing works on a copy of those answers, stores it and reads the row back.
 * RefreshOn, displayOn_ and shownNoT_ hold back or force redrawing while code moves the tables
 * itself.
 */
#include "framework/windows/QuestMainWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/windows/QuestOutputs.h"
#include "framework/core/QuestRows.h"
#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/CardRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/ResultRows.h"
#include "framework/windows/SubjectCard.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/windows/UnitOptn.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/windows/Unitslct.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace quest {

using namespace UnitC0mm0n;

namespace {

const QString kNoT = QStringLiteral("NoT");
const QString kCannotChoose = QStringLiteral("Не могу выбрать");
// One third, shared by the test screen and the options window so that both work with the same
// ratio.
constexpr double kThreeAnswerRatio = 0.25 / 0.75;

}  // namespace

// The initialisers are designated, so a text not named here keeps the default of QuestMenuTexts,
// and the names must stay in the order of its declaration.
QuestMenuTexts FileMenuTexts() {
    const QString file = QStringLiteral("Файл"), send = QStringLiteral("Послать результаты");
    return {.fileMenu = file,
            .send = send,
            .sendFile = file,
            .sendPrinter = QStringLiteral("Принтер"),
            .qstnCopy = QStringLiteral("Копировать  опросник..."),
            .viewPopup = QStringLiteral("Просмотр записи ..."),
            .rsltSend = send,
            .statistics = QStringLiteral("Статистика..."),
            .sortNumber = QStringLiteral("Реграционный номер")};
}

// The order of the captions carries meaning: without an answerWord function, answerWord() takes
// caption number code - 1, so code 1 reads "Да", 2 "Нет" and 3 "Не могу выбрать".
void UseThreeAnswerScreen(QuestProgram& p) {
    p.qstnAnswers = QStringLiteral("     Да    Нет   ") + kCannotChoose;
    p.screen.captions = {QStringLiteral("Да"), QStringLiteral("Нет"), kCannotChoose};
    p.screen.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlNo"),
                           QStringLiteral("PnlCNot")};
    p.screen.heightRatio = kThreeAnswerRatio;
}

TOptnModel ThreeAnswerOptions() {
    TOptnModel model;
    model.measureCaption = kCannotChoose;
    model.heightRatio = kThreeAnswerRatio;
    return model;
}

// startup_ reads the folder word from program_, because the parameter has already been moved from.
// Members are initialised in the order of their declaration, so program_ has to be declared before
// startup_. The two functions given to startup_ reset the answers and the filter, and store the
// typed card.
QuestMainWindow::QuestMainWindow(QuestProgram program, QWidget* parent)
    : QMainWindow(parent),
      program_(std::move(program)),
      startup_(program_.folderWord, {[this] {
                                         answers_ = blankCodes();
                                         answered_ = 0;
                                         FltState = TFltState{};
                                     },
                                     [this] {
                                         postCard();
                                     }}) {
    answers_ = blankCodes();
    setObjectName(QStringLiteral("FormEys"));
    setWindowTitle(program_.caption);

    // This makes the central widget, which the build steps below use as the parent of their
    // panels, so it comes first. buildMenus comes after buildCardIndex because it connects the
    // filter buttons made there.
    QFrame* Pnl000 = BuildMainGround(this);

    buildCardIndex();
    buildSubjectCard();
    buildResults();
    displayArea = MainPanel(Pnl000, QStringLiteral("Panel2"));
    buildMenus();

    auto* grid = new QGridLayout(Pnl000);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    // The card index and the subject card take the full height; the results lie above the display
    // area in the third column. The widths share 3:3:5: of 1240 pixels, 8 go to margins and 8 to
    // spacing, and the other 1224 give about 334, 334 and 556 where the panels' minimum sizes
    // allow it.
    grid->addWidget(PnlDb, 0, 0, 2, 1);
    grid->addWidget(PanelSBJ, 0, 1, 2, 1);
    grid->addWidget(Panel4, 0, 2);
    grid->addWidget(displayArea, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 5);
    grid->setRowStretch(0, 2);
    grid->setRowStretch(1, 3);
    resize(1240, 760);
}

QuestMainWindow::~QuestMainWindow() {
    // The views go before the tables they show, and no longer report to this window.
    destroying_ = true;
    // Member tables are destroyed after this body, and child widgets only later, in the base
    // class. Without the explicit delete the grids would outlive their tables.
    delete centralWidget();
}

// ---- Layout ----------------------------------------------------------------------------------

void QuestMainWindow::buildCardIndex() {
    BuildCardIndexPanel(centralWidget(), *this);
    // postCard shows the age only after it has stored something. The button shows it also when
    // nothing typed was pending.
    connect(DBNavigator1, &QToolButton::clicked, this, [this] {
        postCard();
        showAge();
    });
    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(program_.help.cardIndex); });
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
}

void QuestMainWindow::buildSubjectCard() {
    card_ = new SubjectCardPanel(centralWidget(), program_.caption, *this, this);
    connect(btnHelpS, &QToolButton::clicked, this, [this] { showHelp(program_.help.subject); });
    // The typed card is stored first, so that a birth date just entered is already in the table
    // when the ages are worked out from the dates.
    connect(DBNvgtr, &QToolButton::clicked, this, [this] {
        postCard();
        card_->updateRowAges(this, *TblSbj, *tblRslt);
    });

    const DescriptionPanel d = BuildDescriptionPanel(PanelSBJ, QStringLiteral("PnlDescript"),
                                                     QStringLiteral("DBRichEdit1"), true);
    PnlDescript = d.frame;
    PnlScl = d.PnlScl;
    NmScale = d.NmScale;
    btnMaxPnl = d.btnMaxPnl;
    lblScore = d.lblScore;
    DBRichEdit1 = d.text;
    // A click on the score or the text closes the description, through eventFilter. The text's
    // filter sits on its viewport, because a QTextEdit gets its mouse events there and not on
    // itself.
    lblScore->installEventFilter(this);
    DBRichEdit1->viewport()->installEventFilter(this);
    connect(btnMaxPnl, &QToolButton::clicked, this, [this] { showDescription(false); });
    card_->addOverlay(PnlDescript);
}

void QuestMainWindow::buildResults() {
    Panel4 = MainPanel(centralWidget(), QStringLiteral("Panel4"));
    auto* g = new QGridLayout(Panel4);
    g->setContentsMargins(2, 2, 2, 2);
    g->setSpacing(3);

    resultsGrid_ = g;
    // A program without raw scores gets just the answered count, over the same two columns of row
    // 0. GridScl is then not assigned here, which is why setGridValues tests it.
    if (program_.rawScoreGrid) {
        const RawScoreParts raw = BuildRawScores(Panel4, g, int(program_.gridHeaders.size()), 2,
                                                 QStringLiteral("999"), program_.gridHeaders);
        lblNoAnsw = raw.lblNoAnsw;
        GridScl = raw.GridScl;
        connect(GridScl, &QTableWidget::cellClicked, this,
                [this](int, int column) { gridColumnSelected(column); });
    } else {
        lblNoAnsw = new QLabel(Panel4);
        lblNoAnsw->setObjectName(QStringLiteral("lblNoAnsw"));
        lblNoAnsw->setAlignment(Qt::AlignCenter);
        lblNoAnsw->setStyleSheet(QStringLiteral("color: maroon;"));
        g->addWidget(lblNoAnsw, 0, 0, 1, 2);
    }

    pnlStart = BuildStartButton(Panel4);
    pnlStart->setMinimumWidth(110);
    // The button stands in column 0 beside both the title bar of the rows (row 2) and the rows
    // themselves (row 3), hence the span of two rows.
    g->addWidget(pnlStart, 2, 0, 2, 1, Qt::AlignTop);
    connect(pnlStart, &QPushButton::clicked, this, &QuestMainWindow::startTesting);

    const ResultRowsParts rows = BuildResultRows(Panel4, g, QStringLiteral("   Результаты"),
                                                 QStringLiteral("BtnHelpT"),
                                                 QStringLiteral("DBGridDate"), this);
    BtnNewT = rows.BtnNewT;
    BtnHelpT = rows.help;
    DBGridDate = rows.rows;
    connect(BtnNewT, &QToolButton::clicked, this, &QuestMainWindow::newRow);
    connect(BtnHelpT, &QToolButton::clicked, this, [this] { showHelp(program_.help.results); });
    // pmenuRslt is made later, in buildMenus. The function reads the member when the menu is asked
    // for, so the order of building does no harm; passing the pointer itself here would.
    WireResultRows(DBGridDate, [this] { toggleMarkedRow(); }, [this] { return pmenuRslt; });
}

void QuestMainWindow::buildMenus() {
    const QuestMenuTexts& t = program_.menu;
    // Adds one command, keeps its action in slot when one is given, and connects it with the
    // window as receiver. The handler may be a member function or a lambda, as connect accepts
    // both.
    auto add = [this](QMenu* m, const QString& text, QAction** slot, auto handler) {
        QAction* a = m->addAction(text);
        if (slot) *slot = a;
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = menuBar()->addMenu(t.fileMenu);
    QMenu* send = file->addMenu(t.send);
    add(send, t.sendFile, &mnExpoFile, &QuestMainWindow::writeResultText);
    add(send, t.sendPrinter, &mnExpoPrinter, [this] { printReport(); });
    add(file, t.qstnCopy, &mnQstnCopy, &QuestMainWindow::writeQstnCopy);
    file->addSeparator();
    add(file, t.exit, &MnSExit, &QWidget::close);
    MnSExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* test = menuBar()->addMenu(QStringLiteral("Тестирование"));
    add(test, QStringLiteral("Тест..."), &MnTTest, &QuestMainWindow::startTesting);
    add(test, QStringLiteral("Руководство..."), &mnGuid,
        [this] { OpenGuidePdf(this, program_.guide); });

    QMenu* rslt = mnRslt = menuBar()->addMenu(QStringLiteral("Результаты"));
    add(rslt, t.view, &mnViewRslt, &QuestMainWindow::viewRow);
    QMenu* rsend = rslt->addMenu(t.rsltSend);
    add(rsend, t.rsltSendFile, &mnSendtoF, &QuestMainWindow::writeResultText);
    add(rsend, t.rsltSendPrinter, &mnSendtoPrnt, [this] { printReport(); });
    // An empty statistics text means that the program has no such command; the entry is then left
    // out, not shown disabled.
    if (!t.statistics.isEmpty())
        add(rslt, t.statistics, &mnStatist, [this] { showStatistics(); });
    if (t.distribution)
        add(rslt, QStringLiteral("Распределение ответов..."), &mnSpScl,
            &QuestMainWindow::showAnswerDistribution);
    mnRsltRows = rslt->addSeparator();
    add(rslt, QStringLiteral("Новое тестирование"), &mnAddTest, &QuestMainWindow::newRow);
    add(rslt, t.deleteRow, &MnDelRslt, &QuestMainWindow::deleteRow);
    add(rslt, QStringLiteral("Пометить все с данной датой"), &mnMarkAll,
        &QuestMainWindow::markRowsOfDate);

    const CardIndexMenu card = AddCardIndexMenu(
        menuBar(), this, [this] { exportCardIndex(); }, [this] { filterSubjects(); },
        [this] { undoFilter(); });
    MkExport = card.MkExport;
    MkFilter = card.MkFilter;
    mnUndoFltR = card.mnUndoFltR;
    mnSort = card.mnSort;

    QMenu* opts = menuBar()->addMenu(QStringLiteral("Опции"));
    add(opts, QStringLiteral("Настройка..."), &mnSetup, [this] { showOptions(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    add(help, QStringLiteral("???"), &mnHelp, [this] { showHelp(program_.help.menu); });

    // The popup shares its last three actions with the "Результаты" menu, so enabling or disabling
    // one of them acts in both places. Viewing has an action of its own because its text differs
    // here.
    pmenuRslt = new QMenu(this);
    pmenuRslt->setObjectName(QStringLiteral("pmenuRslt"));
    QAction* view = pmenuRslt->addAction(t.viewPopup);
    connect(view, &QAction::triggered, this, &QuestMainWindow::viewRow);
    pmenuRslt->addAction(mnAddTest);
    pmenuRslt->addAction(MnDelRslt);
    pmenuRslt->addAction(mnMarkAll);

    connect(btnFilter, &QToolButton::clicked, this, &QuestMainWindow::filterSubjects);
    connect(BtnUndoFltr, &QToolButton::clicked, this, &QuestMainWindow::undoFilter);
    updateFilterCommands();
}

// ---- Start-up and close ------------------------------------------------------------------------

bool QuestMainWindow::start(const QString& startParam) {
    // The three steps depend on each other: the views need open tables, and the display is built
    // last. They run inside OpenProgram so that a database error in one of them is shown and ends
    // the start.
    if (!OpenProgram(startup_, this, startParam, database, [this] {
            openTables();
            bindViews();
            buildDisplay();
        }))
        return false;
    card_->showAttributeCaptions(*tblName);
    loadDspSettings();
    RefreshOn = true;
    // The subject is located before the result, because tblRslt holds only the rows of the current
    // subject.
    startup_.locateSubject(this, *TblSbj);
    startup_.locateResult(*tblRslt);
    refreshCounts();
    fillCard();
    shownNoT_ = -2;
    showCurrentResult();
    return true;
}

void QuestMainWindow::openTables() {
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    OpenSubjectTables(database,
                      TestCatalog::row(program_.shape.noTest).resultTable + QStringLiteral(".db"),
                      this, TblSbj, tblRslt);
    tblQstn = table(program_.itemTable);
    OpenAttributeTables(database, this, TblDPSName, tblName);
    // This table may be missing. It then stays closed, and settingsTable() gives null to those who
    // ask for the settings.
    tblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (tblFont->exists()) tblFont->open();
}

void QuestMainWindow::bindViews() {
    SbjIndex = new SubjectCardIndex(DBGridSbj, EditFind, TblSbj.get(),
                                    [this] { postCard(); }, this);
    SbjIndex->enableMultiSelection();
    sortActions = SbjIndex->addSortCommands(mnSort, program_.menu.sortNumber);
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // For a scroll area such as this grid, Qt reports the position in viewport coordinates, so
        // the viewport does the mapping. Mapping from the grid itself would shift the menu by the
        // size of the headers.
        mnSort->popup(DBGridSbj->viewport()->mapToGlobal(p));
    });

    BindTableGrid(DBGridDate, tblRslt.get(),
                  {{QStringLiteral("Date"), QStringLiteral("      Дата")}},
                  [this] { postCard(); });
    DBGridDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(*TblSbj, *tblRslt, row); }, this));

    // The detail link refreshes first (it connected first), so the handlers see the rows of
    // the subject now current.
    connect(TblSbj.get(), &db::Table::afterScroll, this, &QuestMainWindow::subjectChanged);
    connect(tblRslt.get(), &db::Table::afterScroll, this, &QuestMainWindow::rowChanged);
}

void QuestMainWindow::closeEvent(QCloseEvent* e) {
    startup_.close(TblSbj.get(), tblRslt.get());
    QMainWindow::closeEvent(e);
}

// ---- Record changes and the display ------------------------------------------------------------

void QuestMainWindow::subjectChanged() {
    if (destroying_) return;
    // The card follows the subject even while RefreshOn is off; only the result part below is held
    // back.
    fillCard();
    if (!RefreshOn) return;
    // A subject without rows is shown from here, and -1 is noted first so that a later rowChanged
    // for the same empty table does not draw it again. Otherwise the marked row is located, and
    // the move brings rowChanged in.
    if (tblRslt->isEmpty()) {
        shownNoT_ = -1;
        rowReplaced();
        showCurrentResult();
    } else {
        LocateMarkedRow(*TblSbj, *tblRslt);
    }
    DBGridSbj->viewport()->update();
}

void QuestMainWindow::rowChanged() {
    if (destroying_) return;
    // Result rows are told apart by their NoT, with -1 standing for an empty table, so repeated
    // scroll signals for the same row cost nothing.
    const qint64 noT = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    if (noT == shownNoT_) return;
    // The number is noted even when RefreshOn is off. If row 17 is shown and code moves to row 18
    // meanwhile, a later rowChanged for 18 finds it equal and returns. Whoever turns RefreshOn off
    // must therefore call showCurrentResult afterwards, or set shownNoT_ to -2 and call
    // rowChanged.
    shownNoT_ = noT;
    if (!RefreshOn) return;
    rowReplaced();
    showCurrentResult();
}

void QuestMainWindow::rowReplaced() {
    showDescription(false);
    resultChanged();
}

// The program's own reader goes first. Without one, the stored response is decoded as pair code
// into one code for each item of the test.
Codes QuestMainWindow::readAnswers(const db::Table& rslt) const {
    if (program_.readAnswers) return program_.readAnswers(rslt);
    return DecodePairCode(ReadAnsweredResp(rslt), program_.shape.items, program_.coding).codes;
}

RowContent QuestMainWindow::rowContent(const Codes& answers) const {
    return program_.rowContent(answers);
}

void QuestMainWindow::showCurrentResult() {
    if (!displayOn_ || destroying_) return;
    try {
        // The answers are read anew from the table each time. When that fails the error is
        // reported and the row is shown as unanswered, so the answers of the previous row never
        // stay under the new one.
        answers_ = readAnswers(*tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
        answers_ = blankCodes();
    }
    answered_ = countAnswered(answers_);
    shownNoT_ = tblRslt->isEmpty() ? -1 : tblRslt->asInt64(kNoT);
    card_->showAttributes(*TblSbj, *TblDPSName);
    lblNoAnsw->setText(answeredText(answered_));
    card_->showTestingDate(*tblRslt);
    showAge();
    showResult();
    DBGridDate->viewport()->update();
}

QVBoxLayout* QuestMainWindow::titledDisplay(const QString& title, int helpContext,
                                            QToolButton*& help) {
    // The layout is installed on displayArea, and a widget holds only one layout, so this may be
    // called once per window. The caller adds its own widgets to the returned layout, below the
    // title bar.
    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(title, displayArea), 1);
    help = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                      QStringLiteral("btnHelp3"));
    bar->addWidget(help);
    v->addLayout(bar);
    connect(help, &QToolButton::clicked, this, [this, helpContext] { showHelp(helpContext); });
    return v;
}

void QuestMainWindow::setGridValues(const QStringList& values) {
    for (int i = 0; GridScl && i < GridScl->columnCount(); ++i) {
        // A missing value gives an empty cell: with two values and three columns the third is
        // cleared. setItem takes over the new item and deletes the one it replaces.
        auto* item = new QTableWidgetItem(values.value(i));
        item->setTextAlignment(Qt::AlignCenter);
        GridScl->setItem(0, i, item);
    }
}

void QuestMainWindow::showDescription(bool on) {
    PnlDescript->setVisible(on);
    if (on) PnlDescript->raise();
}

bool QuestMainWindow::descriptionShown() const { return PnlDescript->isVisible(); }

void QuestMainWindow::fillCard() { card_->fill(*TblSbj); }

void QuestMainWindow::postCard() {
    // With nothing typed pending the tables are not touched. A refusal or a database error has
    // already been shown by post(), so only a successful store needs work here: a new birth date
    // may change the age.
    if (card_->dirty() &&
        card_->post(this, *TblSbj, *tblRslt) == SubjectCardPanel::Post::Stored)
        showAge();
}

QString QuestMainWindow::ageText() const { return lblAge->text(); }

void QuestMainWindow::showAge() { card_->showAge(this, *TblSbj, *tblRslt); }

void QuestMainWindow::refreshCounts() {
    lblSbjCount->setText(QString::number(TblSbj->recordCount()));
}

void QuestMainWindow::updateFilterCommands() {
    mnUndoFltR->setEnabled(FilterOn);
    BtnUndoFltr->setEnabled(FilterOn);
}

void QuestMainWindow::reportDbError(const db::Error& e) { ui::error(this, e.message()); }

void QuestMainWindow::showHelp(int context) {
    ShowHelpTopic(program_.shape.noTest, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

UnitC0mm0n::RsltTextSubject QuestMainWindow::textSubject() const {
    return card_->textSubject(*TblSbj, *tblRslt);
}

UnitC0mm0n::ReportSubject QuestMainWindow::reportSubject() const {
    return card_->reportSubject(*TblSbj, *tblRslt);
}

QString QuestMainWindow::answeredText(int answered) const {
    // Only the exact number of items counts as complete. With 100 items, 37 answers go through
    // answeredFormat, while 100 read "Тест завершен (100)" or, without completeCount, just "Тест
    // завершен".
    if (answered != program_.shape.items)
        return text::format(program_.answeredFormat, {answered});
    return program_.completeCount ? text::format(QStringLiteral("Тест завершен (%d)"), {answered})
                                  : QStringLiteral("Тест завершен");
}

bool QuestMainWindow::loadDspSettings() { return program_.dspSettings(settingsTable()); }

db::Table* QuestMainWindow::settingsTable() const {
    return tblFont && tblFont->isOpen() ? tblFont.get() : nullptr;
}

QStringList QuestMainWindow::itemTexts() const {
    QStringList items;
    tblQstn->forEach({program_.screen.itemField}, [&](const QVariantList& r) {
        items << r.value(0).toString();
        return true;
    });
    return items;
}

QString QuestMainWindow::answerWord(int code) const {
    if (program_.answerWord) return program_.answerWord(code);
    // Codes count from 1 and captions from 0. A code without a caption, such as 0 or the blank
    // code above the last answer, gives an empty word, since value() tolerates an index out of
    // range.
    return program_.screen.captions.value(code - 1);
}

// ---- Card index ----------------------------------------------------------------------------------

bool QuestMainWindow::eventFilter(QObject* watched, QEvent* e) {
    // While the window is being destroyed the child widgets compared below may already be gone.
    if (destroying_) return false;
    if ((watched == lblScore || watched == DBRichEdit1->viewport()) &&
               e->type() == QEvent::MouseButtonRelease) {
        showDescription(false);
    }
    return QMainWindow::eventFilter(watched, e);
}

void QuestMainWindow::toggleMarkedRow() {
    try {
        ToggleMarkedRow(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // Marks are not stored in the view: the delegate asks IsMarkedRow for a row when painting it,
    // so a repaint is enough to show the change.
    DBGridDate->viewport()->update();
}

void QuestMainWindow::markRowsOfDate() {
    try {
        MarkRowsOfCurrentDate(*TblSbj, *tblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    DBGridDate->viewport()->update();
}

void QuestMainWindow::filterSubjects() {
    postCard();
    QStringList captions;
    for (QLabel* l : lblPro) captions << l->text();
    RunSubjectFilter(this, *TblSbj, *tblRslt, captions, program_.filterButtons);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    // No row gives -2, since an empty table counts as -1, so rowChanged is bound to redraw.
    // Without this, a filter that leaves the same row current would leave the result part as it
    // was.
    shownNoT_ = -2;
    rowChanged();
}

void QuestMainWindow::undoFilter() {
    UndoSubjectFilter(*TblSbj, *tblRslt);
    refreshCounts();
    updateFilterCommands();
    fillCard();
    shownNoT_ = -2;
    rowChanged();
}

void QuestMainWindow::withSelectedSubjects(const std::function<void()>& window) {
    postCard();
    WithSelectedSubjects(*TblSbj, *tblRslt, window);
    CloseHelpWindows();
    refreshCounts();
    shownNoT_ = -2;
    // RefreshOn was off while the window ran, so scrolling did not redraw the result. It is drawn
    // here directly, from the row that is current again.
    showCurrentResult();
}

void QuestMainWindow::showAnswerDistribution() {
    UnitSpclScl::TSpclSclTest test = distributionTest();
    // The program's own tables, unless its description names others.
    if (test.RsltTable.isEmpty())
        test.RsltTable =
            TestCatalog::row(program_.shape.noTest).resultTable + QStringLiteral(".db");
    if (test.QstnTable.isEmpty()) test.QstnTable = program_.itemTable;
    withSelectedSubjects([&] {
        UnitSpclScl::TFormSpclScl dlg(test, database, *TblSbj, this);
        dlg.exec();
    });
}

UnitSpclScl::TSpclSclTest QuestMainWindow::distributionTest() const {
    return program_.distribution ? program_.distribution() : UnitSpclScl::TSpclSclTest{};
}

void QuestMainWindow::showOptions() {
    TFormOptn dlg(this, settingsTable(), [this] { return loadDspSettings(); }, program_.options);
    if (program_.optionsOverContent) dlg.move(centralWidget()->mapToGlobal(QPoint(0, 0)));
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

// ---- Testing and saving ------------------------------------------------------------------------

void QuestMainWindow::startTesting() {
    postCard();
    if (!CheckTestingAllowed(this)) return;
    const int items = program_.shape.items;
    // Answers begun before anything counted are continued too, never silently blanked.
    const int progress =
        answered_ == 0 && program_.begun && program_.begun(answers_) ? 1 : answered_;
    const TestingStart start = AskTestingStart(this, progress, items, program_.messages.complete,
                                               program_.messages.unfinished, *tblRslt);
    if (start == TestingStart::Stop) return;
    // The screen works on a copy, so answers_ stays as it was until the screen has closed. The
    // count is taken from answered_, not from progress: the 1 that stands for answers merely begun
    // serves the question above and must not reach the screen as an answered item.
    Codes answers = answers_;
    int count = answered_;
    if (start == TestingStart::Afresh) {
        // Nothing of the row's answers counts, so "Выход" waits for every item.
        answers = blankCodes();
        count = 0;
    }
    testingMode_ = true;
    SetCurrentDir(BaseDir);
    count = runTestScreen(answers, true, count);
    SetCurrentDir(ProgramDir);
    answers_ = answers;
    answered_ = count;
    saveAfterTesting();
}

void QuestMainWindow::saveAfterTesting() {
    // Storing can move the result table. With the display off, showCurrentResult returns at once
    // and does not replace answers_ by the contents of some row on the way; the copy below is what
    // gets stored.
    displayOn_ = false;
    const Codes answers = answers_;
    TestingSave save;
    save.hasRow = !tblRslt->isEmpty();
    save.store = [&](SaveAction action) { storeTesting(answers, action == SaveAction::NewRow); };
    save.answersText = [&] {
        // AnswerLines numbers the items from 1, the codes are indexed from 0.
        return AnswerLines(int(answers.size()),
                           [&](int i) { return answerWord(answers[i - 1]); });
    };
    RefreshOn = false;
    SaveTesting(this, save);
    RefreshOn = true;
    displayOn_ = true;
    refreshCounts();
    // This reads answers_ back from the current row, so the window shows what the table holds and
    // not what the screen returned.
    showCurrentResult();
}

void QuestMainWindow::storeTesting(const Codes& answers, bool newRow) {
    SaveRsltRow(*TblSbj, *tblRslt, program_.shape, rowContent(answers), newRow);
}

void QuestMainWindow::newRow() {
    // A row for whoever happens to be current would be a row of the wrong subject.
    if (TblSbj->isEmpty() || !CheckTestingAllowed(this)) return;
    if (program_.messages.newRowNeedsNoFilter && FilterOn) {
        ui::showMessage(this, QStringLiteral("Эта операция возможна только после сброса фильтра"),
                        ui::Icon::Information);
        return;
    }
    postCard();
    // The subject the operator sees chosen may have been deleted from another computer since the
    // card index was read: the row goes to that subject or nowhere, never to another one.
    const int noSbj = TblSbj->asInt(QStringLiteral("NoSbj"));
    try {
        // A second table object reads the subjects afresh, without moving TblSbj or touching its
        // filter.
        db::Table stored(TblSbj->database(), TblSbj->tableName());
        stored.open();
        if (!stored.locate(QStringLiteral("NoSbj"), noSbj)) {
            ui::showMessage(this,
                            QStringLiteral("Испытуемый № %1 больше не найден в картотеке (возможно, "
                                           "удален с другого компьютера). Новое тестирование не "
                                           "создано.")
                                .arg(noSbj),
                            ui::Icon::Error);
            TblSbj->refresh();
            rowReplaced();
            showCurrentResult();
            return;
        }
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    // With RefreshOn off, the scroll signals of the insertion do not redraw a half-made row. The
    // redraw follows below in either case, also after an error.
    RefreshOn = false;
    try {
        NewRsltRow(true, *tblRslt, program_.shape, UnitC0mm0n::AgeToday(*TblSbj));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    rowReplaced();
    showCurrentResult();
}

void QuestMainWindow::deleteRow() {
    // The message that there are no rows is given only without a filter, as rows may merely be
    // hidden by one. In that case CheckRowDeletable decides.
    if (!FilterOn && tblRslt->isEmpty() && !program_.messages.noRows.isEmpty()) {
        ui::showMessage(this, program_.messages.noRows, ui::Icon::Information);
        return;
    }
    if (!CheckRowDeletable(this, *tblRslt)) return;
    const QString question = program_.messages.deletePrefix + DBEditDate->text() +
                             program_.messages.deleteSuffix;
    if (!ui::confirmDeletion(this, question))
        return;
    RefreshOn = false;
    try {
        DeleteRsltRow(*TblSbj, *tblRslt, program_.shape);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RefreshOn = true;
    rowReplaced();
    showCurrentResult();
}

QuestScreenSetup QuestMainWindow::screenSetup() {
    // The fallback for loadSettings goes into a copy, so program_.screen stays as the program
    // described it.
    QuestScreenSetup setup = program_.screen;
    if (!setup.loadSettings) setup.loadSettings = [this] { loadDspSettings(); };
    return setup;
}

Codes QuestMainWindow::blankCodes() const {
    // A negative blankCode means that the blank is the number of codes itself. With coding.codes 4
    // and 100 items this gives 100 codes of 4, which countAnswered does not count. answerCodes,
    // when positive, replaces the number of items as the length.
    const int blank = program_.blankCode >= 0 ? program_.blankCode : program_.coding.codes;
    return Codes(program_.answerCodes > 0 ? program_.answerCodes : program_.shape.items,
                 quint8(blank));
}

int QuestMainWindow::countAnswered(const Codes& codes) const {
    // Three rules in order of precedence: the program's own count, its test of a single code, or
    // the plain range. With coding.codes 4 the range counts 1, 2 and 3, so the codes 1, 4, 3, 0
    // give 2.
    if (program_.progress) return program_.progress(codes);
    int n = 0;
    for (quint8 c : codes)
        n += (program_.isAnswered ? program_.isAnswered(c)
                                  : c >= 1 && c < program_.coding.codes) ? 1 : 0;
    return n;
}

void QuestMainWindow::viewRow() {
    testingMode_ = false;
    // The screen takes its answers by reference, so it gets a copy, which is dropped afterwards:
    // viewing leaves answers_ and the table alone.
    Codes shown = answers_;
    runTestScreen(shown, false, answered_);
    SetCurrentDir(ProgramDir);
}

int QuestMainWindow::runTestScreen(Codes& answers, bool testing, int answeredCount) {
    QuestScreen screen(this, *tblQstn, screenSetup(), answers, testing, answeredCount);
    screen.exec();
    // Only a testing may change the count; after viewing, the caller gets back the number it
    // passed in.
    return testing ? screen.answeredCount() : answeredCount;
}

// ---- Outputs -------------------------------------------------------------------------------------

void QuestMainWindow::exportCardIndex() {
    postCard();
    chartOn_ = false;
    ExportCardIndex(this, *TblSbj, *tblRslt, program_.fileFilters, program_.exportFilter,
                    program_.exportHeader,
                    [this](const QVariantList& row) { return exportRowLine(row); },
                    program_.exportEverySubject);
    chartOn_ = true;
}

void QuestMainWindow::writeResultText() {
    // The refusal comes before the card is stored, and the card before the header is composed, so
    // that the text carries what was just typed. All lines are ready before WriteTextFile is
    // called.
    if (program_.emptyTextRefused && refusedAsEmpty()) return;
    postCard();
    if (!resultSendable()) return;
    QStringList lines = RsltTextHeader(
        program_.textWord.isEmpty() ? program_.folderWord : program_.textWord, textSubject());
    lines << resultTextLines();
    WriteTextFile(this, program_.fileFilters, program_.textFilter, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

bool QuestMainWindow::refusedAsEmpty() { return UnitC0mm0n::RefusedAsEmpty(this, answered_); }

QByteArray QuestMainWindow::exportRowLine(const QVariantList& row) const {
    return program_.exportRowLine(row);
}

QStringList QuestMainWindow::qstnCopyLines() const {
    if (program_.qstnCopy) return program_.qstnCopy(itemTexts());
    return QstnCopyLines(program_.qstnHeading, itemTexts(), program_.qstnAnswers);
}

void QuestMainWindow::writeQstnCopy() {
    QStringList lines;
    // The items are read before WriteTextFile is called, so a database error is reported without a
    // file having been asked for or begun.
    try {
        lines = qstnCopyLines();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    WriteTextFile(this, program_.fileFilters, program_.textFilter, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
}

}  // namespace quest
