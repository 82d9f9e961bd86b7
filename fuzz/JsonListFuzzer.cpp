// Reads arbitrary bytes as stored lists: nothing may crash, and the scanner accepts, refuses and reads
// exactly what the first decoder (nlohmann's parser) did, records and errors alike; the engine's
// parts of a list are those of its records.

#include "BrelinShared/JsonList.h"
#include "tests/BrelinShared/JsonListReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brelin;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

template <typename Record, typename Parts, typename Part>
void checkParts(const std::expected<std::vector<Record>, JsonListError>& records,
                const std::expected<std::vector<Parts>, JsonListError>& parts, Part part) {
    check(records.has_value() == parts.has_value());
    if (!records) {
        check(records.error() == parts.error());
        return;
    }
    check(records->size() == parts->size());
    for (std::size_t i = 0; i < records->size(); ++i)
        check(part((*records)[i]) == (*parts)[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto shortcuts = decodeJsonList<Shortcut>(bytes);
    check(shortcuts == reference::decodeShortcuts(bytes));
    auto words = decodeJsonList<DictionaryWord>(bytes);
    check(words == reference::decodeWords(bytes));
    checkParts(shortcuts, decodeShortcutPairs(bytes),
               [](const Shortcut& s) { return std::pair(s.key, s.expansion); });
    checkParts(words, decodeWordTexts(bytes), [](const DictionaryWord& w) { return w.text; });
    return 0;
}
