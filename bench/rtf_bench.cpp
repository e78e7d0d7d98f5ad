// Reading instruction files: a paragraph with many formatting changes, and text written as \uN
// beside the same text as code-page bytes. The document has its layout, as in the window.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTextDocument>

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
