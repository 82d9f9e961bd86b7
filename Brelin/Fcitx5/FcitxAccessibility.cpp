#include "Brelin/Fcitx5/FcitxAccessibility.h"

#include "Brelin/Linux/AccessibilityBus.h"

#include <fcitx-module/dbus/dbus_public.h>
#include <fcitx/addonmanager.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace brelin {

namespace {

// As long as the session may take to start the bus launcher on demand.
constexpr std::uint64_t launchTimeoutMicroseconds = 5'000'000;
constexpr std::uint64_t probeTimeoutMicroseconds = 1'000'000;
constexpr std::chrono::milliseconds questionTime{static_cast<int>(FocusedTextFont::messagingTimeout * 1000)};

// Whether the bus at `address` lets a client in: AT-SPI ends the process when it cannot connect.
bool answers(const std::string& address) {
    try {
        fcitx::dbus::Bus bus(address);
        fcitx::dbus::Message reply = bus.createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetId")
                                         .call(probeTimeoutMicroseconds);
        return reply.type() == fcitx::dbus::MessageType::Reply;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

FcitxAccessibility::FcitxAccessibility(fcitx::Instance& instance) : instance_(instance) {
    // Once fcitx5 runs its loop: the addon is made while a field waits for its first key.
    start_ = instance_.eventLoop().addDeferEvent([this](fcitx::EventSource*) {
        findBus();
        return true;
    });
}

FcitxAccessibility::~FcitxAccessibility() {
    font_.reset();
    focus_.reset();
    // AT-SPI's connection goes back to the default context before this one ends.
    if (context_ && atspi_is_initialized())
        atspi_set_main_context(g_main_context_default());
}

std::vector<std::string> FcitxAccessibility::namesBeforeCursor() {
    if (!font_)
        return {};
    std::vector<std::string> names = font_->namesBeforeCursor();
    // Events that came in while waiting for the answers are waiting in the context.
    context_->serveSoon();
    return names;
}

std::optional<int> FcitxAccessibility::focusedProcess() {
    if (!focus_)
        return std::nullopt;
    // Until a focus event comes, the focus that was there before the addon looked is searched for,
    // once.
    if (focus_->lastFocused() == nullptr) {
        AtSpiBudget budget(questionTime);
        focus_->focused(budget);
        context_->serveSoon();
    }
    return focus_->lastFocusedProcess();
}

void FcitxAccessibility::findBus() {
    if (std::optional<std::string> announced = AccessibilityBus::announcedAddress())
        connect(*announced);
    else
        askSessionBus();
}

void FcitxAccessibility::askSessionBus() {
    fcitx::AddonInstance* module = instance_.addonManager().addon("dbus");
    if (module == nullptr)
        return;
    fcitx::dbus::Bus* session = module->call<fcitx::IDBusModule::bus>();
    if (session == nullptr)
        return;
    fcitx::dbus::Message call =
        session->createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    question_ = call.callAsync(launchTimeoutMicroseconds, [this](fcitx::dbus::Message& reply) {
        std::string address;
        if (reply.type() == fcitx::dbus::MessageType::Reply && reply.signature() == "s")
            reply >> address;
        if (!address.empty())
            connect(address);
        return true;
    });
}

void FcitxAccessibility::connect(const std::string& bus) {
    if (focus_ || !answers(bus))
        return;
    context_ = std::make_unique<FcitxGlibContext>(instance_.eventLoop());
    focus_ = std::make_unique<AtSpiFocus>(bus, context_->context());
    if (!focus_->isConnected()) {
        focus_.reset();
        return;
    }
    focus_->onFocusChanged = [this] {
        if (onFocusChanged)
            onFocusChanged();
    };
    font_ = std::make_unique<AtSpiFocusedTextFont>(*focus_);
    context_->serveSoon();
    // The field that has the focus took it before the bus was found.
    if (onFocusChanged)
        onFocusChanged();
}

} // namespace brelin
