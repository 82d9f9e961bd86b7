/*
 * Turns a desktop-file id into the path of its file, and such a path into the name a user sees.
 */
#include "Brelin/Linux/LinuxInstalledApplications.h"

#include <filesystem>
#include <gio/gdesktopappinfo.h>

namespace brelin {

std::optional<std::string> LinuxInstalledApplications::applicationPath(std::string_view bundleIdentifier) {
    std::string file(bundleIdentifier);
    // "gedit" and "gedit.desktop" find the same file.
    if (!file.ends_with(".desktop"))
        file += ".desktop";
    GDesktopAppInfo* app = g_desktop_app_info_new(file.c_str());
    if (app == nullptr)
        return std::nullopt;
    std::optional<std::string> path;
    // The string belongs to `app`, so it is copied before the release.
    if (const char* location = g_desktop_app_info_get_filename(app))
        path = location;
    g_object_unref(app);
    return path;
}

std::string LinuxInstalledApplications::displayName(std::string_view path) {
    std::filesystem::path file(path);
    if (file.extension() == ".desktop") {
        GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(std::string(path).c_str());
        if (app != nullptr) {
            std::string name = g_app_info_get_name(G_APP_INFO(app));
            g_object_unref(app);
            return name;
        }
    }
    // Also the answer for a desktop file that GIO cannot load: the last part of the path.
    return file.filename().string();
}

} // namespace brelin
