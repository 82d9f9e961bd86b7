// Restores arbitrary bytes as a settings backup: nothing may crash; a refused file changes nothing,
// and an accepted one replaces every backed-up setting with the file's value (or its default) and
// leaves the mode alone, unless the store refuses to write what it could not read back, which
// changes nothing either.

#include "BrelinShared/Preferences.h"
#include "BrelinShared/SettingsBackup.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>

using namespace brelin;

namespace {

Preferences& preferences() {
    static Preferences instance(
        std::make_shared<DefaultsDatabase>(fuzz::folder() / "backup" / "settings.plist"));
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Preferences& store = preferences();
    DefaultsDatabase& defaults = *store.defaults();
    (void)defaults.set("typesVietnamese", PropertyList(size % 2 == 0));
    PropertyList::Dictionary before = defaults.storedValues();

    auto decoded = SettingsBackup::decode(std::span(data, size));
    auto restored = store.restoreBackup(std::span(data, size));
    bool refusedByStore =
        !restored && std::holds_alternative<DefaultsWriteError>(restored.error()) &&
        std::get<DefaultsWriteError>(restored.error()).kind != DefaultsWriteError::Kind::system;
    if (restored.has_value() != decoded.has_value() && !refusedByStore)
        __builtin_trap();
    PropertyList::Dictionary after = defaults.storedValues();
    if (!restored) {
        if (after != before)
            __builtin_trap();
        return 0;
    }
    for (Preferences::Key key : SettingsBackup::backedUpKeys()) {
        std::string_view name = rawValue(key);
        auto wanted = decoded->find(name);
        auto found = after.find(name);
        bool same = wanted == decoded->end() ? found == after.end()
                                             : found != after.end() && found->second == wanted->second;
        if (!same)
            __builtin_trap();
    }
    if (after.at("typesVietnamese") != before.at("typesVietnamese"))
        __builtin_trap();
    return 0;
}
