/*
 * Fits the shared questionnaire window to this test: one function fills in the texts, codings and
 * callbacks handed to the base class, and the overrides build and refresh the result display. A
 * refresh turns the current answers into scores, the scores into a code, and both into grid cells,
 * labels, hexagon and charts. The scores, the code and the congruence list are kept as members,
 * because clicks, the text file, the report and the statistics read them later. Types count from 1
 * in the scoring but from 0 in grid columns and highlights, and the type chart holds its bars in
 * reverse order.
 */
#include "UnitEys.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "GavrelCharts.h"
#include "GavrelReport.h"
#include "GavrelRows.h"
#include "GavrelText.h"
#include "framework/windows/QuestOutputs.h"
#include "UnitStat.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/SampleStats.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitOptn.h"
#include "text/Format.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace gavrel {

using namespace UnitC0mm0n;

namespace {

const QColor kTypeBar = ToQColor(0x808000);
const QColor kTypeLit = ToQColor(0xC0DCC0);
// Indexed by code length minus one, so codes of one, two and three letters get different colours.
const QColor kCongrBar[3] = {ToQColor(0x808000), ToQColor(0x000080), ToQColor(0x008080)};
const QColor kCongrLit = ToQColor(0xFFFFFF);
constexpr int kCongrPage = 13;
// The type-description help file (HelpFileNames entry -2).
constexpr int kTypeHelp = -2;

// The test screen and the options' model: panels 1.5 times the caption width high and a third
// of it wider than high, h apart.
constexpr double kHeightRatio = 0.6 / 0.4;
// For a caption width of 100 the height is 150 and the width 150 + 33 = 183; the third is cut to a
// whole number.
int panelWidth(int w, int h) { return h + w / 3; }

// Both the live result and the row content pass through this conversion, so the two read answers
// alike.
Answers toAnswers(const quest::Codes& codes) {
    return quest::CodesToArray<kItemCount>(codes, kNoAnswer);
}

// The result is passed to the base constructor, before this window's own members exist. That is
// why the lambdas here capture nothing; a new callback must not rely on the window either.
quest::QuestProgram gavrelProgram() {
    quest::QuestProgram p;
    p.shape = rowShape();
    p.coding = respCoding();
    p.folderWord = QStringLiteral("Gavrel");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("hollQstn.db");
    p.guide = QStringLiteral("Gavrel/GavrelHB");
    p.fileFilters = QStringLiteral("Text|*.txt|Gavrel|*.hld|Все файлы|*.*");
    p.exportHeader = QStringLiteral("GavrelExport");
    // Every subject of the scope gets its line, one without rows too.
    p.exportEverySubject = true;
    // The headers run in type order, the order in which showResult fills the cells.
    for (int t = 1; t <= kTypeCount; ++t) p.gridHeaders << typeName(t).left(3);
    // Captions and panel names run in parallel, and the key settings below count them from 1: 1 is
    // "Да", 2 is "Нет".
    p.screen.captions = {QStringLiteral("Да"), QStringLiteral("Нет")};
    p.screen.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlNo")};
    p.screen.heightRatio = kHeightRatio;
    p.screen.panelWidth = panelWidth;
    // Left presses "Нет" and Right "Да" when nothing is pressed.
    p.screen.leftFromNone = 2;
    p.screen.rightFromNone = 1;
    // Item 147, for example, gets the title and instructions of part 3 and the heading
    // "Исследовательский тип".
    p.screen.heading = [](int item) {
        const int part = partOfItem(item);
        return UnitC0mm0n::AnswerScreenSetup::Heading{
            partTitle(part), partLines(part), typeName(typeOfItem(item)) + QStringLiteral(" тип")};
    };
    // The shared texts must be assigned first, since the lines below replace single entries and a
    // later assignment would undo them.
    p.menu = quest::FileMenuTexts();
    p.menu.send = QStringLiteral("Послать результат");
    p.menu.qstnCopy = QStringLiteral("Копировать опросник...");
    p.menu.exit = QStringLiteral("Выход ");
    p.menu.view = QStringLiteral("Просмотр записи ...");
    p.menu.viewPopup = QStringLiteral("Просмотр записи");
    p.menu.sortNumber = QStringLiteral("Регистрационный номер");
    p.messages.complete =
        QStringLiteral("Тестирование завершено.\r\nДля повторного тестирования создайте сначала "
                       "новую запись:\r\nЩелкните по кнопке +.\r\n");
    p.messages.deleteSuffix = QStringLiteral(" удаляется из картатеки. Удалить?");
    p.dspSettings = LoadDspSettings;
    p.completeCount = false;
    p.answeredFormat = QStringLiteral("Вып. заданий - %d");
    p.rowContent = [](const quest::Codes& answers) { return rowContent(toAnswers(answers)); };
    p.exportRowLine = ExportRowLine;
    p.qstnCopy = [](const QStringList& items) { return QstnCopyLines(items); };
    // The reader is built with the same coding as p.coding, so a change to how answers are stored
    // has to reach both.
    p.distribution = [] {
        QStringList abbr;
        for (int t = 1; t <= kTypeCount; ++t) abbr << typeName(t).left(3);
        return UnitSpclScl::GavrelSpclScl(abbr, quest::RespReader(kItemCount, respCoding()));
    };
    return p;
}

}  // namespace

TFormEys::TFormEys(QWidget* parent) : QuestMainWindow(gavrelProgram(), parent) {
    BtnTxtWidth = kStartBtnTxtWidth;
}

// The display pointers are null until this has run, which is why the refresh functions test them
// before use.
void TFormEys::buildDisplay() {
    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(CaptionLabel(QStringLiteral("Код"), displayArea));
    ImgCode = new CodePicture(displayArea);
    top->addWidget(ImgCode);
    connect(ImgCode, &CodePicture::clicked, this, [this] { showTypeHelp(10); });
    lblCooode = new QLabel(displayArea);
    lblCooode->setObjectName(QStringLiteral("lblCooode"));
    QFont bold = lblCooode->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblCooode->setFont(bold);
    // Room for three wide capitals plus 8 pixels keeps a change between shorter and longer codes
    // from shifting the row.
    lblCooode->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("ППП")) + 8);
    // A QLabel has no clicked signal, so presses on the labels are caught in eventFilter.
    lblCooode->installEventFilter(this);
    top->addWidget(lblCooode);
    top->addStretch(1);
    btnHlpType = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                            QStringLiteral("btnHlpType"));
    top->addWidget(btnHlpType);
    v->addLayout(top);
    connect(btnHlpType, &QToolButton::clicked, this, [this] { showHelp(10); });

    pcScale = new QTabWidget(displayArea);
    pcScale->setObjectName(QStringLiteral("pcScale"));
    v->addWidget(pcScale, 1);

    // Horizontal bars, so every type's name stands whole beside its bar; the first type at
    // the top.
    Chart1 = new QChartView(pcScale);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Типы"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->chart()->legend()->hide();
    Chart1->setMinimumHeight(200);
    seriesScl = new QBarSet(QString());
    seriesScl->setColor(kTypeBar);
    seriesScl->setSelectedColor(kTypeLit);
    seriesScl->setLabelColor(Qt::black);
    auto* series = new QHorizontalBarSeries;
    series->append(seriesScl);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    QStringList names;
    // The first category of a horizontal bar chart lies at the bottom, so the names go in from the
    // last type to the first. drawTypeChart must append the scores in the same order.
    for (int t = kTypeCount; t >= 1; --t) names << typeName(t);
    charts::addHorizontalBars(Chart1->chart(), series, names, 0, 40);
    charts::setAxisRange(Chart1->chart(), Qt::Horizontal, 0, 40, 9);
    pcScale->addTab(Chart1, QStringLiteral("Типы"));
    // Turns the bar position back into a type index counted from 0: the bottom bar 0 becomes 5,
    // the top bar 5 becomes 0.
    connect(series, &QAbstractBarSeries::clicked, this,
            [this](int index, QBarSet*) { typeBarClicked(kTypeCount - 1 - index); });

    auto* codePage = new QWidget(pcScale);
    auto* cl = new QHBoxLayout(codePage);
    ImgHex = new HexagonView(codePage);
    cl->addWidget(ImgHex, 0, Qt::AlignVCenter);
    auto* levels = new QVBoxLayout;
    lblHomog = new QLabel(codePage);
    lblHomog->setObjectName(QStringLiteral("lblHomog"));
    lblDiff = new QLabel(codePage);
    lblDiff->setObjectName(QStringLiteral("lblDiff"));
    for (QLabel* l : {lblHomog, lblDiff}) {
        l->setWordWrap(true);
        l->setFont(bold);
        l->installEventFilter(this);
        levels->addWidget(l);
    }
    levels->addStretch(1);
    cl->addLayout(levels, 1);
    pcScale->addTab(codePage, QStringLiteral("Код"));
    connect(ImgHex, &HexagonView::markClicked, this, [this](int t) { showTypeHelp(t + 1); });
    connect(ImgHex, &HexagonView::codeClicked, this, [this] { showTypeHelp(9); });

    auto* congrPage = new QWidget(pcScale);
    auto* gl = new QVBoxLayout(congrPage);
    gl->setContentsMargins(0, 0, 0, 0);
    ChartCongr = new charts::PagedBarChart(kCongrPage, congrPage);
    ChartCongr->setObjectName(QStringLiteral("ChartCongr"));
    ChartCongr->setAccessibleName(QStringLiteral("Конгруэнтность"));
    // The index is shown as a percentage; ending at 105 leaves a little space above a bar of 100.
    ChartCongr->setRange(0, 105, 8);
    ChartCongr->axisY()->setLabelFormat(QStringLiteral("%d"));
    ChartCongr->chart()->legend()->hide();
    gl->addWidget(ChartCongr, 1);
    lblCongr = new QLabel(congrPage);
    lblCongr->setObjectName(QStringLiteral("lblCongr"));
    lblCongr->setWordWrap(true);
    lblCongr->installEventFilter(this);
    lblCongr->hide();
    gl->addWidget(lblCongr);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, congrPage);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    gl->addWidget(ScrollBar1);
    pcScale->addTab(congrPage, QStringLiteral("Конгруэнтность"));
    connect(ChartCongr, &charts::PagedBarChart::barClicked, this, &TFormEys::congruenceBarClicked);
    // The scroll bar's value is a page number, not a bar number. Its range is set in
    // drawCongruence, once the number of pages is known.
    connect(ScrollBar1, &QScrollBar::valueChanged, ChartCongr, &charts::PagedBarChart::setPage);
    pcScale->setCurrentIndex(0);
    Panel4->installEventFilter(this);
}

// The order matters: the code is built from the new scores under the current allScales rule, and
// the drawing functions read only the members set here. The function leaves highlightedType_
// alone, so a lit type stays lit when just the rule has changed.
void TFormEys::showResult() {
    scores_ = CalcGavrelTypes(toAnswers(answers()));
    code_ = BuildGavrelCode(scores_, allScales);
    QStringList cells;
    for (int s : scores_.score) cells << QString::number(s);
    setGridValues(cells);

    // At most the three leading types are marked, and those scoring 0 are left out. With scores
    // 10, 20, 20, 5, 5, 0 the code is ИАР and the marks are types 2, 3 and 1; without a single
    // "Да" nothing is marked.
    QList<int> marked;
    for (int place = 0; place < 3 && scores_.total > 0; ++place)
        if (scores_.score[code_.order[place] - 1] > 0) marked << code_.order[place];
    if (ImgHex) ImgHex->setCode(marked, code_.code);
    if (lblCooode) lblCooode->setText(code_.code);
    if (lblHomog) lblHomog->setText(code_.consistencyText);
    if (lblDiff) lblDiff->setText(code_.differentiationText);
    drawCongruence();
    drawTypeChart();
}

// The two resets differ: type index 0 is the first type, so one type bar remains lit, whereas -1
// means no congruence bar is lit. Nothing is redrawn here.
void TFormEys::resultChanged() {
    highlightedType_ = 0;
    highlightedCongr_ = -1;
}

void TFormEys::drawTypeChart() {
    if (!chartsOn() || !seriesScl) return;
    // The bar set is emptied before refilling; otherwise each refresh would append another run of
    // scores after the old ones.
    seriesScl->remove(0, seriesScl->count());
    for (int t = kTypeCount; t >= 1; --t) seriesScl->append(scores_.score[t - 1]);
    seriesScl->deselectAllBars();
    // The same reversal as for clicks: highlighted type 0 is bar 5, the one at the top.
    seriesScl->selectBar(kTypeCount - 1 - highlightedType_);
}

// Rebuilds the list for the current code and drops the highlight and its text line, since an old
// index could point at a different code in the new list. With no "Да" the list is empty and the
// chart gets no bars.
void TFormEys::drawCongruence() {
    if (!ChartCongr) return;
    congruence_ = scores_.total > 0 ? CongruenceList(code_) : QVector<CongruenceEntry>{};
    highlightedCongr_ = -1;
    lblCongr->hide();
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    for (const CongruenceEntry& e : congruence_) {
        labels << e.code;
        values << e.index;
        // The clamp keeps the colour index within 0..2 whatever the code length; a code of two
        // letters takes index 1.
        colours << kCongrBar[std::clamp(int(e.code.size()), 1, 3) - 1];
    }
    ChartCongr->chart()->setTitle(QStringLiteral("Конгруэнтность типа ") + code_.code);
    ChartCongr->setData(labels, values, colours);
    // Three pages give the range 0..2. Without pages the upper end stays at 0 instead of becoming
    // -1.
    ScrollBar1->setRange(0, std::max(0, ChartCongr->pageCount() - 1));
    ScrollBar1->setValue(0);
    // Needed besides the line above, because QScrollBar emits valueChanged only when the value
    // really changes; a bar already at 0 would not tell the chart.
    ChartCongr->setPage(0);
}

// Works as a switch: a click on an unlit bar lights it and shows its text, and a second click on
// it clears both. The index counts through the whole list, not within the visible page.
void TFormEys::congruenceBarClicked(int index) {
    if (index < 0 || index >= congruence_.size()) return;
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    // Must be worked out before highlightedCongr_ is overwritten on the next line, as the text
    // line below depends on it too.
    const bool same = index == highlightedCongr_;
    highlightedCongr_ = same ? -1 : index;
    for (int i = 0; i < congruence_.size(); ++i) {
        labels << congruence_[i].code;
        values << congruence_[i].index;
        colours << (i == highlightedCongr_ ? kCongrLit
                                           : kCongrBar[std::clamp(int(congruence_[i].code.size()), 1, 3) - 1]);
    }
    // The page is remembered and set again after the data is replaced, so the clicked bar stays in
    // view.
    const int page = ChartCongr->page();
    ChartCongr->setData(labels, values, colours);
    ChartCongr->setPage(page);
    lblCongr->setVisible(!same);
    if (!same)
        lblCongr->setText(QStringLiteral("Конгруэнтность типа ") + code_.code +
                          QStringLiteral(" и типа ") + congruence_[index].code +
                          QStringLiteral(" = ") +
                          text::format(QStringLiteral("%1.1f"), {congruence_[index].index}) +
                          QStringLiteral("%"));
}

// The first click on a type lights its bar and a click on the lit one opens its description. As
// type 0 is lit from the start, clicking the first type opens the help at once. Clicks are ignored
// while no item is answered "Да".
void TFormEys::typeBarClicked(int index) {
    if (scores_.total == 0 || index < 0 || index >= kTypeCount) return;
    GridScl->setCurrentCell(0, index);
    if (index == highlightedType_) {
        // The index counts from 0, so the first type opens topic 2 and the sixth topic 7. Topics 8
        // to 10 follow for the labels handled in eventFilter.
        showTypeHelp(index + 2);
        return;
    }
    CloseHelpWindows();
    highlightedType_ = index;
    drawTypeChart();
}

// Grid columns already run in type order from 0, so no reversal is needed here, unlike for the
// chart bars.
void TFormEys::gridColumnSelected(int column) { typeBarClicked(column); }

// The code, its levels and the congruence line open their pages of the type descriptions.
bool TFormEys::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel4 && e->type() == QEvent::MouseButtonPress) {
        PaintBackground(Panel4, 0xCAC6A6);  // RGB(166, 198, 202)
        // Returning false lets the press go on to the panel after the repaint.
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // A context of 0 means that the press was not on one of these labels, and it goes on to
        // the base class. A handled press is swallowed by returning true.
        const int context = watched == lblCooode                        ? 9
                            : watched == lblHomog || watched == lblDiff ? 10
                            : watched == lblCongr                       ? 8
                                                                        : 0;
        if (context > 0) {
            showTypeHelp(context);
            return true;
        }
    }
    return QuestMainWindow::eventFilter(watched, e);
}

void TFormEys::showTypeHelp(int context) {
    ShowHelpTopic(kTypeHelp, ProgramDir, context);
    // Relative paths resolve against the current directory, so it is set to the program folder
    // again after the help call.
    SetCurrentDir(ProgramDir);
}

QStringList TFormEys::resultTextLines() const { return ResultTextScores(scores_, code_); }

// A db::Error can leave this function, so a caller has to catch it, as the two callers below do.
// The sample rule is read anew at each call.
SampleStatistics TFormEys::sampleStatistics() const {
    return RunSampleStatistics(*TblSbj, *tblRslt, nullptr, UnitC0mm0n::SampleRule, scores_.score);
}

void TFormEys::printReport() {
    postCard();
    // Declared outside the try block so that it is still there for the report. A database error is
    // reported and ends the function, so no report is previewed.
    SampleStatistics stats(scores_.score);
    try {
        stats = sampleStatistics();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    TFormRep rep(reportSubject(), scores_, code_, stats);
    rep.preview(this);
}

// The dialog receives functions rather than finished figures, so it can ask for the sample again
// while it is open.
void TFormEys::showStatistics() {
    withSelectedSubjects([this] {
        TFormStat dlg(
            this,
            [this] {
                try {
                    return sampleStatistics();
                } catch (const db::Error& e) {
                    reportDbError(e);
                    // Unlike printReport, this path must return a value, so after an error the
                    // dialog gets statistics built from the subject's scores alone.
                    return SampleStatistics(scores_.score);
                }
            },
            [this] { printReport(); }, scores_.score);
        dlg.exec();
    });
}

void TFormEys::showOptions() {
    TOptnModel model;
    model.measureCaption = QStringLiteral("Нет");
    model.heightRatio = kHeightRatio;
    model.panelWidth = panelWidth;
    model.headingFonts = true;
    // The dialog gets the address of the member, so a changed option lands directly in allScales,
    // which showResult reads afterwards.
    model.option = &allScales;
    model.optionCaption = QStringLiteral("Интерпретация сферы интересов по всем шкалам");
    model.optionName = QStringLiteral("allScales");
    {
        // The inner block destroys the dialog before the directory is set and the result is worked
        // out again.
        TFormOptn dlg(this, settingsTable(), [this] { return loadDspSettings(); }, model);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    // The differentiation follows the rule now in force.
    showResult();
}

}  // namespace gavrel
