// Feeds arbitrary bytes to the RTF reader, and checks that whatever it reads is written and read
// back unchanged.

#include "BrelinConvert/RtfReader.h"
#include "BrelinConvert/RtfWriter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<brelin::RichText> text = brelin::RtfReader::read(bytes);
    if (!text)
        return 0;
    std::optional<brelin::RichText> again = brelin::RtfReader::read(brelin::RtfWriter::write(*text));
    if (!again || *again != *text)
        __builtin_trap();
    return 0;
}
