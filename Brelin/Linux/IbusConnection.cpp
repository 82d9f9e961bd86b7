/*
 * Keeps the engine on offer to ibus-daemon for as long as the connection object lives. The bus's
 * signals drive it: a connection leads to offerEngine, which builds a new factory and claims the
 * component's name or registers the component, and a disconnection leads to dropEngine. Both
 * record the outcome in isServing_, which isReachable combines with the bus's own state and which
 * the selecting calls depend on. Connection changes and global engine changes alike end in
 * onStateChanged, which carries no details, so a listener asks for the state it needs.
 */
#include "Brelin/Linux/IbusConnection.h"

#include "Brelin/Linux/IbusEngine.h"

#include <ibus.h>

#include <string_view>

namespace brelin {

namespace {

// The installed component file says the same (it is written from the same build settings).
static_assert(std::string_view(IbusConnection::componentName) == BRELIN_IBUS_COMPONENT);
static_assert(std::string_view(IbusEngine::engineName) == BRELIN_IBUS_ENGINE);

// The result carries a floating reference, which registerComponent takes over; the component in
// turn holds the engine's description.
IBusComponent* component() {
    IBusComponent* component =
        ibus_component_new_varargs("name", IbusConnection::componentName, "description", BRELIN_SUMMARY,
                                   "version", BRELIN_VERSION, "license", "", "author", "Brelin", "homepage",
                                   "", "command-line", "brelin app --ibus", "textdomain", "brelin", nullptr);
    IBusEngineDesc* engine = ibus_engine_desc_new_varargs(
        "name", IbusEngine::engineName, "longname", BRELIN_IBUS_LONGNAME, "description",
        BRELIN_ENGINE_DESCRIPTION, "language", "vi", "author", "Brelin", "icon", BRELIN_APPLICATION_ID,
        "layout", "us", "rank", 99, "symbol", "V", nullptr);
    ibus_component_add_engine(component, engine);
    return component;
}

// Engines that say they have a focus id are told the client's name with each focus, which tells the
// typing rules what kind of client they serve.
IBusEngine* createEngine(IBusFactory* factory, const gchar* name, gpointer) {
    // The factory asks by name, and null tells it that no engine of that name is made here.
    if (g_strcmp0(name, IbusEngine::engineName) != 0)
        return nullptr;
    // Each engine object needs a D-Bus path of its own on the connection, so the number only goes
    // up: the first path ends in 1, the next in 2.
    static guint serial = 0;
    gchar* path = g_strdup_printf("/org/freedesktop/IBus/Engine/Brelin/%u", ++serial);
    auto* engine = IBUS_ENGINE(g_object_new(IbusEngine::type(), "engine-name", name, "object-path", path,
                                            "connection", ibus_service_get_connection(IBUS_SERVICE(factory)),
                                            "has-focus-id", TRUE, nullptr));
    g_free(path);
    return engine;
}

} // namespace

IbusConnection::IbusConnection(bool startedByDaemon) : startedByDaemon_(startedByDaemon) {
    ibus_init();
    bus_ = ibus_bus_new();
    g_signal_connect(bus_, "connected", G_CALLBACK(+[](IBusBus*, gpointer self) {
                         static_cast<IbusConnection*>(self)->offerEngine();
                     }),
                     this);
    g_signal_connect(
        bus_, "disconnected",
        G_CALLBACK(+[](IBusBus*, gpointer self) { static_cast<IbusConnection*>(self)->dropEngine(); }), this);
    g_signal_connect(bus_, "global-engine-changed", G_CALLBACK(+[](IBusBus*, const gchar*, gpointer self) {
                         static_cast<IbusConnection*>(self)->stateChanged();
                     }),
                     this);
    // The bus may have connected while it was being created, before the handler above was
    // attached, so that case is handled here. onStateChanged cannot be set yet at this point, so
    // the owner has to ask for the initial state itself.
    if (ibus_bus_is_connected(bus_))
        offerEngine();
}

IbusConnection::~IbusConnection() {
    // The handlers hold a bare pointer to this object. They go first, so that a bus which others
    // still reference cannot call into a destroyed one.
    g_signal_handlers_disconnect_by_data(bus_, this);
    if (factory_ != nullptr)
        g_object_unref(factory_);
    g_object_unref(bus_);
}

bool IbusConnection::isReachable() const {
    return isServing_ && ibus_bus_is_connected(bus_);
}

// Whether an installed component file tells the daemon of the engine.
bool IbusConnection::daemonKnowsEngine() const {
    const gchar* names[] = {IbusEngine::engineName, nullptr};
    IBusEngineDesc** found = ibus_bus_get_engines_by_names(bus_, names);
    bool known = found != nullptr && found[0] != nullptr;
    // The array ends with a null entry. Both its descriptions and the array itself belong to the
    // caller, so each is released.
    for (IBusEngineDesc** desc = found; desc != nullptr && *desc != nullptr; ++desc)
        g_object_unref(*desc);
    g_free(found);
    return known;
}

void IbusConnection::offerEngine() {
    // A factory is tied to the connection it was made with, so after a reconnection the old one is
    // replaced.
    if (factory_ != nullptr)
        g_object_unref(factory_);
    factory_ = ibus_factory_new(ibus_bus_get_connection(bus_));
    // Turns the floating reference into one this object owns, matching the unref here and in the
    // destructor.
    g_object_ref_sink(factory_);
    ibus_factory_add_engine(factory_, IbusEngine::engineName, IbusEngine::type());
    g_signal_connect(factory_, "create-engine", G_CALLBACK(createEngine), nullptr);
    // A daemon that knows the engine from an installed component file starts it through the
    // component's name; one that does not (a build tree, not installed) learns it from this process.
    bool installed = startedByDaemon_ || daemonKnowsEngine();
    // The factory is complete before the name or component is announced, because the daemon may
    // ask for an engine as soon as it learns of it. A reply of 0 means the name request failed.
    isServing_ = installed ? ibus_bus_request_name(bus_, componentName, 0) != 0 : registerComponent();
    // The daemon tells of global engine changes only to those that ask.
    ibus_bus_set_watch_ibus_signal(bus_, TRUE);
    // Comes last, so that a listener calling isReachable sees the new value of isServing_.
    stateChanged();
}

void IbusConnection::stateChanged() {
    if (onStateChanged)
        onStateChanged();
}

bool IbusConnection::registerComponent() {
    IBusComponent* registered = component();
    g_object_ref_sink(registered);
    bool done = ibus_bus_register_component(bus_, registered) != FALSE;
    g_object_unref(registered);
    return done;
}

void IbusConnection::dropEngine() {
    // Cleared before listeners are told. The factory stays until the next offerEngine or the
    // destructor releases it.
    isServing_ = false;
    stateChanged();
}

bool IbusConnection::selectEngine() {
    // This call waits for the daemon, and the daemon is not asked at all when the engine is not
    // being served.
    return isReachable() && ibus_bus_set_global_engine(bus_, IbusEngine::engineName);
}

void IbusConnection::selectEngineLater() {
    // The -1 asks for the default timeout. No callback is given, so a failure goes unreported
    // here, and a success shows through the global-engine-changed signal.
    if (isReachable())
        ibus_bus_set_global_engine_async(bus_, IbusEngine::engineName, -1, nullptr, nullptr, nullptr);
}

bool IbusConnection::hasGlobalEngine() const {
    IBusEngineDesc* engine = ibus_bus_get_global_engine(bus_);
    if (engine == nullptr)
        return false;
    g_object_unref(engine);
    return true;
}

bool IbusConnection::isEngineSelected() const {
    if (!isReachable())
        return false;
    IBusEngineDesc* engine = ibus_bus_get_global_engine(bus_);
    if (engine == nullptr)
        return false;
    // The name belongs to the description, so it is compared before the description is released.
    bool selected = std::string_view(ibus_engine_desc_get_name(engine)) == IbusEngine::engineName;
    g_object_unref(engine);
    return selected;
}

} // namespace brelin
