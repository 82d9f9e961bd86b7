#pragma once

#include "Brelin/Cli/PadServices.h"
#include "Brelin/Cli/Terminal.h"
#include "Brelin/Core/KeyboardTap.h"

#include <memory>
#include <string>

namespace brelin::cli {

// The terminal as a text field that reports its text: every key goes through the keyboard tap as a
// key typed in an application does, and the tap's edits, and the keys it lets through, are drawn on
// the terminal line. Ctrl-T switches the mode in the pad's own settings.
class TypePad final : public InputFramework, public InputContext {
public:
    // `preferences` are the pad's own; it starts in Vietnamese.
    TypePad(Terminal& terminal, Preferences preferences, Clock clock);
    ~TypePad() override;
    TypePad(const TypePad&) = delete;
    TypePad& operator=(const TypePad&) = delete;

    enum class Ending { finished, aborted };
    Ending run();
    // What the user typed, as the pad shows it.
    const std::string& text() const { return text_; }

    void setHandler(InputHandler* handler) override { handler_ = handler; }

    ClientFacts facts() const override;
    const std::optional<SurroundingText>& surroundingText() const override;
    void deleteBeforeCaret(std::size_t characters) override;
    void commit(std::string_view text) override;
    // Never asked for: the pad reports its text, so words are edited in place.
    void showPreedit(std::string_view) override {}
    void forwardKey(const KeyPress& key) override { apply(key); }

private:
    void press(const KeyPress& key);
    // What the field does with a key the tap let through.
    void apply(const KeyPress& key);
    // Draws `text` in place of what is shown, rewriting only what changed at the end.
    void show(std::string text);
    void erase(std::string_view character);
    void drawHeader();
    void toggleMode();

    Terminal& terminal_;
    Preferences preferences_;
    PadQueue queue_;
    PadWorkspace workspace_;
    PadInputSources inputSources_;
    InputHandler* handler_ = nullptr;
    std::string text_; // what the terminal shows below the header
    // The line of `text_` up to the caret, as last asked for.
    mutable std::optional<SurroundingText> report_;
    std::shared_ptr<KeyboardTap> tap_;
};

} // namespace brelin::cli
