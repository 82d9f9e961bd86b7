#include "Brelin/Linux/AtSpiFocusedTextFont.h"
#include "tests/Support/LineProcess.h"
#include "tests/Support/MainLoop.h"
#include "tests/Support/PrivateDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

// libatspi keeps the pending D-Bus call of a request that timed out (a few hundred bytes each); that
// is the library's, so the leak check passes over it. Whole stacks are needed to recognise it.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:dbind_send_and_allow_reentry\n";
}

namespace brelin {
namespace {

using namespace std::chrono_literals;
using testing::DesktopOptions;
using testing::EnteredDesktop;
using testing::LineProcess;

// One private session, one AT-SPI connection and one GTK window for the whole suite: AT-SPI connects
// a process to one bus for its life.
class AtSpiFocusedTextFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            session_ = new EnteredDesktop(
                {.framework = DesktopOptions::InputFramework::none, .accessibility = true});
        } catch (const std::exception& error) {
            failure_ = error.what();
            return;
        }
        focus_ = new AtSpiFocus;
        font_ = new AtSpiFocusedTextFont(*focus_);
        // The client's own leaks are GTK's, not ours.
        client_ = new LineProcess({BRELIN_GTK_TEXT_CLIENT},
                                  session_->desktop.environment().with({{"ASAN_OPTIONS", "detect_leaks=0"}}));
        clientReady_ = client_->readLine(10s) == "ready";
    }
    static void TearDownTestSuite() {
        delete client_;
        delete font_;
        delete focus_;
        delete session_;
    }
    void SetUp() override {
        ASSERT_EQ(failure_, "");
        ASSERT_TRUE(focus_->isConnected()) << "no accessibility bus";
        ASSERT_TRUE(clientReady_) << "the GTK client did not start";
    }

    // Has the client focus a widget (and select in it), then waits for the focus event to reach
    // this process when the focus moved to another widget. A client's accessibility bridge learns
    // of this process's interest in focus events a moment after it starts, and drops the events of
    // that moment; so the focus is moved away and back until its event arrives.
    void focus(const std::string& command) {
        std::string widget = command.substr(0, command.find(' '));
        bool moves = widget != focusedWidget_;
        focusedWidget_ = widget;
        auto deadline = std::chrono::steady_clock::now() + 10s;
        for (bool first = true;; first = false) {
            if (!first) {
                ASSERT_TRUE(tell(widget == "button" ? "entry" : "button"));
            }
            AtspiAccessible* before = focused().get();
            ASSERT_TRUE(tell(command)) << command;
            if (!moves || testing::runMainLoopUntil(
                              [&] {
                                  AtSpiRef<AtspiAccessible> now = focused();
                                  return now && now.get() != before;
                              },
                              1s))
                return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the focus did not reach the " << widget;
        }
    }
    static bool tell(const std::string& command) {
        client_->send(command);
        return client_->readLine(5s) == "ready";
    }
    static AtSpiRef<AtspiAccessible> focused() {
        AtSpiBudget budget(800ms);
        return focus_->focused(budget);
    }
    AtSpiFocusedTextFont& font() { return *font_; }

    static inline EnteredDesktop* session_ = nullptr;
    static inline std::string failure_;
    static inline AtSpiFocus* focus_ = nullptr;
    static inline AtSpiFocusedTextFont* font_ = nullptr;
    static inline LineProcess* client_ = nullptr;
    static inline bool clientReady_ = false;
    static inline std::string focusedWidget_;
};

bool hasLegacyFont(const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), "VNI-Times") != names.end();
}

// The text view holds "Xin chào 𝔸b", with "chào" (characters 4 to 7) in the font "VNI-Times".
TEST_F(AtSpiFocusedTextFontTest, readsTheFontBeforeTheCaretInAGtkTextView) {
    struct Case {
        int start, end;
        bool legacy;
    };
    for (Case c : {Case{8, 8, true}, Case{5, 8, true}, Case{4, 4, false}, Case{0, 0, false},
                   Case{11, 11, false}, Case{7, 7, true}}) {
        focus("view " + std::to_string(c.start) + " " + std::to_string(c.end));
        std::vector<std::string> names = font().namesBeforeCursor();
        EXPECT_EQ(hasLegacyFont(names), c.legacy) << c.start << "-" << c.end;
        if (c.legacy) {
            EXPECT_EQ(names, std::vector<std::string>{"VNI-Times"});
        }
    }
}

// Text without a font of its own is in the widget's font, which counts as the font of the text; with
// nothing before the caret, it is the font the next character takes.
TEST_F(AtSpiFocusedTextFontTest, aPlainFieldGivesItsWidgetFontAndAFieldWithoutTextNone) {
    focus("entry");
    std::vector<std::string> plain = font().namesBeforeCursor();
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_FALSE(hasLegacyFont(plain));
    focus("styled");
    EXPECT_EQ(font().namesBeforeCursor(), std::vector<std::string>{"VNI-Avo"});
    focus("empty");
    EXPECT_EQ(font().namesBeforeCursor(), std::vector<std::string>{"VNI-Avo"});
    focus("button");
    EXPECT_TRUE(focused());
    EXPECT_TRUE(font().namesBeforeCursor().empty());
}

// Started while a field has the focus, it finds that field without waiting for a focus event.
TEST_F(AtSpiFocusedTextFontTest, findsTheFocusThatWasThereBeforeItStarted) {
    focus("view 8 8");
    AtSpiFocus late;
    ASSERT_TRUE(late.isConnected());
    EXPECT_EQ(AtSpiFocusedTextFont(late).namesBeforeCursor(), std::vector<std::string>{"VNI-Times"});
}

// A client that does not answer costs the messaging timeout at most; the field it answered for last
// keeps its font meanwhile, and it answers again later.
TEST_F(AtSpiFocusedTextFontTest, aFieldThatDoesNotAnswerInTimeKeepsTheFontItLastHad) {
    focus("view 8 8");
    ASSERT_EQ(font().namesBeforeCursor(), std::vector<std::string>{"VNI-Times"});
    client_->pause();
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> names = font().namesBeforeCursor();
    auto elapsed = std::chrono::steady_clock::now() - start;
    AtSpiFocus fresh; // no answer of its own yet
    std::vector<std::string> none = AtSpiFocusedTextFont(fresh).namesBeforeCursor();
    client_->resume();
    EXPECT_EQ(names, std::vector<std::string>{"VNI-Times"});
    EXPECT_TRUE(none.empty());
    // Far below AT-SPI's own timeout of 800 ms for one call.
    EXPECT_LT(elapsed, 300ms);
    focus("view 4 4");
    EXPECT_TRUE(testing::runMainLoopUntil(
        [&] { return font().namesBeforeCursor().size() == 1 && !hasLegacyFont(font().namesBeforeCursor()); },
        5s));
}

// AT-SPI ends a process that connects without a bus; without one, nothing is focused instead.
// Run in a fresh process of its own, since AT-SPI keeps its connection for the life of a process.
TEST(AtSpiFocusWithoutBus, knowsNoFocusAndNoFont) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "brelin-nobus-XXXXXX").string();
            ::setenv("XDG_RUNTIME_DIR", ::mkdtemp(pattern.data()), 1);
            for (const char* name :
                 {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
                ::unsetenv(name);
            AtSpiFocus focus;
            bool refused = !focus.isConnected() && AtSpiFocusedTextFont(focus).namesBeforeCursor().empty();
            ::rmdir(pattern.c_str());
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace brelin
