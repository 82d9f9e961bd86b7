#include "Brelin/Core/ClientEditor.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>

namespace brelin {

namespace {

constexpr ChordModifiers commandKeys{ChordModifiers::control, ChordModifiers::option,
                                     ChordModifiers::command};

// The number of Unicode scalars in the last `count` characters of `shown`: what a client that counts
// scalars deletes for them. Characters beyond `shown` count one each.
std::size_t scalarsAtEnd(std::string_view shown, int count) {
    std::size_t scalars = 0;
    for (int i = 0; i < count; ++i) {
        if (shown.empty()) {
            scalars += static_cast<std::size_t>(count - i);
            break;
        }
        std::string_view rest = unicode::dropLastGrapheme(shown);
        for (std::size_t at = rest.size(); at < shown.size(); ++scalars)
            unicode::nextScalar(shown, at);
        shown = rest;
    }
    return scalars;
}

std::string withoutLastCharacters(std::string_view text, int count) {
    for (int i = 0; i < count && !text.empty(); ++i)
        text = unicode::dropLastGrapheme(text);
    return std::string(text);
}

} // namespace

bool ClientEditor::typesText(const KeyPress& key) {
    if (key.text.empty() || !(key.modifiers & commandKeys).isEmpty())
        return false;
    char32_t first = unicode::firstScalar(key.text);
    return first >= 0x20 && first != 0x7F;
}

bool ClientEditor::carryOut(InputContext& context, const Key& key) {
    switch (style_) {
    case EditingStyle::inPlace:
        return carryOutInPlace(context, key);
    case EditingStyle::forwardedKeys:
        return carryOutAsKeys(context, key);
    case EditingStyle::preedit:
        return carryOutComposing(context, key);
    }
    return false;
}

// Text that follows text goes out as one commit: each message to the client is a round through the
// framework.
bool ClientEditor::carryOutInPlace(InputContext& context, const Key& key) {
    std::string text;
    bool edited = false;
    if (const KeystrokeAction::Replace* replace = key.action.asReplace()) {
        if (replace->deleteCount > 0) {
            context.deleteBeforeCaret(scalarsAtEnd(key.shownBefore, replace->deleteCount));
            edited = true;
        }
        text = replace->insert;
        if (!replace->passesKeyThrough) {
            if (!text.empty())
                context.commit(text);
            return true;
        }
    }
    bool commitsKey = key.reordersPassedKeys && typesText(key.press);
    if (commitsKey)
        text += key.press.text;
    if (!text.empty()) {
        context.commit(text);
        edited = true;
    }
    if (commitsKey)
        return true;
    if (!edited || !key.reordersPassedKeys)
        return false;
    // A key such as Return after edits, in a client that would apply it before them.
    context.forwardKey(key.press);
    return true;
}

bool ClientEditor::carryOutAsKeys(InputContext& context, const Key& key) {
    const KeystrokeAction::Replace* replace = key.action.asReplace();
    if (replace == nullptr)
        return false;
    for (const KeyStroke& stroke : key.action.keyStrokes(key.deletion)) {
        if (std::holds_alternative<KeyStroke::Backspace>(stroke.value))
            context.forwardKey(KeyPress::named(keysyms::backSpace));
        else if (std::holds_alternative<KeyStroke::SelectPreviousCharacter>(stroke.value))
            context.forwardKey(KeyPress::named(keysyms::left, ChordModifiers::shift));
        else
            context.commit(std::get<KeyStroke::Text>(stroke.value).text);
    }
    return !replace->passesKeyThrough;
}

bool ClientEditor::carryOutComposing(InputContext& context, const Key& key) {
    // A finished word kept for a delete-backward goes in for good once another key comes.
    if (composedIsFinishedWord_ && key.press.keysym != keysyms::backSpace)
        commitComposedText(context);
    std::string text = composed_;
    bool passes = true;
    if (const KeystrokeAction::Replace* replace = key.action.asReplace()) {
        text = withoutLastCharacters(text, replace->deleteCount) + replace->insert;
        passes = replace->passesKeyThrough;
    }
    // The composed text is where a delete-backward deletes, not the client's text.
    if (passes && key.press.keysym == keysyms::backSpace && !text.empty()) {
        text = withoutLastCharacters(text, 1);
        passes = false;
    }
    if (key.composing || key.keepsFinishedWord) {
        if (passes && typesText(key.press)) {
            text += key.press.text;
            passes = false;
        }
        if (!passes) {
            setComposedText(context, std::move(text));
            composedIsFinishedWord_ = !key.composing;
            return true;
        }
    }
    // The word ended: what is composed goes in, then the key if it passes — in the same commit where
    // the client would apply a key it handles itself before the commit.
    bool hadComposedText = !composed_.empty();
    forgetComposedText();
    if (passes && !text.empty() && key.reordersPassedKeys) {
        if (typesText(key.press)) {
            context.commit(text + key.press.text);
        } else {
            context.commit(text);
            context.forwardKey(key.press);
        }
        return true;
    }
    if (!text.empty())
        context.commit(text);
    else if (hadComposedText)
        context.showPreedit("");
    return !passes;
}

void ClientEditor::setComposedText(InputContext& context, std::string text) {
    if (text == composed_)
        return;
    composed_ = std::move(text);
    context.showPreedit(composed_);
}

void ClientEditor::commitComposedText(InputContext& context) {
    if (!composed_.empty())
        context.commit(composed_);
    forgetComposedText();
}

void ClientEditor::forgetComposedText() {
    composed_.clear();
    composedIsFinishedWord_ = false;
}

} // namespace brelin
