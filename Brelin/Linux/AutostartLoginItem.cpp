#include "Brelin/Linux/AutostartLoginItem.h"

#include "BrelinShared/AtomicFile.h"
#include "BrelinShared/BrelinIdentity.h"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace brelin {

namespace {

LoginItemError failure(std::string_view action, const std::filesystem::path& file, int code) {
    return {std::string(action) + " " + file.string() + ": " + std::generic_category().message(code)};
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

// One argument of an Exec line: quoted, with the characters that stay special inside quotes escaped,
// "%" doubled (it starts a field code), and then the escapes of a string value applied on top.
std::string execArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

// A key of the entry's main group that holds `value` (a boolean in the file's spelling).
bool hasBoolean(GKeyFile* file, const char* key, bool value) {
    GError* error = nullptr;
    gboolean stored = g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return (stored != FALSE) == value;
}

} // namespace

AutostartLoginItem::AutostartLoginItem(std::filesystem::path folder, std::filesystem::path executable,
                                       std::string identifier)
    : entryFile_(std::move(folder) / (identifier + ".desktop")), executable_(std::move(executable)) {
}

AutostartLoginItem AutostartLoginItem::forRunningProgram() {
    return AutostartLoginItem(userAutostartFolder(), runningExecutable().value_or("brelin"),
                              std::string(BrelinIdentity::bundleIdentifier));
}

std::filesystem::path AutostartLoginItem::userAutostartFolder() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured != nullptr && std::filesystem::path(configured).is_absolute())
        return std::filesystem::path(configured) / "autostart";
    return homeFolder() / ".config" / "autostart";
}

std::optional<std::filesystem::path> AutostartLoginItem::runningExecutable() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    // A program replaced on disk while it runs (an upgrade) is reported with this suffix; the entry
    // should start the new program at the same place.
    constexpr std::string_view replaced = " (deleted)";
    std::string text = executable.string();
    if (text.ends_with(replaced))
        executable = text.substr(0, text.size() - replaced.size());
    return executable;
}

std::string AutostartLoginItem::entryText() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Brelin\n"
           "Comment=Bộ gõ tiếng Việt\n"
           "Exec=" +
           execArgument(executable_.string()) + " app" +
           "\n"
           "Icon=" +
           std::string(BrelinIdentity::bundleIdentifier) +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::expected<void, LoginItemError> AutostartLoginItem::registerItem() {
    std::error_code error;
    std::filesystem::create_directories(entryFile_.parent_path(), error);
    if (error)
        return std::unexpected(failure("cannot create", entryFile_.parent_path(), error.value()));
    // A hidden temporary beside the entry (its name does not end in ".desktop", so the session never
    // reads it) replaces the entry in one rename: a reader finds the old entry or the whole new one.
    if (auto written = AtomicFile::write(entryFile_, entryText(), 0644); !written)
        return std::unexpected(
            LoginItemError{"cannot write " + entryFile_.string() + ": " + written.error().description()});
    return {};
}

std::expected<void, LoginItemError> AutostartLoginItem::unregisterItem() {
    if (::unlink(entryFile_.c_str()) != 0 && errno != ENOENT)
        return std::unexpected(failure("cannot remove", entryFile_, errno));
    return {};
}

// The session skips an entry that is hidden, switched off, or that it cannot read; so does this.
LoginItemStatus AutostartLoginItem::status() {
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.get(), entryFile_.c_str(), G_KEY_FILE_NONE, &error)) {
        g_error_free(error);
        return LoginItemStatus::notRegistered;
    }
    if (!g_key_file_has_group(file.get(), G_KEY_FILE_DESKTOP_GROUP) ||
        hasBoolean(file.get(), G_KEY_FILE_DESKTOP_KEY_HIDDEN, true) ||
        hasBoolean(file.get(), "X-GNOME-Autostart-enabled", false))
        return LoginItemStatus::notRegistered;
    return LoginItemStatus::enabled;
}

} // namespace brelin
