/*
 * Edits a table of profiles with one value per scale, drawn against the subject's own values, with
 * names, texts and correlations beside them. rows_ is the working copy of the table and cur_ the
 * index of the profile shown, -1 for none. Typed values, clicks at a value axis and sample means
 * go on to storeProfile at once; a level, a name, a sex mark or a text sets dirty_ and waits for a
 * save. Leaving a changed profile goes through askSave, which stores the changes or rereads the
 * rows. filling_ and settingEdit_ mark changes made by the code itself, so their signals are not
 * taken for the user's.
 */
#include "UnitSproEditor.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitSpro {

namespace {

// Bars on one page of the correlation chart. The scroll range and the test for whether the current
// bar is visible both rest on it: with 12 profiles the scroll bar runs from 0 to 3.
constexpr int kCorrBars = 9;
QColor colorOf(qint64 c) { return UnitC0mm0n::ToQColor(c); }

}  // namespace

TStdProfileEditor::TStdProfileEditor(const TStdProfileTest& test, db::Table& profiles,
                                     QWidget* owner)
    : QDialog(owner), test_(test), table_(profiles)
{
    setObjectName(QStringLiteral("FormSPro"));
    setWindowTitle(test_.Title);
    // Has to come before the first drawing: with ModePerWindow the window opens showing T values,
    // whatever mode was left before.
    if (test_.ModePerWindow) ProfileRawMode = false;
    buildUi();
    rows_ = ReadProfiles(table_, test_.Store);
    // The correlations must be in rows_ before drawCorr reads them, and the grid must have its
    // rows before setCurrent moves to one of them.
    applyCorr();
    fillGrid();
    drawCorr();
    setCurrent(rows_.isEmpty() ? -1 : 0);
    resize(900, 600);
}

TStdProfileEditor::~TStdProfileEditor() = default;

// Builds one chart for the scales from up to, but not including, to. Its points are numbered from
// 0, so code going between chart and scale adds or subtracts from. The area, the subject's line
// and the marker start empty and are filled by drawProfile.
TStdProfileEditor::Pane TStdProfileEditor::makePane(int from, int to, const char* name,
                                                    bool axisRight)
{
    Pane p;
    p.from = from;
    p.to = to;
    p.axisRight = axisRight;
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    p.area = new QAreaSeries(upper, lower);
    p.area->setColor(colorOf(UnitC0mm0n::TColor(102) << 16 | 119 << 8 | 153));
    p.area->setBorderColor(colorOf(UnitC0mm0n::TColor(102) << 16 | 119 << 8 | 153).darker());
    p.subject = new QLineSeries;
    QPen pen(colorOf(0xF0CAA6));
    pen.setWidth(3);
    p.subject->setPen(pen);
    p.subject->setPointsVisible(true);
    p.marker = new QScatterSeries;
    p.marker->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    p.marker->setMarkerSize(12);
    p.marker->setColor(Qt::red);
    chart->addSeries(p.area);
    chart->addSeries(p.subject);
    chart->addSeries(p.marker);
    auto* ax = new QCategoryAxis;
    // Each label centred in its scale's whole interval, so short names are never cut.
    ax->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    ax->setStartValue(-0.5);
    // Each category ends half a step past its point, so the name stands under the point itself. In
    // a pane starting at scale 3, scale 5 has x = 2 and its category runs from 1.5 to 2.5.
    for (int i = from; i < to; ++i) ax->append(test_.Abbr.value(i), i - from + 0.5);
    ax->setRange(-0.5, to - from - 0.5);
    QFont small = ax->labelsFont();
    small.setPointSize(7);
    ax->setLabelsFont(small);
    auto* ay = new QValueAxis;
    ay->setLabelFormat(QStringLiteral("%d"));
    if (levelMode()) {
        // One tick per level; the range reaches a little beyond so the end points show whole.
        ay->setTickType(QValueAxis::TicksDynamic);
        ay->setTickAnchor(0);
        ay->setTickInterval(1);
    }
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, axisRight ? Qt::AlignRight : Qt::AlignLeft);
    // A series can be attached only to axes its chart already holds, so this follows both addAxis
    // calls. All three series share the axes, which keeps the marker on the profile's line.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(ax);
        series->attachAxis(ay);
    }
    p.view = new QChartView(chart, this);
    p.view->setObjectName(QString::fromLatin1(name));
    p.view->setAccessibleName(QStringLiteral("Профиль"));
    p.view->setRenderHint(QPainter::Antialiasing);
    // A graphics view gets its mouse events through its viewport, so the filter sits there and
    // eventFilter compares with the viewport, not the view.
    p.view->viewport()->installEventFilter(this);
    // The nearest point wins: in a pane starting at scale 3, a click at x = 1.4 rounds to 1 and
    // selects scale 4. selectScale itself deals with a number outside the scales.
    auto pick = [this, from](const QPointF& at) { selectScale(from + int(std::lround(at.x()))); };
    connect(upper, &QLineSeries::clicked, this, pick);
    connect(p.subject, &QLineSeries::clicked, this, pick);
    return p;
}

void TStdProfileEditor::buildUi()
{
    auto* g = new QGridLayout(this);

    const int n = test_.Store.ScaleCount;
    // Only a split strictly inside the scales gives two charts. With 13 scales, SplitAt 3 gives
    // panes 0 to 2 and 3 to 12, while 0 or 13 leaves a single pane with all of them.
    const int split = test_.SplitAt > 0 && test_.SplitAt < n ? test_.SplitAt : n;
    panes_ << makePane(0, split, "ChartEvl0", false);
    ChartEvl0 = panes_[0].view;
    SeriesEvl0 = panes_[0].area;
    Series1 = panes_[0].subject;
    ShMarker1 = panes_[0].marker;
    if (split < n) {
        panes_ << makePane(split, n, "ChartScl0", true);
        ChartScl0 = panes_[1].view;
        SeriesScl0 = panes_[1].area;
        Series2 = panes_[1].subject;
        ShMarker2 = panes_[1].marker;
        auto* charts = new QHBoxLayout;
        // The charts share the width by their scale counts.
        charts->addWidget(ChartEvl0, split + 2);
        charts->addWidget(ChartScl0, n - split + 1);
        ChartEvl0->setMinimumSize(200, 300);
        ChartScl0->setMinimumSize(420, 300);
        g->addLayout(charts, 0, 0, 3, 1);
    } else {
        ChartEvl0->setMinimumSize(520, 300);
        if (levelMode()) {
            // The level labels beside the (single) chart: a click sets the selected scale's level.
            auto* withLevels = new QHBoxLayout;
            withLevels->addWidget(ChartEvl0, 1);
            auto* levels = new QVBoxLayout;
            const int nl = int(test_.LevelLabels.size());
            for (int i = 0; i < nl; ++i) {
                // The labels run from the highest level at the top down to 0. Of four labels the
                // first gets level 3, and prepending each one leaves level 0 at index 0 of
                // LevelLbl, which eventFilter and setLevel count on.
                const int level = nl - 1 - i;
                auto* l = new QLabel(test_.LevelLabels[i], this);
                l->setObjectName(QStringLiteral("lvlLbl%1").arg(level));
                l->setAccessibleName(test_.LevelLabels[i]);
                l->setFrameShape(QFrame::Panel);
                l->setFrameShadow(QFrame::Raised);
                l->setCursor(Qt::PointingHandCursor);
                l->installEventFilter(this);
                levels->addWidget(l, 1);
                LevelLbl.prepend(l);  // index = level code
            }
            withLevels->addLayout(levels);
            g->addLayout(withLevels, 0, 0, 3, 1);
        } else {
            g->addWidget(ChartEvl0, 0, 0, 3, 1);
        }
    }

    auto* edit = new QHBoxLayout;
    LblScl = new QLabel(QStringLiteral(" Шкала"), this);
    LblScl->setObjectName(QStringLiteral("LblScl"));
    LblInput = new QLabel(this);
    LblInput->setObjectName(QStringLiteral("LblInput"));
    LblInput->installEventFilter(this);
    EditScl = new QLineEdit(this);
    EditScl->setObjectName(QStringLiteral("EditScl"));
    EditScl->setAccessibleName(QStringLiteral("Значение шкалы"));
    EditScl->setMaxLength(7);
    EditScl->setFixedWidth(70);
    btnSwich = UnitC0mm0n::makeButton(this, "btnSwich", QString());
    edit->addWidget(LblScl);
    edit->addStretch(1);
    edit->addWidget(LblInput);
    edit->addWidget(EditScl);
    edit->addWidget(btnSwich);
    g->addLayout(edit, 3, 0);
    if (levelMode()) {
        LblInput->hide();
        EditScl->hide();
        btnSwich->hide();
    }
    // A value put in without key presses (an on-screen keyboard sets the text through the
    // accessibility interface) is the user's too: it is entered as a typed one is.
    connect(EditScl, &QLineEdit::textChanged, this, [this] {
        // QLineEdit::setText clears the modified flag, so a value set from outside would look
        // untouched when editing finishes. settingEdit_ keeps out the texts this window sets
        // itself.
        if (!settingEdit_) EditScl->setModified(true);
    });
    connect(EditScl, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the focus leaves. The flag is cleared
        // before enterValue, because its error message takes the focus and would otherwise have
        // the same text entered twice.
        if (!settingEdit_ && EditScl->isModified()) {
            EditScl->setModified(false);
            enterValue(EditScl->text());
        }
    });
    connect(btnSwich, &QPushButton::clicked, this, &TStdProfileEditor::switchMode);

    DBGrid1 = new QTableWidget(0, test_.Store.HasSex ? 2 : 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(test_.Title);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Название"), QStringLiteral("Пол")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(1, 50);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
        // Passes on only moves to another row made by the user. setCurrent and fillGrid move or
        // rebuild the grid under filling_, and the row is -1 when the grid has no current cell.
        if (!filling_ && row != prev && row >= 0) setCurrent(row);
    });
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) dirty_ = true;
    });
    g->addWidget(DBGrid1, 0, 1);

    corrChart_ = new QChart;
    corrChart_->legend()->hide();
    corrChart_->setMargins(QMargins(2, 2, 2, 2));
    ChartCorr = new QChartView(corrChart_, this);
    ChartCorr->setObjectName(QStringLiteral("ChartCorr"));
    ChartCorr->setAccessibleName(QStringLiteral("Корреляции с профилями"));
    ChartCorr->setMinimumSize(300, 280);
    scrCorr = new QScrollBar(Qt::Vertical, this);
    scrCorr->setObjectName(QStringLiteral("scrCorr"));
    connect(scrCorr, &QScrollBar::valueChanged, this, &TStdProfileEditor::drawCorr);
    auto* corrBox = new QHBoxLayout;
    corrBox->addWidget(ChartCorr, 1);
    corrBox->addWidget(scrCorr);
    g->addLayout(corrBox, 1, 1);
    valCorr = new QLabel(this);
    valCorr->setObjectName(QStringLiteral("valCorr"));
    auto* vc = new QHBoxLayout;
    vc->addWidget(new QLabel(QStringLiteral("Корреляция"), this));
    vc->addWidget(valCorr, 1);
    g->addLayout(vc, 2, 1);

    DBCont = new QPlainTextEdit(this);
    DBCont->setObjectName(QStringLiteral("DBCont"));
    DBCont->setAccessibleName(QStringLiteral("Описание профиля"));
    connect(DBCont, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) dirty_ = true;
    });
    if (test_.TextPages.isEmpty()) {
        g->addWidget(DBCont, 4, 0);
    } else {
        auto* texts = new QVBoxLayout;
        if (!test_.TextsTitle.isEmpty()) texts->addWidget(new QLabel(test_.TextsTitle, this));
        TextTabs = new QTabWidget(this);
        TextTabs->setObjectName(QStringLiteral("TextTabs"));
        TextTabs->addTab(DBCont, test_.TextPages.value(0));
        // Page 0 belongs to DBCont, so further text i has its caption at i + 1. DBMemo keeps the
        // order of TextFields, which is how storeProfile and writeRow match a memo to its field.
        for (int i = 0; i < test_.Store.TextFields.size(); ++i) {
            auto* memo = new QPlainTextEdit(this);
            memo->setObjectName(QStringLiteral("DBMemo%1").arg(i));
            memo->setAccessibleName(test_.TextPages.value(i + 1));
            connect(memo, &QPlainTextEdit::textChanged, this, [this] {
                if (!filling_) dirty_ = true;
            });
            TextTabs->addTab(memo, test_.TextPages.value(i + 1));
            DBMemo << memo;
        }
        texts->addWidget(TextTabs, 1);
        g->addLayout(texts, 4, 0);
    }

    auto* buttons = new QVBoxLayout;
    // Only a null NewCaption gets the default caption; an empty string that is not null is used as
    // it is.
    btnNew = UnitC0mm0n::makeButton(
        this, "btnNew",
        test_.NewCaption.isNull() ? QStringLiteral("Новый ") + test_.Kind : test_.NewCaption);
    BtnDel = UnitC0mm0n::makeButton(this, "BtnDel", QStringLiteral("Удалить"));
    btnSave = UnitC0mm0n::makeButton(this, "btnSave", QStringLiteral("Сохранить"));
    btnSP = UnitC0mm0n::makeButton(this, "btnSP", test_.Kind + QStringLiteral(" по выборке"));
    BtnHelp = UnitC0mm0n::makeButton(this, "BtnHelp", QStringLiteral("Помощь"));
    btnExit = UnitC0mm0n::makeButton(this, "btnExit", QStringLiteral("Выход"));
    for (QPushButton* b : {btnNew, BtnDel, btnSave, btnSP, BtnHelp, btnExit}) buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, 3, 1, 2, 1);
    connect(btnNew, &QPushButton::clicked, this, &TStdProfileEditor::newProfile);
    connect(BtnDel, &QPushButton::clicked, this, &TStdProfileEditor::deleteProfile);
    connect(btnSave, &QPushButton::clicked, this, &TStdProfileEditor::storeProfile);
    connect(btnSP, &QPushButton::clicked, this, &TStdProfileEditor::profileFromSample);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        UnitC0mm0n::ShowHelpTopic(test_.HelpIndex, UnitC0mm0n::ProgramDir, test_.HelpContext);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    g->setRowStretch(1, 1);
}

// True for a current profile that is not built in. With no profile current it is false, so callers
// that test it may index rows_[cur_] without a check of their own.
bool TStdProfileEditor::editable() const
{
    return cur_ >= 0 && !test_.Store.builtIn(rows_[cur_].NoTp);
}

// The norm set follows the sex mark of the current profile, so a change of sex changes the raw
// values drawn. It is 0 with no profile, or when the test gives no NormSetOf.
int TStdProfileEditor::normSet() const
{
    return cur_ >= 0 && test_.NormSetOf ? test_.NormSetOf(rows_[cur_].TSex) : 0;
}

// Turns a stored value into the one displayed. Stored T values are hundredths, so 5250 shows as
// 52.5; in raw mode RawFromT, which counts scales from 1, gives hundredths too. Raw mode reads
// rows_[cur_], so a profile must be current.
double TStdProfileEditor::shown(int scale, int t100) const
{
    // Level profiles store the level codes themselves, not hundredths.
    if (levelMode()) return t100;
    if (!ProfileRawMode) return t100 / 100.0;
    return test_.RawFromT(normSet(), scale + 1, t100, rows_[cur_].Values) / 100.0;
}

// Rebuilds the grid from rows_. It has to run after each reread of the rows, since the sex boxes
// keep their row number from the moment they were made.
void TStdProfileEditor::fillGrid()
{
    filling_ = true;
    DBGrid1->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(rows_[i].SName));
        if (!test_.Store.HasSex) continue;
        auto* sex = new QComboBox(DBGrid1);
        sex->addItems({QStringLiteral("м"), QStringLiteral("ж"), QStringLiteral("-")});
        sex->setCurrentText(rows_[i].TSex);
        DBGrid1->setCellWidget(i, 1, sex);
        connect(sex, &QComboBox::currentTextChanged, this, [this, i](const QString& t) {
            // Only the current profile's box counts. The new mark goes into rows_ at once, because
            // storeProfile takes the sex from there and not from the grid; the redraw is needed
            // because the norms may change with it.
            if (filling_ || i != cur_) return;
            dirty_ = true;
            rows_[i].TSex = t;
            drawProfile();
        });
    }
    filling_ = false;
}

void TStdProfileEditor::refreshEditing()
{
    const bool on = editable();
    EditScl->setEnabled(on);
    // The further texts stay editable in the shipped profiles too.
    btnSave->setEnabled(on || (cur_ >= 0 && !DBMemo.isEmpty()));
    DBCont->setReadOnly(!on);
    for (QPlainTextEdit* m : DBMemo) m->setReadOnly(cur_ < 0);
    for (QLabel* l : LevelLbl) l->setEnabled(on);
    DBGrid1->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    // Only the current row's sex box is enabled, as its handler ignores the others. Without a sex
    // column there is no cell widget and nothing is done.
    for (int i = 0; i < DBGrid1->rowCount(); ++i)
        if (QWidget* w = DBGrid1->cellWidget(i, 1)) w->setEnabled(i == cur_ && on);
}

// Makes a profile current and brings the grid, the texts, both kinds of chart and the value field
// into line with it. Unsaved changes are settled first; if storing them fails, cur_ stays as it
// was. Calling it with the current index asks nothing and drops dirty_.
void TStdProfileEditor::setCurrent(int index)
{
    if (index != cur_ && cur_ >= 0 && dirty_ && !askSave()) return;
    dirty_ = false;
    // The index is checked only now because askSave may have reread rows_ and changed their
    // number. An index outside the rows means no profile.
    cur_ = (index >= 0 && index < rows_.size()) ? index : -1;
    // Without this mark setCurrentCell would call back into setCurrent, and filling the memos
    // would set dirty_ for a profile nobody has touched.
    filling_ = true;
    if (cur_ >= 0 && DBGrid1->currentRow() != cur_) DBGrid1->setCurrentCell(cur_, 0);
    DBCont->setPlainText(cur_ >= 0 ? rows_[cur_].SDescr : QString());
    for (int i = 0; i < DBMemo.size(); ++i)
        DBMemo[i]->setPlainText(cur_ >= 0 ? rows_[cur_].Texts.value(i) : QString());
    valCorr->setText(cur_ >= 0 ? QString::number(rows_[cur_].Corr) + QStringLiteral("%") : QString());
    filling_ = false;
    refreshEditing();
    // The bar list scrolls so that the current bar is among the shown ones.
    if (cur_ >= 0 && (cur_ < scrCorr->value() || cur_ >= scrCorr->value() + kCorrBars))
        scrCorr->setValue(std::min(cur_, scrCorr->maximum()));
    // Needed even when the scroll bar has not moved: its valueChanged draws the bars only on a
    // change of value, while the highlighted bar has to follow cur_ in either case.
    drawCorr();
    drawProfile();
    selectScale(scale_);
}

// Draws the current profile, the subject and the marker in each pane. Points are first collected
// over all scales, so two panes get the same value range and can be compared by height.
void TStdProfileEditor::drawProfile()
{
    const int n = test_.Store.ScaleCount;
    double lo = 1e9, hi = -1e9;
    QList<QPointF> prof, subj;
    for (int i = 0; i < n; ++i) {
        if (cur_ >= 0) {
            const double v = shown(i, rows_[cur_].Values.value(i));
            prof << QPointF(i, v);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The subject's raw values are given ready in hundredths and need no conversion by norms,
        // so the subject is drawn even when no profile is current.
        if (!test_.SubjectT.isEmpty()) {
            const double v = ProfileRawMode ? test_.SubjectRaw.value(i) / 100.0
                                            : test_.SubjectT.value(i) / 100.0;
            subj << QPointF(i, v);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    double axMin = lo - 1, axMax = hi + 1;
    // The raw axis depends on the largest MaxRaw and not on the values shown, so it stays put from
    // one profile to the next: a largest value of 3000 gives 0 to 31. In T mode, values from 35 to
    // 72 give 34 to 73.
    if (ProfileRawMode) {
        axMin = 0;
        int most = 0;
        for (int m : test_.MaxRaw) most = std::max(most, m);
        axMax = most / 100.0 + 1;
    }
    // lo stays above hi when there was no point at all, and the axis then gets 0 to 100 instead of
    // the starting values. The level range comes last and overrides the others: four levels give
    // -0.25 to 3.25.
    if (lo > hi) axMin = 0, axMax = 100;
    if (levelMode()) axMin = -0.25, axMax = test_.LevelLabels.size() - 0.75;
    for (const Pane& pane : panes_) {
        auto* ay =
            qobject_cast<QValueAxis*>(pane.view->chart()->axes(Qt::Vertical).value(0));
        ay->setRange(axMin, axMax);
        // Each chart numbers its own points from 0.
        auto local = [&](const QList<QPointF>& all) {
            QList<QPointF> out;
            for (const QPointF& p : all)
                if (p.x() >= pane.from && p.x() < pane.to) out << QPointF(p.x() - pane.from, p.y());
            return out;
        };
        const QList<QPointF> upper = local(prof);
        QList<QPointF> base;
        // The lower edge runs along the bottom of the axis under the same x positions, so the
        // profile is filled down to the foot of the chart.
        for (const QPointF& p : upper) base << QPointF(p.x(), axMin);
        pane.area->upperSeries()->replace(upper);
        pane.area->lowerSeries()->replace(base);
        pane.subject->replace(local(subj));
        pane.marker->clear();
        if (scale_ >= pane.from && scale_ < pane.to && scale_ < prof.size())
            pane.marker->append(QPointF(scale_ - pane.from, prof[scale_].y()));
    }
    const int mode = ProfileRawMode ? 1 : 0;
    LblInput->setText(test_.ModeNames.value(mode));
    btnSwich->setText(test_.ModeButtons.value(mode));
}

void TStdProfileEditor::drawCorr()
{
    charts::clearChart(corrChart_);
    scrCorr->setRange(0, std::max(0, int(rows_.size()) - kCorrBars));
    scrCorr->setPageStep(kCorrBars);
    const int first = scrCorr->value();
    const int last = std::min(int(rows_.size()), first + kCorrBars);
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Корреляция"));
    set->setColor(colorOf(0x808000));
    set->setSelectedColor(colorOf(0x00FFFF));
    QStringList labels;
    // The first category of a horizontal bar chart lies at the bottom, hence the reverse order.
    // Labels count from 1. The bar's index is the number of labels so far less one, not the row
    // number.
    for (int i = last - 1; i >= first; --i) {  // the first shown profile at the top
        set->append(rows_[i].Corr);
        labels << QString::number(i + 1);
        if (i == cur_) set->selectBar(int(labels.size()) - 1);
    }
    series->append(set);
    charts::addHorizontalBars(corrChart_, series, labels, -100, 100, 7);
    // Undoes the reverse order: with rows 3 to 11 shown, last is 12, so bar 0 is row 11 and bar 8
    // is row 3. last is captured by value, as each page makes its own bar set.
    connect(set, &QBarSet::clicked, this, [this, last](int index) { setCurrent(last - 1 - index); });
}

// Selects the scale whose value is edited. An index outside the scales, or no current profile,
// clears the selection: scale_ becomes -1, which enterValue and setLevel take as nothing to edit.
void TStdProfileEditor::selectScale(int scale)
{
    if (scale < 0 || scale >= test_.Store.ScaleCount || cur_ < 0) {
        scale_ = -1;
        LblScl->setText(QStringLiteral(" Шкала"));
        settingEdit_ = true;
        EditScl->clear();
        settingEdit_ = false;
        for (const Pane& pane : panes_) pane.marker->clear();
        return;
    }
    scale_ = scale;
    LblScl->setText(QStringLiteral(" Шкала ") +
                    (test_.ScaleNames.isEmpty() ? test_.Abbr : test_.ScaleNames).value(scale));
    settingEdit_ = true;
    EditScl->setText(text::format(QStringLiteral("%1.2f"), {shown(scale, rows_[cur_].Values[scale])}));
    EditScl->setModified(false);
    settingEdit_ = false;
    // The marker is placed by drawProfile from scale_, so the chart must be drawn again after
    // scale_ is set.
    drawProfile();
}

// Takes a value in the mode now shown, turns it into hundredths of T and stores the profile. T
// values must lie within -100 to 100, so 52.5 becomes 5250. A raw value goes to TFromRaw as typed,
// not in hundredths. Text that is not a number gets a message and leaves the profile alone.
bool TStdProfileEditor::enterValue(const QString& typed)
{
    if (!editable() || scale_ < 0) return false;
    bool ok = false;
    const double v = QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    int t100 = 0;
    if (ok && !ProfileRawMode) {
        ok = v >= -100 && v <= 100;
        t100 = text::roundHalfEven(v * 100);
    } else if (ok) {
        t100 = test_.TFromRaw(normSet(), scale_ + 1, v, rows_[cur_].Values);
    }
    if (!ok) {
        ui::error(this, QStringLiteral("Некорректный ввод"));
        return false;
    }
    rows_[cur_].Values[scale_] = t100;
    return storeProfile();
}

// A shipped profile (whole = false) takes only its further texts.
void TStdProfileEditor::writeRow(const TProfileRow& p, bool whole)
{
    // The row is looked up by NoTp, which names the profile whatever the table's current row or
    // the order of rows_.
    if (!table_.locate(QStringLiteral("NoTp"), p.NoTp)) return;
    table_.edit();
    if (whole) {
        test_.Store.WriteValues(table_, p.Values);
        table_.setValue(QStringLiteral("Corr"), p.Corr);
        table_.setValue(QStringLiteral("SName"), p.SName);
        if (test_.Store.HasSex) table_.setValue(QStringLiteral("TSex"), p.TSex);
        table_.setValue(QStringLiteral("SDescr"), p.SDescr);
    }
    for (int i = 0; i < test_.Store.TextFields.size(); ++i)
        table_.setValue(test_.Store.TextFields[i], p.Texts.value(i));
    table_.post();
}

// Writes the current profile to the table: all of it when editable, otherwise only the further
// texts. The name and texts are taken from the widgets, the values and sex from rows_, so callers
// put those into rows_ first. Returns false when there is nothing it may write or the database
// refuses.
bool TStdProfileEditor::storeProfile()
{
    if (cur_ < 0) return false;
    const bool whole = editable();
    if (!whole && DBMemo.isEmpty()) return false;
    TProfileRow p = rows_[cur_];
    p.Texts.clear();
    for (QPlainTextEdit* m : DBMemo) p.Texts << m->toPlainText();
    if (whole) {
        if (QTableWidgetItem* it = DBGrid1->item(cur_, 0)) p.SName = it->text();
        p.SDescr = DBCont->toPlainText();
        // Kept as a whole percentage: a correlation of 0.634 becomes 63. Without a subject there
        // is nothing to compare with and it is 0.
        p.Corr = test_.SubjectT.isEmpty()
                     ? 0
                     : text::roundHalfEven(ProfileCorrelation(test_.SubjectT, p.Values) * 100);
    }
    try {
        db::Transaction tx(*table_.database());
        writeRow(p, whole);
        tx.commit();
    } catch (const db::Error& e) {
        table_.cancel();
        ui::error(this, e.message());
        return false;
    }
    // The changes were gathered in a copy, so rows_ takes the new name, texts and correlation only
    // once they are committed.
    rows_[cur_] = p;
    dirty_ = false;
    if (!whole) return true;
    // applyCorr prefers this map to the stored column, so the new figure must go in here too, or
    // the next reread would show the old one.
    test_.Corr.insert(p.NoTp, p.Corr);
    valCorr->setText(QString::number(p.Corr) + QStringLiteral("%"));
    drawCorr();
    drawProfile();
    // Puts the value as stored back into the field in its usual form: after "52,5" is typed it
    // reads 52.50.
    if (scale_ >= 0) selectScale(scale_);
    return true;
}

// Returns true when the caller may go on: nothing to save, changes stored, or changes given up.
// False means the store failed. Callers must not keep references into rows_ across this call,
// since giving up changes rereads the rows.
bool TStdProfileEditor::askSave()
{
    if (!dirty_ || cur_ < 0 || (!editable() && DBMemo.isEmpty())) {
        dirty_ = false;
        return true;
    }
    if (ui::confirm(this, QStringLiteral("Внесены изменения. Сохранить?"))) return storeProfile();
    discardChanges();
    return true;
}

// "Нет" to saving: the window shows the profiles as stored again (its correlations too).
void TStdProfileEditor::discardChanges()
{
    dirty_ = false;
    rows_ = ReadProfiles(table_, test_.Store);
    applyCorr();
    fillGrid();
    // The table may now hold fewer rows, so the index is pulled back to the last one; with no rows
    // this gives -1, the mark for no profile.
    if (cur_ >= rows_.size()) cur_ = int(rows_.size()) - 1;
    drawCorr();
    drawProfile();
}

// Sets the selected scale to a level code, which is kept as it is and not in hundredths. Unlike
// enterValue it changes only rows_ and sets dirty_, so several levels can be set before one save;
// the correlation shown follows each click.
void TStdProfileEditor::setLevel(int level)
{
    if (!levelMode() || !editable() || scale_ < 0 || level < 0 || level >= LevelLbl.size())
        return;
    TProfileRow& p = rows_[cur_];
    p.Values[scale_] = level;
    p.Corr = test_.SubjectT.isEmpty()
                 ? 0
                 : text::roundHalfEven(ProfileCorrelation(test_.SubjectT, p.Values) * 100);
    valCorr->setText(QString::number(p.Corr) + QStringLiteral("%"));
    dirty_ = true;
    drawCorr();
    drawProfile();
}

// Puts the test's own correlations over the stored ones; a profile missing from the map keeps its
// stored figure.
void TStdProfileEditor::applyCorr()
{
    for (TProfileRow& p : rows_) p.Corr = test_.Corr.value(p.NoTp, p.Corr);
}

// Rereads the table after a row was added or removed and shows the profile with this NoTp, or the
// last one if it is not found.
void TStdProfileEditor::reload(int noTpToShow)
{
    rows_ = ReadProfiles(table_, test_.Store);
    applyCorr();
    fillGrid();
    int index = rows_.isEmpty() ? -1 : int(rows_.size()) - 1;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].NoTp == noTpToShow) index = i;
    // The old index may now point at another profile. With -1 setCurrent asks no question about
    // saving and does not take the new row for the one already shown.
    cur_ = -1;
    dirty_ = false;
    setCurrent(index);
}

void TStdProfileEditor::newProfile()
{
    if (!askSave()) return;
    int noTp = 0;
    try {
        db::Transaction tx(*table_.database());
        table_.append();
        test_.Store.WriteValues(table_, QVector<int>(test_.Store.ScaleCount, 0));
        table_.setValue(QStringLiteral("Corr"), 0);
        table_.post();
        // The name contains the profile's number, which is read after the first post; the row is
        // then edited again to set it. Number 17 gives "Новый профиль №17". One transaction covers
        // both posts, so row and name are committed together.
        noTp = table_.asInt(QStringLiteral("NoTp"));
        table_.edit();
        table_.setValue(QStringLiteral("SName"),
                        text::format(QStringLiteral("Новый профиль №%d"), {noTp}));
        table_.post();
        tx.commit();
    } catch (const db::Error& e) {
        table_.cancel();
        table_.refresh();
        ui::error(this, e.message());
        return;
    }
    reload(noTp);
}

void TStdProfileEditor::deleteProfile()
{
    if (cur_ < 0) return;
    // A copy, because askSave below may replace rows_.
    const TProfileRow p = rows_[cur_];
    if (test_.Store.builtIn(p.NoTp)) {
        ui::error(this, QStringLiteral("Данный стандартный профиль не полежит удалению"));
        return;
    }
    if (!askSave()) return;
    if (!ui::confirmDeletion(this, QStringLiteral("Стандартный профиль <") + p.SName +
                               QStringLiteral("> удаляется базы данных. Удалить?")))
        return;
    try {
        if (table_.locate(QStringLiteral("NoTp"), p.NoTp)) table_.remove();
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    // The neighbour is taken from rows_ as it was before the deletion: of 15, 16 and 17, deleting
    // 16 shows 17 and deleting 17 shows 16. For the only profile the number is 0.
    const int prev = cur_ > 0 ? rows_[cur_ - 1].NoTp : 0;
    reload(cur_ + 1 < rows_.size() ? rows_[cur_ + 1].NoTp : prev);
}

void TStdProfileEditor::profileFromSample()
{
    if (cur_ < 0 || !test_.Subjects) return;
    if (!askSave()) return;
    const TSampleMean m = SampleScalesMean(test_.Database, *test_.Subjects, test_.RsltTable,
                                           test_.Store.ScaleCount);
    if (m.n == 0) {
        ui::info(this, QStringLiteral("Пустая выборка."));
        return;
    }
    const bool replace = test_.SampleAsksReplace && editable();
    if (!ui::confirm(this, QStringLiteral("Получен СП на основе выборки с объемом = ") +
                               QString::number(m.n) + QStringLiteral(". ") +
                               (replace ? QStringLiteral("Заменить текущий тип ") + rows_[cur_].SName
                                        : QStringLiteral("Сохранить")) +
                               QStringLiteral("?")))
        return;
    // A shipped profile is never overwritten: the sample's profile becomes a new one, with the
    // sex mark (and so the norms) of the profile it was asked for.
    if (!editable()) {
        const QString sex = rows_[cur_].TSex;
        newProfile();
        // newProfile returns nothing, so this shows whether it worked: after a failure the shipped
        // profile is still current and must not take the sample's values.
        if (!editable()) return;
        rows_[cur_].TSex = sex;
    }
    // Taken only after newProfile, which rereads rows_ and would leave an earlier reference
    // dangling. The norm set likewise has to wait until the sex mark is in place.
    TProfileRow& p = rows_[cur_];
    const int set = normSet();
    // TFromMean gets the sum and the sample size, TFromRaw the mean itself; both count scales from
    // 1. TFromRaw also gets the profile as filled so far: at the third scale, the first two
    // already hold new values.
    for (int k = 0; k < test_.Store.ScaleCount; ++k)
        p.Values[k] = test_.TFromMean ? test_.TFromMean(set, k + 1, m.sums.value(k), m.n)
                                      : test_.TFromRaw(set, k + 1, m.mean[k], p.Values);
    storeProfile();
}

// Changes only how values are shown and typed; those in rows_ stay in T. The chart gets its new
// axis first, then selectScale rewrites the field in the new unit.
void TStdProfileEditor::switchMode()
{
    ProfileRawMode = !ProfileRawMode;
    drawProfile();
    selectScale(scale_);
}

bool TStdProfileEditor::eventFilter(QObject* watched, QEvent* e)
{
    // For an object that is not a label the cast gives null, which is not in the list, so the
    // index is -1 and the event goes on to the checks below.
    if (e->type() == QEvent::MouseButtonRelease)
        if (const int level = int(LevelLbl.indexOf(qobject_cast<QLabel*>(watched))); level >= 0) {
            setLevel(level);
            return true;
        }
    if (watched == LblInput && e->type() == QEvent::MouseButtonRelease) {
        switchMode();
        return true;
    }
    for (const Pane& pane : panes_) {
        if (watched != pane.view->viewport() || e->type() != QEvent::MouseButtonRelease ||
            !editable() || scale_ < 0 || levelMode())
            continue;
        // A click beside the plot, at the value axis: the value at that height.
        const QPointF pos =
            pane.view->mapToScene(static_cast<QMouseEvent*>(e)->position().toPoint());
        const QRectF area = pane.view->chart()->plotArea();
        const bool atAxis = pane.axisRight ? pos.x() > area.right() : pos.x() < area.left();
        if (atAxis && pos.y() >= area.top() && pos.y() <= area.bottom()) {
            // Only the height matters here; the x of the plot's left edge just completes the
            // point. The height is then rounded to one decimal, so 52.47 is entered as 52.5.
            const double v =
                pane.view->chart()->mapToValue(QPointF(area.left(), pos.y()), pane.subject).y();
            const QString t = text::format(QStringLiteral("%0.1f"), {v});
            // Keeps the text from being marked as modified, or editingFinished would enter the
            // same value a second time.
            settingEdit_ = true;
            EditScl->setText(t);
            settingEdit_ = false;
            enterValue(t);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TStdProfileEditor::closeEvent(QCloseEvent* e)
{
    // Asked while the widgets still hold the name and texts, as storeProfile reads them from
    // there.
    askSave();
    if (test_.ModePerWindow) ProfileRawMode = false;
    QDialog::closeEvent(e);
}

}  // namespace UnitSpro
