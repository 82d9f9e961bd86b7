/*
 * Turns terminal input into key presses, offers each to the input handler and applies those it
 * declines to the pad's own text. Edits from the handler and from plain keys both end in show(),
 * which redraws the changed tail and updates `text_`. The caret is always at the end of `text_`,
 * and the drawing code relies on the terminal's cursor being there too.
 */
#include "Brelin/Cli/TypePad.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>

namespace brelin::cli {

namespace {

std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

int width(std::string_view text) {
    int columns = 0;
    unicode::forEachGrapheme(text, [&](std::string_view c) { columns += unicode::displayWidth(c); });
    return columns;
}

// The key that types `character`, as input frameworks hand it over: Enter as Return with its "\r".
KeyPress keyTyping(const std::string& character) {
    if (character == "\n") {
        KeyPress key = KeyPress::named(keysyms::returnKey);
        key.text = "\r";
        return key;
    }
    char32_t scalar = unicode::firstScalar(character);
    KeyPress key;
    // X11 keysyms: an ASCII character is its own keysym, others are the code point with 0x01000000
    // set, so ơ (U+01A1) becomes 0x010001A1.
    key.keysym = scalar < 0x80 ? scalar : 0x01000000 | scalar;
    key.text = character;
    if (unicode::isUppercaseLetter(scalar))
        key.modifiers = ChordModifiers::shift;
    return key;
}

KeyPress escapeKey() {
    KeyPress key = KeyPress::named(keysyms::escape);
    key.text = "\x1B";
    return key;
}

// The line the caret is on, up to the caret.
std::string_view lineBeforeCaret(std::string_view text) {
    std::size_t start = text.rfind('\n');
    return start == std::string_view::npos ? text : text.substr(start + 1);
}

} // namespace

TypePad::TypePad(Terminal& terminal, Preferences preferences, Clock clock)
    : terminal_(terminal), preferences_(std::move(preferences)) {
    preferences_.setTypesVietnamese(true);
    // The tap is built on the pad's own members. `tap_` is declared last in the class, so the pad
    // lets go of it before those members are destroyed.
    tap_ = KeyboardTap::create(
        preferences_, TypingServices{queue_, *this, workspace_, workspace_, inputSources_}, std::move(clock));
    tap_->start();
}

TypePad::~TypePad() {
    if (handler_ != nullptr)
        handler_->contextGone(*this);
}

ClientFacts TypePad::facts() const {
    ClientFacts facts;
    facts.offersSurroundingText = true;
    return facts;
}

// Reports just the current line, with the caret at its end and no selection. The caret counts
// scalars, not bytes: "việt" gives 4, though it takes 6 bytes. The reference points at `report_`,
// which the next call overwrites.
const std::optional<SurroundingText>& TypePad::surroundingText() const {
    std::string_view line = lineBeforeCaret(text_);
    auto caret = static_cast<unsigned>(unicode::scalars(line).size());
    report_ = SurroundingText{std::string(line), caret, caret};
    return report_;
}

void TypePad::deleteBeforeCaret(std::size_t characters) {
    std::string text = text_;
    // Unicode scalars: step back over each one's continuation bytes.
    for (std::size_t i = 0; i < characters && !text.empty(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx. For ệ (E1 BB 87) this loop drops 87 and
        // BB, and the step after it drops the lead byte E1.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
    }
    // The edit was made on a copy because show() needs the old `text_` to find what changed.
    show(std::move(text));
}

void TypePad::commit(std::string_view text) {
    show(text_ + std::string(text));
}

void TypePad::apply(const KeyPress& key) {
    // Backspace removes a whole grapheme, whereas deleteBeforeCaret() counts scalars; a letter
    // with a combining mark goes in one press here.
    if (key.keysym == keysyms::backSpace) {
        if (!text_.empty())
            show(std::string(unicode::dropLastGrapheme(text_)));
    } else if (key.keysym == keysyms::returnKey) {
        show(text_ + "\n");
    } else if (ClientEditor::typesText(key)) {
        show(text_ + key.text);
    }
}

void TypePad::press(const KeyPress& key) {
    if (handler_ == nullptr || !handler_->handleKey(*this, key))
        apply(key);
    // Runs after the key has been handled or applied, so due work finds `text_` already up to
    // date.
    queue_.runDue();
}

void TypePad::erase(std::string_view character) {
    if (character == "\n") {
        // `text_` must still end with the line end being erased. For "ab\n" the line before it is
        // "ab", 2 columns wide, so the cursor goes up one row and to column 3.
        std::string_view line = lineBeforeCaret(std::string_view(text_).substr(0, text_.size() - 1));
        terminal_.write("\x1B[A\x1B[" + std::to_string(width(line) + 1) + "G");
        return;
    }
    int columns = unicode::displayWidth(character);
    // Steps back, overwrites with blanks and steps back again, by display columns: a character two
    // columns wide needs two of each.
    terminal_.write(repeated("\b", columns) + repeated(" ", columns) + repeated("\b", columns));
}

void TypePad::show(std::string text) {
    // What the two texts share, in whole characters.
    std::size_t common = 0;
    while (common < text_.size() && common < text.size()) {
        // Comparing grapheme ends as well as bytes keeps a letter from being split: "e" and "e"
        // plus a combining mark differ as a whole. From "viet" to "việt", `common` stops at 2, "t"
        // and "e" are erased and "ệt" is written.
        std::size_t end = unicode::nextGraphemeEnd(text_, common);
        if (end != unicode::nextGraphemeEnd(text, common) ||
            std::string_view(text_).substr(common, end - common) !=
                std::string_view(text).substr(common, end - common))
            break;
        common = end;
    }
    std::vector<std::string_view> gone = unicode::graphemes(std::string_view(text_).substr(common));
    // Goes from last to first because the cursor stands after the last one. `text_` is shortened
    // only after each erase(), which reads it to find the previous line.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        erase(*it);
        text_.erase(text_.size() - it->size());
    }
    std::string out;
    // The carriage return brings the cursor to the first column on the terminal; `text_` itself
    // keeps the bare "\n".
    for (char c : std::string_view(text).substr(common))
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    terminal_.write(out);
    text_ = std::move(text);
}

void TypePad::drawHeader() {
    // Clears the row first so that toggleMode() can draw over the old header. No line end is
    // written, which leaves the cursor on the header row for the caller to move.
    terminal_.write("\r\x1B[2KBrelin · " +
                    std::string(preferences_.method() == InputMethod::vni ? "VNI" : "Telex") + " · " +
                    (preferences_.typesVietnamese() ? "V (tiếng Việt)" : "E (tiếng Anh)") +
                    "   Ctrl-T: V/E · Ctrl-D: xong · Ctrl-C: huỷ");
}

void TypePad::toggleMode() {
    preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
    // Rewrite the header above the text and come back.
    auto lines = static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1;
    // ESC 7 saves the cursor and ESC 8 below restores it. The literals are split because "\x1B7"
    // would be read as a single hex escape. Text "a\nb" has two lines, so the header is two rows
    // up.
    terminal_.write("\x1B"
                    "7\x1B[" +
                    std::to_string(lines) + "A");
    drawHeader();
    terminal_.write("\x1B"
                    "8");
}

TypePad::Ending TypePad::run() {
    drawHeader();
    terminal_.write("\r\n");
    if (handler_ != nullptr)
        handler_->focusIn(*this);
    for (;;) {
        Terminal::Input input = terminal_.read();
        using Kind = Terminal::Input::Kind;
        switch (input.kind) {
        case Kind::finish:
            terminal_.write("\r\n");
            return Ending::finished;
        case Kind::abort:
            terminal_.write("\r\n");
            return Ending::aborted;
        case Kind::toggleMode:
            toggleMode();
            continue;
        case Kind::unplaceable:
            // The text stays as it is; only the handler is told, since the pad has no caret
            // movement to follow.
            if (handler_ != nullptr)
                handler_->clientReset(*this);
            continue;
        case Kind::deleteBackward:
            press(KeyPress::named(keysyms::backSpace));
            continue;
        case Kind::escape:
            press(escapeKey());
            continue;
        case Kind::character:
            press(keyTyping(input.text));
            continue;
        }
    }
}

} // namespace brelin::cli
