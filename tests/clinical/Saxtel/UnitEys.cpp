/*
 * Runs the main window of the questionnaire: it describes the program to QuestMainWindow and adds
 * the type shape, the paged score chart and the descriptions. showResult scores the current
 * answers into result_ and looks up the type's text; the chart, the descriptions, the text lines
 * and the report then read those stored values. So showResult has to run after the answers change,
 * before any of them is used. The chart also depends on page_, raw_ and selected_, and the methods
 * that change these finish by calling drawChart, except resultChanged, which just clears the
 * selection.
 */
#include "UnitEys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "SaxtelReport.h"
#include "SaxtelRows.h"
#include "SaxtelText.h"
#include "UnitExp.h"
#include "UnitOptn.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "text/ColorsGui.h"

namespace saxtel {

using namespace UnitC0mm0n;

namespace {

const QString kMf = QStringLiteral("ОЦЕНКА ЧЕРТ МУЖЕСТВЕННОСТИ-ЖЕНСТВЕННОСТИ");

// The array starts zeroed, so a list shorter than kSlots leaves the remaining slots at 0, the
// blank code. Codes beyond kSlots are ignored.
Answers toAnswers(const quest::Codes& codes) {
    Answers a{};
    for (int k = 0; k < kSlots && k < codes.size(); ++k) a[k] = codes[k];
    return a;
}

quest::Codes toCodes(const Answers& a) { return quest::Codes(a.begin(), a.end()); }

quest::QuestProgram saxtelProgram() {
    quest::QuestProgram p;
    p.shape = RowShape();
    p.coding = {2, 0};
    p.blankCode = 0;
    p.answerCodes = kSlots;
    // Progress is counted in answered pages, not in filled slots, since one page can hold up to
    // three choices.
    p.progress = [](const quest::Codes& codes) { return AnsweredPages(toAnswers(codes)); };
    p.folderWord = QStringLiteral("Saxtel");
    p.textWord = QStringLiteral("ПДО");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("saxtelQstn.DB");
    p.guide = QStringLiteral("Saxtel/SaxtelHB");
    p.fileFilters = QStringLiteral("ПДО|*.saxtel|Text|*.txt");
    // These two numbers follow the order of the pairs in fileFilters, the export format first and
    // plain text second, so a change in that order has to be made here too.
    p.exportFilter = 1;
    p.textFilter = 2;
    p.exportHeader = QStringLiteral("ПДОExport");
    p.exportEverySubject = true;
    p.rawScoreGrid = false;
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    p.answeredFormat = QStringLiteral("Вып. заданий - %d");
    const QString file = QStringLiteral("Файл"), send = QStringLiteral("Послать результаты"),
                  printer = QStringLiteral("Принтер");
    quest::QuestMenuTexts& m = p.menu;
    m.fileMenu = m.sendFile = m.rsltSendFile = file;
    m.send = m.rsltSend = send;
    m.sendPrinter = m.rsltSendPrinter = printer;
    m.qstnCopy = QStringLiteral("Копировать опросник...");
    m.view = QStringLiteral("Просмотр записи ...");
    m.viewPopup = QStringLiteral("Просмотр записи");
    m.distribution = false;
    m.sortNumber = QStringLiteral("Регистрационный номер");
    // The first letter of the refusal is a Latin T, as the program has always shown it.
    p.messages.complete = QStringLiteral(
        "Tестирование завершено.\r\nДля повторного тестирования щелкните по кнопке +\r\n");
    p.messages.deletePrefix = QStringLiteral("Тест от ");
    p.help = {1, 6, 8, 7};
    p.readAnswers = [](const db::Table& rslt) { return toCodes(ReadAnswers(rslt)); };
    p.exportRowLine = ExportRowLine;
    // A slot of 0 holds no statement and is shown as an empty word, not as a zero.
    p.answerWord = [](int code) { return code > 0 ? QString::number(code) : QString(); };
    return p;
}

}  // namespace

// ---- The type's shape ---------------------------------------------------------------------

TypeShape::TypeShape(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ShapeTP"));
    setFrameShape(QFrame::Box);
    setMinimumSize(90, 56);
    // The shadow label is created first because later siblings are stacked above earlier ones;
    // lblTP1 must lie on top of it.
    lblTP2 = new QLabel(this);
    lblTP2->setObjectName(QStringLiteral("lblTP2"));
    lblTP1 = new QLabel(this);
    lblTP1->setObjectName(QStringLiteral("lblTP1"));
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    for (QLabel* l : {lblTP1, lblTP2}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // The labels cover the whole frame, so without this they could take the clicks meant for
        // mousePressEvent.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    lblTP1->setStyleSheet(QStringLiteral("color: white;"));
    lblTP2->setStyleSheet(QStringLiteral("color: #004000;"));
    // The shadow repeats the same letters and gets no name of its own; setLetters gives the name
    // to the frame.
    lblTP2->setAccessibleName(QString());
    setLetters(QString());
}

void TypeShape::setLetters(const QString& letters) {
    // One or two letters count as a diagnosis to show. An empty or longer string clears both
    // labels and turns the frame white.
    const bool shown = letters.size() == 1 || letters.size() == 2;
    lblTP1->setText(shown ? letters : QString());
    lblTP2->setText(shown ? letters : QString());
    setAccessibleName(shown ? letters : QString());
    setStyleSheet(shown ? QStringLiteral("QFrame#ShapeTP { background: #008000; }")
                        : QStringLiteral("QFrame#ShapeTP { background: white; }"));
}

void TypeShape::mousePressEvent(QMouseEvent*) { emit clicked(); }

void TypeShape::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    lblTP1->setGeometry(rect());
    // The shift of 2 pixels right and down makes the second label look like a shadow of the first.
    lblTP2->setGeometry(rect().translated(2, 2));
}

// ---- The window ---------------------------------------------------------------------------

TFormEys::TFormEys(QWidget* parent) : QuestMainWindow(saxtelProgram(), parent) {
    BtnTxtWidth = kStartBtnTxtWidth;

    // Full or raw scores on the type chart, a checked pair before the row commands.
    mnFullScores = new QAction(QStringLiteral("Показать полные баллы"), this);
    mnRawScores = new QAction(QStringLiteral("Показать сырые баллы"), this);
    for (QAction* a : {mnFullScores, mnRawScores}) a->setCheckable(true);
    mnFullScores->setChecked(true);
    mnRslt->insertAction(mnRsltRows, mnFullScores);
    mnRslt->insertAction(mnRsltRows, mnRawScores);
    // Triggered comes after the action has flipped its mark, so choosing the entry that is already
    // checked switches to the other one: full scores on, one click, isChecked is false and raw
    // scores are shown. The setChecked calls in showRawScores do not emit triggered, so there is
    // no loop.
    connect(mnFullScores, &QAction::triggered, this,
            [this] { showRawScores(!mnFullScores->isChecked()); });
    connect(mnRawScores, &QAction::triggered, this,
            [this] { showRawScores(mnRawScores->isChecked()); });

    // The rows' popup also sends the result.
    QMenu* send = new QMenu(QStringLiteral("Послать результаты"), pmenuRslt);
    send->addAction(mnSendtoF);
    send->addAction(mnSendtoPrnt);
    pmenuRslt->insertMenu(mnAddTest, send);

    // The type's shape and label over the result rows.
    auto* typeRow = new QHBoxLayout;
    ShapeTP = new TypeShape(Panel4);
    lblType = new QLabel(Panel4);
    lblType->setObjectName(QStringLiteral("lblType"));
    lblType->setAlignment(Qt::AlignCenter);
    QFont f = lblType->font();
    f.setBold(true);
    lblType->setFont(f);
    typeRow->addWidget(ShapeTP);
    typeRow->addWidget(lblType, 1);
    resultsGrid()->addLayout(typeRow, 1, 0, 1, 2);
    connect(ShapeTP, &TypeShape::clicked, this, &TFormEys::shapeClicked);
}

// Defaulted here, where db/Table.h is included, because destroying the table held by TblType needs
// its complete type.
TFormEys::~TFormEys() = default;

void TFormEys::buildDisplay() {
    TblType = std::make_unique<db::Table>(database, QStringLiteral("saxtelTypes.DB"), this);
    TblType->open();

    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    pcScale = new QTabBar(displayArea);
    pcScale->setObjectName(QStringLiteral("pcScale"));
    pcScale->addTab(QStringLiteral("Основные типы"));
    pcScale->addTab(QStringLiteral("Доп. шкалы"));
    pcScale->addTab(QStringLiteral("Спец. шкалы"));
    pcScale->setExpanding(false);
    bar->addWidget(pcScale, 1);
    btnHlpType = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                            QStringLiteral("btnHlpType"));
    bar->addWidget(btnHlpType);
    v->addLayout(bar);
    Chart1 = new charts::PagedBarChart(kTypes, displayArea);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Шкалы"));
    Chart1->setMinimumHeight(220);
    Chart1->chart()->setBackgroundBrush(text::fromBgr(PanelColor));
    v->addWidget(Chart1, 1);
    // Connected after the tabs and the chart exist, because adding the first tab already changes
    // the current index and would call setChartPage too early.
    connect(pcScale, &QTabBar::currentChanged, this, &TFormEys::setChartPage);
    connect(Chart1, &charts::PagedBarChart::barClicked, this, &TFormEys::barClicked);
    connect(btnHlpType, &QToolButton::clicked, this, [this] { showHelp(10); });

    PnlScl->setText(QStringLiteral("  Описание факторов"));
    NmScale->hide();
    lblScore->hide();
    DBRichEdit1->setStyleSheet(QStringLiteral("color: black;"));
}

QString TFormEys::subjectSex() const {
    // With no subject the sex is an empty string, which goes to ScoreAndDiagnose as it is, and no
    // field is read from an empty table.
    return TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
}

// Scores the answers it is given and leaves result_ alone, so building a row's content does not
// disturb the result on screen.
quest::RowContent TFormEys::rowContent(const quest::Codes& answers) const {
    const Answers a = toAnswers(answers);
    return RowContentOf(a, ScoreAndDiagnose(a, subjectSex()));
}

void TFormEys::showResult() {
    result_ = ScoreAndDiagnose(toAnswers(answers()), subjectSex());
    // Cleared before the lookup, so that with no diagnosis, a missing record or a database error
    // the previous type's text does not stay behind.
    typeText_.clear();
    typeName_.clear();
    const int record = result_.diagnosis.record;
    try {
        if (record > 0 && TblType->locate(QStringLiteral("NoType"), record)) {
            typeText_ = TblType->asString(QStringLiteral("Type"));
            typeName_ = TblType->asString(QStringLiteral("TypeNM"));
        }
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    const QString& letters = result_.diagnosis.letters;
    ShapeTP->setLetters(letters);
    lblType->setText(
        TypeLabel(result_.diagnosis).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    drawChart();
}

void TFormEys::resultChanged() {
    // There is one selected bar for each chart page, and -1 means none. A bar chosen for the old
    // result should not stay marked on the new one.
    for (int& s : selected_) s = -1;
}

void TFormEys::showRawScores(bool raw) {
    raw_ = raw;
    mnRawScores->setChecked(raw);
    mnFullScores->setChecked(!raw);
    drawChart();
}

void TFormEys::setChartPage(int page) {
    page_ = std::clamp(page, 0, 2);
    // Changing the tab emits currentChanged and calls this method again. page_ is already set by
    // then, so the inner call finds the index equal and goes no deeper.
    if (pcScale->currentIndex() != page_) pcScale->setCurrentIndex(page_);
    drawChart();
}

void TFormEys::drawChart() {
    // Can be reached before buildDisplay has made the chart or while charts are off; the state is
    // kept and nothing is drawn.
    if (!chartsOn() || !Chart1) return;
    const ScoreArray& R = result_.scores.raw;
    const ScoreArray& F = result_.scores.full;
    const ScaleLimits& L = result_.limits;
    QStringList labels;
    values_.clear();
    colours_.clear();
    const bool answered = answeredCount() > 0;
    // Gives the raw score as a share of the scale's maximum: 6 out of 12 is 50. A maximum of 0
    // gives 0 instead of a division by zero.
    auto percent = [&](int i) { return L.max[i] != 0 ? R[i] * 100.0 / L.max[i] : 0.0; };
    if (page_ == 0) {
        for (int i = 1; i <= kTypes; ++i) {
            labels << ScaleAbbr(i);
            values_ << std::abs(raw_ ? R[i] : F[i]);
            // The colour depends on the full score even while raw scores are shown, so switching
            // the view changes the heights but not which types are marked. The constants are read
            // blue first: 0x800000 is a dark blue.
            colours_ << text::fromBgr(F[i] < TypeThreshold(i) ? 0x800000 : 0xF0CAA6);
        }
    } else {
        // Scales are numbered from 1 through all three pages; the second page shows 12 to 22 and
        // the third goes from 23 to kScales. barClicked uses the same starting numbers.
        const int first = page_ == 1 ? 12 : 23, last = page_ == 1 ? 22 : kScales;
        for (int i = first; i <= last; ++i) {
            labels << ScaleAbbr(i).trimmed();
            values_ << percent(i);
            colours_ << text::fromBgr(result_.colour[i]);
        }
    }
    // With no answers the labels and bars stay in place, but at zero height, whatever the scoring
    // returned.
    if (!answered) {
        for (double& v : values_) v = 0;
    }
    const int sel = selected_[page_];
    // Done last so that white overrides the score colour. The size check covers a selection that
    // the current page has no bar for.
    if (sel >= 0 && sel < colours_.size()) colours_[sel] = Qt::white;
    Chart1->setData(labels, values_, colours_);
    // The axis limit is the same for raw and full scores, so the two views can be compared by eye.
    // The extra half unit keeps a full bar off the edge, and the third page goes below zero for
    // negative percentages.
    if (page_ == 0)
        Chart1->setRange(0, result_.typeAxisMax + 0.5);
    else if (page_ == 1)
        Chart1->setRange(0, 100.5);
    else
        Chart1->setRange(-100.5, 100.5);
    charts::setWholeNumberLabels(Chart1->axisY(), 10);
}

void TFormEys::describe(const QString& caption, const QString& text, int scrollTo) {
    PnlScl->setText(caption);
    DBRichEdit1->setPlainText(text);
    showDescription(true);
    QTextCursor c(DBRichEdit1->document());
    // The cursor goes to the end first, so that the way back to scrollTo scrolls upwards and
    // leaves the wanted line near the top of the view. A scrollTo of -1, from a heading that was
    // not found, becomes 0.
    c.movePosition(QTextCursor::End);
    DBRichEdit1->setTextCursor(c);
    c.setPosition(std::max(0, scrollTo));
    DBRichEdit1->setTextCursor(c);
    DBRichEdit1->ensureCursorVisible();
}

void TFormEys::barClicked(int index) {
    if (answeredCount() <= 0 || index < 0 || index >= values_.size()) return;
    // A second click on the selected bar closes its description. The bar stays selected, so a
    // third click opens the description again.
    if (selected_[page_] == index && descriptionShown()) {
        showDescription(false);
        return;
    }
    selected_[page_] = index;
    drawChart();
    if (page_ == 0) {
        QString name, text;
        try {
            // Bars count from 0 and types from 1, so the first bar looks up type 1. If the lookup
            // fails, the description opens with an empty name and text.
            if (TblType->locate(QStringLiteral("NoType"), index + 1)) {
                name = TblType->asString(QStringLiteral("TypeNM"));
                text = TblType->asString(QStringLiteral("Type"));
            }
        } catch (const db::Error& e) {
            reportDbError(e);
        }
        describe(QStringLiteral(" ") + name, text, 0);
        return;
    }
    const int scale = (page_ == 1 ? 12 : 23) + index;
    const QString& text = page_ == 1 ? result_.extraText : result_.specialText;
    // Scales 19 and 20, bars 7 and 8 of the second page, share one section and so one heading. For
    // the others the search text stops before the score, as in "КОНФОРМНОСТЬ (Ко", because the
    // score differs from result to result.
    const QString heading = scale == 19 || scale == 20
                                ? kMf
                                : ScaleName(scale) + QStringLiteral(" (") + ScaleAbbr(scale);
    // The position is found after the line ends are shortened, since the text editor counts a line
    // break as one character. Searching the original text would put the cursor one place too far
    // for each line above the heading.
    const QString plain = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    describe(QStringLiteral(" ") + (scale == 19 || scale == 20 ? kMf : ScaleName(scale)), plain,
             int(plain.indexOf(heading)));
}

void TFormEys::shapeClicked() {
    const int n = int(result_.diagnosis.letters.size());
    // The same lengths that setLetters shows, so a blank white shape does not respond to a click.
    if (n != 1 && n != 2) return;
    describe(QStringLiteral(" ") + typeName_, typeText_, 0);
}

QStringList TFormEys::resultTextLines() const { return ResultTextLines(result_, typeText_); }

QStringList TFormEys::qstnCopyLines() const {
    QStringList fields{QStringLiteral("field0")};
    for (int s = 1; s <= kMaxStatements; ++s) fields << QStringLiteral("field%1").arg(s);
    QList<TopicText> topics;
    tblQstn->forEach(fields, [&](const QVariantList& row) {
        TopicText t;
        t.title = row.value(0).toString();
        // Takes all the statement fields of every topic, including the empty ones, which
        // QstnCopyLines leaves out.
        for (int s = 1; s <= kMaxStatements; ++s) t.statements << row.value(s).toString();
        topics << t;
        return true;
    });
    return QstnCopyLines(topics);
}

void TFormEys::printReport() {
    postCard();
    // The report takes raw_ as well, so it follows the choice between raw and full scores made for
    // the chart.
    TFormRep rep(reportSubject(), result_, raw_, typeText_);
    rep.preview(this);
}

void TFormEys::showOptions() {
    TFormOptn dlg(this, settingsTable());
    dlg.exec();
    // Puts the working directory back to ProgramDir, whatever happened to it while the dialog was
    // open.
    SetCurrentDir(ProgramDir);
}

int TFormEys::runTestScreen(quest::Codes& answers, bool testing, int answeredCount) {
    // Must come before the screen is built, because the TFormExp constructor reads its fonts and
    // colours from CurDspSettings.
    loadDspSettings();
    // The screen works on this copy. View mode returns the count it was given and leaves the
    // caller's answers untouched; testing mode copies the answers back however the screen was
    // closed, so an unfinished test keeps its ticks.
    Answers a = toAnswers(answers);
    TFormExp screen(this, *tblQstn, a, testing);
    screen.exec();
    if (!testing) return answeredCount;
    answers = toCodes(a);
    return AnsweredPages(a);
}

}  // namespace saxtel
