/*
 * Keeps the desktop's list of input sources through GSettings and tells observers when that list
 * or the IBus state changes. The constructor picks one store, GNOME's or else IBus's, and later
 * calls branch on which handle is non-null. Under GNOME, addBrelin starts a switch in two steps: a
 * first list is written while the whole one waits in pendingGnomeSources_, and finishGnomeSwitch
 * writes that back once changed sees the engine selected or the deadline passes. With no GNOME
 * store, addBrelin lists the engine and asks IBus to select it at once.
 */
#include "Brelin/Linux/LinuxInputSources.h"

#include "Brelin/Linux/IbusEngine.h"

#include <chrono>
#include <cstdlib>
#include <gio/gio.h>
#include <string_view>
#include <utility>

namespace brelin {

namespace {

constexpr const char* gnomeSchema = "org.gnome.desktop.input-sources";
constexpr const char* gnomeKey = "sources";
constexpr const char* gnomeLastUsedKey = "mru-sources";
// How long the shell may take to switch before the whole list is written back regardless.
constexpr auto gnomeSwitchTime = std::chrono::seconds(3);
// Runs from the write of the whole list to onGnomeSwitch(false).
constexpr auto gnomeListSettlingTime = std::chrono::milliseconds(500);
constexpr const char* ibusSchema = "org.freedesktop.ibus.general";
constexpr const char* ibusKey = "preload-engines";

// The keyboard settings of the desktop, where one has them.
bool openKeyboardSettings() {
    // Tried in this order, and the first one that starts ends the search.
    const char* commands[] = {"gnome-control-center keyboard", "systemsettings kcm_keyboard", "ibus-setup"};
    for (const char* command : commands) {
        gchar** argv = nullptr;
        if (!g_shell_parse_argv(command, nullptr, &argv, nullptr))
            continue;
        gchar* program = g_find_program_in_path(argv[0]);
        // A program missing from PATH is passed over without a spawn, and a failed spawn moves on
        // to the next command too. Success means only that the process started.
        bool started = program != nullptr && g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH,
                                                           nullptr, nullptr, nullptr, nullptr);
        g_free(program);
        g_strfreev(argv);
        if (started)
            return true;
    }
    return false;
}

// Settings of a schema that may not be installed: GSettings aborts on unknown schemas.
GSettings* settingsIfInstalled(const char* schema) {
    // Null when the system has no compiled schemas at all.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return nullptr;
    GSettingsSchema* found = g_settings_schema_source_lookup(source, schema, TRUE);
    if (found == nullptr)
        return nullptr;
    // The lookup only proves that the schema exists, so its reference goes at once; g_settings_new
    // finds the schema again by its id. The caller owns the settings object returned.
    g_settings_schema_unref(found);
    return g_settings_new(schema);
}

GnomeSources readSources(GSettings* settings, const char* key) {
    GnomeSources sources;
    GVariant* value = g_settings_get_value(settings, key);
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const gchar* kind = nullptr;
    const gchar* name = nullptr;
    // "&s" lends pointers into `value` instead of copying, so the strings must be in `sources`
    // before the variant is released below.
    while (g_variant_iter_next(&iter, "(&s&s)", &kind, &name))
        sources.emplace_back(kind, name);
    g_variant_unref(value);
    return sources;
}

bool writeSources(GSettings* settings, const char* key, const GnomeSources& sources) {
    GVariantBuilder builder;
    // Naming the type up front lets an empty list still end as a valid empty array.
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const auto& [kind, name] : sources)
        g_variant_builder_add(&builder, "(ss)", kind.c_str(), name.c_str());
    // The builder returns a floating reference that g_settings_set_value takes over, so nothing is
    // freed here. The result is false when the key is not writable.
    return g_settings_set_value(settings, key, g_variant_builder_end(&builder));
}

} // namespace

// At most one handle is set. Both stay null when no usable schema is installed, and then
// includesBrelin and listBrelin answer false.
struct LinuxInputSources::Settings {
    GSettings* gnome = nullptr;
    GSettings* ibus = nullptr;
};

LinuxInputSources::LinuxInputSources(MainQueue& mainQueue, IbusConnection& ibus)
    : mainQueue_(mainQueue), ibus_(ibus), settings_(new Settings) {
    if (isGnomeSession())
        settings_->gnome = settingsIfInstalled(gnomeSchema);
    // Also reached in a GNOME session whose own schema is missing.
    if (settings_->gnome == nullptr)
        settings_->ibus = settingsIfInstalled(ibusSchema);
    // The unary plus turns the captureless lambda into the plain function pointer a C callback
    // needs; the object itself travels as the user data.
    auto onChange = G_CALLBACK(
        +[](GSettings*, const gchar*, gpointer self) { static_cast<LinuxInputSources*>(self)->changed(); });
    // The detail after "::" limits the signal to this key, so writing "mru-sources" does not call
    // changed.
    if (settings_->gnome != nullptr)
        g_signal_connect(settings_->gnome, "changed::sources", onChange, this);
    if (settings_->ibus != nullptr)
        g_signal_connect(settings_->ibus, "changed::preload-engines", onChange, this);
    ibus_.onStateChanged = [this] { changed(); };
}

LinuxInputSources::~LinuxInputSources() {
    // The connection is only referenced here and can live on, so its callback must let go of this
    // object first.
    ibus_.onStateChanged = nullptr;
    // A program that quits in the middle of a switch gives the user's whole list back.
    if (settings_->gnome != nullptr && pendingGnomeSources_) {
        writeSources(settings_->gnome, gnomeKey, *pendingGnomeSources_);
        // GSettings writes in the background; without waiting here the process could exit before
        // the list is stored.
        g_settings_sync();
    }
    if (settings_->gnome != nullptr) {
        // The handlers carry `this`, so they are removed before the reference is dropped, in case
        // something else still holds the settings object.
        g_signal_handlers_disconnect_by_data(settings_->gnome, this);
        g_object_unref(settings_->gnome);
    }
    if (settings_->ibus != nullptr) {
        g_signal_handlers_disconnect_by_data(settings_->ibus, this);
        g_object_unref(settings_->ibus);
    }
    delete settings_;
}

InputSourceState LinuxInputSources::state() {
    InputSourceState state;
    state.isFrameworkReachable = ibus_.isReachable();
    state.isListed = includesBrelin();
    // A selection counts only while IBus is reachable, whereas isListed comes from the settings
    // and can be true with IBus down.
    state.isCurrent = state.isFrameworkReachable && ibus_.isEngineSelected();
    return state;
}

Subscription LinuxInputSources::observe(std::function<void()> handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    // A subscription may outlive this object; the weak pointer then turns its end into a no-op.
    return Subscription([this, alive = std::weak_ptr(alive_), key] {
        if (!alive.expired())
            observers_.erase(key);
    });
}

// Observers hear of changes on the main queue, once for a burst of signals.
void LinuxInputSources::changed() {
    // Comes before the isChangePosted_ test, so a notification already waiting cannot delay the
    // end of a switch.
    if (pendingGnomeSources_ && ibus_.isEngineSelected())
        finishGnomeSwitch();
    if (isChangePosted_)
        return;
    isChangePosted_ = true;
    mainQueue_.post([this, alive = std::weak_ptr(alive_)] {
        if (alive.expired())
            return;
        // Cleared before the handlers run, so a change that one of them causes posts another
        // round.
        isChangePosted_ = false;
        // Handlers may subscribe or unsubscribe while they run, so the loop walks a copy. The
        // lookup skips those removed meanwhile; new ones wait for the next round.
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler();
    });
}

bool LinuxInputSources::addBrelin() {
    if (settings_->gnome != nullptr)
        return switchGnomeToBrelin();
    // The order matters: an unreachable IBus leaves the list untouched, and the engine is selected
    // only once it is listed.
    return ibus_.isReachable() && listBrelin() && ibus_.selectEngine();
}

bool LinuxInputSources::switchGnomeToBrelin() {
    // The list of the moment is Brelin alone; the whole one is still to come back.
    if (pendingGnomeSources_)
        return true;
    GnomeSourceSwitch plan =
        GnomeSourceSwitch::toEngine(readSources(settings_->gnome, gnomeKey), IbusEngine::engineName);
    // The last-used list goes first, so it is already written when the change of "sources" is
    // announced. If a write fails, nothing is pending and no deadline runs.
    if (!writeSources(settings_->gnome, gnomeLastUsedKey, plan.lastUsed) ||
        !writeSources(settings_->gnome, gnomeKey, plan.first))
        return false;
    // Without a second list the first write was the whole change, and neither onGnomeSwitch nor a
    // deadline is needed.
    pendingGnomeSources_ = plan.then;
    if (pendingGnomeSources_) {
        if (onGnomeSwitch)
            onGnomeSwitch(true);
        // If the engine is selected after one second, changed finishes the switch and cancels
        // this; otherwise it fires after three.
        gnomeSwitchDeadline_ = mainQueue_.postAfter(gnomeSwitchTime, [this, alive = std::weak_ptr(alive_)] {
            if (!alive.expired())
                finishGnomeSwitch();
        });
    }
    return true;
}

void LinuxInputSources::finishGnomeSwitch() {
    gnomeSwitchDeadline_.cancel();
    // Emptied before the write below, so the change signal from that write finds nothing pending
    // and cannot finish the switch twice.
    auto sources = std::exchange(pendingGnomeSources_, std::nullopt);
    if (!sources)
        return;
    writeSources(settings_->gnome, gnomeKey, *sources);
    // The shell hears of the list through dconf, by another way than the engine's messages: what the
    // engine sends right away could reach it before the list does.
    gnomeSwitchEnd_ = mainQueue_.postAfter(gnomeListSettlingTime, [this, alive = std::weak_ptr(alive_)] {
        if (!alive.expired() && onGnomeSwitch)
            onGnomeSwitch(false);
    });
}

void LinuxInputSources::openSettings() {
    openKeyboardSettings();
}

bool LinuxInputSources::isGnomeSession() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    if (desktop == nullptr)
        return false;
    std::string_view list(desktop);
    // The variable is a colon-separated list. "ubuntu:GNOME" gives "ubuntu" from 0 to 6, then
    // "GNOME" from 7 to 12. Whole entries are compared, so "GNOME-Classic" alone does not match.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == "GNOME")
            return true;
        start = end + 1;
    }
    return false;
}

bool LinuxInputSources::gnomeSourcesInclude(const std::vector<std::pair<std::string, std::string>>& sources,
                                            const std::string& engine) {
    // The kind must match too: a keyboard layout of the same name is not the engine.
    for (const auto& [kind, name] : sources)
        if (kind == "ibus" && name == engine)
            return true;
    return false;
}

bool LinuxInputSources::includesBrelin() const {
    if (settings_->gnome != nullptr)
        return gnomeSourcesInclude(readSources(settings_->gnome, gnomeKey), IbusEngine::engineName);
    if (settings_->ibus != nullptr) {
        gchar** engines = g_settings_get_strv(settings_->ibus, ibusKey);
        bool found = g_strv_contains(engines, IbusEngine::engineName);
        g_strfreev(engines);
        return found;
    }
    return false;
}

bool LinuxInputSources::listBrelin() {
    if (includesBrelin())
        return true;
    if (settings_->gnome != nullptr) {
        GnomeSources sources = readSources(settings_->gnome, gnomeKey);
        // Appended, so the order of the user's existing sources stays as it was.
        sources.emplace_back("ibus", IbusEngine::engineName);
        return writeSources(settings_->gnome, gnomeKey, sources);
    }
    if (settings_->ibus != nullptr) {
        gchar** engines = g_settings_get_strv(settings_->ibus, ibusKey);
        GStrvBuilder* builder = g_strv_builder_new();
        // The builder copies every string it is given, so the old array and the new one are freed
        // separately.
        g_strv_builder_addv(builder, const_cast<const char**>(engines));
        g_strv_builder_add(builder, IbusEngine::engineName);
        GStrv added = g_strv_builder_end(builder);
        bool written = g_settings_set_strv(settings_->ibus, ibusKey, added);
        g_strfreev(added);
        g_strv_builder_unref(builder);
        g_strfreev(engines);
        return written;
    }
    return false;
}

} // namespace brelin
