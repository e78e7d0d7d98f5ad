/*
 * Runs the editor of standard types: it shows a type as cross grids or as bars, compares types
 * with the current testing and writes them to the table. rows_ holds the table's rows, with row 0
 * treated as the empty type that starts a new one, and current_ is the row on show. readRow()
 * copies that row into grids_ and bars_, the click handlers change these and redraw, and write()
 * encodes them and reloads rows_. The first showEvent() fills the window and then sets active_;
 * until then the handlers that check it do nothing.
 */
#include "UnitTypeCz.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CzCharts.h"
#include "CzColours.h"
#include "CzRows.h"
#include "CzInterp.h"
#include "CzWidgets.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"

namespace marvik {

namespace {

constexpr int kTypeCell = 28;
constexpr int kPerPage = 13;
const QString kMarked = QStringLiteral(" X");

// A one-character sign gets a leading space so that the pairs in ShowSigns() line up: "+" and "-!"
// give " + -!". An empty sign stays empty.
QString padded(const QString& sign)
{
    return sign.size() == 1 ? QStringLiteral(" ") + sign : sign;
}

}  // namespace

TFormTypeCz::TFormTypeCz(db::Table& types, TypeEditorContext context, QWidget* owner)
    : QDialog(owner), types_(types), ctx_(std::move(context))
{
    setObjectName(QStringLiteral("FormTypeCz"));
    setWindowTitle(QStringLiteral("Стандартные типы"));
    // 48 characters are 6 rows of 8 factors. The grids need this length from the start, because
    // they are indexed by cell without a length check.
    for (QByteArray& g : grids_)
        g = QByteArray(48, '0');
    buildUi();
}

void TFormTypeCz::buildUi()
{
    using UnitC0mm0n::makeButton;
    using UnitC0mm0n::makeRadioGroup;
    auto* top = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);
    LblSbj = new QLabel(ctx_.caption, this);
    LblSbj->setObjectName(QStringLiteral("LblSbj"));
    LblSbj->setFont(bold);
    top->addWidget(LblSbj);

    auto* middle = new QHBoxLayout;
    top->addLayout(middle);
    // The two plans, each as two grids or as one bar chart.
    for (int plan = 0; plan < 2; ++plan) {
        // Plan 0 is the foreground and plan 1 the background. Grid, grids_ and bars_ all keep the
        // sympathetic half at 2 * plan and the antipathetic half at 2 * plan + 1, so the
        // background uses 2 and 3.
        auto* box = panel(this, plan == 0 ? "PnlFore" : "PnlBack");
        auto* bl = new QVBoxLayout(box);
        QLabel*& caption = plan == 0 ? lblFore : lblBack;
        caption = new QLabel(plan == 0 ? QStringLiteral("Передний план VGP")
                                       : QStringLiteral("Задний план EKP"),
                             box);
        caption->setObjectName(plan == 0 ? QStringLiteral("lblFore") : QStringLiteral("lblBack"));
        caption->setFont(bold);
        caption->setCursor(Qt::PointingHandCursor);
        // QLabel has no signal for a press or a release, so eventFilter() catches both and shows
        // the signs while the button is held.
        caption->installEventFilter(this);
        bl->addWidget(caption);
        auto* vectors = grid(box, plan == 0 ? "StrGrid00T" : "StrGrid00TT", 1, 4, 2 * kTypeCell, 20);
        auto* factors = grid(box, plan == 0 ? "StrGrid0T" : "StrGrid0TT", 1, 8, kTypeCell, 20);
        for (int k = 0; k < 4; ++k)
            vectors->item(0, k)->setText(QString::fromLatin1(VectorHeads[k]));
        for (int f = 0; f < 8; ++f)
            factors->item(0, f)->setText(FactorHead(f + 1));
        for (QTableWidget* h : {vectors, factors}) {
            h->setFont(bold);
            // eventFilter() recognises the head tables by this property. The filter itself goes on
            // the viewport, the widget that receives a table's mouse events.
            h->setProperty("plan", plan);
            // h and plan are captured by value, since their loops have ended by the time a cell is
            // pressed. The counts are read from bars_ at each press, so the panel shows unsaved
            // edits too.
            connect(h, &QTableWidget::cellPressed, this, [this, h, plan](int, int c) {
                // Four columns mean the vector heads, where column 2 covers factors 4 and 5. In
                // the table of eight columns c is the factor itself.
                const bool vector = h->columnCount() == 4;
                const PlanCounts counts = [&] {
                    PlanCounts pc;
                    for (int f = 0; f < 8; ++f) {
                        pc.Sym[f] = bars_[2 * plan][f];
                        pc.Anti[f] = bars_[2 * plan + 1][f];
                    }
                    return pc;
                }();
                auto sign = [&](int f) { return FactorSign(counts.Sym[f], counts.Anti[f]); };
                static const char* const abbr[8] = {" h ", " s ", " e ", " hy", " k ", " p ", " d ", " m "};
                LblVlech->setText(vector ? QString::fromLatin1(VectorHeads[c]) + QStringLiteral("  ") +
                                               sign(2 * c) + QLatin1Char(' ') + sign(2 * c + 1)
                                         : sign(c) + QString::fromLatin1(abbr[c]));
                pnlVlech->adjustSize();
                pnlVlech->move(mapFromGlobal(QCursor::pos()) + QPoint(12, 12));
                pnlVlech->show();
                pnlVlech->raise();
            });
            h->viewport()->installEventFilter(this);
        }
        bl->addWidget(vectors);
        bl->addWidget(factors);
        auto* stack = new QStackedWidget(box);
        stack->setObjectName(plan == 0 ? QStringLiteral("StackFore") : QStringLiteral("StackBack"));
        auto* grids = new QWidget(stack);
        auto* gl = new QVBoxLayout(grids);
        gl->setContentsMargins(0, 0, 0, 0);
        gl->setSpacing(4);
        for (int kind = 0; kind < 2; ++kind) {
            const int g = 2 * plan + kind;
            static const char* const names[4] = {"StrGrid1T", "StrGrid2T", "StrGrid1TT", "StrGrid2TT"};
            Grid[g] = grid(grids, names[g], 6, 8, kTypeCell, 20);
            Grid[g]->setAccessibleName(kind == 0 ? QStringLiteral("Симпатии") : QStringLiteral("Антипатии"));
            Grid[g]->setFont(bold);
            Grid[g]->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(Grid[g], &QTableWidget::cellClicked, this,
                    [this, g](int r, int c) { CellClicked(g, r, c); });
            connect(Grid[g], &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
                // One menu serves all four grids, so the grid it was opened on has to be
                // remembered for the clear action.
                menuGrid_ = g;
                GridMenu->popup(Grid[g]->viewport()->mapToGlobal(p));
            });
            gl->addWidget(Grid[g]);
        }
        gl->addStretch();
        // The grids must be page 0 and the chart page 1, because showEvent() and SetMeasure()
        // choose the page by number.
        stack->addWidget(grids);
        Chart[plan] = new FactorBarsChart(stack);
        Chart[plan]->setObjectName(plan == 0 ? QStringLiteral("ChartFctrT1") : QStringLiteral("ChartFctrT2"));
        Chart[plan]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Chart[plan], &FactorBarsChart::pressed, this,
                [this, plan](const QPoint& at, Qt::MouseButton button) {
                    if (button != Qt::LeftButton)
                        return;
                    // Rounds by the distance from zero, so 2.6 gives 3 and -2.6 gives -3.
                    // BarClicked() takes the series from the sign.
                    const double y = Chart[plan]->valueAt(at);
                    BarClicked(plan, Chart[plan]->factorAt(at), y >= 0 ? int(std::lround(y)) : -int(std::lround(-y)));
                });
        connect(Chart[plan], &QWidget::customContextMenuRequested, this, [this, plan](const QPoint& p) {
            ChartMenu->popup(Chart[plan]->mapToGlobal(p));
        });
        stack->addWidget(Chart[plan]);
        bl->addWidget(stack, 1);
        middle->addWidget(box);
    }

    // Name, description and choices.
    auto* side = new QVBoxLayout;
    middle->addLayout(side, 1);
    side->addWidget(new QLabel(QStringLiteral("Название типа"), this));
    EditNm = new QLineEdit(this);
    EditNm->setObjectName(QStringLiteral("EditNm"));
    EditNm->setAccessibleName(QStringLiteral("Название типа"));
    EditNm->setMaxLength(32);
    side->addWidget(EditNm);
    MemoD = new QPlainTextEdit(this);
    MemoD->setObjectName(QStringLiteral("MemoD"));
    MemoD->setAccessibleName(QStringLiteral("Описание типа"));
    paintWidget(MemoD, ctx_.textBkColour);
    paintText(MemoD, ctx_.textColour);
    side->addWidget(MemoD, 1);
    auto* choices = new QHBoxLayout;
    // The button ids are used as values: here 0 is profile C and 1 is profile B, and in the plan
    // group 0, 1 and 2 are the foreground, the background and both. Reordering the captions would
    // change what gets compared and stored.
    rgNBST = makeRadioGroup(this, "rgNBST", QStringLiteral(" НБСТ "),
                            {QStringLiteral("профиль С"), QStringLiteral("профиль В")}, 1, rgNBSTButtons);
    RGrT = makeRadioGroup(this, "RGrT", QStringLiteral(" План "),
                          {QStringLiteral("передний"), QStringLiteral("задний"), QStringLiteral("оба")}, 1,
                          RGrTButtons);
    choices->addWidget(rgNBST);
    choices->addWidget(RGrT);
    side->addLayout(choices);
    StrGrdSled = new QTableWidget(3, 4, this);
    StrGrdSled->setObjectName(QStringLiteral("StrGrdSled"));
    StrGrdSled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrdSled->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList vectorCaptions;
    for (const char* v : VectorHeads)
        vectorCaptions << QStringLiteral("  ") + QString::fromLatin1(v);
    StrGrdSled->setHorizontalHeaderLabels(vectorCaptions);
    StrGrdSled->setVerticalHeaderLabels({QStringLiteral(" VGP"), QStringLiteral(" ThKP"), QStringLiteral(" EKP")});
    StrGrdSled->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StrGrdSled->setFixedHeight(4 * 24);
    StrGrdSled->hide();
    side->addWidget(StrGrdSled);
    auto* buttons = new QHBoxLayout;
    BitBtnSave = makeButton(this, "BitBtnSave", QStringLiteral("Сохранить"));
    BitBtnDlt = makeButton(this, "BitBtnDlt", QStringLiteral("Удалить"));
    BitBtnHelp = makeButton(this, "BitBtnHelp", QStringLiteral("Помощь"));
    for (QPushButton* b : {BitBtnSave, BitBtnDlt, BitBtnHelp})
        buttons->addWidget(b);
    side->addLayout(buttons);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFormTypeCz::Save);
    connect(BitBtnDlt, &QPushButton::clicked, this, &TFormTypeCz::Delete);
    connect(BitBtnHelp, &QPushButton::clicked, this, [this] {
        // The help callback is optional.
        if (ctx_.help)
            ctx_.help();
    });

    // The correspondence of the testing to every type.
    auto* title = new QLabel(QStringLiteral("Соответствие стандартным типам"), this);
    title->setFont(bold);
    top->addWidget(title);
    auto* labels = new QHBoxLayout;
    lblNBPTp = new QLabel(this);
    lblNBPTp->setObjectName(QStringLiteral("lblNBPTp"));
    lblNBPTp->setAccessibleName(QStringLiteral("Наиболее Близкий Стандартный Тип"));
    lblCurP = new QLabel(this);
    lblCurP->setObjectName(QStringLiteral("lblCurP"));
    lblCurP->setAccessibleName(QStringLiteral("Показанный тип"));
    labels->addWidget(new QLabel(QStringLiteral("Наиболее Близкий Стандартный Тип:"), this));
    labels->addWidget(lblNBPTp, 1);
    labels->addWidget(new QLabel(QStringLiteral("Показан:"), this));
    labels->addWidget(lblCurP, 1);
    top->addLayout(labels);
    ChartType = new charts::PagedBarChart(kPerPage, this);
    ChartType->setObjectName(QStringLiteral("ChartType"));
    ChartType->setAccessibleName(QStringLiteral("Соответствие стандартным типам"));
    ChartType->setRange(0, 100, 6);
    ChartType->setMinimumHeight(340);
    top->addWidget(ChartType, 1);
    ScrollBarT = new QScrollBar(Qt::Horizontal, this);
    ScrollBarT->setObjectName(QStringLiteral("ScrollBarT"));
    top->addWidget(ScrollBarT);
    connect(ScrollBarT, &QScrollBar::valueChanged, this, [this] { fillChart(); });
    // The chart knows only positions on its page: with the scroll bar at 7, bar 3 is row 10.
    connect(ChartType, &charts::PagedBarChart::barClicked, this,
            [this](int index) { ChooseType(ScrollBarT->value() + index); });

    // The pop-ups.
    pnlVlech = new QFrame(this);
    pnlVlech->setObjectName(QStringLiteral("pnlVlech"));
    pnlVlech->setFrameShape(QFrame::Box);
    paintWidget(pnlVlech, ctx_.textBkColour);
    auto* vl = new QVBoxLayout(pnlVlech);
    LblVlech = new QLabel(pnlVlech);
    LblVlech->setObjectName(QStringLiteral("LblVlech"));
    LblVlech->setFont(bold);
    paintText(LblVlech, ctx_.textColour);
    vl->addWidget(LblVlech);
    pnlVlech->hide();
    GridMenu = new QMenu(this);
    mnShowOccupied = GridMenu->addAction(QStringLiteral("Показывать занятые"));
    mnShowOccupied->setCheckable(true);
    // Checked before toggled is connected, so building the menu does not redraw the grids.
    mnShowOccupied->setChecked(true);
    connect(mnShowOccupied, &QAction::toggled, this, [this](bool on) {
        showOccupied_ = on;
        showGrids();
    });
    connect(GridMenu->addAction(QStringLiteral("Очистить")), &QAction::triggered, this, [this] {
        if (ui::confirmDeletion(this, QStringLiteral("Очистить ?")))
            ClearGrid(menuGrid_);
    });
    ChartMenu = new QMenu(this);
    connect(ChartMenu->addAction(QStringLiteral("Очистить")), &QAction::triggered, this,
            &TFormTypeCz::ClearBars);

    // idClicked comes only from clicks, so the setChecked() calls in showEvent(), SetMeasure() and
    // SetPlan() do not lead back here.
    connect(rgNBSTButtons, &QButtonGroup::idClicked, this, [this](int id) { SetMeasure(id == 0); });
    connect(RGrTButtons, &QButtonGroup::idClicked, this, &TFormTypeCz::SetPlan);
    // Any change but the window's own filling counts: an on-screen keyboard sets the text through
    // the accessibility interface, without the key presses that textEdited reports.
    connect(EditNm, &QLineEdit::textChanged, this, [this] {
        if (active_)
            updateButtons();
    });
    connect(MemoD, &QPlainTextEdit::textChanged, this, [this] {
        if (active_)
            updateButtons();
    });
}

// ---- opening and reading ------------------------------------------------------------------------

void TFormTypeCz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A hidden dialog can be shown again; active_ keeps a later show from overwriting what is
    // being edited.
    if (active_)
        return;
    // The choices have to be set before findNearest() and readRow(), which take the measure and
    // the plan from these buttons.
    rgNBSTButtons->button(ctx_.byProfileC ? 0 : 1)->setChecked(true);
    RGrTButtons->button(std::clamp(ctx_.plan, 0, 2))->setChecked(true);
    for (int p = 0; p < 2; ++p) {
        auto* stack = qobject_cast<QStackedWidget*>(Chart[p]->parentWidget());
        stack->setCurrentIndex(ctx_.byProfileC ? 0 : 1);
    }
    for (int g = 0; g < 4; ++g)
        paintText(Grid[g], g % 2 == 0 ? ctx_.symColour : ctx_.antiColour);
    loadRows();
    // Has to come before readRow(), which names a new type with the next number: if 25 is the
    // highest, it suggests 26.
    for (const TypeRow& r : rows_)
        maxTypeNo_ = std::max(maxTypeNo_, r.n0tp);
    findNearest();
    current_ = rows_.size() > 1 ? nearest_.index : 0;
    readRow(current_);
    // 20 rows give a range of 0 to 7, so the last page holds rows 7 to 19. The value then puts the
    // shown type in the middle where it can: row 10 gives 10 - 6 = 4, making it the seventh of 13
    // bars.
    ScrollBarT->setRange(0, std::max(0, int(rows_.size()) - kPerPage));
    ScrollBarT->setValue(std::clamp(current_ - kPerPage / 2, 0, ScrollBarT->maximum()));
    // setValue() emits nothing when the value stays the same, so the chart is filled here in any
    // case.
    fillChart();
    active_ = true;
    updateButtons();
}

bool TFormTypeCz::byProfileC() const
{
    return rgNBSTButtons->checkedId() == 0;
}

void TFormTypeCz::loadRows()
{
    rows_ = ReadTypeRows(types_);
}

// Loads a row into the editor and drops whatever was being edited, which is why moveTo() offers to
// save first. index is clamped to the rows; with no rows it becomes 0, the new type.
void TFormTypeCz::readRow(int index)
{
    current_ = std::clamp(index, 0, std::max(0, int(rows_.size()) - 1));
    TypeProfile t;
    QString name, descr;
    if (current_ == 0 || rows_.isEmpty()) {
        // the empty type starts a new one
        for (QByteArray& g : t.grids)
            g = QByteArray(48, '0');
        name = QStringLiteral("Новый тип %1").arg(maxTypeNo_ + 1);
    } else {
        t = DecodeType(rows_[current_]);
        name = rows_[current_].nmType;
        descr = rows_[current_].DiscrType;
    }
    grids_ = t.grids;
    for (int p = 0; p < 2; ++p)
        for (int f = 0; f < 8; ++f) {
            bars_[2 * p][f] = t.counts[p].Sym[f];
            bars_[2 * p + 1][f] = t.counts[p].Anti[f];
        }
    // Filling the fields emits textChanged. active_ is off meanwhile, or updateButtons() would
    // compare the new texts with the old nameAtLoad_ and descrAtLoad_. The former value is put
    // back, not true, because showEvent() calls this before the window is active.
    const bool was = active_;
    active_ = false;
    EditNm->setText(name);
    MemoD->setPlainText(descr);
    active_ = was;
    nameAtLoad_ = name;
    descrAtLoad_ = descr;
    profileChanged_ = false;
    showType();
    updateButtons();
}

void TFormTypeCz::showType()
{
    showGrids();
    showBars();
    lblCurP->setText(percentLabel(current_));
}

// True when any cell that SamePortraitCells() lists for this one is marked. showGrids() stars such
// a cell and CellClicked() will not mark it.
bool TFormTypeCz::occupied(int grid, int row, int column) const
{
    for (const GridCell& c : SamePortraitCells(grid, row, column))
        if (grids_[c.grid].at(8 * c.row + c.column) == '1')
            return true;
    return false;
}

void TFormTypeCz::showGrids()
{
    // Hiding the stars changes only the display: a click on an occupied cell is still refused. A
    // cell's own mark is tested first, so it shows as X whatever occupied() says.
    const QString mark = showOccupied_ ? QStringLiteral(" *") : QStringLiteral("  ");
    for (int g = 0; g < 4; ++g)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c) {
                QString text = QStringLiteral(" ");
                if (grids_[g].at(8 * r + c) == '1')
                    text = kMarked;
                else if (occupied(g, r, c))
                    text = mark;
                Grid[g]->item(r, c)->setText(text);
            }
}

void TFormTypeCz::showBars()
{
    for (int p = 0; p < 2; ++p)
        Chart[p]->setBars(bars_[2 * p], bars_[2 * p + 1], toQColor(ctx_.symColour),
                          toQColor(ctx_.antiColour));
}

QString TFormTypeCz::percentLabel(int index) const
{
    // Row 0 and any index outside rows_ get the label of the empty type, so no row is read for
    // them.
    if (index <= 0 || index >= rows_.size())
        return QStringLiteral(" Пустой тип");
    const Share v = TypeMatch(rows_[index], ctx_.subject, RGrTButtons->checkedId(), byProfileC());
    return QStringLiteral(" ") + rows_[index].nmType + QStringLiteral(" [") + v.percentText() +
           QStringLiteral("%]");
}

void TFormTypeCz::findNearest()
{
    // checkedId() is -1 when no button is checked, and max() turns that into plan 0.
    nearest_ = FindNearestType(rows_, ctx_.subject, std::max(0, RGrTButtons->checkedId()), byProfileC());
    lblNBPTp->setText(percentLabel(nearest_.index));
}

void TFormTypeCz::fillChart()
{
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    const int first = ScrollBarT->value();
    for (int i = first; i < std::min(int(rows_.size()), first + kPerPage); ++i) {
        labels << (i == 0 ? QStringLiteral("Пустой тип") : rows_[i].nmType);
        // The empty type is not compared with the testing; it stands as a full black bar.
        if (i == 0) {
            values << 100;
            colours << Qt::black;
        } else {
            const Share v = TypeMatch(rows_[i], ctx_.subject, RGrTButtons->checkedId(), byProfileC());
            values << 100.0 * v.value();
            // Blue marks the nearest type, white the shown one, light blue a type that is both,
            // and grey the rest.
            QColor c = i == nearest_.index ? QColor(0, 0, 255) : QColor(128, 128, 128);
            if (i == current_)
                c = i == nearest_.index ? QColor(0xA6, 0xCA, 0xF0) : Qt::white;
            colours << c;
        }
    }
    ChartType->setData(labels, values, colours);
    ChartType->axisX()->setLabelsAngle(-90);
    QFont small = ChartType->axisX()->labelsFont();
    small.setPointSize(8);
    ChartType->axisX()->setLabelsFont(small);
}

// ---- editing ------------------------------------------------------------------------------------

bool TFormTypeCz::changed() const
{
    // The texts are compared with what readRow() loaded, so a change typed and taken back counts
    // as none. profileChanged_ works differently: marking and unmarking a cell leaves it set until
    // the next readRow().
    return profileChanged_ || EditNm->text() != nameAtLoad_ || MemoD->toPlainText() != descrAtLoad_;
}

void TFormTypeCz::markChanged()
{
    profileChanged_ = true;
    updateButtons();
}

void TFormTypeCz::updateButtons()
{
    // UserTypeRow() is given row numbers that start from 1, hence current_ + 1. A type that is not
    // the user's can be saved only once something has changed, and write() then stores it as a new
    // type.
    const bool editable = current_ == 0 || UserTypeRow(current_ + 1);
    BitBtnSave->setEnabled(editable || changed());
    BitBtnDlt->setEnabled(UserTypeRow(current_ + 1));
}

// Toggles one cross. Removing one needs no check. Setting one is refused silently if the cell is
// occupied, and with a message if CanMark() gives a reason.
void TFormTypeCz::CellClicked(int grid, int row, int column)
{
    if (!active_)
        return;
    QByteArray& g = grids_[grid];
    // Cells are stored row by row: row 2, column 5 is at 8 * 2 + 5 = 21.
    const int i = 8 * row + column;
    if (g.at(i) != '1') {
        if (occupied(grid, row, column))
            return;
        const MarkRefusal why = CanMark(grids_, grid, row);
        if (why != MarkRefusal::None) {
            ui::info(this, MarkRefusalText(why, grid));
            return;
        }
        g[i] = '1';
    } else {
        g[i] = '0';
    }
    // the counts follow the grids
    const int plan = grid / 2, kind = grid % 2;
    // The column is counted afresh instead of being changed by one, so the bar equals the crosses
    // again even if BarClicked() had set it to something else.
    int n = 0;
    for (int r = 0; r < 6; ++r)
        n += g.at(8 * r + column) == '1';
    bars_[2 * plan + kind][column] = n;
    showGrids();
    showBars();
    markChanged();
}

// Sets a bar to the pressed height, where y runs from -6 to 6 and a negative y means the
// antipathetic series: on chart 1, y = -3 sets bars_[3][factor] to 3. Presses are ignored while
// Save is disabled, as for a delivered type without changes. grids_ stays as it is, since a height
// does not tell which rows are crossed.
void TFormTypeCz::BarClicked(int chart, int factor, int y)
{
    if (!active_ || !BitBtnSave->isEnabled() || factor < 0 || factor > 7 || y < -6 || y > 6)
        return;
    const int series = 2 * chart + (y < 0 ? 1 : 0);
    // Remembered even if the value is then refused, because ClearBars() empties the series pressed
    // last.
    lastSeries_ = series;
    const int v = std::abs(y);
    if (!BarValueAccepted(bars_, series, factor, v)) {
        const QString text = BarRefusalText(bars_, series, factor, y);
        // The kind of message box depends on the opening words of the text, so rewording
        // BarRefusalText() has to be matched here.
        if (text.startsWith(QStringLiteral("Значения всех")))
            ui::info(this, text);
        else
            ui::error(this, text);
        return;
    }
    bars_[series][factor] = v;
    showBars();
    markChanged();
}

void TFormTypeCz::ClearGrid(int grid)
{
    // Clearing an empty grid must not count as a change.
    if (grids_[grid].count('1') == 0)
        return;
    grids_[grid] = QByteArray(48, '0');
    // A grid and its series share one index, so the bars are emptied together with the crosses.
    bars_[grid] = {};
    showGrids();
    showBars();
    markChanged();
}

void TFormTypeCz::ClearBars()
{
    bars_[lastSeries_] = {};
    showBars();
    markChanged();
}

void TFormTypeCz::ShowSigns(bool show)
{
    if (show) {
        std::array<QString, 8> fore, back;
        // All eight signs are worked out first, because each table cell joins two of them: vector
        // 2 takes factors 4 and 5. The middle row comes from the foreground signs through
        // ExchangedSign().
        for (int f = 0; f < 8; ++f) {
            fore[f] = FactorSign(bars_[0][f], bars_[1][f]);
            back[f] = FactorSign(bars_[2][f], bars_[3][f]);
        }
        for (int k = 0; k < 4; ++k) {
            auto cell = [&](const QString& a, const QString& b) { return padded(a) + QLatin1Char(' ') + padded(b); };
            auto put = [&](int row, const QString& text) {
                auto* item = new QTableWidgetItem(text);
                // setItem() takes ownership and deletes the item it replaces, so repeated presses
                // do not pile up items.
                StrGrdSled->setItem(row, k, item);
            };
            put(0, cell(fore[2 * k], fore[2 * k + 1]));
            put(1, cell(ExchangedSign(fore[2 * k]), ExchangedSign(fore[2 * k + 1])));
            put(2, cell(back[2 * k], back[2 * k + 1]));
        }
    }
    StrGrdSled->setVisible(show);
}

// ---- moving, saving, deleting --------------------------------------------------------------------

void TFormTypeCz::moveTo(int index)
{
    // Answering no drops the edits, because readRow() loads over them. write(false) skips its own
    // question, as the user has just been asked.
    if (BitBtnSave->isEnabled() && changed() &&
        ui::confirm(this, QStringLiteral("Сохранить изменения в профиле\r\n\"") + EditNm->text().trimmed() +
                              QStringLiteral("\" ?")))
        write(false);
    readRow(index);
    fillChart();
}

void TFormTypeCz::ChooseType(int index)
{
    if (!active_ || index < 0 || index >= rows_.size())
        return;
    moveTo(index);
}

void TFormTypeCz::SetMeasure(bool byC)
{
    if (!active_)
        return;
    rgNBSTButtons->button(byC ? 0 : 1)->setChecked(true);
    for (int p = 0; p < 2; ++p)
        qobject_cast<QStackedWidget*>(Chart[p]->parentWidget())->setCurrentIndex(byC ? 0 : 1);
    // The buttons are already switched, so the nearest type follows the new measure. Moving to the
    // same row then refreshes its percentage and the chart.
    findNearest();
    moveTo(current_);
    if (current_ == 0)
        ScrollBarT->setValue(0);
}

void TFormTypeCz::SetPlan(int plan)
{
    if (!active_)
        return;
    // plan must be 0, 1 or 2, since button() returns null for an id outside the group.
    RGrTButtons->button(plan)->setChecked(true);
    findNearest();
    moveTo(current_);
    if (current_ == 0)
        ScrollBarT->setValue(0);
}

// Stores the edited type and returns true once it is posted; an empty name, a refusal by the user
// or a database error returns false. On success rows_ is fresh and current_ is the stored row, but
// the fields and the chart are left for the caller to refresh.
bool TFormTypeCz::write(bool ask)
{
    const QString name = EditNm->text().trimmed();
    if (name.isEmpty()) {
        ui::info(this, QStringLiteral("Нет названия профиля.\r\nСохранение невозможно"));
        return false;
    }
    // a delivered type keeps its row: what was made of it becomes a new type
    const bool append = current_ == 0 || !UserTypeRow(current_ + 1);
    if (ask) {
        const QString q = append ? QStringLiteral("Сохранить новый тип под названием\r\n\"") + name +
                                       QStringLiteral("\" ?")
                                 : QStringLiteral("Сохранить тип \"") + name + QStringLiteral("\" ?");
        if (!ui::confirm(this, q))
            return false;
    }
    TypeRow row = append ? TypeRow{} : rows_[current_];
    row.nmType = name;
    row.DiscrType = MemoD->toPlainText();
    // AtrFP tells which form the row holds: 0 for crosses, encoded into both ProType fields, and 1
    // for bars, encoded into ProType1 alone. The chosen measure decides, so only that form of the
    // edited profile is encoded.
    row.AtrFP = byProfileC() ? 0 : 1;
    if (row.AtrFP == 0) {
        const auto stored = EncodeProfileC(grids_);
        row.ProType1 = stored[0];
        row.ProType2 = stored[1];
    } else {
        row.ProType1 = EncodeProfileB(bars_);
    }
    try {
        if (append) {
            types_.append();
            // Only a new row gets a number; an edited one keeps its own. maxTypeNo_ goes up after
            // the post has succeeded, so a failed save uses up no number.
            types_.setValue(QStringLiteral("n0tp"), maxTypeNo_ + 1);
            if (row.AtrFP == 1)
                types_.setValue(QStringLiteral("ProType2"), QString(48, QLatin1Char('0')));
        } else {
            types_.locateKey(row.key);
            types_.edit();
        }
        types_.setValue(QStringLiteral("nmType"), row.nmType);
        types_.setValue(QStringLiteral("DiscrType"), row.DiscrType);
        types_.setValue(QStringLiteral("AtrFP"), row.AtrFP);
        types_.setValue(QStringLiteral("ProType1"), QString::fromLatin1(row.ProType1));
        if (row.AtrFP == 0)
            types_.setValue(QStringLiteral("ProType2"), QString::fromLatin1(row.ProType2));
        UnitC0mm0n::PostOrCancel(types_);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return false;
    }
    if (append)
        ++maxTypeNo_;
    // The key is taken before the reload and used to find the row again, since its position may
    // have changed. If no row matches, current_ stays.
    const qint64 key = types_.currentKey();
    loadRows();
    int index = current_;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            index = i;
    current_ = index;
    // Comes after current_ is set, because a new range can move the scroll bar and so call
    // fillChart() at once.
    ScrollBarT->setRange(0, std::max(0, int(rows_.size()) - kPerPage));
    findNearest();
    return true;
}

void TFormTypeCz::Save()
{
    if (!write(true))
        return;
    readRow(current_);
    // A type beyond the visible page is scrolled in as the last bar: row 19 gives 19 - 13 + 1 = 7.
    if (current_ >= ScrollBarT->value() + kPerPage)
        ScrollBarT->setValue(std::min(ScrollBarT->maximum(), current_ - kPerPage + 1));
    fillChart();
}

void TFormTypeCz::Delete()
{
    if (!UserTypeRow(current_ + 1) || current_ >= rows_.size())
        return;
    const QString name = rows_[current_].nmType;
    if (!ui::confirmDeletion(this, QStringLiteral("Стандартный тип \"") + name +
                               QStringLiteral("\" удаляется из базы данных.\r\nУдалить?")))
        return;
    try {
        types_.locateKey(rows_[current_].key);
        types_.remove();
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    // Worked out while rows_ still holds the deleted row. Deleting row 19 of 20 goes back to 18,
    // while deleting row 15 stays at index 15. maxTypeNo_ is not lowered, so this window does not
    // give out the number again.
    const bool last = current_ == rows_.size() - 1;
    loadRows();
    ScrollBarT->setRange(0, std::max(0, int(rows_.size()) - kPerPage));
    findNearest();
    readRow(last ? current_ - 1 : current_);
    fillChart();
}

bool TFormTypeCz::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblFore || watched == lblBack) {
        if (e->type() == QEvent::MouseButtonPress)
            ShowSigns(true);
        else if (e->type() == QEvent::MouseButtonRelease)
            ShowSigns(false);
    }
    // Here watched is the viewport of a head table, and its parent carries the plan property set
    // in buildUi(). The event still goes on to QDialog::eventFilter(), so showing or hiding the
    // panel does not swallow it.
    if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QWidget*>(watched) &&
        watched->parent() && watched->parent()->property("plan").isValid())
        pnlVlech->hide();
    return QDialog::eventFilter(watched, e);
}

}  // namespace marvik
