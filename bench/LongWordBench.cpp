// The cost of one word far longer than any syllable (pasted or hostile input, not typing): the whole
// word through transliterate, and key by key through the keystroke processor. The time per key must
// stay flat as the word grows.

#include "BrelinEngine/Composer.h"
#include "BrelinEngine/KeystrokeProcessor.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace brelin;

namespace {

// Telex keys without a break: a syllable followed by consonants, so that every key lengthens what
// the syllable split must look at.
std::string longWord(std::size_t keys) {
    const std::string pattern = "ngh";
    std::string word = "vieetj";
    while (word.size() < keys)
        word += pattern;
    word.resize(keys);
    return word;
}

void transliterateLongWord(benchmark::State& state) {
    std::string word = longWord(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Composer::transliterate(word, Configuration::standard()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(transliterateLongWord)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond);

void typeLongWord(benchmark::State& state) {
    std::string word = longWord(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        KeystrokeProcessor processor(Configuration::standard());
        for (char key : word)
            benchmark::DoNotOptimize(processor.type(std::string_view(&key, 1)));
        benchmark::DoNotOptimize(processor.type(" "));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(typeLongWord)->Arg(2500)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

} // namespace
