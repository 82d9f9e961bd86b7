/*
 * Keeps the status item in step with the preferences and answers its clicks. A plain click writes
 * the other mode to the preferences, whose change observer runs refresh() to update the icon and
 * tooltip; a right click or Control-click builds a menu from the present settings and the
 * application in front. Menu entries and callbacks point back to the controller weakly, so it has
 * to be made through create(), which puts it in a shared_ptr before anything is wired.
 */
#include "Brelin/Core/StatusItemController.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace brelin {

StatusItemController::StatusItemController(Preferences preferences, Platform platform,
                                           std::function<void()> openSettings, ClipboardConversions clipboard)
    : preferences_(std::move(preferences)), platform_(platform), openSettings_(std::move(openSettings)),
      clipboard_(std::move(clipboard)) {
}

std::shared_ptr<StatusItemController> StatusItemController::create(Preferences preferences, Platform platform,
                                                                   std::function<void()> openSettings,
                                                                   ClipboardConversions clipboard) {
    // The constructor only stores its arguments, because the weak pointer the callbacks need
    // exists only once a shared_ptr owns the controller. `platform` is copied rather than moved,
    // as it is used again just below.
    std::shared_ptr<StatusItemController> controller(new StatusItemController(
        std::move(preferences), platform, std::move(openSettings), std::move(clipboard)));
    std::weak_ptr<StatusItemController> weak = controller;
    // The item is created before the first refresh(), which sets its image and tooltip.
    platform.statusBar.createItem([weak](const std::optional<StatusItemClick>& click) {
        if (auto target = weak.lock())
            target->buttonClicked(click);
    });
    // The controller owns this observation, so a strong pointer in the callback would keep the
    // controller alive through itself.
    controller->changeObserver_ = controller->preferences_.observeChanges([weak] {
        if (auto target = weak.lock()) {
            assert(target->platform_.mainQueue.isMainThread());
            target->refresh();
        }
    });
    // Shows the starting state without waiting for a preference to change.
    controller->refresh();
    return controller;
}

// shownMode_ and shownToolTip_ hold what was last sent to the status bar, so a change of an
// unrelated preference sends nothing.
void StatusItemController::refresh() {
    bool mode = preferences_.typesVietnamese();
    if (shownMode_ != mode) {
        shownMode_ = mode;
        // A missing image clears the icon instead of leaving that of the previous mode. As
        // shownMode_ is already set, the lookup is not repeated until the mode changes again.
        std::optional<Image> image = platform_.bundle.image(mode ? "ModeVietnamese" : "ModeEnglish");
        platform_.statusBar.setImage(image ? std::optional(image->name) : std::nullopt);
    }
    std::string tip = toolTip(mode, preferences_.modeSwitchChord());
    // Settings that could not be read are said where the user looks for the state of the input method.
    if (auto problems = preferences_.defaults()->readProblems(); !problems.empty())
        tip += "\nKhông đọc được cài đặt trong " + problems.front().file.string() +
               "; phần không đọc được dùng giá trị mặc định.";
    // The tip is rebuilt on each refresh and compared as a whole, because the chord or the read
    // problems can change while the mode stays the same.
    if (shownToolTip_ != tip) {
        shownToolTip_ = tip;
        platform_.statusBar.setToolTip(tip);
    }
}

void StatusItemController::buttonClicked(const std::optional<StatusItemClick>& click) {
    // A click that comes without details counts as a plain one and switches the mode; Control with
    // either button opens the menu.
    bool opensMenu = click && (click->kind == StatusItemClick::Kind::rightMouseUp ||
                               click->modifiers.contains(ChordModifiers::control));
    if (opensMenu)
        platform_.statusBar.popUpMenu(makeMenu());
    else
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
}

// With Vietnamese on and no chord this gives "Brelin: đang gõ tiếng Việt. Bấm để chuyển sang tiếng
// Anh. Bấm chuột phải để mở menu."; a chord turns "Bấm" into "Bấm hoặc nhấn" and its title.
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
    // There is no default label, so compilers that check enum switches can point out an encoding
    // added later. Until it gets a case it would be named "Unicode" by the return below.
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
    // Asked once per menu, so that all the per-application entries are about the same application.
    std::optional<FrontApplication> front = frontApplication();
    return platform_.statusBar.place() == StatusItemPlace::inputSourceMenu ? nestedMenu(front)
                                                                           : fullMenu(front);
}

Menu StatusItemController::fullMenu(const std::optional<FrontApplication>& front) {
    Menu menu;
    addModeItems(menu);
    // With no application in front, this entry and the whole block of encoding and editing choices
    // are left out, along with that block's separator.
    if (front)
        menu.items.push_back(modeChoiceItem(*front));
    menu.items.push_back(MenuItem::separator());
    addMethodItems(menu);
    menu.items.push_back(MenuItem::separator());
    if (front) {
        MenuItem heading;
        heading.title = "Bảng mã cho " + front->name;
        // A disabled entry serves as a label for the encodings listed after it.
        heading.isEnabled = false;
        menu.items.push_back(std::move(heading));
        // The entries can be moved out because the menu was built for this call alone.
        std::ranges::move(encodingChoiceMenu(*front)->items, std::back_inserter(menu.items));
        menu.items.push_back(editingChoiceItem(*front));
        menu.items.push_back(MenuItem::separator());
    }
    addTypingOptionItems(menu);
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(clipboardConversionItem());
    menu.items.push_back(MenuItem::separator());
    addProgramItems(menu);
    return menu;
}

// The desktop's own menu shows a submenu's entries in place when it opens, and takes changes only to
// the entries it was first given. It has an entry of its own for the mode, so the mode's entries are
// left out; the typing options go in one submenu and the per-application choices in another, which
// stays, hidden, while no application is in front.
Menu StatusItemController::nestedMenu(const std::optional<FrontApplication>& front) {
    Menu menu;
    auto options = std::make_shared<Menu>();
    addMethodItems(*options);
    options->items.push_back(MenuItem::separator());
    addTypingOptionItems(*options);
    bool vni = preferences_.method() == InputMethod::vni;
    MenuItem typing = MenuItem::holding(vni ? "Kiểu gõ: VNI" : "Kiểu gõ: Telex", std::move(options));
    // The title changes with the method while the key stays the same; the same goes for the
    // "application" entry below, whose title carries the application's name.
    typing.key = "typing";
    menu.items.push_back(std::move(typing));

    // Without an application in front, a default one stands in, so the submenu is still built with
    // the same entries in the same order and only gets hidden.
    const FrontApplication shown = front.value_or(FrontApplication{});
    auto choices = std::make_shared<Menu>();
    auto addChoices = [&choices](std::string heading, const Menu& entries) {
        // Each group but the first is preceded by a separator: the three groups below get two.
        if (!choices->items.empty())
            choices->items.push_back(MenuItem::separator());
        MenuItem title;
        title.title = std::move(heading);
        title.isEnabled = false;
        choices->items.push_back(std::move(title));
        std::ranges::copy(entries.items, std::back_inserter(choices->items));
    };
    // Only the entries are taken from the two choice items; their own titles give way to the short
    // headings. The temporary item lives until the call returns, which keeps its submenu valid
    // while it is copied.
    addChoices("Chế độ", *modeChoiceItem(shown).submenu);
    addChoices("Bảng mã", *encodingChoiceMenu(shown));
    addChoices("Cách sửa chữ", *editingChoiceItem(shown).submenu);
    // `addChoices` refers to `choices`, so it must not be called after this move.
    MenuItem perApplication = MenuItem::holding("Riêng cho " + shown.name, std::move(choices));
    perApplication.key = "application";
    perApplication.isHidden = !front;
    menu.items.push_back(std::move(perApplication));

    menu.items.push_back(clipboardConversionItem());
    menu.items.push_back(MenuItem::separator());
    addProgramItems(menu);
    return menu;
}

void StatusItemController::addModeItems(Menu& menu) {
    // One flag decides both check marks, so exactly one of the two entries is checked.
    bool vietnamese = preferences_.typesVietnamese();
    menu.items.push_back(check("Tiếng Việt (V)", &StatusItemController::selectVietnamese, vietnamese));
    menu.items.push_back(check("English (E)", &StatusItemController::selectEnglish, !vietnamese));
}

void StatusItemController::addMethodItems(Menu& menu) {
    InputMethod method = preferences_.method();
    menu.items.push_back(check("Telex", &StatusItemController::selectTelex, method == InputMethod::telex));
    menu.items.push_back(check("VNI", &StatusItemController::selectVni, method == InputMethod::vni));
}

// Each row pairs a title with the getter and setter of one preference. Both menu layouts go
// through this table, so a row added here appears in both, in table order. The array is static
// because the span only points to it.
std::span<const TypingOption> TypingOption::all() {
    static constexpr TypingOption options[]{
        {"Kiểm tra chính tả", &Preferences::checksSpelling, &Preferences::setChecksSpelling},
        {"Đặt dấu kiểu mới (oà, uý)", &Preferences::usesModernTonePlacement,
         &Preferences::setUsesModernTonePlacement},
        {"Gõ tắt", &Preferences::expandsShortcuts, &Preferences::setExpandsShortcuts},
    };
    return options;
}

void StatusItemController::addTypingOptionItems(Menu& menu) {
    // Each entry carries its own option, so a single action serves the whole table.
    for (const TypingOption& option : TypingOption::all())
        menu.items.push_back(check(std::string(option.title), &StatusItemController::toggleTypingOption,
                                   option, option.isOn(preferences_)));
}

void StatusItemController::addProgramItems(Menu& menu) {
    menu.items.push_back(command("Cài đặt…", &StatusItemController::showSettings));
    menu.items.push_back(command("Thoát Brelin", &StatusItemController::quit));
}

std::optional<StatusItemController::FrontApplication> StatusItemController::frontApplication() {
    std::optional<RunningApplication> front = platform_.workspace.frontmostApplication();
    // Brelin's own windows do not count as the application in front, and an application without a
    // bundle identifier has nothing its choices could be stored under.
    if (!front || front->processIdentifier == platform_.workspace.ownProcessIdentifier() ||
        !front->bundleIdentifier)
        return std::nullopt;
    // The identifier doubles as the display name when the system gives none.
    return FrontApplication{*front->bundleIdentifier,
                            front->localizedName.value_or(*front->bundleIdentifier)};
}

// An entry chosen after the controller is gone does nothing. weak_from_this() yields a usable
// pointer only for a controller owned by a shared_ptr, as create() makes it.
MenuItem StatusItemController::command(std::string title, void (StatusItemController::*action)()) {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    return MenuItem::command(std::move(title), [weak, action] {
        if (auto target = weak.lock())
            (target.get()->*action)();
    });
}

MenuItem StatusItemController::check(std::string title, void (StatusItemController::*action)(),
                                     bool isChecked) {
    MenuItem item = command(std::move(title), action);
    item.isCheckable = true;
    item.isChecked = isChecked;
    return item;
}

// The argument is copied into the entry when the menu is built. A choice therefore goes to the
// application the menu was made for, even if another one has come to the front by the time it is
// clicked.
template <typename Argument>
MenuItem StatusItemController::command(std::string title,
                                       void (StatusItemController::*action)(const Argument&),
                                       Argument argument) {
    std::weak_ptr<StatusItemController> weak = weak_from_this();
    return MenuItem::command(std::move(title), [weak, action, argument] {
        if (auto target = weak.lock())
            (target.get()->*action)(argument);
    });
}

template <typename Argument>
MenuItem StatusItemController::check(std::string title, void (StatusItemController::*action)(const Argument&),
                                     Argument argument, bool isChecked) {
    MenuItem item = command(std::move(title), action, std::move(argument));
    item.isCheckable = true;
    item.isChecked = isChecked;
    return item;
}

MenuItem StatusItemController::modeChoiceItem(const FrontApplication& front) {
    // The stored choice is read as the menu is built and only decides which entry is checked; the
    // entry's argument carries the identifier and the choice to write.
    ModeChoice current = ApplicationChoices::stored<ModeChoice>(preferences_, front.bundleIdentifier);
    auto submenu = std::make_shared<Menu>();
    for (ModeChoice choice : allCases<ModeChoice>())
        submenu->items.push_back(
            check(std::string(ApplicationChoices::title(choice)), &StatusItemController::selectModeChoice,
                  ApplicationModeChoice{front.bundleIdentifier, choice}, choice == current));
    MenuItem item = MenuItem::holding("Chế độ cho " + front.name, std::move(submenu));
    item.key = "mode";
    return item;
}

// Returns a bare menu, unlike the mode and editing choices, because fullMenu() lists the encodings
// in place under a heading and nestedMenu() copies them into its submenu.
std::shared_ptr<Menu> StatusItemController::encodingChoiceMenu(const FrontApplication& front) {
    EncodingChoice current = ApplicationChoices::stored<EncodingChoice>(preferences_, front.bundleIdentifier);
    auto menu = std::make_shared<Menu>();
    for (EncodingChoice choice : allCases<EncodingChoice>())
        menu->items.push_back(
            check(std::string(ApplicationChoices::title(choice)), &StatusItemController::selectEncodingChoice,
                  ApplicationEncodingChoice{front.bundleIdentifier, choice}, choice == current));
    return menu;
}

MenuItem StatusItemController::editingChoiceItem(const FrontApplication& front) {
    EditingChoice current = ApplicationChoices::stored<EditingChoice>(preferences_, front.bundleIdentifier);
    auto submenu = std::make_shared<Menu>();
    for (EditingChoice choice : allCases<EditingChoice>())
        submenu->items.push_back(
            check(std::string(ApplicationChoices::title(choice)), &StatusItemController::selectEditingChoice,
                  ApplicationEditingChoice{front.bundleIdentifier, choice}, choice == current));
    MenuItem item = MenuItem::holding("Cách sửa chữ cho " + front.name, std::move(submenu));
    // The key stays fixed while the title follows the application's name.
    item.key = "editing";
    return item;
}

MenuItem StatusItemController::clipboardConversionItem() {
    auto submenu = std::make_shared<Menu>();
    // An entry without a value marks a place for a separator; the others become commands that
    // carry their conversion.
    for (const std::optional<ClipboardConversion>& entry : clipboardMenuEntries(clipboard_.conversions()))
        submenu->items.push_back(
            entry ? command(conversionTitle(*entry), &StatusItemController::convertClipboard, *entry)
                  : MenuItem::separator());
    return MenuItem::holding("Chuyển mã clipboard", std::move(submenu));
}

// From vniWindows to unicode this gives "VNI Windows → Unicode".
std::string StatusItemController::conversionTitle(const ClipboardConversion& conversion) {
    return std::string(encodingName(conversion.source)) + " → " +
           std::string(encodingName(conversion.target));
}

void StatusItemController::convertClipboard(const ClipboardConversion& conversion) {
    // The beep is the only sign here that a conversion did not go through.
    if (!clipboard_.convert(platform_.pasteboard, conversion))
        platform_.systemAlert.beep();
}

void StatusItemController::showSettings() {
    // An empty std::function throws when called, so a controller made without this callback
    // ignores the command.
    if (openSettings_)
        openSettings_();
}

} // namespace brelin
