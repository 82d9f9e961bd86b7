#include "Brelin/Fcitx5/FcitxInputSources.h"

#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/instance.h>

#include <algorithm>

namespace brelin {

FcitxInputSources::FcitxInputSources(fcitx::Instance& instance, std::string inputMethod)
    : instance_(instance), inputMethod_(std::move(inputMethod)) {
}

InputSourceState FcitxInputSources::state() {
    const auto& items = instance_.inputMethodManager().currentGroup().inputMethodList();
    InputSourceState state;
    state.isFrameworkReachable = true;
    state.isListed = std::any_of(items.begin(), items.end(), [this](const fcitx::InputMethodGroupItem& item) {
        return item.name() == inputMethod_;
    });
    state.isCurrent = instance_.currentInputMethod() == inputMethod_;
    return state;
}

Subscription FcitxInputSources::observe(std::function<void()> handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    std::weak_ptr<bool> alive = alive_;
    return Subscription([this, alive, key] {
        if (alive.lock())
            observers_.erase(key);
    });
}

// Brelin is added to the current group and made the input method of the focused field.
// fcitx5 lets its addons change the group and the input method in use: nothing is left to the user.
bool FcitxInputSources::addBrelin() {
    if (!state().isListed) {
        fcitx::InputMethodManager& manager = instance_.inputMethodManager();
        fcitx::InputMethodGroup group = manager.currentGroup();
        group.inputMethodList().emplace_back(inputMethod_);
        manager.setGroup(std::move(group));
        manager.save();
    }
    instance_.setCurrentInputMethod(inputMethod_);
    return true;
}

void FcitxInputSources::openSettings() {
    instance_.configure();
}

void FcitxInputSources::changed() {
    auto observers = observers_;
    for (const auto& [key, handler] : observers)
        if (observers_.contains(key))
            handler();
}

} // namespace brelin
