#pragma once

#include "Brelin/Platform/InputContext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

// The font of a character as the text services describe it; any of the names may be missing.
struct FontFace {
    std::optional<std::string> name;
    std::optional<std::string> family;
    std::optional<std::string> visibleName;

    // A face known by one name for all three.
    static FontFace named(std::string name) { return {name, name, name}; }
    bool operator==(const FontFace&) const = default;
};

// A single-line text field with a caret, a selection, a font for every character and, at the caret,
// the text an input method is composing. Positions count characters (grapheme clusters).
class SimulatedTextField {
public:
    // Characters [start, end); start == end is a caret.
    struct Selection {
        std::size_t start = 0;
        std::size_t end = 0;
        bool operator==(const Selection&) const = default;
    };

    explicit SimulatedTextField(FontFace font = FontFace::named("Helvetica"));

    // Replaces the contents, in the field's font, and puts the caret at the end.
    void setText(std::string_view text);
    // Adds text in `font` at the end, and puts the caret at the end.
    void append(std::string_view text, const FontFace& font);
    void select(std::size_t start, std::size_t end);
    void placeCaret(std::size_t position);

    // What the field shows: its text with the composed text at the caret.
    std::string text() const;
    // Its text without what is being composed.
    std::string committedText() const;
    std::string selectedText() const;
    const std::string& preedit() const { return preedit_; }
    Selection selection() const { return selection_; }
    std::size_t characterCount() const { return cells_.size(); }
    const FontFace& fontAt(std::size_t position) const;

    // Editing as the keyboard does it.
    // Replaces the selection and any composed text with `text`; new characters take the font before
    // the caret.
    void insert(std::string_view text);
    // Deletes the selection, or else the character before the caret.
    void deleteBackward();
    // Deletes `scalars` Unicode scalars before the caret, as an input method asks.
    void deleteScalarsBeforeCaret(std::size_t scalars);
    // Shows `text` as being composed at the caret (empty: nothing is).
    void setPreedit(std::string text);
    // Inserts what is being composed for good, as a field does when it loses the caret.
    void commitPreedit();
    // Shift + Left Arrow: the selection grows by one character to the left.
    void extendSelectionLeft();
    void moveLeft();
    void moveRight();

    // An address bar that completes what is typed: after each insertion that leaves the typed text a
    // proper prefix of a suggestion, the rest of the suggestion follows the caret, selected.
    void setSuggestions(std::vector<std::string> suggestions) { suggestions_ = std::move(suggestions); }

    // The text around the caret as an input method is told it, positions counted in `offsets`.
    SurroundingText surroundingText(TextOffsets offsets) const;
    // The font of the character before the caret, or of what the next character would take.
    const FontFace& fontBeforeCaret() const;

private:
    struct Cell {
        std::string character;
        FontFace font;
    };

    const FontFace& fontForInsertion() const;
    void completeFromSuggestions();

    FontFace font_;
    std::vector<Cell> cells_;
    Selection selection_;
    std::vector<std::string> suggestions_;
    std::string preedit_;
};

} // namespace brelin
