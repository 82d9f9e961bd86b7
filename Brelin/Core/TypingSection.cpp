/*
 * Holds the fixed tables behind the typing settings, whose rows pair texts with getters and
 * setters of the settings model, and converts the playground's keys with the current preferences.
 */
#include "Brelin/Core/TypingSection.h"

#include "BrelinEngine/Composer.h"

namespace brelin {

const std::array<PickerEntry<InputMethod>, 2>& TypingSection::methodEntries() {
    static constexpr std::array<PickerEntry<InputMethod>, 2> entries{{
        {"Telex", InputMethod::telex},
        {"VNI", InputMethod::vni},
    }};
    return entries;
}

const std::array<SettingsToggleRow, 3>& TypingSection::toggleRows() {
    static const std::array<SettingsToggleRow, 3> rows{{
        {"Kiểm tra chính tả", "Từ không phải tiếng Việt giữ nguyên phím gốc", &SettingsModel::checksSpelling,
         &SettingsModel::setChecksSpelling},
        {"Đặt dấu kiểu mới", "hoà, thuỷ thay cho hòa, thủy", &SettingsModel::usesModernTonePlacement,
         &SettingsModel::setUsesModernTonePlacement},
        {"Esc trả về phím gốc", "Nhấn Esc khi đang gõ dở: việt thành vieetj",
         &SettingsModel::restoresKeysOnEscape, &SettingsModel::setRestoresKeysOnEscape},
    }};
    return rows;
}

const std::array<SettingsToggleRow, 2>& TypingSection::telexKeyOptionRows() {
    static const std::array<SettingsToggleRow, 2> rows{{
        {"Gõ w thành ư", "Tắt để w đứng riêng vẫn là w (tw, www)", &SettingsModel::convertsStandaloneW,
         &SettingsModel::setConvertsStandaloneW},
        {"Chỉ dd liền nhau thành đ", "Tắt thì dangd cũng thành đang", &SettingsModel::strokesOnlyAdjacentD,
         &SettingsModel::setStrokesOnlyAdjacentD},
    }};
    return rows;
}

// Both examples spell "tiếng việt": in VNI 6 makes ê and 1 and 5 set the tones, in Telex ee, s and
// j do the same. Any method but VNI gets the Telex keys.
std::string_view PlaygroundSection::example(InputMethod method) {
    return method == InputMethod::vni ? "tie61ng vie65t" : "tieengs vieetj";
}

std::string PlaygroundSection::output() const {
    // The view points into keys_ or at a string literal, so it outlasts the conversion. Everything
    // is converted anew on each call, so changed settings need no reset here.
    std::string_view source = keys_.empty() ? placeholder() : std::string_view(keys_);
    return Composer::transliterate(source, preferences_.configuration());
}

} // namespace brelin
