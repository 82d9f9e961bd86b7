// The same typing in every kind of client the input frameworks serve: each edits in its own style,
// and the user sees the same text in all of them.
#include "DesktopScenario.h"

#include <functional>

namespace brelin {
namespace {

// One row of the table that EveryClient runs over. The name becomes part of the test's name, so it
// must be unique and hold letters, digits and underscores only. The client comes from a function
// so that each test builds its own.
struct Client {
    const char* name;
    SimulatedClient (*make)();
    EditingStyle style;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Client. Without it a failing test would print the struct as raw bytes.
void PrintTo(const Client& client, std::ostream* os) {
    *os << client.name;
}

const Client clients[] = {
    {"Gtk3", SimulatedClient::gtk3, EditingStyle::inPlace},
    {"Gtk4", SimulatedClient::gtk4, EditingStyle::inPlace},
    {"Gtk4ThroughFcitx5", SimulatedClient::fcitx5Gtk4, EditingStyle::preedit},
    {"Qt", SimulatedClient::qt, EditingStyle::inPlace},
    {"WaylandBehindGnomeShell", SimulatedClient::gnomeShell, EditingStyle::inPlace},
    {"Chromium", SimulatedClient::chromium, EditingStyle::preedit},
    {"TerminalOverXim", SimulatedClient::xim, EditingStyle::preedit},
};

// Runs each TEST_P below once for every row of the table, with an editor of that row's client in
// front and the application already started.
class EveryClient : public DesktopScenario, public testing::WithParamInterface<Client> {
protected:
    // The field is activated first because launch() brings Notes to the front when nothing else is
    // there.
    void SetUp() override {
        desktop.activate(field);
        launch();
    }
    // Control goes down first, Shift joins it, then both are let go. No test here sets a chord, so
    // they rely on Control + Shift being the standard mode switch.
    void chord() {
        desktop.holdModifiers(ChordModifiers::control);
        desktop.holdModifiers(ChordModifiers{ChordModifiers::control, ChordModifiers::shift});
        desktop.releaseModifiers();
    }

    // Set up after the base class has built the desktop and before SetUp() activates it.
    // GetParam() can already be used at this point.
    SimulatedApplication& field =
        desktop.launch("org.example.Editor", "Editor", FontFace::named("Sans"), GetParam().make());
};

// Tone keys may come last in a word: in "dduwowcj" the dd gives đ, uwow gives ươ and the final j
// puts the dot under the ơ, "được". The closing full stop ends the last word, so even a composing
// client has nothing left in its preedit.
TEST_P(EveryClient, typesATelexSentenceInItsOwnStyle) {
    desktop.type(
        "Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam, dduwowcj vieets bawngf chuwx Quoocs ngwx.");
    EXPECT_EQ(shown(), "Tiếng Việt là ngôn ngữ của người Việt Nam, được viết bằng chữ Quốc ngữ.");
    EXPECT_EQ(app->keyboard().tap().editingStyle(), GetParam().style);
    EXPECT_EQ(field.field.preedit(), "");
}

// The method changes after the application has started, so this also shows that a running keyboard
// follows the preference. In "ngu7o7i2" each 7 adds a horn and the 2 a grave: "người".
TEST_P(EveryClient, typesAVniSentence) {
    preferences.setMethod(InputMethod::vni);
    desktop.type("Tie61ng Vie65t la2 ngo6n ngu74 cu3a ngu7o7i2 Vie65t Nam.");
    EXPECT_EQ(shown(), "Tiếng Việt là ngôn ngữ của người Việt Nam.");
}

// Delete takes the space and opens "việt" again with its keys, so the s swaps the dot below for an
// acute, "viết", where a closed word would just get a letter s.
TEST_P(EveryClient, deleteBackwardOverTheSpaceReopensAWordAfterAccentedText) {
    desktop.type("ddaay vieetj ");
    desktop.pressDelete();
    desktop.type("s");
    EXPECT_EQ(shown(), "đây viết");
    desktop.type(" nhaa"); // a letter deleted inside a word
    // "nhaa" shows as "nhâ", two keys for one character. One Delete takes the whole â and leaves
    // "nh", to which "es" adds é.
    desktop.pressDelete();
    desktop.type("es");
    EXPECT_EQ(shown(), "đây viết nhé");
}

// Only the open word goes back to its keys; "đây", ended by the space, keeps its accents.
TEST_P(EveryClient, escapeBringsBackTheKeys) {
    desktop.type("ddaay vieetj");
    desktop.pressEscape();
    EXPECT_EQ(shown(), "đây vieetj");
    desktop.type(" nam");
    EXPECT_EQ(shown(), "đây vieetj nam");
}

// Nothing is waited for between the chord and the next key, so a switch that took effect late
// would turn up as lost or wrongly converted letters.
TEST_P(EveryClient, keysTypedRightAfterTheModeChordAreAllKept) {
    desktop.type("vieetj ");
    chord();
    desktop.type("abc");
    EXPECT_EQ(shown(), "việt abc");
    chord();
    desktop.type(" ddi");
    EXPECT_EQ(shown(), "việt abc đi");
}

// In Vietnamese the j would make "việt". After the chord it is a plain letter, and the empty
// preedit shows that a composing client was given "viêt" as committed text.
TEST_P(EveryClient, aChordInTheMiddleOfAWordLeavesItAsShown) {
    desktop.type("vieet");
    chord();
    desktop.type("j");
    EXPECT_EQ(shown(), "viêtj");
    EXPECT_EQ(field.field.preedit(), "");
}

// The field turns secure after it was activated, so the keyboard has to notice the change in a
// field already in use. No edits at all are expected, even from GTK 4, where plain letters are
// otherwise committed by the engine.
TEST_P(EveryClient, aPasswordFieldGetsEveryKeyUntouched) {
    field.client.facts.isSecure = true;
    desktop.type("vieetj w");
    EXPECT_EQ(shown(), "vieetj w");
    EXPECT_EQ(edits(), std::vector<std::string>{});
}

// The caret jumps to the start, so the j lands before "xin". Had the word stayed open, the j would
// have been taken as its tone and edited the wrong place.
TEST_P(EveryClient, aClickEndsTheWordWhereverItMovesTheCaret) {
    desktop.type("xin vieet");
    desktop.click(PointerButton::left, 0);
    desktop.type("j");
    EXPECT_EQ(shown(), "jxin viêt");
}

// The last argument ends each test's name with its client, as in
// Typing/EveryClient.typesAVniSentence/Gtk3, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Typing, EveryClient, testing::ValuesIn(clients),
                         [](const auto& info) { return std::string(info.param.name); });

using Clients = DesktopScenario;

// A field that only shows the bullets of hidden text is a password field, whatever it says.
TEST_F(Clients, aFieldOfHiddenTextGetsEveryKeyUntouched) {
    SimulatedClient hidden = SimulatedClient::gnomeShell();
    hidden.hidesText = true;
    auto& dialog = desktop.launch("zenity", "Zenity", FontFace::named("Sans"), hidden);
    desktop.activate(dialog);
    launch();
    desktop.type("w");
    EXPECT_EQ(shown(), "ư"); // nothing hidden is there yet
    dialog.field.setText("");
    // The a types as itself either way; the w is the test. With one hidden character now in the
    // field, "aw" must stay as typed and not become "ă".
    desktop.type("aw");
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "awvieetj");
}

TEST_F(Clients, aClientThatReportsBytesGetsItsWordReopenedAndDeletionsInScalars) {
    auto& editor = desktop.launch("org.gnome.TextEditor", "Text Editor", FontFace::named("Sans"),
                                  SimulatedClient::gnomeShell());
    desktop.activate(editor);
    launch();
    desktop.type("ddaay vieetj ");
    desktop.pressDelete();
    // Called to drop the edits made so far, so that the check below sees those of the s alone.
    edits();
    desktop.type("s");
    // "ệt" is two scalars but four bytes in UTF-8 (three for ệ, one for t), so a count taken in
    // bytes would delete too much.
    EXPECT_EQ(edits(), (std::vector<std::string>{"-2", "+ết"}));
    EXPECT_EQ(shown(), "đây viết");
}

// GTK 4, LibreOffice and clients that say so (fcitx5's toolkit modules) apply a key they were told to
// handle after the edits that follow it, so every key that types text is committed by the engine
// there (GTK 4 even reorders such keys among each other, so there in English too); GTK 3 gets them
// back as keys.
TEST_F(Clients, keysThatNeedNoCorrectionPassAsKeysExceptWherePassingReordersThem) {
    SimulatedClient writer = SimulatedClient::gtk3();
    // The same client as gtk3 except for its program name, so a different result for it comes from
    // that name alone.
    writer.facts.program = "soffice";
    auto& gtk3 = desktop.launch("org.example.Gtk3", "Gtk3", FontFace::named("Sans"), SimulatedClient::gtk3());
    auto& gtk4 = desktop.launch("org.example.Gtk4", "Gtk4", FontFace::named("Sans"), SimulatedClient::gtk4());
    auto& office = desktop.launch("org.libreoffice", "Writer", FontFace::named("Sans"), writer);
    SimulatedClient late = SimulatedClient::gtk3();
    late.facts.appliesPassedKeysLate = true;
    auto& lateKeys = desktop.launch("org.example.Late", "Late", FontFace::named("Sans"), late);
    launch();
    struct Case {
        SimulatedApplication& application;
        bool typesVietnamese;
        std::vector<std::string> edits;
    };
    for (const Case& c :
         {Case{gtk3, true, {}}, Case{gtk3, false, {}}, Case{gtk4, true, {"+a", "+b"}},
          Case{gtk4, false, {"+a", "+b"}}, Case{office, true, {"+a", "+b"}}, Case{office, false, {}},
          Case{lateKeys, true, {"+a", "+b"}}, Case{lateKeys, false, {}}}) {
        preferences.setTypesVietnamese(c.typesVietnamese);
        desktop.activate(c.application);
        c.application.field.setText("");
        desktop.type("ab");
        // The field reads "ab" in all eight cases, so only the edits tell a committed letter from
        // a passed key. Reading them also empties the list for the next case.
        EXPECT_EQ(edits(), c.edits) << c.application.info.localizedName.value_or("") << c.typesVietnamese;
        EXPECT_EQ(c.application.field.text(), "ab");
    }
}

TEST_F(Clients, aReturnAfterAnExpansionComesAfterItInEveryClient) {
    preferences.setShortcuts({{Uuid::random(), "vn", "Việt Nam"}});
    for (SimulatedClient (*make)() :
         {SimulatedClient::gtk3, SimulatedClient::gtk4, SimulatedClient::chromium, SimulatedClient::xim}) {
        auto& editor = desktop.launch("org.example.Editor", "Editor", FontFace::named("Sans"), make());
        desktop.activate(editor);
        // The application starts once, for the first client; the later editors are opened while it
        // runs.
        if (!app)
            launch();
        // The Return leaves no character in the simulated field, so what can be compared is the
        // whole expansion followed by "ok".
        desktop.type("vn\rok");
        EXPECT_EQ(editor.field.text(), "Việt Namok");
    }
}

// Composed text stays underlined until the word ends; a finished word stays composed, space and
// all, for one more key.
TEST_F(Clients, aComposingClientSeesTheOpenWordAsComposedText) {
    auto& browser =
        desktop.launch("chromium", "Chromium", FontFace::named("Sans"), SimulatedClient::chromium());
    desktop.activate(browser);
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(browser.field.preedit(), "việt");
    EXPECT_EQ(browser.field.committedText(), "");
    desktop.type(" ");
    EXPECT_EQ(browser.field.preedit(), "việt ");
    desktop.type("n");
    EXPECT_EQ(browser.field.committedText(), "việt ");
    EXPECT_EQ(browser.field.preedit(), "n");
    // Unlike the space, the comma is not held back: "n" and the comma are committed by the same
    // key.
    desktop.type(",");
    EXPECT_EQ(browser.field.committedText(), "việt n,");
    EXPECT_EQ(browser.field.preedit(), "");
}

TEST_F(Clients, aComposingAddressBarKeepsItsSuggestionOutOfTheWord) {
    auto& browser =
        desktop.launch("chromium", "Chromium", FontFace::named("Sans"), SimulatedClient::chromium());
    // The suggestion begins with "vi", as the word does, so the address bar can complete it while
    // the word is still being composed.
    browser.field.setSuggestions({"vietnamnet.vn"});
    desktop.activate(browser);
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "việt");
    desktop.type(" nam");
    EXPECT_EQ(shown(), "việt nam");
}

} // namespace
} // namespace brelin
