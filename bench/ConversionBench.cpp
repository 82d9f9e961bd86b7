// Throughput of the text converter on a few megabytes of generated Vietnamese text, in the
// directions users need most. Run by hand: build/bench/ConversionBench

#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinEngine/SampleText.h"

#include <benchmark/benchmark.h>

using namespace brelin;

namespace {

constexpr std::size_t sampleBytes = 8 << 20;

const std::string& unicodeText() {
    static const std::string text = brelin::testing::SampleText(2024).text(sampleBytes);
    return text;
}

// The sample in another encoding, as the converter holds it (legacy bytes as U+0000–U+00FF).
const std::string& encodedText(TextEncoding encoding) {
    static std::array<std::string, 5> texts;
    std::string& text = texts[static_cast<std::size_t>(encoding)];
    if (text.empty())
        text = TextConverter::convert(unicodeText(), TextEncoding::unicode, encoding);
    return text;
}

void convert(benchmark::State& state, TextEncoding source, TextEncoding target) {
    const std::string& input = encodedText(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextConverter::convert(input, source, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// What `brelin convert` does with a legacy file: decode its bytes directly.
void decodeBytes(benchmark::State& state, TextEncoding source) {
    const std::string bytes = unicode::toLatin1(encodedText(source));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextConverter::decodeBytes(bytes, source));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK_CAPTURE(convert, Tcvn3ToUnicode, TextEncoding::tcvn3, TextEncoding::unicode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeBytes, Tcvn3BytesToUnicode, TextEncoding::tcvn3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, VniWindowsToUnicode, TextEncoding::vniWindows, TextEncoding::unicode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeBytes, VniWindowsBytesToUnicode, TextEncoding::vniWindows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, UnicodeToVniWindows, TextEncoding::unicode, TextEncoding::vniWindows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, UnicodeToTcvn3, TextEncoding::unicode, TextEncoding::tcvn3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, UnicodeToViqr, TextEncoding::unicode, TextEncoding::viqr)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, ViqrToUnicode, TextEncoding::viqr, TextEncoding::unicode)
    ->Unit(benchmark::kMillisecond);
