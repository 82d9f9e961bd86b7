#include "Brelin/Linux/AtSpiTextAccess.h"

#include "Brelin/Linux/AccessibilityBus.h"
#include "BrelinEngine/Unicode.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace brelin {

// The time one request may take, shared by the calls it makes to the application: each call waits
// at most what is left, and none is made once the time is up.
class AtSpiBudget {
public:
    explicit AtSpiBudget(int milliseconds)
        : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)) {
        // No longer grace for applications that started recently: the timeout always holds.
        atspi_set_timeout(milliseconds, -1);
    }

    // Runs `call` with a GError slot; none when the time is up or the call reported an error (the
    // application failed or did not answer in time).
    template <typename Call> auto operator()(Call call) -> std::optional<decltype(call(nullptr))> {
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        atspi_set_timeout(static_cast<int>(left.count()), -1);
        GError* error = nullptr;
        auto value = call(&error);
        if (error != nullptr) {
            g_error_free(error);
            return std::nullopt;
        }
        return value;
    }

private:
    std::chrono::steady_clock::time_point deadline_;
};

namespace {

constexpr std::string_view focusEvent = "object:state-changed:focused";
// AT-SPI's own default for a method call.
constexpr int defaultTimeoutMilliseconds = 800;
// A caller uses an element right after getting it; a few are kept so that several can be in use.
constexpr std::size_t keptElements = 16;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using GObjectRef = std::unique_ptr<T, GObjectDeleter>;

struct HashTableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

constexpr auto cannotComplete = AccessibilityError::cannotComplete;

// The first `characters` characters of the UTF-8 `text` (all of it when it is shorter).
std::string_view firstCharacters(std::string_view text, std::int64_t characters) {
    const char* end = text.data() + text.size();
    const char* at = text.data();
    for (std::int64_t i = 0; i < characters && at < end; ++i)
        at = g_utf8_next_char(at);
    return text.substr(0, static_cast<std::size_t>(std::min(at, end) - text.data()));
}

std::int64_t utf16Offset(std::string_view text, std::int64_t characters) {
    return static_cast<std::int64_t>(unicode::utf16Length(firstCharacters(text, characters)));
}

// The text from the start to character `end`, or none.
std::optional<std::string> leadingText(AtspiText* text, std::int64_t end, AtSpiBudget& budget) {
    auto value = budget(
        [&](GError** error) { return GText(atspi_text_get_text(text, 0, static_cast<gint>(end), error)); });
    if (!value || !*value)
        return std::nullopt;
    return std::string(value->get());
}

// The font of a run of AT-SPI text attributes as the keys of the font attribute.
std::optional<AttributeDictionary> fontDictionary(GHashTable* attributes) {
    AttributeDictionary font;
    if (const auto* family = static_cast<const char*>(g_hash_table_lookup(attributes, "family-name")))
        font.emplace(accessibilityNames::fontFamilyKey, std::string(family));
    if (const auto* size = static_cast<const char*>(g_hash_table_lookup(attributes, "size"))) {
        std::string_view digits(size);
        double points = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), points);
        if (error == std::errc() && std::isfinite(points))
            font.emplace(accessibilityNames::fontSizeKey, points);
    }
    if (font.empty())
        return std::nullopt;
    return font;
}

AccessibilityResult selectedRange(AtspiText* text, AtSpiBudget& budget) {
    auto selections = budget([&](GError** error) { return atspi_text_get_n_selections(text, error); });
    if (!selections)
        return std::unexpected(cannotComplete);
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (*selections > 0) {
        auto selection = budget([&](GError** error) { return atspi_text_get_selection(text, 0, error); });
        if (!selection || *selection == nullptr)
            return std::unexpected(cannotComplete);
        start = std::min((*selection)->start_offset, (*selection)->end_offset);
        end = std::max((*selection)->start_offset, (*selection)->end_offset);
        g_free(*selection);
    } else {
        auto caret = budget([&](GError** error) { return atspi_text_get_caret_offset(text, error); });
        if (!caret)
            return std::unexpected(cannotComplete);
        start = end = *caret;
    }
    if (start < 0)
        return std::unexpected(AccessibilityError::noValue);
    std::optional<std::string> leading = leadingText(text, end, budget);
    if (!leading)
        return std::unexpected(cannotComplete);
    std::int64_t location = utf16Offset(*leading, start);
    return TextRange{location, utf16Offset(*leading, end) - location};
}

// Characters never take fewer UTF-16 code units than one, so the first `location + length`
// characters hold the whole range.
AccessibilityResult attributedString(AtspiText* text, TextRange range, AtSpiBudget& budget) {
    std::optional<std::string> leading = leadingText(text, range.location + range.length, budget);
    if (!leading)
        return std::unexpected(cannotComplete);
    std::u16string units = unicode::toUtf16(*leading);
    if (range.location + range.length > static_cast<std::int64_t>(units.size()))
        return std::unexpected(AccessibilityError::illegalArgument);

    // Character offsets of the characters the range touches: [first, last).
    std::int64_t first = 0;
    std::int64_t unit = 0;
    std::vector<std::int64_t> starts; // UTF-16 offset of each character from `first` on
    for (const char* at = leading->data(); at < leading->data() + leading->size();
         at = g_utf8_next_char(at)) {
        if (unit >= range.location + range.length)
            break;
        std::int64_t size = g_utf8_get_char(at) > 0xFFFF ? 2 : 1;
        if (unit + size <= range.location)
            ++first;
        else
            starts.push_back(unit);
        unit += size;
    }
    std::int64_t last = first + static_cast<std::int64_t>(starts.size());
    starts.push_back(unit);

    AttributedText result;
    for (std::int64_t offset = first; offset < last;) {
        gint runStart = 0;
        gint runEnd = 0;
        auto attributes = budget([&](GError** error) {
            return std::unique_ptr<GHashTable, HashTableDeleter>(atspi_text_get_attribute_run(
                text, static_cast<gint>(offset), TRUE, &runStart, &runEnd, error));
        });
        if (!attributes)
            return std::unexpected(cannotComplete);
        std::int64_t next = std::clamp<std::int64_t>(runEnd, offset + 1, last);
        std::int64_t from = std::max(starts[static_cast<std::size_t>(offset - first)], range.location);
        std::int64_t to =
            std::min(starts[static_cast<std::size_t>(next - first)], range.location + range.length);
        AttributedText::Run run{
            units.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)), {}};
        if (*attributes)
            if (std::optional<AttributeDictionary> font = fontDictionary(attributes->get()))
                run.attributes.emplace(accessibilityNames::fontTextAttribute, std::move(*font));
        result.runs.push_back(std::move(run));
        offset = next;
    }
    return result;
}

template <typename T> GObjectRef<T> owned(std::optional<T*> object) {
    return GObjectRef<T>(object ? *object : nullptr);
}

// AT-SPI gives an empty set when the application does not answer.
bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    GObjectRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

// The focused accessible in the active window of an application other than this one, found by the
// applications themselves (one request per active window). Used before any focus event came.
GObjectRef<AtspiAccessible> searchFocused(AtSpiBudget& budget) {
    GObjectRef<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop)
        return {};
    GArray* focused = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    AtspiStateType state = ATSPI_STATE_FOCUSED;
    g_array_append_val(focused, state);
    GObjectRef<AtspiStateSet> states(atspi_state_set_new(focused));
    g_array_free(focused, TRUE);
    GObjectRef<AtspiMatchRule> rule(atspi_match_rule_new(
        states.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    auto count = [&](AtspiAccessible* parent) {
        return budget([&](GError** error) { return atspi_accessible_get_child_count(parent, error); })
            .value_or(0);
    };
    auto child = [&](AtspiAccessible* parent, gint index) {
        return owned(budget(
            [&](GError** error) { return atspi_accessible_get_child_at_index(parent, index, error); }));
    };
    for (gint a = 0, applications = count(desktop.get()); a < applications; ++a) {
        GObjectRef<AtspiAccessible> application = child(desktop.get(), a);
        if (!application)
            continue;
        auto process =
            budget([&](GError** error) { return atspi_accessible_get_process_id(application.get(), error); });
        if (!process || static_cast<pid_t>(*process) == ::getpid())
            continue;
        for (gint w = 0, windows = count(application.get()); w < windows; ++w) {
            GObjectRef<AtspiAccessible> window = child(application.get(), w);
            if (!window ||
                !budget([&](GError**) { return hasState(window.get(), ATSPI_STATE_ACTIVE); }).value_or(false))
                continue;
            GObjectRef<AtspiCollection> collection(atspi_accessible_get_collection_iface(window.get()));
            if (!collection)
                continue;
            auto matches = budget([&](GError** error) {
                return atspi_collection_get_matches(collection.get(), rule.get(),
                                                    ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, error);
            });
            if (!matches || *matches == nullptr)
                continue;
            GObjectRef<AtspiAccessible> found;
            for (guint i = 0; i < (*matches)->len; ++i) {
                auto* match = g_array_index(*matches, AtspiAccessible*, i);
                if (!found)
                    found.reset(static_cast<AtspiAccessible*>(g_object_ref(match)));
                g_object_unref(match);
            }
            g_array_free(*matches, TRUE);
            if (found)
                return found;
        }
    }
    return {};
}

} // namespace

AtSpiTextAccess::AtSpiTextAccess() {
    // AT-SPI ends the process when it finds no bus, so it is started only once a bus answered.
    if (!atspi_is_initialized()) {
        std::optional<std::string> bus = AccessibilityBus::address();
        if (!bus || !AccessibilityBus::accepts(*bus) || atspi_init() > 1)
            return;
    }
    listener_ = atspi_event_listener_new(&AtSpiTextAccess::focusChanged, this, nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(listener_, focusEvent.data(), &error)) {
        if (error != nullptr)
            g_error_free(error);
        g_object_unref(listener_);
        listener_ = nullptr;
    }
}

AtSpiTextAccess::~AtSpiTextAccess() {
    if (listener_ != nullptr) {
        atspi_event_listener_deregister(listener_, focusEvent.data(), nullptr);
        g_object_unref(listener_);
    }
    if (focused_ != nullptr)
        g_object_unref(focused_);
    for (auto& [identifier, accessible] : elements_)
        g_object_unref(accessible);
}

void AtSpiTextAccess::focusChanged(AtspiEvent* event, void* self) {
    static_cast<AtSpiTextAccess*>(self)->follow(event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void AtSpiTextAccess::follow(AtspiEvent* event) {
    if (event->source == nullptr)
        return;
    focusSearched_ = true;
    if (event->detail1 == 0) {
        if (event->source == focused_) {
            ++focusGeneration_;
            g_object_unref(focused_);
            focused_ = nullptr;
        }
        return;
    }
    // This process's own windows cannot answer while it waits for them: they count as no focus.
    // The process identifier comes from the bus, not from the application. While waiting for it, a
    // later focus event may be handled; it wins.
    std::uint64_t generation = ++focusGeneration_;
    AtSpiBudget budget(defaultTimeoutMilliseconds);
    auto process =
        budget([&](GError** error) { return atspi_accessible_get_process_id(event->source, error); });
    if (generation != focusGeneration_)
        return;
    AtspiAccessible* previous = std::exchange(focused_, nullptr);
    if (process && static_cast<pid_t>(*process) != ::getpid())
        focused_ = static_cast<AtspiAccessible*>(g_object_ref(event->source));
    if (previous != nullptr)
        g_object_unref(previous);
}

void AtSpiTextAccess::setMessagingTimeout(AccessibilityElement element, double seconds) {
    if (seconds > 0 && std::isfinite(seconds))
        timeouts_[element.identifier] = seconds;
    else
        timeouts_.erase(element.identifier);
}

int AtSpiTextAccess::timeoutMilliseconds(AccessibilityElement element) const {
    auto found = timeouts_.find(element.identifier);
    if (found == timeouts_.end())
        found = timeouts_.find(systemWide.identifier);
    if (found == timeouts_.end())
        return defaultTimeoutMilliseconds;
    return static_cast<int>(std::clamp(std::lround(found->second * 1000), 1L, 3'600'000L));
}

AccessibilityElement AtSpiTextAccess::elementFor(AtspiAccessible* accessible) {
    for (const auto& [identifier, known] : elements_)
        if (known == accessible)
            return {identifier};
    if (elements_.size() == keptElements) {
        g_object_unref(elements_.front().second);
        elements_.pop_front();
    }
    elements_.emplace_back(nextIdentifier_, static_cast<AtspiAccessible*>(g_object_ref(accessible)));
    return {nextIdentifier_++};
}

AtspiAccessible* AtSpiTextAccess::accessibleFor(AccessibilityElement element) const {
    for (const auto& [identifier, accessible] : elements_)
        if (identifier == element.identifier)
            return accessible;
    return nullptr;
}

AccessibilityResult AtSpiTextAccess::copyAttributeValue(AccessibilityElement element,
                                                        std::string_view attribute) {
    if (!isConnected())
        return std::unexpected(AccessibilityError::apiDisabled);
    AtSpiBudget budget(timeoutMilliseconds(element));
    if (element == systemWide) {
        if (attribute != accessibilityNames::focusedUIElement)
            return std::unexpected(AccessibilityError::attributeUnsupported);
        return focusedElement(budget);
    }
    AtspiAccessible* accessible = accessibleFor(element);
    if (accessible == nullptr)
        return std::unexpected(AccessibilityError::invalidElement);
    if (attribute != accessibilityNames::selectedTextRange)
        return std::unexpected(AccessibilityError::attributeUnsupported);
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text)
        return std::unexpected(AccessibilityError::attributeUnsupported);
    return selectedRange(text.get(), budget);
}

AccessibilityResult AtSpiTextAccess::copyParameterizedAttributeValue(AccessibilityElement element,
                                                                     std::string_view attribute,
                                                                     const AccessibilityValue& parameter) {
    if (!isConnected())
        return std::unexpected(AccessibilityError::apiDisabled);
    AtSpiBudget budget(timeoutMilliseconds(element));
    AtspiAccessible* accessible = accessibleFor(element);
    if (accessible == nullptr)
        return std::unexpected(AccessibilityError::invalidElement);
    if (attribute != accessibilityNames::attributedStringForRange)
        return std::unexpected(AccessibilityError::parameterizedAttributeUnsupported);
    const auto* range = std::get_if<TextRange>(&parameter);
    if (range == nullptr || range->location < 0 || range->length < 0 ||
        range->location > std::numeric_limits<gint>::max() - range->length)
        return std::unexpected(AccessibilityError::illegalArgument);
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
    if (!text)
        return std::unexpected(AccessibilityError::parameterizedAttributeUnsupported);
    return attributedString(text.get(), *range, budget);
}

AccessibilityResult AtSpiTextAccess::focusedElement(AtSpiBudget& budget) {
    // Until a focus event comes, the focus that was there before this process looked is searched for,
    // once: an application without accessibility in front would cost the search at every request.
    if (focused_ == nullptr && !focusSearched_) {
        focusSearched_ = true;
        GObjectRef<AtspiAccessible> found = searchFocused(budget);
        // A focus event handled during the search is newer than what the search found.
        if (focused_ == nullptr)
            focused_ = found.release();
    }
    if (focused_ == nullptr)
        return std::unexpected(AccessibilityError::noValue);
    // Held across the request: a focus event handled while waiting for the answer may replace it.
    GObjectRef<AtspiAccessible> focused(static_cast<AtspiAccessible*>(g_object_ref(focused_)));
    if (!budget([&](GError**) { return hasState(focused.get(), ATSPI_STATE_FOCUSED); }).value_or(false))
        return std::unexpected(AccessibilityError::noValue);
    return elementFor(focused.get());
}

} // namespace brelin
