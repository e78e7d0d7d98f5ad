/*
 * Sets up the shared questionnaire window for one of two sub-tests and turns stored answers into
 * scores, index labels and a bar chart. A start parameter is first resolved to a sub-test index,
 * which selects the table filters, keys, texts and menu wording handed to the base window. When a
 * result is shown, the answers are scored into scores_, and the grid, labels, chart, detail panel,
 * text output and printout then read from that one copy. The chosen scale and the percentage
 * switch change only how those scores are presented, so they redraw without scoring again.
 */
#include "UnitEys.h"

#include <QBarSet>
#include <QDir>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "UnitGR.h"
#include "UnitRep.h"
#include "WexlinRows.h"
#include "WexlinText.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "text/Random.h"
#include "ui/Messages.h"

namespace wexlin {

using namespace UnitC0mm0n;

namespace {

const QColor kBarColour = ToQColor(0xF0CAA6);
// The order counts: exportFilter and textFilter in wexlinProgram() pick an entry by its place from
// one, so sub-test 0 takes the first, sub-test 1 the second, and plain text is the third.
const QString kFilters = QStringLiteral("Басс-Дарки|*.bsd|Филлипс|*.phl|Text|*.txt");

UnitSpclScl::TSpclSclTest distribution(int sub) {
    std::vector<int> key;
    QStringList abbr;
    // Slots are appended scale after scale, and a slot holding item 0, which stands for no item,
    // is passed on as it is.
    for (int k = 1; k <= kScaleCount; ++k) {
        for (const KeySlot& s : ScaleKeyTable(sub)[size_t(k - 1)]) key.push_back(s.item);
        abbr << scaleAbbr(sub, k);
    }
    // The record number goes in less one, as an offset to which an item number counted from one
    // can be added: a first record of 1 gives offset 0, and item 1 then falls on record 1.
    return UnitSpclScl::WexlinSpclScl(subTest(sub).noTest, subTest(sub).itemCount, std::move(key),
                                      abbr, subTest(sub).firstQstnRecord - 1,
                                      [sub](const QByteArray& resp) {
                                          // The decoder captures sub by value because it is called
                                          // after this function has returned.
                                          const Answers a = DecodeResp(sub, resp);
                                          std::vector<quint8> out(size_t(subTest(sub).itemCount));
                                          // The result has one entry per item of the sub-test, not
                                          // one per slot of Answers, and an item without an answer
                                          // becomes 0 whatever code marks it as blank.
                                          for (size_t i = 0; i < out.size(); ++i)
                                              out[i] = isAnswered(a[i]) ? a[i] : 0;
                                          return out;
                                      });
}

// Gathers what differs from other questionnaires into one description for the base window. The
// callbacks hold their own copy of sub, so they stay valid after the return and need no window to
// exist.
quest::QuestProgram wexlinProgram(int sub) {
    const SubTestDef& t = subTest(sub);
    quest::QuestProgram p;
    p.shape = rowShape(sub);
    p.coding = respCoding();
    p.folderWord = QStringLiteral("Wexlin");
    p.textWord = t.headerWord;
    p.caption = t.title;
    p.itemTable = QStringLiteral("BsDrPhQstn.DB");
    p.guide = t.guide;
    p.fileFilters = kFilters;
    p.exportFilter = 1 + sub;
    p.textFilter = 3;
    p.exportHeader = t.headerWord + QStringLiteral("Export");
    for (int k = 1; k <= kScaleCount; ++k) p.gridHeaders << scaleAbbr(sub, k);
    p.qstnAnswers = QStringLiteral("             Да        Нет");
    p.screen.captions = {QStringLiteral("Да"), QStringLiteral("Нет")};
    p.screen.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlNo")};
    p.screen.heightRatio = 0.35 / 0.65;
    p.dspSettings = [sub](db::Table* tblInit) { return LoadDspSettings(sub, tblInit); };
    p.completeCount = false;
    p.answeredFormat = QStringLiteral("Вып. заданий - %d");
    p.menu.fileMenu = QStringLiteral("Файл");
    p.menu.qstnCopy = QStringLiteral("Копировать опросник...");
    p.menu.viewPopup = QStringLiteral("Просмотр записи...");
    p.menu.statistics = QStringLiteral("Групповые результаты...");
    p.messages.complete = QStringLiteral(
        "Tестирование завершено.\r\nДля повторного тестирования создайте сначала новую "
        "запись:\r\nщелкните по кнопке +.\r\n");
    p.messages.deleteSuffix = QStringLiteral(" удаляется из картатеки. Удалить?");
    p.help = {1, 6, 7, 11};
    p.rowContent = [sub](const quest::Codes& codes) {
        Answers a = blankAnswers();
        // Both bounds are needed: a short list leaves the remaining slots blank, and codes beyond
        // kSlots are dropped instead of being written past the array.
        for (int i = 0; i < codes.size() && i < kSlots; ++i) a[size_t(i)] = codes[i];
        return rowContent(sub, a);
    };
    p.exportRowLine = [sub](const QVariantList& row) { return ExportRowLine(sub, row); };
    p.qstnCopy = [sub](const QStringList& items) { return QstnCopyLines(sub, items); };
    p.distribution = [sub] { return distribution(sub); };
    return p;
}

}  // namespace

std::optional<int> SubTestToServe(const QString& startParam, QWidget* owner) {
    try {
        ParseStartParam(startParam);
    } catch (const StartParamError&) {
        return 0;
    }
    // ParamNoTest is a global filled by ParseStartParam(), so the parsing must come first. For
    // example "0|1|20|" gives sub-test 1 and "0|1|19|" gives 0.
    if (const std::optional<int> sub = SubTestOfTest(ParamNoTest)) return sub;
    // Another test's number would be served as the wrong questionnaire and its results stored
    // under the wrong status character.
    ClearRunFlag(QDir::currentPath());
    ui::showMessage(owner,
                    QStringLiteral("Программа не проводит тест № %1: она проводит только опросник "
                                   "Басса-Дарки (тест № 19) и тест Филлипса (тест № 20).")
                        .arg(ParamNoTest),
                    ui::Icon::Error);
    return std::nullopt;
}

// The base is constructed before sub_ is set, so wexlinProgram() must be given the parameter and
// not the member.
TFormEys::TFormEys(int sub, QWidget* parent)
    : QuestMainWindow(wexlinProgram(sub), parent), sub_(sub) {
    BtnTxtWidth = kStartBtnTxtWidth;
}

// Defined here, where db/Table.h is included, so that TblScl can delete a complete type.
TFormEys::~TFormEys() = default;

// Fills displayArea and narrows the question table to this sub-test, so the base must have created
// both, as well as the menus and the detail panel, beforehand.
void TFormEys::buildDisplay() {
    const QString subFilter = QStringLiteral("TIndex=") + QString::number(sub_);
    tblQstn->setFilter(subFilter);
    tblQstn->setFiltered(true);
    // The scale table holds the texts of both sub-tests; its filter is in place before it is
    // opened.
    TblScl = std::make_unique<db::Table>(database, QStringLiteral("BsDrPhScale.db"), this);
    TblScl->setFilter(subFilter);
    TblScl->setFiltered(true);
    TblScl->open();

    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    auto* labels = new QHBoxLayout;
    lblAgr = new QLabel(displayArea);
    lblAgr->setObjectName(QStringLiteral("lblAgr"));
    lblHost = new QLabel(displayArea);
    lblHost->setObjectName(QStringLiteral("lblHost"));
    for (QLabel* l : {lblAgr, lblHost}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // Room for three lines (index name, score, level) is reserved even while the label is
        // empty. The height is measured after the bold font is set, so it fits the text as drawn.
        l->setMinimumHeight(3 * l->fontMetrics().height() + 4);
        labels->addWidget(l, 1);
    }
    // Only sub-test 0 has two indices; sub-test 1 shows its single index in lblHost.
    lblAgr->setVisible(sub_ == 0);
    v->addLayout(labels);

    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("    Профиль"), displayArea), 1);
    BitBtn1 = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                         QStringLiteral("BitBtn1"));
    bar->addWidget(BitBtn1);
    v->addLayout(bar);
    Chart1 = new QChartView(new QChart, displayArea);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Профиль"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->chart()->legend()->hide();
    Chart1->setMinimumHeight(200);
    v->addWidget(Chart1, 1);
    connect(BitBtn1, &QToolButton::clicked, this, [this] { showHelp(9); });

    // "Процент" and the many-coloured profile in "Опции" (its menu item named in Russian).
    for (QAction* a : menuBar()->actions()) {
        if (a->text() != QStringLiteral("Опции") || !a->menu()) continue;
        mnPercent = a->menu()->addAction(QStringLiteral("Процент"));
        mnMultiColor = a->menu()->addAction(QStringLiteral("Разноцветный профиль"));
    }
    for (QAction* a : {mnPercent, mnMultiColor}) {
        a->setCheckable(true);
        // Either switch affects the drawing alone, so scores_ is left untouched.
        connect(a, &QAction::toggled, this, [this] { drawChart(); });
    }
    PnlScl->setText(QStringLiteral(" Шкала"));
    lblScore->setStyleSheet(QStringLiteral("color: black;"));
    DBRichEdit1->setStyleSheet(QStringLiteral("color: black;"));
    // A second name for the base window's action, not a new menu item.
    mnGroup = mnStatist;
}

Answers TFormEys::answerArray() const {
    Answers a = blankAnswers();
    const quest::Codes& c = answers();
    for (int i = 0; i < c.size() && i < kSlots; ++i) a[size_t(i)] = c[i];
    return a;
}

// Reads as raw scores until buildDisplay() has created the menu item.
bool TFormEys::percentMode() const { return mnPercent && mnPercent->isChecked(); }

void TFormEys::showResult() {
    // Must come first: the labels, the chart and the scale detail below all use scores_.
    scores_ = CalcRawScores(sub_, answerArray());
    QStringList raw;
    for (int r : scores_.raw) raw << QString::number(r);
    setGridValues(raw);
    const ResultLabels l = ResultIndexLabels(sub_, scores_);
    ShowIndexLabel(lblAgr, l.agr);
    ShowIndexLabel(lblHost, l.host);
    drawChart();
    // selected_ counts bars from 0, while scales are numbered from 1.
    if (descriptionShown()) showScaleDetail(selected_ + 1);
}

QList<double> TFormEys::barValues() const {
    const auto counts = ScaleItemCount(sub_);
    QList<double> values;
    for (int k = 1; k <= kScaleCount; ++k) {
        const int r = scores_.raw[size_t(k - 1)];
        // counts[k] is the number of items in scale k, so 5 points on a scale of 10 items give 50,
        // and on one of 22 items about 22.7.
        values << (percentMode() ? 100.0 * r / counts[size_t(k)] : double(r));
    }
    return values;
}

QList<QColor> TFormEys::barColours() const {
    QList<QColor> colours(colours_.begin(), colours_.end());
    // White is put into the copy only, so colours_ keeps the bar's own colour for when the
    // description is hidden.
    if (descriptionShown()) colours[selected_] = Qt::white;
    return colours;
}

void TFormEys::drawChart() {
    if (!chartsOn() || !Chart1) return;
    // The same seed every time, so that the many colours repeat on every redraw.
    text::LcgRandom random(23430590);
    for (int k = 0; k < kScaleCount; ++k) {
        colours_[size_t(k)] = kBarColour;
        if (mnMultiColor && mnMultiColor->isChecked()) {
            // Three separate declarations fix the order of the draws; as arguments of QColor their
            // order would be unspecified and the colours could differ between builds.
            const int x1 = random.draw(256), x2 = random.draw(256), x3 = random.draw(256);
            colours_[size_t(k)] = QColor(x3, 255 - x2, 255 - x1);
        }
    }
    QChart* chart = Chart1->chart();
    // The chart is rebuilt from nothing each time; otherwise series and axes of earlier draws
    // would pile up.
    charts::clearChart(chart);
    const QList<QColor> colours = barColours();
    const QList<double> values = barValues();
    // One set per colour, each bar in the set of its colour.
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.7);
    QList<QColor> distinct;
    for (const QColor& c : colours)
        if (!distinct.contains(c)) distinct << c;
    for (const QColor& c : distinct) {
        auto* set = new QBarSet(QString());
        set->setColor(c);
        set->setBorderColor(Qt::black);
        // A bar of another colour gets 0, which adds no height to the stack. With bar 2 selected
        // in the plain profile, one set holds seven values and a 0 at index 2, the other only the
        // value at index 2.
        for (int i = 0; i < values.size(); ++i) set->append(colours[i] == c ? values[i] : 0.0);
        series->append(set);
    }
    // The chart takes ownership of the series and the axes, and each must be added to it before
    // attachAxis() can join them.
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    QStringList labels;
    for (int k = 1; k <= kScaleCount; ++k) labels << scaleAbbr(sub_, k);
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Entry 0 holds the size of the largest scale, so all raw bars share one limit: 13 for
    // sub-test 0, 22 for sub-test 1.
    SetScaleAxis(y, percentMode() ? 100 : ScaleItemCount(sub_)[0]);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Connected on every draw because the series is a new object each time.
    connect(series, &QAbstractBarSeries::clicked, this, [this](int index, QBarSet*) {
        selectScale(index);
        GridScl->setCurrentCell(0, index);
    });
}

void TFormEys::gridColumnSelected(int column) {
    if (column >= 0 && column < kScaleCount) selectScale(column);
}

void TFormEys::selectScale(int i) {
    if (i < 0 || i >= kScaleCount) return;
    // Choosing the shown scale again hides its description; any other choice opens one. Bar 0
    // clicked twice shows and then hides scale 1, and bar 2 clicked next shows scale 3.
    if (i != selected_ || !descriptionShown()) {
        selected_ = i;
        showDescription(true);
        showScaleDetail(i + 1);
    } else {
        showDescription(false);
    }
    // Comes last, since barColours() depends on both selected_ and whether the description is
    // shown.
    drawChart();
}

QString TFormEys::scaleText(int k) const {
    // NoScl runs on through both sub-tests, so with eight scales each, scale 1 of sub-test 1 is
    // record 9. The search moves TblScl's current record although the method is const.
    if (!TblScl->locate(QStringLiteral("NoScl"), kScaleCount * sub_ + k)) return {};
    return TblScl->asString(QStringLiteral("cont"));
}

void TFormEys::showScaleDetail(int k) {
    PnlScl->setText(QStringLiteral(" Шкала: ") + scaleName(sub_, k));
    if (NmScale) NmScale->clear();
    lblScore->setText(ScaleScoreText(sub_, k, scores_.raw[size_t(k - 1)]));
    // A failed read is reported here, so the heading and score stay and selectScale() can go on to
    // redraw the chart.
    try {
        DBRichEdit1->setPlainText(scaleText(k));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

QStringList TFormEys::resultTextLines() const {
    QStringList texts;
    // A missing description still adds an empty string, which keeps texts[k - 1] the text of scale
    // k.
    for (int k = 1; k <= kScaleCount; ++k) texts << scaleText(k);
    return ResultTextPieces(sub_, scores_, percentMode(), texts);
}

void TFormEys::printReport() {
    // A row without answers has nothing to print.
    if (answeredCount() <= 0) return;
    postCard();
    // The bar values and the axis limit both follow percentMode(), so the printed profile has the
    // same scale as the one on screen.
    TFormRep rep(sub_, reportSubject(), scores_, barValues(),
                 percentMode() ? 100 : ScaleItemCount(sub_)[0], ResultIndexLabels(sub_, scores_));
    rep.preview(this);
}

void TFormEys::showGroupResults() {
    postCard();
    TFormGR dlg(sub_, *TblSbj, *tblRslt, percentMode(), [this](int c) { showHelp(c); }, this);
    // The dialog works on the window's own tables, passed by reference, so refreshing is off while
    // it runs and the current result is shown once afterwards.
    RefreshOn = false;
    dlg.exec();
    RefreshOn = true;
    showCurrentResult();
}

}  // namespace wexlin
