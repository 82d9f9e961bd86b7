#include "tests/Support/Simulated/SimulatedInputFramework.h"

#include "BrelinEngine/Unicode.h"

#include <utility>

namespace brelin {

namespace {

std::string keyName(const KeyPress& key) {
    switch (key.keysym) {
    case keysyms::backSpace:
        return "BackSpace";
    case keysyms::left:
        return key.modifiers.contains(ChordModifiers::shift) ? "Shift+Left" : "Left";
    default:
        return "key";
    }
}

} // namespace

class SimulatedInputFramework::Context final : public InputContext {
public:
    Context(SimulatedApplication& application, std::vector<std::string>& edits)
        : application_(application), edits_(edits) {}

    ClientFacts facts() const override { return application_.client.facts; }
    const std::optional<SurroundingText>& surroundingText() const override {
        report_.reset();
        if (!application_.client.reportsText)
            return report_;
        SurroundingText report = application_.field.surroundingText(application_.client.offsets);
        if (application_.client.hidesText) {
            std::string bullets;
            for (std::size_t i = unicode::scalars(report.text).size(); i > 0; --i)
                bullets += "\u2022";
            report.text = bullets;
        }
        report_ = std::move(report);
        return report_;
    }
    void deleteBeforeCaret(std::size_t characters) override {
        edits_.push_back("-" + std::to_string(characters));
        if (application_.client.appliesDeletionsLate && handling_)
            lateDeletions_ += characters;
        else
            application_.field.deleteScalarsBeforeCaret(characters);
    }
    void applyLateDeletions() {
        if (std::size_t characters = std::exchange(lateDeletions_, 0))
            application_.field.deleteScalarsBeforeCaret(characters);
    }
    void commit(std::string_view text) override {
        edits_.push_back("+" + std::string(text));
        application_.field.insert(text);
    }
    void showPreedit(std::string_view text) override {
        edits_.push_back("~" + std::string(text));
        application_.field.setPreedit(std::string(text));
    }
    void forwardKey(const KeyPress& key) override {
        edits_.push_back("<" + (handling_ && key == *handling_ ? std::string("key") : keyName(key)) + ">");
        apply(application_.field, key);
    }

    std::optional<KeyPress> handling_;
    std::size_t lateDeletions_ = 0;

private:
    SimulatedApplication& application_;
    std::vector<std::string>& edits_;
    mutable std::optional<SurroundingText> report_;
};

SimulatedInputFramework::SimulatedInputFramework(std::function<bool()> reachesHandler)
    : reachesHandler_(std::move(reachesHandler)) {
}

// Defined here, where Context is complete, because the map's unique_ptrs must be able to delete
// it.
SimulatedInputFramework::~SimulatedInputFramework() = default;

SimulatedInputFramework::Context& SimulatedInputFramework::contextOf(SimulatedApplication& application) {
    // The lookup leaves a null pointer for a new application, which is filled in once; later calls
    // return the same context.
    std::unique_ptr<Context>& context = contexts_[&application];
    if (!context)
        context = std::make_unique<Context>(application, edits_);
    return *context;
}

void SimulatedInputFramework::key(SimulatedApplication& application, const KeyPress& key) {
    bool consumed = false;
    Context& context = contextOf(application);
    if (handler_ != nullptr && reachesHandler_()) {
        context.handling_ = key;
        consumed = handler_->handleKey(context, key);
        context.handling_.reset();
        context.applyLateDeletions();
    }
    if (key.isRelease)
        return;
    flush();
    if (consumed)
        return;
    if (application.client.appliesPassedKeysLate)
        heldBack_.emplace(&application, key);
    else
        apply(application.field, key);
    if (key.keysym == keysyms::backSpace && application.client.resetsOnOwnBackspace)
        reset(application);
}

void SimulatedInputFramework::flush() {
    if (auto held = std::exchange(heldBack_, std::nullopt))
        apply(held->first->field, held->second);
}

void SimulatedInputFramework::focusIn(SimulatedApplication& application) {
    if (handler_ != nullptr)
        handler_->focusIn(contextOf(application));
}

// A field commits what is being composed as it loses the focus.
void SimulatedInputFramework::focusOut(SimulatedApplication& application) {
    flush();
    // Done before the handler is told, so it finds the composed text already in the field.
    application.field.commitPreedit();
    if (handler_ != nullptr)
        handler_->focusOut(contextOf(application));
}

void SimulatedInputFramework::reset(SimulatedApplication& application) {
    flush();
    application.field.commitPreedit();
    if (handler_ != nullptr)
        handler_->clientReset(contextOf(application));
}

void SimulatedInputFramework::pointerPressed(PointerButton button) {
    if (handler_ != nullptr)
        handler_->pointerPressed(button);
}

void SimulatedInputFramework::apply(SimulatedTextField& field, const KeyPress& key) {
    if (key.isRelease)
        return;
    switch (key.keysym) {
    case keysyms::backSpace:
        field.deleteBackward();
        return;
    case keysyms::left:
        if (key.modifiers.contains(ChordModifiers::shift))
            field.extendSelectionLeft();
        else
            field.moveLeft();
        return;
    case keysyms::right:
        field.moveRight();
        return;
    default:
        break;
    }
    // Keys with Control or Super are shortcuts of the application, not text.
    if (key.modifiers.contains(ChordModifiers::control) || key.modifiers.contains(ChordModifiers::command))
        return;
    // Control characters insert nothing: a Return carrying "\r" (0x0D) is below 0x20 and leaves
    // the field as it is.
    if (!key.text.empty() && unicode::firstScalar(key.text) >= 0x20 && unicode::firstScalar(key.text) != 0x7F)
        field.insert(key.text);
}

} // namespace brelin
