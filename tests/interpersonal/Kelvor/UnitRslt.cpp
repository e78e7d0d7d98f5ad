/*
 * Builds the dialog that shows one testing's answers as a clickable matrix, with the scale texts,
 * counts per sphere and a bar chart. The constructor computes the sphere counts once and fills
 * both tables and the chart from them, so nothing is recounted later. A click in the matrix is
 * turned into a column and row and passed to the dialog, which shows the statement and, for a
 * situation column, its picture. The upper sphere table and the chart share one place in the
 * layout, and clicks on the lower table or on a bar swap them.
 */
#include "UnitRslt.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KelvorReport.h"
#include "charts/Charts.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace kelvor {

// The answer matrix, painted by the window; a click names the grid cell under it.
class MatrixView : public QWidget {
  public:
    // The view keeps references to the cells and scores, not copies, so both must outlive it. The
    // dialog therefore passes its own members rather than its constructor's arguments.
    MatrixView(QWidget* parent, const Cells& cells, const KelvorScores& scores,
               std::function<void(int column, int row)> clicked)
        : QWidget(parent), cells_(cells), scores_(scores), clicked_(std::move(clicked)) {
        const MatrixStyle st = WindowMatrixStyle();
        // Columns run from 0 to 19 and rows from 0 to 18. The last one starts at 19 or 18 pitches
        // and needs only its square, plus 2 pixels of margin.
        setFixedSize(st.pitch * 19 + st.square + 2, st.pitch * 18 + st.square + 2);
        setObjectName(QStringLiteral("strGridR"));
        setAccessibleName(QStringLiteral("Матрица ответов"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont f = font();
        // A size in pixels keeps the text in step with the matrix pitch, which is also in pixels;
        // a point size would change with the screen's resolution.
        f.setPixelSize(10);
        p.setFont(f);
        DrawAnswerMatrix(p, cells_, scores_, WindowMatrixStyle());
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Must be the same pitch that sizing and painting use, or clicks would name the wrong
        // cell. Whole division gives column 3 for x from 3 to just under 4 pitches; header cells
        // are reported too, and selectMatrixCell sorts them out.
        const int pitch = WindowMatrixStyle().pitch;
        clicked_(int(e->position().x()) / pitch, int(e->position().y()) / pitch);
    }

  private:
    const Cells& cells_;
    const KelvorScores& scores_;
    std::function<void(int, int)> clicked_;
};

namespace {

// Colours of scales 1 to 3 with blue in the high byte and red in the low one: 0x00FFFF is yellow
// and 0x0000FF is red. ToQColor makes the conversion for the chart.
const UnitC0mm0n::TColor kScaleColours[kScaleCount] = {0xF0CAA6, 0x00FFFF, 0x0000FF};

// Takes columns before rows, the reverse of QTableWidget's own constructor. Scroll bars are off,
// so the grid has to be sized by fitGrid once its texts are in, or part of it could be out of
// reach.
QTableWidget* fixedGrid(QWidget* parent, int columns, int rows, const QString& name) {
    auto* g = new QTableWidget(rows, columns, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// The table takes ownership of the item and deletes one that already stood in that cell.
void setCell(QTableWidget* g, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    g->setItem(row, column, item);
}

// Columns at least as wide as given and as their texts need, so that no text is cut.
void fitGrid(QTableWidget* g, int firstWidth, int width, int height) {
    // Measures the texts present now, so cells must be filled first. With a minimum of 48, a
    // column measured at 50 becomes 56, while one measured at 30 becomes 48.
    g->resizeColumnsToContents();
    int total = 2 * g->frameWidth();
    for (int c = 0; c < g->columnCount(); ++c) {
        // A little room beside the widest text, so that none touches the grid's lines.
        g->setColumnWidth(c, std::max(g->columnWidth(c) + 6, c == 0 ? firstWidth : width));
        total += g->columnWidth(c);
    }
    for (int r = 0; r < g->rowCount(); ++r) g->setRowHeight(r, height);
    g->setFixedSize(total, height * g->rowCount() + 2 * g->frameWidth());
}

}  // namespace

TFormRslt::TFormRslt(QWidget* owner, const Cells& cells, const KelvorResult& result,
                     const QVector<QByteArray>& pictures, std::function<void()> print,
                     std::function<void()> help)
    : QDialog(owner), cells_(cells), result_(result), pictures_(pictures) {
    setObjectName(QStringLiteral("FormRslt"));
    setWindowTitle(QStringLiteral("Матрица результатов"));
    const SphereCounts spheres = CalcSphereCounts(cells_);

    auto* Label3 = new QLabel(QStringLiteral("С и т у а ц и и"), this);
    auto* Label4 = new QLabel(QStringLiteral("У\nт\nв\nе\nр\nж\nд\nе\nн\nи\nя"), this);
    Label4->setAlignment(Qt::AlignCenter);
    strGridR = new MatrixView(this, cells_, result_.scores,
                              [this](int c, int r) { selectMatrixCell(c, r); });

    auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbl0 = label("lbl0", scaleName(1) + ScaleLevelText(result_, 1));
    lbl1 = label("lbl1", scaleName(2) + ScaleLevelText(result_, 2));
    lbl2 = label("lbl2", scaleName(3) + ScaleLevelText(result_, 3));
    const KelvorIndices idx = CalcIndices(result_);
    LblOm = label("LblOm", motivationText(idx));
    lblPH = label("lblPH", netHopeText(idx));
    for (QLabel* l : {LblOm, lblPH}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // Each sphere's column as wide as its name, whole; the table below shares the widths.
    const int sphereWidth = 48;
    // Both tables get this minimum for their first column, measured on a scale abbreviation
    // because the upper table holds only row numbers there.
    const int firstWidth = std::max(26, fontMetrics().horizontalAdvance(scaleAbbr(2)) + 14);
    auto* Label5 = new QLabel(QStringLiteral("Сферы активности"), this);
    auto* Label2 = new QLabel(QStringLiteral("У\nт\nв\nе\nр\nж\nд\nе\nн\nи\nя"), this);
    Label2->setAlignment(Qt::AlignCenter);
    strGridA = fixedGrid(this, 7, 19, QStringLiteral("strGridA"));
    strGridA->setAccessibleName(QStringLiteral("Утверждения по сферам"));
    for (int m = 1; m <= kSpheres; ++m) setCell(strGridA, 0, m, sphereName(m));
    for (int r = 1; r <= kStatements; ++r) {
        setCell(strGridA, r, 0, QString::number(r));
        // Statement r's count for sphere m stands at r - 1. With first marks everywhere each count
        // is 3.
        for (int m = 1; m <= kSpheres; ++m)
            setCell(strGridA, r, m, QStringLiteral("    ") + QString::number(spheres[m - 1][r - 1]));
    }
    fitGrid(strGridA, firstWidth, sphereWidth, 18);

    strGridB = fixedGrid(this, 7, 3, QStringLiteral("strGridB"));
    strGridB->setAccessibleName(QStringLiteral("Шкалы по сферам"));
    strGridB->setToolTip(QStringLiteral("Щелкни здесь, чтобы получить гистограмму"));
    strGridB->setStyleSheet(QStringLiteral("QTableWidget { background: black; color: white; }"));
    int most = 0;
    for (int k = 1; k <= kScaleCount; ++k) {
        setCell(strGridB, k - 1, 0, scaleAbbr(k));
        for (int m = 1; m <= kSpheres; ++m) {
            // The scale totals follow the statement counts in the same array: with 18 statements,
            // scale 1 is at index 18 and scale 3 at 20.
            const int v = spheres[m - 1][kStatements + k - 1];
            most = std::max(most, v);
            setCell(strGridB, k - 1, m, QStringLiteral("   ") + QString::number(v));
        }
    }
    fitGrid(strGridB, firstWidth, sphereWidth, 18);
    // The lower table is widened to the columns of the upper one so that the spheres line up. This
    // changes the width fitGrid had fixed, so it is summed and set again below.
    for (int c = 0; c < strGridB->columnCount(); ++c)
        strGridB->setColumnWidth(c, std::max(strGridA->columnWidth(c), strGridB->columnWidth(c)));
    int widthB = 2 * strGridB->frameWidth();
    for (int c = 0; c < strGridB->columnCount(); ++c) widthB += strGridB->columnWidth(c);
    strGridB->setFixedWidth(widthB);

    Chart1 = new QChartView(new QChart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Шкалы по сферам"));
    Chart1->setMinimumSize(420, 300);
    auto* series = new QBarSeries;
    QStringList sphereLabels;
    for (int m = 1; m <= kSpheres; ++m) sphereLabels << sphereName(m);
    for (int k = 1; k <= kScaleCount; ++k) {
        auto* set = new QBarSet(scaleAbbr(k));
        set->setColor(UnitC0mm0n::ToQColor(kScaleColours[k - 1]));
        for (int m = 1; m <= kSpheres; ++m) set->append(spheres[m - 1][kStatements + k - 1]);
        series->append(set);
    }
    QChart* chart = Chart1->chart();
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(sphereLabels);
    axisX->setLabelsAngle(-90);
    // An axis has to belong to the chart before a series can be attached to it, hence addSeries,
    // addAxis, attachAxis in this order.
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    // One unit of room above the tallest bar: a highest count of 18 gives an axis to 19. When all
    // counts are zero the range is still 0 to 1, not empty.
    axisY->setRange(0, most + 1);
    charts::setWholeNumberLabels(axisY);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setAlignment(Qt::AlignTop);
    Chart1->hide();
    connect(series, &QBarSeries::clicked, this, [this] { toggleChart(); });

    img = label("img");
    img->setFixedSize(192, 120);
    img->setScaledContents(true);
    img->hide();
    Label6 = label("Label6", QStringLiteral("Текущее утверждение"));
    Label6->hide();
    lblState = label("lblState");
    lblState->setWordWrap(true);
    lblState->hide();

    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    BtnPrint = new QPushButton(QStringLiteral("Печать"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    // Both callbacks are captured by value and may be empty. Calling an empty std::function
    // throws, so the button then does nothing.
    connect(btnHelp, &QPushButton::clicked, this, [help] { if (help) help(); });
    connect(BtnPrint, &QPushButton::clicked, this, [print] { if (print) print(); });
    connect(strGridA, &QTableWidget::cellClicked, this, [this](int r, int) { selectSphereRow(r); });
    // Any cell will do, as the chart covers all scales. The statement details are cleared here,
    // whereas a click on a bar leaves them standing.
    connect(strGridB, &QTableWidget::cellClicked, this, [this](int, int) {
        hideDetails();
        toggleChart();
    });

    // Left: the matrix with its texts; right: the sphere tables (or the chart over them).
    auto* left = new QGridLayout;
    left->addWidget(Label3, 0, 1, Qt::AlignHCenter);
    left->addWidget(Label4, 1, 0);
    left->addWidget(strGridR, 1, 1);
    auto* texts = new QVBoxLayout;
    for (QLabel* l : {lbl0, lbl1, lbl2, LblOm, lblPH}) texts->addWidget(l);
    left->addLayout(texts, 2, 1);
    auto* detail = new QHBoxLayout;
    detail->addWidget(img);
    auto* state = new QVBoxLayout;
    state->addWidget(Label6);
    state->addWidget(lblState);
    state->addStretch(1);
    detail->addLayout(state, 1);
    left->addLayout(detail, 3, 1);
    // The empty last row takes the spare height, so the rows above stay together at the top; the
    // right side does the same.
    left->setRowStretch(4, 1);

    auto* right = new QGridLayout;
    right->addWidget(Label5, 0, 1, Qt::AlignHCenter);
    right->addWidget(Label2, 1, 0);
    right->addWidget(strGridA, 1, 1);
    // Same layout cell as strGridA, which is why only one of the two may show at a time.
    right->addWidget(Chart1, 1, 1);
    right->addWidget(strGridB, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(btnHelp);
    right->addLayout(buttons, 3, 1);
    right->setRowStretch(4, 1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addSpacing(12);
    top->addLayout(right);
}

// Row 0 and anything outside the matrix leave the details as they were. Columns 0 and 19 are
// accepted but are no situations: they show the statement in black without a picture.
void TFormRslt::selectMatrixCell(int column, int row) {
    if (row < 1 || row > kStatements || column < 0 || column >= 20) return;
    QColor colour = Qt::black;
    if (column >= 1 && column <= kSituations) {
        QPixmap pm;
        // A missing or unreadable picture leaves the pixmap null, which clears the image of the
        // previous click.
        pm.loadFromData(pictures_.value(column - 1));
        img->setPixmap(pm);
        img->show();
        // The mark comes from the answers themselves.
        colour = cells_.value(cellIndex(column, row)) == kFirst ? QColor(0, 128, 0)
                                                                 : QColor(128, 0, 0);
    } else {
        img->hide();
    }
    lblState->setText(KelvorStatements().value(row - 1).trimmed());
    lblState->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    lblState->show();
    Label6->show();
}

void TFormRslt::selectSphereRow(int row) {
    // A row here sums over situations, so no single picture fits. It is hidden before the range
    // check, hence also on the header row, where the text stays unchanged.
    img->hide();
    if (row < 1 || row > kStatements) return;
    lblState->setText(KelvorStatements().value(row - 1).trimmed());
    lblState->setStyleSheet(QStringLiteral("color: black;"));
    lblState->show();
    Label6->show();
}

void TFormRslt::toggleChart() {
    Chart1->setVisible(!Chart1->isVisible());
    // Reads the state the line above has just set, so the order matters. isVisible() is false for
    // children of a hidden window, so the two alternate only while the dialog is on screen.
    strGridA->setVisible(!Chart1->isVisible());
}

void TFormRslt::hideDetails() {
    img->hide();
    lblState->hide();
    Label6->hide();
}

}  // namespace kelvor
