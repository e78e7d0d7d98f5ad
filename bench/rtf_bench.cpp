// Reading instruction files: a paragraph with many formatting changes, and text written as \uN
// beside the same text as code-page bytes. The document has its layout, as in the window.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "rtf/Rtf.h"

namespace {

// One paragraph of n words, bold switched on and off around every other one.
QByteArray boldSwitches(int n) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ";
    for (int i = 0; i < n; ++i) rtf += (i % 2 ? "\\b0 " : "\\b ") + QByteArray("\\'f1\\'eb\\'ee\\'e2\\'ee ");
    return rtf + "\\par}";
}

// n words of Cyrillic text, as \uN escapes or as code-page bytes.
QByteArray cyrillicText(int n, bool unicode) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\uc1 ";
    const QByteArray word = unicode ? "\\u1089?\\u1083?\\u1086?\\u1074?\\u1086? "
                                    : "\\'f1\\'eb\\'ee\\'e2\\'ee ";
    for (int i = 0; i < n; ++i) {
        rtf += word;
        if (i % 100 == 99) rtf += "\\par ";
    }
    return rtf + "\\par}";
}

void load(benchmark::State& state, const QByteArray& rtf) {
    for (auto _ : state) {
        QTextDocument doc;
        doc.documentLayout();
        rtf::loadRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_BoldSwitches(benchmark::State& state) { load(state, boldSwitches(int(state.range(0)))); }
BENCHMARK(BM_BoldSwitches)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_UnicodeEscapes(benchmark::State& state) {
    load(state, cyrillicText(int(state.range(0)), true));
}
BENCHMARK(BM_UnicodeEscapes)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CodePageBytes(benchmark::State& state) {
    load(state, cyrillicText(int(state.range(0)), false));
}
BENCHMARK(BM_CodePageBytes)->Arg(20000)->Unit(benchmark::kMillisecond);

// A file of some 20 MB: a photograph-sized picture that does not compress, between two lines.
void BM_LargePicture(benchmark::State& state) {
    QImage image(1700, 1700, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    const QByteArray rtf = "{\\rtf1 before\\par{\\pict\\pngblip\\picwgoal9000\\pichgoal9000 " +
                           png.toHex() + "}\\par after\\par}";
    state.counters["MB"] = rtf.size() / 1e6;
    for (auto _ : state) {
        QTextDocument doc;
        doc.documentLayout();
        rtf::loadRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_LargePicture)->Unit(benchmark::kMillisecond);

// An answer-key table of n rows of four bordered cells, as a word processor writes one.
QByteArray keyTable(int n) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ";
    const QByteArray cell = "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
                            "\\clbrdrr\\brdrs\\brdrw10 ";
    for (int r = 0; r < n; ++r) {
        rtf += "\\trowd\\trgaph108\\trleft-108" + cell + "\\cellx1500" + cell + "\\cellx3000" + cell +
               "\\cellx4500" + cell + "\\cellx6000 ";
        rtf += "\\pard\\intbl\\qc " + QByteArray::number(r + 1) + "\\cell\\pard\\intbl \\'e4\\'e0\\cell"
               "\\pard\\intbl \\'ed\\'e5\\'f2\\cell\\pard\\intbl\\b \\'c0\\b0\\cell\\row ";
    }
    return rtf + "\\pard\\par}";
}

void BM_KeyTable(benchmark::State& state) { load(state, keyTable(int(state.range(0)))); }
BENCHMARK(BM_KeyTable)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor of the same table: Qt builds it directly, the same cells, texts and formats.
void BM_KeyTableQtDirect(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        doc.documentLayout();
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        QTextTableFormat tf;
        tf.setColumnWidthConstraints(QList<QTextLength>(4, QTextLength(QTextLength::FixedLength, 100)));
        tf.setCellSpacing(0);
        tf.setCellPadding(7.2);
        tf.setBorder(1);
        tf.setBorderCollapse(true);
        QTextTable* table = cursor.insertTable(n, 4, tf);
        QTextCharFormat plain, bold;
        plain.setFontPointSize(12);
        bold.setFontPointSize(12);
        bold.setFontWeight(QFont::Bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        const QString texts[] = {QString(), u"да"_qs, u"нет"_qs, u"А"_qs};
        for (int r = n; r-- > 0;)
            for (int c = 4; c-- > 0;) {
                QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
                if (c == 0) cell.setBlockFormat(centred);
                cell.insertText(c == 0 ? QString::number(r + 1) : texts[c], c == 3 ? bold : plain);
            }
        cursor.endEditBlock();
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_KeyTableQtDirect)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
