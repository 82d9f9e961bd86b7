// Feeds arbitrary file bytes to the shortcut file reader, and checks that whatever it reads is written
// and read back unchanged.

#include "BrelinShared/ShortcutFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool sameContent(const std::vector<brelin::Shortcut>& a, const std::vector<brelin::Shortcut>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].expansion != b[i].expansion)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> text = brelin::ShortcutFile::text(bytes);
    if (!text)
        return 0;
    std::vector<brelin::Shortcut> shortcuts = brelin::ShortcutFile::parse(*text);
    if (!sameContent(brelin::ShortcutFile::parse(brelin::ShortcutFile::serialize(shortcuts)), shortcuts))
        __builtin_trap();
    return 0;
}
