// Reading and writing RTF with very many distinct fonts, and with one long font name in many runs:
// both must stay linear. Run by hand: build/bench/RtfWriterBench

#include "BrelinConvert/RtfReader.h"
#include "BrelinConvert/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace brelin;

namespace {

void writeDistinctFonts(benchmark::State& state) {
    RichText text;
    for (int i = 0; i < state.range(0); ++i) {
        TextAttributes a;
        a.fontName = "Font " + std::to_string(i);
        text.append("x", a);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::write(text));
}

void readSharedFontName(benchmark::State& state) {
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + std::string(200000, 'N') + ";}}";
    for (int i = 0; i < 10000; ++i)
        rtf += i % 2 ? "{\\f0\\b x}" : "{\\f0 y}";
    rtf += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfReader::read(rtf));
}

} // namespace

BENCHMARK(writeDistinctFonts)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(readSharedFontName)->Unit(benchmark::kMillisecond);
