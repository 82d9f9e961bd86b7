// Puts arbitrary bytes in the settings file and opens the store on it, as every start of the program
// does: nothing may crash. A file it reads gives exactly the values in it (but the reserved key of
// the value files); one too large to read whole gives the entries that fit and stays where it is
// until a write keeps it aside; one it cannot read is moved aside. After a write, a second store reads
// back everything the first one holds, and nothing the user had is gone.

#include "BrelinShared/DefaultsDatabase.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

using namespace brelin;

namespace {

// Whether a file set aside in the folder holds exactly these bytes.
bool keptAside(const std::filesystem::path& folder, std::string_view bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (std::string((std::istreambuf_iterator<char>(in)), {}) == bytes)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::path folder = fuzz::folder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "settings.plist";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto parsed = PropertyList::read(bytes);
    auto part =
        parsed ? std::unexpected(PropertyListError::malformed) : PropertyList::readDictionaryInPart(bytes);
    DefaultsDatabase defaults(file);
    PropertyList::Dictionary stored = defaults.storedValues();
    std::optional<PropertyList::Dictionary> expected;
    if (parsed && parsed->dictionary())
        expected = *parsed->dictionary();
    else if (part && (parsed.error() == PropertyListError::tooManyValues ||
                      parsed.error() == PropertyListError::tooDeep))
        expected = part->entries;
    if (expected) {
        // The reserved key names the files that hold large values; the folder has none of them.
        expected->erase(std::string(DefaultsDatabase::valueFilesKey));
        if (stored != *expected || !std::filesystem::exists(file))
            __builtin_trap();
    } else if (!stored.empty() || std::filesystem::exists(file) || !keptAside(folder, bytes)) {
        __builtin_trap();
    }
    (void)defaults.boolean("checksSpelling");
    (void)defaults.integer("modeSwitchChord");
    (void)defaults.string("inputMethod");
    (void)defaults.readProblems();

    auto written = defaults.set("probe", PropertyList(std::int64_t{1}));
    if (!written && written.error().kind != DefaultsWriteError::Kind::tooManyValues)
        __builtin_trap();
    if (DefaultsDatabase(file).storedValues() != defaults.storedValues())
        __builtin_trap();
    // A file read only in part is kept whole before anything replaces it.
    if (written && part && !(parsed && parsed->dictionary()) && !keptAside(folder, bytes))
        __builtin_trap();
    return 0;
}
