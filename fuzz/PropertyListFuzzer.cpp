// Feeds arbitrary bytes to the property-list reader: nothing may crash or blow up, and whatever it
// reads must be written in both formats and read back to the same value.

#include "BrelinShared/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Compared through the written bytes, so that a real that is not a number still equals itself.
void checkRoundTrip(const brelin::PropertyList::Data& written, bool binary) {
    auto again = brelin::PropertyList::read(std::span<const std::uint8_t>(written));
    if (!again || (binary ? again->binary() : again->xml()) != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto list = brelin::PropertyList::read(std::span(data, size));
    if (!list)
        return 0;
    checkRoundTrip(list->xml(), false);
    checkRoundTrip(list->binary(), true);
    return 0;
}
