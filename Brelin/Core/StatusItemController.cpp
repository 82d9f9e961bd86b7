#include "Brelin/Core/StatusItemController.h"

namespace brelin {

StatusItemController::StatusItemController(Preferences preferences, Platform platform,
                                           std::function<void()> openSettings)
    : preferences_(std::move(preferences)), platform_(platform), openSettings_(std::move(openSettings)) {
}

std::shared_ptr<StatusItemController> StatusItemController::create(Preferences preferences, Platform platform,
                                                                   std::function<void()> openSettings) {
    std::shared_ptr<StatusItemController> controller(
        new StatusItemController(std::move(preferences), platform, std::move(openSettings)));
    std::weak_ptr<StatusItemController> weak = controller;
    platform.statusBar.createItem([weak](const std::optional<StatusItemClick>& click) {
        if (auto target = weak.lock())
            target->buttonClicked(click);
    });
    controller->changeObserver_ = controller->preferences_.observeChanges([weak] {
        if (auto target = weak.lock())
            target->refresh();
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
    if (shownToolTip_ != tip) {
        shownToolTip_ = tip;
        platform_.statusBar.setToolTip(tip);
    }
}

void StatusItemController::buttonClicked(const std::optional<StatusItemClick>& click) {
    bool opensMenu = click && (click->kind == StatusItemClick::Kind::rightMouseUp ||
                               (click->modifierFlags & eventFlags::control) != 0);
    if (opensMenu)
        return; // the menu comes with the status menu's own work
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

} // namespace brelin
