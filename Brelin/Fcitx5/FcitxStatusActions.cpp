/*
 * Builds the whole tree of tray actions once, in the constructor, and afterwards only changes its
 * texts and check marks. A click on a mode, method, option or program choice writes to the
 * preferences and then calls `refresh`, which reads them back, so the marks follow what is stored
 * and not what was clicked. Clipboard and settings entries call the functions handed in instead.
 * `registerAction` records each action in one list, which `refresh` uses to update a field and the
 * destructor to unregister.
 */
#include "Brelin/Fcitx5/FcitxStatusActions.h"

#include "Brelin/Core/ApplicationChoices.h"
#include "Brelin/Core/StatusItemController.h"

#include <fcitx/inputcontext.h>
#include <fcitx/statusarea.h>
#include <fcitx/userinterfacemanager.h>

#include <tuple>

namespace brelin {

FcitxStatusActions::FcitxStatusActions(fcitx::UserInterfaceManager& interface, Preferences preferences,
                                       std::function<std::optional<RunningApplication>()> front,
                                       std::function<void()> openSettings,
                                       std::function<void(const ClipboardConversion&)> convertClipboard)
    : interface_(interface), front_(std::move(front)), preferences_(std::move(preferences)) {
    mode_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext* context) {
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
        refresh(context);
    });
    registerAction("brelin-mode", mode_);

    // `method` is captured by value, since the loop's variables are gone by the time an entry is
    // clicked. The two entries exclude each other only through `refresh`, which checks the one
    // equal to the stored method.
    for (auto [action, method, title] :
         {std::tuple{&telex_, InputMethod::telex, "Telex"}, std::tuple{&vni_, InputMethod::vni, "VNI"}}) {
        action->setCheckable(true);
        action->setShortText(title);
        action->connect<fcitx::SimpleAction::Activated>([this, method](fcitx::InputContext* context) {
            preferences_.setMethod(method);
            refresh(context);
        });
        methodMenu_.addAction(action);
        registerAction(std::string("brelin-") + (method == InputMethod::vni ? "vni" : "telex"), *action);
    }
    optionsSeparator_.setSeparator(true);
    methodMenu_.addAction(&optionsSeparator_);
    registerAction("brelin-options-separator", optionsSeparator_);
    // Entries are appended in the order of `TypingOption::all()`, and `refresh` pairs the two by
    // index, so neither order may change alone.
    for (const TypingOption& option : TypingOption::all()) {
        // The menu and `registered_` keep plain pointers to the action. Holding it through a
        // `unique_ptr` keeps its address the same when the vector grows.
        auto& action = *options_.emplace_back(std::make_unique<fcitx::SimpleAction>());
        action.setCheckable(true);
        action.setShortText(std::string(option.title));
        action.connect<fcitx::SimpleAction::Activated>([this, option](fcitx::InputContext* context) {
            option.toggle(preferences_);
            refresh(context);
        });
        methodMenu_.addAction(&action);
        // The action is already in the vector here, hence the minus one: the first option is
        // "brelin-option-0".
        registerAction("brelin-option-" + std::to_string(options_.size() - 1), action);
    }
    method_.setMenu(&methodMenu_);
    registerAction("brelin-method", method_);

    makeChoices<ModeChoice, ApplicationModeChoice>(modes_, "Chế độ", "mode");
    makeChoices<EncodingChoice, ApplicationEncodingChoice>(encodings_, "Bảng mã", "encoding");
    makeChoices<EditingChoice, ApplicationEditingChoice>(editing_, "Cách sửa chữ", "editing");
    application_.setMenu(&applicationMenu_);
    registerAction("brelin-application", application_);

    makeClipboardMenu(std::move(convertClipboard));

    settings_.setShortText("Cài đặt…");
    settings_.setIcon("preferences-system");
    settings_.connect<fcitx::SimpleAction::Activated>(
        [openSettings = std::move(openSettings)](fcitx::InputContext*) { openSettings(); });
    registerAction("brelin-settings", settings_);
    // Gives the actions their first texts and marks; with no field yet, there is no status area to
    // tell.
    refresh(nullptr);
}

// Runs before the members are destroyed, so each action is still alive while it is unregistered.
// The user interface manager must outlive this object.
FcitxStatusActions::~FcitxStatusActions() {
    for (fcitx::Action* action : registered_)
        interface_.unregisterAction(action);
}

void FcitxStatusActions::registerAction(const std::string& name, fcitx::Action& action) {
    interface_.registerAction(name, &action);
    registered_.push_back(&action);
}

// The entries of the tray's clipboard menu, separator included.
void FcitxStatusActions::makeClipboardMenu(std::function<void(const ClipboardConversion&)> convert) {
    clipboard_.setShortText("Chuyển mã clipboard");
    clipboard_.setIcon("edit-paste");
    // An empty entry stands for a separator. It is registered and takes a number too: conversion,
    // separator, conversion become 0, 1 and 2.
    for (const std::optional<ClipboardConversion>& entry :
         clipboardMenuEntries(ClipboardConversions::converter().conversions())) {
        auto& action = *conversions_.emplace_back(std::make_unique<fcitx::SimpleAction>());
        if (entry) {
            action.setShortText(StatusItemController::conversionTitle(*entry));
            // Each entry holds its own copies of the function and the conversion, as both
            // `convert` and the loop's entry end with this method.
            action.connect<fcitx::SimpleAction::Activated>(
                [convert, conversion = *entry](fcitx::InputContext*) { convert(conversion); });
        } else {
            action.setSeparator(true);
        }
        clipboardMenu_.addAction(&action);
        registerAction("brelin-clipboard-" + std::to_string(conversions_.size() - 1), action);
    }
    clipboard_.setMenu(&clipboardMenu_);
    registerAction("brelin-clipboard", clipboard_);
}

// `Choice` is the enumeration that supplies the entries, `Entry` the type that ties a program's
// identifier to one of its values when stored.
template <typename Choice, typename Entry>
void FcitxStatusActions::makeChoices(Choices& choices, const char* title, const std::string& name) {
    choices.holder.setShortText(title);
    choices.holder.setMenu(&choices.menu);
    for (Choice choice : allCases<Choice>()) {
        auto& action = *choices.entries.emplace_back(std::make_unique<fcitx::SimpleAction>());
        action.setCheckable(true);
        action.setShortText(std::string(ApplicationChoices::title(choice)));
        action.connect<fcitx::SimpleAction::Activated>([this, choice](fcitx::InputContext* context) {
            // The program in front is asked for at the click, not when the menu is built, so one
            // set of entries serves every program. Without an identifier nothing is stored, and
            // the refresh puts the marks back.
            if (std::optional<RunningApplication> front = front_(); front && front->bundleIdentifier)
                ApplicationChoices::choose(preferences_, Entry{*front->bundleIdentifier, choice});
            refresh(context);
        });
        choices.menu.addAction(&action);
        registerAction("brelin-" + name + "-" + std::to_string(choices.entries.size() - 1), action);
    }
    applicationMenu_.addAction(&choices.holder);
    registerAction("brelin-application-" + name, choices.holder);
    // Hides the `Choice` type, so that `refresh` can go through the three submenus in one loop. It
    // refers to `choices` itself, which must therefore be a member that stays in place, and counts
    // through `allCases` in the order the entries were made.
    choices.check = [this, &choices](const std::string& bundleIdentifier) {
        Choice stored = ApplicationChoices::stored<Choice>(preferences_, bundleIdentifier);
        std::size_t index = 0;
        for (Choice choice : allCases<Choice>())
            choices.entries[index++]->setChecked(choice == stored);
    };
}

void FcitxStatusActions::show(fcitx::InputContext& context) {
    fcitx::StatusArea& area = context.statusArea();
    area.addAction(fcitx::StatusGroup::InputMethod, &mode_);
    area.addAction(fcitx::StatusGroup::InputMethod, &method_);
    std::optional<RunningApplication> front = front_();
    // Choices are stored under the program's identifier, so without one the submenu is left out.
    if (front && front->bundleIdentifier)
        area.addAction(fcitx::StatusGroup::InputMethod, &application_);
    area.addAction(fcitx::StatusGroup::InputMethod, &clipboard_);
    area.addAction(fcitx::StatusGroup::InputMethod, &settings_);
}

void FcitxStatusActions::refresh(fcitx::InputContext* context) {
    bool vietnamese = preferences_.typesVietnamese();
    InputMethod method = preferences_.method();
    mode_.setShortText(vietnamese ? "Tiếng Việt (V)" : "English (E)");
    mode_.setIcon(vietnamese ? "vn.brelin.Brelin" : "input-keyboard");
    method_.setShortText(method == InputMethod::vni ? "VNI" : "Telex");
    method_.setIcon("input-keyboard");
    telex_.setChecked(method == InputMethod::telex);
    vni_.setChecked(method == InputMethod::vni);
    for (std::size_t index = 0; index < options_.size(); ++index)
        options_[index]->setChecked(TypingOption::all()[index].isOn(preferences_));
    // With no identified program the submenu keeps its previous title and marks. A program without
    // a name of its own is titled by its identifier: "gedit" gives "Riêng cho gedit".
    if (std::optional<RunningApplication> front = front_(); front && front->bundleIdentifier) {
        application_.setShortText("Riêng cho " + front->localizedName.value_or(*front->bundleIdentifier));
        for (Choices* choices : {&modes_, &encodings_, &editing_})
            choices->check(*front->bundleIdentifier);
    }
    if (context == nullptr)
        return;
    // Comes after all texts and marks are set, so the field is told the new state. The list
    // includes the entries inside the menus, not just the top items.
    for (fcitx::Action* action : registered_)
        action->update(context);
}

} // namespace brelin
