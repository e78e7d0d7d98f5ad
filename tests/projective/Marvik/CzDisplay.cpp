// The interpretation display of the main window: profile C (the picks by series and factor),
// profile B (the counts per factor as bars with their signs), the response profile, the
// nearest standard type, the description texts and the pop-ups of factors, vectors and
// portraits. Everything shown is rebuilt from the response in hand and the tables.

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CzCharts.h"
#include "CzColours.h"
#include "CzRows.h"
#include "CzWidgets.h"
#include "UnitColTB.h"
#include "UnitCz.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"

using namespace UnitC0mm0n;

namespace marvik {

namespace {

// A vector head is two cells wide, so four of them span the eight factor columns: 4 * 60 = 8 * 30
// = 240.
constexpr int kCell = 30;
constexpr int kPortraitWidth = 122, kPortraitHeight = 154;

QColor qcolour(quint32 bgr)
{
    return toQColor(TColor(bgr));
}

// Fills row 0 only and needs a cell item already present in every column. A list shorter than the
// grid leaves the remaining heads empty.
void headCells(QTableWidget* g, const QStringList& texts, const QFont& font)
{
    for (int c = 0; c < g->columnCount(); ++c) {
        g->item(0, c)->setText(texts.value(c));
        g->item(0, c)->setFont(font);
        g->item(0, c)->setBackground(toQColor(TColor(PanelColor)));
    }
}

QStringList factorHeads()
{
    QStringList out;
    for (int f = 1; f <= 8; ++f)
        out << FactorHead(f);
    return out;
}

QStringList vectorHeads()
{
    QStringList out;
    for (const char* v : VectorHeads)
        out << QString::fromLatin1(v);
    return out;
}

QLabel* clickableTitle(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(text);
    l->setFont(font);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------

void TFormCz::buildProfiles(QWidget* central)
{
    // Lays out the panel as two columns, profile C on the left and profile B on the right, with
    // titles, contents and the plan choice with help below each other. The fill methods write into
    // the widgets made here, so this has to run before them.
    Panel4 = panel(central, "Panel4");
    auto* pl = new QGridLayout(Panel4);
    QFont bold = font();
    bold.setBold(true);

    // Profile C: the picks by series and factor.
    auto* title = clickableTitle(Panel4, "Label1", QStringLiteral("Профиль С"), bold);
    // A label has no click signal, so the press is caught in eventFilter(). This label's pointer
    // is not kept, and the filter knows it by its object name.
    title->installEventFilter(this);
    pl->addWidget(title, 0, 0);
    StrGrid00 = grid(Panel4, "StrGrid00", 1, 4, 2 * kCell, 20);
    StrGrid0 = grid(Panel4, "StrGrid0", 1, 8, kCell, 20);
    StrGrid1 = grid(Panel4, "StrGrid1", 6, 8, kCell, 20);
    StrGrid2 = grid(Panel4, "StrGrid2", 6, 8, kCell, 20);
    StrGrid1->setAccessibleName(QStringLiteral("Симпатии"));
    StrGrid2->setAccessibleName(QStringLiteral("Антипатии"));
    headCells(StrGrid0, factorHeads(), bold);
    headCells(StrGrid00, vectorHeads(), bold);
    auto* grids = new QVBoxLayout;
    grids->setSpacing(2);
    grids->addWidget(StrGrid00);
    grids->addWidget(StrGrid0);
    grids->addWidget(StrGrid1);
    grids->addSpacing(6);
    grids->addWidget(StrGrid2);
    grids->addStretch();
    pl->addLayout(grids, 1, 0);

    // Profile B: the chart under its heads.
    lblChartTitle = clickableTitle(Panel4, "lblChartTitle", QStringLiteral("Профиль В"), bold);
    lblChartTitle->installEventFilter(this);
    pl->addWidget(lblChartTitle, 0, 1);
    auto* chartBox = new QWidget(Panel4);
    auto* cl = new QVBoxLayout(chartBox);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto* heads = new QWidget(chartBox);
    // Room for two head rows of 22 pixels, the vectors above the factors; they are moved by hand
    // to follow the plot area, not by a layout.
    heads->setFixedHeight(44);
    StrGrid11 = grid(heads, "StrGrid11", 1, 4, 2 * kCell, 20);
    StrGrid22 = grid(heads, "StrGrid22", 1, 8, kCell, 20);
    headCells(StrGrid22, factorHeads(), bold);
    headCells(StrGrid11, vectorHeads(), bold);
    cl->addWidget(heads);
    ChartFctr = new FactorBarsChart(chartBox);
    ChartFctr->setObjectName(QStringLiteral("ChartFctr"));
    ChartFctr->setAccessibleName(QStringLiteral("Профиль В"));
    ChartFctr->setMinimumSize(280, 246);
    cl->addWidget(ChartFctr, 1);
    pl->addWidget(chartBox, 1, 1);
    // A child of the viewport, so that the rectangle from factorRect() can be used as its geometry
    // directly.
    ShpMark = new QFrame(ChartFctr->viewport());
    ShpMark->setObjectName(QStringLiteral("ShpMark"));
    ShpMark->setStyleSheet(QStringLiteral("QFrame#ShpMark { border: 2px solid black;"
                                          " background: transparent; }"));
    // Lets the mouse through to the chart, which would otherwise miss presses on a column that is
    // already marked.
    ShpMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    ShpMark->hide();
    // the heads stand over the chart's eight columns
    connect(ChartFctr, &FactorBarsChart::plotPlaced, this, [this, heads](const QRect& r) {
        if (r.width() <= 0)
            return;
        for (QTableWidget* h : {StrGrid11, StrGrid22}) {
            const int n = h->columnCount();
            // Whole pixels per column, with the remainder left off the table's width. A plot 412
            // wide gives vector columns of 103 and factor columns of 51, so the tables become 414
            // and 410 wide.
            h->horizontalHeader()->setDefaultSectionSize(r.width() / n);
            h->setFixedSize(r.width() / n * n + 2, 22);
        }
        StrGrid11->move(r.left(), 0);
        StrGrid22->move(r.left(), 22);
        heads->update();
    });

    RGroup = makeRadioGroup(Panel4, "RGroup", QStringLiteral(" План "),
                            {QStringLiteral("Передний"), QStringLiteral("Задний"),
                             QStringLiteral("Оба плана")},
                            3, RGroupButtons);
    RGroupButtons->button(0)->setChecked(true);
    connect(RGroupButtons, &QButtonGroup::idClicked, this, &TFormCz::RGroupClick);
    pl->addWidget(RGroup, 2, 0);
    BitBtn3 = makeButton(Panel4, "BitBtn3", QStringLiteral("Помощь"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ShowTestHelp(9); });
    pl->addWidget(BitBtn3, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    pl->setColumnStretch(1, 1);

    // Heads show the texts of their factor or vector while the mouse is held.
    connect(StrGrid0, &QTableWidget::cellPressed, this, [this](int, int c) {
        ShowFactorText(c);
        MarkFactor(c);
    });
    connect(StrGrid22, &QTableWidget::cellPressed, this, [this](int, int c) {
        ShowFactorText(c);
        MarkFactor(c);
    });
    connect(StrGrid00, &QTableWidget::cellPressed, this, [this](int, int c) { ShowVectorText(c); });
    connect(StrGrid11, &QTableWidget::cellPressed, this, [this](int, int c) { ShowVectorText(c); });
    // A cell of profile C shows its portrait while the mouse is held.
    for (QTableWidget* g : {StrGrid1, StrGrid2})
        connect(g, &QTableWidget::cellPressed, this, [this, g](int row, int column) {
            // The two grids mirror each other around the gap between them: the upper one has
            // series 6 in row 0 and series 1 in row 5, the lower one series 1 in row 0 and series
            // 6 in row 5.
            const int series = g == StrGrid1 ? 6 - row : row + 1;
            // The table gives the portrait's place within its series for this factor column;
            // series 3 and place 5 make portrait 2 * 8 + 5 = 21.
            const int n = (series - 1) * 8 + FactorPositionTable[series - 1][column];
            // Compares with the exact text FillProfileC() writes, leading space included, so both
            // places have to change together.
            const bool marked = g->item(row, column)->text() == QStringLiteral(" X");
            showPortrait(n, marked ? toQColor(g == StrGrid1 ? settings.SympathyColor
                                                            : settings.AntipathyColor)
                                   : toQColor(TColor(PanelColor)));
            ShowPortraitInfo(-1, n);
        });
    // Mouse events of a table arrive at its viewport, so the filter that hides the pop-ups on
    // release must sit there and not on the table.
    for (QTableWidget* g : {StrGrid0, StrGrid22, StrGrid00, StrGrid11, StrGrid1, StrGrid2})
        g->viewport()->installEventFilter(this);
    connect(ChartFctr, &FactorBarsChart::pressed, this, [this](const QPoint& at, Qt::MouseButton) {
        // Without any picks there are no bars to explain, and the press is ignored.
        if (response.PickCount <= 0)
            return;
        const int f = ChartFctr->factorAt(at);
        if (f >= 0)
            MarkFactor(f);
    });
    connect(ChartFctr, &FactorBarsChart::released, this, [this] {
        if (response.PickCount <= 0)
            return;
        // MarkFactor(-1) removes only the frame, so the text pop-up has to be hidden separately.
        MarkFactor(-1);
        pnlVlech->hide();
    });
}

void TFormCz::buildOverlays(QWidget* central)
{
    // Creates the panels that lie over the others and start hidden. They get their place from
    // placeOverlays(), which has to run again whenever the panels below move or an overlay changes
    // its height.
    QFont bold = font();
    bold.setBold(true);

    // The description texts over the card index.
    pnlDscr = panel(central, "pnlDscr");
    auto* dl = new QVBoxLayout(pnlDscr);
    auto* top = new QHBoxLayout;
    auto* head = new QLabel(QStringLiteral("Феменология и НБСТ"), pnlDscr);
    head->setFont(bold);
    top->addWidget(head);
    top->addStretch();
    Image2 = makeButton(pnlDscr, "Image2", QStringLiteral("X"));
    Image2->setAccessibleName(QStringLiteral("Закрыть описание"));
    Image2->setFixedWidth(28);
    // Closing goes through showDescription() and not straight to hide(), so the menu tick is taken
    // off as well.
    connect(Image2, &QPushButton::clicked, this, [this] { showDescription(false); });
    top->addWidget(Image2);
    dl->addLayout(top);
    MemoD = new QPlainTextEdit(pnlDscr);
    MemoD->setObjectName(QStringLiteral("MemoD"));
    MemoD->setAccessibleName(QStringLiteral("Описание"));
    MemoD->setReadOnly(true);
    MemoD->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    dl->addWidget(MemoD);
    pnlDscr->hide();

    // The response profile over the profiles.
    pnlRspns = panel(central, "pnlRspns");
    auto* rl = new QVBoxLayout(pnlRspns);
    auto* rtop = new QHBoxLayout;
    auto* rtitle = new QLabel(QStringLiteral("Профиль О[твета]"), pnlRspns);
    rtitle->setFont(bold);
    rtop->addWidget(rtitle);
    rtop->addStretch();
    BitBtn2 = makeButton(pnlRspns, "BitBtn2", QStringLiteral("Помощь"));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ShowTestHelp(9); });
    rtop->addWidget(BitBtn2);
    ImgCloseR = makeButton(pnlRspns, "ImgCloseR", QStringLiteral("X"));
    ImgCloseR->setAccessibleName(QStringLiteral("Закрыть профиль ответа"));
    ImgCloseR->setFixedWidth(28);
    connect(ImgCloseR, &QPushButton::clicked, this, [this] { showResponseChart(false); });
    rtop->addWidget(ImgCloseR);
    rl->addLayout(rtop);
    ChartRspns = new ResponseChart(pnlRspns);
    ChartRspns->setObjectName(QStringLiteral("ChartRspns"));
    ChartRspns->setAccessibleName(QStringLiteral("Профиль ответа"));
    ChartRspns->setMinimumSize(100, 100);
    rl->addWidget(ChartRspns, 1);
    auto* foot = new QLabel(QStringLiteral("абсолютный номер портрета"), pnlRspns);
    foot->setAlignment(Qt::AlignCenter);
    rl->addWidget(foot);
    connect(ChartRspns, &ResponseChart::pointClicked, this, [this](int n, double value) {
        // showPortrait() leaves the number of the portrait it shows in this property. A second
        // click on the same point therefore hides the picture and a third brings it back; before
        // the first picture the property reads as 0, which matches no point.
        const bool same = pnlImg->property("record").toInt() == n;
        if (same) {
            pnlImg->setVisible(!pnlImg->isVisible());
        } else {
            // A point with a value takes its own colour from the response for the frame, a point
            // at zero the neutral panel colour. Point n is at index n - 1.
            const QColor colour = value >= 0.5
                                      ? qcolour(ResponseChartPoints(response, plan())[n - 1].colour)
                                      : toQColor(TColor(PanelColor));
            showPortrait(n, colour);
        }
        if (pnlImg->isVisible())
            ShowPortraitInfo(int(value), n);
    });
    pnlRspns->hide();

    // The pop-up of a factor or a vector over the results panel.
    pnlVlech = new QFrame(central);
    pnlVlech->setObjectName(QStringLiteral("pnlVlech"));
    pnlVlech->setFrameShape(QFrame::Box);
    auto* vl = new QVBoxLayout(pnlVlech);
    LblVlech = new QLabel(pnlVlech);
    LblVlech->setObjectName(QStringLiteral("LblVlech"));
    LblVlech->setAccessibleName(QStringLiteral("Пояснение"));
    LblVlech->setWordWrap(true);
    LblVlech->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vl->addWidget(LblVlech);
    pnlVlech->hide();

    // A portrait with its number, shown from the profiles.
    pnlImg = new QFrame(central);
    pnlImg->setObjectName(QStringLiteral("pnlImg"));
    auto* il = new QVBoxLayout(pnlImg);
    il->setContentsMargins(4, 4, 4, 4);
    DBImg1 = new QLabel(pnlImg);
    DBImg1->setObjectName(QStringLiteral("DBImg1"));
    DBImg1->setAccessibleName(QStringLiteral("Портрет"));
    DBImg1->setFixedSize(kPortraitWidth, kPortraitHeight);
    DBImg1->setScaledContents(true);
    il->addWidget(DBImg1);
    stextNo = new QLabel(pnlImg);
    stextNo->setObjectName(QStringLiteral("stextNo"));
    stextNo->setAccessibleName(QStringLiteral("Номер портрета"));
    stextNo->setAlignment(Qt::AlignCenter);
    paintWidget(stextNo, 0xFFFFFF);
    il->addWidget(stextNo);
    // The width is the picture plus the two side margins, 122 + 8 = 130; the 34 extra in height
    // hold the margins, the spacing and the number line.
    pnlImg->setFixedSize(kPortraitWidth + 8, kPortraitHeight + 34);
    pnlImg->hide();
}

void TFormCz::placeOverlays()
{
    // A resize can come before the overlays and the panels under them exist, and then there is
    // nothing to place.
    if (!pnlDscr || !PanelSBJ)
        return;
    // The rectangle enclosing both panels, so the description covers the gap between them too.
    pnlDscr->setGeometry(PanelSBJ->geometry().united(PnlDB->geometry()));
    pnlRspns->setGeometry(Panel4->geometry());
    const QRect r = pnlRslt->geometry();
    // Only place and width follow the results panel. The height is kept, because the text methods
    // set it to suit their text before calling here.
    pnlVlech->setGeometry(r.left() + 2, r.top() + 2, r.width() - 4, pnlVlech->height());
    pnlImg->move(r.right() - pnlImg->width() - 4, r.top() + 4);
    // The order decides the stacking: each raise goes above the previous one, which leaves the
    // text pop-up on top and the description lowest of the four.
    for (QWidget* w : {static_cast<QWidget*>(pnlDscr), static_cast<QWidget*>(pnlRspns),
                       static_cast<QWidget*>(pnlImg), static_cast<QWidget*>(pnlVlech)})
        w->raise();
}

void TFormCz::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // the panels under the overlays take their places once the layout has run
    QMetaObject::invokeMethod(this, [this] { placeOverlays(); }, Qt::QueuedConnection);
}

bool TFormCz::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        // Releases are watched but not consumed, so the tables still get them. The head grids take
        // away text and frame, the grids of profile C the portrait.
        for (QTableWidget* g : {StrGrid0, StrGrid22, StrGrid00, StrGrid11})
            if (watched == g->viewport()) {
                pnlVlech->hide();
                MarkFactor(-1);
            }
        for (QTableWidget* g : {StrGrid1, StrGrid2})
            if (watched == g->viewport())
                pnlImg->hide();
    }
    if (e->type() == QEvent::MouseButtonPress &&
        (watched == lblChartTitle || watched->objectName() == QLatin1String("Label1"))) {
        // the titles of the profiles tick the description
        mnFDscr->setChecked(!mnFDscr->isChecked());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- the plan and the profiles ------------------------------------------------------------------

int TFormCz::plan() const
{
    return plan_;
}

// Items 0 and 1 are the single plans and 2 is both together. Profile B can show only a single
// plan, so ProfileBPlan keeps the last one when item is 2.
void TFormCz::setPlan(int item)
{
    plan_ = item;
    if (item <= 1)
        ProfileBPlan = item;
    // Checking a button from code does not emit idClicked, so RGroupClick() is not entered from
    // here.
    RGroupButtons->button(item)->setChecked(true);
    MarkFactor(-1);
    // Profile C goes first: it also finds the nearest type, which the description texts written at
    // the end of FillProfileB() use.
    FillProfileC();
    FillProfileB();
}

void TFormCz::RGroupClick(int item)
{
    if (!pnlRspns->isVisible()) {
        // both plans together are shown only beside the response profile
        if (item <= 1)
            ProfileBPlan = item;
        // With the response profile closed, a click on both plans falls back to the last single
        // plan. If that was 1, plan_ becomes 1 and the button is set back to it below.
        plan_ = ProfileBPlan;
    } else {
        plan_ = item;
        pnlImg->hide();
    }
    RGroupButtons->button(plan_)->setChecked(true);
    MarkFactor(-1);
    FillProfileC();
    FillProfileB();
}

void TFormCz::FillProfileC()
{
    for (QTableWidget* g : {StrGrid1, StrGrid2})
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                g->item(r, c)->setText(QStringLiteral(" "));
    for (int s = 1; s <= kSeriesCount; ++s)
        for (int p = 1; p <= kCardsPerSeries; ++p) {
            // Yields the grid to mark and the row in it for card p of series s under this plan;
            // cards that were not picked come back as None and leave their cell blank.
            const PickPlace k = PickKind(response, plan_, s, p);
            if (k.kind == PickKindValue::None)
                continue;
            QTableWidget* g = k.kind == PickKindValue::Sym ? StrGrid1 : StrGrid2;
            // The table holds factors counted from 1 and the columns count from 0, so factor 5 is
            // marked in column 4.
            g->item(k.row, PortraitFactorTable[s - 1][p - 1] - 1)->setText(QStringLiteral(" X"));
        }
    FindNearestType(plan_);
}

void TFormCz::FillProfileB()
{
    const ScaleWords words = ScorePortraitScales(response.ResponseString, true);
    // Reactions is shared state: the bars, the factor and vector pop-ups and the description texts
    // read it, so they stay on the old response until this line has run.
    Reactions = ReactionsOf(words, ProfileBPlan);
    std::array<int, 8> sym{}, anti{};
    for (int f = 0; f < 8; ++f) {
        sym[f] = Reactions[f].Sym;
        anti[f] = Reactions[f].Anti;
    }
    ChartFctr->setBars(sym, anti, toQColor(settings.SympathyColor), toQColor(settings.AntipathyColor));
    FillResponseChart();
    FillDescriptionTexts();
}

void TFormCz::FillResponseChart()
{
    // Uses plan_ and not ProfileBPlan, since this chart can show both plans at once.
    const auto points = ResponseChartPoints(response, plan_);
    QList<double> values;
    QList<QColor> colours;
    for (const ResponsePoint& p : points) {
        values << p.value;
        colours << qcolour(p.colour);
    }
    ChartRspns->setPoints(values, colours);
}

TypeSubject TFormCz::typeSubject() const
{
    TypeSubject s;
    s.response = response;
    // The picks are counted in the copy, which leaves the response in hand untouched and lets this
    // method be const.
    s.response.CountPicksByClass();
    s.counts = UnpackProfileB(StoredPortraitScales(response.ResponseString));
    return s;
}

void TFormCz::FindNearestType(int plan)
{
    // The qualified name is needed: inside the class the plain name finds this method itself,
    // which hides the free function.
    Nearest = marvik::FindNearestType(Types, typeSubject(), plan, NBSTByProfileC);
    lblNBP->setText(NearestLabel(Nearest.best));
    // Indexes count from 0 and records from 1. The table cursor lands on the right type only while
    // Types keeps the table's record order.
    if (tblType && tblType->isOpen() && !tblType->isEmpty())
        tblType->setRecNo(Nearest.index + 1);
}

// Builds the texts for any plan from local values alone. Reactions, Nearest and the label stay as
// they are, so asking for another plan does not disturb the display.
QStringList TFormCz::descriptionLines(int plan) const
{
    const ScaleWords words = ScorePortraitScales(response.ResponseString, true);
    const NearestType nearest = marvik::FindNearestType(Types, typeSubject(), plan, NBSTByProfileC);
    NearestTypeText type;
    // An index past the end means that no type was found; name and description then stay empty,
    // but the match label is still set.
    if (nearest.index < Types.size()) {
        type.name = Types[nearest.index].nmType;
        type.description = Types[nearest.index].DiscrType;
    }
    type.matchLabel = NearestLabel(nearest.best);
    return DescriptionLines(ReactionsOf(words, plan), Texts, type);
}

// Works from what is already on display, so Reactions, Nearest and the label must be up to date
// before the call. The text is refreshed even when the panel stays hidden.
void TFormCz::FillDescriptionTexts()
{
    NearestTypeText type;
    if (Nearest.index < Types.size()) {
        type.name = Types[Nearest.index].nmType;
        type.description = Types[Nearest.index].DiscrType;
    }
    type.matchLabel = lblNBP->text();
    MemoD->setPlainText(DescriptionLines(Reactions, Texts, type).join(QLatin1Char('\n')));
    if (DescriptionAllowed && mnFDscr->isChecked()) {
        placeOverlays();
        pnlDscr->show();
        pnlDscr->raise();
    } else {
        pnlDscr->hide();
    }
}

void TFormCz::SetNBSTMeasure(bool byProfileC)
{
    // The search is repeated only when the measure really changes. The two ticks below are set in
    // either case, so they stay opposite even after a click on the one already in force.
    if (byProfileC != NBSTByProfileC) {
        NBSTByProfileC = byProfileC;
        FindNearestType(plan_);
        FillDescriptionTexts();
    }
    mmnNBPT->setChecked(NBSTByProfileC);
    mmnNBPF->setChecked(!NBSTByProfileC);
}

// ---- pop-ups and panels ---------------------------------------------------------------------------

void TFormCz::ShowFactorText(int i)
{
    if (i < 0 || i > 7)
        return;
    // The reactions are indexed from 0 while the text functions count factors from 1.
    const FactorPopup p = FactorPopupText(Reactions[i], i + 1, Texts.value(FactorField(i + 1, 0)));
    const int line = QFontMetrics(LblVlech->font()).height();
    // The height follows the number of text lines: five lines of 16 pixels give 5 * 16 + 16 = 96.
    // It is set before placeOverlays(), which keeps it.
    pnlVlech->resize(pnlVlech->width(), line * p.lines + 16);
    LblVlech->setText(p.text);
    placeOverlays();
    pnlVlech->show();
    pnlVlech->raise();
}

// A negative index removes the frame and leaves the text pop-up alone. A valid one frames the
// column and shows the factor's text too, so callers need no second call for it.
void TFormCz::MarkFactor(int i)
{
    if (i < 0) {
        ShpMark->hide();
        return;
    }
    ShpMark->setGeometry(ChartFctr->factorRect(i));
    ShpMark->show();
    ShpMark->raise();
    ShowFactorText(i);
}

void TFormCz::ShowVectorText(int k)
{
    if (k < 0 || k > 3)
        return;
    // A fixed height here, unlike the factor text, because no line count comes with the vector
    // text.
    pnlVlech->resize(pnlVlech->width(), 148);
    LblVlech->setText(VectorPopupText(k, Reactions));
    placeOverlays();
    pnlVlech->show();
    pnlVlech->raise();
}

void TFormCz::ShowPortraitInfo(int code, int n)
{
    stextNo->setText(PortraitInfoText(code, n));
}

void TFormCz::showPortrait(int record, const QColor& frame)
{
    QImage image;
    // The portrait number is used directly as the record number. A table that is absent, closed or
    // too short leaves the image null, as do bytes that cannot be decoded, and the grey picture
    // below takes its place.
    if (Tblfig && Tblfig->isOpen() && Tblfig->recordCount() >= record) {
        Tblfig->setRecNo(record);
        image = QImage::fromData(Tblfig->asBytes(QStringLiteral("Fig")));
    }
    if (image.isNull()) {
        image = QImage(193, 250, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
    }
    DBImg1->setPixmap(QPixmap::fromImage(image));
    pnlImg->setProperty("record", record);
    // The selector names this one frame, because a bare background rule would pass on to the
    // picture and number labels inside it.
    pnlImg->setStyleSheet(QStringLiteral("QFrame#pnlImg { background-color: %1; }").arg(frame.name()));
    placeOverlays();
    pnlImg->show();
    pnlImg->raise();
}

void TFormCz::showResponseChart(bool show)
{
    // Calls can come from the close button as well as the menu; the tick is changed only when it
    // is out of step.
    if (mnShowRspns->isChecked() != show)
        mnShowRspns->setChecked(show);
    pnlRspns->setVisible(show);
    if (show) {
        placeOverlays();
        FillResponseChart();
        pnlRspns->raise();
    } else {
        // A portrait opened from a point would otherwise stay on screen after its chart has gone.
        pnlImg->hide();
        // back to a plan profile B can show
        if (plan_ == 2)
            setPlan(ProfileBPlan);
    }
}

void TFormCz::hideResponseChart()
{
    // The pointer is tested first, so a call before the overlays are built does nothing.
    if (pnlRspns && pnlRspns->isVisible())
        showResponseChart(false);
}

void TFormCz::showDescription(bool show)
{
    if (mnFDscr->isChecked() != show)
        mnFDscr->setChecked(show);
    placeOverlays();
    pnlDscr->setVisible(show && DescriptionAllowed);
    if (show)
        pnlDscr->raise();
}

void TFormCz::reloadTypes()
{
    // Without a table the list becomes empty and the texts go without a type. Nearest is not
    // renewed here and may still index the old list until FindNearestType() runs again.
    Types = tblType ? ReadTypeRows(*tblType) : QVector<TypeRow>();
}

}  // namespace marvik
