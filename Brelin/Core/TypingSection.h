#pragma once

#include "Brelin/Core/SettingsRows.h"
#include "BrelinShared/Preferences.h"

#include <array>
#include <string>

namespace brelin {

// The "Kiểu gõ" tab: the method, the typing options, the Telex key options and the playground.
namespace TypingSection {
inline constexpr SettingsRow methodRow{"Kiểu gõ", std::nullopt};
const std::array<PickerEntry<InputMethod>, 2>& methodEntries();
const std::array<SettingsToggleRow, 3>& toggleRows();
inline constexpr SettingsRow telexKeysRow{"Phím Telex", std::nullopt};
inline constexpr std::string_view telexOptionsButtonTitle = "Tuỳ chỉnh…";
// The popover of the "Tuỳ chỉnh…" button.
const std::array<SettingsToggleRow, 2>& telexKeyOptionRows();
inline constexpr std::string_view playgroundCardTitle = "Gõ thử";
} // namespace TypingSection

// The playground: raw keys typed into its field and their conversion with the stored settings.
class PlaygroundSection {
public:
    static constexpr std::string_view hint = "Ô này nhận phím gốc: chuyển sang chế độ E trước khi thử.";

    explicit PlaygroundSection(Preferences preferences) : preferences_(std::move(preferences)) {}

    const std::string& keys() const { return keys_; }
    void setKeys(std::string keys) { keys_ = std::move(keys); }

    // The keys shown in the empty field: the example of the method.
    static std::string_view example(InputMethod method);
    std::string_view placeholder() const { return example(preferences_.method()); }
    // The conversion of the keys, or of the example while the field is empty.
    std::string output() const;
    // The output is in the accent colour for typed keys, secondary for the example.
    bool showsExample() const { return keys_.empty(); }

private:
    Preferences preferences_;
    std::string keys_;
};

} // namespace brelin
