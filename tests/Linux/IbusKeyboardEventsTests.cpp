// What a client of the IBus engine is sent for the keys it hands over: the tap's edits as deletions
// around the caret and commits, in order, with as few messages as the edits allow.
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/IbusKeyboardEvents.h"
#include "Brelin/Simulated/SimulatedDesktop.h"
#include "tests/Linux/IbusPeerConnection.h"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ibus.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace brelin {
namespace {

using ::testing::ElementsAre;

// The engine of one input context with surrounding text, on a peer connection whose other end
// records the edits the client would apply: "-N" deletes N characters before the caret, "+text"
// inserts text.
class EngineOnPeer : public ::testing::Test {
protected:
    EngineOnPeer()
        : settings_(std::filesystem::temp_directory_path() /
                    ("brelin-engine-test-" + std::to_string(getpid()) + ".plist")),
          preferences_(std::make_shared<DefaultsDatabase>(settings_)), keyboard_([] { return true; }) {
        ibus_init();
        engine_ = ibus_engine_new_with_type(IbusEngine::type(), IbusEngine::engineName,
                                            "/org/freedesktop/IBus/Engine/1", peer_.engineSide);
        engine_->client_capabilities = IBUS_CAP_SURROUNDING_TEXT;
        subscription_ = g_dbus_connection_signal_subscribe(
            peer_.daemonSide, nullptr, "org.freedesktop.IBus.Engine", nullptr, nullptr, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &EngineOnPeer::record, this, nullptr);
        desktop_.grantAccessibility();
    }

    ~EngineOnPeer() override {
        tap_.reset();
        g_dbus_connection_signal_unsubscribe(peer_.daemonSide, subscription_);
        g_object_unref(engine_);
        std::filesystem::remove(settings_);
    }

    void startTap() {
        Platform platform = desktop_.platform();
        Platform onIbus{platform.mainQueue, keyboard_,          platform.accessibility, platform.workspace,
                        platform.bundle,    platform.statusBar, platform.pasteboard,    platform.systemAlert,
                        platform.dialogs,   platform.loginItem, platform.windows,       platform.noticePanel};
        tap_ = KeyboardTap::create(preferences_, onIbus);
        tap_->start();
    }

    // Hands the keys to the engine as a client would; gives whether each was consumed.
    std::vector<bool> type(std::string_view keys) {
        std::vector<bool> consumed;
        for (char key : keys) {
            guint keyval = key == ' ' ? IBUS_KEY_space : static_cast<unsigned char>(key);
            consumed.push_back(keyboard_.processKeyEvent(engine_, keyval, 0, 0));
        }
        return consumed;
    }

    // The edits received so far, waiting up to a second for `count` of them.
    const std::vector<std::string>& edits(std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (edits_.size() < count && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(nullptr, FALSE);
        // Anything more that is on its way arrives too.
        for (int spin = 0; spin < 20; ++spin)
            g_main_context_iteration(nullptr, FALSE);
        return edits_;
    }

private:
    static void record(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                       GVariant* parameters, gpointer data) {
        auto* self = static_cast<EngineOnPeer*>(data);
        if (g_strcmp0(signal, "DeleteSurroundingText") == 0) {
            gint offset = 0;
            guint count = 0;
            g_variant_get(parameters, "(iu)", &offset, &count);
            self->edits_.push_back(offset == -gint(count) ? "-" + std::to_string(count) : "?");
        } else if (g_strcmp0(signal, "CommitText") == 0) {
            GVariant* serialized = g_variant_get_child_value(parameters, 0);
            IBusText* text = IBUS_TEXT(ibus_serializable_deserialize(g_variant_get_variant(serialized)));
            self->edits_.push_back(std::string("+") + ibus_text_get_text(text));
            g_object_unref(text);
            g_variant_unref(serialized);
        }
    }

    std::filesystem::path settings_;

protected:
    Preferences preferences_;

private:
    testing::IbusPeerConnection peer_;
    SimulatedDesktop desktop_;
    IbusKeyboardEvents keyboard_;
    IBusEngine* engine_ = nullptr;
    std::shared_ptr<KeyboardTap> tap_;
    guint subscription_ = 0;
    std::vector<std::string> edits_;
};

TEST_F(EngineOnPeer, EveryKeyIsConsumedAndTheWordIsCorrectedInPlace) {
    startTap();
    EXPECT_THAT(type("vieet"), ElementsAre(true, true, true, true, true));
    EXPECT_THAT(edits(6), ElementsAre("+v", "+i", "+e", "-1", "+ê", "+t"));
}

TEST_F(EngineOnPeer, AnExpansionReachesTheClientAsOneCommitWithTheKeyAfterIt) {
    // Longer than the pieces the tap posts it in.
    std::string expansion = "Cộng hòa Xã hội Chủ nghĩa Việt Nam — Độc lập, Tự do, Hạnh phúc";
    preferences_.setShortcuts({Shortcut{Uuid::random(), "vn", expansion}});
    startTap();
    type("vn ");
    EXPECT_THAT(edits(4), ElementsAre("+v", "+n", "-2", "+" + expansion + " "));
}

} // namespace
} // namespace brelin
