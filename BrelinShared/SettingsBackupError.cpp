/*
 * Turns the reason a backup was refused into Vietnamese text, naming the stored key only for an
 * invalid value.
 */
#include "BrelinShared/SettingsBackupError.h"

namespace brelin {

std::string message(const SettingsBackupError& error) {
    switch (error.kind) {
    case SettingsBackupError::Kind::invalidValue:
        return "Giá trị " + error.key + " trong tệp không hợp lệ. Cấu hình chưa bị thay đổi.";
    case SettingsBackupError::Kind::unreadable:
        return "Tệp không đọc được.";
    case SettingsBackupError::Kind::notABrelinBackup:
        return "Đây không phải tệp sao lưu của Brelin.";
    // Leaves the switch for the last return, so every path gives a text.
    case SettingsBackupError::Kind::newerVersion:
        break;
    }
    return "Tệp được tạo bởi phiên bản Brelin mới hơn.";
}

} // namespace brelin
