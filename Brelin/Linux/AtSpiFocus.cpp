#include "Brelin/Linux/AtSpiFocus.h"

#include "Brelin/Linux/AccessibilityBus.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace brelin {

namespace {

constexpr std::string_view focusEvent = "object:state-changed:focused";
// A window that becomes active: GTK 4 says no more when it opens with the focus already in a field.
constexpr std::string_view activationEvent = "object:state-changed:active";
// AT-SPI's own default for a method call: the time a focus event may take to be followed.
constexpr std::chrono::milliseconds followingTime{800};

// AT-SPI gives an empty set when the application does not answer. The states it keeps from events
// may be out of date (an application that gives the focus away without saying so), so they are asked
// for anew.
bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    atspi_accessible_clear_cache(accessible);
    AtSpiRef<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

template <typename T> AtSpiRef<T> owned(std::optional<T*> object) {
    return AtSpiRef<T>(object ? *object : nullptr);
}

// The first focused accessible under `root` (a text one when `text`), found by the application itself.
AtSpiRef<AtspiAccessible> focusedWithin(AtspiAccessible* root, bool text, AtSpiBudget& budget) {
    AtSpiRef<AtspiCollection> collection(atspi_accessible_get_collection_iface(root));
    if (!collection)
        return {};
    GArray* focused = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    AtspiStateType state = ATSPI_STATE_FOCUSED;
    g_array_append_val(focused, state);
    AtSpiRef<AtspiStateSet> states(atspi_state_set_new(focused));
    g_array_free(focused, TRUE);
    GArray* interfaces = g_array_new(FALSE, FALSE, sizeof(gchar*));
    if (text) {
        const gchar* name = "text";
        g_array_append_val(interfaces, name);
    }
    AtSpiRef<AtspiMatchRule> rule(atspi_match_rule_new(
        states.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, interfaces, ATSPI_Collection_MATCH_ALL, FALSE));
    g_array_free(interfaces, TRUE);
    auto matches = budget([&](GError** error) {
        return atspi_collection_get_matches(collection.get(), rule.get(),
                                            ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, error);
    });
    if (!matches || *matches == nullptr)
        return {};
    AtSpiRef<AtspiAccessible> found;
    for (guint i = 0; i < (*matches)->len; ++i) {
        auto* match = g_array_index(*matches, AtspiAccessible*, i);
        if (!found)
            found = retained(match);
        g_object_unref(match);
    }
    g_array_free(*matches, TRUE);
    return found;
}

// The focused accessible in the active window of an application other than this one, found by the
// applications themselves (one request per active window).
AtSpiRef<AtspiAccessible> searchFocused(AtSpiBudget& budget) {
    AtSpiRef<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop)
        return {};
    auto count = [&](AtspiAccessible* parent) {
        return budget([&](GError** error) { return atspi_accessible_get_child_count(parent, error); })
            .value_or(0);
    };
    auto child = [&](AtspiAccessible* parent, gint index) {
        return owned(budget(
            [&](GError** error) { return atspi_accessible_get_child_at_index(parent, index, error); }));
    };
    for (gint a = 0, applications = count(desktop.get()); a < applications; ++a) {
        AtSpiRef<AtspiAccessible> application = child(desktop.get(), a);
        if (!application)
            continue;
        auto process =
            budget([&](GError** error) { return atspi_accessible_get_process_id(application.get(), error); });
        if (!process || static_cast<pid_t>(*process) == ::getpid())
            continue;
        for (gint w = 0, windows = count(application.get()); w < windows; ++w) {
            AtSpiRef<AtspiAccessible> window = child(application.get(), w);
            if (!window ||
                !budget([&](GError**) { return hasState(window.get(), ATSPI_STATE_ACTIVE); }).value_or(false))
                continue;
            if (AtSpiRef<AtspiAccessible> found = focusedWithin(window.get(), false, budget))
                return found;
        }
    }
    return {};
}

// AT-SPI ends the process when it finds no bus, so it is started only on a bus that answered, named
// to it where it looks first.
bool startAtSpi(const std::string& bus) {
    if (atspi_is_initialized())
        return true;
    const char* announced = std::getenv("AT_SPI_BUS_ADDRESS");
    std::optional<std::string> before =
        announced != nullptr ? std::optional<std::string>(announced) : std::nullopt;
    ::setenv("AT_SPI_BUS_ADDRESS", bus.c_str(), 1);
    bool started = atspi_init() <= 1;
    if (before)
        ::setenv("AT_SPI_BUS_ADDRESS", before->c_str(), 1);
    else
        ::unsetenv("AT_SPI_BUS_ADDRESS");
    return started;
}

} // namespace

AtSpiFocus::AtSpiFocus() {
    if (!atspi_is_initialized()) {
        std::optional<std::string> bus = AccessibilityBus::address();
        if (!bus || !AccessibilityBus::accepts(*bus) || !startAtSpi(*bus))
            return;
    }
    listen();
}

AtSpiFocus::AtSpiFocus(const std::string& bus, GMainContext* context) {
    if (!startAtSpi(bus))
        return;
    atspi_set_main_context(context);
    listen();
}

void AtSpiFocus::listen() {
    listener_ = atspi_event_listener_new(&AtSpiFocus::focusChanged, this, nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(listener_, focusEvent.data(), &error)) {
        if (error != nullptr)
            g_error_free(error);
        g_object_unref(listener_);
        listener_ = nullptr;
        return;
    }
    atspi_event_listener_register(listener_, activationEvent.data(), nullptr);
}

AtSpiFocus::~AtSpiFocus() {
    if (listener_ != nullptr) {
        atspi_event_listener_deregister(listener_, focusEvent.data(), nullptr);
        atspi_event_listener_deregister(listener_, activationEvent.data(), nullptr);
        g_object_unref(listener_);
    }
}

void AtSpiFocus::focusChanged(AtspiEvent* event, void* self) {
    static_cast<AtSpiFocus*>(self)->follow(event);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void AtSpiFocus::follow(AtspiEvent* event) {
    if (event->source == nullptr)
        return;
    if (event->type != nullptr && std::string_view(event->type) == activationEvent) {
        if (event->detail1 != 0)
            followActivation(event->source);
        return;
    }
    focusSearched_ = true;
    if (event->detail1 == 0) {
        if (event->source == focused_.get()) {
            ++focusGeneration_;
            focused_.reset();
            if (onFocusChanged)
                onFocusChanged();
        }
        return;
    }
    // This process's own windows cannot answer while it waits for them: they count as no focus.
    // The process identifier comes from the bus, not from the application. While waiting for it, a
    // later focus event may be handled; it wins.
    std::uint64_t generation = ++focusGeneration_;
    AtSpiBudget budget(followingTime);
    auto process =
        budget([&](GError** error) { return atspi_accessible_get_process_id(event->source, error); });
    if (generation != focusGeneration_)
        return;
    focused_.reset();
    if (process && static_cast<pid_t>(*process) != ::getpid()) {
        focused_ = retained(event->source);
        focusedProcess_ = static_cast<int>(*process);
    }
    if (onFocusChanged)
        onFocusChanged();
}

// The application of a window that became active is in front. Unless the focus already named is in
// it, the focus is searched for there at the next request.
void AtSpiFocus::followActivation(AtspiAccessible* window) {
    std::uint64_t generation = ++focusGeneration_;
    AtSpiBudget budget(followingTime);
    auto role = budget([&](GError** error) { return atspi_accessible_get_role(window, error); });
    if (!role || (*role != ATSPI_ROLE_FRAME && *role != ATSPI_ROLE_WINDOW && *role != ATSPI_ROLE_DIALOG))
        return;
    auto process = budget([&](GError** error) { return atspi_accessible_get_process_id(window, error); });
    if (generation != focusGeneration_ || !process || static_cast<pid_t>(*process) == ::getpid())
        return;
    if (focused_ && focusedProcess_ == static_cast<int>(*process))
        return;
    focused_.reset();
    focusSearched_ = false;
    focusedProcess_ = static_cast<int>(*process);
    if (onFocusChanged)
        onFocusChanged();
}

AtSpiRef<AtspiAccessible> AtSpiFocus::focused(AtSpiBudget& budget) {
    if (!isConnected())
        return {};
    // Until a focus event comes, the focus that was there before this process looked is searched for,
    // once: an application without accessibility in front would cost the search at every request.
    if (!focused_ && !focusSearched_) {
        focusSearched_ = true;
        search(budget);
    }
    // Held across the request: a focus event handled while waiting for the answer may replace it.
    AtSpiRef<AtspiAccessible> focused = retained(focused_.get());
    if (focused &&
        budget([&](GError**) { return hasState(focused.get(), ATSPI_STATE_FOCUSED); }).value_or(false))
        return focused;
    // An application may replace the focused object without a focus event (LibreOffice does as its
    // document changes under the caret): the focus is looked for again.
    if (!focused || !search(budget))
        return {};
    return retained(focused_.get());
}

AtSpiRef<AtspiAccessible> AtSpiFocus::focusedText(AtSpiBudget& budget) {
    AtSpiRef<AtspiAccessible> focused = this->focused(budget);
    if (!focused)
        return {};
    if (AtSpiRef<AtspiText> text(atspi_accessible_get_text_iface(focused.get())); text)
        return focused;
    return focusedWithin(focused.get(), true, budget);
}

bool AtSpiFocus::search(AtSpiBudget& budget) {
    std::uint64_t generation = focusGeneration_;
    AtSpiRef<AtspiAccessible> found = searchFocused(budget);
    // A focus event handled during the search is newer than what the search found.
    if (generation != focusGeneration_)
        return focused_ != nullptr;
    if (!found)
        return false;
    focused_ = std::move(found);
    auto process =
        budget([&](GError** error) { return atspi_accessible_get_process_id(focused_.get(), error); });
    focusedProcess_ = process ? std::optional(static_cast<int>(*process)) : std::nullopt;
    return true;
}

} // namespace brelin
