/*
 * Models the field as a row of cells, one grapheme cluster and its font each, with a selection
 * given as cell indices. The composed text is kept apart from the cells and joins them only when
 * committed. Edits change the cells first and then set the selection again, which keeps it inside
 * the text. Only `insert` triggers completion from the suggestions.
 */
#include "tests/Support/Simulated/SimulatedTextField.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <utility>

namespace brelin {

SimulatedTextField::SimulatedTextField(FontFace font) : font_(std::move(font)) {
}

void SimulatedTextField::setText(std::string_view text) {
    cells_.clear();
    preedit_.clear();
    append(text, font_);
}

void SimulatedTextField::append(std::string_view text, const FontFace& font) {
    for (std::string_view character : unicode::graphemes(text))
        cells_.push_back({std::string(character), font});
    placeCaret(cells_.size());
}

void SimulatedTextField::select(std::size_t start, std::size_t end) {
    // Clamps rather than fails: with 4 cells, (2, 99) becomes [2, 4), and a start past the end, as
    // in (5, 3), becomes a caret at 3.
    end = std::min(end, cells_.size());
    selection_ = {std::min(start, end), end};
}

void SimulatedTextField::placeCaret(std::size_t position) {
    select(position, position);
}

std::string SimulatedTextField::text() const {
    std::string result;
    // Runs one step past the last cell so that composed text shows when the caret is at the end.
    for (std::size_t i = 0; i <= cells_.size(); ++i) {
        if (i == selection_.start)
            result += preedit_;
        if (i < cells_.size())
            result += cells_[i].character;
    }
    return result;
}

std::string SimulatedTextField::committedText() const {
    std::string result;
    for (const Cell& cell : cells_)
        result += cell.character;
    return result;
}

std::string SimulatedTextField::selectedText() const {
    std::string result;
    for (std::size_t i = selection_.start; i < selection_.end; ++i)
        result += cells_[i].character;
    return result;
}

const FontFace& SimulatedTextField::fontAt(std::size_t position) const {
    return position < cells_.size() ? cells_[position].font : font_;
}

const FontFace& SimulatedTextField::fontForInsertion() const {
    if (selection_.start > 0)
        return cells_[selection_.start - 1].font;
    // At the very start there is no character before the caret, so the one after it lends its
    // font, or the field's own font if there is none.
    return fontAt(selection_.start);
}

void SimulatedTextField::insert(std::string_view text) {
    preedit_.clear();
    // A copy, because the reference would point into cells that are about to be erased or moved.
    FontFace font = fontForInsertion();
    std::vector<Cell> inserted;
    for (std::string_view character : unicode::graphemes(text))
        inserted.push_back({std::string(character), font});
    auto start = cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start);
    cells_.erase(start, cells_.begin() + static_cast<std::ptrdiff_t>(selection_.end));
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start), inserted.begin(),
                  inserted.end());
    // `start` is unchanged by the edit: replacing [2, 4) with one character puts the caret at 3.
    placeCaret(selection_.start + inserted.size());
    completeFromSuggestions();
}

void SimulatedTextField::deleteBackward() {
    if (selection_.start == selection_.end) {
        if (selection_.start == 0)
            return;
        // Turns the character before the caret into a one-cell range, so both cases share the
        // erase below.
        --selection_.start;
    }
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start),
                 cells_.begin() + static_cast<std::ptrdiff_t>(selection_.end));
    placeCaret(selection_.start);
}

// The selection (an address bar's completion, say) moves with the text after the caret.
void SimulatedTextField::deleteScalarsBeforeCaret(std::size_t scalars) {
    while (scalars > 0 && selection_.start > 0) {
        Cell& cell = cells_[selection_.start - 1];
        std::u32string units = unicode::scalars(cell.character);
        std::size_t taken = std::min(scalars, units.size());
        scalars -= taken;
        // A cluster can be deleted in part: "e" with two combining marks is 3 scalars, and
        // deleting 1 leaves the "e" with one mark. The cell remains, so the selection does not
        // move.
        if (taken < units.size()) {
            cell.character = unicode::fromScalars(std::u32string_view(units).substr(0, units.size() - taken));
            break;
        }
        cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start - 1));
        selection_ = {selection_.start - 1, selection_.end - 1};
    }
}

void SimulatedTextField::setPreedit(std::string text) {
    // Composing replaces the selection, as typing would.
    if (!text.empty() && selection_.start != selection_.end) {
        cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start),
                     cells_.begin() + static_cast<std::ptrdiff_t>(selection_.end));
        placeCaret(selection_.start);
    }
    preedit_ = std::move(text);
}

void SimulatedTextField::commitPreedit() {
    // Moved out first because `insert` clears `preedit_`, which would empty a view of it. Nothing
    // is inserted when it is empty, since even that would erase the selection.
    std::string composed = std::exchange(preedit_, "");
    if (!composed.empty())
        insert(composed);
}

void SimulatedTextField::extendSelectionLeft() {
    if (selection_.start > 0)
        --selection_.start;
}

void SimulatedTextField::moveLeft() {
    if (selection_.start != selection_.end)
        placeCaret(selection_.start);
    else if (selection_.start > 0)
        placeCaret(selection_.start - 1);
}

void SimulatedTextField::moveRight() {
    if (selection_.start != selection_.end)
        placeCaret(selection_.end);
    else
        placeCaret(selection_.end + 1);
}

void SimulatedTextField::completeFromSuggestions() {
    std::string typed;
    for (std::size_t i = 0; i < selection_.start; ++i)
        typed += cells_[i].character;
    for (const std::string& suggestion : suggestions_) {
        // Skips suggestions already typed in full; the first match in the list wins.
        if (suggestion.size() <= typed.size() || !suggestion.starts_with(typed))
            continue;
        std::size_t caret = selection_.start;
        FontFace font = fontForInsertion();
        // Drops whatever followed the caret. With "gi" typed and "github.com" suggested,
        // "thub.com" is added and cells [2, 10) are selected, so the next insertion replaces them.
        cells_.resize(caret);
        for (std::string_view character :
             unicode::graphemes(std::string_view(suggestion).substr(typed.size())))
            cells_.push_back({std::string(character), font});
        select(caret, cells_.size());
        return;
    }
}

SurroundingText SimulatedTextField::surroundingText(TextOffsets offsets) const {
    // Converts a cell index by measuring the text before it: after a precomposed "việ", cell 3 is
    // 5 in bytes and 3 in scalars.
    auto position = [&](std::size_t cell) {
        std::string before;
        for (std::size_t i = 0; i < cell; ++i)
            before += cells_[i].character;
        return static_cast<unsigned>(offsets == TextOffsets::bytes ? before.size()
                                                                   : unicode::scalars(before).size());
    };
    // Composed text is left out, and the selection's end is given before its start.
    return {committedText(), position(selection_.end), position(selection_.start)};
}

const FontFace& SimulatedTextField::fontBeforeCaret() const {
    return fontForInsertion();
}

} // namespace brelin
