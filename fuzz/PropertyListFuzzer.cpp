// Feeds arbitrary bytes to the property-list reader: nothing may crash or blow up, and whatever it
// reads must be written in both formats and read back to the same value. A dictionary read in part
// gives the same entries as one read whole, when it can be.

#include "BrelinShared/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using brelin::PropertyList;
    auto list = PropertyList::read(std::span(data, size));
    auto part =
        PropertyList::readDictionaryInPart(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list && list->dictionary() && part &&
        (part->entries != *list->dictionary() || !part->leftOut.empty()))
        __builtin_trap();
    if (!list)
        return 0;
    // Values are compared through their XML form, so that a real that is not a number equals itself
    // (the binary writer's byte order of shared objects is its own affair).
    PropertyList::Data xml = list->xml();
    for (const PropertyList::Data& written : {xml, list->binary()}) {
        auto again = PropertyList::read(std::span<const std::uint8_t>(written));
        if (!again || again->xml() != xml)
            __builtin_trap();
    }
    return 0;
}
