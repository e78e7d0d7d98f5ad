/*
 * Runs the battery's main window: the card index, the current subject's testings with one
 * instrument, a bar chart of the scales and an editable history. start() opens the tables and then
 * sets rowsOpen_; from there a scroll passes through subjectChanged or rowChanged to
 * showBatteryRslt, which stores the pending history, loads the row into record_, scores it and
 * redraws. Code that moves the tables itself clears rowsOpen_ first and refreshes once afterwards.
 * filling_ separates text set by the program from the user's typing, and shownNoT_ ties the memo
 * to its testing, so saveHistory must run before either changes.
 */
#include "UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "SorbekRows.h"
#include "UnitExp1.h"
#include "UnitFilter.h"
#include "UnitNorm.h"
#include "UnitOptn.h"
#include "UnitStat.h"
#include "charts/Charts.h"
#include "db/ErrorText.h"
#include "db/Table.h"
#include "framework/windows/AnswerScreen.h"
#include "framework/windows/CardIndex.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/core/UnitTextFile.h"
#include "framework/windows/Unitslct.h"
#include "help/Help.h"
#include "report/Report.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "ui/Progress.h"

namespace sorbek {

using namespace UnitC0mm0n;

namespace {

const QString kMaxChoice = QStringLiteral("Максимально возможные значения");

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// An invalid date, such as a birth date not filled in, gives an empty string, so the labels and
// the history header stay blank.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    return l;
}

QLabel* value(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray; padding: 1px 3px;"));
    l->setMinimumWidth(90);
    return l;
}

// The face of the button is a single letter or sign, so the hint serves both as tooltip and as the
// name read by accessibility tools.
QToolButton* historyButton(QWidget* parent, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setMinimumSize(28, 24);
    return b;
}

}  // namespace

TForm13::TForm13(QWidget* parent)
    : QMainWindow(parent),
      startup_(QStringLiteral("SORBEK"), {[] {}, [this] {
                                              // closing_ is set before the save because storing
                                              // the history can make the tables signal again. With
                                              // it set, subjectChanged and rowChanged return at
                                              // once and no longer redraw a window that is going
                                              // away.
                                              closing_ = true;
                                              saveHistory();
                                          }}) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("ПСИХОДИАГНОСТИКА ПОСТТРАВМАТИЧЕСКОГО СТРЕССА"));
    buildWindow();
    buildMenus();
    resize(1240, 800);
}

TForm13::~TForm13() = default;

void TForm13::buildWindow() {
    auto* ground = new QWidget(this);
    setCentralWidget(ground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(205, 220, 240));
    setPalette(pal);
    auto* grid = new QGridLayout(ground);

    // Card index.
    auto* cardBox = new QGroupBox(QStringLiteral("Картотека"), ground);
    auto* cv = new QVBoxLayout(cardBox);
    DBGridSbj = new QTableView(cardBox);
    DBGridSbj->setObjectName(QStringLiteral("DBGridSbj"));
    DBGridSbj->setAccessibleName(QStringLiteral("Картотека"));
    auto* findRow = new QHBoxLayout;
    EditFind = new QLineEdit(cardBox);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    findRow->addWidget(new QLabel(QStringLiteral("Найти"), cardBox));
    findRow->addWidget(EditFind);
    cv->addWidget(DBGridSbj);
    cv->addLayout(findRow);
    grid->addWidget(cardBox, 0, 0, 2, 1);

    // Subject card and testings.
    auto* subjBox = new QGroupBox(QStringLiteral("Испытуемый"), ground);
    auto* sg = new QGridLayout(subjBox);
    LblNmTest = new QLabel(subjBox);
    LblNmTest->setObjectName(QStringLiteral("LblNmTest"));
    LblNmTest->setStyleSheet(QStringLiteral("font: bold 11pt 'Arial'; color: #000080;"));
    DBLblNm = value(subjBox, QStringLiteral("DBLblNm"));
    DBLblNm->setStyleSheet(DBLblNm->styleSheet() + QStringLiteral("font-weight: bold;"));
    lblA = caption(subjBox, QStringLiteral(" Дата рождения "));
    lblB = caption(subjBox, QStringLiteral(" Дата обследования  "));
    lblC = caption(subjBox, QStringLiteral(" Возраст "));
    lblD = caption(subjBox, QStringLiteral(" Пол "));
    DBlblBD = value(subjBox, QStringLiteral("DBlblBD"));
    DBLblDate = value(subjBox, QStringLiteral("DBLblDate"));
    lblAge = value(subjBox, QStringLiteral("lblAge"));
    DBlblSex = value(subjBox, QStringLiteral("DBlblSex"));
    // r counts the grid rows as they are filled: 0 and 1 are the titles, 2 to 5 the card lines, 6
    // to 11 the six attributes, then the testings' title, their grid, the status text and the
    // start button. A line inserted here moves those below it without renumbering.
    int r = 0;
    sg->addWidget(LblNmTest, r++, 0, 1, 2);
    sg->addWidget(DBLblNm, r++, 0, 1, 2);
    for (auto [cap, val] : {std::pair{lblA, DBlblBD}, std::pair{lblB, DBLblDate},
                            std::pair{lblC, lblAge}, std::pair{lblD, DBlblSex}}) {
        sg->addWidget(cap, r, 0);
        sg->addWidget(val, r++, 1);
        // The captions are plain labels without a click signal, so eventFilter catches the mouse
        // on them; a right click copies the caption with its value.
        cap->installEventFilter(this);
    }
    for (int k = 0; k < 6; ++k) {
        lblP[k] = caption(subjBox, QString());
        lblP[k]->setObjectName(QStringLiteral("lblP%1").arg(k + 1));
        cBoxP[k] = value(subjBox, QStringLiteral("cBoxP%1").arg(k + 1));
        lblP[k]->installEventFilter(this);
        sg->addWidget(lblP[k], r, 0);
        sg->addWidget(cBoxP[k], r++, 1);
    }
    auto* rowsTitle = new QLabel(QStringLiteral("Тестирования"), subjBox);
    sg->addWidget(rowsTitle, r++, 0, 1, 2);
    DBGridDate = new QTableView(subjBox);
    DBGridDate->setObjectName(QStringLiteral("DBGridDate"));
    DBGridDate->setAccessibleName(QStringLiteral("Тестирования"));
    DBGridDate->setMinimumHeight(90);
    sg->addWidget(DBGridDate, r++, 0, 1, 2);
    lblInfo = new QLabel(subjBox);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    sg->addWidget(lblInfo, r++, 0, 1, 2);
    pnlStart = BuildStartButton(subjBox);
    pnlStart->setToolTip(QStringLiteral("Щелкните здесь, чтобы запустить тестирование"));
    sg->addWidget(pnlStart, r++, 0, 1, 2);
    // r is 16 here, so r - 3 is row 13, the testings' grid, which takes the spare height. Adding
    // or removing a row below the grid means changing the 3.
    sg->setRowStretch(r - 3, 1);
    grid->addWidget(subjBox, 0, 1, 2, 1);

    // Chart.
    auto* chartBox = new QGroupBox(QStringLiteral("Шкалы"), ground);
    auto* chv = new QVBoxLayout(chartBox);
    Chart1 = new charts::PagedBarChart(14, chartBox);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRange(0, 100, 6);
    Chart1->setMinimumHeight(260);
    auto* compRow = new QHBoxLayout;
    lblSubScl = new QLabel(QStringLiteral("      Шкалы"), chartBox);
    lblSubScl->installEventFilter(this);
    cBoxComp = new QComboBox(chartBox);
    cBoxComp->setObjectName(QStringLiteral("cBoxComp"));
    cBoxComp->setAccessibleName(QStringLiteral("По отношению к"));
    compRow->addWidget(lblSubScl);
    compRow->addStretch(1);
    compRow->addWidget(new QLabel(QStringLiteral("По отношению к"), chartBox));
    compRow->addWidget(cBoxComp, 1);
    lblSclInfo = new QLabel(chartBox);
    lblSclInfo->setObjectName(QStringLiteral("lblSclInfo"));
    lblSclInfo->setWordWrap(true);
    lblSclInfo->setAlignment(Qt::AlignCenter);
    lblSclInfo->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid gray;"));
    lblSclInfo->hide();
    // Watched as well, so that a left click on the text closes it and brings the comparison list
    // back.
    lblSclInfo->installEventFilter(this);
    chv->addWidget(Chart1, 1);
    chv->addLayout(compRow);
    chv->addWidget(lblSclInfo);
    grid->addWidget(chartBox, 0, 2);

    // History.
    auto* histBox = new QGroupBox(QStringLiteral("История ПТСР"), ground);
    auto* hv = new QVBoxLayout(histBox);
    auto* hb = new QHBoxLayout;
    btnBlnk = historyButton(histBox, QStringLiteral("Б"), QStringLiteral("Чистый бланк"));
    btnSendF = historyButton(histBox, QStringLiteral("Ф"), QStringLiteral("Послать в файл"));
    btnSendP = historyButton(histBox, QStringLiteral("П"), QStringLiteral("Печать"));
    btnW0 = historyButton(histBox, QStringLiteral("+"), QStringLiteral("Увеличить окно"));
    btnW1 = historyButton(histBox, QStringLiteral("-"), QStringLiteral("Уменьшить окно"));
    BtnSave = historyButton(histBox, QStringLiteral("С"), QStringLiteral("Сохранить"));
    for (QToolButton* b : {btnBlnk, btnSendF, btnSendP, btnW0, btnW1, BtnSave}) hb->addWidget(b);
    hb->addStretch(1);
    DBMemoM = new QPlainTextEdit(histBox);
    DBMemoM->setObjectName(QStringLiteral("DBMemoM"));
    DBMemoM->setAccessibleName(QStringLiteral("История ПТСР"));
    hv->addLayout(hb);
    hv->addWidget(DBMemoM, 1);
    grid->addWidget(histBox, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 6);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);

    connect(pnlStart, &QPushButton::clicked, this, &TForm13::startTesting);
    connect(DBMemoM, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText emits textChanged just as typing does. Without this test, showing a row
        // would mark its history as edited and enable the save button.
        if (!filling_) setHistorySaved(false);
    });
    connect(BtnSave, &QToolButton::clicked, this, &TForm13::saveHistoryButton);
    connect(btnBlnk, &QToolButton::clicked, this, &TForm13::emptyHistoryForm);
    connect(btnSendF, &QToolButton::clicked, this, &TForm13::historyToFile);
    connect(btnSendP, &QToolButton::clicked, this, &TForm13::historyToPrinter);
    // The enlarged state is a minimum height: the layout has to give the memo at least 266 pixels,
    // and the 0 set by the other button hands the height back to the row stretches.
    connect(btnW0, &QToolButton::clicked, this, [this] { DBMemoM->setMinimumHeight(266); });
    connect(btnW1, &QToolButton::clicked, this, [this] { DBMemoM->setMinimumHeight(0); });
    connect(cBoxComp, &QComboBox::activated, this, &TForm13::chooseComparison);
    connect(Chart1, &charts::PagedBarChart::barClicked, this, &TForm13::selectBar);
}

void TForm13::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Печать опросника..."), this, &TForm13::openGuide);
    file->addAction(QStringLiteral("Выйти"), this, &QWidget::close);

    QMenu* res = bar->addMenu(QStringLiteral("Результаты"));
    res->addAction(QStringLiteral("Просмотр результатов ..."), this, &TForm13::viewResults);
    res->addAction(QStringLiteral("Сравнительная статистика..."), this, [this] {
        // The history is stored first, so that the statistics window reads tables that already
        // hold what was typed here.
        saveHistory();
        if (!AskSampleRule(this, noTest_)) return;
        TFormStat dlg(this, database_, keys_, noTest_, *tblsbj, SampleRule);
        dlg.exec();
        // The dialog may have changed the process's current directory, so it is put back to
        // ProgramDir, as after the other dialogs of this window.
        SetCurrentDir(ProgramDir);
    });
    res->addAction(QStringLiteral("Распределение ответов..."), this, &TForm13::showDistribution);
    QMenu* send = res->addMenu(QStringLiteral("Послать результы"));
    send->addAction(QStringLiteral("на принтер"), this, &TForm13::historyToPrinter);
    send->addAction(QStringLiteral("в файл"), this, &TForm13::historyToFile);
    res->addAction(QStringLiteral("Удалить тестирование"), this, &TForm13::deleteTesting);

    QMenu* card = bar->addMenu(QStringLiteral("Картотека"));
    card->addAction(QStringLiteral("Экспорт картотеки..."), this, &TForm13::exportCardIndex);
    // Stays empty at this point: the menus are built in the constructor, before the database is
    // open, and openTables fills this submenu once the card index exists.
    mnSort_ = card->addMenu(QStringLiteral("Сортировка"));
    card->addAction(QStringLiteral("Фильтрация..."), this, &TForm13::filterCardIndex);
    card->addAction(QStringLiteral("Сбросить фильтры"), this, &TForm13::resetFilter);

    QMenu* norms = bar->addMenu(QStringLiteral("Нормы"));
    norms->addAction(QStringLiteral("Редактор норм..."), this, [this] {
        saveHistory();
        // The list's item 0 is the comparison with the maximum, so the norm's position in the
        // table is one less: item 3 passes 2, and no chosen norm passes -1.
        TFormNorm dlg(this, database_, keys_, noTest_, *tblsbj, cBoxComp->currentIndex() - 1);
        dlg.exec();
        SetCurrentDir(ProgramDir);
        // The editor may have added, removed or renamed norms, so the list is read again. That
        // also returns the comparison to the maximum, and the chart is redrawn to match.
        fillNormChoice();
        showScaleChart();
    });

    QMenu* options = bar->addMenu(QStringLiteral("Опции"));
    options->addAction(QStringLiteral("Представление..."), this, [this] {
        TFormOptn dlg(this, database_, curExp_, noTest_, screen_);
        dlg.exec();
        SetCurrentDir(ProgramDir);
    });

    QMenu* helpMenu = bar->addMenu(QStringLiteral("Помощь"));
    helpMenu->addAction(QStringLiteral("С чего начать?"), this, [this] { help(2); });
}

// ---- Start-up and close ------------------------------------------------------------------------

bool TForm13::start(const QString& startParam) {
    // Set inside the callback, which returns no result of its own. It separates a database that
    // opened for a test number this window doesn't know from one that didn't open; in the first
    // case openTables is never reached.
    bool unknown = false;
    const bool opened = OpenProgram(startup_, this, startParam, database_, [&] {
        noTest_ = ParamNoTest;
        curExp_ = ptsd::noExpOfTest(noTest_);
        if (curExp_ < 0) {
            unknown = true;
            return;
        }
        openTables();
    });
    if (!opened) return false;
    if (unknown) {
        // Another test's number would write that test's status and settings.
        ui::showMessage(this,
                        QStringLiteral("Программа не проводит тест № %1. Тестирование невозможно.")
                            .arg(noTest_),
                        ui::Icon::Error);
        // No tables were opened on this path, so there is no current subject to hand over.
        startup_.close(nullptr);
        return false;
    }
    // The keys come before the first display: the number of bars, the scoring and the count of
    // items are all taken from keys_.
    keys_ = BuildScaleKeys(curExp_);
    LblNmTest->setText(ptsd::instrument(curExp_).shortName);
    loadScreenSettings();
    const QString title = ptsd::instrument(curExp_).title;
    setWindowTitle(QString(title).replace(u'\r', u' '));
    for (int k = 0; k < 6; ++k)
        lblP[k]->setText(tblDpsNm->asString(QStringLiteral("Fld%1").arg(k + 1)) + u' ');
    fillNormChoice();
    // Scroll signals that came while the tables were being opened were ignored. From here they are
    // let through, so locating the last subject and testing can already redraw; the explicit calls
    // below cover the case where locating moves nothing.
    rowsOpen_ = true;
    startup_.locateSubject(this, *tblsbj);
    startup_.locateResult(*TblRslt);
    subjectChanged();
    rowChanged();
    return true;
}

void TForm13::openTables() {
    OpenSubjectTables(database_, QStringLiteral("ptsdRslt.DB"), this, tblsbj, TblRslt);
    // The results table holds rows of several instruments. The filter leaves those of the running
    // one, so "no rows" in this window means no testing with this instrument, even if the subject
    // has others.
    TblRslt->setFilter(QStringLiteral("NoExp=%1").arg(curExp_));
    TblRslt->setFiltered(true);
    tblNorm = std::make_unique<db::Table>(database_, QStringLiteral("ptsdNorm3.db"), this);
    tblNorm->setFilter(ptsd::normFilter(curExp_));
    tblNorm->setFiltered(true);
    tblNorm->open();
    tblDpsNm = std::make_unique<db::Table>(database_, QStringLiteral("dpsName.DB"), this);
    tblDpsNm->open();
    tblDpsVal = std::make_unique<db::Table>(database_, QStringLiteral("ProGroup3.db"), this);
    tblQstn = std::make_unique<db::Table>(database_, QStringLiteral("ptsdQstn.db"), this);
    tblQstn->setFilter(ptsd::qstnFilter(curExp_));
    tblQstn->setFiltered(true);
    tblQstn->open();
    tblOptn = std::make_unique<db::Table>(database_, QStringLiteral("ptsdOptn.db"), this);
    tblOptn->open();

    // The callback stores the history for the card index. By the time it runs the tables may
    // already stand on another row, which saveHistory allows for through shownNoT_.
    sbjIndex_ = new SubjectCardIndex(DBGridSbj, EditFind, tblsbj.get(), [this] { saveHistory(); }, this);
    sbjIndex_->enableMultiSelection();
    const QList<QAction*> sorts = sbjIndex_->addSortCommands(mnSort_, QStringLiteral("Рег. номер"));
    Q_UNUSED(sorts);
    BindTableGrid(DBGridDate, TblRslt.get(), {{QStringLiteral("Date"), QStringLiteral("Дата")}},
                  [this] { saveHistory(); });
    // The delegate asks for Slct by grid row, not by the table's current record, so marks are
    // drawn for rows that are not selected too.
    DBGridDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return TblRslt->valueAt(row, QStringLiteral("Slct")).toBool(); }, this));
    WireResultRows(DBGridDate, [this] { toggleRowMark(); }, [] { return nullptr; });
    // Connected last, and while rowsOpen_ is still false on the first start, so the handlers don't
    // run before keys_ and the settings are loaded.
    connect(tblsbj.get(), &db::Table::afterScroll, this, &TForm13::subjectChanged);
    connect(TblRslt.get(), &db::Table::afterScroll, this, &TForm13::rowChanged);
}

void TForm13::loadScreenSettings() {
    // An empty or short options record gives the defaults (never a page of no items).
    screen_ = ptsd::DefaultScreenSettings(curExp_);
    try {
        if (tblOptn->locate(QStringLiteral("NoRec"), ptsd::optnRecordNo(curExp_))) {
            const QByteArray b = tblOptn->asBytes(QStringLiteral("SclScrVal"));
            if (b.size() >= ptsd::kOptnSize) {
                const ptsd::OptnRecord rec = ptsd::OptnRecord::fromBytes(b);
                if (rec.screenSettings[9] >= 1) screen_ = rec.screenSettings;
            }
        }
    } catch (const db::Error&) {
        ui::showMessage(this, QStringLiteral("Не удалось загрузить. Ошибка чтения."),
                        ui::Icon::Information);
    }
}

void TForm13::closeEvent(QCloseEvent* e) {
    // Runs before the base class handles the event, while the tables still exist and stand on the
    // current subject and testing. The close is not refused here, whatever startup_ does.
    startup_.close(tblsbj.get(), TblRslt.get());
    QMainWindow::closeEvent(e);
}

// ---- Record changes and the display ------------------------------------------------------------

void TForm13::subjectChanged() {
    // Both flags matter: rowsOpen_ is false while this class moves the tables itself, and closing_
    // stays true once the window shuts down. A refresh during either would read rows in the middle
    // of a change.
    if (!rowsOpen_ || closing_) return;
    showSubjectCard();
    showSubjectAttributes();
    // Another subject brings another set of testings, so the result side is refreshed here too and
    // doesn't depend on the results table sending its own scroll signal.
    rowChanged();
}

void TForm13::rowChanged() {
    if (!rowsOpen_ || closing_) return;
    showBatteryRslt();
}

void TForm13::showSubjectCard() {
    const bool any = !tblsbj->isEmpty();
    DBLblNm->setText(any ? tblsbj->asString(QStringLiteral("FIO")) : QString());
    DBlblBD->setText(any ? dateText(tblsbj->asDate(QStringLiteral("BDay"))) : QString());
    DBlblSex->setText(any ? tblsbj->asString(QStringLiteral("Sex")) : QString());
}

void TForm13::showSubjectAttributes() {
    for (int k = 0; k < 6; ++k)
        cBoxP[k]->setText(u' ' + (tblsbj->isEmpty() ? QString()
                                                    : SubjectAttribute(*tblsbj, k + 1, *tblDpsVal)));
}

QString TForm13::ageText() const {
    // The age is that on the day of the testing, not today's. Without a testing there is no such
    // day and the text is empty, which fillHistoryForm takes as its cue to use the current date.
    if (TblRslt->isEmpty()) return QString();
    return ptsd::AgeYearsText(TblRslt->asDate(QStringLiteral("Date")),
                              tblsbj->asDate(QStringLiteral("BDay")));
}

void TForm13::showBatteryRslt() {
    // Must stay first: the memo still holds the previous testing's text and shownNoT_ still names
    // that testing. After the lines below, the text could no longer be matched to its row.
    saveHistory();
    selectedBar_ = -1;
    const bool rows = !TblRslt->isEmpty();
    shownNoT_ = rows ? TblRslt->asInt(QStringLiteral("NoT")) : 0;
    // Without a testing the record is zeroed, so no answers of the previous subject are left to be
    // scored, charted or copied into a new testing.
    record_ = rows ? LoadRsltValues(*TblRslt) : ptsd::SclScrRecord{};
    DBLblDate->setText(rows ? dateText(TblRslt->asDate(QStringLiteral("Date"))) : QString());
    lblAge->setText(ageText());
    filling_ = true;
    if (rows)
        DBMemoM->setPlainText(TblRslt->asString(QStringLiteral("Discr")));
    else
        fillHistoryForm(false);
    filling_ = false;
    // The scales are computed again from the answer codes, not taken from the slots saved in the
    // row, so the chart follows the current keys.
    result_ = ComputeBatteryScales(keys_, record_.answerCodes);
    showScaleChart();
    setHistorySaved(true);
}

// Draws the chart from result_, record_ and the chosen norm, and puts the window back to its plain
// state with the scale text hidden and the comparison list visible. barValues_ is rebuilt here and
// then read by selectBar and resultTextLines, so call this after changing the row or the norm.
void TForm13::showScaleChart() {
    lblSclInfo->hide();
    cBoxComp->show();
    const int answered = record_.answeredItems;
    barValues_.clear();
    QList<QColor> colours;
    // Slot 0, the subscales 1 to lastSub and three more slots: with lastSub 3 there are 7 bars,
    // numbered 0 to 6. The same bound appears as lastSub + 3 where it is the last index.
    const int values = keys_.lastSub + 4;
    for (int i = 0; i < values; ++i) {
        double v = 0;
        bool normed = false;
        // With no answers each bar stays at 0, which also keeps an empty result from being
        // compared with a norm or given a percentile.
        if (answered > 0) {
            std::optional<double> p;
            // The choice is made bar by bar. A scale with no norm, or one for which NormPercentile
            // gives no value, falls back to the comparison with the maximum, so one chart can hold
            // both kinds; green marks a percentile and blue the fallback.
            if (hasNorm_[i])
                p = NormPercentile(result_.scaleSlots[i].value100(), norm_.rows[0][i], norm_.rows[1][i]);
            normed = p.has_value();
            v = normed ? *p : MaxComparison(keys_, result_, i, answered);
        }
        // v is a share, the axis runs from 0 to 100: a percentile of 0.84 draws a bar of 84.
        barValues_ << v * 100;
        const bool sel = i == selectedBar_;
        colours << (normed ? (sel ? rgb(51, 204, 51) : QColor(0, 0x80, 0))
                           : (sel ? rgb(0, 204, 255) : rgb(0, 48, 196)));
    }
    Chart1->setData(barLabels(), barValues_, colours);
    // Showing a row writes nothing: Summ is the saved count.
    if (!TblRslt->isEmpty()) {
        lblInfo->setText(QStringLiteral("Выполнено заданий\n%1 из %2").arg(answered).arg(keys_.items));
        lblInfo->setStyleSheet(answered < keys_.items ? QStringLiteral("color: #800000; font: bold 10pt 'Arial';")
                                                      : QStringLiteral("color: rgb(0,108,0); font: bold 10pt 'Arial';"));
    } else {
        lblInfo->setText(QStringLiteral("Обследования не проводились"));
        lblInfo->setStyleSheet(QStringLiteral("color: #800000; font: bold 10pt 'Arial';"));
    }
}

QStringList TForm13::barLabels() const {
    QStringList labels;
    for (int i = 0; i < keys_.lastSub + 4; ++i) labels << keys_.abbr.value(i).trimmed();
    return labels;
}

void TForm13::fillNormChoice() {
    cBoxComp->clear();
    cBoxComp->addItem(kMaxChoice);
    // Names are added in table order, so the norm at table position k is list item k + 1.
    // chooseComparison relies on that, so the list must not be sorted or filtered separately.
    for (tblNorm->first(); !tblNorm->isEmpty() && !tblNorm->eof(); tblNorm->next())
        cBoxComp->addItem(tblNorm->asString(QStringLiteral("NName")));
    if (!tblNorm->isEmpty()) tblNorm->first();
    // The combo box emits activated for a user's choice and not for setCurrentIndex, so
    // chooseComparison doesn't run here and the norm flags are cleared by hand. The caller redraws
    // the chart.
    hasNorm_.fill(false);
    cBoxComp->setCurrentIndex(0);
}

void TForm13::chooseComparison(int index) {
    if (index <= 0) {
        hasNorm_.fill(false);
        showScaleChart();
        return;
    }
    tblNorm->first();
    // Item 3 goes to the first norm and moves on by 2. A shorter move means the table has fewer
    // norms than the list shows; the emptiness test is needed for item 1, where a move of 0
    // succeeds even without a record.
    if (tblNorm->moveBy(index - 1) != index - 1 || tblNorm->isEmpty()) return;
    // Read into a local record, so that a failed read or conversion leaves norm_ and hasNorm_ as a
    // matching pair.
    ptsd::NormRows n;
    try {
        if (!ptsd::NormRows::fromBytes(tblNorm->asBytes(QStringLiteral("NValue")), &n)) return;
    } catch (const db::Error&) {
        return;  // the previous comparison stays
    }
    norm_ = n;
    // Slots past the last bar get no norm even when the record holds one, so hasNorm_ covers the
    // same range as the chart.
    for (int s = 0; s < ptsd::kSlotCount; ++s) hasNorm_[s] = s <= keys_.lastSub + 3 && norm_.hasNorm(s);
    showScaleChart();
}

void TForm13::selectBar(int index) {
    if (index < 0 || index > keys_.lastSub + 3) return;
    // A second click on the same bar ends the selection, and showScaleChart then hides the text
    // and brings the list back.
    if (index == selectedBar_) {
        selectedBar_ = -1;
        showScaleChart();
        return;
    }
    // Comes before the text is set, because it hides lblSclInfo and shows cBoxComp; called after
    // the lines below it would undo them.
    showScaleChart();
    selectedBar_ = index;
    // Tests whether a percentile exists, not how large it is: an optional holding 0.0 still counts
    // as true. The conditions match those of the chart, so the text names a percentile exactly
    // where the bar shows one.
    const bool withP = cBoxComp->currentIndex() > 0 && hasNorm_[index] &&
                       NormPercentile(result_.scaleSlots[index].value100(), norm_.rows[0][index],
                                      norm_.rows[1][index]);
    QString text = ScaleValueText(keys_, result_.scaleSlots, index, true, barValues_.value(index), withP);
    lblSclInfo->setText(text.replace(u'\r', u'\n'));
    lblSclInfo->show();
    cBoxComp->hide();
}

// ---- History -----------------------------------------------------------------------------------

QString TForm13::historyText() const { return DBMemoM->toPlainText(); }

void TForm13::setHistorySaved(bool saved) {
    historySaved_ = saved;
    BtnSave->setEnabled(!saved);
}

void TForm13::fillHistoryForm(bool full) {
    // Callers may already have filling_ set and go on changing the memo afterwards, so the earlier
    // value is restored and not simply false. historyToFile depends on this when it puts the kept
    // text back.
    const bool was = filling_;
    filling_ = true;
    if (!full) {
        DBMemoM->setPlainText(EmptyHistoryLines().join(u'\n'));
    } else {
        HistoryCard c;
        c.shortName = ptsd::instrument(curExp_).shortName;
        c.fio = tblsbj->asString(QStringLiteral("FIO"));
        c.noSbj = tblsbj->asInt(QStringLiteral("NoSbj"));
        c.birth = dateText(tblsbj->asDate(QStringLiteral("BDay")));
        c.sex = tblsbj->asString(QStringLiteral("Sex"));
        // The age at testing if a testing is shown, otherwise the age today.
        c.ageText = lblAge->text().isEmpty()
                        ? ptsd::AgeYearsText(QDate::currentDate(), tblsbj->asDate(QStringLiteral("BDay")))
                        : lblAge->text();
        c.today = dateText(QDate::currentDate());
        for (int k = 0; k < 6; ++k) {
            c.attrCaptions << lblP[k]->text();
            c.attrValues << cBoxP[k]->text();
        }
        // The header goes in front of the text already in the memo, so a second full call would
        // add a second header. Callers keep the text beforehand and restore it when they have
        // taken the lines.
        DBMemoM->setPlainText(HistoryHeaderLines(c).join(u'\n') + u'\n' + DBMemoM->toPlainText());
    }
    filling_ = was;
}

void TForm13::saveHistory() {
    // With nothing pending the call costs nothing, so the other methods make it freely before they
    // leave the row, open a dialog or read the tables.
    if (historySaved_) return;
    // Marked saved first: the post below shows the row again, which must not save once more.
    historySaved_ = true;
    const QString text = DBMemoM->toPlainText();
    try {
        // The text belongs to the testing it was shown with, even when a search or a sort has
        // already moved the card index on.
        if (shownNoT_ > 0) {
            if (!TblRslt->isEmpty() && TblRslt->asInt(QStringLiteral("NoT")) == shownNoT_) {
                StoreHistory(*TblRslt, text);
            } else {
                // A second table object on the same data finds the testing by its number and
                // leaves the visible grid where it is. If 17 was shown and the grid has moved to
                // 18, the text still goes to 17; if 17 no longer exists, nothing is written.
                db::Table row(database_, QStringLiteral("ptsdRslt.DB"));
                row.open();
                if (row.locate(QStringLiteral("NoT"), shownNoT_)) StoreHistory(row, text);
            }
        }
    } catch (const db::Error& e) {
        setHistorySaved(false);
        ui::error(this, e.message());
        return;  // the text stays in the memo, unsaved
    }
    // The flag was set above without touching the button; this call disables it as well.
    setHistorySaved(true);
}

void TForm13::saveHistoryButton() {
    // A subject without testings has no row to take the text. The testing save is run without its
    // screen instead: it offers to store a row with the current record and the memo as its
    // history.
    if (TblRslt->isEmpty())
        runBatteryTesting(false);
    else
        saveHistory();
}

void TForm13::emptyHistoryForm() {
    if (ui::showMessage(this,
                        QStringLiteral("Бланк истории ПТСР будет заменен на исходный, содержащий только "
                                       "анкетные данные.\r\nВсе введенные Вами данные будут утерены.\r\n"
                                       "Щелкните по кнопке [Х] на панели истории, если после замены, Вы "
                                       "все-таки передумаете, или по кнопке [V] - для подтверждения "
                                       "замены.\r\nЗаменить?"),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No, {},
                        QMessageBox::No) == QMessageBox::Yes) {
        // The form is filled with filling_ set, so textChanged doesn't mark it; the next line does
        // so explicitly. The row itself is changed at the next save, not here.
        fillHistoryForm(false);
        setHistorySaved(false);
    }
    DBMemoM->setFocus();
}

QStringList TForm13::resultTextLines() const {
    // Takes the bars as last drawn, so the lines agree with the chart on screen, including the
    // comparison chosen in the list.
    QVector<double> bars(barValues_.begin(), barValues_.end());
    QVector<bool> withP;
    for (int i = 0; i < keys_.lastSub + 4; ++i)
        withP << (cBoxComp->currentIndex() > 0 && hasNorm_[i] &&
                  NormPercentile(result_.scaleSlots[i].value100(), norm_.rows[0][i], norm_.rows[1][i]));
    return ResultTextLines(keys_, result_.scaleSlots, cBoxComp->currentText(), bars, withP,
                           record_.answeredItems);
}

void TForm13::historyToFile() {
    saveHistory();
    SaveNameRule rule;
    rule.overwriteQuestion = QStringLiteral("Файл %1 уже существует! Перезаписать ?");
    const QString name = AskSaveFileName(this, QStringLiteral("Text|*.txt|Все файлы|*.*"), 1, rule);
    SetCurrentDir(ProgramDir);
    if (name.isEmpty()) return;
    // The memo serves as workspace for composing the file's text. The user's own text is kept, the
    // header is added, the lines are taken and the text is put back, all with filling_ set so the
    // history doesn't count as edited.
    const QString kept = DBMemoM->toPlainText();
    filling_ = true;
    fillHistoryForm(true);
    QStringList lines = DBMemoM->toPlainText().split(u'\n');
    // A testing without answers gives a file of the header and history alone.
    if (record_.answeredItems > 0) lines += resultTextLines();
    DBMemoM->setPlainText(kept);
    filling_ = false;
    TextFileWriter out(name);
    bool ok = out.open();
    if (!ok) {
        ui::error(this, QStringLiteral("Ошибка открытия файла"));
        return;
    }
    for (const QString& l : lines) out.line(l);
    // Writing errors are tested once, at the commit, and not after each line.
    if (!out.commit())
        ui::error(this, QStringLiteral("Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске."));
}

namespace {

// What the printout holds: 0 the history with the chart, 1 the chart with the value lines.
int PrintChoice = 0;

// "Выберете, что печатать"; false (the choice as it was) when closed without "Ок".
bool AskPrintChoice(QWidget* owner) {
    QDialog dlg(owner);
    dlg.setWindowTitle(QStringLiteral("Выберете, что печатать"));
    auto* v = new QVBoxLayout(&dlg);
    auto* box = new QGroupBox(QStringLiteral(" Печатать "), &dlg);
    auto* bv = new QVBoxLayout(box);
    auto* history = new QRadioButton(QStringLiteral("Историю ПТСР и гистограмму результатов"), box);
    auto* chart = new QRadioButton(QStringLiteral("Гистограмму результатов"), box);
    bv->addWidget(history);
    bv->addWidget(chart);
    (PrintChoice == 1 ? chart : history)->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("Ок"), &dlg);
    v->addWidget(box);
    v->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Changed on "Ок" alone, so the choice lasts for the run and is preselected the next time,
    // while a closed dialog leaves it untouched.
    PrintChoice = chart->isChecked() ? 1 : 0;
    return true;
}

}  // namespace

void TForm13::historyToPrinter() {
    if (record_.answeredItems < 1) {
        ui::showMessage(this, QStringLiteral("Пустое множество результатов"), ui::Icon::Information);
        return;
    }
    if (!AskPrintChoice(this)) return;
    saveHistory();
    QStringList lines;
    // Lines are composed for the history printout only. For the chart printout the list stays
    // empty, and printout takes the value lines itself.
    if (PrintChoice == 0) {
        const QString kept = DBMemoM->toPlainText();
        filling_ = true;
        fillHistoryForm(true);
        lines = DBMemoM->toPlainText().split(u'\n');
        lines += resultTextLines();
        DBMemoM->setPlainText(kept);
        filling_ = false;
    }
    report::Report rep;
    printout(rep, lines);
    rep.preview(this, QStringLiteral("Печать"));
}

void TForm13::printout(report::Report& rep, const QStringList& history) const {
    rep.setTitle(ptsd::instrument(curExp_).shortName);
    rep.addText(DBLblNm->text(), {12, true});
    rep.addText(DBlblBD->text() + QStringLiteral(" г.р.     Возраст ") + lblAge->text() +
                QStringLiteral("       Дата обследования ") + DBLblDate->text());
    rep.addSpace(3);
    rep.addChart(Chart1->chart(), 70);
    report::TextStyle centre;
    centre.align = Qt::AlignHCenter;
    rep.addText(QStringLiteral("относительно \"") + cBoxComp->currentText() + u'"', centre);
    rep.addSpace(3);
    if (PrintChoice == 1) {
        QStringList values;
        for (int i = 0; i <= keys_.lastSub + 3; ++i) values << resultTextLines().value(4 + i);
        rep.addText(values.join(u'\n'));
    } else {
        rep.addText(history.join(u'\n'));
    }
}

// ---- Testing -----------------------------------------------------------------------------------

QStringList TForm13::itemTexts() const {
    QStringList texts;
    tblQstn->forEach({QStringLiteral("NoQ")}, [&](const QVariantList& row) {
        texts << row.value(0).toString();
        // Returns false once the wanted number is reached, which ends the walk: with 3 items the
        // third text is added and then 3 < 3 stops it. A shorter table gives a shorter list.
        return texts.size() < keys_.items;
    });
    return texts;
}

void TForm13::filterCardIndex() {
    saveHistory();
    // Filtering moves the card index many times. With rowsOpen_ false those moves don't redraw,
    // and one refresh follows when the dialog has closed, with or without a filter.
    rowsOpen_ = false;
    TFormFilter dlg(this, database_, *tblsbj, curExp_, noTest_, sbjFilterOn_);
    dlg.exec();
    SetCurrentDir(ProgramDir);
    rowsOpen_ = true;
    subjectChanged();
}

void TForm13::resetFilter() {
    if (!sbjFilterOn_) return;
    saveHistory();
    sbjFilterOn_ = false;
    tblsbj->setFiltered(false);
    subjectChanged();
}

void TForm13::startTesting() {
    if (sbjFilterOn_) {
        ui::showMessage(this,
                        QStringLiteral("Тестирование невозможно при работующем фильтре.\rСбросьте Фильтр "
                                       "(см. Главное меню\\Картотека)"),
                        ui::Icon::Information);
        return;
    }
    if (tblsbj->isEmpty() || !CheckTestingAllowed(this)) return;
    // Marking the text as unsaved makes the next call write it even if it wasn't edited, so the
    // shown testing holds the memo's text before the answers are changed.
    setHistorySaved(false);
    saveHistory();
    const bool rows = !TblRslt->isEmpty();
    const int answered = record_.answeredItems;
    const QString date = DBLblDate->text();
    if (!rows || answered == 0) {
        // SaveChoice is 0 where a new testing begins and 1 where the shown row is carried on. A
        // row that exists without answers is carried on, so an interrupted start doesn't have to
        // leave a blank row behind.
        SaveChoice = rows ? 1 : 0;
        record_ = ptsd::SclScrRecord{};
    } else if (answered >= keys_.items) {
        const auto b = ui::showMessage(
            this,
            QStringLiteral("Тестирование от ") + date +
                QStringLiteral(" завершено.\rВы хотите начать повторное тестирование?\r\rДа - "
                               "повторное тестирование\rНет - редактирование"),
            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Cancel) return;
        SaveChoice = b == QMessageBox::Yes ? 0 : 1;
        // The answers are cleared for a repeat and kept for editing, where the screen opens with
        // them. Cancel returns before this, with record_ unchanged.
        if (b == QMessageBox::Yes) record_ = ptsd::SclScrRecord{};
    } else {
        const auto b = ui::showMessage(
            this,
            QStringLiteral("Тестирование от ") + date +
                QStringLiteral(" не завершено.\rВы хотите продолжить это тестирование (Да) или "
                               "начать новое (Нет) ?"),
            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (b == QMessageBox::Cancel) return;
        SaveChoice = b == QMessageBox::Yes ? 1 : 0;
        if (b == QMessageBox::No) record_ = ptsd::SclScrRecord{};
    }
    runBatteryTesting(true);
}

void TForm13::viewResults() {
    if (TblRslt->isEmpty()) return;
    // The screen gets a copy, so nothing done while viewing reaches record_, which the chart and
    // the printout use.
    ptsd::SclScrRecord shown = record_;
    TFormExp1 screen(this, curExp_, true, shown, itemTexts(), screen_);
    PrepareTestScreen(&screen, kViewFrame);
    screen.exec();
}

bool TForm13::runBatteryTesting(bool showScreen) {
    // Only the path without a screen needs this test here, as startTesting has already refused to
    // run under a filter.
    if (!showScreen && sbjFilterOn_) {
        ui::showMessage(this, QStringLiteral("Тестирование невозможно. Сбросьте Фильтр."),
                        ui::Icon::Information);
        return false;
    }
    if (tblsbj->isEmpty() || !CheckTestingAllowed(this)) return false;
    // The screen works on a copy. record_ is not assigned from it: after the save, showBatteryRslt
    // loads the row again, so discarded answers vanish and stored ones come back from the table.
    ptsd::SclScrRecord rec = record_;
    if (showScreen) {
        CurRsltSumm = TblRslt->isEmpty() ? 0 : TblRslt->asInt(QStringLiteral("Summ"));
        CurRsltDate = DBLblDate->text();
        SetCurrentDir(BaseDir);
        TFormExp1 screen(this, curExp_, false, rec, itemTexts(), screen_);
        PrepareTestScreen(&screen, kViewFrame);
        screen.exec();
        SetCurrentDir(ProgramDir);
    }
    // The scale values go with the answers they come from.
    const BatteryResult scored = ComputeBatteryScales(keys_, rec.answerCodes);
    rec.answeredItems = AnsweredItems(keys_, rec.answerCodes);
    rec.scaleSlots = scored.scaleSlots;

    BatteryRowData data;
    data.noExp = curExp_;
    data.noSbj = tblsbj->asInt(QStringLiteral("NoSbj"));
    data.birth = tblsbj->asDate(QStringLiteral("BDay"));
    data.items = keys_.items;
    data.record = rec;
    data.history = DBMemoM->toPlainText();

    TestingSave save;
    save.hasRow = !TblRslt->isEmpty();
    save.store = [&](SaveAction action) {
        // The save dialog decides whether a row is added or the current one overwritten. data is
        // complete before SaveTesting is called, and the references stay valid because the dialog
        // finishes within this method.
        SaveBatteryRow(*tblsbj, *TblRslt, noTest_, action == SaveAction::NewRow, data);
    };
    save.answersText = [&] {
        return AnswerLines(keys_.items, [&](int i) {
            const int c = rec.answerCodes[i];
            // Codes count from 1 and 0 means no answer: code 3 takes label 2, code 0 gives an
            // empty string.
            return c ? ptsd::itemAnswerLabels(curExp_, i).value(c - 1).simplified() : QString();
        });
    };
    save.help = [this] { help(2); };
    // Storing a row moves the results table. A redraw at that moment would replace the memo and
    // the record halfway through the save, so signals are held back until it is over.
    rowsOpen_ = false;
    const SaveAction done = SaveTesting(this, save);
    rowsOpen_ = true;
    SetCurrentDir(ProgramDir);
    showSubjectCard();
    showBatteryRslt();
    // True for both ways of storing, false when the testing was discarded; the early returns above
    // also give false.
    return done != SaveAction::Discard;
}

void TForm13::deleteTesting() {
    if (TblRslt->isEmpty()) return;
    if (!ui::confirmDeletion(this, QStringLiteral("Удалить запись от ") + DBLblDate->text() + QStringLiteral(" ?")))
        return;
    try {
        rowsOpen_ = false;
        DeleteBatteryRow(*tblsbj, *TblRslt, noTest_);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    // Set after the catch, so a failed deletion also leaves the window responding to scrolls.
    rowsOpen_ = true;
    // Text still pending for the deleted testing finds no row with its number in saveHistory and
    // is dropped, not stored with the neighbouring testing.
    showBatteryRslt();
}

void TForm13::toggleRowMark() {
    saveHistory();
    try {
        ToggleRowMark(*TblRslt);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    // The mark is painted by the delegate from the table's data, so the grid has to be told to
    // repaint.
    DBGridDate->viewport()->update();
}

// ---- Export ------------------------------------------------------------------------------------

void TForm13::exportCardIndex() {
    saveHistory();
    const std::optional<ExportSubjects> scope = AskExportSubjects(this, *tblsbj, 17);
    if (!scope) return;
    SaveNameRule rule;
    rule.overwriteQuestion = QStringLiteral("Файл %1 уже существует! Перезаписать ?");
    const QString name = AskSaveFileName(this, QStringLiteral("Text|*.txt|Все файлы|*.*"), 1, rule);
    SetCurrentDir(ProgramDir);
    if (name.isEmpty()) return;
    // A separate table object is read for the export, so the testings' grid keeps its current row.
    db::Table rows(database_, QStringLiteral("ptsdRslt.DB"));
    rows.setFilter(QStringLiteral("NoExp=%1").arg(curExp_));
    rows.setFiltered(true);
    TextFileWriter out(name);
    if (!out.open()) {
        ui::error(this, QStringLiteral("Ошибка открытия файла"));
        return;
    }
    const int options = ExportOptionCount(curExp_);
    // Shown only when the export takes more than a second; "Отмена" drops the file.
    ui::Progress progress(this, QStringLiteral("Запись файла..."), 0);
    bool cancelled = false;
    try {
        rows.open();
        // True when the export is just the current subject, with no marked subjects involved. Then
        // the header carries no count; an export of 12 ends its header with "Export 12".
        const bool one = !scope->whole && scope->only.size() == 1 &&
                         scope->only.first() == tblsbj->asInt(QStringLiteral("NoSbj")) &&
                         SlctSbj.isEmpty();
        QString header = LblNmTest->text() + QStringLiteral("Export ");
        const int count = scope->whole ? tblsbj->recordCount() : scope->only.size();
        if (!one) header += QString::number(count);
        out.line(header);
        progress.setMaximum(count);
        int done = 0;
        ForEachCardSample(*tblsbj, ExportCardFields(), rows, {QStringLiteral("Date"), QStringLiteral("SclScrVal")},
                          scope->filter(), [&](const SampleSubject& s) {
                              QStringList f;
                              // The subject's line gives the first card field, the number of
                              // testings, the second field with an asterisk, then the rest, joined
                              // by "~". A subject with 2 testings is followed by 2 lines, each
                              // with the date and one answer per item.
                              f << ExportValue(s.card.value(0)) << QString::number(s.rows.size())
                                << ExportField(s.card.value(1).toString()) + u'*';
                              for (int i = 2; i < s.card.size(); ++i) f << ExportValue(s.card.value(i));
                              out.line(f.join(u'~'));
                              for (const QVariantList& row : s.rows) {
                                  const ptsd::SclScrRecord rec =
                                      ptsd::SclScrRecord::fromBytes(row.value(1).toByteArray());
                                  QString line = ExportValue(row.value(0));
                                  for (int k = 1; k <= keys_.items; ++k)
                                      line += u'~' + ExportAnswerText(curExp_, rec.answerCodes[k], options);
                                  out.line(line);
                              }
                              // A step lets the window answer, which costs more than a subject.
                              cancelled = ++done % 128 == 0 && !progress.advance(done);
                              return !cancelled;
                          });
    } catch (const db::Error& e) {
        // The progress window is closed before the message, which would otherwise appear along
        // with it.
        progress.close();
        out.cancel();
        ui::error(this, e.message());
        return;
    }
    progress.close();
    if (cancelled) {
        out.cancel();
        return;
    }
    if (!out.commit())
        ui::error(this, QStringLiteral("Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске."));
}

// ---- Others ------------------------------------------------------------------------------------

void TForm13::showDistribution() {
    saveHistory();
    using namespace UnitSpclScl;
    BatterySpclSclShape shape;
    shape.noTest = noTest_;
    shape.noExp = curExp_;
    shape.items = keys_.items;
    shape.options = ptsd::instrument(curExp_).options;
    const bool des = curExp_ == ptsd::kDes;
    // The dissociation scale has one scale of all its items; the others their subscales.
    shape.scales = des ? 1 : keys_.lastSub;
    // The longest subscale sets the common row length of the key table.
    for (int s = 1; s <= keys_.lastSub; ++s) shape.keySlots = std::max<int>(shape.keySlots, keys_.rows[s].size());
    if (des) shape.keySlots = keys_.items;
    for (int sc = 1; sc <= shape.scales; ++sc) {
        const QVector<KeyEntry>& row = keys_.rows[des ? 0 : sc];
        // Shorter scales are filled up with 0, so each takes keySlots entries: with scales of 3
        // and 5 items the first is stored as three items and two zeros, and the second starts at
        // position 5.
        for (int j = 0; j < shape.keySlots; ++j) shape.key.push_back(j < row.size() ? row[j].item : 0);
        shape.abbr << keys_.abbr.value(des ? 0 : sc).trimmed();
    }
    static const TColor kColours[11] = {Rgb(128, 0, 0), Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(0, 128, 0),
                                        Rgb(0, 0, 255), Rgb(128, 0, 128), Rgb(255, 0, 0),   Rgb(128, 128, 0),
                                        Rgb(255, 255, 0), Rgb(0, 128, 0), Rgb(0, 0, 255)};
    static const TColor kDesColours[11] = {Rgb(196, 0, 0), Rgb(255, 0, 0),   Rgb(255, 128, 0), Rgb(255, 225, 0),
                                           Rgb(0, 196, 0), Rgb(0, 255, 0),   Rgb(0, 0, 196),   Rgb(0, 128, 255),
                                           Rgb(0, 210, 255), Rgb(196, 0, 255), Rgb(255, 0, 255)};
    // Both colour tables have 11 entries, so an instrument with more than 11 options needs longer
    // ones.
    for (int o = 0; o < shape.options; ++o) {
        shape.optColors << (des ? kDesColours[o] : kColours[o]);
        shape.optCaptions << (des ? ptsd::percentLabels().value(o)
                                  : curExp_ == ptsd::kBdi ? QString::number(o)
                                                          : ptsd::answerLabels(4).value(o).trimmed());
    }
    shape.groupEnabled = !des;
    // Adds up the items of the instruments before this one: if instruments 0 and 1 had 10 and 20
    // items, instrument 2 would start after 30.
    for (int e = 0; e < curExp_; ++e) shape.itemRecordOffset += ptsd::instrument(e).items;
    // Copied so that the answer function holds the number itself and not the window.
    const int exp = curExp_;
    shape.answerText = [exp](int item, int code) {
        // Codes count from 1 in steps of ten percent: code 1 reads " 0%" and code 4 reads " 30%".
        if (exp == ptsd::kDes) return text::format(QStringLiteral(" %d"), {(code - 1) * 10}) + u'%';
        return ptsd::itemAnswerLabels(exp, item).value(code - 1).simplified();
    };
    if (curExp_ == ptsd::kBdi)
        shape.itemHeading = [](int item) { return QStringLiteral("Группа №") + QString::number(item); };
    TSpclSclTest test = BatterySpclScl(shape);
    test.ShowHelp = [this] { help(23); };
    TFormSpclScl dlg(test, database_, *tblsbj, this);
    dlg.exec();
    SetCurrentDir(ProgramDir);
}

void TForm13::help(int context) {
    ShowHelpTopic(noTest_, ProgramDir, context);
    SetCurrentDir(ProgramDir);
}

void TForm13::openGuide() {
    const QString path = ProgramDir + QStringLiteral("/t-pril.pdf");
    // Tested here so that a missing guide gets its own message instead of a failed attempt to open
    // it.
    if (!QFile::exists(path)) {
        ui::showMessage(this, QStringLiteral("Текст руководства не найден. Печать невозможна."),
                        ui::Icon::Information);
        return;
    }
    help::openGuidePdf(this, ProgramDir, QStringLiteral("t-pril"));
}

bool TForm13::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        // The event type was tested just above, which is what makes this cast valid.
        auto* me = static_cast<QMouseEvent*>(e);
        if (watched == lblSclInfo && me->button() == Qt::LeftButton) {
            // Clearing the selection before the redraw returns the bar to its normal colour along
            // with hiding the text.
            selectedBar_ = -1;
            showScaleChart();
            return true;
        }
        if (watched == lblSubScl && me->button() == Qt::LeftButton) {
            showScaleChart();
            return true;
        }
        // A right click on a caption copies the line to the clipboard, for example "Пол" with its
        // value after a dash. True ends the handling there; clicks that match nothing go on to the
        // base class.
        if (me->button() == Qt::RightButton) {
            const std::pair<QLabel*, QLabel*> card[] = {
                {lblA, DBlblBD}, {lblB, DBLblDate}, {lblC, lblAge}, {lblD, DBlblSex}};
            for (auto [cap, val] : card)
                if (watched == cap) {
                    QApplication::clipboard()->setText(cap->text() + QStringLiteral(" - ") + val->text());
                    return true;
                }
            for (int k = 0; k < 6; ++k)
                if (watched == lblP[k]) {
                    QApplication::clipboard()->setText(lblP[k]->text() + QStringLiteral("  - ") +
                                                       cBoxP[k]->text());
                    return true;
                }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace sorbek
