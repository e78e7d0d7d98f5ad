#pragma once
// A printed report built by code and drawn in bands: a title band on the first page, an optional
// page header and column header on every page, detail rows, wrapped text, pictures and charts,
// and a footer with the page number ("Стр. N"). Pages break by themselves; a band opened with
// beginBand() is kept on one page when it fits. Sizes are in millimetres, fonts in points.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QChart;
class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace report {

struct TextStyle {
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft;  // left, centre (AlignHCenter) or right
    QColor color = Qt::black;
    QString family{};  // empty: the report's family
};

// One column of a detail row. width 0 shares what the sized columns leave.
struct Cell {
    QString text;
    double width = 0;  // mm
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool italic = false;
};

// Draws a band into box (device pixels; pxPerMm of them to a millimetre). Fonts keep their point
// sizes on the device.
using Painting = std::function<void(QPainter& painter, const QRectF& box, double pxPerMm)>;

class Report {
public:
    explicit Report(const QString& title = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Page: A4, portrait, margins of 10 mm, Arial (Liberation Sans where Arial is absent).
    void setOrientation(QPageLayout::Orientation orientation);
    void setMargins(double mm);
    void setFontFamily(const QString& family);

    // The title band: bold, centred, a line below, on the first page; also the document's title.
    void setTitle(const QString& title, double pointSize = 14);
    QString title() const;
    // A line of the title band under the title, at its right (the print date, say).
    void setTitleNote(const QString& text);
    // A small line at the top of every page; the footer's left text; page numbers on or off.
    void setPageHeader(const QString& text);
    void setPageFooter(const QString& text);
    void setPageNumbers(bool on);
    // Column headings drawn, bold with a line below, at the top of the detail on every page.
    void setColumnHeader(const QList<Cell>& cells, const TextStyle& style = {});

    // Bands, in order.
    void addText(const QString& text, const TextStyle& style = {});  // wraps; '\n' ends a line
    void addRow(const QList<Cell>& cells, const TextStyle& style = {});
    void addLine();
    void addSpace(double mm);
    void addPageBreak();
    // Pictures: the chart, widget or image is drawn into a box heightMm high and widthMm wide
    // (0: the width of the page), keeping its proportions. The chart and widget must live until
    // the report is drawn; a chart is laid out for the box while it is drawn, then given back
    // to its window as it was.
    void addChart(QChart* chart, double heightMm, double widthMm = 0);
    void addWidget(QWidget* widget, double heightMm, double widthMm = 0);
    void addImage(const QImage& image, double heightMm, double widthMm = 0);
    // A band of its own drawing (text drawn into it stays text in a PDF).
    void addDrawing(double heightMm, Painting paint);
    // What is added between these stays together on one page when it fits on one.
    void beginBand();
    void endBand();

    // Output. savePdf returns false when the file cannot be written.
    bool savePdf(const QString& path);
    void print(QPrinter* printer);
    // Shows the print preview (caption "Отчет" unless another is given), from which the user
    // prints.
    void preview(QWidget* parent, const QString& caption = QStringLiteral("Отчет"));
    // Pages of the last output.
    int pageCount() const;

private:
    struct Item;
    struct Piece;
    struct Context;
    Item& append(int kind);
    std::vector<Piece> layout(Context& ctx) const;
    void render(QPagedPaintDevice* device);

    QString title_;
    double titleSize_ = 14;
    QString titleNote_;
    QString header_, footer_;
    bool pageNumbers_ = true;
    QList<Cell> columns_;
    TextStyle columnStyle_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    double margins_ = 10;
    QString family_ = QStringLiteral("Arial");
    std::vector<std::unique_ptr<Item>> items_;
    int band_ = -1;
    int nextBand_ = 0;
    int pages_ = 0;
};

}  // namespace report
