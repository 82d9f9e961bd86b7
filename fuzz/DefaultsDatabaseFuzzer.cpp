// Puts arbitrary bytes in the settings file and opens the store on it, as every start of the program
// does: nothing may crash; a file it reads gives exactly the values in it (but the reserved key of the
// value files), one it cannot read is moved aside; and after a write, a second store reads back
// everything the first one holds.

#include "BrelinShared/DefaultsDatabase.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

using namespace brelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::path folder = fuzz::folder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "settings.plist";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    auto parsed = PropertyList::read(std::span(data, size));
    DefaultsDatabase defaults(file);
    PropertyList::Dictionary stored = defaults.storedValues();
    if (parsed && parsed->dictionary()) {
        // The reserved key names the files that hold large values; the folder has none of them.
        PropertyList::Dictionary expected = *parsed->dictionary();
        expected.erase(std::string(DefaultsDatabase::valueFilesKey));
        if (stored != expected || !std::filesystem::exists(file))
            __builtin_trap();
    } else if (!stored.empty() || std::filesystem::exists(file)) {
        __builtin_trap();
    }
    (void)defaults.boolean("checksSpelling");
    (void)defaults.integer("modeSwitchChord");
    (void)defaults.string("inputMethod");

    if (!defaults.set("probe", PropertyList(std::int64_t{1})))
        __builtin_trap();
    if (DefaultsDatabase(file).storedValues() != defaults.storedValues())
        __builtin_trap();
    return 0;
}
