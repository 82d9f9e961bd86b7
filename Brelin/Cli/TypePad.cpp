/*
 * Shows a header line with the text under it and keeps the terminal in step with the session. run
 * passes a key to the session and gives the resulting edit to draw, which erases the deleted
 * characters from the end and prints the inserted ones. Cursor movements are worked out from
 * shown_, so it must change together with the text on screen.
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

} // namespace

TypePad::TypePad(Terminal& terminal, TypingSession& session, std::string methodName)
    : terminal_(terminal), session_(session), methodName_(std::move(methodName)) {
}

void TypePad::drawHeader() {
    terminal_.write("\r\x1B[2KBrelin · " + methodName_ + " · " +
                    (typesVietnamese_ ? "V (tiếng Việt)" : "E (tiếng Anh)") +
                    "   Ctrl-T: V/E · Ctrl-D: xong · Ctrl-C: huỷ");
}

void TypePad::toggleMode() {
    typesVietnamese_ = !typesVietnamese_;
    // Ends the word being composed, so that keys from before and after the switch are not
    // combined.
    session_.reset();
    // Rewrite the header above the text and come back.
    auto lines = static_cast<int>(std::count(shown_.begin(), shown_.end(), '\n')) + 1;
    // ESC 7 saves the cursor and ESC 8 brings it back. With "a\nb" shown, lines is 2, which leads
    // from the second text row up to the header. The literal is split because \x1B7 would be read
    // as one hexadecimal escape.
    terminal_.write("\x1B"
                    "7\x1B[" +
                    std::to_string(lines) + "A");
    drawHeader();
    terminal_.write("\x1B"
                    "8");
}

// `character` must be the last one in shown_. Backspace cannot cross a line break, so the cursor
// goes up and to the column after the remaining line: "ab\n" leaves a width of 2, hence column 3,
// as columns count from 1.
void TypePad::erase(std::string_view character) {
    shown_.erase(shown_.size() - character.size());
    if (character == "\n") {
        std::size_t lineStart = shown_.rfind('\n');
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        terminal_.write("\x1B[A\x1B[" +
                        std::to_string(width(std::string_view(shown_).substr(lineStart)) + 1) + "G");
        return;
    }
    int columns = unicode::displayWidth(character);
    // Backspace only moves the cursor, so spaces blank the character and a second run of
    // backspaces returns to its place.
    terminal_.write(repeated("\b", columns) + repeated(" ", columns) + repeated("\b", columns));
}

void TypePad::draw(const EditBuffer::Edit& edit) {
    // Taken from last to first, because erase works only at the end of shown_.
    std::vector<std::string_view> deleted = unicode::graphemes(edit.deleted);
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        erase(*it);
    shown_ += edit.inserted;
    std::string out;
    // Raw mode adds no carriage return to a line feed, so both are sent, while shown_ keeps the
    // single \n.
    for (char c : edit.inserted)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    terminal_.write(out);
}

TypePad::Ending TypePad::run() {
    drawHeader();
    terminal_.write("\r\n");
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
            session_.reset();
            continue;
        case Kind::deleteBackward:
            draw(session_.press({Key::Kind::deleteBackward, {}}, typesVietnamese_).edit);
            continue;
        case Kind::escape:
            draw(session_.press({Key::Kind::escape, {}}, typesVietnamese_).edit);
            continue;
        case Kind::character:
            draw(session_.press({Key::Kind::character, input.text}, typesVietnamese_).edit);
            continue;
        }
    }
}

} // namespace brelin::cli
