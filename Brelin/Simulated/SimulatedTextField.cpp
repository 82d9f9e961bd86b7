/*
 * Models editable text as a row of cells, one grapheme with its font each, and a selection of cell
 * indexes from start up to but excluding end. The editing methods change the cells and then set
 * the selection through placeCaret or select, which keep it within the text. Accessibility counts
 * in UTF-16 units instead, so selectedRange and attributedText convert from cells at that border.
 * Insertion ends with completeFromSuggestions, which may add a selected completion.
 */
#include "Brelin/Simulated/SimulatedTextField.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>

namespace brelin {

namespace {

// Parts the font lacks get no key at all. The size is the same for every font, so two dictionaries
// differ only by their names.
AttributeDictionary fontDictionary(const FontFace& font) {
    AttributeDictionary dictionary;
    if (font.name)
        dictionary.emplace(accessibilityNames::fontNameKey, *font.name);
    if (font.family)
        dictionary.emplace(accessibilityNames::fontFamilyKey, *font.family);
    if (font.visibleName)
        dictionary.emplace(accessibilityNames::visibleNameKey, *font.visibleName);
    dictionary.emplace(accessibilityNames::fontSizeKey, 13.0);
    return dictionary;
}

} // namespace

SimulatedTextField::SimulatedTextField(FontFace font) : font_(std::move(font)) {
}

void SimulatedTextField::setText(std::string_view text) {
    // The selection may point past the cells until append places the caret at the new end.
    cells_.clear();
    append(text, font_);
}

void SimulatedTextField::append(std::string_view text, const FontFace& font) {
    for (std::string_view character : unicode::graphemes(text))
        cells_.push_back({std::string(character), font});
    placeCaret(cells_.size());
}

void SimulatedTextField::select(std::size_t start, std::size_t end) {
    // The end is clamped to the text first and the start then to the end, so start <= end <= size
    // holds for any input. Reversed bounds are not swapped: select(5, 2) gives a caret at 2.
    end = std::min(end, cells_.size());
    selection_ = {std::min(start, end), end};
}

void SimulatedTextField::placeCaret(std::size_t position) {
    select(position, position);
}

std::string SimulatedTextField::text() const {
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

// New text takes the font of the character before the selection. At the start of the text it takes
// that of the first character, and in an empty field the field's own font.
const FontFace& SimulatedTextField::fontForInsertion() const {
    if (selection_.start > 0)
        return cells_[selection_.start - 1].font;
    return fontAt(selection_.start);
}

void SimulatedTextField::insert(std::string_view text) {
    // Copied before the erase, since the reference points into cells_ and the cell may be the one
    // being replaced.
    FontFace font = fontForInsertion();
    std::vector<Cell> inserted;
    for (std::string_view character : unicode::graphemes(text))
        inserted.push_back({std::string(character), font});
    auto start = cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start);
    cells_.erase(start, cells_.begin() + static_cast<std::ptrdiff_t>(selection_.end));
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start), inserted.begin(),
                  inserted.end());
    // selection_.start has not moved during the erase and insert, so it is still where the new
    // cells begin. The caret must be set before completion, which reads the text in front of it.
    placeCaret(selection_.start + inserted.size());
    completeFromSuggestions();
}

void SimulatedTextField::deleteBackward() {
    if (selection_.start == selection_.end) {
        if (selection_.start == 0)
            return;
        // A caret is widened to the character before it, so both cases share the erase: a caret at
        // 3 removes cell 2 and ends at 2. No completion follows a deletion.
        --selection_.start;
    }
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(selection_.start),
                 cells_.begin() + static_cast<std::ptrdiff_t>(selection_.end));
    placeCaret(selection_.start);
}

void SimulatedTextField::extendSelectionLeft() {
    // Only the start moves, so repeated calls grow the selection leftwards from a fixed end.
    if (selection_.start > 0)
        --selection_.start;
}

void SimulatedTextField::moveLeft() {
    // A selection collapses to its start without moving further; only a bare caret steps left.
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

// Completes inline with the first longer suggestion that begins with the text before the caret.
// The added rest is selected, so the next key replaces it. With "hello" suggested, typing "he"
// adds "llo" as selection 2 to 5; typing "l" then replaces it and leaves "lo" selected from 3 to
// 5.
void SimulatedTextField::completeFromSuggestions() {
    std::string typed;
    for (std::size_t i = 0; i < selection_.start; ++i)
        typed += cells_[i].character;
    for (const std::string& suggestion : suggestions_) {
        if (suggestion.size() <= typed.size() || !suggestion.starts_with(typed))
            continue;
        std::size_t caret = selection_.start;
        FontFace font = fontForInsertion();
        // Everything after the caret is dropped, so the field holds exactly the suggestion
        // afterwards.
        cells_.resize(caret);
        for (std::string_view character :
             unicode::graphemes(std::string_view(suggestion).substr(typed.size())))
            cells_.push_back({std::string(character), font});
        select(caret, cells_.size());
        return;
    }
}

// A cell can be several units long: after "a" and U+1F600, position 2 is offset 1 + 2 = 3.
// Positions past the end give the total length.
std::size_t SimulatedTextField::utf16Offset(std::size_t position) const {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < position && i < cells_.size(); ++i)
        offset += unicode::utf16Length(cells_[i].character);
    return offset;
}

TextRange SimulatedTextField::selectedRange() const {
    auto start = static_cast<std::int64_t>(utf16Offset(selection_.start));
    auto end = static_cast<std::int64_t>(utf16Offset(selection_.end));
    return {start, end - start};
}

std::expected<AttributedText, AccessibilityError> SimulatedTextField::attributedText(TextRange range) const {
    auto total = static_cast<std::int64_t>(utf16Offset(cells_.size()));
    // The range must lie wholly within the text; it is refused, not shortened. An empty range
    // inside it gives a result with no runs.
    if (range.location < 0 || range.length < 0 || range.location + range.length > total)
        return std::unexpected(AccessibilityError::illegalArgument);
    AttributedText result;
    std::int64_t offset = 0;
    for (const Cell& cell : cells_) {
        std::u16string units = unicode::toUtf16(cell.character);
        auto size = static_cast<std::int64_t>(units.size());
        // Intersects the range with this cell's units. For "a", U+1F600, "b" and the range at 1 of
        // length 2, only the second cell gives from 1 < to 3. A range may also cut through a cell
        // and take part of its units.
        std::int64_t from = std::max(range.location, offset);
        std::int64_t to = std::min(range.location + range.length, offset + size);
        if (from < to) {
            std::u16string piece =
                units.substr(static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - from));
            AttributeDictionary font = fontDictionary(cell.font);
            // Neighbouring pieces with equal font dictionaries join into one run. The lookup finds
            // its key because each run below is created with it.
            bool sameRun = !result.runs.empty() && result.runs.back().attributes.at(
                                                       std::string(accessibilityNames::fontTextAttribute)) ==
                                                       TextAttributeValue(font);
            if (sameRun)
                result.runs.back().text += piece;
            else
                result.runs.push_back({piece, {{std::string(accessibilityNames::fontTextAttribute), font}}});
        }
        offset += size;
    }
    return result;
}

} // namespace brelin
