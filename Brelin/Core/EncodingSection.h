#pragma once

#include "Brelin/Core/SettingsRows.h"
#include "Brelin/Platform/InstalledApplications.h"

#include <array>
#include <string>
#include <vector>

namespace brelin {

// The "Bảng mã" tab: the default encoding, detection by font, and the applications with an encoding
// or a way of editing of their own.
namespace EncodingSection {
inline constexpr SettingsRow defaultEncodingRow{"Bảng mã mặc định", "Dùng khi không nhận ra font"};
const std::array<PickerEntry<OutputEncoding>, 2>& defaultEncodingEntries();
const SettingsToggleRow& detectionRow();
inline constexpr std::string_view applicationsCardTitle = "Theo ứng dụng";
inline constexpr std::string_view emptyApplicationsText =
    "Bấm chuột phải vào icon Brelin ở khay hệ thống để chọn bảng mã cho ứng dụng đang dùng.";
inline constexpr std::string_view note =
    "Chữ VNI Windows chỉ hiển thị đúng với font VNI (VNI-Times, VNI-Avo…).";
const std::array<PickerEntry<EncodingChoice>, 3>& choiceEntries();
// How words are edited in an application: changed where they stand, or composed underlined until
// they end.
const std::array<PickerEntry<EditingChoice>, 3>& editingEntries();
// What each of an application's two pickers chooses: the titles above their columns, and the longer
// tool tip of the editing picker.
inline constexpr std::string_view encodingPickerTitle = "Bảng mã";
inline constexpr std::string_view editingColumnTitle = "Cách sửa chữ";
inline constexpr std::string_view editingPickerTitle = "Cách sửa chữ: tại chỗ, hay gạch chân đến hết từ";

struct Application {
    std::string bundleIdentifier;
    std::string name;
    EncodingChoice choice = EncodingChoice::automatic;
    EditingChoice editing = EditingChoice::automatic;
    bool operator==(const Application&) const = default;
};

// The applications of `encodingChoices` and `editingChoices` under the names the desktop gives them
// (the identifier for one that is not installed), sorted by name regardless of case.
std::vector<Application> applications(const SettingsModel& settings, InstalledApplications& installed);
} // namespace EncodingSection

} // namespace brelin
