// The engine's signals, made without libibus's engine calls, reach the daemon as the very messages
// those calls send: same member, same body value for value.
#include "Brelin/Linux/IbusSignals.h"
#include "tests/Linux/IbusPeerConnection.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ibus.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brelin {
namespace {

// What the daemon's end heard: each signal's member and its body as text.
class HeardSignals {
public:
    // The engine sits on one end of the peer connection and the subscription on the other, so a
    // signal is recorded after it has really crossed the connection.
    HeardSignals() {
        ibus_init();
        engine_ = ibus_engine_new("brelin", "/org/freedesktop/IBus/Engine/1", peer_.engineSide);
        // Sender, member and path are left open, so a signal of the engine interface that nobody
        // expected is recorded too.
        subscription_ = g_dbus_connection_signal_subscribe(
            peer_.daemonSide, nullptr, IBUS_INTERFACE_ENGINE, nullptr, nullptr, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &HeardSignals::record, this, nullptr);
    }
    // The subscription holds a plain pointer to this object, so it has to end before the object
    // does.
    ~HeardSignals() {
        g_dbus_connection_signal_unsubscribe(peer_.daemonSide, subscription_);
        g_object_unref(engine_);
    }
    // A copy would release the same engine and subscription a second time, while signals still
    // went to the first object.
    HeardSignals(const HeardSignals&) = delete;
    HeardSignals& operator=(const HeardSignals&) = delete;

    IBusEngine* engine() const { return engine_; }

    // The `count` signals `send` sends, and any that come right behind them.
    std::vector<std::string> after(std::size_t count, const std::function<void(IBusEngine*)>& send) {
        send(engine_);
        g_dbus_connection_flush_sync(peer_.engineSide, nullptr, nullptr);
        // When too few signals come, the wait ends after five seconds and gives back what was
        // heard, so the comparison fails instead of hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (heard_.size() < count && std::chrono::steady_clock::now() < deadline)
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Without these extra turns a surplus message would go unnoticed, or be counted with the
        // next call's.
        for (int spin = 0; spin < 20; ++spin)
            g_main_context_iteration(nullptr, FALSE);
        // Leaves the list empty, so the next call counts from zero.
        return std::exchange(heard_, {});
    }

private:
    static void record(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                       GVariant* parameters, gpointer data) {
        // TRUE prints the types as well, so an int32 and a uint32 of the same value give different
        // text and a wrong type in the body is caught.
        gchar* body = g_variant_print(parameters, TRUE);
        static_cast<HeardSignals*>(data)->heard_.push_back(std::string(signal) + body);
        g_free(body);
    }

    testing::IbusPeerConnection peer_;
    IBusEngine* engine_ = nullptr;
    guint subscription_ = 0;
    std::vector<std::string> heard_;
};

// Underlines the whole text. The end is counted in characters, not bytes: the last of the texts
// below has 2 characters in 4 bytes.
IBusText* underlined(const char* text) {
    IBusText* made = ibus_text_new_from_string(text);
    ibus_text_append_attribute(made, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0,
                               static_cast<guint>(g_utf8_strlen(text, -1)));
    return made;
}

// Covers empty text, plain ASCII, letters of several bytes and a letter followed by a combining
// mark, where characters and bytes differ in number.
const char* const texts[] = {"", "v", "việt", "Tiếng Việt — ngữ", "ư\xCC\x81"};

TEST(IbusSignals, areTheMessagesOfLibibusEngineCalls) {
    HeardSignals daemon;
    // One for every text, as the engine keeps one: what it makes once serves every later message.
    IbusSignals signals(daemon.engine());
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto length = static_cast<unsigned>(g_utf8_strlen(text, -1));
        // The four calls must give four messages in this order. The length also serves as the key
        // value, just to vary it: "v" deletes 1 character at offset -1 and forwards key value 1.
        std::vector<std::string> ours = daemon.after(4, [&](IBusEngine*) {
            signals.commitText(text);
            signals.updatePreeditText(text, length);
            signals.deleteSurroundingText(-static_cast<int>(length), length);
            signals.forwardKeyEvent(length, 14, IBUS_RELEASE_MASK);
        });
        // The same four steps through libibus. Its composed text is visible only when not empty,
        // so for "" updatePreeditText has to send a hidden one.
        std::vector<std::string> libibus = daemon.after(4, [&](IBusEngine* engine) {
            ibus_engine_commit_text(engine, ibus_text_new_from_string(text));
            ibus_engine_update_preedit_text_with_mode(engine, underlined(text), length, *text != '\0',
                                                      IBUS_ENGINE_PREEDIT_COMMIT);
            ibus_engine_delete_surrounding_text(engine, -static_cast<gint>(length), length);
            ibus_engine_forward_key_event(engine, length, 14, IBUS_RELEASE_MASK);
        });
        // Two empty lists would be equal, so the count makes sure that something was heard at all.
        EXPECT_EQ(ours.size(), 4u);
        EXPECT_EQ(ours, libibus);
    }
}

} // namespace
} // namespace brelin
