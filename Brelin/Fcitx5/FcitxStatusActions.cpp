#include "Brelin/Fcitx5/FcitxStatusActions.h"

#include "Brelin/Core/StatusItemController.h"

#include <fcitx/inputcontext.h>
#include <fcitx/statusarea.h>
#include <fcitx/userinterfacemanager.h>

namespace brelin {

FcitxStatusActions::FcitxStatusActions(fcitx::UserInterfaceManager& interface, Preferences preferences,
                                       std::function<void()> openSettings)
    : interface_(interface), preferences_(std::move(preferences)) {
    mode_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext* context) {
        preferences_.setTypesVietnamese(!preferences_.typesVietnamese());
        refresh(context);
    });
    telex_.setCheckable(true);
    telex_.setShortText("Telex");
    telex_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext* context) {
        preferences_.setMethod(InputMethod::telex);
        refresh(context);
    });
    vni_.setCheckable(true);
    vni_.setShortText("VNI");
    vni_.connect<fcitx::SimpleAction::Activated>([this](fcitx::InputContext* context) {
        preferences_.setMethod(InputMethod::vni);
        refresh(context);
    });
    settings_.setShortText("Cài đặt…");
    settings_.setIcon("preferences-system");
    settings_.connect<fcitx::SimpleAction::Activated>(
        [openSettings = std::move(openSettings)](fcitx::InputContext*) { openSettings(); });
    optionsSeparator_.setSeparator(true);
    methodMenu_.addAction(&telex_);
    methodMenu_.addAction(&vni_);
    methodMenu_.addAction(&optionsSeparator_);
    for (const TypingOption& option : TypingOption::all()) {
        auto& action = *options_.emplace_back(std::make_unique<fcitx::SimpleAction>());
        action.setCheckable(true);
        action.setShortText(std::string(option.title));
        action.connect<fcitx::SimpleAction::Activated>([this, option](fcitx::InputContext* context) {
            option.toggle(preferences_);
            refresh(context);
        });
        methodMenu_.addAction(&action);
    }
    method_.setMenu(&methodMenu_);
    interface_.registerAction("brelin-mode", &mode_);
    interface_.registerAction("brelin-method", &method_);
    interface_.registerAction("brelin-telex", &telex_);
    interface_.registerAction("brelin-vni", &vni_);
    interface_.registerAction("brelin-options-separator", &optionsSeparator_);
    for (std::size_t index = 0; index < options_.size(); ++index)
        interface_.registerAction("brelin-option-" + std::to_string(index), options_[index].get());
    interface_.registerAction("brelin-settings", &settings_);
    refresh(nullptr);
}

FcitxStatusActions::~FcitxStatusActions() {
    for (fcitx::Action* action :
         {static_cast<fcitx::Action*>(&mode_), static_cast<fcitx::Action*>(&method_),
          static_cast<fcitx::Action*>(&telex_), static_cast<fcitx::Action*>(&vni_),
          static_cast<fcitx::Action*>(&optionsSeparator_), static_cast<fcitx::Action*>(&settings_)})
        interface_.unregisterAction(action);
    for (const auto& option : options_)
        interface_.unregisterAction(option.get());
}

void FcitxStatusActions::show(fcitx::InputContext& context) {
    fcitx::StatusArea& area = context.statusArea();
    area.addAction(fcitx::StatusGroup::InputMethod, &mode_);
    area.addAction(fcitx::StatusGroup::InputMethod, &method_);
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
    if (context == nullptr)
        return;
    for (fcitx::Action* action : {static_cast<fcitx::Action*>(&mode_), static_cast<fcitx::Action*>(&method_),
                                  static_cast<fcitx::Action*>(&telex_), static_cast<fcitx::Action*>(&vni_)})
        action->update(context);
    for (const auto& option : options_)
        option->update(context);
}

} // namespace brelin
