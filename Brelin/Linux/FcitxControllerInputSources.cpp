/*
 * Reads and edits fcitx5's current input-method group through blocking calls on the session bus,
 * and tells observers when groups change. Both state and addBrelin first ask for the current
 * group's name and then for that group, and keep no copy between calls. A missing bus or a failed
 * call gives a null reply, which becomes an empty optional and then an unreachable state or a
 * false result. The fcitx5 signal and addBrelin both end in changed, which runs the observers
 * later from the main queue.
 */
#include "Brelin/Linux/FcitxControllerInputSources.h"

#include "Brelin/Platform/InputMethodName.h"

#include <algorithm>
#include <cstdlib>
#include <gio/gio.h>
#include <string_view>

namespace brelin {

namespace {

constexpr const char* service = "org.fcitx.Fcitx5";
constexpr const char* path = "/controller";
constexpr const char* interface = "org.fcitx.Fcitx.Controller1";
// fcitx5 answers from its own loop at once; a hung one must not hang the onboarding.
constexpr int callTimeout = 1000;

// Sends one blocking request to the controller and returns a reply the caller must unref, or null
// on an error, a timeout or a reply of another type than replyType. The no-auto-start flag keeps a
// mere question from launching fcitx5. A floating parameters value is consumed on either path, so
// callers can pass g_variant_new directly.
GVariant* call(GDBusConnection* bus, const char* method, GVariant* parameters, const char* replyType) {
    if (bus == nullptr) {
        // The D-Bus call would have taken over the floating reference; without a bus it is sunk
        // and released here, or it would leak.
        if (parameters != nullptr)
            g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    return g_dbus_connection_call_sync(bus, service, path, interface, method, parameters,
                                       replyType != nullptr ? G_VARIANT_TYPE(replyType) : nullptr,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeout, nullptr, nullptr);
}

std::optional<std::string> text(GDBusConnection* bus, const char* method) {
    GVariant* reply = call(bus, method, nullptr, "(s)");
    if (reply == nullptr)
        return std::nullopt;
    const gchar* value = nullptr;
    // The & makes value point into the reply, so the string is copied before the reply is
    // released.
    g_variant_get(reply, "(&s)", &value);
    std::string result = value;
    g_variant_unref(reply);
    return result;
}

// A substring is enough, since XMODIFIERS carries a prefix: "@im=fcitx" matches, and so does
// "fcitx5".
bool namesFcitx(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::string_view(value).find("fcitx") != std::string_view::npos;
}

// Asks the bus itself and not fcitx5, so it gets an answer even when fcitx5 is absent or busy.
bool hasOwner(GDBusConnection* bus) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", service), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, callTimeout, nullptr, nullptr);
    if (reply == nullptr)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

} // namespace

FcitxControllerInputSources::FcitxControllerInputSources(MainQueue& mainQueue) : mainQueue_(mainQueue) {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus_ == nullptr)
        return;
    // The callback holds a plain pointer to this object, so the subscription must not outlive it;
    // the destructor ends it before giving up the bus.
    subscription_ = g_dbus_connection_signal_subscribe(
        bus_, service, interface, "InputMethodGroupsChanged", path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
           gpointer self) { static_cast<FcitxControllerInputSources*>(self)->changed(); },
        this, nullptr);
}

FcitxControllerInputSources::~FcitxControllerInputSources() {
    if (bus_ == nullptr)
        return;
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
}

// The environment is looked at first, so sessions that don't name fcitx never wait on the bus.
bool FcitxControllerInputSources::isFcitxSession() {
    if (!namesFcitx("XMODIFIERS") && !namesFcitx("GTK_IM_MODULE") && !namesFcitx("QT_IM_MODULE"))
        return false;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr)
        return false;
    bool owned = hasOwner(bus);
    g_object_unref(bus);
    return owned;
}

std::optional<std::string> FcitxControllerInputSources::currentGroup() {
    return text(bus_, "CurrentInputMethodGroup");
}

std::optional<FcitxControllerInputSources::Group>
FcitxControllerInputSources::group(const std::string& name) {
    GVariant* reply = call(bus_, "InputMethodGroupInfo", g_variant_new("(s)", name.c_str()), "(sa(ss))");
    if (reply == nullptr)
        return std::nullopt;
    Group group;
    const gchar* layout = nullptr;
    GVariantIter* items = nullptr;
    // The strings are borrowed from the reply and copied into the group; the iterator is owned
    // here and has to be freed separately.
    g_variant_get(reply, "(&sa(ss))", &layout, &items);
    group.layout = layout;
    const gchar* inputMethod = nullptr;
    const gchar* itemLayout = nullptr;
    while (g_variant_iter_next(items, "(&s&s)", &inputMethod, &itemLayout))
        group.inputMethods.emplace_back(inputMethod, itemLayout);
    g_variant_iter_free(items);
    g_variant_unref(reply);
    return group;
}

// Compares names only, so an entry that has its own layout counts as present and is left alone.
// Otherwise [keyboard-us] becomes [keyboard-us, brelin], with "" as the new entry's layout.
FcitxControllerInputSources::Group FcitxControllerInputSources::withBrelin(Group group) {
    if (std::ranges::none_of(group.inputMethods,
                             [](const auto& item) { return item.first == inputMethodName; }))
        group.inputMethods.emplace_back(inputMethodName, "");
    return group;
}

InputSourceState FcitxControllerInputSources::state() {
    InputSourceState state;
    std::optional<std::string> name = currentGroup();
    std::optional<Group> current = name ? group(*name) : std::nullopt;
    state.isFrameworkReachable = current.has_value();
    // Adding Brelin changes nothing exactly when it is listed already, so equality answers the
    // question with the same rule addBrelin uses.
    state.isListed = current && withBrelin(*current) == *current;
    // A failed call gives an empty optional, which never equals a name and so reads as not
    // current.
    state.isCurrent = state.isListed && text(bus_, "CurrentInputMethod") == inputMethodName;
    return state;
}

bool FcitxControllerInputSources::addBrelin() {
    std::optional<std::string> name = currentGroup();
    std::optional<Group> current = name ? group(*name) : std::nullopt;
    if (!current)
        return false;
    Group next = withBrelin(*current);
    // The controller takes a group as a whole, so the layout and the other input methods are sent
    // back as they were read. A group that lists Brelin already isn't written.
    if (next != *current) {
        GVariantBuilder items;
        g_variant_builder_init(&items, G_VARIANT_TYPE("a(ss)"));
        for (const auto& [inputMethod, layout] : next.inputMethods)
            g_variant_builder_add(&items, "(ss)", inputMethod.c_str(), layout.c_str());
        GVariant* reply =
            call(bus_, "SetInputMethodGroupInfo",
                 g_variant_new("(ssa(ss))", name->c_str(), next.layout.c_str(), &items), nullptr);
        if (reply == nullptr)
            return false;
        g_variant_unref(reply);
    }
    // Comes after the group is stored, because Brelin has to be in the group to be chosen from it.
    // The reply doesn't affect the result.
    if (GVariant* reply = call(bus_, "SetCurrentIM", g_variant_new("(s)", inputMethodName), nullptr))
        g_variant_unref(reply);
    // The subscribed signal tells of groups only, so a switch of input method within an unchanged
    // group is announced from here.
    changed();
    return true;
}

void FcitxControllerInputSources::openSettings() {
    if (GVariant* reply = call(bus_, "Configure", nullptr, nullptr))
        g_variant_unref(reply);
}

void FcitxControllerInputSources::changed() {
    // The weak pointer expires with this object, so a task still queued at that time does nothing.
    mainQueue_.post([this, alive = std::weak_ptr(alive_)] {
        if (alive.expired())
            return;
        // Handlers may subscribe or unsubscribe while they run. Going through a copy keeps the
        // iteration valid, and the lookup skips a handler that an earlier one removed.
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler();
    });
}

Subscription FcitxControllerInputSources::observe(std::function<void()> handler) {
    // Keys start at 1 and only grow, so handlers run in the order they subscribed.
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    // The subscription may outlive this object; it then finds the pointer expired and leaves the
    // map alone.
    return Subscription([this, alive = std::weak_ptr(alive_), key] {
        if (!alive.expired())
            observers_.erase(key);
    });
}

} // namespace brelin
