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

// The attributes of the run at `offset`, the widget's defaults included, and where the run ends (-1
// for the run the next character typed there gets).
struct Run {
    std::unique_ptr<GHashTable, HashTableDeleter> attributes;
    gint end = 0;
};

std::optional<Run> runAt(AtspiText* text, gint offset, AtSpiBudget& budget) {
    gint start = 0;
    gint end = 0;
    auto attributes = budget([&](GError** error) {
        return std::unique_ptr<GHashTable, HashTableDeleter>(
            atspi_text_get_attribute_run(text, offset, TRUE, &start, &end, error));
    });
    if (!attributes)
        return std::nullopt;
    return Run{std::move(*attributes), end};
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
    std::optional<Run> run;
    if (caret && *caret >= 0)
        run = runAt(text.get(), *caret, budget);
    // LibreOffice says at the caret what the next character gets, attributes set there with nothing
    // selected included, as a run that ends nowhere; elsewhere it gets those of the one before.
    if (run && run->end >= 0 && *caret > 0)
        run = runAt(text.get(), *caret - 1, budget);
    if (!run)
        return keptNames(focused.get());
    std::vector<std::string> names;
    if (run->attributes)
        if (const auto* family =
                static_cast<const char*>(g_hash_table_lookup(run->attributes.get(), "family-name")))
            names.emplace_back(family);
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
