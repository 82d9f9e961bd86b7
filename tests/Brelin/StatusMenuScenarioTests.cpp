/*
 * Drives the status item as a user would, through clicks and menu choices on the simulated
 * desktop, and checks the menu's entries, the icon, the tool tip and the stored preferences. Most
 * tests start the whole application with launch(); the clipboard tests build a
 * StatusItemController directly. A menu choice takes two steps in a fixed order:
 * chooseInNextMenu() names the path of titles, and the next opened menu carries it out. Expected
 * menus are compared as lists of titles, so a moved, missing or wrongly checked entry shows up in
 * the difference.
 */
#include "Brelin/Core/StatusItemController.h"
#include "BrelinEngine/Unicode.h"
#include "DesktopScenario.h"

namespace brelin {
namespace {

const StatusItemClick rightClick{StatusItemClick::Kind::rightMouseUp, {}};
const StatusItemClick controlClick{StatusItemClick::Kind::leftMouseUp, ChordModifiers::control};
const StatusItemClick leftClick{StatusItemClick::Kind::leftMouseUp, {}};

// A menu written as its titles, "---" for a separator, "✓ " before a checked item and " (hidden)"
// after a hidden one.
std::vector<std::string> outline(const Menu& menu) {
    std::vector<std::string> lines;
    for (const MenuItem& item : menu.items)
        lines.push_back((item.isSeparator ? "---" : (item.isChecked ? "✓ " : "") + item.title) +
                        (item.isHidden ? " (hidden)" : ""));
    return lines;
}

// Adds ways to open the status menu and to look inside it to the shared desktop scenario.
class StatusMenu : public DesktopScenario {
protected:
    // Returns the last menu on the desktop's record, so the click must be one that opens a menu;
    // after a plain left click this would be an earlier menu, or none at all.
    const Menu& openMenu(StatusItemClick click = rightClick) {
        desktop.statusBar().click(click);
        return desktop.statusBar().openedMenus().back();
    }
    // Matches the bare title, without the check mark that outline() adds, and skips entries of
    // that title that have no submenu.
    const Menu& submenu(const Menu& menu, std::string_view title) {
        for (const MenuItem& item : menu.items)
            if (item.title == title && item.submenu)
                return *item.submenu;
        // Records the failure without ending the test. The empty menu is static so that the
        // returned reference stays valid, and a comparison of its outline then fails as well.
        ADD_FAILURE() << "no submenu " << title;
        static const Menu none;
        return none;
    }
};

TEST_F(StatusMenu, aLeftClickTogglesTheModeAndItsIconWhileAControlClickOpensTheMenu) {
    launch();
    EXPECT_EQ(desktop.statusBar().image(), "ModeVietnamese");
    desktop.statusBar().click(leftClick);
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_EQ(desktop.statusBar().image(), "ModeEnglish");
    // A click that arrives without any details counts as a plain left click and toggles back to
    // Vietnamese.
    desktop.statusBar().click(std::nullopt);
    EXPECT_TRUE(preferences.typesVietnamese());

    openMenu(controlClick);
    EXPECT_TRUE(preferences.typesVietnamese());
    // One menu in total shows that the two toggling clicks before it opened none.
    EXPECT_EQ(desktop.statusBar().openedMenus().size(), 1u);
}

TEST_F(StatusMenu, showsTheFrontApplicationsModeEncodingAndEditingWithTheStoredChoicesChecked) {
    // Notes is the application in front after launch, so choices stored under its bundle
    // identifier are the ones the menu must check.
    preferences.setEncodingChoices({{"com.apple.Notes", EncodingChoice::vniWindows}});
    preferences.setEditingChoices({{"com.apple.Notes", EditingChoice::preedit}});
    launch();
    const Menu& menu = openMenu();
    // The encodings stand in the menu itself, while the mode and editing choices are submenus,
    // whose check marks are looked at separately below.
    EXPECT_EQ(outline(menu), (std::vector<std::string>{"✓ Tiếng Việt (V)",
                                                       "English (E)",
                                                       "Chế độ cho Notes",
                                                       "---",
                                                       "✓ Telex",
                                                       "VNI",
                                                       "---",
                                                       "Bảng mã cho Notes",
                                                       "Tự động",
                                                       "Unicode",
                                                       "✓ VNI Windows",
                                                       "Cách sửa chữ cho Notes",
                                                       "---",
                                                       "✓ Kiểm tra chính tả",
                                                       "Đặt dấu kiểu mới (oà, uý)",
                                                       "✓ Gõ tắt",
                                                       "---",
                                                       "Chuyển mã clipboard",
                                                       "---",
                                                       "Cài đặt…",
                                                       "Thoát Brelin"}));
    // Item 7 is "Bảng mã cho Notes", a heading over the encodings that cannot be chosen.
    EXPECT_FALSE(menu.items[7].isEnabled);
    EXPECT_EQ(outline(submenu(menu, "Chế độ cho Notes")),
              (std::vector<std::string>{"✓ Tự động", "Luôn gõ tiếng Việt", "Luôn gõ tiếng Anh"}));
    EXPECT_EQ(outline(submenu(menu, "Cách sửa chữ cho Notes")),
              (std::vector<std::string>{"Tự động", "Sửa tại chỗ", "✓ Gạch chân"}));
    EXPECT_EQ(
        outline(submenu(menu, "Chuyển mã clipboard")),
        (std::vector<std::string>{"TCVN3 (ABC) → Unicode", "VNI Windows → Unicode", "VIQR → Unicode",
                                  "Unicode tổ hợp → Unicode", "---", "Unicode → TCVN3 (ABC)",
                                  "Unicode → VNI Windows", "Unicode → VIQR", "Unicode → Unicode tổ hợp"}));
}

TEST_F(StatusMenu, leavesOutThePerApplicationItemsWhenTheyHaveNoApplication) {
    // Each case is a different way to have no application that a choice could be stored for; the
    // name tells them apart in a failure.
    struct Case {
        const char* name;
        std::function<void(SimulatedDesktop&)> bringForward;
    };
    const std::vector<Case> cases{
        {"own window", [](SimulatedDesktop& d) { d.activate(d.ownApplication()); }},
        {"no bundle identifier", [](SimulatedDesktop& d) { d.activate(d.launch(std::nullopt, "Tool")); }},
        {"nothing in front", [](SimulatedDesktop& d) { d.clearFrontmost(); }},
    };
    // Launched once for all cases: the menu has to follow the front application while the program
    // runs, not just at its start.
    launch();
    for (const Case& c : cases) {
        c.bringForward(desktop);
        // Of the 21 entries shown for Notes, 14 remain: the mode submenu, the encoding heading
        // with its three choices, the editing submenu and one separator go, so no two separators
        // meet.
        EXPECT_EQ(outline(openMenu()),
                  (std::vector<std::string>{"✓ Tiếng Việt (V)", "English (E)", "---", "✓ Telex", "VNI", "---",
                                            "✓ Kiểm tra chính tả", "Đặt dấu kiểu mới (oà, uý)", "✓ Gõ tắt",
                                            "---", "Chuyển mã clipboard", "---", "Cài đặt…", "Thoát Brelin"}))
            << c.name;
    }
}

// Inside the desktop's input-source menu, which has its own entry for the mode, the typing options
// and the per-application choices open in place, so they sit in submenus; the per-application
// submenu keeps its place and key, hidden, while no application is in front.
TEST_F(StatusMenu, inTheInputSourceMenuGroupsTheOptionsInSubmenusAndHidesThePerApplicationEntries) {
    desktop.statusBar().setPlace(StatusItemPlace::inputSourceMenu);
    preferences.setMethod(InputMethod::vni);
    preferences.setEncodingChoices({{"com.apple.Notes", EncodingChoice::vniWindows}});
    launch();
    const Menu& menu = openMenu();
    EXPECT_EQ(outline(menu),
              (std::vector<std::string>{"Kiểu gõ: VNI", "Riêng cho Notes", "Chuyển mã clipboard", "---",
                                        "Cài đặt…", "Thoát Brelin"}));
    // The submenu's title carries the current method, so a test must look it up by the method in
    // force at that moment.
    EXPECT_EQ(outline(submenu(menu, "Kiểu gõ: VNI")),
              (std::vector<std::string>{"Telex", "✓ VNI", "---", "✓ Kiểm tra chính tả",
                                        "Đặt dấu kiểu mới (oà, uý)", "✓ Gõ tắt"}));
    // The three groups share one submenu, so "Tự động" appears three times. The checked ones are
    // mode and editing, which have nothing stored for Notes; the encoding has VNI Windows.
    EXPECT_EQ(outline(submenu(menu, "Riêng cho Notes")),
              (std::vector<std::string>{"Chế độ", "✓ Tự động", "Luôn gõ tiếng Việt", "Luôn gõ tiếng Anh",
                                        "---", "Bảng mã", "Tự động", "Unicode", "✓ VNI Windows", "---",
                                        "Cách sửa chữ", "✓ Tự động", "Sửa tại chỗ", "Gạch chân"}));
    // The group titles are headings, disabled like the encoding heading of the ordinary menu.
    EXPECT_FALSE(submenu(menu, "Riêng cho Notes").items[0].isEnabled);
    // The key identifies the entry independently of its title, which changes with the application
    // in front.
    EXPECT_EQ(menu.items[1].key, "application");
    // An option that is off is still a check entry, so that a panel shows it as one.
    const MenuItem& modernTones = submenu(menu, "Kiểu gõ: VNI").items[4];
    EXPECT_TRUE(modernTones.isCheckable);
    EXPECT_FALSE(modernTones.isChecked);

    desktop.activate(desktop.ownApplication());
    // The two spaces are expected: the title ends in a space where the application's name would
    // follow, and outline() puts another before "(hidden)".
    EXPECT_EQ(outline(openMenu())[1], "Riêng cho  (hidden)");

    // Must come before openMenu(), since the choice is carried out as that menu opens. The path
    // still says VNI because the method has not changed yet.
    desktop.statusBar().chooseInNextMenu({"Kiểu gõ: VNI", "Telex"});
    openMenu();
    EXPECT_EQ(preferences.method(), InputMethod::telex);
    // Launched without a name, so the submenu title uses the bundle identifier.
    desktop.activate(desktop.launch("org.example.Plain"));
    desktop.statusBar().chooseInNextMenu({"Riêng cho org.example.Plain", "Gạch chân"});
    openMenu();
    EXPECT_EQ(preferences.editingChoices(),
              (std::map<std::string, EditingChoice>{{"org.example.Plain", EditingChoice::preedit}}));
}

TEST_F(StatusMenu, namesAnApplicationWithoutALocalizedNameByItsBundleIdentifier) {
    launch();
    desktop.activate(desktop.launch("org.example.Plain"));
    const Menu& menu = openMenu();
    // Items 2 and 7 are the mode submenu and the encoding heading, the same positions as in the
    // full menu for Notes.
    EXPECT_EQ(menu.items[2].title, "Chế độ cho org.example.Plain");
    EXPECT_EQ(menu.items[7].title, "Bảng mã cho org.example.Plain");
}

TEST_F(StatusMenu, choosingAlwaysEnglishSwitchesToEnglishAtOnceAndAutomaticForgetsTheChoice) {
    launch();
    desktop.statusBar().chooseInNextMenu({"Chế độ cho Notes", "Luôn gõ tiếng Anh"});
    openMenu();
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_EQ(desktop.statusBar().image(), "ModeEnglish");
    EXPECT_EQ(preferences.modeChoices(),
              (std::map<std::string, ModeChoice>{{"com.apple.Notes", ModeChoice::english}}));
    // Opened afresh, because the check mark has to be seen in a menu built after the choice.
    EXPECT_EQ(outline(submenu(openMenu(), "Chế độ cho Notes"))[2], "✓ Luôn gõ tiếng Anh");

    desktop.statusBar().chooseInNextMenu({"Chế độ cho Notes", "Tự động"});
    openMenu();
    EXPECT_TRUE(preferences.modeChoices().empty());
    // Going back to automatic removes the stored choice but does not switch the mode, so typing
    // stays English until something else changes it.
    EXPECT_FALSE(preferences.typesVietnamese());
    desktop.statusBar().chooseInNextMenu({"Chế độ cho Notes", "Luôn gõ tiếng Việt"});
    openMenu();
    EXPECT_TRUE(preferences.typesVietnamese());
}

// Runs all commands in one session, each case starting from the settings the previous one left.
TEST_F(StatusMenu, theCommandsWriteTheirSettings) {
    launch();
    struct Case {
        std::vector<std::string> titles;
        std::function<bool(const Preferences&)> holds;
    };
    // The order matters. English comes before Vietnamese and VNI before Telex because the second
    // of each pair is the default and would prove nothing if chosen first. Spelling check and
    // shortcuts start on, so choosing them turns them off. A lone "Tự động" is the encoding entry
    // in the main menu; the editing one is reached through its submenu.
    const std::vector<Case> cases{
        {{"English (E)"}, [](const Preferences& p) { return !p.typesVietnamese(); }},
        {{"Tiếng Việt (V)"}, [](const Preferences& p) { return p.typesVietnamese(); }},
        {{"VNI"}, [](const Preferences& p) { return p.method() == InputMethod::vni; }},
        {{"Telex"}, [](const Preferences& p) { return p.method() == InputMethod::telex; }},
        {{"Kiểm tra chính tả"}, [](const Preferences& p) { return !p.checksSpelling(); }},
        {{"Đặt dấu kiểu mới (oà, uý)"}, [](const Preferences& p) { return p.usesModernTonePlacement(); }},
        {{"Gõ tắt"}, [](const Preferences& p) { return !p.expandsShortcuts(); }},
        {{"VNI Windows"},
         [](const Preferences& p) {
             return p.encodingChoices() ==
                    std::map<std::string, EncodingChoice>{{"com.apple.Notes", EncodingChoice::vniWindows}};
         }},
        {{"Tự động"}, [](const Preferences& p) { return p.encodingChoices().empty(); }},
        {{"Cách sửa chữ cho Notes", "Gạch chân"},
         [](const Preferences& p) {
             return p.editingChoices() ==
                    std::map<std::string, EditingChoice>{{"com.apple.Notes", EditingChoice::preedit}};
         }},
        {{"Cách sửa chữ cho Notes", "Tự động"},
         [](const Preferences& p) { return p.editingChoices().empty(); }},
    };
    for (const Case& c : cases) {
        desktop.statusBar().chooseInNextMenu(c.titles);
        openMenu();
        // The last title of the path names the failing command.
        EXPECT_TRUE(c.holds(preferences)) << c.titles.back();
    }
    desktop.statusBar().chooseInNextMenu({"Cài đặt…"});
    openMenu();
    EXPECT_TRUE(app->settingsWindow());
    // Quitting comes last because it ends the application the other commands need.
    desktop.statusBar().chooseInNextMenu({"Thoát Brelin"});
    openMenu();
    EXPECT_TRUE(desktop.windows().isTerminated());
}

TEST_F(StatusMenu, theToolTipIsSetAgainOnlyWhenItsTextChanges) {
    launch();
    // Launching sets the tool tip too, so changes are counted from here.
    int changes = desktop.statusBar().toolTipChanges();
    preferences.setChecksSpelling(false);
    EXPECT_EQ(desktop.statusBar().toolTipChanges(), changes);
    // An empty chord takes the words about pressing Control + Shift out of the text, which makes
    // it a real change.
    preferences.setModeSwitchChord({});
    EXPECT_EQ(desktop.statusBar().toolTipChanges(), changes + 1);
    EXPECT_EQ(desktop.statusBar().toolTip(),
              "Brelin: đang gõ tiếng Việt. Bấm để chuyển sang tiếng Anh. Bấm chuột phải để mở menu.");
}

// Settings that cannot be read are said in the tool tip (here a folder stands where the file
// belongs), until they can be read again.
TEST_F(StatusMenu, theToolTipSaysWhenTheSettingsCannotBeRead) {
    const std::filesystem::path file = preferences.defaults()->file();
    std::filesystem::create_directories(file);
    launch();
    // The expected first line comes from the controller's own function, so this test depends only
    // on the added warning and not on the wording of the usual text.
    const std::string plain = StatusItemController::toolTip(true, Preferences::defaultModeSwitchChord);
    EXPECT_EQ(desktop.statusBar().toolTip(), plain + "\nKhông đọc được cài đặt trong " + file.string() +
                                                 "; phần không đọc được dùng giá trị mặc định.");

    // The folder has to be gone before the setting changes; after that change the warning must
    // have left the tool tip.
    std::filesystem::remove(file);
    preferences.setChecksSpelling(false);
    EXPECT_EQ(desktop.statusBar().toolTip(), plain);
}

TEST_F(StatusMenu, handsTheChosenConversionToTheConverterAndBeepsWhenNothingWasConverted) {
    std::vector<ClipboardConversion> asked;
    bool converts = true;
    ClipboardConversions clipboard{[] {
                                       return std::vector<ClipboardConversion>{
                                           {TextEncoding::vniWindows, TextEncoding::unicode},
                                           {TextEncoding::unicode, TextEncoding::viqr}};
                                   },
                                   [&](Pasteboard& pasteboard, const ClipboardConversion& conversion) {
                                       // Compares addresses: the converter must be given the
                                       // desktop's own pasteboard, not a copy.
                                       EXPECT_EQ(&pasteboard, &desktop.pasteboard());
                                       asked.push_back(conversion);
                                       return converts;
                                   }};
    // Made without launch(), so this controller is the one that answers the clicks. The variable
    // keeps it alive to the end of the test.
    auto controller = StatusItemController::create(preferences, desktop.platform(), {}, clipboard);
    desktop.statusBar().chooseInNextMenu({"Chuyển mã clipboard", "Unicode → VIQR"});
    openMenu();
    EXPECT_EQ(asked, (std::vector<ClipboardConversion>{{TextEncoding::unicode, TextEncoding::viqr}}));
    EXPECT_EQ(desktop.systemAlert().beepCount(), 0);
    // The converter captured this by reference, so the change affects the controller that already
    // exists.
    converts = false;
    desktop.statusBar().chooseInNextMenu({"Chuyển mã clipboard", "VNI Windows → Unicode"});
    openMenu();
    EXPECT_EQ(asked.back(), (ClipboardConversion{TextEncoding::vniWindows, TextEncoding::unicode}));
    EXPECT_EQ(desktop.systemAlert().beepCount(), 1);
}

TEST_F(StatusMenu, convertsTheClipboardWithTheApplicationsConverter) {
    auto controller =
        StatusItemController::create(preferences, desktop.platform(), {}, ClipboardConversions::converter());
    // VNI text as an old program leaves it, one scalar per byte. The marks follow their vowel: e
    // with \xE1 becomes ế and e with \xE4 becomes ệ, giving "Tiếng Việt".
    desktop.pasteboard().setString(unicode::fromLatin1("Tie\xE1ng Vie\xE4t"));
    desktop.statusBar().chooseInNextMenu({"Chuyển mã clipboard", "VNI Windows → Unicode"});
    openMenu();
    EXPECT_EQ(desktop.pasteboard().string(), "Tiếng Việt");
    EXPECT_EQ(desktop.systemAlert().beepCount(), 0);

    // With something other than text on the clipboard there is nothing to convert: the contents
    // must survive, and the beep tells the user.
    desktop.pasteboard().holdOtherContents();
    desktop.statusBar().chooseInNextMenu({"Chuyển mã clipboard", "Unicode → VIQR"});
    openMenu();
    EXPECT_TRUE(desktop.pasteboard().holdsOtherContents());
    EXPECT_EQ(desktop.systemAlert().beepCount(), 1);
}

} // namespace
} // namespace brelin
