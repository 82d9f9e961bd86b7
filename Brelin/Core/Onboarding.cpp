#include "Brelin/Core/Onboarding.h"

namespace brelin {

const std::array<Onboarding::Explanation, 3>& Onboarding::explanations() {
    static constexpr std::array<Explanation, 3> list{{
        {"keyboard", "Đọc phím bạn gõ và thay bằng chữ có dấu ngay tại chỗ."},
        {"lock.shield", "Mọi xử lý nằm trên máy này. Brelin không lưu, không gửi nội dung bạn gõ."},
        {"key", "Ô mật khẩu được IBus đánh dấu, Brelin để nguyên mọi phím gõ ở đó."},
    }};
    return list;
}

Onboarding::Onboarding(std::shared_ptr<KeyboardService> keyboard, SettingsModel& settings, Platform platform,
                       std::function<void()> finish)
    : keyboard_(std::move(keyboard)), settings_(settings), platform_(platform), finish_(std::move(finish)) {
}

Subscription Onboarding::observeStep(std::function<void(Step)> handler) {
    return keyboard_->observeIsActive([handler = std::move(handler)](bool isActive) {
        handler(isActive ? Step::ready : Step::permission);
    });
}

std::string Onboarding::switchHint(ChordModifiers modeSwitchChord) {
    if (modeSwitchChord.isEmpty())
        return "Bấm icon ở khay hệ thống";
    return "Bấm icon hoặc nhấn " + modeSwitchChord.title();
}

void Onboarding::pressDefaultButton() {
    if (step() == Step::ready)
        finish();
    else
        grantPermission();
}

void Onboarding::grantPermission() {
    platform_.inputSources.addBrelin();
    platform_.inputSources.openSettings();
}

void Onboarding::openSystemSettings() {
    platform_.inputSources.openSettings();
}

void Onboarding::finish() {
    if (finish_)
        finish_();
}

} // namespace brelin
