/*
 * Checks the report through its output: each test builds a Report, writes a PDF into its own
 * temporary directory and reads it back with external command-line tools. Text and page breaks are
 * compared in what pdftotext extracts, pictures are counted with pdfimages, and chart axes are
 * looked for in pixels from pdftoppm. The fixture creates the application object that fonts,
 * widgets and charts need, and skips its tests when pdftotext is absent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "report/Report.h"

namespace {

class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static and not locals of this function.
        static int argc = 1;
        static char name[] = "report_test";
        static char* argv[] = {name, nullptr};
        // An application may already exist, and Qt allows only one. It is left alive for the rest
        // of the process.
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override {
        // Runs before each test, so without the tool even tests that read no PDF text are skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }
    // The pages of a PDF as text (pdftotext separates pages with form feeds).
    QStringList pages(const QString& pdf) {
        QProcess proc;
        // -layout keeps the cells of a row side by side on one line, and "-" sends the text to
        // standard output.
        proc.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(proc.waitForFinished(30000));
        QStringList out = QString::fromUtf8(proc.readAllStandardOutput()).split(QChar('\f'));
        // The text ends with a form feed, so the split leaves an empty tail: "a\fb\f" gives "a",
        // "b" and "", which is two pages.
        if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
        return out;
    }
    QString pdfPath(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ReportTest, OnePageResultReport) {
    report::Report r(QStringLiteral("Jandor"));
    // The fields are text, width, alignment, bold and italic. The first cell takes 100 mm, and the
    // second, with width 0, gets the remaining 90 mm of the 190 between the margins.
    r.addRow({{QStringLiteral("Иванов Иван"), 100, Qt::AlignLeft, true, true},
              {QStringLiteral("без примечаний"), 0, Qt::AlignLeft, false, true}});
    r.addRow({{QStringLiteral("Пол"), 30}, {QStringLiteral("м")}});
    r.beginBand();
    report::TextStyle heading;
    heading.pointSize = 11;
    heading.bold = true;
    heading.underline = true;
    r.addText(QStringLiteral("Т-БАЛЛЫ и СЫРЫЕ БАЛЛЫ"), heading);
    // Three unsized cells share the width equally, about 63 mm each. The two spaces inside each
    // text are expected as one below, because simplified() collapses runs of white space.
    for (int i = 0; i < 6; ++i)
        r.addRow({{QStringLiteral("Шкала A%1  62.35 (30)").arg(i + 1)},
                  {QStringLiteral("Шкала B%1  50.00 (12)").arg(i + 1)},
                  {QStringLiteral("Шкала C%1  41.10 (7)").arg(i + 1)}});
    r.endBand();
    report::TextStyle bold;
    bold.bold = true;
    // "\r\n" must count as a single line break within one text.
    r.addText(QStringLiteral("Наиболее близкий стандартный профиль: НОРМА\r\nКоэффициент корреляции 0.91"),
              bold);
    const QString pdf = pdfPath(QStringLiteral("one.pdf"));
    ASSERT_TRUE(r.savePdf(pdf));
    EXPECT_EQ(r.pageCount(), 1);
    const QStringList text = pages(pdf);
    ASSERT_EQ(text.size(), 1);
    for (const char* s : {"Jandor", "Иванов Иван", "без примечаний", "Т-БАЛЛЫ и СЫРЫЕ БАЛЛЫ",
                          "Шкала A6 62.35 (30)", "Шкала C1 41.10 (7)", "Коэффициент корреляции 0.91",
                          "Стр. 1"})
        EXPECT_TRUE(text[0].simplified().contains(QString::fromUtf8(s))) << s;
    // Columns of a row stand side by side, in order.
    EXPECT_TRUE(text[0].simplified().contains(
        QStringLiteral("Шкала A1 62.35 (30) Шкала B1 50.00 (12) Шкала C1 41.10 (7)")));
    // Line breaks in a text give separate lines.
    EXPECT_FALSE(text[0].simplified().contains(QStringLiteral("НОРМА Коэффициент")) &&
                 text[0].contains(QStringLiteral("НОРМА Коэффициент")));
}

// The title band's note (a print date) stands under the title, before the first band, on the
// first page only.
TEST_F(ReportTest, TheTitleNoteBelongsToTheTitleBand) {
    report::Report r;
    r.setTitle(QStringLiteral("Сводка"));
    r.setTitleNote(QStringLiteral("18.12.2026"));
    r.addText(QStringLiteral("Первая строка"));
    // The explicit break gives a second page, on which the absence of the note can be checked.
    r.addPageBreak();
    r.addText(QStringLiteral("Вторая страница"));
    const QString pdf = pdfPath(QStringLiteral("note.pdf"));
    ASSERT_TRUE(r.savePdf(pdf));
    const QStringList text = pages(pdf);
    ASSERT_EQ(text.size(), 2);
    const QString first = text[0].simplified();
    // Title, note and first text must follow one another directly, which fixes the order inside
    // the title band as well as its place above the text.
    EXPECT_TRUE(first.contains(QStringLiteral("Сводка 18.12.2026 Первая строка"))) << first.toStdString();
    EXPECT_FALSE(text[1].contains(QStringLiteral("18.12.2026")));
}

TEST_F(ReportTest, LongListBreaksPagesAndRepeatsColumnHeader) {
    report::Report r;
    r.setTitle(QStringLiteral("Кварион"));
    r.addText(QStringLiteral("Всего испытуемых - 150"));
    // Set after the first text was added, yet it applies to the whole report, since nothing is
    // laid out before savePdf(). The sized columns take 145 mm and leave 45 mm for the last.
    r.setColumnHeader({{QStringLiteral("Рег.№"), 20},
                       {QStringLiteral("ФИО"), 90},
                       {QStringLiteral("Дата рождения"), 35},
                       {QStringLiteral("Выполнение тестов")}});
    for (int i = 1; i <= 150; ++i)
        r.addRow({{QString::number(i), 20, Qt::AlignRight},
                  {QStringLiteral("Испытуемый %1").arg(i, 3, 10, QChar('0')), 90},
                  {QStringLiteral("01.02.1990"), 35},
                  {QStringLiteral("**00*")}});
    const QString pdf = pdfPath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(r.savePdf(pdf));
    const QStringList text = pages(pdf);
    ASSERT_GE(text.size(), 3);
    EXPECT_EQ(r.pageCount(), text.size());
    EXPECT_EQ(text[0].count(QStringLiteral("Кварион")), 1);
    EXPECT_EQ(text[1].count(QStringLiteral("Кварион")), 0);  // the title band only once
    // Carried across the pages, so a row lost or repeated at a page break shows up as a gap in the
    // numbering.
    int previous = 0;
    for (int p = 0; p < text.size(); ++p) {
        EXPECT_TRUE(text[p].contains(QStringLiteral("Стр. %1").arg(p + 1))) << p;
        EXPECT_TRUE(text[p].contains(QStringLiteral("Дата рождения"))) << p;
        // Every subject once, in order, none lost at a page break.
        const QStringList lines = text[p].split(QChar('\n'));
        for (const QString& line : lines) {
            const int at = line.indexOf(QStringLiteral("Испытуемый "));
            if (at < 0) continue;
            // The searched word with its space is 11 characters long, and the number after it is
            // padded to three digits: "007" reads as 7.
            const int n = line.mid(at + 11, 3).toInt();
            EXPECT_EQ(n, previous + 1);
            previous = n;
        }
    }
    // The check in the loop sees only gaps between rows; this one catches rows missing at the end.
    EXPECT_EQ(previous, 150);
}

TEST_F(ReportTest, WrappingBreaksAndBands) {
    report::Report r(QStringLiteral("Отчет"));
    QStringList words;
    for (int i = 0; i < 400; ++i) words << QStringLiteral("слово%1").arg(i);
    r.addText(words.join(QChar(' ')));  // wraps over many lines
    r.addPageBreak();
    r.addText(QStringLiteral("После разрыва"));
    // At about 4 mm a line these 60 lines and the one before them take some 245 mm, which leaves
    // less room than the 12 lines of the band need, about 48 mm.
    for (int i = 0; i < 60; ++i) r.addText(QStringLiteral("строка %1").arg(i));
    r.beginBand();
    for (int i = 0; i < 12; ++i) r.addText(QStringLiteral("связка %1").arg(i));
    r.endBand();
    const QString pdf = pdfPath(QStringLiteral("wrap.pdf"));
    ASSERT_TRUE(r.savePdf(pdf));
    const QStringList text = pages(pdf);
    ASSERT_EQ(text.size(), 3);
    const QString first = text[0].simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("слово0 ")));
    EXPECT_TRUE(first.contains(QStringLiteral("слово399")));
    // Unwrapped, the page would hold only the title, one line of text and the page number.
    EXPECT_GT(text[0].count(QChar('\n')), 10);  // really wrapped
    EXPECT_FALSE(text[0].contains(QStringLiteral("После разрыва")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("После разрыва")));
    // The band does not fit below the 60 lines: all of it moves to the next page.
    EXPECT_FALSE(text[1].contains(QStringLiteral("связка")));
    // Together with the check above, this shows that the band moved as a whole and was not split.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(text[2].contains(QStringLiteral("связка %1").arg(i)));
}

TEST_F(ReportTest, ChartsAndPicturesAreDrawn) {
    auto* series = new QLineSeries;
    series->append(0, 1);
    series->append(1, 3);
    // This chart has no scene, so it takes the path through a temporary scene. The one in the view
    // below already has a scene and is rendered there.
    QChart chart;  // a chart of its own, laid out for the band
    chart.addSeries(series);
    QChartView view;  // a chart shown in a window
    auto* shown = new QChart;
    auto* s2 = new QLineSeries;
    s2->append(0, 2);
    s2->append(1, 1);
    shown->addSeries(s2);
    view.setChart(shown);
    view.resize(400, 300);
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::red);

    report::Report r(QStringLiteral("Диаграммы"));
    r.addChart(&chart, 100);
    r.addText(QStringLiteral("под диаграммой"));
    // 100 mm wide where the first chart takes the full width, so both ways of choosing the box are
    // used.
    r.addChart(shown, 100, 100);
    r.addImage(image, 20);
    r.addWidget(&view, 40);
    r.addText(QStringLiteral("в конце"));
    const QString pdf = pdfPath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(r.savePdf(pdf));
    // The chart lives on the stack: had it stayed in the temporary scene, that scene would have
    // deleted it.
    EXPECT_EQ(chart.scene(), nullptr);  // the free chart is given back
    EXPECT_EQ(shown->scene(), view.scene());
    const QStringList text = pages(pdf);
    // The pictures alone take 260 of the 277 mm between A4's margins; the title band, the two
    // texts and the footer's strip push the total past one page.
    ASSERT_EQ(text.size(), 2);  // 100 + 100 + 20 + 40 mm do not fit on one page
    EXPECT_TRUE(text[0].contains(QStringLiteral("под диаграммой")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("в конце")));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
        QProcess proc;
        proc.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        ASSERT_TRUE(proc.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(proc.readAllStandardOutput())
                                      .split(QChar('\n'), Qt::SkipEmptyParts);
        // Charts and widgets are drawn through an image, so each counts as one picture here, like
        // the image itself.
        EXPECT_EQ(lines.size() - 2, 4);  // two header lines, then one per picture
    }
}

// Axes of a chart never shown are laid out late; a report drawn at once must still show them.
TEST_F(ReportTest, ChartAxesOfAnUnshownChartAreDrawn) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // Leaves out series and legend, so that nothing but the axes can darken the page.
    const auto axesOnly = [](QChart* chart) {
        auto* y = new QValueAxis;
        y->setRange(0, 100);
        auto* x = new QValueAxis;
        x->setRange(0, 10);
        chart->addAxis(y, Qt::AlignLeft);
        chart->addAxis(x, Qt::AlignBottom);
        chart->legend()->hide();
    };
    QChart free;
    axesOnly(&free);
    QChartView view;
    view.resize(500, 300);
    axesOnly(view.chart());
    // Covers a chart without any scene and one in a view that was never shown. Both passes write
    // to the same file names, one after the other.
    for (QChart* chart : {&free, view.chart()}) {
        report::Report r;
        // With no title and no page number, the chart is all there is on the page.
        r.setPageNumbers(false);
        r.addChart(chart, 100);
        const QString pdf = pdfPath(QStringLiteral("axes.pdf"));
        ASSERT_TRUE(r.savePdf(pdf));
        const QString png = pdfPath(QStringLiteral("axes"));
        QProcess proc;
        // -singlefile leaves the page number out of the file name, so the output is the given name
        // plus ".png". At 40 dots per inch an A4 page is about 331 x 468 pixels.
        proc.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                pdf, png});
        ASSERT_TRUE(proc.waitForFinished(30000));
        QImage image(png + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull());
        int dark = 0;
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx)
                if (qGray(image.pixel(xx, yy)) < 200) ++dark;
        // Blank paper is 255 in grey and not counted; asking for more than 50 darker pixels means
        // stray specks would not pass for axes.
        EXPECT_GT(dark, 50) << (chart == &free ? "free chart" : "chart in a view");
    }
}

TEST_F(ReportTest, PrinterAndPreviewDrawTheSameReport) {
    report::Report r(QStringLiteral("Печать"));
    r.addText(QStringLiteral("Текст отчета"));
    QPrinter printer(QPrinter::HighResolution);
    // A printer writing to a PDF file lets print() be read back in the same way as savePdf().
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = pdfPath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    r.print(&printer);
    const QStringList text = pages(pdf);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].contains(QStringLiteral("Текст отчета")));
    EXPECT_TRUE(text[0].contains(QStringLiteral("Стр. 1")));

    report::Report p2(QStringLiteral("Просмотр"));
    p2.addText(QStringLiteral("x"));
    QString caption;
    // preview() blocks in the dialog's own event loop, so the timer is queued first. It fires
    // inside that loop, notes the caption and closes the dialog, which lets preview() return.
    QTimer::singleShot(0, [&caption]() {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->reject();
        }
    });
    p2.preview(nullptr);
    EXPECT_EQ(caption, QStringLiteral("Отчет"));
    // The count is set only by drawing, so 1 proves that the dialog asked for the pages before it
    // was closed.
    EXPECT_EQ(p2.pageCount(), 1);  // the preview drew the pages
}

TEST_F(ReportTest, UnwritablePdfFails) {
    report::Report r(QStringLiteral("x"));
    // The parent directories do not exist, so the painter cannot begin and the page count stays at
    // zero, which savePdf() reports as false.
    EXPECT_FALSE(r.savePdf(dir.filePath(QStringLiteral("no/such/dir/x.pdf"))));
}

TEST_F(ReportTest, DrawingBandKeepsItsTextAndItsPlace) {
    report::Report r(QStringLiteral("Рисунок"));
    r.addText(QStringLiteral("Перед рисунком"));
    QRectF seen;
    double scale = 0;
    // The callback is stored and runs only inside savePdf(), so the locals it captures by
    // reference must still be alive then, as they are here.
    r.addDrawing(30, [&](QPainter& p, const QRectF& box, double pxPerMm) {
        seen = box;
        scale = pxPerMm;
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("Подпись в рисунке"));
    });
    r.addText(QStringLiteral("После рисунка"));
    ASSERT_TRUE(r.savePdf(pdfPath("d.pdf")));
    const QStringList p = pages(pdfPath("d.pdf"));
    ASSERT_EQ(p.size(), 1);
    // Positions in the extracted text stand for the order down the page. A missing text gives -1,
    // which the checks below reject.
    const int before = int(p[0].indexOf(QStringLiteral("Перед рисунком")));
    const int inside = int(p[0].indexOf(QStringLiteral("Подпись в рисунке")));
    const int after = int(p[0].indexOf(QStringLiteral("После рисунка")));
    EXPECT_GE(before, 0);
    EXPECT_GT(inside, before);
    EXPECT_GT(after, inside);
    // The band is as high as asked, across the page's width between the margins.
    EXPECT_NEAR(seen.height() / scale, 30, 0.5);
    // A4 is 210 mm wide, less the two default margins of 10 mm. Dividing the pixels by the scale
    // passed to the drawing gives millimetres again.
    EXPECT_NEAR(seen.width() / scale, 190, 1);
}
