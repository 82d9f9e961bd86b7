// The status menu offered as the focused IBus engine's properties: what the panel is sent, and what
// choosing a property runs.
#include "Brelin/Linux/IbusStatusMenu.h"
#include "tests/Support/ManualMainQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ibus.h>

namespace brelin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = EngineProperty::Kind;

// A property as the panel received it, read back from the IBus object.
EngineProperty received(IBusProperty* property) {
    EngineProperty read;
    read.name = ibus_property_get_key(property);
    switch (ibus_property_get_prop_type(property)) {
    case PROP_TYPE_TOGGLE:
        read.kind = Kind::toggle;
        break;
    case PROP_TYPE_MENU:
        read.kind = Kind::menu;
        break;
    case PROP_TYPE_SEPARATOR:
        read.kind = Kind::separator;
        break;
    default:
        // Whatever is not one of the three types above reads as normal, PROP_TYPE_RADIO included.
        read.kind = Kind::normal;
    }
    // A std::string must not be made from a null pointer, so a text that is absent reads as empty.
    auto text = [](IBusText* text) { return std::string(text != nullptr ? ibus_text_get_text(text) : ""); };
    read.label = text(ibus_property_get_label(property));
    read.symbol = text(ibus_property_get_symbol(property));
    read.toolTip = text(ibus_property_get_tooltip(property));
    read.isSensitive = ibus_property_get_sensitive(property);
    read.isVisible = ibus_property_get_visible(property);
    read.isChecked = ibus_property_get_state(property) == PROP_STATE_CHECKED;
    IBusPropList* children = ibus_property_get_sub_props(property);
    // Past the last entry ibus_prop_list_get gives null, which ends the loop; a property without a
    // sub-list skips it altogether.
    for (guint index = 0; children != nullptr && ibus_prop_list_get(children, index) != nullptr; ++index)
        read.children.push_back(received(ibus_prop_list_get(children, index)));
    return read;
}

// One line per property: its kind and name, "✓" when checked, "off" when insensitive, "hidden" when
// invisible; the entries of a submenu follow it, indented.
void outline(const EngineProperty& property, const std::string& indent, std::vector<std::string>& lines) {
    // Indexed by the value of the kind, so the names must stand in the order of the enumerators.
    static const char* kinds[] = {"normal", "toggle", "menu", "separator"};
    lines.push_back(indent + kinds[static_cast<int>(property.kind)] + " " + property.name +
                    (property.isChecked ? " ✓" : "") + (property.isSensitive ? "" : " off") +
                    (property.isVisible ? "" : " hidden"));
    for (const EngineProperty& child : property.children)
        outline(child, indent + "  ", lines);
}

std::vector<std::string> outline(const std::vector<EngineProperty>& properties) {
    std::vector<std::string> lines;
    for (const EngineProperty& property : properties)
        outline(property, "", lines);
    return lines;
}

// The status item controller as far as the status bar sees it: a left click toggles the mode and
// brings icon and tool tip up to date; a right click pops up the menu of this moment.
class FakeController {
public:
    // The item is created before the first refresh, so the click handler is in place when the
    // first image and tool tip are set. The handler holds this, so the controller must stay where
    // it was built for as long as the status bar may call it.
    explicit FakeController(StatusBar& statusBar) : statusBar_(statusBar) {
        statusBar_.createItem([this](const std::optional<StatusItemClick>& click) {
            // A call without a click takes the other branch, as a left click does, and flips the
            // mode.
            if (click && click->kind == StatusItemClick::Kind::rightMouseUp) {
                ++menusAskedFor;
                statusBar_.popUpMenu(menu());
            } else {
                setVietnamese(!vietnamese);
            }
        });
        refresh();
    }

    void setVietnamese(bool mode) {
        vietnamese = mode;
        refresh();
    }
    void refresh() {
        // One change of mode makes two calls on the status bar. The tests count on the menu
        // merging them into a single round of updates.
        statusBar_.setImage(vietnamese ? "ModeVietnamese" : "ModeEnglish");
        statusBar_.setToolTip(vietnamese ? "Brelin: đang gõ tiếng Việt" : "Brelin: đang gõ tiếng Anh");
    }

    bool vietnamese = true;
    bool hasFrontApplication = true;
    std::string frontName = "Notes";
    bool checksSpelling = false;
    int menusAskedFor = 0;
    // Titles of the commands that ran, in order. Two entries with the same title look alike here.
    std::vector<std::string> ran;

private:
    // Makes an entry that notes its title in ran and then does what also holds, if anything. The
    // action keeps copies of title and also, because it runs long after this call has returned.
    MenuItem command(const std::string& title, bool isChecked, std::function<void()> also = {}) {
        MenuItem item = MenuItem::command(title, [this, title, also] {
            ran.push_back(title);
            if (also)
                also();
        });
        item.isChecked = isChecked;
        return item;
    }

    // Built anew from the fields at each right click, so a test changes a field and the next menu
    // shows it. The entries cover the cases the property names and kinds must handle: a submenu, a
    // heading, separators, a repeated title, a hidden entry and a disabled one.
    // OffersTheModeAndTheMenuToTheEngineThatTakesTheFocus expects them in this order.
    Menu menu() {
        Menu menu;
        menu.items.push_back(command("Tiếng Việt (V)", vietnamese, [this] { setVietnamese(true); }));
        menu.items.push_back(command("English (E)", !vietnamese, [this] { setVietnamese(false); }));
        if (hasFrontApplication) {
            auto modes = std::make_shared<Menu>();
            modes->items.push_back(command("Tự động", true));
            modes->items.push_back(command("Luôn gõ tiếng Anh", false));
            MenuItem modeChoice = MenuItem::holding("Chế độ cho " + frontName, modes);
            // The title changes with the front application, but the key does not, so the property
            // stays menu/mode and a new title can be sent as an update of it.
            modeChoice.key = "mode";
            menu.items.push_back(modeChoice);
            MenuItem heading;
            // The title leaves frontName out on purpose of the names: without a key, a property is
            // named after its title, so a title that varied would make it a different property.
            heading.title = "Bảng mã cho Notes";
            heading.isEnabled = false;
            menu.items.push_back(heading);
        }
        menu.items.push_back(MenuItem::separator());
        MenuItem spelling =
            command("Kiểm tra chính tả", checksSpelling, [this] { checksSpelling = !checksSpelling; });
        // Neither this entry nor "Gõ tắt" is checked at first, yet both are expected as toggles.
        // "Cài đặt…", which lacks the flag, is expected as a normal entry.
        spelling.isCheckable = true;
        menu.items.push_back(spelling);
        MenuItem shortcuts = command("Gõ tắt", false);
        shortcuts.isCheckable = true;
        menu.items.push_back(shortcuts);
        menu.items.push_back(MenuItem::separator());
        menu.items.push_back(command("Cài đặt…", false));
        // The same title again: the second entry is named "menu/Cài đặt…#2", so each of the two
        // can be chosen by its own name.
        menu.items.push_back(command("Cài đặt…", false));
        MenuItem hidden = command("Ẩn", false);
        hidden.isHidden = true;
        menu.items.push_back(hidden);
        // The action would leave its title in ran, so a test can tell that choosing a disabled
        // entry did not run it.
        MenuItem disabled = MenuItem::command("Thoát Brelin", [this] { ran.push_back("Thoát Brelin"); });
        disabled.isEnabled = false;
        menu.items.push_back(disabled);
        return menu;
    }

    StatusBar& statusBar_;
};

// Puts the menu between a recorded panel and a fake controller. A test changes the controller or
// the focus, runs the queue where updates are delayed, and then looks at registered for whole
// lists and at updated for single properties.
class IbusStatusMenuTest : public ::testing::Test {
protected:
    // The menu asks for the panel through this function; without a focused engine it gets nothing
    // to send to.
    std::optional<IbusStatusMenu::Panel> panel() {
        if (!engineHasFocus)
            return std::nullopt;
        // Both functions copy the IBus objects into plain values during the call, so the records
        // do not depend on how long those objects live.
        return IbusStatusMenu::Panel{
            [this](IBusPropList* list) {
                std::vector<EngineProperty> properties;
                for (guint index = 0; ibus_prop_list_get(list, index) != nullptr; ++index)
                    properties.push_back(received(ibus_prop_list_get(list, index)));
                registered.push_back(properties);
            },
            [this](IBusProperty* property) { updated.push_back(received(property)); }};
    }
    std::vector<std::string> updatedNames() const {
        std::vector<std::string> names;
        for (const EngineProperty& property : updated)
            names.push_back(property.name);
        return names;
    }

    // An engine takes the focus, and is offered the menu.
    void focus() {
        engineHasFocus = true;
        menu.focusChanged();
    }

    bool engineHasFocus = false;
    std::vector<std::vector<EngineProperty>> registered;
    std::vector<EngineProperty> updated;
    // The order of these three matters: the menu is built with the queue, and the controller with
    // the menu. They are destroyed in reverse, so the menu outlives the controller that refers to
    // it.
    ManualMainQueue queue;
    IbusStatusMenu menu{queue, [this] { return panel(); }};
    // No engine has the focus yet while the controller sets its first image and tool tip, so
    // panel() offers nowhere to send them.
    FakeController controller{menu};
};

TEST_F(IbusStatusMenuTest, OffersTheModeAndTheMenuToTheEngineThatTakesTheFocus) {
    focus();
    ASSERT_EQ(registered.size(), 1u);
    // A name is a path: "menu/" and the entry's key or title, with the entries of a submenu below
    // their parent's name. A separator is called "-", and a name already taken gets a number, as
    // in "menu/-#2".
    EXPECT_THAT(outline(registered[0]),
                ElementsAre("normal InputMode",                     //
                            "toggle menu/Tiếng Việt (V) ✓",         //
                            "toggle menu/English (E)",              //
                            "menu menu/mode",                       //
                            "  toggle menu/mode/Tự động ✓",         //
                            "  toggle menu/mode/Luôn gõ tiếng Anh", //
                            "normal menu/Bảng mã cho Notes off",    //
                            "separator menu/-",                     //
                            "toggle menu/Kiểm tra chính tả",        //
                            "toggle menu/Gõ tắt",                   //
                            "separator menu/-#2",                   //
                            "normal menu/Cài đặt…",                 //
                            "normal menu/Cài đặt…#2",               //
                            "normal menu/Ẩn hidden",                //
                            "normal menu/Thoát Brelin off"));
    // The symbol shows the mode in force and the label the one a choice would switch to: V goes
    // with a label that offers English.
    const EngineProperty& mode = registered[0][0];
    EXPECT_EQ(mode.label, "Chuyển sang tiếng Anh (E)");
    EXPECT_EQ(mode.symbol, "V");
    EXPECT_EQ(mode.toolTip, "Brelin: đang gõ tiếng Việt");
    EXPECT_EQ(registered[0][3].label, "Chế độ cho Notes");
    EXPECT_EQ(registered[0][3].children[1].label, "Luôn gõ tiếng Anh");
    EXPECT_THAT(updated, IsEmpty());
    EXPECT_EQ(menu.shownProperties(), registered[0]);

    // Each focus offers the whole menu again, even unchanged.
    menu.focusChanged();
    EXPECT_EQ(registered.size(), 2u);
    EXPECT_THAT(updated, IsEmpty());
}

// GNOME Shell keeps the list it was first given; a new focus also sends what changed since the last
// menu, found by the entries' keys, so that its menu names the application that now has the focus.
TEST_F(IbusStatusMenuTest, ANewFocusAlsoSendsWhatChangedSinceTheLastMenu) {
    focus();
    controller.frontName = "Files";
    controller.checksSpelling = true;
    focus();
    ASSERT_EQ(registered.size(), 2u);
    // Of all the entries only these two differ from the last menu, one in its title and one in its
    // check mark. They arrive without the queue being run, because a focus sends at once.
    EXPECT_THAT(updatedNames(), ElementsAre("menu/mode", "menu/Kiểm tra chính tả"));
    EXPECT_EQ(updated[0].label, "Chế độ cho Files");
    EXPECT_TRUE(updated[1].isChecked);
}

TEST_F(IbusStatusMenuTest, ChoosingAPropertyRunsItsEntrysActionOnly) {
    focus();
    EXPECT_TRUE(menu.activate("menu/mode/Luôn gõ tiếng Anh"));
    EXPECT_TRUE(menu.activate("menu/Cài đặt…#2"));
    EXPECT_THAT(controller.ran, ElementsAre("Luôn gõ tiếng Anh", "Cài đặt…"));
    // A submenu's own entry, a disabled heading, a disabled command, a separator and an unknown
    // name are all refused, and ran stays as it was.
    for (const char* name :
         {"menu/mode", "menu/Bảng mã cho Notes", "menu/Thoát Brelin", "menu/-", "menu/Nothing"})
        EXPECT_FALSE(menu.activate(name)) << name;
    EXPECT_THAT(controller.ran, ElementsAre("Luôn gõ tiếng Anh", "Cài đặt…"));
    EXPECT_TRUE(controller.vietnamese);
}

TEST_F(IbusStatusMenuTest, ChoosingTheModeIsALeftClickAndOnlyWhatChangedIsSentAgain) {
    focus();
    // Forgets the list sent on focus, so that the check below proves no whole list follows the
    // change of mode.
    registered.clear();
    EXPECT_TRUE(menu.activate(IbusStatusMenu::modePropertyName));
    EXPECT_FALSE(controller.vietnamese);
    // Image and tool tip changed one after the other; the panel hears of both at once, soon after.
    EXPECT_THAT(updated, IsEmpty());
    queue.runPending();
    EXPECT_THAT(registered, IsEmpty());
    // A flip of the mode touches three properties: the mode itself and the check marks of the two
    // language entries. The rest stay as last sent and are left out.
    EXPECT_THAT(updatedNames(), ElementsAre("InputMode", "menu/Tiếng Việt (V)", "menu/English (E)"));
    EXPECT_EQ(updated[0].symbol, "E");
    EXPECT_EQ(updated[0].label, "Chuyển sang tiếng Việt (V)");
    EXPECT_EQ(updated[0].toolTip, "Brelin: đang gõ tiếng Anh");
    EXPECT_FALSE(updated[1].isChecked);
    EXPECT_TRUE(updated[2].isChecked);
}

TEST_F(IbusStatusMenuTest, AChosenCheckEntryIsSentAgainEvenWhenItsActionChangedNothing) {
    focus();
    // The panel flipped the check entry off itself; the mode stays Vietnamese.
    EXPECT_TRUE(menu.activate("menu/Tiếng Việt (V)"));
    queue.runPending();
    // Setting the mode it already has leaves every property equal to what was sent before, so a
    // comparison alone would send nothing. The entry goes out because it was chosen.
    EXPECT_THAT(updatedNames(), ElementsAre("menu/Tiếng Việt (V)"));
    EXPECT_TRUE(updated[0].isChecked);

    updated.clear();
    EXPECT_TRUE(menu.activate("menu/Kiểm tra chính tả"));
    queue.runPending();
    EXPECT_TRUE(controller.checksSpelling);
    EXPECT_EQ(registered.size(), 1u);
    // Here the action did change the check mark, and the entry is still sent once, not once for
    // the choice and once for the change.
    EXPECT_THAT(updatedNames(), ElementsAre("menu/Kiểm tra chính tả"));
    EXPECT_TRUE(updated[0].isChecked);
}

TEST_F(IbusStatusMenuTest, ASettingThatLeavesTheModeAloneIsShownAfterTheMenuMayHaveChanged) {
    focus();
    controller.checksSpelling = true;
    // Setting the field calls nothing on the status bar, so this call is the only notice the menu
    // gets. The new menu is read and sent when the queue runs.
    menu.menuMayHaveChanged();
    EXPECT_EQ(registered.size(), 1u);
    EXPECT_THAT(updated, IsEmpty());
    queue.runPending();
    EXPECT_EQ(registered.size(), 1u);
    EXPECT_THAT(updatedNames(), ElementsAre("menu/Kiểm tra chính tả"));
    EXPECT_TRUE(updated[0].isChecked);
}

TEST_F(IbusStatusMenuTest, ANewShapeIsOfferedWholeAndTheActionsOfTheOldMenuAreDropped) {
    focus();
    controller.hasFrontApplication = false;
    // Losing the front application removes two entries, and an update can only alter a property
    // the panel already has, so a whole list is needed. The change of mode is what makes the menu
    // look again, since setting the field tells it nothing.
    controller.setVietnamese(false);
    queue.runPending();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_THAT(outline(registered[1]), ::testing::Not(::testing::Contains("menu menu/mode")));
    // A panel may still show the old list; a name that belongs to it alone no longer runs
    // anything.
    EXPECT_FALSE(menu.activate("menu/mode/Luôn gõ tiếng Anh"));
    EXPECT_THAT(controller.ran, IsEmpty());
}

TEST_F(IbusStatusMenuTest, AHeldMenuIsSentWholeOnceReleased) {
    // The hold comes before the focus, so the panel has received no list at all when the mode
    // changes.
    menu.holdMenu(true);
    focus();
    controller.setVietnamese(false);
    queue.runPending();
    EXPECT_THAT(registered, IsEmpty());
    EXPECT_THAT(updated, IsEmpty());
    menu.holdMenu(false);
    // One list goes out on release, without running the queue, and it already shows the mode set
    // during the hold.
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0][0].symbol, "E");
}

TEST_F(IbusStatusMenuTest, NothingIsAskedForOrSentWhileNoEngineHasTheFocus) {
    // The count goes up with each menu built, so an equal count at the end shows that none was
    // asked for, not merely that none was sent.
    int asked = controller.menusAskedFor;
    controller.setVietnamese(false);
    queue.runPending();
    menu.focusChanged();
    EXPECT_EQ(controller.menusAskedFor, asked);
    EXPECT_THAT(registered, IsEmpty());
    EXPECT_THAT(updated, IsEmpty());

    focus();
    ASSERT_EQ(registered.size(), 1u);
    // The mode changed while nothing had the focus, and the first list offered shows it.
    EXPECT_EQ(registered[0][0].symbol, "E");
}

} // namespace
} // namespace brelin
