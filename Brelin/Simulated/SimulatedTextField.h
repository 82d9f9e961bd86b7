#pragma once

#include "Brelin/Platform/Accessibility.h"

#include <cstddef>
#include <expected>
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

// A single-line text field with a caret, a selection and a font for every character. Positions count
// characters (grapheme clusters); the Accessibility view counts UTF-16 code units.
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

    std::string text() const;
    std::string selectedText() const;
    Selection selection() const { return selection_; }
    std::size_t characterCount() const { return cells_.size(); }
    const FontFace& fontAt(std::size_t position) const;

    // Editing as the keyboard does it.
    // Replaces the selection with `text`; new characters take the font before the caret.
    void insert(std::string_view text);
    // Deletes the selection, or else the character before the caret.
    void deleteBackward();
    // Shift + Left Arrow: the selection grows by one character to the left.
    void extendSelectionLeft();
    void moveLeft();
    void moveRight();

    // An address bar that completes what is typed: after each insertion that leaves the typed text a
    // proper prefix of a suggestion, the rest of the suggestion follows the caret, selected.
    void setSuggestions(std::vector<std::string> suggestions) { suggestions_ = std::move(suggestions); }

    // The Accessibility view.
    TextRange selectedRange() const;
    std::expected<AttributedText, AccessibilityError> attributedText(TextRange range) const;

private:
    struct Cell {
        std::string character;
        FontFace font;
    };

    std::size_t utf16Offset(std::size_t position) const;
    const FontFace& fontForInsertion() const;
    void completeFromSuggestions();

    FontFace font_;
    std::vector<Cell> cells_;
    Selection selection_;
    std::vector<std::string> suggestions_;
};

} // namespace brelin
