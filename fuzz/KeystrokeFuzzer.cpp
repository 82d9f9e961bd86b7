// Key streams through the keystroke processor: the first bytes choose the method, encoding, deletion
// style and options; the rest are keys. Every answer must keep the application's text in step with
// what the processor believes it shows.

#include "tests/BrelinEngine/TypingModel.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brelin;
    if (size < 1)
        return 0;
    uint8_t options = data[0];
    Configuration configuration = Configuration::standard();
    configuration.method = options & 1 ? InputMethod::vni : InputMethod::telex;
    configuration.checksSpelling = options & 2;
    configuration.usesModernTonePlacement = options & 4;
    configuration.cancelsMarkOnRepeat = options & 8;
    configuration.bracketsTypeHornedVowels = options & 16;
    configuration.capitalizesSentences = options & 32;
    configuration.shortcuts = ShortcutTable(ShortcutTable::Pairs{{"vn", "Việt Nam"}});
    auto encoding = options & 64 ? OutputEncoding::vniWindows : OutputEncoding::unicode;
    auto deletion = options & 128 ? DeletionStyle::selectThenBackspace : DeletionStyle::backspace;
    std::string problem =
        testing::checkTypingStream(std::span(data + 1, size - 1), encoding, deletion, configuration);
    if (!problem.empty())
        std::abort();
    return 0;
}
