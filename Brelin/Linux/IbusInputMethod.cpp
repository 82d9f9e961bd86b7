/*
 * Routes what IBus reports about its engine objects to one handler, and the handler's edits back
 * to the engine they belong to. A Context is made the first time an engine has to be shown to the
 * handler, and lives until destroyed() erases it. During processKeyEvent the Context also
 * remembers the key in progress, so that forwardKey can tell it from keys the handler makes up.
 * Without a handler, keys are declined and no Context is made, while the focus is still tracked
 * and reported.
 */
#include "Brelin/Linux/IbusInputMethod.h"

#include "Brelin/Linux/IbusKeys.h"

#include <ibus.h>

namespace brelin {

// One engine object as the input context of its client.
class IbusInputMethod::Context final : public InputContext {
public:
    explicit Context(IBusEngine* engine) : engine_(engine), signals_(IbusEngine::signalsOf(engine)) {}

    ClientFacts facts() const override {
        const IbusClientName& name = IbusEngine::clientName(engine_);
        ClientFacts facts;
        facts.toolkit = name.toolkit;
        facts.program = name.program;
        facts.offersSurroundingText = IbusEngine::offersSurroundingText(engine_);
        facts.showsPreedit = IbusEngine::showsPreedit(engine_);
        facts.isSecure = IbusEngine::isSecureField(engine_);
        return facts;
    }

    const std::optional<SurroundingText>& surroundingText() const override {
        return IbusEngine::surroundingText(engine_);
    }

    // The range begins `characters` before the caret and is just as long, so it ends at the caret:
    // 3 goes out as offset -3 with count 3.
    void deleteBeforeCaret(std::size_t characters) override {
        auto count = static_cast<unsigned>(characters);
        signals_.deleteSurroundingText(-static_cast<int>(count), count);
    }

    // Composed text is taken off before text goes in at its place.
    void commit(std::string_view text) override {
        // This runs for empty text too, so commit("") takes the composed text away and inserts
        // nothing.
        if (IbusEngine::isPreeditShown(engine_))
            IbusEngine::showPreedit(engine_, "");
        if (!text.empty())
            signals_.commitText(text);
    }

    void showPreedit(std::string_view text) override { IbusEngine::showPreedit(engine_, std::string(text)); }

    // The key being handled goes out as the client sent it (its release follows on its own); keys of
    // the engine's own are pressed and released, with the code of their physical key.
    void forwardKey(const KeyPress& key) override {
        // Keys are compared by value, not by address, so a copy of the key in progress also takes
        // this path. It carries the state exactly as it arrived, not one rebuilt from the
        // KeyPress.
        if (handling_ != nullptr && key == *handling_) {
            signals_.forwardKeyEvent(key.keysym, key.keycode, handlingState_);
            return;
        }
        std::uint32_t keycode = key.keycode != 0 ? key.keycode : IbusKeys::keycodeOf(key.keysym);
        std::uint32_t state = IbusKeys::state(key);
        signals_.forwardKeyEvent(key.keysym, keycode, state);
        signals_.forwardKeyEvent(key.keysym, keycode, state | IbusKeys::releaseState);
    }

    void beginKey(const KeyPress& key, std::uint32_t state) {
        handling_ = &key;
        handlingState_ = state;
    }
    void endKey() { handling_ = nullptr; }

private:
    IBusEngine* engine_;
    IbusSignals& signals_;
    // The key being handled, while it is.
    const KeyPress* handling_ = nullptr;
    std::uint32_t handlingState_ = 0;
};

IbusInputMethod::IbusInputMethod() {
    IbusEngine::setHost(this);
}

IbusInputMethod::~IbusInputMethod() {
    IbusEngine::setHost(nullptr);
}

void IbusInputMethod::setHandler(InputHandler* handler) {
    handler_ = handler;
}

// The slot is held by reference, so a new Context lands in the empty entry the lookup has just
// made. Each Context sits on the heap and keeps its address while other engines come and go.
IbusInputMethod::Context& IbusInputMethod::contextOf(IBusEngine* engine) {
    std::unique_ptr<Context>& context = contexts_[engine];
    if (!context)
        context = std::make_unique<Context>(engine);
    return *context;
}

bool IbusInputMethod::processKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode,
                                      std::uint32_t state) {
    // False leaves the key to the client, so typing goes on without a handler.
    if (handler_ == nullptr)
        return false;
    KeyPress key = IbusKeys::translate(keyval, keycode, state);
    Context& context = contextOf(engine);
    context.beginKey(key, state);
    bool consumed = handler_->handleKey(context, key);
    // The Context points at the local `key`, so it has to let go of it before this call returns.
    context.endKey();
    return consumed;
}

void IbusInputMethod::focusIn(IBusEngine* engine, const std::string& client) {
    focused_ = engine;
    if (handler_ != nullptr)
        handler_->focusIn(contextOf(engine));
    if (onFocusedClient)
        onFocusedClient(client);
}

void IbusInputMethod::focusOut(IBusEngine* engine) {
    if (handler_ != nullptr)
        handler_->focusOut(contextOf(engine));
    // The focus may already be elsewhere: if B's focusIn came before A's focusOut, focused_ is B
    // and stays B, and no empty name follows the one reported for B.
    if (focused_ != engine)
        return;
    focused_ = nullptr;
    if (onFocusedClient)
        onFocusedClient("");
}

void IbusInputMethod::reset(IBusEngine* engine) {
    if (handler_ != nullptr)
        handler_->clientReset(contextOf(engine));
}

void IbusInputMethod::fieldChanged(IBusEngine* engine) {
    if (handler_ != nullptr)
        handler_->fieldChanged(contextOf(engine));
}

void IbusInputMethod::propertyActivated(IBusEngine* engine, const std::string& name, std::uint32_t) {
    if (onPropertyActivated)
        onPropertyActivated(engine, name);
}

void IbusInputMethod::destroyed(IBusEngine* engine) {
    if (focused_ == engine)
        focused_ = nullptr;
    auto found = contexts_.find(engine);
    if (found == contexts_.end())
        return;
    // The handler is told while the Context still exists, so it can drop what it holds of it;
    // erasing first would hand it a dead reference.
    if (handler_ != nullptr)
        handler_->contextGone(*found->second);
    contexts_.erase(found);
}

} // namespace brelin
