/*
 * Picks the onboarding texts by input framework and status item place, and works out whether keys
 * can reach Brelin yet. step() reads the keyboard service and the input sources and latches once
 * both agree; observeStep() runs it again whenever either one reports a change. The default button
 * acts on the same step: it asks for the input source first, and runs the finish callback once
 * ready.
 */
#include "Brelin/Core/Onboarding.h"

namespace brelin {

std::string_view Onboarding::permissionSubtitle(InputSourceFramework framework) {
    if (framework == InputSourceFramework::fcitx5)
        return "Brelin cần có trong nhóm bộ gõ của fcitx5 để gõ tiếng Việt trong mọi ứng dụng.";
    return "Brelin cần là một nguồn nhập của IBus để gõ tiếng Việt trong mọi ứng dụng.";
}

const std::array<Onboarding::Explanation, 3>& Onboarding::explanations(InputSourceFramework framework) {
    static constexpr std::array<Explanation, 3> ibus{{
        {"keyboard", "Đọc phím bạn gõ và thay bằng chữ có dấu ngay tại chỗ."},
        {"lock.shield", "Mọi xử lý nằm trên máy này. Brelin không lưu, không gửi nội dung bạn gõ."},
        {"key", "Ô mật khẩu được IBus đánh dấu, Brelin để nguyên mọi phím gõ ở đó."},
    }};
    // Only the password line names the framework, so the first two entries are taken from `ibus`.
    // Both arrays are static, which keeps the returned reference valid.
    static constexpr std::array<Explanation, 3> fcitx5{{
        ibus[0],
        ibus[1],
        {"key", "Ô mật khẩu được fcitx5 đánh dấu, Brelin để nguyên mọi phím gõ ở đó."},
    }};
    return framework == InputSourceFramework::fcitx5 ? fcitx5 : ibus;
}

std::string_view Onboarding::permissionInstructions(InputSourceFramework framework) {
    if (framework == InputSourceFramework::fcitx5)
        return "Bấm Cấp quyền để thêm Brelin vào nhóm bộ gõ của fcitx5 và chọn nó. Nếu máy không cho, hãy "
               "thêm \"Vietnamese (Brelin)\" trong Cấu hình fcitx5. Brelin tự bắt đầu khi đã được chọn.";
    return "Bấm Cấp quyền để thêm Brelin vào nguồn nhập và chọn nó. Nếu máy không cho, hãy thêm trong Cài "
           "đặt → Bàn phím → Nguồn nhập (GNOME) hoặc Tuỳ chỉnh IBus. Brelin tự bắt đầu khi đã được chọn.";
}

// `settings` is kept by reference, so the model must outlive this object; the keyboard service is
// co-owned.
Onboarding::Onboarding(std::shared_ptr<KeyboardService> keyboard, SettingsModel& settings, Platform platform,
                       std::function<void()> finish)
    : keyboard_(std::move(keyboard)), settings_(settings), platform_(platform), finish_(std::move(finish)) {
}

Onboarding::Step Onboarding::step() const {
    // Both conditions must hold during one call. After that the sources are no longer asked, so a
    // later switch to another source cannot bring the permission page back.
    if (!hasBeenReady_)
        hasBeenReady_ = keyboard_->isActive() && platform_.inputSources.state().isCurrent;
    return hasBeenReady_ ? Step::ready : Step::permission;
}

// Readiness hangs on two things that change apart: the keyboard service turning active, and the
// input sources making Brelin current; either may come last.
Subscription Onboarding::observeStep(std::function<void(Step)> handler) {
    struct Observation {
        Step told;
        std::function<void(Step)> handler;
        Subscription keyboard;
        Subscription sources;
    };
    // The callbacks below hold the observation weakly: it owns their subscriptions, and a strong
    // pointer would keep it alive in a cycle. They also use `this`, so the Onboarding must outlive
    // the subscription.
    auto observation = std::make_shared<Observation>(Observation{step(), std::move(handler), {}, {}});
    auto update = [this, weak = std::weak_ptr(observation)] {
        auto held = weak.lock();
        if (!held || step() == held->told)
            return;
        // Stored before the handler runs, so an update set off by the handler finds nothing new.
        // As ready is final, a subscription calls its handler at most once.
        held->told = step();
        held->handler(held->told);
    };
    observation->keyboard = keyboard_->observeIsActive([update](bool) { update(); });
    observation->sources = platform_.inputSources.observe(update);
    return Subscription([observation] {
        observation->keyboard.cancel();
        observation->sources.cancel();
    });
}

std::string Onboarding::switchHint(ChordModifiers modeSwitchChord, StatusItemPlace place) {
    if (place == StatusItemPlace::inputSourceMenu)
        return modeSwitchChord.isEmpty()
                   ? "Dùng menu V / E trên thanh trên cùng"
                   : "Nhấn " + modeSwitchChord.title() + " hoặc dùng menu V / E trên thanh trên cùng";
    if (modeSwitchChord.isEmpty())
        return "Bấm icon ở khay hệ thống";
    return "Bấm icon hoặc nhấn " + modeSwitchChord.title();
}

std::string_view Onboarding::menuRowCaption(StatusItemPlace place) {
    return place == StatusItemPlace::inputSourceMenu ? "Bấm V hoặc E trên thanh trên cùng"
                                                     : "Bấm chuột phải vào icon";
}

void Onboarding::pressDefaultButton() {
    // The step is worked out at the press, so a press just after Brelin became ready finishes.
    if (step() == Step::ready)
        finish();
    else
        grantPermission();
}

void Onboarding::grantPermission() {
    // Settings open only when adding fails; the page itself turns through observeStep().
    if (!platform_.inputSources.addBrelin())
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
