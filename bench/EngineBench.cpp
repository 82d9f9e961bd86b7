// How fast the engine turns keys into edits: a long Telex stream of ordinary Vietnamese prose through
// the keystroke processor (Unicode and VNI Windows output), and whole lines through transliterate.

#include "BrelinEngine/Composer.h"
#include "BrelinEngine/KeystrokeProcessor.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace brelin;

namespace {

// The Vietnamese text is turned back into the Telex keys that type it: telexStream cuts it at
// spaces, commas and full stops, and telexKeys spells each word. typeStream checks that stream
// against the text before timing, then feeds it byte by byte to one processor for all its passes.
// BM_Transliterate hands over the same stream as a single string, without the check. The stream is
// built before the timed loop in each case.
const char* const prose =
    "Mùa thu năm ấy, chúng tôi về thăm quê ngoại ở một làng nhỏ bên bờ sông. Buổi sáng sương còn đọng trên "
    "những ngọn cỏ, tiếng gà gáy vang khắp xóm và khói bếp bay lên từ từng mái nhà. Bà tôi dậy sớm nấu nồi "
    "xôi nếp, rồi kể cho chúng tôi nghe chuyện ngày xưa khi ông còn trẻ, khi cả làng cùng nhau đắp đê giữ "
    "lúa. Người dân ở đây hiền lành, chăm chỉ và luôn quý trọng khách phương xa. Trẻ con chạy nhảy trên "
    "đường đất, cười đùa suốt buổi chiều cho đến khi mặt trời khuất sau rặng tre. Tối đến, cả nhà quây "
    "quần bên mâm cơm, nói chuyện về mùa màng, về những người thân đang làm việc ở thành phố. Thương biết "
    "bao nhiêu những kỷ niệm giản dị ấy, nhưng chúng vẫn theo tôi suốt cả cuộc đời.";

// The Telex keys that type a word: each letter with its mark keys, the tone key at the end.
std::string telexKeys(std::string_view word) {
    std::string keys;
    // Held back until the whole word is spelled, since the tone key follows the last letter:
    // "được" gives d, d, u, w, o, w, c and then j.
    std::optional<Tone> tone;
    unicode::forEachGrapheme(word, [&](std::string_view c) {
        auto parsed = VietnameseCharacters::parse(c);
        if (!parsed) {
            keys += c;
            return;
        }
        const Letter& l = parsed->letter;
        char base = static_cast<char>(l.isUppercase ? unicode::toUpperScalar(l.base) : l.base);
        keys += base;
        // The mark key comes from the base without the capital, so "Â" is typed "Aa".
        if (l.mark == Mark::circumflex)
            keys += static_cast<char>(l.base);
        if (l.mark == Mark::breve || l.mark == Mark::horn)
            keys += 'w';
        if (l.mark == Mark::stroke)
            keys += 'd';
        if (parsed->tone)
            tone = parsed->tone;
    });
    // Indexed by the numeric value of Tone, so the order here must match that enum.
    static const char toneKeys[] = {'s', 'f', 'r', 'x', 'j'};
    if (tone)
        keys += toneKeys[static_cast<int>(*tone)];
    return keys;
}

std::string telexStream() {
    std::string keys, word;
    // A word is written out only when a separator follows it, so the added space would flush a
    // text that ended in a letter. It stays in the stream as a key, which is why the check adds
    // one to the prose too. Between a comma and a space the word is empty and adds no keys.
    for (char c : std::string(prose) + " ") {
        if (c == ' ' || c == ',' || c == '.') {
            keys += telexKeys(word);
            keys += c;
            word.clear();
        } else {
            word += c;
        }
    }
    return keys;
}

// The stream must type the prose back, or the figures would measure something else.
bool streamTypesTheProse(benchmark::State& state, const std::string& stream) {
    if (Composer::transliterate(stream, Configuration::standard()) == prose + std::string(" "))
        return true;
    state.SkipWithError("the key stream does not type the prose");
    return false;
}

void typeStream(benchmark::State& state, OutputEncoding encoding) {
    std::string stream = telexStream();
    if (!streamTypesTheProse(state, stream))
        return;
    std::vector<std::string> keys;
    for (char c : stream)
        keys.emplace_back(1, c);
    KeystrokeProcessor processor(Configuration::standard());
    processor.useEncoding(encoding);
    for (auto _ : state) {
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(processor.type(key));
        processor.reset();
    }
    state.counters["keys"] = static_cast<double>(keys.size());
    // Keys per pass times passes over elapsed time, inverted to seconds per key: 1000 keys in 10
    // passes taking 0.01 s give 1 microsecond.
    state.counters["time_per_key"] =
        benchmark::Counter(static_cast<double>(keys.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ProcessorUnicode(benchmark::State& state) {
    typeStream(state, OutputEncoding::unicode);
}
void BM_ProcessorVniWindows(benchmark::State& state) {
    typeStream(state, OutputEncoding::vniWindows);
}

void BM_Transliterate(benchmark::State& state) {
    std::string stream = telexStream();
    Configuration configuration = Configuration::standard();
    for (auto _ : state)
        benchmark::DoNotOptimize(Composer::transliterate(stream, configuration));
    // Counts bytes of keys read, not of text produced.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

} // namespace

BENCHMARK(BM_ProcessorUnicode);
BENCHMARK(BM_ProcessorVniWindows);
BENCHMARK(BM_Transliterate);
