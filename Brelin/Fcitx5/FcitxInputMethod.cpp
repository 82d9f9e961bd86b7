#include "Brelin/Fcitx5/FcitxInputMethod.h"

#include "Brelin/Fcitx5/FcitxKeys.h"

#include <fcitx-utils/capabilityflags.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputpanel.h>
#include <fcitx/text.h>
#include <fcitx/userinterface.h>

#include <optional>
#include <string_view>

namespace brelin {

namespace {

// The frontends fcitx5 names by the protocol their clients speak; only the XIM bridge tells the
// rules something (the order in which it applies keys and text).
ClientToolkit toolkitOf(std::string_view frontend) {
    return frontend == "xim" ? ClientToolkit::xim : ClientToolkit::unknown;
}

// fcitx5's GTK and Qt modules (its D-Bus frontend) put a key the input method lets pass back in the
// toolkit's event queue, while deletions and text apply as they arrive: under load a passed "e" was
// seen to land after the edit made for the next key.
bool appliesPassedKeysLate(std::string_view frontend) {
    return frontend == "dbus";
}

// fcitx5 hands the text, keys and composed text made for a key to a module in its answer to the key,
// and a deletion apart, as a signal. A module that waits for that answer (GTK 4's, which does not
// claim the fixed key order) applies the answer at once and the signal only later.
bool appliesDeletionsLate(std::string_view frontend, fcitx::CapabilityFlags flags) {
    return frontend == "dbus" && !flags.test(fcitx::CapabilityFlag::KeyEventOrderFix);
}

} // namespace

// One fcitx5 input context as the input context of its client.
class FcitxInputMethod::Context final : public InputContext {
public:
    explicit Context(fcitx::InputContext& context) : context_(context) {}

    ClientFacts facts() const override {
        fcitx::CapabilityFlags flags = context_.capabilityFlags();
        ClientFacts facts;
        facts.toolkit = toolkitOf(context_.frontend());
        facts.appliesPassedKeysLate = appliesPassedKeysLate(context_.frontend());
        facts.appliesDeletionsLate = appliesDeletionsLate(context_.frontend(), flags);
        facts.program = context_.program();
        facts.offersSurroundingText = flags.test(fcitx::CapabilityFlag::SurroundingText);
        facts.showsPreedit = flags.test(fcitx::CapabilityFlag::Preedit);
        facts.isSecure =
            flags.test(fcitx::CapabilityFlag::Password) || flags.test(fcitx::CapabilityFlag::Sensitive);
        return facts;
    }

    const std::optional<SurroundingText>& surroundingText() const override {
        const fcitx::SurroundingText& reported = context_.surroundingText();
        if (!context_.capabilityFlags().test(fcitx::CapabilityFlag::SurroundingText) || !reported.isValid())
            report_.reset();
        else
            report_ = SurroundingText{reported.text(), reported.cursor(), reported.anchor()};
        return report_;
    }

    void deleteBeforeCaret(std::size_t characters) override {
        auto count = static_cast<unsigned>(characters);
        context_.deleteSurroundingText(-static_cast<int>(count), count);
    }

    // Composed text is taken off before text goes in at its place.
    void commit(std::string_view text) override {
        if (preeditShown_)
            showPreedit("");
        if (!text.empty())
            context_.commitString(std::string(text));
    }

    // Clients that cannot show composed text themselves get it in fcitx5's panel.
    void showPreedit(std::string_view text) override {
        fcitx::Text preedit;
        if (!text.empty()) {
            preedit.append(std::string(text), fcitx::TextFormatFlag::Underline);
            preedit.setCursor(static_cast<int>(text.size()));
        }
        fcitx::InputPanel& panel = context_.inputPanel();
        if (context_.capabilityFlags().test(fcitx::CapabilityFlag::Preedit)) {
            panel.setClientPreedit(preedit);
            context_.updatePreedit();
        } else {
            panel.setPreedit(preedit);
        }
        context_.updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
        preeditShown_ = !text.empty();
    }

    // The key being handled goes out as the client sent it (its release follows on its own); keys of
    // the engine's own are pressed and released.
    void forwardKey(const KeyPress& key) override {
        if (handling_ && key == handling_->first) {
            context_.forwardKey(handling_->second, false);
            return;
        }
        fcitx::Key sent = FcitxKeys::keyOf(key);
        context_.forwardKey(sent, false);
        context_.forwardKey(sent, true);
    }

    void beginKey(const KeyPress& key, const fcitx::Key& raw) { handling_.emplace(key, raw); }
    void endKey() { handling_.reset(); }

private:
    fcitx::InputContext& context_;
    std::optional<std::pair<KeyPress, fcitx::Key>> handling_;
    bool preeditShown_ = false;
    // fcitx5's report in this program's terms, as last asked for.
    mutable std::optional<SurroundingText> report_;
};

FcitxInputMethod::FcitxInputMethod() = default;

FcitxInputMethod::~FcitxInputMethod() = default;

void FcitxInputMethod::setHandler(InputHandler* handler) {
    handler_ = handler;
}

FcitxInputMethod::Context& FcitxInputMethod::contextOf(fcitx::InputContext& context) {
    std::unique_ptr<Context>& adapter = contexts_[&context];
    if (!adapter)
        adapter = std::make_unique<Context>(context);
    return *adapter;
}

bool FcitxInputMethod::keyEvent(fcitx::InputContext& context, const fcitx::Key& key, bool isRelease) {
    if (handler_ == nullptr)
        return false;
    KeyPress press = FcitxKeys::translate(key, isRelease);
    Context& adapter = contextOf(context);
    adapter.beginKey(press, key);
    bool consumed = handler_->handleKey(adapter, press);
    adapter.endKey();
    return consumed;
}

void FcitxInputMethod::focusIn(fcitx::InputContext& context) {
    focused_ = &context;
    if (handler_ != nullptr)
        handler_->focusIn(contextOf(context));
    if (onFocusedProgram)
        onFocusedProgram(context.program());
}

void FcitxInputMethod::focusOut(fcitx::InputContext& context) {
    if (handler_ != nullptr)
        handler_->focusOut(contextOf(context));
    if (focused_ == &context)
        focused_ = nullptr;
}

void FcitxInputMethod::reset(fcitx::InputContext& context) {
    if (handler_ != nullptr)
        handler_->clientReset(contextOf(context));
}

void FcitxInputMethod::fieldChanged(fcitx::InputContext& context) {
    if (handler_ != nullptr)
        handler_->fieldChanged(contextOf(context));
}

void FcitxInputMethod::destroyed(fcitx::InputContext& context) {
    if (focused_ == &context)
        focused_ = nullptr;
    auto found = contexts_.find(&context);
    if (found == contexts_.end())
        return;
    if (handler_ != nullptr)
        handler_->contextGone(*found->second);
    contexts_.erase(found);
}

} // namespace brelin
