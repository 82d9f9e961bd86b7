// A stand-in for the panel of fcitx5's status area (the kimpanel protocol KDE Plasma's panel
// speaks): owns the panel's name, prints each list of properties fcitx5 registers and each menu it
// opens, one property per line, and chooses the property given, as a click on it does; each further
// one is chosen from the menu the one before opened.
//   brelin-test-kimpanel PROPERTY [MENU-ITEM...]      e.g. brelin-test-kimpanel /Fcitx/brelin-mode
#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* panelName = "org.kde.impanel";
constexpr const char* panelPath = "/org/kde/impanel";
constexpr const char* panelInterface = "org.kde.impanel";

GMainLoop* loop = nullptr;
GDBusConnection* bus = nullptr;
std::vector<std::string> path;
std::size_t chosenCount = 0;
int status = 1;

void emit(const char* signal, GVariant* parameters) {
    g_dbus_connection_emit_signal(bus, nullptr, panelPath, panelInterface, signal, parameters, nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

void trigger(const std::string& property) {
    std::printf("trigger %s\n", property.c_str());
    std::fflush(stdout);
    emit("TriggerProperty", g_variant_new("(s)", property.c_str()));
}

// "key:label:icon:tooltip:hint" for each property.
bool print(const char* event, GVariant* properties) {
    std::printf("%s\n", event);
    bool found = false;
    GVariantIter* items = nullptr;
    g_variant_get(properties, "(as)", &items);
    for (const gchar* item = nullptr; g_variant_iter_next(items, "&s", &item);) {
        std::printf("  %s\n", item);
        found = found ||
                (chosenCount < path.size() && std::string_view(item).starts_with(path[chosenCount] + ":"));
    }
    g_variant_iter_free(items);
    std::fflush(stdout);
    return found;
}

// Chooses the next property of the path; once the last one is chosen, what it changes is registered
// again, and there is a moment to print it.
void chooseNext() {
    trigger(path[chosenCount++]);
    if (chosenCount == path.size()) {
        status = 0;
        g_timeout_add(
            500, [](gpointer) { return g_main_loop_quit(loop), G_SOURCE_REMOVE; }, nullptr);
    }
}

void received(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
              GVariant* parameters, gpointer) {
    if (std::strcmp(signal, "RegisterProperties") == 0) {
        if (print("register", parameters) && chosenCount == 0)
            chooseNext();
    } else if (std::strcmp(signal, "ExecMenu") == 0) {
        if (print("menu", parameters) && chosenCount > 0 && chosenCount < path.size())
            chooseNext();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROPERTY [MENU-ITEM...]\n", argv[0]);
        return 2;
    }
    path.assign(argv + 1, argv + argc);
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr)
        return 1;
    loop = g_main_loop_new(nullptr, FALSE);
    g_dbus_connection_signal_subscribe(bus, nullptr, "org.kde.kimpanel.inputmethod", nullptr, nullptr,
                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, received, nullptr, nullptr);
    g_bus_own_name_on_connection(
        bus, panelName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer) { emit("PanelCreated", nullptr); }, nullptr, nullptr,
        nullptr);
    g_timeout_add_seconds(
        10,
        [](gpointer) {
            std::printf("timed out\n");
            g_main_loop_quit(loop);
            return G_SOURCE_REMOVE;
        },
        nullptr);
    g_main_loop_run(loop);
    return status;
}
