/*
 * Builds the `settings` subcommands, which read and change the shared preferences store.
 * addSettingsCommand binds the arguments to one shared options object, and addAction ties a name
 * to a function whose return value becomes the exit status. Functions that take a key first check
 * its name, then go through Preferences or its defaults store. An unknown key or an ill-formed
 * value gives exitUsage, while failed reads and writes give exitFailure. Values the store could
 * not read are reported by get and list after printing, whereas backup and the shortcut commands
 * stop on them before writing anything.
 */
#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/SettingValueText.h"

#include "BrelinShared/AtomicFile.h"
#include "BrelinShared/FileContents.h"
#include "BrelinShared/Preferences.h"
#include "BrelinShared/SettingsBackup.h"
#include "BrelinShared/ShortcutFile.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace brelin::cli {
namespace {

using Key = Preferences::Key;

// One object serves all the actions that take arguments: a field is filled only by a subcommand
// that declares it and stays empty otherwise.
struct SettingsOptions {
    std::string key;
    std::string value;
    std::string file;
};

// A failure as the settings window would show it: the message, then the informative text.
int fail(std::string_view message, std::string_view information) {
    std::cerr << message << "\n" << information << "\n";
    // Returned so that callers can report and leave in a single statement.
    return exitFailure;
}

// Looks the name up by raw value and reports an unknown one itself, so callers only have to return
// exitUsage on an empty result.
std::optional<Key> knownKey(const std::string& name) {
    std::optional<Key> key = fromRawValue<Key>(name);
    if (!key)
        std::cerr << "brelin settings: unknown key \"" << name
                  << "\"; `brelin settings list` shows them all\n";
    return key;
}

// A view of the same memory, not a copy: the bytes must outlive every use of the span.
std::span<const std::uint8_t> byteSpan(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Whether a value the store could not read is that of `key` (or of every setting, with none) or
// may be: a problem with the settings file concerns all of them.
bool concerns(const DefaultsReadProblem& problem, std::optional<Key> key) {
    // With `key` = shortcuts, a problem whose own key is empty or is the raw value of shortcuts
    // counts; one with another setting's key does not.
    return !key || problem.key.empty() || problem.key == rawValue(*key);
}

// Prints nothing, unlike readStatus: callers test the result for emptiness and show the first
// problem in their own words.
std::vector<DefaultsReadProblem> readProblems(std::optional<Key> key = std::nullopt) {
    std::vector<DefaultsReadProblem> problems = Preferences::shared().defaults()->readProblems();
    std::erase_if(problems, [&](const DefaultsReadProblem& problem) { return !concerns(problem, key); });
    return problems;
}

// What the store could not read, said on standard error; a failure where it concerns `key`.
int readStatus(std::optional<Key> key = std::nullopt) {
    // Every problem is printed, even one of another setting, but only those that concern `key`
    // make the result a failure. Reading a key that is fine therefore succeeds while still warning
    // about the rest.
    std::vector<DefaultsReadProblem> problems = Preferences::shared().defaults()->readProblems();
    for (const DefaultsReadProblem& problem : problems)
        std::cerr << "brelin settings: " << problem.description() << "\n";
    bool concerned =
        std::ranges::any_of(problems, [&](const auto& problem) { return concerns(problem, key); });
    return concerned ? exitFailure : exitSuccess;
}

// The mark comes from looking up the stored object, not from comparing values, so a stored value
// equal to the default still shows as stored. readStatus gets no key here, so a single problem
// makes the listing fail, though only after it has been printed in full.
int list() {
    const Preferences& preferences = Preferences::shared();
    for (Key key : allCases<Key>()) {
        bool stored = preferences.defaults()->storedObject(rawValue(key)).has_value();
        std::cout << rawValue(key) << " = " << settingValueText(preferences, key) << " ("
                  << (stored ? "stored" : "default") << ")\n";
    }
    return readStatus();
}

// The value is printed before the read problems are looked at, so a script receives the value in
// effect together with a failing status when the stored one could not be read.
int get(const SettingsOptions& options) {
    std::optional<Key> key = knownKey(options.key);
    if (!key)
        return exitUsage;
    std::cout << settingValueText(Preferences::shared(), *key) << "\n";
    return readStatus(key);
}

// Removes at most one line break, \n first and then the \r that may stand before it: "a\r\n"
// becomes "a", while "a\n\n" keeps its first break. In the opposite order the \r would still be
// hidden behind the \n.
std::string withoutFinalLineBreak(std::string text) {
    if (text.ends_with('\n'))
        text.pop_back();
    if (text.ends_with('\r'))
        text.pop_back();
    return text;
}

// The value as given: "-" reads it from standard input, "@FILE" from a file (without the line break
// that ends the text), so that a list is not bound by the size of the command line.
std::expected<std::string, std::string> valueText(const std::string& given) {
    // Shared by both sources, so that they trim the text and word a failed read in the same way.
    auto read = [](std::expected<std::string, FileReadError> text,
                   std::string_view name) -> std::expected<std::string, std::string> {
        if (!text)
            return std::unexpected("cannot read " + std::string(name) + ": " + text.error().description());
        return withoutFinalLineBreak(std::move(*text));
    };
    if (given == "-")
        return read(readFileContents(STDIN_FILENO), "standard input");
    if (given.starts_with('@'))
        return read(readFileContents(given.substr(1)), given.substr(1));
    // Text that was read is not examined again, so a value that itself starts with @ or is a
    // single - can still be given through standard input or a file.
    return given;
}

// Goes from argument to text to a value of the key's kind, and stores only when both steps
// succeed. A value of the wrong kind is a usage error, whereas an unreadable source or a failed
// write is a failure, so scripts can tell them apart.
int set(const SettingsOptions& options) {
    std::optional<Key> key = knownKey(options.key);
    if (!key)
        return exitUsage;
    auto text = valueText(options.value);
    if (!text) {
        std::cerr << "brelin settings: " << text.error() << "\n";
        return exitFailure;
    }
    auto value = settingValue(*key, *text);
    if (!value) {
        std::cerr << "brelin settings: " << options.key << " takes " << value.error() << "\n";
        return exitUsage;
    }
    // knownKey accepted this name, so it is the raw value under which the setting is stored.
    if (auto written = Preferences::shared().defaults()->set(options.key, std::move(*value)); !written) {
        std::cerr << "brelin settings: " << written.error().description() << "\n";
        return exitFailure;
    }
    return exitSuccess;
}

// The name is checked first, so a misspelt key ends as a usage error before the store is touched.
int reset(const SettingsOptions& options) {
    std::optional<Key> key = knownKey(options.key);
    if (!key)
        return exitUsage;
    if (auto removed = Preferences::shared().defaults()->remove(options.key); !removed) {
        std::cerr << "brelin settings: " << removed.error().description() << "\n";
        return exitFailure;
    }
    return exitSuccess;
}

// A single unread value stops the backup, whichever setting it belongs to, because the copy could
// otherwise misstate that setting without a word. The check precedes the write, so a backup
// already at that path is left as it was.
int backup(const SettingsOptions& options) {
    if (auto problems = readProblems(); !problems.empty())
        return fail("Không tạo được bản sao lưu", problems.front().description());
    auto bytes = Preferences::shared().backupData();
    if (!bytes)
        return fail("Không tạo được bản sao lưu", bytes.error().description);
    if (auto written = AtomicFile::write(options.file, *bytes); !written)
        return fail("Không lưu được tệp", written.error().description());
    return exitSuccess;
}

// The size limit goes along with the read, to bound what a wrongly chosen file can take up in
// memory. The span given to restoreBackup views `bytes`, which lives until this function returns.
int restore(const SettingsOptions& options) {
    auto bytes = readFileContents(options.file, SettingsBackup::maximumFileSize);
    if (!bytes)
        return fail("Không khôi phục được", bytes.error().description());
    if (auto restored = Preferences::shared().restoreBackup(byteSpan(*bytes)); !restored)
        return fail("Không khôi phục được", message(restored.error()));
    return exitSuccess;
}

// Reading, decoding and parsing come first and the stored list last, so a bad file changes
// nothing. A file without a single shortcut is reported as an error instead of passing as an empty
// merge.
int importShortcuts(const SettingsOptions& options) {
    auto bytes = readFileContents(options.file);
    if (!bytes)
        return fail("Không đọc được tệp", bytes.error().description());
    std::optional<std::string> text = ShortcutFile::text(*bytes);
    if (!text)
        return fail("Không đọc được tệp", "Tệp cần là văn bản UTF-8 hoặc UTF-16.");
    std::vector<Shortcut> imported = ShortcutFile::parse(*text);
    if (imported.empty())
        return fail("Không tìm thấy gõ tắt nào",
                    "Mỗi dòng cần có dạng: từ tắt, phím Tab rồi nội dung (hoặc từ tắt:nội dung).");
    // The list the file is merged into must be the one stored.
    if (auto problems = readProblems(Key::shortcuts); !problems.empty())
        return fail("Không nhập được gõ tắt", problems.front().description());
    Preferences& preferences = Preferences::shared();
    std::vector<Shortcut> existing = preferences.shortcuts();
    // Blank entries are dropped before the merge, so that they are not stored again with the
    // result.
    std::erase_if(existing, [](const Shortcut& shortcut) { return shortcut.isBlank(); });
    // The merged list is what gets stored as the shortcuts, so the existing ones have to go in
    // with the imported ones.
    if (auto stored = preferences.setShortcuts(ShortcutFile::merge(imported, std::move(existing))); !stored)
        return fail("Không nhập được gõ tắt", stored.error().description());
    return exitSuccess;
}

// Stops on an unread list before writing, since the export could otherwise replace an earlier,
// fuller file with an incomplete one.
int exportShortcuts(const SettingsOptions& options) {
    if (auto problems = readProblems(Key::shortcuts); !problems.empty())
        return fail("Không lưu được tệp", problems.front().description());
    if (auto written =
            AtomicFile::write(options.file, ShortcutFile::serialize(Preferences::shared().shortcuts()));
        !written)
        return fail("Không lưu được tệp", written.error().description());
    return exitSuccess;
}

// CLI11 fills the bound strings during the parse, after this function has returned; the callback's
// copy of `options` keeps them alive until then. `status` is held by reference and must outlive
// the parse too. Each pair joins an argument to its field: {"KEY", &O::key} puts the text of KEY
// in options->key.
void addAction(CLI::App& settings, int& status, std::string name, std::string description,
               std::shared_ptr<SettingsOptions> options, int (*run)(const SettingsOptions&),
               std::initializer_list<std::pair<std::string, std::string SettingsOptions::*>> arguments) {
    CLI::App* command = settings.add_subcommand(std::move(name), std::move(description));
    for (const auto& [argument, field] : arguments)
        command->add_option(argument, (*options).*field)->required();
    command->callback([options, run, &status] { status = run(*options); });
}

} // namespace

void addSettingsCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<SettingsOptions>();
    CLI::App* settings = app.add_subcommand(
        "settings", "Read and change the stored settings; back them up, restore them, exchange shortcuts");
    // Exactly one action per run, which is what lets the actions share one options object.
    settings->require_subcommand(1);
    // Bound directly because list takes no options, while addAction expects a function that does.
    settings->add_subcommand("list", "Every setting with its current value, stored or default")
        ->callback([&status] { status = list(); });
    using O = SettingsOptions;
    addAction(*settings, status, "get", "Print the value the program reads for KEY", options, get,
              {{"KEY", &O::key}});
    addAction(*settings, status, "set",
              "Store VALUE for KEY: true/false, an integer, a string, or JSON for lists and dictionaries; "
              "- reads VALUE from standard input, @FILE from a file",
              options, set, {{"KEY", &O::key}, {"VALUE", &O::value}});
    addAction(*settings, status, "reset", "Remove the stored value of KEY, so that it reads as its default",
              options, reset, {{"KEY", &O::key}});
    addAction(*settings, status, "backup", "Save every setting, shortcut and word list to FILE", options,
              backup, {{"FILE", &O::file}});
    addAction(*settings, status, "restore",
              "Replace the settings with those of a backup FILE (the mode stays)", options, restore,
              {{"FILE", &O::file}});
    addAction(*settings, status, "import-shortcuts", "Merge the shortcuts of a text FILE into the list",
              options, importShortcuts, {{"FILE", &O::file}});
    addAction(*settings, status, "export-shortcuts", "Write the shortcuts to a text FILE", options,
              exportShortcuts, {{"FILE", &O::file}});
}

} // namespace brelin::cli
