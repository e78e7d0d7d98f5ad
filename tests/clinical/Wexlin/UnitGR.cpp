/*
 * Compares one subject with the whole group in a dialog. The constructor lays out the widgets
 * while group_ is still empty; the first showEvent reads the tables and fills the grid. From then
 * on recompute derives groupSums_ from the chosen averaging rule and calls showSubject, which
 * derives subjectSums_ and redraws the chart. A row change enters this chain at showSubject, a
 * rule change at recompute. The bar label and the printout read the two stored sums, so they rely
 * on that chain having run.
 */
#include "UnitGR.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "UnitRep.h"
#include "WexlinText.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace wexlin {

using UnitC0mm0n::ToQColor;

namespace {

// The position in this list is the radio button's id and the numeric value of Averaging, so the
// order has to follow the enum: 0 all, 1 first, 2 marked, 3 last. The same texts complete the
// averaging line that print puts in the report.
const QStringList kAveraging = {QStringLiteral("всем тестированиям"),
                                QStringLiteral("первым тестированиям"),
                                QStringLiteral("выбранным тестированиям"),
                                QStringLiteral("последним")};


}  // namespace

void ShowIndexLabel(QLabel* l, const IndexLabel& x) {
    l->setText(x.text);
    // An empty text gets an empty style sheet, which drops the colour left by the subject shown
    // before.
    l->setStyleSheet(x.text.isEmpty() ? QString()
                                      : QStringLiteral("color: %1;").arg(ToQColor(x.color).name()));
}

// The tables are kept by reference and read at the first show, so both must still exist then. An
// empty help function is allowed, as the button tests it before the call.
TFormGR::TFormGR(int sub, db::Table& sbj, db::Table& rslt, bool percent,
                 std::function<void(int)> help, QWidget* owner)
    : QDialog(owner), sub_(sub), sbj_(sbj), rslt_(rslt), percent_(percent), help_(std::move(help)) {
    setObjectName(QStringLiteral("FormGR"));
    setWindowTitle(QStringLiteral("Групповые результаты"));
    auto* grid = new QGridLayout(this);

    Label1 = new QLabel(
        QStringLiteral("Процентное отношение индивидуальных характеристик к средним по группе"),
        this);
    Label1->setWordWrap(true);
    grid->addWidget(Label1, 0, 0);
    StrGrid = new QTableWidget(0, sub == 0 ? 3 : 2, this);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    StrGrid->setAccessibleName(QStringLiteral("Испытуемые"));
    // The scales' names whole: the grid has room for them.
    QStringList headers = {QStringLiteral(" Испытуемый"), sub == 0 ? QStringLiteral(" Агрессивность")
                                                                  : QStringLiteral(" Тревожность")};
    if (sub == 0) headers << QStringLiteral(" Враждебность");
    StrGrid->setHorizontalHeaderLabels(headers);
    StrGrid->verticalHeader()->hide();
    StrGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->horizontalHeader()->setStretchLastSection(true);
    // Column 0 is left to fitNames. A header 50 pixels wide gives max(74, 80) = 80, one of 70
    // gives 94.
    for (int c = 1; c < StrGrid->columnCount(); ++c) {
        const int header = StrGrid->horizontalHeader()->fontMetrics().horizontalAdvance(headers[c]);
        StrGrid->setColumnWidth(c, std::max(header + 24, 80));
        indexColumns_ += StrGrid->columnWidth(c);
    }
    // Has to follow the loop, because it adds indexColumns_ to the minimum width. group_ is empty
    // here, so no names are measured; showEvent repeats the call once they are read.
    fitNames();
    StrGrid->setMinimumHeight(15 * StrGrid->verticalHeader()->defaultSectionSize() + 16);
    // The grid spans two rows, beside the chart and the bar label below it.
    grid->addWidget(StrGrid, 1, 0, 2, 1);

    Label2 = new QLabel(QStringLiteral("Средние характеристики"), this);
    grid->addWidget(Label2, 0, 1);
    Chart1 = new QChartView(new QChart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Значения шкал"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->chart()->setTitle(QStringLiteral("Значения шкал"));
    Chart1->chart()->legend()->hide();
    Chart1->setMinimumSize(480, 300);
    grid->addWidget(Chart1, 1, 1);
    lblSclNm = new QLabel(this);
    lblSclNm->setObjectName(QStringLiteral("lblSclNm"));
    lblSclNm->hide();
    grid->addWidget(lblSclNm, 2, 1);

    auto* bottom = new QHBoxLayout;
    rgFS = new QGroupBox(QStringLiteral(" Усреднение по "), this);
    rgFS->setObjectName(QStringLiteral("rgFS"));
    auto* rl = new QVBoxLayout(rgFS);
    rgFSButtons = new QButtonGroup(this);
    for (int i = 0; i < kAveraging.size(); ++i) {
        auto* b = new QRadioButton(kAveraging[i], rgFS);
        rgFSButtons->addButton(b, i);
        rl->addWidget(b);
    }
    rgFSButtons->button(0)->setChecked(true);
    bottom->addWidget(rgFS);
    // Makes a box with two labels and hands them back through the reference parameters, so the
    // members are set before they get their object names. For sub-test 1 the second label is
    // hidden but exists, and recompute and showSubject can fill it without a check.
    auto indexBox = [&](const QString& title, QLabel*& a, QLabel*& h) {
        auto* box = new QGroupBox(title, this);
        auto* l = new QVBoxLayout(box);
        a = new QLabel(box);
        h = new QLabel(box);
        for (QLabel* x : {a, h}) {
            QFont f = x->font();
            f.setBold(true);
            x->setFont(f);
            l->addWidget(x);
        }
        if (sub_ == 1) {
            h->hide();
            l->insertSpacing(0, 6);
        }
        bottom->addWidget(box, 1);
    };
    indexBox(QStringLiteral(" группы"), lblAG, lblHG);
    indexBox(QStringLiteral(" испытуемого"), lblAI, lblHI);
    lblAG->setObjectName(QStringLiteral("lblAG"));
    lblAI->setObjectName(QStringLiteral("lblAI"));
    lblHG->setObjectName(QStringLiteral("lblHG"));
    lblHI->setObjectName(QStringLiteral("lblHI"));
    auto* buttons = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Печать"), this);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    buttons->addWidget(Button1);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    bottom->addLayout(buttons);
    grid->addLayout(bottom, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Row -1 means that the grid has no current cell; the subject shown last then stays.
    connect(StrGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0) showSubject(row);
    });
    connect(StrGrid, &QTableWidget::cellClicked, this, [this] { lblSclNm->hide(); });
    connect(rgFSButtons, &QButtonGroup::idClicked, this, [this] {
        lblSclNm->hide();
        recompute();
    });
    connect(Button1, &QPushButton::clicked, this, &TFormGR::print);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (help_) help_(19);
    });
    resize(900, 640);
}

// checkedId is -1 when no button is checked; the clamp turns that into Averaging::All.
Averaging TFormGR::averaging() const { return Averaging(std::max(0, rgFSButtons->checkedId())); }

// setChecked does not emit idClicked, so the work of that handler is repeated here. Before the
// first show recompute returns at once, and the rule chosen here is used when the group is read.
void TFormGR::setAveraging(Averaging rule) {
    rgFSButtons->button(int(rule))->setChecked(true);
    lblSclNm->hide();
    recompute();
}

void TFormGR::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog gets further show events, for example after being hidden; the group read the first
    // time is kept. The flag is set before the read, so a failed read is not retried either.
    if (activated_) return;
    activated_ = true;
    try {
        group_ = ReadGroup(sub_, sbj_, rslt_);
    } catch (const db::Error& err) {
        ui::error(this, err.message());
    }
    // A failed read leaves group_ empty and ends here too. rows_ then stays null, which is why
    // recompute tests group_ before using it.
    if (group_.isEmpty()) {
        rgFS->hide();
        ui::showMessage(this, QStringLiteral("Тестирования отсутствуют."), ui::Icon::Information);
        return;
    }
    // A row per subject of the sample: cells made for the rows in view only.
    rows_ = new UnitC0mm0n::RowsInView(StrGrid, [this](int r, int c) {
        // The text is worked out on request from the rule and groupSums_ in force at that moment.
        // Columns 1 and 2 become index 0 and 1 of PercentOfGroup.
        if (r < 0 || r >= group_.size()) return QString();
        if (c == 0) return GridName(group_[r].fio);
        return PercentOfGroup(sub_, SubjectSums(sub_, group_[r], averaging()), groupSums_, c - 1);
    });
    // Both need group_, and recompute also needs rows_, so they come after the read and the
    // creation of the row source.
    fitNames();
    recompute();
    StrGrid->setCurrentCell(0, 0);
}

// The widest name gets 16 pixels of margin and the column at least 170: a name of 200 gives 216,
// one of 150 still 170.
void TFormGR::fitNames() {
    int names = 170;
    names = std::max(names, UnitC0mm0n::WidestText(StrGrid->fontMetrics(), group_.size(),
                                                   [this](int r) { return GridName(group_[r].fio); }) +
                                16);
    StrGrid->setColumnWidth(0, names);
    // Every column whole without scrolling sideways, the scroll bar of a long list included.
    const int width = names + indexColumns_ + 2 * StrGrid->frameWidth() +
                      StrGrid->verticalScrollBar()->sizeHint().width();
    StrGrid->setMinimumWidth(std::max(330, width));
}

// groupSums_ is renewed before the rows are reset, because the cell texts divide by it. The
// subject comes last, as its chart draws the group's bars as well.
void TFormGR::recompute() {
    if (group_.isEmpty()) return;
    const Averaging rule = averaging();
    groupSums_ = GroupTotals(sub_, group_, rule);
    ShowIndexLabel(lblAG, MeanIndexLabels(sub_, groupSums_.indices, groupSums_.count).agr);
    ShowIndexLabel(lblHG, MeanIndexLabels(sub_, groupSums_.indices, groupSums_.count).host);
    rows_->reset(int(group_.size()));
    // Keeps the current subject across a change of rule. The clamp's upper bound is at least 0,
    // since an empty group has returned above.
    showSubject(std::clamp(curRow_, 0, int(group_.size()) - 1));
}

// Leaves the grid's selection alone; a caller that wants the row highlighted has to move the
// current cell, which leads back here.
void TFormGR::showSubject(int r) {
    if (r < 0 || r >= group_.size()) return;
    curRow_ = r;
    subjectSums_ = SubjectSums(sub_, group_[r], averaging());
    const ResultLabels l = MeanIndexLabels(sub_, subjectSums_.indices, subjectSums_.count);
    ShowIndexLabel(lblAI, l.agr);
    ShowIndexLabel(lblHI, l.host);
    drawChart();
}

// Builds the chart anew for each subject or rule. removeAllSeries deletes the old series with
// their bar sets, so Series1 and Series2 dangle until they are assigned again below.
void TFormGR::drawChart() {
    QChart* chart = Chart1->chart();
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller, so it is deleted here; otherwise every redraw
    // would leave two axes behind.
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
    auto* series = new QBarSeries;
    Series1 = new QBarSet(QStringLiteral("испытуемого"));
    Series1->setColor(ToQColor(0xF0CAA6));
    Series2 = new QBarSet(QStringLiteral("группы"));
    Series2->setColor(QColor(0x40, 0x40, 0x90));
    QStringList labels;
    for (int k = 1; k <= kScaleCount; ++k) {
        Series1->append(subjectSums_.scaleValue(sub_, k, percent_));
        Series2->append(groupSums_.scaleValue(sub_, k, percent_));
        labels << scaleAbbr(sub_, k);
    }
    series->append(Series1);
    series->append(Series2);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Percentages run to 100, mean raw scores to entry 0 of ScaleItemCount; print passes the same
    // limit to the report.
    SetScaleAxis(y, percent_ ? 100 : ScaleItemCount(sub_)[0]);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The connection belongs to this series and goes with it at the next redraw, so clicks are not
    // handled twice.
    connect(series, &QBarSeries::clicked, this, [this](int i, QBarSet*) { barClicked(i); });
}

// Bars count from 0 and scales from 1, so bar 2 shows scale 3.
void TFormGR::barClicked(int i) {
    if (i < 0 || i >= kScaleCount) return;
    // A second click on the same bar hides the label and a third shows it again; another bar shows
    // it at once. If something else hid the label, the same bar brings it back, as the test looks
    // at the label and not at a click count.
    if (i == lastBar_) {
        lblSclNm->setVisible(!lblSclNm->isVisible());
    } else {
        lblSclNm->show();
        lastBar_ = i;
    }
    lblSclNm->setText(scaleName(sub_, i + 1) +
                      text::format(QStringLiteral("  %1.1f (%1.1f)"),
                                   {subjectSums_.scaleValue(sub_, i + 1, percent_),
                                    groupSums_.scaleValue(sub_, i + 1, percent_)}));
}

// Copies what the window holds into a GroupReport, so screen and paper share the same sums, rule
// and axis limit. Without a group there is no curRow_ to index.
void TFormGR::print() {
    if (group_.isEmpty()) return;
    GroupReport r;
    r.subject = group_[curRow_].fio;
    r.averaging = QStringLiteral("Усреднение по ") + kAveraging[int(averaging())];
    r.subjectLabels = MeanIndexLabels(sub_, subjectSums_.indices, subjectSums_.count);
    r.groupLabels = MeanIndexLabels(sub_, groupSums_.indices, groupSums_.count);
    for (int k = 1; k <= kScaleCount; ++k) {
        r.subjectValues << subjectSums_.scaleValue(sub_, k, percent_);
        r.groupValues << groupSums_.scaleValue(sub_, k, percent_);
    }
    r.axisMax = percent_ ? 100 : ScaleItemCount(sub_)[0];
    r.head = Label1->text();
    for (int c = 0; c < StrGrid->columnCount(); ++c)
        r.columns << StrGrid->horizontalHeaderItem(c)->text();
    // Asks rows_ for the texts and not the grid's items, which exist for the rows in view only;
    // the printout covers the entire list.
    for (int row = 0; row < StrGrid->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < StrGrid->columnCount(); ++c)
            cells << rows_->text(row, c);
        r.rows << cells;
    }
    // The report and its chart live on the stack and are gone once preview returns.
    TFormRepGR rep(sub_, r);
    rep.preview(this);
}

}  // namespace wexlin
