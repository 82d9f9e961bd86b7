/*
 * Reads the font family at the caret in a few AT-SPI calls that share one time budget. Each read
 * that succeeds is stored together with its field. When a later read gets no answer, the stored
 * names are returned, but only for that same field.
 */
#include "Brelin/Linux/AtSpiFocusedTextFont.h"

#include <algorithm>
#include <optional>

namespace brelin {

namespace {

struct HashTableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// The timeout is in seconds: 0.25 would become 250 milliseconds.
constexpr std::chrono::milliseconds budgetTime{static_cast<int>(FocusedTextFont::messagingTimeout * 1000)};

// The character offset of the caret, or of the start of the first selection.
std::optional<gint> caretOffset(AtspiText* text, AtSpiBudget& budget) {
    auto selections = budget([&](GError** error) { return atspi_text_get_n_selections(text, error); });
    if (!selections)
        return std::nullopt;
    if (*selections > 0) {
        auto selection = budget([&](GError** error) { return atspi_text_get_selection(text, 0, error); });
        if (!selection || *selection == nullptr)
            return std::nullopt;
        // The two ends may come in either order: a selection from 9 back to 4 starts at 4.
        gint start = std::min((*selection)->start_offset, (*selection)->end_offset);
        g_free(*selection);
        return start;
    }
    return budget([&](GError** error) { return atspi_text_get_caret_offset(text, error); });
}

} // namespace

std::vector<std::string> AtSpiFocusedTextFont::namesBeforeCursor() {
    AtSpiBudget budget(budgetTime);
    AtSpiRef<AtspiAccessible> focused = focus_.focusedText(budget);
    if (!focused)
        return keptNames(focus_.lastFocused());
    AtSpiRef<AtspiText> text(atspi_accessible_get_text_iface(focused.get()));
    if (!text)
        return {};
    std::optional<gint> caret = caretOffset(text.get(), budget);
    std::optional<std::unique_ptr<GHashTable, HashTableDeleter>> attributes;
    if (caret && *caret >= 0)
        attributes = budget([&](GError** error) {
            gint start = 0;
            gint end = 0;
            // With the caret at 5 this asks about character 4; at 0 it stays at 0 instead of going
            // negative.
            return std::unique_ptr<GHashTable, HashTableDeleter>(
                atspi_text_get_attribute_run(text.get(), std::max(*caret - 1, 0), TRUE, &start, &end, error));
        });
    // An empty optional means no usable caret or no answer. A null table inside it is an answer
    // without attributes, which gives an empty list and replaces the stored names.
    if (!attributes)
        return keptNames(focused.get());
    std::vector<std::string> names;
    if (*attributes)
        if (const auto* family =
                static_cast<const char*>(g_hash_table_lookup(attributes->get(), "family-name")))
            names.emplace_back(family);
    // Keeping the reference stops the object's address from being reused, which the pointer
    // comparison in keptNames depends on.
    lastAnswered_ = std::move(focused);
    lastNames_ = names;
    return names;
}

// No answer in time: the field that answered last keeps its font.
std::vector<std::string> AtSpiFocusedTextFont::keptNames(AtspiAccessible* unanswered) const {
    return unanswered != nullptr && unanswered == lastAnswered_.get() ? lastNames_
                                                                      : std::vector<std::string>{};
}

} // namespace brelin
