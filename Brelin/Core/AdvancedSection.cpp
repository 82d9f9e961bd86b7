/*
 * Supplies the toggle table and runs the two backup flows against the Preferences, putting its
 * alerts to the user through Dialogs. Each toggle row pairs a SettingsModel getter with its
 * setter, so a view can draw and flip a setting without knowing which one it is. Restoring writes
 * to the Preferences rather than through the SettingsModel, so the model is reloaded afterwards.
 */
#include "Brelin/Core/AdvancedSection.h"

#include "Brelin/Core/FilePanels.h"

namespace brelin::AdvancedSection {

const std::array<SettingsToggleRow, 4>& toggleRows() {
    static const std::array<SettingsToggleRow, 4> rows{{
        {"Thông báo khi đổi chế độ", "Hiện V/E hoặc Telex/VNI khi đổi bằng phím tắt",
         &SettingsModel::showsModeSwitchNotice, &SettingsModel::setShowsModeSwitchNotice},
        {"Tự viết hoa đầu câu", "Sau . ! ? và dấu cách, hoặc sau xuống dòng",
         &SettingsModel::capitalizesSentences, &SettingsModel::setCapitalizesSentences},
        {"Gõ lặp phím dấu để huỷ dấu", "ass thành as, aaa thành aa", &SettingsModel::cancelsMarkOnRepeat,
         &SettingsModel::setCancelsMarkOnRepeat},
        {"Gõ [ ] thành ơ ư", "Chỉ ở Telex; { } thành Ơ Ư", &SettingsModel::bracketsTypeHornedVowels,
         &SettingsModel::setBracketsTypeHornedVowels},
    }};
    return rows;
}

void backUp(const Preferences& preferences, Dialogs& dialogs) {
    auto data = preferences.backupData();
    // Without data there is nothing to save, so the reason is shown and no save panel opens.
    if (!data) {
        dialogs.runAlert(Alert{"Không tạo được bản sao lưu", data.error().description, {}});
        return;
    }
    FilePanels::save(dialogs, *data, std::string(backupFileName), contentTypes::propertyList);
}

void restore(SettingsModel& settings, Preferences preferences, Dialogs& dialogs) {
    std::optional<std::vector<std::uint8_t>> data = FilePanels::open(dialogs, {contentTypes::propertyList});
    if (!data)
        return;
    int answer = dialogs.runAlert(Alert{"Khôi phục cấu hình?",
                                        "Mọi cài đặt, gõ tắt và từ điển hiện tại sẽ được thay bằng nội dung "
                                        "trong tệp. Chế độ V/E đang dùng giữ nguyên.",
                                        {"Khôi phục", "Huỷ"}});
    // The answer is the position of the pressed button, 0 being "Khôi phục"; swapping the two
    // titles above would make the cancel button restore.
    if (answer != 0)
        return;
    if (auto restored = preferences.restoreBackup(*data); !restored) {
        dialogs.runAlert(Alert{"Không khôi phục được", message(restored.error()), {}});
        return;
    }
    settings.reload();
}

} // namespace brelin::AdvancedSection
