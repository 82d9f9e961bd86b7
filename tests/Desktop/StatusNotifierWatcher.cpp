/*
 * Plays the desktop panel's side of the tray protocol on a D-Bus session, with a connection and a
 * thread of its own. The thread connects, exports the watcher object, takes its name and then runs
 * a GLib loop that records items as they register. The test's thread looks items up by bus name
 * and calls them over the same connection, blocking until the reply or a time limit. The item list
 * is shared by both threads and guarded by a mutex; the connection is set before the constructor's
 * wait ends and stays the same until the destructor has joined the thread.
 */
#include "tests/Desktop/StatusNotifierWatcher.h"

#include <gio/gio.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace brelin::testing {

namespace {

constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* watcherPath = "/StatusNotifierWatcher";
constexpr const char* itemInterface = "org.kde.StatusNotifierItem";

// The types here must agree with the code below: handleCall unpacks one string, and property
// returns a value of the declared type for each name.
constexpr const char* watcherInterfaceXml = R"(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

// An item registers with its bus name, or with an object path on the connection it calls from.
struct Item {
    std::string busName;
    // Used when an item registers with a bus name alone, which says nothing about the object's
    // path.
    std::string path = "/StatusNotifierItem";
};

} // namespace

struct StatusNotifierWatcher::State {
    GMainContext* context = g_main_context_new();
    // Tied to the private context, so the loop dispatches only what was set up while that context
    // was the thread's default.
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* connection = nullptr;
    std::thread thread;
    std::mutex mutex;
    // Kept in order of registration and guarded by mutex; entries are added but not removed while
    // the watcher lives.
    std::vector<Item> items;

    // Runs on the loop's thread for each method call on the watcher. A host that registers is
    // answered but not recorded, as property reports a host in any case.
    static void handleCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                           const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                           gpointer data) {
        auto* state = static_cast<State*>(data);
        if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
            const gchar* service = nullptr;
            g_variant_get(parameters, "(&s)", &service);
            Item item{service};
            // A leading slash marks an object path, so the caller's own bus name completes the
            // item: "/tray/1" sent by ":1.42" becomes busName ":1.42" with path "/tray/1". A plain
            // "org.example.Tray" keeps the default path.
            if (service[0] == '/')
                item = Item{sender, service};
            std::scoped_lock lock(state->mutex);
            state->items.push_back(item);
        }
        // Both declared methods have no output arguments, so an empty reply fits either; without
        // one the caller would wait until its call timed out.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                              GError**, gpointer data) {
        auto* state = static_cast<State*>(data);
        // True from the start, so that a program which asks for a host before showing its icon
        // finds one.
        if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0)
            return g_variant_new_boolean(TRUE);
        if (g_strcmp0(name, "ProtocolVersion") == 0)
            return g_variant_new_int32(0);
        // RegisteredStatusNotifierItems is the one declared property left at this point.
        GVariantBuilder names;
        g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
        std::scoped_lock lock(state->mutex);
        for (const Item& item : state->items)
            g_variant_builder_add(&names, "s", item.busName.c_str());
        return g_variant_builder_end(&names);
    }

    // Connects, exports the watcher and owns its name on the loop's own thread, so that it answers
    // while the test waits.
    void run(const std::string& address, std::promise<bool>& started) {
        // Must come before the connection and the registration: GDBus delivers an object's calls
        // to the context that was the thread's default when the object was registered.
        g_main_context_push_thread_default(context);
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        bool ready = connection != nullptr && exportWatcher();
        // The constructor is waiting on this, so it comes before the loop blocks. The promise
        // lives on the constructor's stack and must not be touched afterwards.
        started.set_value(ready);
        if (ready)
            g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    }

    bool exportWatcher() {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(watcherInterfaceXml, nullptr);
        static const GDBusInterfaceVTable vtable{handleCall, property, nullptr, {}};
        // Registered before the name is requested, so that whoever sees the name appear finds the
        // object already there.
        guint id = g_dbus_connection_register_object(connection, watcherPath, node->interfaces[0], &vtable,
                                                     this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", watcherName, 0u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply == nullptr)
            return false;
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        // An id of 0 means that the object could not be registered.
        return id != 0 && result == 1; // the primary owner
    }

    // Blocks the calling thread for at most 2000 ms and gives null on an error, a timeout or a
    // reply of another type. The caller owns the reply.
    GVariant* callItem(const Item& item, const char* interface, const char* method, GVariant* parameters,
                       const GVariantType* replyType) {
        return g_dbus_connection_call_sync(connection, item.busName.c_str(), item.path.c_str(), interface,
                                           method, parameters, replyType, G_DBUS_CALL_FLAGS_NONE, 2000,
                                           nullptr, nullptr);
    }

    // Returns a copy, so the lock is not held during the bus call that follows and a new
    // registration cannot move the item meanwhile.
    std::optional<Item> find(const std::string& busName) {
        std::scoped_lock lock(mutex);
        for (const Item& item : items)
            if (item.busName == busName)
                return item;
        return std::nullopt;
    }

    // The value of one of the item's properties; null when it has none.
    GVariant* itemProperty(const std::string& busName, const char* name) {
        std::optional<Item> item = find(busName);
        if (!item)
            return nullptr;
        GVariant* reply = callItem(*item, "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", itemInterface, name), G_VARIANT_TYPE("(v)"));
        if (reply == nullptr)
            return nullptr;
        GVariant* value = nullptr;
        // The format takes a new reference to the inner value, which therefore outlives the reply;
        // the caller releases it.
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    // Panels expect no answer to a click (Qt sends none to ContextMenu).
    bool clickItem(const std::string& busName, const char* method) {
        std::optional<Item> item = find(busName);
        if (!item)
            return false;
        GDBusMessage* message =
            g_dbus_message_new_method_call(item->busName.c_str(), item->path.c_str(), itemInterface, method);
        // Both click methods take a screen position as two integers.
        g_dbus_message_set_body(message, g_variant_new("(ii)", 10, 10));
        g_dbus_message_set_flags(message, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
        // Sending only queues the message; the flush waits until it has been written out.
        bool sent = g_dbus_connection_send_message(connection, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                                   nullptr, nullptr) &&
                    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
        g_object_unref(message);
        return sent;
    }
};

StatusNotifierWatcher::StatusNotifierWatcher(const std::string& busAddress)
    : state_(std::make_unique<State>()) {
    std::promise<bool> started;
    std::future<bool> ready = started.get_future();
    // The address is copied for the thread, while the promise is passed by reference, which holds
    // because the constructor waits for its value.
    state_->thread = std::thread([this, busAddress, &started] { state_->run(busAddress, started); });
    if (!ready.get()) {
        // Destroying a std::thread that is still joinable would end the program, so it is joined
        // before the throw.
        state_->thread.join();
        throw std::runtime_error("the tray watcher could not take its name on the session bus");
    }
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    // The loop is stopped and its thread joined first, so no callback still uses the state when
    // the connection and the context are released.
    g_main_loop_quit(state_->loop);
    state_->thread.join();
    if (state_->connection != nullptr) {
        g_dbus_connection_close_sync(state_->connection, nullptr, nullptr);
        g_object_unref(state_->connection);
    }
    g_main_loop_unref(state_->loop);
    g_main_context_unref(state_->context);
}

std::optional<std::string> StatusNotifierWatcher::waitForItem(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            // The lock covers one look only, so that handleCall can add an item during the sleep.
            std::scoped_lock lock(state_->mutex);
            if (!state_->items.empty())
                return state_->items.front().busName;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool StatusNotifierWatcher::activate(const std::string& item) {
    return state_->clickItem(item, "Activate");
}

bool StatusNotifierWatcher::openContextMenu(const std::string& item) {
    return state_->clickItem(item, "ContextMenu");
}

std::optional<StatusNotifierWatcher::Color> StatusNotifierWatcher::iconColor(const std::string& item) {
    GVariant* pixmaps = state_->itemProperty(item, "IconPixmap");
    if (pixmaps == nullptr)
        return std::nullopt;
    // Each picture is (width, height, ARGB32 bytes in network order); the largest is averaged.
    std::optional<Color> color;
    int largest = 0;
    GVariantIter pictures;
    g_variant_iter_init(&pictures, pixmaps);
    gint32 width = 0;
    gint32 height = 0;
    GVariant* bytes = nullptr;
    while (g_variant_iter_next(&pictures, "(ii@ay)", &width, &height, &bytes)) {
        gsize size = 0;
        const auto* argb = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &size, 1));
        // A picture whose byte count does not fit its size is skipped: 22 by 22 needs 1936 bytes.
        // Of two equally large pictures the first counts.
        if (width * height > largest && size == gsize(width) * gsize(height) * 4) {
            largest = width * height;
            long red = 0, green = 0, blue = 0, opaque = 0;
            for (gsize i = 0; i < size; i += 4) {
                // The first byte is alpha. Leaving out pixels below 250 keeps the transparent
                // background and soft edges from shifting the average.
                if (argb[i] < 250)
                    continue;
                ++opaque;
                red += argb[i + 1];
                green += argb[i + 2];
                blue += argb[i + 3];
            }
            if (opaque > 0)
                color = Color{int(red / opaque), int(green / opaque), int(blue / opaque)};
        }
        // Each step of the iterator hands out a new reference to the bytes, skipped pictures
        // included.
        g_variant_unref(bytes);
    }
    g_variant_unref(pixmaps);
    return color;
}

std::optional<std::string> StatusNotifierWatcher::toolTipTitle(const std::string& item) {
    GVariant* toolTip = state_->itemProperty(item, "ToolTip");
    if (toolTip == nullptr)
        return std::nullopt;
    std::optional<std::string> title;
    // The type is checked first because reading child 2, the title, as a string relies on this
    // layout.
    if (g_variant_is_of_type(toolTip, G_VARIANT_TYPE("(sa(iiay)ss)"))) {
        const gchar* text = nullptr;
        g_variant_get_child(toolTip, 2, "&s", &text);
        // Copied here because the text points into toolTip, which is released below.
        title = text;
    }
    g_variant_unref(toolTip);
    return title;
}

} // namespace brelin::testing
