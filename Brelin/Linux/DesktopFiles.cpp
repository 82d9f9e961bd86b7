/*
 * Works out which installed application a process or window belongs to and what the user calls it.
 * A process is named from the traces its launcher left, its systemd unit and then its environment,
 * and failing those from its program, which is tried as an id, lowercased, and then against the
 * commands of installed applications. applicationOfProcess runs that chain, drops the desktop's
 * shell and adds the localized name. Apart from the fixed set of shell names no result is kept
 * between calls, and a missing answer is an empty optional.
 */
#include "Brelin/Linux/DesktopFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <set>

namespace brelin::DesktopFiles {

namespace {

// Takes an id with or without its suffix, so "org.gnome.TextEditor" and
// "org.gnome.TextEditor.desktop" find the same file. Null when GIO finds none; otherwise the
// caller owns the reference and must release it.
GDesktopAppInfo* desktopApp(const std::string& id) {
    std::string file = id.ends_with(".desktop") ? id : id + ".desktop";
    return g_desktop_app_info_new(file.c_str());
}

// The desktop file whose command runs `program` (a file name, as the process's exe link ends).
std::optional<std::string> desktopFileForProgram(const std::string& program) {
    std::optional<std::string> found;
    GList* apps = g_app_info_get_all();
    // The first match ends the walk, so where several desktop files run the same program, GIO's
    // order decides.
    for (GList* item = apps; item != nullptr && !found; item = item->next) {
        const char* executable = g_app_info_get_executable(G_APP_INFO(item->data));
        const char* id = g_app_info_get_id(G_APP_INFO(item->data));
        // The command may hold a full path, so only its file name counts: "/usr/bin/gedit" matches
        // "gedit".
        if (executable != nullptr && id != nullptr &&
            std::filesystem::path(executable).filename() == program) {
            std::string name(id);
            found = name.substr(0, name.size() - std::string_view(".desktop").size());
        }
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

// "org.gnome.TextEditor" from a unit that systemd's convention for applications names
// app[-<launcher>]-<id>-<random>.scope or app[-<launcher>]-<id>[@<random>].service, where a "-"
// inside the id is written "\x2d".
std::optional<std::string> applicationOfUnit(std::string_view unit) {
    if (!unit.starts_with("app-"))
        return std::nullopt;
    // "app-gnome-org.gnome.TextEditor-4242.scope" loses "app-" here, then ".scope", then "-4242"
    // and last the launcher's "gnome-", which leaves "org.gnome.TextEditor".
    unit.remove_prefix(4);
    if (unit.ends_with(".scope")) {
        unit.remove_suffix(6);
        std::size_t random = unit.rfind('-');
        if (random == std::string_view::npos)
            return std::nullopt;
        unit = unit.substr(0, random);
    } else if (unit.ends_with(".service")) {
        unit.remove_suffix(8);
        // Without an "@", find gives npos and substr keeps the whole name.
        unit = unit.substr(0, unit.find('@'));
    } else {
        return std::nullopt;
    }
    // Without the launcher, if there is one: the id's own dashes are escaped.
    if (std::size_t dash = unit.find('-'); dash != std::string_view::npos)
        unit.remove_prefix(dash + 1);
    std::string id;
    for (std::size_t at = 0; at < unit.size(); ++at) {
        if (unit.substr(at).starts_with("\\x2d")) {
            id += '-';
            // The escape is four characters long: three are skipped here, the fourth by the loop's
            // own step.
            at += 3;
        } else {
            id += unit[at];
        }
    }
    return id.empty() ? std::nullopt : std::optional(id);
}

// The value of one variable in a process's environment, as /proc gives it (NUL-separated).
std::optional<std::string> environmentValue(const std::filesystem::path& process, std::string_view name) {
    // When the file cannot be opened, the loop below does not run and there is no value. An entry
    // must have "=" right after the name, so a longer variable that merely begins with it is
    // passed over.
    std::ifstream in(process / "environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

// The application a desktop launched the process as: from its unit, or the desktop file named in its
// environment.
std::optional<std::string> launchedApplication(const std::filesystem::path& process) {
    std::ifstream cgroup(process / "cgroup");
    for (std::string line; std::getline(cgroup, line);) {
        // Only the part after the last slash is tried as a unit. In a line without a slash, npos +
        // 1 wraps to 0 and the whole line is tried.
        std::string_view path(line);
        if (auto id = applicationOfUnit(path.substr(path.rfind('/') + 1)))
            return id;
    }
    if (auto file = environmentValue(process, "GIO_LAUNCHED_DESKTOP_FILE")) {
        std::filesystem::path desktopFile(*file);
        if (desktopFile.extension() == ".desktop")
            return desktopFile.stem().string();
    }
    return std::nullopt;
}

} // namespace

bool hasDesktopFile(const std::string& id) {
    GDesktopAppInfo* app = desktopApp(id);
    if (app == nullptr)
        return false;
    g_object_unref(app);
    return true;
}

std::string lowercased(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    // The text is changed byte by byte, not by whole UTF-8 characters.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> desktopFileForWindowClass(const std::string& wmClass) {
    std::optional<std::string> found;
    GList* apps = g_app_info_get_all();
    for (GList* item = apps; item != nullptr && !found; item = item->next) {
        auto* app = G_DESKTOP_APP_INFO(item->data);
        const char* startup = g_desktop_app_info_get_startup_wm_class(app);
        const char* id = g_app_info_get_id(G_APP_INFO(app));
        // Case is ignored on both sides, so a window class "Gedit" finds a file that declares
        // "gedit". Files that declare no class are skipped.
        if (startup != nullptr && id != nullptr && lowercased(startup) == lowercased(wmClass)) {
            std::string name(id);
            found = name.substr(0, name.size() - std::string_view(".desktop").size());
        }
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

std::optional<std::string> processName(const std::filesystem::path& process) {
    std::error_code error;
    // With the error code, a process that has ended or whose link may not be read gives no name
    // instead of an exception.
    std::filesystem::path exe = std::filesystem::read_symlink(process / "exe", error);
    if (error || exe.empty())
        return std::nullopt;
    return exe.filename().string();
}

std::optional<std::string> processName(int pid) {
    return processName("/proc/" + std::to_string(pid));
}

bool isDesktopShell(const std::string& id) {
    // Program names stand beside desktop-file ids because desktopFileIdOfProcess can return
    // either. The comparison is exact, case included.
    static const std::set<std::string, std::less<>> shells{"gnome-shell", "org.gnome.Shell", "plasmashell",
                                                           "org.kde.plasmashell", "kwin_wayland"};
    return shells.contains(id);
}

std::optional<std::string> desktopFileIdOfProcess(const std::filesystem::path& process) {
    // An id from the launcher is taken as it is, without checking that its desktop file is
    // installed.
    if (std::optional<std::string> id = launchedApplication(process))
        return id;
    std::optional<std::string> id = processName(process);
    if (!id || hasDesktopFile(*id))
        return id;
    if (hasDesktopFile(lowercased(*id)))
        return lowercased(*id);
    // Tried last, as it goes through the installed applications one by one.
    if (std::optional<std::string> started = desktopFileForProgram(*id))
        return started;
    // The bare program name is still an answer, so a result does not prove that a desktop file
    // exists.
    return id;
}

std::optional<std::string> localizedName(const std::string& desktopFileId) {
    GDesktopAppInfo* app = desktopApp(desktopFileId);
    if (app == nullptr)
        return std::nullopt;
    std::optional<std::string> name;
    // GIO owns this text, so it is copied before the application object is released.
    if (const char* text = g_app_info_get_name(G_APP_INFO(app)))
        name = text;
    g_object_unref(app);
    return name;
}

std::optional<RunningApplication> applicationOfProcess(int pid) {
    std::optional<std::string> id = desktopFileIdOfProcess("/proc/" + std::to_string(pid));
    if (!id || isDesktopShell(*id))
        return std::nullopt;
    // The name stays empty when no desktop file has the id; the application is reported all the
    // same.
    return RunningApplication{static_cast<ProcessIdentifier>(pid), id, localizedName(*id)};
}

} // namespace brelin::DesktopFiles
