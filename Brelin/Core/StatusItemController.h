#pragma once

#include "Brelin/Core/ApplicationChoices.h"
#include "Brelin/Core/ClipboardConversions.h"
#include "Brelin/Platform/Platform.h"
#include "BrelinShared/Preferences.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace brelin {

// A typing option the menus offer as a check entry.
struct TypingOption {
    std::string_view title;
    bool (Preferences::*read)() const;
    void (Preferences::*set)(bool);
    bool operator==(const TypingOption&) const = default;

    bool isOn(const Preferences& preferences) const { return (preferences.*read)(); }
    void toggle(Preferences& preferences) const { (preferences.*set)(!isOn(preferences)); }

    // Spell checking, the modern tone placement and shortcuts, in the menus' order.
    static std::span<const TypingOption> all();
};

// The item in the menu bar: its icon and tool tip follow the mode, a plain click toggles it, and a
// right click or Control-click opens the menu, built afresh for that moment.
class StatusItemController : public std::enable_shared_from_this<StatusItemController> {
public:
    static std::shared_ptr<StatusItemController>
    create(Preferences preferences, Platform platform, std::function<void()> openSettings,
           ClipboardConversions clipboard = ClipboardConversions::converter());

    // Brings icon and tool tip up to date; each is set again only when it changes.
    void refresh();
    void buttonClicked(const std::optional<StatusItemClick>& click);
    // The menu for this moment: its check marks and per-application entries follow the settings and
    // the application in front.
    Menu makeMenu();

    // The menu's actions.
    void selectVietnamese() { preferences_.setTypesVietnamese(true); }
    void selectEnglish() { preferences_.setTypesVietnamese(false); }
    void selectModeChoice(const ApplicationModeChoice& choice) {
        ApplicationChoices::choose(preferences_, choice);
    }
    void selectTelex() { preferences_.setMethod(InputMethod::telex); }
    void selectVni() { preferences_.setMethod(InputMethod::vni); }
    void selectEncodingChoice(const ApplicationEncodingChoice& choice) {
        ApplicationChoices::choose(preferences_, choice);
    }
    void selectEditingChoice(const ApplicationEditingChoice& choice) {
        ApplicationChoices::choose(preferences_, choice);
    }
    void toggleTypingOption(const TypingOption& option) { option.toggle(preferences_); }
    void convertClipboard(const ClipboardConversion& conversion);
    void showSettings();
    void quit() { platform_.windows.terminate(); }

    static std::string toolTip(bool typesVietnamese, ChordModifiers chord);
    // The name of an encoding in the clipboard menu.
    static std::string_view encodingName(TextEncoding encoding);
    // A conversion's entry in the clipboard menu: "VNI Windows → Unicode".
    static std::string conversionTitle(const ClipboardConversion& conversion);

private:
    // The application in front as the menu names it; none for this program's own windows.
    struct FrontApplication {
        std::string bundleIdentifier;
        std::string name;
    };

    StatusItemController(Preferences preferences, Platform platform, std::function<void()> openSettings,
                         ClipboardConversions clipboard);

    std::optional<FrontApplication> frontApplication();
    // Every entry at the top, as a menu of its own opened by a click shows it.
    Menu fullMenu(const std::optional<FrontApplication>& front);
    // The same entries grouped in submenus, for a menu the desktop shows inside its own.
    Menu nestedMenu(const std::optional<FrontApplication>& front);

    // Entries whose action reaches this controller only while it lives; a check entry shows its mark.
    MenuItem command(std::string title, void (StatusItemController::*action)());
    MenuItem check(std::string title, void (StatusItemController::*action)(), bool isChecked);
    template <typename Argument>
    MenuItem command(std::string title, void (StatusItemController::*action)(const Argument&),
                     Argument argument);
    template <typename Argument>
    MenuItem check(std::string title, void (StatusItemController::*action)(const Argument&),
                   Argument argument, bool isChecked);

    void addModeItems(Menu& menu);
    void addMethodItems(Menu& menu);
    void addTypingOptionItems(Menu& menu);
    void addProgramItems(Menu& menu);
    MenuItem modeChoiceItem(const FrontApplication& front);
    std::shared_ptr<Menu> encodingChoiceMenu(const FrontApplication& front);
    MenuItem editingChoiceItem(const FrontApplication& front);
    MenuItem clipboardConversionItem();

    Preferences preferences_;
    Platform platform_;
    std::function<void()> openSettings_;
    ClipboardConversions clipboard_;
    DefaultsDatabase::Observation changeObserver_;
    std::optional<bool> shownMode_;
    std::optional<std::string> shownToolTip_;
};

} // namespace brelin
