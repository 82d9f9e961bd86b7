#include "Brelin/Core/FocusedTextFont.h"
#include "Brelin/Linux/AtSpiTextAccess.h"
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

// Forwards the text queries as the desktop backend does; trust is not the object of these tests.
class AtSpiAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() override { return true; }
    bool isProcessTrustedPrompting() override { return true; }
    AccessibilityElement systemWideElement() override { return access.systemWideElement(); }
    void setMessagingTimeout(AccessibilityElement element, double seconds) override {
        access.setMessagingTimeout(element, seconds);
    }
    AccessibilityResult copyAttributeValue(AccessibilityElement element,
                                           std::string_view attribute) override {
        return access.copyAttributeValue(element, attribute);
    }
    AccessibilityResult copyParameterizedAttributeValue(AccessibilityElement element,
                                                        std::string_view attribute,
                                                        const AccessibilityValue& parameter) override {
        return access.copyParameterizedAttributeValue(element, attribute, parameter);
    }

    AtSpiTextAccess access;
};

// One private session, one AT-SPI connection and one GTK window for the whole suite: AT-SPI connects
// a process to one bus for its life.
class AtSpiTextAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            session_ = new EnteredDesktop(
                {.framework = DesktopOptions::InputFramework::none, .accessibility = true});
        } catch (const std::exception& error) {
            failure_ = error.what();
            return;
        }
        accessibility_ = new AtSpiAccessibility;
        // The client's own leaks are GTK's, not ours.
        client_ = new LineProcess({BRELIN_GTK_TEXT_CLIENT},
                                  session_->desktop.environment().with({{"ASAN_OPTIONS", "detect_leaks=0"}}));
        clientReady_ = client_->readLine(10s) == "ready";
    }
    static void TearDownTestSuite() {
        delete client_;
        delete accessibility_;
        delete session_;
    }
    void SetUp() override {
        ASSERT_EQ(failure_, "");
        ASSERT_TRUE(accessibility_->access.isConnected()) << "no accessibility bus";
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
            std::optional<AccessibilityElement> before = focusedElement();
            ASSERT_TRUE(tell(command)) << command;
            if (!moves || testing::runMainLoopUntil(
                              [&] {
                                  std::optional<AccessibilityElement> now = focusedElement();
                                  return now && now != before;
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
    AtSpiTextAccess& access() { return accessibility_->access; }
    std::optional<AccessibilityElement> focusedElement() {
        AccessibilityResult value =
            access().copyAttributeValue(access().systemWideElement(), accessibilityNames::focusedUIElement);
        if (!value || !std::holds_alternative<AccessibilityElement>(*value))
            return std::nullopt;
        return std::get<AccessibilityElement>(*value);
    }

    static inline EnteredDesktop* session_ = nullptr;
    static inline std::string failure_;
    static inline AtSpiAccessibility* accessibility_ = nullptr;
    static inline LineProcess* client_ = nullptr;
    static inline bool clientReady_ = false;
    static inline std::string focusedWidget_;
};

bool hasLegacyFont(const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), "VNI-Times") != names.end();
}

// The text view holds "Xin chào 𝔸b", with "chào" (characters 4 to 7) in the font "VNI-Times".
TEST_F(AtSpiTextAccessTest, readsTheFontBeforeTheCaretInAGtkTextView) {
    struct Case {
        int start, end;
        bool legacy;
    };
    FocusedTextFont font(*accessibility_);
    for (Case c : {Case{8, 8, true}, Case{5, 8, true}, Case{4, 4, false}, Case{0, 0, false},
                   Case{11, 11, false}, Case{7, 7, true}}) {
        focus("view " + std::to_string(c.start) + " " + std::to_string(c.end));
        std::vector<std::string> names = font.namesBeforeCursor();
        EXPECT_EQ(hasLegacyFont(names), c.legacy) << c.start << "-" << c.end;
        if (c.legacy) {
            EXPECT_EQ(names, std::vector<std::string>{"VNI-Times"});
        }
    }
}

TEST_F(AtSpiTextAccessTest, countsTheRangeInUtf16CodeUnits) {
    struct Case {
        int start, end;
        TextRange expected;
    };
    for (Case c : {Case{10, 10, {11, 0}}, Case{11, 11, {12, 0}}, Case{9, 11, {9, 3}}, Case{2, 6, {2, 4}}}) {
        focus("view " + std::to_string(c.start) + " " + std::to_string(c.end));
        std::optional<AccessibilityElement> element = focusedElement();
        ASSERT_TRUE(element);
        AccessibilityResult range =
            access().copyAttributeValue(*element, accessibilityNames::selectedTextRange);
        ASSERT_TRUE(range) << static_cast<int>(range.error());
        EXPECT_EQ(std::get<TextRange>(*range), c.expected) << c.start << "-" << c.end;
    }
    AccessibilityResult astral = access().copyParameterizedAttributeValue(
        *focusedElement(), accessibilityNames::attributedStringForRange, TextRange{8, 3});
    ASSERT_TRUE(astral);
    const auto& text = std::get<AttributedText>(*astral);
    EXPECT_EQ(text.length(), 3);
    std::u16string joined;
    for (const auto& run : text.runs)
        joined += run.text;
    EXPECT_EQ(joined, u" \U0001D538");
}

// Text without a font of its own is in the widget's font, which counts as the font of the text.
TEST_F(AtSpiTextAccessTest, aPlainFieldGivesItsWidgetFontAndAFieldWithoutTextNone) {
    FocusedTextFont font(*accessibility_);
    focus("entry");
    std::vector<std::string> plain = font.namesBeforeCursor();
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_FALSE(hasLegacyFont(plain));
    focus("styled");
    EXPECT_EQ(font.namesBeforeCursor(), std::vector<std::string>{"VNI-Avo"});
    focus("button");
    EXPECT_TRUE(focusedElement());
    EXPECT_TRUE(font.namesBeforeCursor().empty());
}

TEST_F(AtSpiTextAccessTest, badRequestsAreErrors) {
    focus("view 3 3");
    std::optional<AccessibilityElement> element = focusedElement();
    ASSERT_TRUE(element);
    auto systemWide = access().systemWideElement();
    EXPECT_EQ(access().copyAttributeValue(systemWide, "AXRole").error(),
              AccessibilityError::attributeUnsupported);
    EXPECT_EQ(access().copyAttributeValue({9999}, accessibilityNames::selectedTextRange).error(),
              AccessibilityError::invalidElement);
    EXPECT_EQ(access().copyAttributeValue(*element, "AXValue").error(),
              AccessibilityError::attributeUnsupported);
    auto range = [&](AccessibilityValue parameter) {
        return access().copyParameterizedAttributeValue(
            *element, accessibilityNames::attributedStringForRange, parameter);
    };
    EXPECT_EQ(range(std::string("0")).error(), AccessibilityError::illegalArgument);
    EXPECT_EQ(range(TextRange{-1, 1}).error(), AccessibilityError::illegalArgument);
    EXPECT_EQ(range(TextRange{12, 1}).error(), AccessibilityError::illegalArgument); // past the end
    EXPECT_EQ(range(TextRange{0, 0}).value(), AccessibilityValue(AttributedText{}));
}

// Started while a field has the focus, it finds that field without waiting for a focus event.
TEST_F(AtSpiTextAccessTest, findsTheFocusThatWasThereBeforeItStarted) {
    focus("view 8 8");
    AtSpiAccessibility late;
    ASSERT_TRUE(late.access.isConnected());
    EXPECT_EQ(FocusedTextFont(late).namesBeforeCursor(), std::vector<std::string>{"VNI-Times"});
}

// A client that does not answer costs the messaging timeout per request, and answers again later.
TEST_F(AtSpiTextAccessTest, anApplicationThatDoesNotAnswerGivesNoNamesInTime) {
    FocusedTextFont font(*accessibility_);
    focus("view 8 8");
    ASSERT_EQ(font.namesBeforeCursor(), std::vector<std::string>{"VNI-Times"});
    client_->pause();
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> names = font.namesBeforeCursor();
    auto elapsed = std::chrono::steady_clock::now() - start;
    client_->resume();
    EXPECT_TRUE(names.empty());
    // Three requests of 50 ms at most, far below AT-SPI's own timeout of 800 ms for one.
    EXPECT_LT(elapsed, 600ms);
    EXPECT_TRUE(testing::runMainLoopUntil([&] { return !font.namesBeforeCursor().empty(); }, 5s));
}

// AT-SPI ends a process that connects without a bus; without one, every request is refused instead.
// Run in a fresh process of its own, since AT-SPI keeps its connection for the life of a process.
TEST(AtSpiTextAccessWithoutBus, refusesEveryRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "brelin-nobus-XXXXXX").string();
            ::setenv("XDG_RUNTIME_DIR", ::mkdtemp(pattern.data()), 1);
            for (const char* name :
                 {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
                ::unsetenv(name);
            AtSpiTextAccess access;
            AccessibilityResult focused =
                access.copyAttributeValue(access.systemWideElement(), accessibilityNames::focusedUIElement);
            bool refused =
                !access.isConnected() && !focused && focused.error() == AccessibilityError::apiDisabled;
            ::rmdir(pattern.c_str());
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace brelin
