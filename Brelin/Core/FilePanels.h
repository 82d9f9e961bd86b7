#pragma once

#include "Brelin/Platform/Dialogs.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brelin::FilePanels {

// Asks where to save, then writes the bytes there atomically; a failure is told in an alert
// "Không lưu được tệp".
void save(Dialogs& dialogs, std::span<const std::uint8_t> data, const std::string& suggestedName,
          const std::string& type);
// Asks for one file of the given types and reads it whole; no value when the user cancels or the
// file cannot be read (told in an alert "Không đọc được tệp").
std::optional<std::vector<std::uint8_t>> open(Dialogs& dialogs, const std::vector<std::string>& types);

} // namespace brelin::FilePanels
