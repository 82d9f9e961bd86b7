#include "Brelin/Core/StatusItemController.h"

#include <cassert>

namespace brelin {

namespace {

std::string_view modeChoiceTitle(ModeChoice choice) {
    switch (choice) {
    case ModeChoice::vietnamese:
        return "Luôn gõ tiếng Việt";
    case ModeChoice::english:
        return "Luôn gõ tiếng Anh";
    case ModeChoice::automatic:
        break;
    }
    return "Tự động";
}

std::string_view editingChoiceTitle(EditingChoice choice) {
    switch (choice) {
    case EditingChoice::inPlace:
        return "Sửa tại chỗ";
    case EditingChoice::preedit:
        return "Gạch chân";
    case EditingChoice::automatic:
        break;
    }
    return "Tự động";
}

std::string_view encodingChoiceTitle(EncodingChoice choice) {
    switch (choice) {
    case EncodingChoice::unicode:
        return "Unicode";
    case EncodingChoice::vniWindows:
        return "VNI Windows";
    case EncodingChoice::automatic:
        break;
    }
    return "Tự động";
}

template <typename Choice>
Choice storedChoice(const std::map<std::string, Choice>& choices, const std::string& bundleIdentifier) {
    auto found = choices.find(bundleIdentifier);
    return found == choices.end() ? Choice::automatic : found->second;
}

} // namespace

StatusItemController::StatusItemController(Preferences preferences, Platform platform,
                                           std::function<void()> openSettings, ClipboardConversions clipboard)
    : preferences_(std::move(preferences)), platform_(platform), openSettings_(std::move(openSettings)),
      clipboard_(std::move(clipboard)) {
}

std::shared_ptr<StatusItemController> StatusItemController::create(Preferences preferences, Platform platform,
                                                                   std::function<void()> openSettings,
                                                                   ClipboardConversions clipboard) {
    std::shared_ptr<StatusItemController> controller(new StatusItemController(
        std::move(preferences), platform, std::move(openSettings), std::move(clipboard)));
    std::weak_ptr<StatusItemController> weak = controller;
    platform.statusBar.createItem([weak](const std::optional<StatusItemClick>& click) {
        if (auto target = weak.lock())
            target->buttonClicked(click);
    });
    controller->changeObserver_ = controller->preferences_.observeChanges([weak] {
        if (auto target = weak.lock()) {
            assert(target->platform_.mainQueue.isMainThread());
            target->refresh();
        }
    });
    controller->refresh();
    return controller;
}

void StatusItemController::refresh() {
    bool mode = preferences_.typesVietnamese();
    if (shownMode_ != mode) {
        shownMode_ = mode;
        std::optional<Image> image = platform_.bundle.image(mode ? "ModeVietnamese" : "ModeEnglish");
        platform_.statusBar.setImage(image ? std::optional(image->name) : std::nullopt);
    }
    std::string tip = toolTip(mode, preferences_.modeSwitchChord());
    // Settings that could not be read are said where the user looks for the state of the input method.
    if (auto problems = preferences_.defaults()->readProblems(); !problems.empty())
        tip += "\nKhông đọc được cài đặt trong " + problems.front().file.string() +
               "; phần không đọc được dùng giá trị mặc định.";
    if (shownToolTip_ != tip) {
        shownToolTip_ = tip;
        platform_.statusBar.setToolTip(tip);
    }
}

void StatusItemController::buttonClicked(const std::optional<StatusItemClick>& click) {
    bool opensMenu = click && (click->kind == StatusItemClick::Kind::rightMouseUp ||
                               click->modifiers.contains(ChordModifiers::control));
    if (opensMenu)
        platform_.statusBar.popUpMenu(makeMenu());
    else
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
}

std::string StatusItemController::toolTip(bool typesVietnamese, ChordModifiers chord) {
    std::string tip = "Brelin: ";
    tip += typesVietnamese ? "đang gõ tiếng Việt" : "đang gõ tiếng Anh";
    tip += ". ";
    tip += chord.isEmpty() ? "Bấm" : "Bấm hoặc nhấn " + chord.title();
    tip += " để chuyển sang ";
    tip += typesVietnamese ? "tiếng Anh" : "tiếng Việt";
    tip += ". Bấm chuột phải để mở menu.";
    return tip;
}

std::string_view StatusItemController::encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::unicodeDecomposed:
        return "Unicode tổ hợp";
    case TextEncoding::vniWindows:
        return "VNI Windows";
    case TextEncoding::tcvn3:
        return "TCVN3 (ABC)";
    case TextEncoding::viqr:
        return "VIQR";
    case TextEncoding::unicode:
        break;
    }
    return "Unicode";
}

Menu StatusItemController::makeMenu() {
    bool vietnamese = preferences_.typesVietnamese();
    InputMethod method = preferences_.method();
    Menu menu;
    menu.items.push_back(command("Tiếng Việt (V)", &StatusItemController::selectVietnamese, vietnamese));
    menu.items.push_back(command("English (E)", &StatusItemController::selectEnglish, !vietnamese));
    addModeChoiceItem(menu);
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(command("Telex", &StatusItemController::selectTelex, method == InputMethod::telex));
    menu.items.push_back(command("VNI", &StatusItemController::selectVni, method == InputMethod::vni));
    menu.items.push_back(MenuItem::separator());
    addEncodingItems(menu);
    menu.items.push_back(
        command("Kiểm tra chính tả", &StatusItemController::toggleSpellCheck, preferences_.checksSpelling()));
    menu.items.push_back(command("Đặt dấu kiểu mới (oà, uý)",
                                 &StatusItemController::toggleModernTonePlacement,
                                 preferences_.usesModernTonePlacement()));
    menu.items.push_back(
        command("Gõ tắt", &StatusItemController::toggleShortcuts, preferences_.expandsShortcuts()));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(clipboardConversionItem());
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(command("Cài đặt…", &StatusItemController::showSettings));
    menu.items.push_back(command("Thoát Brelin", &StatusItemController::quit));
    return menu;
}

std::optional<StatusItemController::FrontApplication> StatusItemController::frontApplication() {
    std::optional<RunningApplication> front = platform_.workspace.frontmostApplication();
    if (!front || front->processIdentifier == platform_.workspace.ownProcessIdentifier() ||
        !front->bundleIdentifier)
        return std::nullopt;
    return FrontApplication{*front->bundleIdentifier,
                            front->localizedName.value_or(*front->bundleIdentifier)};
}

MenuItem StatusItemController::command(std::string title, void (StatusItemController::*action)(),
                                       bool isChecked) {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    MenuItem item = MenuItem::command(std::move(title), [weak, action] {
        if (auto target = weak.lock())
            (target.get()->*action)();
    });
    item.isChecked = isChecked;
    return item;
}

template <typename Argument>
MenuItem StatusItemController::command(std::string title,
                                       void (StatusItemController::*action)(const Argument&),
                                       Argument argument, bool isChecked) {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    MenuItem item = MenuItem::command(std::move(title), [weak, action, argument] {
        if (auto target = weak.lock())
            (target.get()->*action)(argument);
    });
    item.isChecked = isChecked;
    return item;
}

void StatusItemController::addModeChoiceItem(Menu& menu) {
    std::optional<FrontApplication> front = frontApplication();
    if (!front)
        return;
    ModeChoice current = storedChoice(preferences_.modeChoices(), front->bundleIdentifier);
    auto submenu = std::make_shared<Menu>();
    for (ModeChoice choice : allCases<ModeChoice>())
        submenu->items.push_back(
            command(std::string(modeChoiceTitle(choice)), &StatusItemController::selectModeChoice,
                    ApplicationModeChoice{front->bundleIdentifier, choice}, choice == current));
    menu.items.push_back(MenuItem::holding("Chế độ cho " + front->name, std::move(submenu)));
}

void StatusItemController::addEncodingItems(Menu& menu) {
    std::optional<FrontApplication> front = frontApplication();
    if (!front)
        return;
    MenuItem heading;
    heading.title = "Bảng mã cho " + front->name;
    heading.isEnabled = false;
    menu.items.push_back(std::move(heading));
    EncodingChoice current = storedChoice(preferences_.encodingChoices(), front->bundleIdentifier);
    for (EncodingChoice choice : allCases<EncodingChoice>())
        menu.items.push_back(
            command(std::string(encodingChoiceTitle(choice)), &StatusItemController::selectEncodingChoice,
                    ApplicationEncodingChoice{front->bundleIdentifier, choice}, choice == current));
    addEditingChoiceItem(menu, *front);
    menu.items.push_back(MenuItem::separator());
}

void StatusItemController::addEditingChoiceItem(Menu& menu, const FrontApplication& front) {
    EditingChoice current = storedChoice(preferences_.editingChoices(), front.bundleIdentifier);
    auto submenu = std::make_shared<Menu>();
    for (EditingChoice choice : allCases<EditingChoice>())
        submenu->items.push_back(
            command(std::string(editingChoiceTitle(choice)), &StatusItemController::selectEditingChoice,
                    ApplicationEditingChoice{front.bundleIdentifier, choice}, choice == current));
    menu.items.push_back(MenuItem::holding("Cách sửa chữ cho " + front.name, std::move(submenu)));
}

MenuItem StatusItemController::clipboardConversionItem() {
    auto submenu = std::make_shared<Menu>();
    bool separated = false;
    for (const ClipboardConversion& conversion : clipboard_.conversions()) {
        if (!separated && conversion.source == TextEncoding::unicode) {
            separated = true;
            if (!submenu->items.empty())
                submenu->items.push_back(MenuItem::separator());
        }
        std::string title = std::string(encodingName(conversion.source)) + " → " +
                            std::string(encodingName(conversion.target));
        submenu->items.push_back(
            command(std::move(title), &StatusItemController::convertClipboard, conversion, false));
    }
    return MenuItem::holding("Chuyển mã clipboard", std::move(submenu));
}

void StatusItemController::selectModeChoice(const ApplicationModeChoice& choice) {
    auto choices = preferences_.modeChoices();
    choices[choice.bundleIdentifier] = choice.choice;
    preferences_.setModeChoices(choices);
    if (choice.choice == ModeChoice::vietnamese && !preferences_.typesVietnamese())
        preferences_.setTypesVietnamese(true);
    else if (choice.choice == ModeChoice::english && preferences_.typesVietnamese())
        preferences_.setTypesVietnamese(false);
}

void StatusItemController::selectEncodingChoice(const ApplicationEncodingChoice& choice) {
    auto choices = preferences_.encodingChoices();
    choices[choice.bundleIdentifier] = choice.choice;
    preferences_.setEncodingChoices(choices);
}

void StatusItemController::selectEditingChoice(const ApplicationEditingChoice& choice) {
    auto choices = preferences_.editingChoices();
    choices[choice.bundleIdentifier] = choice.choice;
    preferences_.setEditingChoices(choices);
}

void StatusItemController::convertClipboard(const ClipboardConversion& conversion) {
    if (!clipboard_.convert(platform_.pasteboard, conversion))
        platform_.systemAlert.beep();
}

void StatusItemController::showSettings() {
    if (openSettings_)
        openSettings_();
}

} // namespace brelin
