#pragma once

#include "Brelin/Core/KeyboardService.h"
#include "Brelin/Core/SettingsModel.h"
#include "Brelin/Platform/Platform.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace brelin {

// The first-run window: it asks for the Accessibility permission and turns by itself into the ready
// page as soon as keys reach Brelin: the keyboard service is active and Brelin is the input source in
// use. Once ready it stays ready, also when the user switches to another source afterwards.
class Onboarding {
public:
    enum class Step { permission, ready };

    struct Explanation {
        std::string_view symbol;
        std::string_view text;
        bool operator==(const Explanation&) const = default;
    };

    // The permission page.
    static constexpr std::string_view permissionTitle = "Cho phép Brelin nhận phím";
    // The texts that name the input framework keeping the user's sources.
    static std::string_view permissionSubtitle(InputSourceFramework framework);
    static const std::array<Explanation, 3>& explanations(InputSourceFramework framework);
    static std::string_view permissionInstructions(InputSourceFramework framework);
    static constexpr std::string_view grantButtonTitle = "Cấp quyền";
    static std::string_view openSettingsButtonTitle(InputSourceFramework framework) {
        return framework == InputSourceFramework::fcitx5 ? "Mở cấu hình fcitx5" : "Mở cài đặt bàn phím";
    }

    // The ready page.
    static constexpr std::string_view readyTitle = "Brelin đã sẵn sàng";
    static constexpr std::string_view readySubtitle = "Bạn có thể gõ tiếng Việt ở mọi ứng dụng.";
    static constexpr std::string_view methodRowTitle = "Kiểu gõ";
    static constexpr std::string_view switchRowTitle = "Tiếng Việt / tiếng Anh";
    static constexpr std::string_view badgesAccessibilityLabel =
        "Phím V xanh là tiếng Việt, phím E hồng là tiếng Anh";
    static constexpr std::string_view menuRowTitle = "Mở menu nhanh";
    static constexpr std::string_view startButtonTitle = "Bắt đầu gõ";

    Onboarding(std::shared_ptr<KeyboardService> keyboard, SettingsModel& settings, Platform platform,
               std::function<void()> finish);

    Step step() const;
    // `handler` is told each time the step changes, while the subscription lives.
    [[nodiscard]] Subscription observeStep(std::function<void(Step)> handler);

    // How to switch between Vietnamese and English, after the mode chord and where the status item is.
    static std::string switchHint(ChordModifiers modeSwitchChord, StatusItemPlace place);
    std::string switchHint() const {
        return switchHint(settings_.modeSwitchChord(), platform_.statusBar.place());
    }
    // How to open the menu, where the status item is.
    static std::string_view menuRowCaption(StatusItemPlace place);
    std::string_view menuRowCaption() const { return menuRowCaption(platform_.statusBar.place()); }

    // The default button of the page shown: "Cấp quyền" or "Bắt đầu gõ".
    void pressDefaultButton();
    void grantPermission();
    void openSystemSettings();
    void finish();

private:
    std::shared_ptr<KeyboardService> keyboard_;
    SettingsModel& settings_;
    Platform platform_;
    std::function<void()> finish_;
    mutable bool hasBeenReady_ = false;
};

} // namespace brelin
