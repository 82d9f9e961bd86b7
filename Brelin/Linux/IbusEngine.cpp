#include "Brelin/Linux/IbusEngine.h"

#include <ibus.h>

namespace brelin {

namespace {

IbusEngineHost* host = nullptr;

struct BrelinEngine {
    IBusEngine parent;
    guint purpose;
    std::optional<SurroundingText>* surrounding;
};

struct BrelinEngineClass {
    IBusEngineClass parent;
};

G_DEFINE_TYPE(BrelinEngine, brelin_engine, IBUS_TYPE_ENGINE)

BrelinEngine* brelinEngine(IBusEngine* engine) {
    return G_TYPE_CHECK_INSTANCE_CAST(engine, brelin_engine_get_type(), BrelinEngine);
}

void brelin_engine_init(BrelinEngine* engine) {
    engine->purpose = IBUS_INPUT_PURPOSE_FREE_FORM;
    engine->surrounding = new std::optional<SurroundingText>();
}

// Clients send the text around the caret only to engines that ask for it once.
void askForSurroundingText(IBusEngine* engine) {
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void setSurroundingText(IBusEngine* engine, IBusText* text, guint cursor, guint anchor) {
    const gchar* content = text != nullptr ? ibus_text_get_text(text) : nullptr;
    *brelinEngine(engine)->surrounding = SurroundingText{content != nullptr ? content : "", cursor, anchor};
    IBUS_ENGINE_CLASS(brelin_engine_parent_class)->set_surrounding_text(engine, text, cursor, anchor);
}

gboolean processKeyEvent(IBusEngine* engine, guint keyval, guint keycode, guint state) {
    return host != nullptr && host->processKeyEvent(engine, keyval, keycode, state);
}

void caretMayHaveMoved(IBusEngine* engine) {
    if (host != nullptr)
        host->caretMayHaveMoved(engine);
}

void reset(IBusEngine* engine) {
    if (host != nullptr)
        host->engineReset(engine);
}

void enable(IBusEngine* engine) {
    askForSurroundingText(engine);
    caretMayHaveMoved(engine);
}

void focusIn(IBusEngine* engine) {
    askForSurroundingText(engine);
    caretMayHaveMoved(engine);
    if (host != nullptr)
        host->focusedClient(engine, "");
}

void focusInId(IBusEngine* engine, const gchar* objectPath, const gchar* client) {
    // Daemons that know the client's name say it here, beside or instead of focus_in.
    IBUS_ENGINE_CLASS(brelin_engine_parent_class)->focus_in_id(engine, objectPath, client);
    askForSurroundingText(engine);
    caretMayHaveMoved(engine);
    if (host != nullptr)
        host->focusedClient(engine, client != nullptr ? client : "");
}

void focusOut(IBusEngine* engine) {
    caretMayHaveMoved(engine);
    if (host != nullptr)
        host->engineFocusOut(engine);
}

void setContentType(IBusEngine* engine, guint purpose, guint) {
    brelinEngine(engine)->purpose = purpose;
    caretMayHaveMoved(engine);
}

void propertyActivate(IBusEngine* engine, const gchar* name, guint state) {
    if (host != nullptr && name != nullptr)
        host->propertyActivated(engine, name, state);
}

void destroy(IBusObject* object) {
    if (host != nullptr)
        host->engineDestroyed(IBUS_ENGINE(object));
    BrelinEngine* engine = brelinEngine(IBUS_ENGINE(object));
    delete engine->surrounding;
    engine->surrounding = nullptr;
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
    engine->disable = caretMayHaveMoved;
    engine->set_content_type = setContentType;
    engine->set_surrounding_text = setSurroundingText;
    engine->property_activate = propertyActivate;
    IBUS_OBJECT_CLASS(klass)->destroy = destroy;
}

} // namespace

namespace IbusEngine {

unsigned long type() {
    return brelin_engine_get_type();
}

void setHost(IbusEngineHost* newHost) {
    host = newHost;
}

bool isSecureField(IBusEngine* engine) {
    guint purpose = brelinEngine(engine)->purpose;
    return purpose == IBUS_INPUT_PURPOSE_PASSWORD || purpose == IBUS_INPUT_PURPOSE_PIN;
}

bool supportsSurroundingText(IBusEngine* engine) {
    return (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0;
}

std::optional<SurroundingText> surroundingText(IBusEngine* engine) {
    const auto* surrounding = brelinEngine(engine)->surrounding;
    return surrounding != nullptr ? *surrounding : std::nullopt;
}

} // namespace IbusEngine

} // namespace brelin
