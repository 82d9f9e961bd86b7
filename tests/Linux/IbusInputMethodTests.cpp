// What a client of the IBus engine is sent for the keys it hands over, for each mix of what clients
// can do: text around the caret counted in characters or in bytes, composed text only, neither. The
// engine runs on a private peer connection whose other end plays ibus-daemon and records what the
// client would be told: "-N" (delete N characters before the caret), "+text" (commit), "~text"
// (composed text; "~" hides it), "<N>" (a key forwarded with the code N).
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/IbusInputMethod.h"
#include "tests/Linux/IbusPeerConnection.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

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
using ::testing::ElementsAreArray;

constexpr const char* enginePath = "/org/freedesktop/IBus/Engine/1";

class EngineOnPeer : public ::testing::Test {
protected:
    EngineOnPeer()
        : settings_(std::filesystem::temp_directory_path() /
                    ("brelin-engine-test-" + std::to_string(getpid()) + ".plist")),
          preferences_(std::make_shared<DefaultsDatabase>(settings_)) {
        ibus_init();
        engine_ = ibus_engine_new_with_type(IbusEngine::type(), IbusEngine::engineName, enginePath,
                                            peer_.engineSide);
        subscription_ = g_dbus_connection_signal_subscribe(
            peer_.daemonSide, nullptr, "org.freedesktop.IBus.Engine", nullptr, nullptr, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &EngineOnPeer::record, this, nullptr);
        desktop_.addBrelinAsInputSource();
    }

    ~EngineOnPeer() override {
        tap_.reset();
        g_dbus_connection_signal_unsubscribe(peer_.daemonSide, subscription_);
        g_object_unref(engine_);
        std::filesystem::remove(settings_);
    }

    // The client: its capabilities, its name, then the focus.
    void connect(guint capabilities, const char* client) {
        call("SetCapabilities", g_variant_new("(u)", capabilities));
        call("FocusInId", g_variant_new("(ss)", "/org/freedesktop/IBus/InputContext_1", client));
        Platform platform = desktop_.platform();
        tap_ = KeyboardTap::create(preferences_,
                                   TypingServices{platform.mainQueue, inputMethod_, platform.focusedTextFont,
                                                  platform.workspace, platform.inputSources});
        tap_->start();
    }

    void setCapabilities(guint capabilities) { call("SetCapabilities", g_variant_new("(u)", capabilities)); }

    void report(const std::string& text, guint cursor) {
        IBusText* ibusText = ibus_text_new_from_string(text.c_str());
        GVariant* serialized = ibus_serializable_serialize(IBUS_SERIALIZABLE(ibusText));
        call("SetSurroundingText", g_variant_new("(vuu)", serialized, cursor, cursor));
        g_object_unref(ibusText);
    }

    // Hands the keys over as a client would; gives whether each was consumed.
    std::vector<bool> type(std::string_view keys) {
        std::vector<bool> consumed;
        for (char key : keys) {
            guint keyval = key == ' '    ? IBUS_KEY_space
                           : key == '\b' ? IBUS_KEY_BackSpace
                                         : static_cast<unsigned char>(key);
            guint keycode = key == '\b' ? 14 : 30;
            GVariant* reply = call("ProcessKeyEvent", g_variant_new("(uuu)", keyval, keycode, 0u));
            gboolean handled = FALSE;
            g_variant_get(reply, "(b)", &handled);
            g_variant_unref(reply);
            consumed.push_back(handled);
        }
        return consumed;
    }

    // What the client was told since the last call.
    std::vector<std::string> edits() {
        for (int spin = 0; spin < 50; ++spin)
            g_main_context_iteration(nullptr, FALSE);
        return std::exchange(edits_, {});
    }

private:
    std::filesystem::path settings_;

protected:
    Preferences preferences_;

private:
    // A method call as the daemon makes it, answered by the engine on this thread's main loop.
    GVariant* call(const char* method, GVariant* parameters) {
        GVariant* reply = nullptr;
        bool done = false;
        struct Wait {
            GVariant** reply;
            bool* done;
        } wait{&reply, &done};
        g_dbus_connection_call(
            peer_.daemonSide, nullptr, enginePath, "org.freedesktop.IBus.Engine", method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* wait = static_cast<Wait*>(data);
                *wait->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                *wait->done = true;
            },
            &wait);
        while (!done)
            g_main_context_iteration(nullptr, TRUE);
        return reply;
    }

    static void record(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                       GVariant* parameters, gpointer data) {
        auto* self = static_cast<EngineOnPeer*>(data);
        auto text = [&] {
            GVariant* serialized = g_variant_get_child_value(parameters, 0);
            IBusText* text = IBUS_TEXT(ibus_serializable_deserialize(g_variant_get_variant(serialized)));
            std::string content = ibus_text_get_text(text);
            g_object_unref(text);
            g_variant_unref(serialized);
            return content;
        };
        if (g_strcmp0(signal, "DeleteSurroundingText") == 0) {
            gint offset = 0;
            guint count = 0;
            g_variant_get(parameters, "(iu)", &offset, &count);
            self->edits_.push_back(offset == -gint(count) ? "-" + std::to_string(count) : "?");
        } else if (g_strcmp0(signal, "CommitText") == 0) {
            self->edits_.push_back("+" + text());
        } else if (g_strcmp0(signal, "UpdatePreeditText") == 0) {
            self->edits_.push_back("~" + text());
        } else if (g_strcmp0(signal, "ForwardKeyEvent") == 0) {
            guint keyval = 0, keycode = 0, state = 0;
            g_variant_get(parameters, "(uuu)", &keyval, &keycode, &state);
            if ((state & IBUS_RELEASE_MASK) == 0)
                self->edits_.push_back("<" + std::to_string(keycode) + ">");
        }
    }

    testing::IbusPeerConnection peer_;
    SimulatedDesktop desktop_;
    IbusInputMethod inputMethod_;
    IBusEngine* engine_ = nullptr;
    std::shared_ptr<KeyboardTap> tap_;
    guint subscription_ = 0;
    std::vector<std::string> edits_;
};

// One word typed in each kind of client: the keys each consumes and what each is told.
struct Mix {
    const char* name;
    guint capabilities;
    const char* client;
    bool reportsText;
    std::vector<bool> consumed;
    std::vector<std::string> edits;
};

void PrintTo(const Mix& mix, std::ostream* os) {
    *os << mix.name;
}

class EveryCapabilityMix : public EngineOnPeer, public ::testing::WithParamInterface<Mix> {};

TEST_P(EveryCapabilityMix, typesAWordInTheClientsOwnStyle) {
    connect(GetParam().capabilities, GetParam().client);
    if (GetParam().reportsText)
        report("", 0);
    EXPECT_THAT(type("vieetj,"), ElementsAreArray(GetParam().consumed));
    EXPECT_THAT(edits(), ElementsAreArray(GetParam().edits));
}

constexpr guint surrounding = IBUS_CAP_SURROUNDING_TEXT | IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS;
constexpr guint preeditOnly = IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS;

// clang-format off
const Mix mixes[] = {
    {"TextInCharacters", surrounding, "gtk3-im:gedit", true,
     {false, false, false, true, false, true, false}, {"-1", "+ê", "-2", "+ệt"}},
    // GNOME Shell would apply a passed key with the modifiers of a later moment.
    {"TextInBytes", surrounding, "gnome-shell", true,
     {true, true, true, true, true, true, true}, {"+v", "+i", "+e", "-1", "+ê", "+t", "-2", "+ệt", "+,"}},
    {"TextOfAClientThatReordersKeys", surrounding, "gtk4-im:org.gnome.TextEditor", true,
     {true, true, true, true, true, true, true}, {"+v", "+i", "+e", "-1", "+ê", "+t", "-2", "+ệt", "+,"}},
    {"ComposedTextOnly", preeditOnly, "gtk3-im:chromium", false,
     {true, true, true, true, true, true, false}, {"~v", "~vi", "~vie", "~viê", "~viêt", "~việt", "~", "+việt"}},
    // The XIM bridge hands a key the client is to handle back before text committed with it.
    {"Neither", IBUS_CAP_FOCUS, "xim", false,
     {true, true, true, true, true, true, true}, {"~v", "~vi", "~vie", "~viê", "~viêt", "~việt", "~", "+việt,"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(IbusInputMethod, EveryCapabilityMix, ::testing::ValuesIn(mixes),
                         [](const auto& info) { return std::string(info.param.name); });

// A client that claims to report its text but cannot drops the claim when it is first asked for the
// text; if it does so in the middle of a word, the rest of the word goes out as keys, and the next
// word is composed.
TEST_F(EngineOnPeer, aClientThatDropsItsClaimMidWordGetsTheRestAsKeys) {
    connect(surrounding, "gtk3-im:chromium");
    EXPECT_THAT(type("vi"), ElementsAre(false, false));
    setCapabilities(preeditOnly);
    EXPECT_THAT(type("eej "), ElementsAre(false, true, true, false));
    EXPECT_THAT(edits(), ElementsAre("<14>", "+ê", "<14>", "+ệ"));
    EXPECT_THAT(type("vi"), ElementsAre(true, true));
    EXPECT_THAT(edits(), ElementsAre("~v", "~vi"));
}

// A BackSpace the client handles itself over the space after a word reopens the word, also when the
// client counts in bytes and the word has letters of several bytes.
TEST_F(EngineOnPeer, aClientCountingBytesGetsTheWordAfterAccentedTextReopened) {
    connect(surrounding, "gnome-shell");
    report("", 0);
    type("ddaay vieetj ");
    edits();
    report("đây việt ", 13);
    EXPECT_THAT(type("\b"), ElementsAre(false));
    report("đây việt", 12);
    EXPECT_THAT(type("s"), ElementsAre(true));
    EXPECT_THAT(edits(), ElementsAre("-2", "+ết"));
}

TEST_F(EngineOnPeer, anExpansionReachesTheClientAsOneCommitAndTheKeyPassesAfterIt) {
    std::string expansion = "Cộng hòa Xã hội Chủ nghĩa Việt Nam — Độc lập, Tự do, Hạnh phúc";
    preferences_.setShortcuts({Shortcut{Uuid::random(), "vn", expansion}});
    connect(surrounding, "gtk3-im:gedit");
    report("", 0);
    EXPECT_THAT(type("vn "), ElementsAre(false, false, false));
    EXPECT_THAT(edits(), ElementsAre("-2", "+" + expansion));
}

} // namespace
} // namespace brelin
