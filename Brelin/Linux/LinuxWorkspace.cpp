#include "Brelin/Linux/LinuxWorkspace.h"

#include "Brelin/Linux/IbusClientName.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace brelin {

namespace {

GDesktopAppInfo* desktopApp(const std::string& id) {
    std::string file = id.ends_with(".desktop") ? id : id + ".desktop";
    return g_desktop_app_info_new(file.c_str());
}

bool hasDesktopFile(const std::string& id) {
    GDesktopAppInfo* app = desktopApp(id);
    if (app == nullptr)
        return false;
    g_object_unref(app);
    return true;
}

std::string lowercased(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The desktop file that names `wmClass` as the class of its windows.
std::optional<std::string> desktopFileForWindowClass(const std::string& wmClass) {
    std::optional<std::string> found;
    GList* apps = g_app_info_get_all();
    for (GList* item = apps; item != nullptr && !found; item = item->next) {
        auto* app = G_DESKTOP_APP_INFO(item->data);
        const char* startup = g_desktop_app_info_get_startup_wm_class(app);
        const char* id = g_app_info_get_id(G_APP_INFO(app));
        if (startup != nullptr && id != nullptr && lowercased(startup) == lowercased(wmClass)) {
            std::string name(id);
            found = name.substr(0, name.size() - std::string_view(".desktop").size());
        }
    }
    g_list_free_full(apps, g_object_unref);
    return found;
}

std::optional<std::string> processName(int pid) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || exe.empty())
        return std::nullopt;
    return exe.filename().string();
}

} // namespace

LinuxWorkspace::LinuxWorkspace(MainQueue& mainQueue, std::function<bool()> ownWindowHasFocus)
    : mainQueue_(mainQueue), ownWindowHasFocus_(std::move(ownWindowHasFocus)) {
    // Switching to a window without a text field moves no IBus focus; only the window manager says so.
    x11_.watchActiveWindow([this] { frontMayHaveChanged(); });
}

std::optional<std::string> LinuxWorkspace::programOfClient(const std::string& client) {
    std::string program = IbusClientName::parse(client).program;
    return program.empty() ? std::nullopt : std::optional(program);
}

std::optional<std::string> LinuxWorkspace::desktopFileId(const X11WindowFacts& facts) {
    if (facts.applicationId)
        return facts.applicationId;
    for (const std::optional<std::string>& name : {facts.className, facts.instanceName}) {
        if (!name)
            continue;
        if (hasDesktopFile(*name))
            return name;
        if (hasDesktopFile(lowercased(*name)))
            return lowercased(*name);
        if (auto id = desktopFileForWindowClass(*name))
            return id;
    }
    if (facts.instanceName)
        return facts.instanceName;
    if (facts.processIdentifier != 0)
        return processName(facts.processIdentifier);
    return std::nullopt;
}

std::optional<std::string> LinuxWorkspace::localizedName(const std::string& desktopFileId) {
    GDesktopAppInfo* app = desktopApp(desktopFileId);
    if (app == nullptr)
        return std::nullopt;
    std::optional<std::string> name;
    if (const char* text = g_app_info_get_name(G_APP_INFO(app)))
        name = text;
    g_object_unref(app);
    return name;
}

std::optional<RunningApplication> LinuxWorkspace::frontmost() {
    RunningApplication front;
    std::optional<std::string> id;
    if (std::optional<X11WindowFacts> facts = x11_.facts()) {
        if (facts->processIdentifier == ownProcessIdentifier())
            return ownApplication();
        front.processIdentifier = facts->processIdentifier;
        id = desktopFileId(*facts);
    }
    if (!id)
        id = programOfClient(focusedClient_);
    if (!id && front.processIdentifier == 0)
        return std::nullopt;
    if (id) {
        front.bundleIdentifier = id;
        front.localizedName = localizedName(*id);
    }
    return front;
}

// Asked at every word and every correction, so it answers from what the last focus change found.
std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() {
    if (ownWindowHasFocus_ && ownWindowHasFocus_())
        return ownApplication();
    if (!hasLooked_) {
        lastFront_ = frontmost();
        hasLooked_ = true;
    }
    return lastFront_;
}

RunningApplication LinuxWorkspace::ownApplication() {
    return RunningApplication{ownProcessIdentifier(), std::nullopt, "Brelin"};
}

void LinuxWorkspace::focusedClientChanged(const std::string& client) {
    focusedClient_ = client;
    frontMayHaveChanged();
}

void LinuxWorkspace::frontMayHaveChanged() {
    std::optional<RunningApplication> front = frontmost();
    if (ownWindowHasFocus_ && ownWindowHasFocus_())
        front = ownApplication();
    hasLooked_ = true;
    if (front == lastFront_)
        return;
    lastFront_ = front;
    // Observers run after the engine call that brought the news has returned.
    mainQueue_.post([this, alive = std::weak_ptr(alive_), front] {
        if (alive.expired())
            return;
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler(front);
    });
}

Subscription LinuxWorkspace::observeActivations(ActivationHandler handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    return Subscription([this, alive = std::weak_ptr(alive_), key] {
        if (!alive.expired())
            observers_.erase(key);
    });
}

ProcessIdentifier LinuxWorkspace::ownProcessIdentifier() {
    return static_cast<ProcessIdentifier>(getpid());
}

} // namespace brelin
