/*
 * Supplies the parts of the answer-distribution windows: the similarity grid and its model, the
 * fit, corridor and contribution charts, the scale menus, and the steps that save, open or delete
 * a stored scale. The grid and charts read a TDistribution they do not own, so OpenDistribution
 * comes first and its result must outlive them. Mean distances of a large sample are computed on a
 * worker thread, and a timer on the window's side picks up the result. The scale dialogs share
 * CurSclNo, CurSclName and SclDlgMode with TFormSave.
 */
#include "SpclSclParts.h"

#include <QActionGroup>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "UnitSave.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/FormWidgets.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace UnitSpclScl {

namespace {
const QColor kNavy = UnitC0mm0n::ToQColor(0x800000);
const QColor kSelected = UnitC0mm0n::ToQColor(0xF0CAA6);
}  // namespace

QString MemberLabel(int number, const QString& fio)
{
    // A name of exactly 16 characters stays whole; one of 20 is cut to 16 and gets the dots, 19
    // characters in all.
    const QString name = fio.size() > 16 ? fio.left(16) + QStringLiteral("...") : fio;
    return QString::number(number) + QStringLiteral(". ") + name;
}

// Only the pointer is kept: the distribution must outlive the model, and refresh has to be called
// after its data changes.
SimilarityModel::SimilarityModel(const TDistribution* d, QObject* parent)
    : QAbstractTableModel(parent), d_(d)
{
}

void SimilarityModel::setWeighted(bool on)
{
    // The weighting can change the text of any cell, so the whole model is reset. Views then lose
    // their current cell, and the grid measures its row titles again.
    beginResetModel();
    weighted_ = on;
    endResetModel();
}

void SimilarityModel::refresh()
{
    // The data sits in the distribution, so nothing changes between the two calls; the empty reset
    // makes views read the counts and cells anew.
    beginResetModel();
    endResetModel();
}

int SimilarityModel::rowCount(const QModelIndex& p) const
{
    // A valid parent is a cell of the table, and cells have no children.
    return p.isValid() ? 0 : d_->listedCount();
}

// The matrix is square, listed members against listed members.
int SimilarityModel::columnCount(const QModelIndex& p) const { return rowCount(p); }

QVariant SimilarityModel::data(const QModelIndex& index, int role) const
{
    // Model indexes start at 0 and the distribution's at 1, so the top left cell asks for 1, 1.
    if (role == Qt::DisplayRole) return d_->cellText(index.row() + 1, index.column() + 1, weighted_);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant SimilarityModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section + 1;
    // The grid's row titles have room for the whole name (the charts' labels have not).
    return QString::number(section + 1) + QStringLiteral(". ") + d_->sample().subjects[section].fio;
}

// The returned set belongs to the chart's series, so the caller must not delete it.
QBarSet* DrawFitChart(QChart* chart, const TDistribution& d, const QList<int>& shown,
                      const std::vector<int>& percent, const std::vector<double>& meanDist,
                      int selected)
{
    charts::clearChart(chart);
    auto* series = new QHorizontalBarSeries;
    auto* fit = new QBarSet(QStringLiteral("Соответствие"));
    fit->setColor(kNavy);
    fit->setSelectedColor(kSelected);
    auto* dist = new QBarSet(QStringLiteral("Удаленность"));
    dist->setColor(Qt::gray);
    QStringList labels;
    // The first shown member at the top: categories run from the bottom.
    for (int j = int(shown.size()) - 1; j >= 0; --j) {
        const int b = shown[j];
        // The results may be shorter than the list or still empty; a member without a value gets a
        // bar of 0 instead of a read past the end.
        fit->append(b < int(percent.size()) ? percent[b] : 0);
        dist->append(b < int(meanDist.size()) ? meanDist[b] : 0);
        labels << QString::number(b + 1) + QStringLiteral(". ") + d.sample().subjects[b].fio;
        // Bars are numbered in the order they were appended, not by member: with members 4, 5 and
        // 6 shown, member 6 is bar 0 and member 4 is bar 2. A selected member that is not among
        // those shown highlights nothing.
        if (b == selected) fit->selectBar(int(labels.size()) - 1);
    }
    series->append(fit);
    series->append(dist);
    series->setBarWidth(0.8);
    charts::addHorizontalBars(chart, series, labels, 0, 100, 7);
    return fit;
}

void DrawCorridor(QChart* chart, const TDistribution& d, bool shown, int mode, int shownCount)
{
    // Takes away the lines of the previous corridor and leaves the bars. The loop runs over the
    // list returned by series(), not the chart's own, so removing inside it is allowed;
    // removeSeries hands ownership back, hence the delete.
    for (QAbstractSeries* s : chart->series())
        if (qobject_cast<QLineSeries*>(s)) {
            chart->removeSeries(s);
            delete s;
        }
    if (d.sampleSize() < 1 || !shown) return;
    const TSmplStats& s = d.storedStats();
    // The stored figures are in hundredths of the chart's scale: an avrg of 6500 is drawn at 65.
    const double avrg = s.avrg / 100.0;
    QList<QPair<double, QColor>> lines{{avrg, Qt::white}};
    // Mode 0 marks the lowest and highest value, mode 1 half of sgm to each side of the average,
    // any other mode the whole of it. With avrg 6500 and sgm 1000 the borders lie at 60 and 70, or
    // at 55 and 75.
    switch (mode) {
    case 0:
        lines << qMakePair(s.xmin / 100.0, QColor(Qt::yellow))
              << qMakePair(s.xmax / 100.0, QColor(Qt::yellow));
        break;
    case 1:
        lines << qMakePair(avrg - s.sgm / 200.0, QColor(Qt::yellow))
              << qMakePair(avrg + s.sgm / 200.0, QColor(Qt::yellow));
        break;
    default:
        lines << qMakePair(avrg - s.sgm / 100.0, QColor(Qt::yellow))
              << qMakePair(avrg + s.sgm / 100.0, QColor(Qt::yellow));
    }
    // The lines use the axes already in the chart, so the bars have to be drawn before the
    // corridor.
    const auto axes = chart->axes();
    for (const auto& [x, c] : lines) {
        // A border outside 0 to 100 is left out, so a wide corridor may show only one border or
        // none.
        if (x < 0 || x > 100) continue;
        auto* line = new QLineSeries;
        // The colours in the list only tell the two kinds apart: white stands for the average and
        // is drawn dark grey, the borders get a darker yellow.
        line->setPen(QPen(c == Qt::white ? QColor(Qt::darkGray) : QColor(0xD0, 0xB0, 0), 2));
        // Bar categories are centred on whole numbers, so 8 shown members take up -0.5 to 7.5.
        // With none shown the line still spans one category.
        line->append(x, -0.5);
        line->append(x, std::max(shownCount, 1) - 0.5);
        chart->addSeries(line);
        for (QAbstractAxis* a : axes) line->attachAxis(a);
    }
}

void DrawContributions(QChart* chart, const TDistribution& d, int listed,
                       const std::vector<int>& order, int first, int last)
{
    charts::clearChart(chart);
    const std::vector<double> bars = d.contributions(listed);
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Вклад"));
    set->setColor(kSelected);
    set->setLabelColor(Qt::black);
    QStringList labels;
    // Takes order[first] up to, but not including, order[last], backwards so that the first one
    // stands at the top. Neither bound is checked here: first must not be negative, last must not
    // exceed the size of order, and each entry must be a valid scale index.
    for (int j = last - 1; j >= first; --j) {
        set->append(bars[size_t(order[j])]);
        labels << d.test().SclAbbr.value(order[j]);
    }
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(3);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    charts::addHorizontalBars(chart, series, labels, 0, 100, 7);
}

void ScaleMenus::check(SampleRule rule) const
{
    // The rule's value is the index into both arrays, so their order must follow SampleRule:
    // First, Selected, Last. Both menus are set together.
    QAction* act[3] = {mnFirstA, mnSlctA, mnLastA};
    QAction* make[3] = {mnFirst, mnSlct, mnLast};
    act[int(rule)]->setChecked(true);
    make[int(rule)]->setChecked(true);
}

void ScaleMenus::uncheckSample() const
{
    // setChecked can clear the checked entry of an exclusive group, which a click cannot. The
    // activation menu is left alone, so activeRule keeps its answer.
    for (QAction* a : {mnFirst, mnSlct, mnLast}) a->setChecked(false);
}

SampleRule ScaleMenus::activeRule() const
{
    if (mnSlctA->isChecked()) return SampleRule::Selected;
    if (mnLastA->isChecked()) return SampleRule::Last;
    // First is also the answer when no entry is checked.
    return SampleRule::First;
}

namespace {
// Pairs times items compared at once, without a thread: a few tens of milliseconds.
constexpr qint64 kComparedAtOnce = 20'000'000;
}  // namespace

MeanDistances::MeanDistances(QWidget* parent) : QWidget(parent), atOnce_(kComparedAtOnce)
{
    setObjectName(QStringLiteral("MeanDistances"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("prgMeanDist"));
    // A thousand steps let the bar move by tenths of a percent; poll scales its value to the same
    // range.
    bar->setRange(0, 1000);
    bar->setFormat(QStringLiteral("Удаленность: %p%"));
    bar->setMinimumWidth(bar->fontMetrics().horizontalAdvance(QStringLiteral("Удаленность: 100%")) + 40);
    bar->setAccessibleName(QStringLiteral("Вычисление удаленности испытуемых"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancelMeanDist"));
    row->addWidget(bar, 1);
    row->addWidget(btnCancel);
    timer_ = new QTimer(this);
    // The worker touches no widget. Progress and result are picked up ten times a second on the
    // widget's own thread.
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { stop(); });
    hide();
}

// Destroying a thread object that is still joinable ends the program, and the worker writes to
// members of this object, so it is joined first.
MeanDistances::~MeanDistances() { stop(); }

// True means that bars is already filled, and arrived is not called. False means that a worker is
// running: bars holds zeros until the result comes, then arrived is called. The worker reads d by
// reference and bars is kept by address, so both must stay alive, and d unchanged, until the run
// ends or stop is called.
bool MeanDistances::start(const TDistribution& d, bool weighted, std::vector<double>& bars,
                          std::function<void()> arrived)
{
    // An earlier run has to end first: assigning a new thread to a joinable worker_ would end the
    // program.
    stop();
    total_ = d.pairCount();
    // With the default limit, 200,000 pairs of 100 items are exactly 20,000,000 and still computed
    // here; one pair more goes to the thread. A test without items counts as having one.
    if (total_ * std::max(1, d.test().ItemCount) <= atOnce_) {
        std::atomic<bool> never{false};
        std::atomic<qint64> done{0};
        d.meanDistances(weighted, bars, never, done);
        return true;
    }
    // Full length from the start, so that each listed member has a valid entry while the worker
    // runs.
    bars.assign(size_t(d.listedCount()), 0.0);
    bars_ = &bars;
    arrived_ = std::move(arrived);
    // The flags and the result are reset before the thread starts, since from then on the worker
    // uses them too.
    cancel_ = false;
    finished_ = false;
    done_ = 0;
    result_.clear();
    // The worker fills result_ and leaves bars alone, so the window can go on reading bars.
    // finished_ is set last and tells poll that result_ is complete.
    worker_ = std::thread([this, &d, weighted] {
        d.meanDistances(weighted, result_, cancel_, done_);
        finished_ = true;
    });
    bar->setValue(0);
    show();
    timer_->start();
    return false;
}

// Blocks until the worker has returned. The result is dropped, arrived is not called, and bars
// keeps what it holds. Without a run it does nothing, so it may be called at any time.
void MeanDistances::stop()
{
    if (!worker_.joinable()) return;
    cancel_ = true;
    worker_.join();
    timer_->stop();
    hide();
    bars_ = nullptr;
    arrived_ = {};
}

void MeanDistances::poll()
{
    if (!worker_.joinable()) return;
    if (!finished_) {
        // With 5 of 20 pairs done the bar stands at 250 of 1000. The lower bound of 1 avoids
        // dividing by zero when there are no pairs.
        bar->setValue(int(1000.0 * double(done_) / double(std::max<qint64>(1, total_))));
        return;
    }
    worker_.join();
    timer_->stop();
    hide();
    const bool complete = !cancel_;
    if (complete && bars_) *bars_ = std::move(result_);
    bars_ = nullptr;
    // The callback is moved out and the members are cleared before it runs, because it may call
    // start again; clearing them afterwards would wipe out the new run's target and callback.
    const std::function<void()> arrived = std::move(arrived_);
    arrived_ = {};
    if (complete && arrived) arrived();
}

// Waits on the calling thread until the worker is done, then delivers through poll as the timer
// would. With no run, poll returns at once.
void MeanDistances::finish()
{
    while (worker_.joinable() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    poll();
}

void WeighSimilarity(SimilarityModel* model, const TDistribution& d, bool on,
                     MeanDistances* distances, std::vector<double>& meanDist,
                     std::function<void()> arrived)
{
    // The old run ends before the weighting changes, so distances of the former weighting can no
    // longer arrive. If the sample is small, meanDist is complete on return and arrived is not
    // called.
    distances->stop();
    model->setWeighted(on);
    distances->start(d, on, meanDist, std::move(arrived));
}

QAction* AddRadio(QMenu* menu, QActionGroup* group, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setCheckable(true);
    // An action group is exclusive by default, which makes the checkable entries behave as radio
    // buttons.
    group->addAction(a);
    return a;
}

ScaleMenus AddScaleMenus(QMenuBar* bar, QObject* owner, const QString& scalesCaption,
                         const QString& deleteCaption)
{
    ScaleMenus m;
    const auto radio = AddRadio;
    QMenu* scl = bar->addMenu(scalesCaption);
    QMenu* create = scl->addMenu(QStringLiteral("Создать по выборке"));
    // Creating and activating have a group each, so an entry can stay checked in one menu whatever
    // is checked in the other.
    auto* createGroup = new QActionGroup(owner);
    m.mnFirst = radio(create, createGroup, QStringLiteral("первых тестирований"));
    m.mnSlct = radio(create, createGroup, QStringLiteral("выбранных тестирований"));
    m.mnLast = radio(create, createGroup, QStringLiteral("последних тестирований"));
    m.mnWithDistr = scl->addAction(QStringLiteral("С учетом распределения"));
    m.mnWithDistr->setCheckable(true);
    m.mnWithDistr->setChecked(true);
    scl->addSeparator();
    m.mnOpen = scl->addAction(QStringLiteral("Загрузить шкалу..."));
    m.mnSave = scl->addAction(QStringLiteral("Сохранить"));
    m.mnSaveAs = scl->addAction(QStringLiteral("Сохранить как..."));
    m.mnCloseScl = scl->addAction(QStringLiteral("Закрыть шкалу"));
    m.mnDElScl = scl->addAction(deleteCaption);
    scl->addSeparator();
    m.mnExit = scl->addAction(QStringLiteral("Выход"));

    QMenu* act = bar->addMenu(QStringLiteral("Активизация"));
    auto* activeGroup = new QActionGroup(owner);
    m.mnFirstA = radio(act, activeGroup, QStringLiteral("первые тестирования"));
    m.mnSlctA = radio(act, activeGroup, QStringLiteral("выбранные тестирования"));
    m.mnLastA = radio(act, activeGroup, QStringLiteral("последние тестирования"));
    m.check(SampleRule::First);
    return m;
}

QLineEdit* MakeLevelEdit(QWidget* parent, std::function<int()> current,
                         std::function<void(int)> newLevel)
{
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QStringLiteral("EditHom"));
    edit->setAccessibleName(QStringLiteral("Уровень ответов"));
    // Three characters are enough for 100 or for a minus with two digits, and keep the number
    // small enough for std::abs.
    edit->setMaxLength(3);
    edit->setFixedWidth(40);
    edit->setStyleSheet(QStringLiteral("background: black; color: yellow;"));
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit, current, newLevel] {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok);
        if (!ok) {
            edit->setText(QString::number(current()));  // keeps the old level
            return;
        }
        // The sign is dropped and the value limited to 100: -30 gives 30, 250 gives 100.
        newLevel(std::min(100, std::abs(v)));
    });
    return edit;
}

// Turns the height of the mouse into a level, 100 at the top of the plot and 0 at the bottom. In a
// plot from 20 to 220, a y of 70 gives (1 - 50 / 200) * 100 = 75. Positions above or below the
// plot give the end values.
int LevelAt(QChartView* chart, const QMouseEvent* e)
{
    const QRectF area = chart->chart()->plotArea();
    const double y = chart->mapToScene(e->position().toPoint()).y();
    if (y < area.top()) return 100;
    if (y > area.bottom()) return 0;
    return text::roundHalfEven((1 - (y - area.top()) / area.height()) * 100);
}

QTableView* MakeSimilarityGrid(QWidget* parent, SimilarityModel* model,
                               std::function<void(int member, bool byRow)> selected)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("StrGridCM"));
    grid->setAccessibleName(QStringLiteral("Матрица связей и близости"));
    // The grid becomes the model's parent, so the model is deleted with it.
    model->setParent(grid);
    grid->setModel(model);
    // wide enough for a closeness value such as "100.00"
    grid->horizontalHeader()->setDefaultSectionSize(
        std::max(34, grid->fontMetrics().horizontalAdvance(QStringLiteral("100.00")) + 10));
    grid->verticalHeader()->setDefaultSectionSize(18);
    // The row titles as wide as the longest name of the sample, whenever the sample changes.
    const auto fitTitles = [grid, model] {
        // Measured by WidestText: shaping every name of a large sample took most of a second.
        const int names = UnitC0mm0n::WidestText(grid->fontMetrics(), model->rowCount(), [model](int r) {
            return model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        });
        // The label of a 16-character name in wide letters sets the least width, so short names do
        // not narrow the column below it.
        const int widest = std::max(names, grid->fontMetrics().horizontalAdvance(MemberLabel(99, QString(16, QChar(u'Ш')))));
        grid->verticalHeader()->setFixedWidth(widest + 12);
    };
    // The first fit is done by hand, because the connection only reacts to later resets.
    fitTitles();
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, fitTitles);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel gives the grid a new selection model, so this connection must come after it.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [selected](const QModelIndex& c) {
                         if (!c.isValid()) return;
                         // On or below the diagonal the member is the row, above it the column, so
                         // it is the larger of the two indexes. Row 5, column 2 selects member 5
                         // by row; row 2, column 5 selects member 5 by column.
                         const bool byRow = c.column() <= c.row();
                         selected(byRow ? c.row() : c.column(), byRow);
                     });
    return grid;
}

DistributionData OpenDistribution(QDialog* window, const TSpclSclTest& test,
                                  const db::DatabasePtr& database, const db::Table& subjects)
{
    window->setObjectName(QStringLiteral("FormSpclScl"));
    window->setWindowTitle(QStringLiteral("Распределение ответов"));
    DistributionData d;
    // The sample lives behind a pointer and the distribution is built on that object, so its
    // address stays the same when d is returned. It has to be read before the distribution is
    // made.
    d.sample = std::make_unique<TSample>(ReadSample(test, database, subjects));
    d.dist = std::make_unique<TDistribution>(test, *d.sample);
    d.scales = std::make_unique<db::Table>(database, QStringLiteral("TblSpScale.DB"), window);
    OpenSpclSclTable(*d.scales, test.NoTest);
    return d;
}

WindowFrame MakeWindowFrame(QDialog* owner, const QMargins& margins)
{
    WindowFrame f;
    f.root = new QVBoxLayout(owner);
    f.root->setContentsMargins(margins);
    f.bar = new QMenuBar(owner);
    f.bar->setObjectName(QStringLiteral("MainMenu1"));
    f.root->setMenuBar(f.bar);
    // The label has the window as its parent but no place in the layout yet; the caller has to add
    // it.
    f.lblSclNm = new QLabel(kCurrentSample, owner);
    f.lblSclNm->setObjectName(QStringLiteral("lblSclNm"));
    QFont bold = f.lblSclNm->font();
    bold.setBold(true);
    f.lblSclNm->setFont(bold);
    return f;
}

SampleInfo MakeSampleInfo(QWidget* owner, const QString& homogCaption,
                          const QString& refItemsCaption)
{
    SampleInfo i;
    // The layout has no parent yet; adding it to the window's layout settles its ownership. Column
    // 2 of the first row stays free, while the field in the second row spans columns 1 and 2.
    i.layout = new QGridLayout;
    i.lblSample = new QLabel(QStringLiteral("Объем выборки"), owner);
    i.lblSample->setObjectName(QStringLiteral("lblSample"));
    i.lblhomog = new QLabel(homogCaption, owner);
    i.lblhomog->setObjectName(QStringLiteral("lblhomog"));
    i.EditQSTN = new QLineEdit(owner);
    i.EditQSTN->setObjectName(QStringLiteral("EditQSTN"));
    i.EditQSTN->setAccessibleName(refItemsCaption);
    i.EditQSTN->setReadOnly(true);
    i.layout->addWidget(i.lblSample, 0, 0);
    i.layout->addWidget(i.lblhomog, 0, 1);
    i.layout->addWidget(new QLabel(refItemsCaption, owner), 1, 0);
    i.layout->addWidget(i.EditQSTN, 1, 1, 1, 2);
    return i;
}

ItemPanel MakeItemPanel(QWidget* owner)
{
    ItemPanel p;
    p.PnlQstn = new QFrame(owner);
    p.PnlQstn->setObjectName(QStringLiteral("PnlQstn"));
    p.PnlQstn->setFrameShape(QFrame::StyledPanel);
    // Returned with the panel, so that further rows can be added under the two labels.
    p.layout = new QVBoxLayout(p.PnlQstn);
    p.lblNoQstn = new QLabel(p.PnlQstn);
    p.lblNoQstn->setObjectName(QStringLiteral("lblNoQstn"));
    p.lblNoQstn->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    p.lblRsp1 = new QLabel(p.PnlQstn);
    p.lblRsp1->setObjectName(QStringLiteral("lblRsp1"));
    p.layout->addWidget(p.lblNoQstn);
    p.layout->addWidget(p.lblRsp1);
    return p;
}

ChartWithBar MakeChartWithBar(QWidget* parent, const QString& title, const QString& name,
                              const QString& barName)
{
    ChartWithBar c;
    c.chart = new QChart;
    c.chart->setTitle(title);
    c.chart->legend()->hide();
    // The view takes ownership of the chart, so the chart must not be deleted separately.
    c.view = new QChartView(c.chart, parent);
    c.view->setObjectName(name);
    c.layout = new QHBoxLayout;
    c.layout->addWidget(c.view, 1);
    // An empty name means no scroll bar, and the view then fills the whole row.
    if (!barName.isEmpty()) {
        c.bar = new QScrollBar(Qt::Vertical, parent);
        c.bar->setObjectName(barName);
        c.layout->addWidget(c.bar);
    }
    return c;
}

ChartWithBar MakeFitChart(QWidget* owner, const QSize& minimum)
{
    ChartWithBar f = MakeChartWithBar(owner, QStringLiteral(" Соответствие  шкале"),
                                      QStringLiteral("ChartSBJ"), QStringLiteral("ScrBarSBJ"));
    f.chart->setMargins(QMargins(2, 2, 2, 2));
    f.view->setAccessibleName(QStringLiteral("Соответствие шкале"));
    f.view->setMinimumSize(minimum);
    return f;
}

LevelLine MakeLevelLine(QWidget* owner, std::function<int()> current,
                        std::function<void(int)> newLevel)
{
    LevelLine l;
    l.layout = new QHBoxLayout;
    l.lblVal = new QLabel(owner);
    l.lblVal->setObjectName(QStringLiteral("lblVal"));
    l.EditHom = MakeLevelEdit(owner, std::move(current), std::move(newLevel));
    l.lblGenFit = new QLabel(owner);
    l.lblGenFit->setObjectName(QStringLiteral("lblGenFit"));
    l.layout->addWidget(l.lblVal);
    l.layout->addWidget(new QLabel(QStringLiteral("Уровень ответов"), owner));
    l.layout->addWidget(l.EditHom);
    l.layout->addWidget(l.lblGenFit, 1);
    // It hides itself when made, so it takes no room in the line until a long computation starts.
    l.distances = new MeanDistances(owner);
    l.layout->addWidget(l.distances);
    return l;
}

ContributionPanel MakeContributionPanel(QWidget* owner, int minimumHeight, bool scrolled)
{
    ContributionPanel c;
    c.PnlSclWght = new QFrame(owner);
    c.PnlSclWght->setObjectName(QStringLiteral("PnlSclWght"));
    auto* column = new QVBoxLayout(c.PnlSclWght);
    column->setContentsMargins(0, 0, 0, 0);
    // Without scrolling an empty bar name is passed, which makes MakeChartWithBar leave the bar
    // out.
    c.chart = MakeChartWithBar(c.PnlSclWght, QStringLiteral("Вклад шкал в соответствие"),
                               QStringLiteral("ChartSclWght"),
                               scrolled ? QStringLiteral("scrSclWght") : QString());
    c.chart.view->setMinimumHeight(minimumHeight);
    if (scrolled) c.chart.view->setToolTip(QStringLiteral("Скроллинг - правая кнопка мыши"));
    c.btnCls = new QPushButton(QStringLiteral("Закрыть"), c.PnlSclWght);
    c.btnCls->setObjectName(QStringLiteral("btnCls"));
    column->addLayout(c.chart.layout, 1);
    column->addWidget(c.btnCls, 0, Qt::AlignRight);
    return c;
}

// The grid's callback keeps a reference to byRow, so that variable must live as long as the grid.
SimilarityBlock AddSimilarityBlock(QBoxLayout* column, int gridStretch, QWidget* owner,
                                   const TDistribution* d, bool& byRow,
                                   std::function<void(int member)> select)
{
    SimilarityBlock b;
    // Both captions over the one grid, each on the side of its triangle: a caption below the
    // grid would stand at the window's bottom edge, far from the values it names.
    auto* captions = new QHBoxLayout;
    auto* closeness = new QLabel(QStringLiteral("Матрица близости"), owner);
    closeness->setObjectName(QStringLiteral("Label3"));
    closeness->setToolTip(QStringLiteral("Под диагональю"));
    auto* links = new QLabel(QStringLiteral("Матрица связей"), owner);
    links->setObjectName(QStringLiteral("Label1"));
    links->setToolTip(QStringLiteral("Над диагональю"));
    captions->addWidget(closeness);
    captions->addStretch(1);
    captions->addWidget(links);
    column->addLayout(captions);
    b.model = new SimilarityModel(d, owner);
    b.StrGridCM = MakeSimilarityGrid(owner, b.model, [&byRow, select](int member, bool rowWise) {
        // Set before select is called, so that select can already see which triangle was chosen.
        byRow = rowWise;
        select(member);
    });
    column->addWidget(b.StrGridCM, gridStretch);
    return b;
}

ScaleDescription::ScaleDescription(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlEdit"));
    setFrameShape(QFrame::StyledPanel);
    auto* e = new QVBoxLayout(this);
    auto* eh = new QHBoxLayout;
    eh->addWidget(new QLabel(QStringLiteral("Описание шкалы"), this), 1);
    DBNvgtr = new QToolButton(this);
    DBNvgtr->setObjectName(QStringLiteral("DBNvgtr"));
    DBNvgtr->setText(QStringLiteral("✓"));
    DBNvgtr->setToolTip(QStringLiteral("Сохранить описание"));
    DBNvgtr->setAccessibleName(QStringLiteral("Сохранить описание"));
    btnCloseEdit = new QPushButton(QStringLiteral("Закрыть"), this);
    btnCloseEdit->setObjectName(QStringLiteral("btnCloseEdit"));
    eh->addWidget(DBNvgtr);
    eh->addWidget(btnCloseEdit);
    e->addLayout(eh);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setAccessibleName(QStringLiteral("Описание шкалы"));
    e->addWidget(DBMemo1, 1);
    // The panel stays out of sight until showFor finds a scale for it.
    hide();
}

// Moves the table to the scale's record and shows its text. In any other case, such as number 0 or
// a scale not found, the panel is hidden. Hiding does not store an edited text, so post has to be
// called first, while the panel is still visible.
void ScaleDescription::showFor(db::Table& scales, int noScl, bool on)
{
    if (on && noScl > 0 && scales.locate(QStringLiteral("NoScl"), noScl)) {
        DBMemo1->setPlainText(scales.asString(QStringLiteral("DscrScl")));
        // Loading the text does not count as an edit; post writes only what was changed after this
        // point.
        DBMemo1->document()->setModified(false);
        show();
    } else {
        hide();
    }
}

void ScaleDescription::post(db::Table& scales, int noScl)
{
    if (!isVisible() || !DBMemo1->document()->isModified() || noScl <= 0) return;
    // The table may have moved to another record since showFor, so the scale is located again
    // before editing.
    if (!scales.locate(QStringLiteral("NoScl"), noScl)) return;
    try {
        scales.edit();
        scales.setValue(QStringLiteral("DscrScl"), DBMemo1->toPlainText());
        scales.post();
        DBMemo1->document()->setModified(false);
    } catch (const db::Error& e) {
        // Leaves the edit state without storing. The text keeps its modified mark, so a later post
        // tries again.
        scales.cancel();
        ui::error(this, e.message());
    }
}

namespace {
const QString kCannotSave = QStringLiteral("Не может сохранить шкалу. ");
}  // namespace

// Takes the scale by value, so the number and name chosen in the dialog go into a copy. True means
// that it was stored and CurSclNo is its number.
bool SaveScaleAsNamed(QWidget* owner, db::Table& scales, int noTest, TSpclScale scale)
{
    // A scale built on no testings is refused before the dialog appears.
    if (scale.Smpl < 1) {
        ui::error(owner, kCannotSave + QStringLiteral("Нулевая выборка."));
        return false;
    }
    // Both the dialog and the saving can change the current number; the old one is kept to be put
    // back if the database refuses.
    const int before = CurSclNo;
    // The mode is set before the dialog opens and read after it closes: 0 or less then means that
    // nothing was chosen.
    SclDlgMode = 3;
    {
        TFormSave dlg(ListScales(scales), owner);
        dlg.exec();
    }
    if (SclDlgMode <= 0) return false;
    scale.NoScl = CurSclNo;
    scale.NameScl = CurSclName;
    try {
        // The number under which the table stored the scale becomes the current one.
        CurSclNo = SaveScaleAs(scales, noTest, scale);
    } catch (const db::Error&) {
        CurSclNo = before;
        ui::error(owner, kCannotSave);
        return false;
    }
    return true;
}

void SaveOpenScale(QWidget* owner, db::Table& scales, TSpclScale scale)
{
    // A current number of 0 or less means that no stored scale is open, so there is no record to
    // overwrite.
    if (CurSclNo <= 0) return;
    SclDlgMode = 2;
    scale.NoScl = CurSclNo;
    scale.NameScl = CurSclName;
    try {
        SaveScale(scales, scale);
    } catch (const db::Error&) {
        ui::error(owner, kCannotSave);
    }
}

bool ChooseScale(QWidget* owner, db::Table& scales)
{
    SclDlgMode = 1;
    {
        TFormSave dlg(ListScales(scales), owner);
        dlg.exec();
    }
    // True means that a choice was made; loading the chosen scale is left to the caller.
    return SclDlgMode > 0;
}

// False covers three cases: no stored scale open, the question declined, or a database error,
// which is shown. CurSclNo is not reset in this function, so after true the caller has to close
// the deleted scale.
bool DeleteOpenScale(QWidget* owner, db::Table& scales)
{
    if (CurSclNo <= 0) return false;
    if (!ui::confirmDeletion(owner, QStringLiteral("Шкала \"") + CurSclName +
                                QStringLiteral("\" удаляется. Удалить?")))
        return false;
    try {
        DeleteScale(scales, CurSclNo);
    } catch (const db::Error& e) {
        ui::error(owner, e.message());
        return false;
    }
    return true;
}

}  // namespace UnitSpclScl
