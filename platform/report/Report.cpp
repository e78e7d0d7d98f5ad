/*
 * Keeps what the caller adds as a list of items and draws it page by page on a PDF writer or a
 * printer. Nothing is measured until output: render() opens a painter and takes the pixel scale
 * and printable area from the device, then layout() turns the items into pieces, which carry a
 * height and, except for page breaks, a closure that paints them. render() walks the pieces from
 * top to bottom and starts a page where the next piece or band would not fit. savePdf(), print()
 * and preview() all end in render(), which leaves the page count for pageCount().
 */
#include "Report.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QWidget>
#include <optional>

namespace report {

// What the caller added, kept until the report is drawn on a device.
struct Report::Item {
    // The kind decides which fields below are used; the rest keep their defaults. Sizes stay in
    // millimetres because the device's resolution is known only in render().
    enum Kind { Text, Row, Line, Space, PageBreak, Chart, Widget, Image, Drawing } kind = Text;
    QString text;
    TextStyle style;
    QList<Cell> cells;
    double heightMm = 0;
    double widthMm = 0;
    // Neither the chart nor the widget is owned. A QPointer turns null when its object is deleted;
    // the piece then keeps its height but paints nothing.
    QPointer<QChart> chart;
    QPointer<QWidget> widget;
    QImage image;
    Painting drawing;
    // -1 means outside any band. Neighbouring items with the same number, from 0 up, form one
    // band; layout() marks the title band's pieces with -2.
    int band = -1;
};

// A slice of the report that never splits across pages: a line of text, a row, a picture.
struct Report::Piece {
    double height = 0;  // device pixels
    // Called by render() with the piece's place on the page. That rectangle can be lower than
    // height when the page has less room, so pictures take their size from the rectangle. A page
    // break leaves this empty.
    std::function<void(QPainter&, const QRectF&)> paint;
    bool pageBreak = false;
    int band = -1;
};

// The measures of one output, handed from render() to layout() so that text is wrapped with the
// metrics of the device it is drawn on. At 600 dots per inch pxPerMm is about 23.62, so mm(10) is
// about 236 pixels.
struct Report::Context {
    QPaintDevice* device = nullptr;
    double pxPerMm = 1;
    double width = 0;  // of the printable area, pixels
    QString family;
    double mm(double v) const { return v * pxPerMm; }
    QFont font(const TextStyle& s) const {
        QFont f;
        const QString fam = s.family.isEmpty() ? family : s.family;
        // Liberation Sans has Arial's metrics where Arial itself is not installed.
        f.setFamilies({fam, QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        f.setPointSizeF(s.pointSize);
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        return f;
    }
};

namespace {

// The measured width is kept with the text so that alignment needs no second measuring when the
// line is painted.
struct WrappedLine {
    QString text;
    double width = 0;
};

// Breaks text into lines no wider than width (device pixels) with the font's metrics there.
QList<WrappedLine> wrap(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    QList<WrappedLine> out;
    QString t = text;
    // Tabs are replaced before the layout is made, so the line offsets below index the same string
    // that mid() cuts.
    t.replace(QChar('\t'), QStringLiteral("    "));
    QTextLayout layout(t, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A column narrower than its padding asks for a width of zero or less; one pixel is the
        // least the layout gets.
        line.setLineWidth(qMax(width, 1.0));
        QString part = t.mid(line.textStart(), line.textLength());
        while (part.endsWith(QChar(' '))) part.chop(1);
        out << WrappedLine{part, line.naturalTextWidth()};
    }
    layout.endLayout();
    // Callers rely on at least one line: an empty paragraph still takes a line's height, and a row
    // of empty cells does not collapse.
    if (out.isEmpty()) out << WrappedLine{};
    return out;
}

// With left 100, width 400 and a text 100 wide, centred text starts at 250, right-aligned text at
// 400 and any other alignment at 100.
double alignedX(Qt::Alignment align, double left, double width, double textWidth) {
    if (align & Qt::AlignHCenter) return left + (width - textWidth) / 2;
    if (align & Qt::AlignRight) return left + width - textWidth;
    return left;
}

// Draws a picture source into target through an image of about 300 dots per inch, drawn at 96
// dots per inch logically: widgets and charts lay themselves out for the screen, and drawing
// them straight onto a printer would scale their text by the printer's resolution.
void drawThroughImage(QPainter& p, const QRectF& target, double pxPerMm,
                      const std::function<void(QPainter&, const QSizeF&)>& draw) {
    // A box of 190 x 100 mm on a 600 dpi device is about 4488 x 2362 pixels; its image is 2244 x
    // 1181, and the drawing works in about 718 x 378 logical units, scaled by 3.125. On a device
    // coarser than 300 dpi the image takes the device's own resolution, as more pixels would be
    // lost anyway.
    const double imagePerMm = qMin(300.0 / 25.4, pxPerMm);
    const QSize size(qMax(1, qRound(target.width() / pxPerMm * imagePerMm)),
                     qMax(1, qRound(target.height() / pxPerMm * imagePerMm)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends this painter before the image is drawn onto the page.
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setRenderHint(QPainter::TextAntialiasing);
        // Logical size at 96 dots per inch, scaled up to the image.
        const QSizeF logical(target.width() / pxPerMm * 96 / 25.4,
                             target.height() / pxPerMm * 96 / 25.4);
        ip.scale(size.width() / logical.width(), size.height() / logical.height());
        draw(ip, logical);
    }
    p.drawImage(target, image);
}

// Lays the chart out for the size, draws it, and gives it back as it was: the window that shows
// it may be larger, smaller or not shown yet (then its axes are not laid out yet).
void drawChart(QPainter& p, QChart* chart, const QSizeF& size) {
    // A chart without a scene cannot be rendered, so it is lent to a temporary one.
    std::optional<QGraphicsScene> own;
    QGraphicsScene* scene = chart->scene();
    if (!scene) {
        own.emplace();
        own->addItem(chart);
        scene = &*own;
    }
    const QSizeF oldSize = chart->size();
    const QChart::AnimationOptions animation = chart->animationOptions();
    // With animations on, the render just after the resize would catch the chart in
    // mid-transition. They come back last, so that restoring the old size is not animated either.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->resize(size);  // lays it out at once, axes included
    scene->render(&p, QRectF(QPointF(), size), chart->sceneBoundingRect(), Qt::IgnoreAspectRatio);
    chart->resize(oldSize);
    // A scene deletes the items it still holds, so the chart must leave the temporary scene before
    // that goes out of scope.
    if (own) own->removeItem(chart);
    chart->setAnimationOptions(animation);
}

// The largest rectangle of the source's proportions inside box, centred.
QRectF fitted(const QRectF& box, const QSizeF& source) {
    // A source without an area has no proportions to keep and gets the whole box. Otherwise
    // centring is horizontal only and the picture stays at the top: a 50 x 20 source in a 190 x 20
    // box keeps its size and starts 70 from the left.
    if (source.isEmpty()) return box;
    QSizeF s = source.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - s.width()) / 2, box.top(), s.width(), s.height());
}

}  // namespace

namespace {
// Item is a private type of Report, which a free function cannot name; as a template parameter it
// is supplied by the member function that calls this.
template <typename T>
std::unique_ptr<T> makeItem(typename T::Kind kind) {
    auto item = std::make_unique<T>();
    item->kind = kind;
    return item;
}
}  // namespace


Report::Report(const QString& title) : title_(title) {}
// Defined here, where Item is complete: the unique_ptrs in items_ could not delete an incomplete
// type.
Report::~Report() = default;

void Report::setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
void Report::setMargins(double mm) { margins_ = qMax(0.0, mm); }
void Report::setFontFamily(const QString& family) { family_ = family; }
void Report::setTitle(const QString& title, double pointSize) {
    title_ = title;
    titleSize_ = pointSize;
}
QString Report::title() const { return title_; }
void Report::setTitleNote(const QString& text) { titleNote_ = text; }
void Report::setPageHeader(const QString& text) { header_ = text; }
void Report::setPageFooter(const QString& text) { footer_ = text; }
void Report::setPageNumbers(bool on) { pageNumbers_ = on; }
void Report::setColumnHeader(const QList<Cell>& cells, const TextStyle& style) {
    columns_ = cells;
    columnStyle_ = style;
}

Report::Item& Report::append(int kind) {
    auto item = makeItem<Item>(static_cast<Item::Kind>(kind));
    // A page break belongs to no band, so one added inside a band cuts it in two, and render()
    // measures the part after the break afresh.
    item->band = kind == Item::PageBreak ? -1 : band_;
    items_.push_back(std::move(item));
    // The reference stays valid as items_ grows, because the vector moves only the pointers and
    // each Item keeps its address.
    return *items_.back();
}

void Report::addText(const QString& text, const TextStyle& style) {
    Item& item = append(Item::Text);
    item.text = text;
    item.style = style;
}

void Report::addRow(const QList<Cell>& cells, const TextStyle& style) {
    Item& item = append(Item::Row);
    item.cells = cells;
    item.style = style;
}

void Report::addLine() { append(Item::Line); }

void Report::addSpace(double mm) { append(Item::Space).heightMm = qMax(0.0, mm); }

void Report::addPageBreak() { append(Item::PageBreak); }

void Report::addChart(QChart* chart, double heightMm, double widthMm) {
    Item& item = append(Item::Chart);
    item.chart = chart;
    item.heightMm = heightMm;
    item.widthMm = widthMm;
}

void Report::addWidget(QWidget* widget, double heightMm, double widthMm) {
    Item& item = append(Item::Widget);
    item.widget = widget;
    item.heightMm = heightMm;
    item.widthMm = widthMm;
}

void Report::addImage(const QImage& image, double heightMm, double widthMm) {
    Item& item = append(Item::Image);
    item.image = image;
    item.heightMm = heightMm;
    item.widthMm = widthMm;
}

void Report::addDrawing(double heightMm, Painting paint) {
    Item& item = append(Item::Drawing);
    item.drawing = std::move(paint);
    item.heightMm = heightMm;
}

// Each call takes a fresh number, so two bands in a row stay apart even with nothing between them:
// begin, end, begin gives 0, -1, 1.
void Report::beginBand() { band_ = nextBand_++; }
void Report::endBand() { band_ = -1; }

int Report::pageCount() const { return pages_; }

// Measures everything for ctx.device and returns the pieces in drawing order without placing them
// on pages. Closures for pictures and drawings point into items_, so those pieces must not outlive
// this report or its items; text, row and line closures hold copies.
std::vector<Report::Piece> Report::layout(Context& ctx) const {
    std::vector<Piece> pieces;
    auto textPieces = [&](const QString& text, const TextStyle& style, int band) {
        const QFont font = ctx.font(style);
        const QFontMetricsF fm(font, ctx.device);
        const QColor color = style.color;
        QString t = text;
        // The pair is replaced first; otherwise the '\r' of each "\r\n" would become a line break
        // of its own, and "a\r\nb" would gain an empty line in the middle.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QChar('\r'), QChar('\n'));
        for (const QString& paragraph : t.split(QChar('\n'))) {
            for (const WrappedLine& line : wrap(paragraph, font, ctx.device, ctx.width)) {
                // One piece per wrapped line lets a long paragraph continue on the next page.
                Piece piece;
                piece.height = fm.lineSpacing();
                piece.band = band;
                const double ascent = fm.ascent();
                const Qt::Alignment align = style.align;
                piece.paint = [font, color, line, ascent, align](QPainter& p, const QRectF& r) {
                    p.setFont(font);
                    p.setPen(color);
                    // drawText() with a point takes the baseline, hence the ascent added to the
                    // top of the rectangle.
                    p.drawText(QPointF(alignedX(align, r.left(), r.width(), line.width),
                                       r.top() + ascent),
                               line.text);
                };
                pieces.push_back(std::move(piece));
            }
        }
    };
    auto rowPiece = [&](const QList<Cell>& cells, const TextStyle& style, int band) {
        // Sized columns first; the others share the rest.
        double fixedWidth = 0;
        int shared = 0;
        for (const Cell& c : cells) {
            if (c.width > 0)
                fixedWidth += ctx.mm(c.width);
            else
                ++shared;
        }
        // On 190 mm with columns of 20, 90 and 35 mm, one unsized column gets the remaining 45 mm.
        // Sized columns that fill the page leave the others zero, not a negative width.
        const double sharedWidth = shared ? qMax(0.0, (ctx.width - fixedWidth) / shared) : 0;
        const double pad = ctx.mm(0.7);
        struct Laid {
            QFont font;
            QList<WrappedLine> lines;
            double left, width, ascent, spacing;
            Qt::Alignment align;
        };
        QList<Laid> laid;
        double x = 0, height = 0;
        for (const Cell& c : cells) {
            TextStyle s = style;
            // A cell can add bold or italic to the row's style but cannot switch off what the row
            // sets.
            s.bold = s.bold || c.bold;
            s.italic = s.italic || c.italic;
            const QFont font = ctx.font(s);
            const QFontMetricsF fm(font, ctx.device);
            const double w = c.width > 0 ? ctx.mm(c.width) : sharedWidth;
            // The padding comes off both sides, so a 30 mm column wraps its text at 28.6 mm. left
            // is counted from the row's left edge; the page position is added when painting.
            Laid l{font, wrap(c.text, font, ctx.device, w - 2 * pad), x + pad, w - 2 * pad,
                   fm.ascent(), fm.lineSpacing(), c.align};
            // The cell with the most line height sets the row's height. The row is a single piece,
            // so its cells cannot drift onto different pages.
            height = qMax(height, l.lines.size() * l.spacing);
            laid << l;
            x += w;
        }
        Piece piece;
        piece.height = height;
        piece.band = band;
        const QColor color = style.color;
        piece.paint = [laid, color](QPainter& p, const QRectF& r) {
            p.setPen(color);
            for (const Laid& l : laid) {
                p.setFont(l.font);
                double y = r.top() + l.ascent;
                for (const WrappedLine& line : l.lines) {
                    p.drawText(QPointF(alignedX(l.align, r.left() + l.left, l.width, line.width), y),
                               line.text);
                    y += l.spacing;
                }
            }
        };
        pieces.push_back(std::move(piece));
    };
    auto linePiece = [&](int band) {
        Piece piece;
        piece.height = ctx.mm(1.5);
        piece.band = band;
        const double penWidth = ctx.mm(0.3);
        piece.paint = [penWidth](QPainter& p, const QRectF& r) {
            p.setPen(QPen(Qt::black, penWidth));
            const double y = r.top() + r.height() / 2;
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        };
        pieces.push_back(std::move(piece));
    };

    if (!title_.isEmpty()) {
        TextStyle s;
        s.pointSize = titleSize_;
        s.bold = true;
        s.align = Qt::AlignHCenter;
        // Band -2 tells render() to hold the column header back until the title band is done.
        // Being negative, it is also not measured as a kept-together band.
        textPieces(title_, s, -2);
        // The note is part of the title band, so without a title it is not drawn.
        if (!titleNote_.isEmpty()) {
            TextStyle note;
            note.align = Qt::AlignRight;
            textPieces(titleNote_, note, -2);
        }
        linePiece(-2);
    }

    for (const auto& item : items_) {
        switch (item->kind) {
            case Item::Text:
                textPieces(item->text, item->style, item->band);
                break;
            case Item::Row:
                rowPiece(item->cells, item->style, item->band);
                break;
            case Item::Line:
                linePiece(item->band);
                break;
            case Item::Space: {
                Piece piece;
                piece.height = ctx.mm(item->heightMm);
                piece.band = item->band;
                // render() calls paint on every piece that is not a page break, and calling an
                // empty std::function throws, so a space needs a closure that does nothing.
                piece.paint = [](QPainter&, const QRectF&) {};
                pieces.push_back(std::move(piece));
                break;
            }
            case Item::Drawing: {
                // Drawn straight onto the page, so its text stays text.
                Piece piece;
                piece.height = ctx.mm(item->heightMm);
                piece.band = item->band;
                const double pxPerMm = ctx.mm(1);
                const Item* it = item.get();
                piece.paint = [it, pxPerMm](QPainter& p, const QRectF& r) {
                    if (!it->drawing) return;
                    // The caller's drawing may change pen, clip or transform; save and restore
                    // keep that from reaching the pieces drawn after it.
                    p.save();
                    it->drawing(p, r, pxPerMm);
                    p.restore();
                };
                pieces.push_back(std::move(piece));
                break;
            }
            case Item::PageBreak: {
                Piece piece;
                piece.pageBreak = true;
                pieces.push_back(std::move(piece));
                break;
            }
            case Item::Chart:
            case Item::Widget:
            case Item::Image: {
                Piece piece;
                piece.height = ctx.mm(item->heightMm);
                piece.band = item->band;
                // A width of 0 means the full printable width, and a wider request is cut down to
                // it. Narrower boxes are centred on the page.
                const double width = item->widthMm > 0 ? qMin(ctx.mm(item->widthMm), ctx.width)
                                                       : ctx.width;
                const double pxPerMm = ctx.mm(1);
                const Item* it = item.get();
                piece.paint = [it, width, pxPerMm](QPainter& p, const QRectF& r) {
                    const QRectF box(r.left() + (r.width() - width) / 2, r.top(), width, r.height());
                    if (it->kind == Item::Image) {
                        if (!it->image.isNull())
                            p.drawImage(fitted(box, it->image.size()), it->image);
                    } else if (it->kind == Item::Widget) {
                        QWidget* w = it->widget;
                        if (!w) return;
                        const QRectF target = fitted(box, w->size());
                        drawThroughImage(p, target, pxPerMm, [w](QPainter& ip, const QSizeF& size) {
                            // Maps the widget's own pixels onto the logical size, so it is drawn
                            // as laid out on screen without being resized. The qMax keeps a
                            // zero-sized widget from dividing by zero.
                            ip.scale(size.width() / qMax(1, w->width()),
                                     size.height() / qMax(1, w->height()));
                            // Without DrawWindowBackground the window's background is left out,
                            // and the image's white fill shows instead.
                            w->render(&ip, QPoint(), QRegion(), QWidget::DrawChildren);
                        });
                    } else {
                        QChart* chart = it->chart;
                        if (!chart) return;
                        // The chart gets the whole box, not a fitted one, because drawChart() lays
                        // it out anew for whatever proportions it is given.
                        drawThroughImage(p, box, pxPerMm, [chart](QPainter& ip, const QSizeF& size) {
                            drawChart(ip, chart, size);
                        });
                    }
                };
                pieces.push_back(std::move(piece));
                break;
            }
        }
    }
    return pieces;
}

void Report::render(QPagedPaintDevice* device) {
    QPainter p;
    // Fails, for example, when the PDF file cannot be opened. Zero pages is how savePdf() learns
    // of it.
    if (!p.begin(device)) {
        pages_ = 0;
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Context ctx;
    ctx.device = device;
    ctx.pxPerMm = device->logicalDpiX() / 25.4;
    ctx.family = family_;
    // The callers set the device's own margins to zero, so this is the whole sheet, and margins_
    // is taken off here once.
    const QRectF page(0, 0, device->width(), device->height());
    const QRectF area = page.adjusted(ctx.mm(margins_), ctx.mm(margins_), -ctx.mm(margins_),
                                      -ctx.mm(margins_));
    ctx.width = area.width();

    TextStyle small;
    small.pointSize = 8;
    const QFont smallFont = ctx.font(small);
    const QFontMetricsF smallMetrics(smallFont, device);
    // The header and the footer each reserve one small line plus a 2 mm gap, and nothing when they
    // have no content.
    const double headerHeight = header_.isEmpty() ? 0 : smallMetrics.lineSpacing() + ctx.mm(2);
    const double footerHeight =
        (footer_.isEmpty() && !pageNumbers_) ? 0 : smallMetrics.lineSpacing() + ctx.mm(2);

    std::vector<Piece> columnPieces;
    double columnHeight = 0;
    if (!columns_.isEmpty()) {
        // A scratch report without a title lays the headings out by the same rules as a detail
        // row, so the columns line up. It is gone before its pieces are painted, which works
        // because row and line closures hold copies.
        Report columnsOnly;
        TextStyle s = columnStyle_;
        s.bold = true;
        columnsOnly.setFontFamily(family_);
        columnsOnly.addRow(columns_, s);
        columnsOnly.addLine();
        columnPieces = columnsOnly.layout(ctx);
        for (const Piece& piece : columnPieces) columnHeight += piece.height;
    }

    const std::vector<Piece> pieces = layout(ctx);
    const double bodyTop = area.top() + headerHeight;
    const double bodyBottom = area.bottom() - footerHeight;
    const double bodyHeight = bodyBottom - bodyTop;

    int page_no = 0;
    double y = 0;
    bool columnsDrawn = false;
    auto startPage = [&]() {
        // The device starts with its first page open; calling newPage() there would leave a blank
        // sheet in front.
        if (page_no > 0) device->newPage();
        ++page_no;
        p.setFont(smallFont);
        p.setPen(Qt::black);
        if (!header_.isEmpty())
            p.drawText(QPointF(area.left(), area.top() + smallMetrics.ascent()), header_);
        const double fy = area.bottom() - smallMetrics.descent();
        if (!footer_.isEmpty()) p.drawText(QPointF(area.left(), fy), footer_);
        if (pageNumbers_) {
            const QString number = QStringLiteral("Стр. ") + QString::number(page_no);
            p.drawText(QPointF(area.right() - smallMetrics.horizontalAdvance(number), fy), number);
        }
        y = bodyTop;
        columnsDrawn = false;
    };
    auto drawColumns = [&]() {
        // Does nothing when this page already has its headings, so it can be called before every
        // detail piece.
        if (columnsDrawn || columnPieces.empty()) return;
        columnsDrawn = true;
        for (const Piece& piece : columnPieces) {
            piece.paint(p, QRectF(area.left(), y, area.width(), piece.height));
            y += piece.height;
        }
    };

    startPage();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.pageBreak) {
            startPage();
            continue;
        }
        // The column header follows the title band, then starts every page.
        if (piece.band != -2) drawColumns();
        double needed = piece.height;
        // Only the first piece of a band looks ahead. If a 60 mm band meets 40 mm of free space,
        // needed becomes 60 and the whole band moves on; its later pieces then count with their
        // own heights. A band too tall for an empty page keeps needed at one piece and flows
        // across pages.
        if (piece.band >= 0 && (i == 0 || pieces[i - 1].band != piece.band)) {
            double bandHeight = 0;
            for (size_t j = i; j < pieces.size() && pieces[j].band == piece.band; ++j)
                bandHeight += pieces[j].height;
            // A band that fits on an empty page is not split.
            if (bandHeight <= bodyHeight - columnHeight) needed = bandHeight;
        }
        // A break helps only if the page already holds something besides the column header;
        // otherwise an oversized piece would leave an empty page behind. The 0.01 pixel absorbs
        // rounding in the summed heights.
        if (y + needed > bodyBottom + 0.01 && y > bodyTop + (columnsDrawn ? columnHeight : 0) + 0.01) {
            startPage();
            if (piece.band != -2) drawColumns();
        }
        double h = piece.height;
        // A picture taller than a page is shrunk to the page.
        if (y + h > bodyBottom) h = qMax(0.0, bodyBottom - y);
        piece.paint(p, QRectF(area.left(), y, area.width(), h));
        y += h;
    }
    // Covers a report with headings but no detail, or one ending in a page break: its last page
    // still gets the headings.
    drawColumns();
    p.end();
    pages_ = page_no;
}

bool Report::savePdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("Ostrel"));
    // Zero page margins here, since render() insets the content by margins_ itself.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation_, QMarginsF()));
    render(&writer);
    // A successful render() counts at least one page, even for an empty report, so zero can only
    // mean that painting did not begin.
    return pages_ > 0;
}

void Report::print(QPrinter* printer) {
    if (!printer) return;
    // Puts the origin at the paper's edge, as in the PDF, so margins_ means the same distance on
    // both.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation_, QMarginsF()));
    // A document name the caller has already set is kept.
    if (printer->docName().isEmpty()) printer->setDocName(title_);
    render(printer);
}

void Report::preview(QWidget* parent, const QString& caption) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    // The dialog asks for the pages whenever it needs them, also when the user prints, so the
    // report is laid out again each time for the printer passed in. exec() blocks, so this
    // outlives the connection.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* pr) { print(pr); });
    dialog.exec();
}

}  // namespace report
