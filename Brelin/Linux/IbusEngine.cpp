/*
 * Defines the GObject class behind each engine that ibus-daemon asks for and turns its virtual
 * calls into calls on a single host. Every engine carries a ClientState with what its client last
 * reported: purpose, surrounding text, name and whether composed text is shown. The handlers
 * update that state first and call the host afterwards, so a host that queries the engine from
 * within a call sees current values. Without a host, state is still kept but keys pass through
 * unhandled.
 */
#include "Brelin/Linux/IbusEngine.h"

#include <ibus.h>

namespace brelin {

namespace {

// Shared by all engines and not owned here: whoever sets it must clear it with setHost(nullptr)
// before the host goes away.
IbusEngineHost* host = nullptr;

// What an engine knows of its client, kept beside the GObject.
struct ClientState {
    // The signals object is bound to its engine, and both last until destroy deletes this state.
    explicit ClientState(IBusEngine* engine) : signals(engine) {}

    IbusSignals signals;
    guint purpose = IBUS_INPUT_PURPOSE_FREE_FORM;
    // Empty until the first report, which differs from a report of empty text.
    std::optional<SurroundingText> surrounding;
    std::string clientName;
    // The same taken apart, once per focus rather than at every key.
    IbusClientName clientParts;
    bool isPreeditShown = false;
};

struct BrelinEngine {
    IBusEngine parent;
    // A pointer because GObject hands out zero-filled memory without running C++ constructors;
    // brelin_engine_init creates the state and destroy deletes it.
    ClientState* client;
};

struct BrelinEngineClass {
    IBusEngineClass parent;
};

// Generates brelin_engine_get_type and brelin_engine_parent_class, and expects brelin_engine_init
// and brelin_engine_class_init under exactly these names.
G_DEFINE_TYPE(BrelinEngine, brelin_engine, IBUS_TYPE_ENGINE)

ClientState& clientOf(IBusEngine* engine) {
    // Valid only for engines of this type and only until destroy has run, after which the pointer
    // is null.
    return *G_TYPE_CHECK_INSTANCE_CAST(engine, brelin_engine_get_type(), BrelinEngine)->client;
}

void brelin_engine_init(BrelinEngine* engine) {
    engine->client = new ClientState(&engine->parent);
}

// Clients send the text around the caret only to engines that ask for it once.
void askForSurroundingText(IBusEngine* engine) {
    // The null pointers mean that no text is wanted back; the call is made for the request alone.
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void setSurroundingText(IBusEngine* engine, IBusText* text, guint cursor, guint anchor) {
    // A missing text is stored as an empty one, since a std::string cannot be built from null.
    const gchar* content = text != nullptr ? ibus_text_get_text(text) : nullptr;
    clientOf(engine).surrounding = SurroundingText{content != nullptr ? content : "", cursor, anchor};
    IBUS_ENGINE_CLASS(brelin_engine_parent_class)->set_surrounding_text(engine, text, cursor, anchor);
}

gboolean processKeyEvent(IBusEngine* engine, guint keyval, guint keycode, guint state) {
    return host != nullptr && host->processKeyEvent(engine, keyval, keycode, state);
}

void tookFocus(IBusEngine* engine, const gchar* client) {
    // The last report stands: a client sends its text again only once it changed.
    ClientState& state = clientOf(engine);
    state.isPreeditShown = false;
    // Null means this call carries no name, so the last one stays; an empty string means the
    // client is unnamed and clears it. When focus_in follows focus_in_id, the name is therefore
    // kept, though the host hears of the focus twice.
    if (client != nullptr) {
        state.clientName = client;
        state.clientParts = IbusClientName::parse(state.clientName);
    }
    askForSurroundingText(engine);
    if (host != nullptr)
        host->focusIn(engine, state.clientName);
}

void focusIn(IBusEngine* engine) {
    tookFocus(engine, nullptr);
}

// Daemons that know the client's name say it here, beside or instead of focus_in.
void focusInId(IBusEngine* engine, const gchar* objectPath, const gchar* client) {
    IBUS_ENGINE_CLASS(brelin_engine_parent_class)->focus_in_id(engine, objectPath, client);
    tookFocus(engine, client != nullptr ? client : "");
}

void focusOut(IBusEngine* engine) {
    // Cleared before the host is told, so that during its focusOut the host no longer counts the
    // composed text as shown.
    clientOf(engine).isPreeditShown = false;
    if (host != nullptr)
        host->focusOut(engine);
}

void reset(IBusEngine* engine) {
    clientOf(engine).isPreeditShown = false;
    if (host != nullptr)
        host->reset(engine);
}

void fieldChanged(IBusEngine* engine) {
    if (host != nullptr)
        host->fieldChanged(engine);
}

void enable(IBusEngine* engine) {
    askForSurroundingText(engine);
    fieldChanged(engine);
}

// The second number, the content hints, is ignored; only the purpose is kept.
void setContentType(IBusEngine* engine, guint purpose, guint) {
    clientOf(engine).purpose = purpose;
    fieldChanged(engine);
}

// Asked as soon as the client says what it can do, so that it reports its text from its first key on.
void setCapabilities(IBusEngine* engine, guint capabilities) {
    IBUS_ENGINE_CLASS(brelin_engine_parent_class)->set_capabilities(engine, capabilities);
    if (capabilities & IBUS_CAP_SURROUNDING_TEXT)
        askForSurroundingText(engine);
}

void propertyActivate(IBusEngine* engine, const gchar* name, guint state) {
    // The host takes the name as a std::string, which must not be built from null.
    if (host != nullptr && name != nullptr)
        host->propertyActivated(engine, name, state);
}

void destroy(IBusObject* object) {
    auto* engine = G_TYPE_CHECK_INSTANCE_CAST(object, brelin_engine_get_type(), BrelinEngine);
    if (engine->client != nullptr) {
        // The host is told while the state still exists, so it can query the engine one last time.
        // Afterwards the pointer is set to null, so a second run skips the host and the delete and
        // goes straight to the parent.
        if (host != nullptr)
            host->destroyed(IBUS_ENGINE(object));
        delete engine->client;
        engine->client = nullptr;
    }
    IBUS_OBJECT_CLASS(brelin_engine_parent_class)->destroy(object);
}

void brelin_engine_class_init(BrelinEngineClass* klass) {
    IBusEngineClass* engine = IBUS_ENGINE_CLASS(klass);
    engine->process_key_event = processKeyEvent;
    engine->focus_in = focusIn;
    engine->focus_in_id = focusInId;
    engine->focus_out = focusOut;
    engine->reset = reset;
    engine->enable = enable;
    // Switching off needs no handler of its own: the host gets the same fieldChanged as for
    // switching on or a new purpose.
    engine->disable = fieldChanged;
    engine->set_content_type = setContentType;
    engine->set_surrounding_text = setSurroundingText;
    engine->set_capabilities = setCapabilities;
    engine->property_activate = propertyActivate;
    IBUS_OBJECT_CLASS(klass)->destroy = destroy;
}

} // namespace

namespace IbusEngine {

// The first call registers the type with GObject; later ones return the same number.
unsigned long type() {
    return brelin_engine_get_type();
}

void setHost(IbusEngineHost* newHost) {
    host = newHost;
}

bool isSecureField(IBusEngine* engine) {
    guint purpose = clientOf(engine).purpose;
    return purpose == IBUS_INPUT_PURPOSE_PASSWORD || purpose == IBUS_INPUT_PURPOSE_PIN;
}

bool offersSurroundingText(IBusEngine* engine) {
    // Read from the base engine's own field rather than from ClientState.
    return (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0;
}

bool showsPreedit(IBusEngine* engine) {
    return (engine->client_capabilities & IBUS_CAP_PREEDIT_TEXT) != 0;
}

const std::optional<SurroundingText>& surroundingText(IBusEngine* engine) {
    // The reference points into the engine's state: the next report changes what it shows, and it
    // ends with the engine.
    return clientOf(engine).surrounding;
}

const IbusClientName& clientName(IBusEngine* engine) {
    return clientOf(engine).clientParts;
}

void showPreedit(IBusEngine* engine, const std::string& text) {
    // The length is counted in characters, not bytes: "việt" gives 4 although it takes 6 bytes in
    // UTF-8.
    signalsOf(engine).updatePreeditText(text, static_cast<unsigned>(g_utf8_strlen(text.c_str(), -1)));
    // Empty text hides the composition, so the flag turns false for it.
    clientOf(engine).isPreeditShown = !text.empty();
}

IbusSignals& signalsOf(IBusEngine* engine) {
    return clientOf(engine).signals;
}

bool isPreeditShown(IBusEngine* engine) {
    return clientOf(engine).isPreeditShown;
}

} // namespace IbusEngine

} // namespace brelin
