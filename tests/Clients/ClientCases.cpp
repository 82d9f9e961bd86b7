// Brelin typing in applications nobody here wrote, each in a private desktop of its own started once
// for its cases: Chromium (a textarea, a contenteditable, the address bar with an inline
// suggestion), xterm over XIM, LibreOffice Writer (its default font, a VNI font with the font
// detection on, and its toolbar's font-name and find boxes), GNOME Text Editor and zenity on X11,
// and on GNOME Shell under Wayland a Wayland GTK entry, the GTK 4 editor, an Xwayland entry and a
// password dialog that only hides its text; and under fcitx5, with Brelin's addon installed where
// fcitx5 finds it, on X11 a GTK 3 (also in a VNI font), a GTK 4 and a Qt 6 entry and Chromium (its
// textarea and address bar) through fcitx5's toolkit modules, xterm over XIM and a password dialog,
// and on KWin under Wayland a Wayland GTK 3 entry, whose keys come from KWin's fake input through
// fcitx5 as KWin's input method. Each case asserts the text the user sees.
#include "BrelinEngine/TextConverter.h"
#include "tests/Clients/Fcitx5Environment.h"
#include "tests/Support/Clients/Chromium.h"
#include "tests/Support/Clients/LibreOfficeWriter.h"
#include "tests/Support/Clients/TestEntry.h"
#include "tests/Support/Clients/TextEditor.h"
#include "tests/Support/Clients/Xterm.h"
#include "tests/Support/Clients/ZenityPassword.h"
#include "tests/Support/PrivateDesktop.h"
#include "tests/Support/ScratchInstall.h"
#include "tests/Support/WaitUntil.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <thread>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;
using Display = DesktopOptions::Display;
using InputFramework = DesktopOptions::InputFramework;

constexpr const char* sentence = "Tiếng Việt là ngôn ngữ của người Việt Nam.";

enum class Kind {
    chromiumTextarea,
    chromiumContentEditable,
    chromiumAddressBar,
    xterm,
    writer,
    writerVni,
    textEditor,
    zenity,
    gnomeWaylandEntry,
    gnomeTextEditor,
    gnomeXwaylandEntry,
    gnomePassword,
    fcitx5Gtk3Entry,
    fcitx5Gtk4Entry,
    fcitx5QtEntry,
    fcitx5Xterm,
    fcitx5Password,
    fcitx5VniFontEntry,
    fcitx5ChromiumTextarea,
    fcitx5ChromiumAddressBar,
    fcitx5KwinWaylandEntry,
    fcitx5KwinVniFontEntry,
};

bool isGnome(Kind kind) {
    return kind >= Kind::gnomeWaylandEntry && kind <= Kind::gnomePassword;
}

bool isWriter(Kind kind) {
    return kind == Kind::writer || kind == Kind::writerVni;
}

bool isFcitx5(Kind kind) {
    return kind >= Kind::fcitx5Gtk3Entry;
}

bool isChromium(Kind kind) {
    return kind <= Kind::chromiumAddressBar || kind == Kind::fcitx5ChromiumTextarea ||
           kind == Kind::fcitx5ChromiumAddressBar;
}

// One desktop with Brelin as the current input method and one client, for a suite of cases.
struct ClientWorld {
    explicit ClientWorld(Kind kind) : kind(kind) {
        DesktopOptions options{.inputMethods = {"brelin"}};
        if (isGnome(kind) || isFcitx5(kind)) {
            // GNOME starts ibus-daemon itself, and fcitx5 loads the addon: both find Brelin where
            // it was installed.
            install = std::make_unique<ScratchInstall>(BRELIN_CMAKE, BRELIN_BUILD_DIR);
            if (!install->succeeded())
                throw std::runtime_error("cmake --install failed: " + install->output());
            options.installPrefix = install->prefix();
            // As a user's session that typed Vietnamese last: the shell selects Brelin as it starts.
            options.lastUsedInputMethod = "brelin";
        }
        if (isGnome(kind))
            options.display = Display::gnomeWayland;
        if (kind == Kind::fcitx5KwinWaylandEntry || kind == Kind::fcitx5KwinVniFontEntry)
            options.display = Display::kwinWayland;
        if (isFcitx5(kind)) {
            options.framework = InputFramework::fcitx5;
            options.frameworkEnvironment = fcitx5Environment();
        }
        // Without a window manager LibreOffice maps its window 24 by 28 pixels: no paragraph is laid
        // out, so its document shows AT-SPI no text, and the find bar keeps the focus on Escape.
        options.windowManager = isChromium(kind) || isWriter(kind);
        options.xim = kind == Kind::xterm;
        options.accessibility =
            isWriter(kind) || kind == Kind::fcitx5VniFontEntry || kind == Kind::fcitx5KwinVniFontEntry;
        desktop = std::make_unique<PrivateDesktop>(options);
        std::cout << "desktop started in " << desktop->startTime().count() << " ms\n";
        if (kind == Kind::writerVni &&
            brelin({"settings", "set", "detectsEncodingFromFont", "true"}).status != 0)
            throw std::runtime_error("brelin settings set failed");
        if (!isGnome(kind) && !isFcitx5(kind))
            desktop->start({BRELIN_BINARY, "app"});
        // fcitx5 selects an input method for the field that has the focus, and in a password field
        // keeps its keyboard: Brelin is selected in a plain entry shown first.
        if (kind == Kind::fcitx5Password)
            firstEntry = std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "x11");
        else if (isFcitx5(kind))
            client = makeClient();
        if (!desktop->selectInputMethod("brelin", 20s))
            throw std::runtime_error("Brelin never became the input method: " +
                                     desktop->log(isFcitx5(kind) ? "fcitx5" : "brelin"));
        if (!client)
            client = makeClient();
        if (isGnome(kind) && kind != Kind::gnomePassword)
            waitUntilBrelinTypes();
    }

    // On GNOME the shell starts Brelin's engine once it selected the source, and a field that shows
    // at once may get its first keys untouched for a while (seen on 2 cores: every key of a world's
    // first five seconds, in one start of five): the cases begin once a mark typed there comes out.
    void waitUntilBrelinTypes() {
        auto start = std::chrono::steady_clock::now();
        bool types = waitUntil(
            [&] {
                client->clear();
                desktop->keyboard().type("aa");
                return waitUntil([&] { return client->text() == "â"; }, 1s, 50ms);
            },
            30s, 200ms);
        client->clear();
        if (!types)
            throw std::runtime_error("Brelin never typed in the field");
        std::cout << "Brelin typed after "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           start)
                         .count()
                  << " ms\n";
    }

    std::unique_ptr<TextClient> makeClient() {
        switch (kind) {
        case Kind::chromiumTextarea:
        case Kind::chromiumContentEditable:
        case Kind::chromiumAddressBar:
        case Kind::fcitx5ChromiumTextarea:
        case Kind::fcitx5ChromiumAddressBar: {
            chromium = std::make_unique<Chromium>(*desktop);
            bool addressBar = kind == Kind::chromiumAddressBar || kind == Kind::fcitx5ChromiumAddressBar;
            if (addressBar)
                chromium->visitOften(chromium->localAddress("vietnam"));
            return chromium->client(addressBar                              ? Chromium::Field::addressBar
                                    : kind == Kind::chromiumContentEditable ? Chromium::Field::contentEditable
                                                                            : Chromium::Field::textarea);
        }
        case Kind::xterm:
        case Kind::fcitx5Xterm:
            return std::make_unique<Xterm>(*desktop);
        case Kind::writer:
        case Kind::writerVni: {
            auto writer = std::make_unique<LibreOfficeWriter>(*desktop);
            if (kind == Kind::writerVni)
                writer->useFont("VNI-Times");
            return writer;
        }
        case Kind::textEditor:
        case Kind::gnomeTextEditor:
            return std::make_unique<TextEditor>(*desktop);
        case Kind::zenity:
        case Kind::gnomePassword:
        case Kind::fcitx5Password:
            return std::make_unique<ZenityPassword>(*desktop);
        case Kind::gnomeWaylandEntry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "wayland");
        case Kind::gnomeXwaylandEntry:
        case Kind::fcitx5Gtk3Entry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "x11");
        case Kind::fcitx5KwinWaylandEntry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "wayland");
        case Kind::fcitx5VniFontEntry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "x11", "VNI-Times");
        case Kind::fcitx5KwinVniFontEntry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK3, "wayland", "VNI-Times");
        case Kind::fcitx5Gtk4Entry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_GTK4, "x11");
        case Kind::fcitx5QtEntry:
            return std::make_unique<TestEntry>(*desktop, BRELIN_CLIENT_QT, "x11");
        }
        return nullptr;
    }

    ProcessResult brelin(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         install ? (install->prefix() / "bin/brelin").string() : BRELIN_BINARY);
        return desktop->run(arguments);
    }

    // What the user means, as the client must show it: in VNI Windows where the text's font asks
    // for it (its characters are the encoding's bytes).
    std::string shown(const std::string& text) const {
        return kind == Kind::writerVni ? shownIn(TextEncoding::vniWindows, text) : text;
    }
    static std::string shownIn(TextEncoding encoding, const std::string& text) {
        return TextConverter::convert(text, TextEncoding::unicode, encoding);
    }

    Kind kind;
    std::unique_ptr<ScratchInstall> install;
    std::unique_ptr<PrivateDesktop> desktop;
    std::unique_ptr<Chromium> chromium;
    std::unique_ptr<TextClient> firstEntry;
    std::unique_ptr<TextClient> client;
};

template <Kind kind> struct ClientKind { static constexpr Kind value = kind; };

template <typename K> class BrelinIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            world_ = std::make_unique<ClientWorld>(K::value);
        } catch (const std::exception& error) {
            failure_ = error.what();
        }
    }
    static void TearDownTestSuite() { world_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(world_) << failure_;
        world_->client->clear();
    }

    Keyboard& keyboard() { return world_->desktop->keyboard(); }
    std::string text() { return world_->client->text(); }
    std::string shown(const std::string& text) { return world_->shown(text); }

    static inline std::unique_ptr<ClientWorld> world_;
    static inline std::string failure_;
};

using Kinds =
    ::testing::Types<ClientKind<Kind::chromiumTextarea>, ClientKind<Kind::chromiumContentEditable>,
                     ClientKind<Kind::chromiumAddressBar>, ClientKind<Kind::xterm>, ClientKind<Kind::writer>,
                     ClientKind<Kind::writerVni>, ClientKind<Kind::textEditor>,
                     ClientKind<Kind::gnomeWaylandEntry>, ClientKind<Kind::gnomeTextEditor>,
                     ClientKind<Kind::gnomeXwaylandEntry>, ClientKind<Kind::fcitx5Gtk3Entry>,
                     ClientKind<Kind::fcitx5Gtk4Entry>, ClientKind<Kind::fcitx5QtEntry>,
                     ClientKind<Kind::fcitx5Xterm>, ClientKind<Kind::fcitx5ChromiumTextarea>,
                     ClientKind<Kind::fcitx5ChromiumAddressBar>, ClientKind<Kind::fcitx5KwinWaylandEntry>>;
using PasswordKinds = ::testing::Types<ClientKind<Kind::zenity>, ClientKind<Kind::gnomePassword>,
                                       ClientKind<Kind::fcitx5Password>>;

class KindNames {
public:
    template <typename K> static std::string GetName(int) {
        constexpr const char* names[] = {"ChromiumTextarea",
                                         "ChromiumContentEditable",
                                         "ChromiumAddressBar",
                                         "XtermOverXim",
                                         "LibreOfficeWriter",
                                         "LibreOfficeWriterVniFont",
                                         "TextEditorX11",
                                         "ZenityPasswordX11",
                                         "GnomeWaylandGtk3Entry",
                                         "GnomeTextEditor",
                                         "GnomeXwaylandEntry",
                                         "GnomeZenityPassword",
                                         "Fcitx5Gtk3Entry",
                                         "Fcitx5Gtk4Entry",
                                         "Fcitx5QtEntry",
                                         "Fcitx5XtermOverXim",
                                         "Fcitx5ZenityPassword",
                                         "Fcitx5VniFontGtk3Entry",
                                         "Fcitx5ChromiumTextarea",
                                         "Fcitx5ChromiumAddressBar",
                                         "Fcitx5KwinWaylandGtk3Entry",
                                         "Fcitx5KwinVniFontGtk3Entry"};
        return names[static_cast<int>(K::value)];
    }
};

TYPED_TEST_SUITE(BrelinIn, Kinds, KindNames);

TYPED_TEST(BrelinIn, ATelexSentence) {
    this->keyboard().type("Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam.");
    EXPECT_EQ(this->text(), this->shown(sentence));
}

TYPED_TEST(BrelinIn, AVniSentence) {
    ASSERT_EQ(this->world_->brelin({"settings", "set", "inputMethod", "vni"}).status, 0);
    std::this_thread::sleep_for(300ms);
    this->keyboard().type("Tie61ng Vie65t la2 ngo6n ngu74 cu3a ngu7o7i2 Vie65t Nam.");
    std::string typed = this->text();
    ASSERT_EQ(this->world_->brelin({"settings", "set", "inputMethod", "telex"}).status, 0);
    EXPECT_EQ(typed, this->shown(sentence));
}

// Delete-backward over the space after accented text reopens the word for its tone. The word is
// ended, so that a client where it is being composed shows it in its text too.
// The sentences start with a capital, as LibreOffice would make them.
TYPED_TEST(BrelinIn, DeleteBackwardReopensAWordAfterAccentedText) {
    this->keyboard().type("Ddaay vieetj ");
    this->keyboard().key("BackSpace");
    this->keyboard().type("s.");
    EXPECT_EQ(this->text(), this->shown("Đây viết."));
}

TYPED_TEST(BrelinIn, EscapeBringsBackTheKeys) {
    this->keyboard().type("Vieetj");
    this->keyboard().key("Escape");
    EXPECT_EQ(this->text(), "Vieetj");
}

// Keys typed right after the mode chord (Control+Shift pressed and released) are all kept, in English.
TYPED_TEST(BrelinIn, TheModeChordKeepsTheKeysTypedRightAfterIt) {
    this->keyboard().chord({"Control_L", "Shift_L"});
    this->keyboard().type("Vieetj abc");
    std::string typed = this->text();
    ASSERT_EQ(this->world_->brelin({"settings", "set", "typesVietnamese", "true"}).status, 0);
    EXPECT_EQ(typed, "Vieetj abc");
}

// Writer's toolbar boxes are GTK entries with input contexts of their own, which IBus hands Brelin's
// engine in turn with the document's. What is typed in a box stays there, and what is typed in the
// document afterwards is whole and in its place. Writer is busy for a moment after a box gave the
// focus back, and holds a typed character back while more keys wait, behind an edit sent after it:
// keys typed a machine's 15 ms apart lose their place there, so the document gets keys at a quick
// typist's pace.
class BrelinInWriterToolbar : public BrelinIn<ClientKind<Kind::writer>> {
protected:
    static constexpr std::chrono::milliseconds typistsPace{60};

    LibreOfficeWriter& writer() { return static_cast<LibreOfficeWriter&>(*world_->client); }
    // Return or Escape in a box gives the focus back to the document: as a user looks back at it.
    void backInTheDocument(const char* key) {
        keyboard().key(key);
        std::this_thread::sleep_for(500ms);
    }
};

// A font chosen for the caret, with nothing selected, is the font of what is typed next: its first
// word is in the font's encoding too.
TEST_F(BrelinInWriterToolbar, AVniFontChosenInTheFontNameBoxTypesItsEncodingFromTheNextWord) {
    keyboard().type("Tieengs Vieetj ");
    writer().focusToolbarBox("Font Name");
    keyboard().key("ctrl+a");
    keyboard().type("VNI-Times");
    backInTheDocument("Return");
    keyboard().type("laf ngoon ngwx cuar nguwowif Vieetj Nam.", typistsPace);
    EXPECT_EQ(text(),
              "Tiếng Việt " + world_->shownIn(TextEncoding::vniWindows, "là ngôn ngữ của người Việt Nam."));
    std::vector<std::string> fonts = writer().fonts();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_NE(fonts[0], "VNI-Times");
    EXPECT_EQ(fonts[1], "VNI-Times");
}

// The find bar finds the word typed in it (its search ignores case) and selects it in the document.
TEST_F(BrelinInWriterToolbar, TheFindBoxThenTheDocument) {
    keyboard().type("Tieengs Vieetj laf ngoon ngwx.");
    keyboard().key("ctrl+f");
    std::this_thread::sleep_for(500ms);
    keyboard().type("vieetj");
    keyboard().key("Return");
    backInTheDocument("Escape");
    EXPECT_EQ(writer().selection(), "Việt");
    keyboard().key("End");
    keyboard().type(" Tieengs Vieetj.", typistsPace);
    EXPECT_EQ(text(), "Tiếng Việt là ngôn ngữ. Tiếng Việt.");
}

// A field whose text is hidden gets every key untouched.
template <typename K> class BrelinInPassword : public BrelinIn<K> {};
TYPED_TEST_SUITE(BrelinInPassword, PasswordKinds, KindNames);

TYPED_TEST(BrelinInPassword, KeepsTheKeysAsTyped) {
    for (const char* keys : {"vieetj", "Tieengs Vieetj laf ngoon ngwx."}) {
        this->world_->client->clear();
        this->keyboard().type(keys);
        EXPECT_EQ(this->text(), keys);
    }
}

// A field in a VNI font gets VNI Windows text, its bytes as the characters U+0000 to U+00FF (a
// Unicode field shows them so), as the engine's own conversion makes that text. Under KWin the
// application, which fcitx5 is not told, is the one the accessibility bus names.
template <typename K> class BrelinInAVniFont : public BrelinIn<K> {};
using VniFontKinds =
    ::testing::Types<ClientKind<Kind::fcitx5VniFontEntry>, ClientKind<Kind::fcitx5KwinVniFontEntry>>;
TYPED_TEST_SUITE(BrelinInAVniFont, VniFontKinds, KindNames);

TYPED_TEST(BrelinInAVniFont, TypesVniWindowsText) {
    ASSERT_EQ(this->world_->brelin({"settings", "set", "detectsEncodingFromFont", "true"}).status, 0);
    this->keyboard().type("vieetj ddaay");
    EXPECT_EQ(this->text(), ClientWorld::shownIn(TextEncoding::vniWindows, "việt đây"));
}

} // namespace
} // namespace brelin::testing
