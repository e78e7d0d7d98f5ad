// The test screen in review mode: a stored testing item by item, the subject's answer in the
// matrix with a green or red circle, the right piece beside it, a pie of right, wrong and
// skipped items and a bar chart of the item times.

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

#include "UnitExp.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

// Bar colours by kind of answer: normal and highlighted.
const QColor kNormal[3] = {Qt::white, QColor(192, 0, 0), QColor(0, 192, 0)};
// Both colour arrays are indexed by the status digit: 0 skipped, 1 wrong, 2 right. drawBars relies
// on this order when it turns a status character into a set number.
const QColor kHighlighted[3] = {Qt::black, QColor(255, 0, 0), QColor(0, 255, 0)};
// The place in the picture where the right piece is repeated. It is used by its top-left corner,
// in picture coordinates.
const QRect kRightPiece(378, 56, kPieceWidth, kPieceHeight);
constexpr int kColumn = 290;  // the column right of the picture, wide enough for the legend

}  // namespace

// Builds the widgets without placing them or showing an item; activateReview does both. session_
// stays empty on this path, so session() has nothing to refer to in review mode.
TFormExp::TFormExp(QWidget* owner, Testing& testing, db::Table& tblFig, const QString& fio)
    : QDialog(owner), testing_(testing), tblFig_(tblFig), review_(true) {
    setObjectName(QStringLiteral("FormExp"));
    if (QScreen* sc = QGuiApplication::primaryScreen()) setGeometry(sc->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    buildReview(fio);
}

// Creates the review's widgets and connections, with Qt parents as owners. Positions come later
// from placeReview and contents from fillReviewCharts and showReviewItem, so nothing here may
// depend on the final window size.
void TFormExp::buildReview(const QString& fio) {
    setWindowTitle((testing_.twoSets() ? QStringLiteral("Результаты: ") : QStringLiteral("Результаты:")) +
                   fio);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setAutoFillBackground(true);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);

    DBImage1 = new ItemPictureView(this);
    DBImage1->setCursor(Qt::ArrowCursor);
    // The three labels are children of the picture, so they move with it and their coordinates are
    // those of the picture, not of the window.
    SText1 = new QLabel(DBImage1);
    SText1->setObjectName(QStringLiteral("SText1"));
    SText1->setStyleSheet(QStringLiteral("color: navy; background: white; font-weight: bold; "
                                         "font-size: 12pt;"));
    SText1->move(4, 4);
    SText2 = new QLabel(DBImage1);
    SText2->setObjectName(QStringLiteral("SText2"));
    SText2->setAccessibleName(QStringLiteral("Правильный ответ"));
    SText2->setStyleSheet(QStringLiteral("color: white; background: green; font-weight: bold; "
                                         "font-size: 14pt; padding: 0 4px;"));
    SText2->move(430, 138);
    TextAns = new QLabel(DBImage1);
    TextAns->setObjectName(QStringLiteral("TextAns"));
    TextAns->setAccessibleName(QStringLiteral("Ответ испытуемого"));
    TextAns->setAlignment(Qt::AlignCenter);
    // adjustSize in showReviewItem cannot go below this minimum, so the white box of a skipped
    // item stays visible although its text is empty.
    TextAns->setMinimumWidth(SText2->sizeHint().width() + 12);

    const int n = testing_.itemCount();
    const int column = testing_.twoSets() ? 20 : 35;
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StrGrid2 = new QTableWidget(1, n, Panel1);
    StrGrid2->setObjectName(QStringLiteral("StrGrid2"));
    StrGrid2->setAccessibleName(QStringLiteral("Задания"));
    StrGrid2->verticalHeader()->hide();
    StrGrid2->horizontalHeader()->setDefaultSectionSize(column);
    // The minimum is set along with the default because a style's own minimum section width may be
    // larger than 20 pixels and would widen the narrow columns.
    StrGrid2->horizontalHeader()->setMinimumSectionSize(column);
    StrGrid2->verticalHeader()->setDefaultSectionSize(22);
    StrGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList heads;
    for (int k = 1; k <= n; ++k) {
        heads << (testing_.twoSets() ? QString::number(k) : itemLabel(testing_.variant(), k));
        // Items are numbered from 1 while answers and grid columns count from 0, hence k - 1.
        // itemAnswers must hold a character for each item; one that is not an answer leaves its
        // cell blank.
        const char a = testing_.itemAnswers.at(k - 1);
        auto* cell = new QTableWidgetItem(IsAnswerChar(a) ? QString(QLatin1Char(a)) : QString());
        cell->setTextAlignment(Qt::AlignCenter);
        StrGrid2->setItem(0, k - 1, cell);
    }
    StrGrid2->setHorizontalHeaderLabels(heads);

    ChartPie = new QChartView(this);
    ChartPie->setObjectName(QStringLiteral("Chart2"));
    ChartPie->setAccessibleName(QStringLiteral("Ответы"));
    ChartPie->setRenderHint(QPainter::Antialiasing);
    lblFooter = new QLabel(this);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    lblFooter->setAlignment(Qt::AlignCenter);

    ChartBars = new QChartView(this);
    ChartBars->setObjectName(QStringLiteral("Chart1"));
    ChartBars->setAccessibleName(QStringLiteral("Гистограмма времен ответа"));
    ChartBars->setRenderHint(QPainter::Antialiasing);
    // A chart view receives its mouse events on the viewport, so a filter on ChartBars itself
    // would miss the presses, moves and double clicks that eventFilter handles.
    ChartBars->viewport()->installEventFilter(this);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // The marker's arrow and value belong to ChartBars, so they travel with it when it is dragged,
    // and showMarker places them in the view's coordinates.
    MrkImg = new QLabel(QStringLiteral("▼"), ChartBars);
    MrkImg->setObjectName(QStringLiteral("MrkImg"));
    MrkImg->setStyleSheet(QStringLiteral("color: navy; font-size: 18pt;"));
    MrkValue = new QLabel(ChartBars);
    MrkValue->setObjectName(QStringLiteral("MrkValue"));
    MrkValue->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid black; "
                                           "font-weight: bold; padding: 0 2px;"));
    MrkImg->hide();
    MrkValue->hide();

    btnReviewHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnReviewHelp->setObjectName(QStringLiteral("btnHelp"));
    btnReviewClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnReviewClose->setObjectName(QStringLiteral("btnClose"));

    PopupM2 = new QMenu(this);
    PopupM2->setObjectName(QStringLiteral("PopupM2"));
    QMenu* format = PopupM2->addMenu(QStringLiteral("Формат"));
    mnWindow = format->addAction(QStringLiteral("окно"));
    mnWhole = format->addAction(QStringLiteral("целиком"));
    QMenu* view = PopupM2->addMenu(QStringLiteral("Вид"));
    mnNormal = view->addAction(QStringLiteral("нормальный"));
    mnOrdered = view->addAction(QStringLiteral("упорядоченный"));
    // A click toggles a checkable action by itself, and no action group joins these pairs.
    // setFormat and fillReviewCharts therefore set both ticks of their pair afresh, which also
    // restores the tick when the current choice is clicked again.
    for (QAction* a : {mnWindow, mnWhole, mnNormal, mnOrdered}) a->setCheckable(true);
    mnReviewExit = PopupM2->addAction(QStringLiteral("Выход"));
    mnReviewExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    // The popup is not part of a menu bar, so the action is added to the dialog as well; otherwise
    // Ctrl+X would not work while the menu is closed.
    addAction(mnReviewExit);

    // Follows the keyboard as well as the mouse. If the grid loses its current cell the column is
    // -1, which becomes item 0 and is turned away by the range check in showReviewItem.
    connect(StrGrid2, &QTableWidget::currentCellChanged, this,
            [this](int, int column) { showReviewItem(column + 1); });
    connect(StrGrid2, &QTableWidget::cellDoubleClicked, this, [this] { showMarker(); });
    // The marker was placed for the old axis range and would point at the wrong bar after
    // scrolling, so it is hidden. scrollToBar blocks this signal because it sets firstBar_ and
    // redraws on its own.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        firstBar_ = v;
        drawBars();
        MrkImg->hide();
        MrkValue->hide();
    });
    connect(btnReviewClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(mnReviewExit, &QAction::triggered, this, &QDialog::accept);
    connect(btnReviewHelp, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(testing_.variant().noTest, ProgramDir, 5);
        SetCurrentDir(ProgramDir);
    });
    // The window, its picture, grid and charts share one help topic.
    InstallContextHelp(this, testing_.variant().noTest, 3);
    connect(mnWindow, &QAction::triggered, this, [this] { setFormat(false); });
    connect(mnWhole, &QAction::triggered, this, [this] { setFormat(true); });
    // A new order changes the bar positions but not the current item; fillReviewCharts looks up
    // the item's new position through highlight.
    connect(mnNormal, &QAction::triggered, this, [this] {
        ChartOrdered = false;
        fillReviewCharts();
    });
    connect(mnOrdered, &QAction::triggered, this, [this] {
        ChartOrdered = true;
        fillReviewCharts();
    });
}

// First display of the review. The charts are filled before the first item is shown, because
// showReviewItem highlights a bar only when bars_ has content.
void TFormExp::activateReview() {
    barsPerPage_ = ChartWhole ? testing_.itemCount() : 12;
    placeReview();
    fillReviewCharts();
    StrGrid2->setCurrentCell(0, 0);
    // Called directly too, since setCurrentCell sends no signal when the first cell is already
    // current.
    showReviewItem(1);
    StrGrid2->setFocus();
    // Comes last because it sets the scroll bar's range, the format ticks and the visible part of
    // the axis, with the first item's bar already highlighted.
    setFormat(ChartWhole);
}

// Computes the whole layout from the window size and ChartWhole, so it can be repeated at will. It
// also puts a dragged bar chart back in its place.
void TFormExp::placeReview() {
    // StrGrid2 is null until buildReview has run, and there is nothing to place before that.
    if (!StrGrid2) return;
    const int w = width(), h = height();
    const int gridH = 38 + StrGrid2->horizontalScrollBar()->sizeHint().height();
    const int column = StrGrid2->horizontalHeader()->defaultSectionSize();
    // The grid shows as many columns as fit in the picture's width less one column; further items
    // are reached by its scroll bar. The width adds a pixel per column and 4 more: 12 columns of
    // 35 give 12 * 36 + 4 = 436.
    const int shown = std::min(testing_.itemCount(), (kPictureSize - column) / column);
    const int gridW = shown * (column + 1) + 4;
    const int left = std::max(8, (w - kPictureSize - kColumn) / 2);
    // Spare height is shared out: two fifths above the picture, one fifth between picture and
    // grid, the rest below. With 100 spare pixels the picture starts at 40, the gap is 20 + 8, and
    // 40 remain under the grid. In a low window the spare height is 0 and the top margin stays 8.
    const int free = std::max(0, h - gridH - kPictureSize - 8);
    const int top = std::max(8, free * 2 / 5);
    DBImage1->move(left, top);
    Panel1->setGeometry(left + (kPictureSize - gridW) / 2, top + kPictureSize + free / 5 + 8,
                        gridW, gridH);
    StrGrid2->setGeometry(0, 0, gridW, gridH);
    ChartPie->setGeometry(left + kPictureSize + 8, top, kColumn - 8, 250);
    lblFooter->setGeometry(left + kPictureSize + 8, top + 250, kColumn - 8, 52);
    const QRect all = DBImage1->geometry().united(ChartPie->geometry()).united(Panel1->geometry());
    // The frame encloses picture, pie and grid with a margin of 8, and 48 below for the two
    // buttons. It is a backdrop, so it has to lie under its siblings.
    frame->setGeometry(all.adjusted(-8, -8, 8, 48));
    frame->lower();
    btnReviewClose->adjustSize();
    btnReviewHelp->adjustSize();
    btnReviewClose->move(frame->geometry().right() - btnReviewClose->width() - 8,
                         frame->geometry().bottom() - btnReviewClose->height() - 8);
    btnReviewHelp->move(btnReviewClose->x() - btnReviewHelp->width() - 8, btnReviewClose->y());
    const int barsTop = lblFooter->geometry().bottom() + 4;
    // Whole format lays the bars across the full frame width, over the lowest 180 pixels of the
    // picture, and needs no scroll bar. Window format keeps them in the right column under the
    // footer, at least 190 high, with the scroll bar beneath.
    if (ChartWhole) {
        ChartBars->setGeometry(frame->x() + 8, top + kPictureSize - 180, frame->width() - 16, 180);
        ScrollBar1->hide();
    } else {
        ChartBars->setGeometry(ChartPie->x(), barsTop, kColumn - 8,
                               std::max(190, top + kPictureSize - barsTop - 18));
        ScrollBar1->setGeometry(ChartBars->x(), ChartBars->geometry().bottom() + 1, kColumn - 8, 16);
        ScrollBar1->show();
    }
}

// Switches between all bars and a window of 12. ChartWhole and barsPerPage_ must be set first:
// placeReview reads the one, the scroll range and drawBars the other.
void TFormExp::setFormat(bool whole) {
    ChartWhole = whole;
    mnWindow->setChecked(!whole);
    mnWhole->setChecked(whole);
    barsPerPage_ = whole ? testing_.itemCount() : 12;
    placeReview();
    // The last possible first bar: 30 items in a window of 12 give the range 0 to 18, the whole
    // format 0 to 0. Narrowing the range can change the value and run the valueChanged handler,
    // which writes firstBar_, so firstBar_ is settled afterwards.
    ScrollBar1->setRange(0, std::max(0, testing_.itemCount() - barsPerPage_));
    if (whole) firstBar_ = 0;
    if (highlightBar_ > 0) firstBar_ = ScrollToBar(highlightBar_, firstBar_, barsPerPage_);
    firstBar_ = std::clamp(firstBar_, 0, ScrollBar1->maximum());
    ScrollBar1->setValue(firstBar_);
    // setValue redraws through its signal only when the value changes. The page size may have
    // changed with the value still the same, so the chart is drawn here in either case.
    drawBars();
}

// Rebuilds both charts from the testing, after activation and after a change of order. An empty
// testing gives a message and leaves bars_ and the pie as they were.
void TFormExp::fillReviewCharts() {
    mnNormal->setChecked(!ChartOrdered);
    mnOrdered->setChecked(ChartOrdered);
    if (testing_.itemCount() == 0) {
        ui::showMessage(this, QStringLiteral("Пустое множество данных"), ui::Icon::Information);
        return;
    }
    bars_ = FillReviewBars(testing_, ChartOrdered);

    // The pie of wrong, right and skipped items.
    const std::array<int, 3> counts = ReviewCounts(testing_);
    auto* pie = new QPieSeries;
    const QString names[3] = {QStringLiteral("Неверно"), QStringLiteral("Верно"),
                              QStringLiteral("Пропуск")};
    const QColor colours[3] = {Qt::red, Qt::green, Qt::white};
    // Slices are appended in the order of names, colours and counts, so index i means the same in
    // all of them. This order, wrong, right, skipped, differs from the status digits.
    for (int i = 0; i < 3; ++i) pie->append(names[i] + QStringLiteral(" ") + QString::number(counts[i]), counts[i]);
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Ответы"));
    chart->addSeries(pie);
    for (int i = 0; i < 3; ++i) {
        QPieSlice* s = pie->slices().at(i);
        s->setColor(colours[i]);
        s->setBorderColor(Qt::black);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont small = chart->legend()->font();
    small.setPointSize(8);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(2, 2, 2, 2));
    // setChart hands the previous chart back to the caller, so it must be deleted here or each
    // refill would leak one.
    QChart* old = ChartPie->chart();
    ChartPie->setChart(chart);
    delete old;
    lblFooter->setText(ReviewFooter(testing_));
    // highlight returns before drawing when the bars are disabled, so this call is what refreshes
    // the chart then. Otherwise highlight draws again with the current item's bar marked.
    drawBars();
    highlight();
    if (highlightBar_ > 0) scrollToBar(highlightBar_);
}

// Builds a new bar chart from bars_, highlightBar_, firstBar_ and barsPerPage_; callers change
// those fields first and then call this.
void TFormExp::drawBars() {
    auto* chart = new QChart;
    chart->setTitle(testing_.twoSets() ? QStringLiteral("Гистограмма  времен ответа")
                                       : QStringLiteral("          Гистограмма  времен ответа"));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    // showMarker takes a null series to mean that there are no bars, so the pointer must not
    // outlive the chart it belonged to.
    barSeries_ = nullptr;
    const int n = int(bars_.order.size());
    if (n > 0) {
        // One set per colour: each bar stands in the set of its kind, highlighted or not.
        barSeries_ = new QStackedBarSeries;
        QBarSet* sets[6];
        for (int i = 0; i < 6; ++i) {
            sets[i] = new QBarSet(QString());
            sets[i]->setColor(i < 3 ? kNormal[i] : kHighlighted[i - 3]);
            sets[i]->setBorderColor(Qt::darkGray);
        }
        QStringList labels;
        for (int p = 0; p < n; ++p) {
            const int kind = bars_.status[p] - '0';
            // Sets 0 to 2 are the normal colours, 3 to 5 the highlighted ones. With highlightBar_
            // 5, position p = 4 and status '2' give set 5, bright green; a wrong item elsewhere
            // gives set 1, dark red.
            const int set = (p + 1 == highlightBar_ ? 3 : 0) + kind;
            // The other five sets get 0 at this position, so the stack looks like a single bar in
            // one colour. With the bars disabled the whole chart stays flat.
            for (int i = 0; i < 6; ++i) sets[i]->append(i == set && bars_.enabled ? bars_.seconds[p] : 0);
            // The labels are item numbers, which also serve as axis categories. Categories must be
            // distinct, and setRange below finds the visible part by them.
            labels << QString::number(bars_.order[p]);
        }
        for (QBarSet* s : sets) barSeries_->append(s);
        barSeries_->setBarWidth(testing_.variant().twoSets ? 0.8 : 0.7);
        chart->addSeries(barSeries_);
        auto* ax = new QBarCategoryAxis;
        ax->append(labels);
        QFont f = ax->labelsFont();
        f.setPointSize(7);
        ax->setLabelsFont(f);
        ax->setTruncateLabels(false);
        auto* ay = new QValueAxis;
        ay->setLabelsFont(f);
        QFont t = ay->titleFont();
        t.setPointSize(7);
        ay->setTitleFont(t);
        // Starting from 1 keeps the axis from having zero height when all times are 0.
        int largest = 1;
        for (int v : bars_.seconds) largest = std::max(largest, v);
        ay->setRange(0, largest);
        // Works on the range already set, rounding its ends and tick spacing, so it must follow
        // setRange.
        ay->applyNiceNumbers();
        charts::setWholeNumberLabels(ay);  // whole, distinct seconds at the ticks
        ay->setTitleText(QStringLiteral("Время [сек]"));
        chart->addAxis(ax, Qt::AlignBottom);
        chart->addAxis(ay, Qt::AlignLeft);
        // An axis can be attached only after both it and the series have been added to the chart.
        barSeries_->attachAxis(ax);
        barSeries_->attachAxis(ay);
        // The range goes by position, not item number. With 30 bars and 12 to a page, first 18
        // gives last min(30, 30) - 1 = 29. The clamps keep both indexes inside labels.
        const int first = std::clamp(firstBar_, 0, std::max(0, n - 1));
        const int last = std::min(n, first + barsPerPage_) - 1;
        ax->setRange(labels[first], labels[last]);
        connect(barSeries_, &QStackedBarSeries::clicked, this,
                [this](int index, QBarSet*) { clickBar(index + 1); });
    }
    QChart* old = ChartBars->chart();
    ChartBars->setChart(chart);
    delete old;
    ChartBars->setEnabled(bars_.enabled);
}

// Finds the bar of the current item and redraws. highlightBar_ counts from 1, and 0 means no bar:
// with the order 3, 1, 2 and item 1 it becomes 2.
void TFormExp::highlight() {
    MrkImg->hide();
    MrkValue->hide();
    highlightBar_ = 0;
    if (!bars_.enabled) return;
    for (int p = 0; p < bars_.order.size(); ++p)
        if (bars_.order[p] == gridItem_) highlightBar_ = p + 1;
    drawBars();
}

// Brings a bar into the visible window and redraws once. The signal is blocked so that the scroll
// bar's handler does not draw a second time.
void TFormExp::scrollToBar(int bar) {
    firstBar_ = std::clamp(ScrollToBar(bar, firstBar_, barsPerPage_), 0,
                           std::max(0, testing_.itemCount() - barsPerPage_));
    ScrollBar1->blockSignals(true);
    ScrollBar1->setValue(firstBar_);
    ScrollBar1->blockSignals(false);
    drawBars();
}

// The common path for the grid, a bar click and the first display. It paints the picture, fills
// the labels, then brings the grid and the bar chart into step with the item.
void TFormExp::showReviewItem(int item) {
    if (item < 1 || item > testing_.itemCount()) return;
    gridItem_ = item;
    QImage picture;
    if (tblFig_.isOpen() && !tblFig_.isEmpty()) {
        // Figure records are addressed by item number, counting from 1. Without an open, filled
        // table the picture stays a null image.
        tblFig_.setRecNo(item);
        picture = QImage::fromData(tblFig_.asBytes(QStringLiteral("Figure")));
    }
    DBImage1->setPicture(picture);
    QImage& canvas = DBImage1->canvas();
    // Pieces are cut from this copy, because the canvas is being painted on and a later cut could
    // pick up what was drawn before.
    const QImage clean = canvas.copy();
    const PieceLayout l = pieceLayout(testing_.variant(), item);
    const char key = testing_.answerKey().at(item - 1);
    const char answer = testing_.itemAnswers.at(item - 1);
    {
        // The block ends this painter before drawMark draws on the canvas: an image can have only
        // one active painter at a time.
        QPainter p(&canvas);
        // The right piece beside the matrix, for a skipped item too.
        if (IsAnswerChar(key) && key - '0' <= l.pieces())
            p.drawImage(kRightPiece.topLeft(),
                        clean.copy(QRect(l.pieceTopLeft(key - '0'), QSize(kPieceWidth, kPieceHeight))));
        // The piece count depends on the item's layout, so a digit above it has no piece to cut
        // out: with 6 pieces, '7' draws nothing.
        if (IsAnswerChar(answer) && answer - '0' <= l.pieces()) {
            // The subject's piece in the hole, white being transparent.
            QImage piece = clean.copy(QRect(l.pieceTopLeft(answer - '0'), QSize(kPieceWidth - 1, kPieceHeight - 1)))
                               .convertToFormat(QImage::Format_ARGB32);
            // Makes white pixels fully transparent so that the matrix shows through. The test
            // ignores alpha and matches pure white alone; 0xFEFEFE stays opaque. The conversion to
            // ARGB32 above is what allows a scan line to be read as QRgb values.
            for (int y = 0; y < piece.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
                for (int x = 0; x < piece.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
            }
            p.drawImage(l.hole, piece);
        }
    }
    const char status = ItemStatus(testing_, item);
    // The circle goes on the piece the subject chose, green for status '2' and red otherwise. A
    // skipped item has no chosen piece and gets none.
    if (status != '0')
        DBImage1->drawMark(l.markTopLeft(answer - '0'), status == '2' ? QColor(0, 255, 0) : QColor(255, 0, 0));
    // The canvas was changed directly, so the widget has to be told to repaint.
    DBImage1->update();
    if (status == '0') {
        TextAns->clear();
        TextAns->setStyleSheet(QStringLiteral("background: white;"));
    } else {
        TextAns->setText(QString(QLatin1Char(answer)));
        TextAns->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14pt; "
                                              "background: %1;")
                                   .arg(status == '2' ? QStringLiteral("rgb(0,128,0)")
                                                      : QStringLiteral("red")));
    }
    SText2->setText(QString(QLatin1Char(key)));
    SText2->adjustSize();
    TextAns->adjustSize();
    // Leaves a gap of one label height under the right answer, and so needs SText2 resized first:
    // at height 24, y is 138 + 48 = 186.
    TextAns->move(SText2->x(), SText2->y() + 2 * SText2->height());
    // With two sets, items after 12 show the number within the second set and then the overall
    // one: item 15 reads "3(15)".
    SText1->setText(testing_.twoSets() && item > 12
                        ? QString::number(item - 12) + text::format(QStringLiteral("(%d)"), {item})
                        : (testing_.twoSets() ? QString::number(item)
                                              : itemLabel(testing_.variant(), item)));
    SText1->adjustSize();
    // When the item came from a bar click the grid still stands on the old cell. Signals are
    // blocked while it moves, or currentCellChanged would enter this method again.
    if (StrGrid2->currentColumn() != item - 1) {
        StrGrid2->blockSignals(true);
        StrGrid2->setCurrentCell(0, item - 1);
        StrGrid2->blockSignals(false);
    }
    StrGrid2->scrollToItem(StrGrid2->item(0, item - 1));
    if (!bars_.order.isEmpty()) {
        highlight();
        if (highlightBar_ > 0) scrollToBar(highlightBar_);
    }
}

// Turns a bar position into an item through bars_.order: with the order 3, 1, 2, position 1 opens
// item 3.
void TFormExp::clickBar(int position) {
    if (position < 1 || position > bars_.order.size()) return;
    // The bar of a skipped item changes nothing.
    if (bars_.status[position - 1] == '0') return;
    showReviewItem(bars_.order[position - 1]);
}

// Needs a highlighted bar and a drawn series. The point is the top of that bar: its category
// index, counting from 0, and its seconds, mapped from chart to view coordinates.
void TFormExp::showMarker() {
    if (highlightBar_ < 1 || !barSeries_) return;
    MrkValue->setText(QString::number(bars_.seconds[highlightBar_ - 1]));
    MrkValue->adjustSize();
    MrkImg->adjustSize();
    QChart* c = ChartBars->chart();
    const QPointF top =
        c->mapToPosition(QPointF(highlightBar_ - 1, bars_.seconds[highlightBar_ - 1]), barSeries_);
    const QPoint at = ChartBars->mapFromScene(top);
    // The arrow's foot stands on the bar's top, and the value overlaps the arrow by 10 pixels.
    // With the top at 100 and heights 30 and 18, they go to 70 and 62. Tall bars are held at 0 so
    // that the marker stays in view.
    MrkImg->move(at.x() - MrkImg->width() / 2 - 8, std::max(0, at.y() - MrkImg->height()));
    MrkValue->move(MrkImg->x() + (MrkImg->width() - MrkValue->width()) / 2,
                   std::max(0, MrkImg->y() - MrkValue->height() + 10));
    MrkImg->show();
    MrkValue->show();
    MrkImg->raise();
    // Raised after the arrow so that the number is readable where the two overlap.
    MrkValue->raise();
}

void TFormExp::contextMenuEvent(QContextMenuEvent* e) {
    // PopupM2 is created in buildReview only, so it is null outside review mode.
    if (review_) PopupM2->exec(e->globalPos());
}

bool TFormExp::eventFilter(QObject* watched, QEvent* e) {
    // Outside review mode ChartBars is null and events go straight to the base class. The cast
    // that follows is used in the mouse cases alone.
    if (review_ && ChartBars && watched == ChartBars->viewport()) {
        auto* me = static_cast<QMouseEvent*>(e);
        switch (e->type()) {
        case QEvent::MouseButtonDblClick:
            // The press that begins a double click has hidden the marker, and this shows it again.
            // The event is consumed, so the chart view does not see it.
            showMarker();
            return true;
        case QEvent::MouseButtonPress:
            // A click hides the marker; the left button may start dragging the chart away.
            MrkImg->hide();
            MrkValue->hide();
            if (me->button() == Qt::LeftButton) dragStart_ = me->position().toPoint();
            dragging_ = false;
            break;
        case QEvent::MouseMove:
            // Small movements still count as a click: a shift of 8 and 4 pixels makes 12 and is
            // ignored, 8 and 5 starts a drag.
            if ((me->buttons() & Qt::LeftButton) &&
                (me->position().toPoint() - dragStart_).manhattanLength() > 12)
                dragging_ = true;
            break;
        case QEvent::MouseButtonRelease:
            // The chart moves at the release, not during the drag: from (700, 400) with the
            // release at (-50, 30) inside it, the corner goes to (650, 430). Returning true keeps
            // this release from the chart, which could take it for a click on a bar.
            if (dragging_) {
                // Dropped: the chart's top-left corner goes to the drop point.
                ChartBars->move(ChartBars->mapToParent(me->position().toPoint()));
                dragging_ = false;
                return true;
            }
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace matrices
