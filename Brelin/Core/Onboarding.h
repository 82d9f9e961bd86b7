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
    static constexpr std::string_view permissionSubtitle =
        "Brelin cần là một nguồn nhập của IBus để gõ tiếng Việt trong mọi ứng dụng.";
    static const std::array<Explanation, 3>& explanations();
    static constexpr std::string_view permissionInstructions =
        "Bấm Cấp quyền để thêm Brelin vào nguồn nhập và chọn nó. Nếu máy không cho, hãy thêm trong Cài "
        "đặt → Bàn phím → Nguồn nhập (GNOME) hoặc Tuỳ chỉnh IBus. Brelin tự bắt đầu khi đã được chọn.";
    static constexpr std::string_view grantButtonTitle = "Cấp quyền";
    static constexpr std::string_view openSettingsButtonTitle = "Mở cài đặt bàn phím";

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
