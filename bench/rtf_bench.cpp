// Reading instruction files: a paragraph with many formatting changes, and text written as \uN
// beside the same text as code-page bytes. The document has its layout, as in the window.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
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
BENCHMARK(BM_BoldSwitches)->RangeMultiplier(4)->Range(1000, 64000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_UnicodeEscapes(benchmark::State& state) {
    load(state, cyrillicText(int(state.range(0)), true));
}
BENCHMARK(BM_UnicodeEscapes)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CodePageBytes(benchmark::State& state) {
    load(state, cyrillicText(int(state.range(0)), false));
}
BENCHMARK(BM_CodePageBytes)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
