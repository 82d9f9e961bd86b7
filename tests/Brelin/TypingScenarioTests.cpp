/*
 * Types keys into a simulated desktop and compares the text an application ends up with, so the
 * path from key press to edited field is tested as a whole. The tests set up a front application
 * and preferences, call launch(), type, and read the field back through shown() or directly from
 * the field. One group varies the browser and the way edits reach it, one the font before the
 * caret and the encoding chosen from it, and the last the events that end a word.
 */
#include "DesktopScenario.h"

#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/Unicode.h"

namespace brelin {
namespace {

using Typing = DesktopScenario;

// In Telex "ee" gives "ê" and a later "j" puts the dot below on the word's vowel, so the "j" typed
// after "t" still changes a letter two places back.
TEST_F(Typing, telexKeysBecomeVietnameseInAPlainApplication) {
    launch();
    desktop.type("vieetj nam");
    EXPECT_EQ(shown(), "việt nam");
}

TEST_F(Typing, deleteAfterTheSpaceReopensTheWord) {
    launch();
    desktop.type("vieet ");
    // This takes away the space, leaving "viêt" before the caret; the "j" that follows must mark
    // that word although it had been finished.
    desktop.pressDelete();
    desktop.type("j");
    EXPECT_EQ(shown(), "việt");
}

TEST_F(Typing, escapeBringsBackTheKeysUnlessThatIsSwitchedOff) {
    launch();
    desktop.type("vieetj");
    desktop.pressEscape();
    EXPECT_EQ(shown(), "vieetj");

    preferences.setRestoresKeysOnEscape(false);
    // Empties the field, so that the second expected text holds nothing left from the first half.
    notes.field.setText("");
    desktop.type("vieetj");
    desktop.pressEscape(); // an ordinary key now: the word stays
    EXPECT_EQ(shown(), "việt");
}

TEST_F(Typing, shiftTypesCapitalsNormally) {
    launch();
    desktop.type("Vieetj VIEETJ");
    EXPECT_EQ(shown(), "Việt VIỆT");
}

// An address bar that completes what is typed, in browsers of every kind of client.
struct AddressBar {
    const char* name;
    const char* bundleIdentifier;
    // A function, called inside the test, so that the table holds no client object.
    SimulatedClient (*client)();
    EditingChoice choice;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing parameter with it instead
// of dumping the struct's bytes.
void PrintTo(const AddressBar& bar, std::ostream* os) {
    *os << bar.name;
}

// DesktopScenario is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class AutocompletingAddressBar : public DesktopScenario, public testing::WithParamInterface<AddressBar> {};

TEST_P(AutocompletingAddressBar, neverTakesTheCompletionForTheWord) {
    auto& browser = desktop.launch(GetParam().bundleIdentifier, GetParam().name, FontFace::named("Sans"),
                                   GetParam().client());
    // Both suggestions start with "d", so there is a completion to get in the way as soon as the
    // first key of "ddi" is typed.
    browser.field.setSuggestions({"docs.google.com", "dantri.com.vn"});
    preferences.setEditingChoices({{GetParam().bundleIdentifier, GetParam().choice}});
    desktop.activate(browser);
    launch();
    desktop.type("ddi");
    EXPECT_EQ(shown(), GetParam().expected);
}

// In the last case the field holds "d" with "ocs.google.com" completed behind it when the second
// "d" comes. The one backspace meant for "d" removes the completion, "đ" is put after the
// remaining "d", and "i" makes it "dđi".
INSTANTIATE_TEST_SUITE_P(
    Typing, AutocompletingAddressBar,
    testing::Values(AddressBar{"ChromiumComposing", "chromium", SimulatedClient::chromium,
                               EditingChoice::automatic, "đi"},
                    AddressBar{"EditingInPlace", "firefox", SimulatedClient::gtk3, EditingChoice::automatic,
                               "đi"},
                    AddressBar{"ChromeByKeys", "com.google.Chrome", SimulatedClient::chromium,
                               EditingChoice::inPlace, "đi"},
                    AddressBar{"CocCocByKeys", "com.coccoc.Coccoc.beta", SimulatedClient::chromium,
                               EditingChoice::inPlace, "đi"},
                    // With plain backspaces the first one takes the completion and the letter stays.
                    AddressBar{"OtherBrowserByKeys", "org.example.Browser", SimulatedClient::chromium,
                               EditingChoice::inPlace, "dđi"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys sent to a browser's address bar select before they delete, so that its completion goes first:
// where the user asks for edits in place in a browser that cannot delete around the caret.
TEST_F(Typing, keysSentToAChromeFamilyBrowserSelectBeforeTheyDelete) {
    auto& chrome = desktop.launch("com.google.Chrome.canary", "Google Chrome Canary",
                                  FontFace::named("Arial"), SimulatedClient::chromium());
    preferences.setEditingChoices({{"com.google.Chrome.canary", EditingChoice::inPlace}});
    desktop.activate(chrome);
    launch();
    desktop.type("vieet");
    // The result is dropped on purpose: reading the edits here keeps those of "vieet" out of the
    // list compared below.
    edits();
    desktop.type("j");
    // "viêt" and "việt" share "vi", so two letters must go. Shift+Left selects the "t", the first
    // BackSpace deletes that selection, the second deletes "ê", and "ệt" is inserted.
    EXPECT_EQ(edits(), (std::vector<std::string>{"<Shift+Left>", "<BackSpace>", "<BackSpace>", "+ệt"}));
    EXPECT_EQ(shown(), "việt");
}

class FontAtCaret : public DesktopScenario {
protected:
    // An application whose text before the caret is in a VNI font.
    SimulatedApplication& launchWithVniText(std::string bundleIdentifier) {
        auto& application = desktop.launch(std::move(bundleIdentifier), "Word");
        application.field.append("Xin ", FontFace::named("VNI-Times"));
        desktop.activate(application);
        return application;
    }
    // "Xin " stays outside encode() because the field was given it as it stands; only the typed
    // word passes through the encoding.
    std::string vni(std::string_view text) { return "Xin " + encode(OutputEncoding::vniWindows, text); }
};

TEST_F(FontAtCaret, aVniFontBeforeTheCaretGivesVniWindowsText) {
    launchWithVniText("com.microsoft.Word");
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), vni("việt"));
    // Guards the check above, which would also pass if encode() returned its text unchanged.
    EXPECT_NE(shown(), "Xin việt");
}

TEST_F(FontAtCaret, theOwnWindowAndBrowsersNeverReadFonts) {
    for (SimulatedApplication* application :
         {&launchWithVniText("com.google.Chrome"), &desktop.ownApplication()}) {
        // launchWithVniText() has already put "Xin " into the browser's field; clearing it lets
        // both applications start from the same text.
        application->field.setText("");
        application->field.append("Xin ", FontFace::named("VNI-Times"));
        desktop.activate(*application);
        // The first pass launches, and the second goes on with the same instance, so the change of
        // application happens while it is running.
        if (!app)
            launch();
        desktop.type("vieetj ");
        EXPECT_EQ(application->field.text(), "Xin việt ");
    }
    // The text alone would not show a font query whose answer was ignored, so the requests are
    // counted over both passes.
    EXPECT_EQ(desktop.focusedTextFont().requestCount(), 0);
}

TEST_F(FontAtCaret, aFixedEncodingForTheApplicationWins) {
    launchWithVniText("com.microsoft.Word");
    preferences.setEncodingChoices({{"com.microsoft.Word", EncodingChoice::unicode}});
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "Xin việt");
    EXPECT_EQ(desktop.focusedTextFont().requestCount(), 0);

    // The field of this application is empty, so no VNI font stands before the caret and the VNI
    // text can come only from the choice set for it.
    auto& pages = desktop.launch("com.apple.Pages", "Pages");
    desktop.activate(pages);
    preferences.setEncodingChoices({{"com.apple.Pages", EncodingChoice::vniWindows}});
    desktop.type("vieetj");
    EXPECT_EQ(pages.field.text(), encode(OutputEncoding::vniWindows, "việt"));
}

TEST_F(FontAtCaret, anUnansweredQueryFallsBackToTheDefaultEncoding) {
    auto& word = launchWithVniText("com.microsoft.Word");
    // Set before the first key, so that the font query for this word gets no answer.
    word.access = FocusAccess::timesOut;
    preferences.setDefaultEncoding(OutputEncoding::vniWindows);
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), vni("việt"));
    word.access = FocusAccess::answers;
    word.field.setText("");
    word.field.append("Xin ", FontFace::named("Times New Roman"));
    // The leading space ends the word typed before the field was replaced. It also follows the
    // space of "Xin ", which is why two spaces are expected.
    desktop.type(" vieetj"); // a known font that is not VNI gives Unicode, whatever the default
    EXPECT_EQ(shown(), "Xin  việt");
}

// Each of these leaves the word: the next key starts afresh, so "j" no longer marks "viêt".
struct Interruption {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*act)(SimulatedDesktop&);
    const char* expected;
};

void PrintTo(const Interruption& interruption, std::ostream* os) {
    *os << interruption.name;
}

class EngineReset : public DesktopScenario, public testing::WithParamInterface<Interruption> {};

TEST_P(EngineReset, startsTheNextKeyAfresh) {
    launch();
    desktop.type("vieet");
    GetParam().act(desktop);
    desktop.type("j");
    EXPECT_EQ(shown(), GetParam().expected);
}

// The Alt case types a letter of its own, hence "viêtåj". The last case does nothing and expects
// "việt", which shows that it is the interruption that stops "j" from marking the word in the
// others.
INSTANTIATE_TEST_SUITE_P(
    Typing, EngineReset,
    testing::Values(
        Interruption{"Super", [](SimulatedDesktop& d) { d.press('a', ChordModifiers::command, "a"); },
                     "viêtj"},
        Interruption{"Control", [](SimulatedDesktop& d) { d.press('a', ChordModifiers::control, "a"); },
                     "viêtj"},
        Interruption{"Alt", [](SimulatedDesktop& d) { d.press(0xe5, ChordModifiers::option, "å"); },
                     "viêtåj"},
        Interruption{"LeftClick", [](SimulatedDesktop& d) { d.click(PointerButton::left); }, "viêtj"},
        Interruption{"RightClick", [](SimulatedDesktop& d) { d.click(PointerButton::right); }, "viêtj"},
        Interruption{"OtherClick", [](SimulatedDesktop& d) { d.click(PointerButton::other); }, "viêtj"},
        Interruption{"KeyWithoutText", [](SimulatedDesktop& d) { d.press(keysyms::right, {}, ""); }, "viêtj"},
        Interruption{"ActivationOfAnotherApplication",
                     [](SimulatedDesktop& d) {
                         // Remembered before the other application comes to the front, so that it
                         // can be activated again and "j" lands behind the same "viêt".
                         auto front = d.frontmost();
                         d.activate(d.launch("com.apple.TextEdit"));
                         d.activate(*front);
                     },
                     "viêtj"},
        Interruption{"Nothing", [](SimulatedDesktop&) {}, "việt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brelin
