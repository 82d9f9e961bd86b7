/*
 * Joins the file dialogs to reading and writing: a panel yields a path, and a failure on that path
 * is shown in an alert. Cancelling ends either function silently.
 */
#include "Brelin/Core/FilePanels.h"

#include "BrelinShared/AtomicFile.h"
#include "BrelinShared/FileContents.h"

#include <filesystem>

namespace brelin::FilePanels {

void save(Dialogs& dialogs, std::span<const std::uint8_t> data, const std::string& suggestedName,
          const std::string& type) {
    std::optional<std::filesystem::path> path = dialogs.runSavePanel(SavePanel{suggestedName, {type}});
    if (!path)
        return;
    if (auto written = AtomicFile::write(*path, data); !written)
        dialogs.runAlert(Alert{"Không lưu được tệp", written.error().description(), {}});
}

std::optional<std::vector<std::uint8_t>> open(Dialogs& dialogs, const std::vector<std::string>& types) {
    std::optional<std::filesystem::path> path = dialogs.runOpenPanel(OpenPanel{types, false});
    if (!path)
        return std::nullopt;
    auto contents = readFileContents(*path);
    // The alert is shown here because the caller cannot tell a failed read from a cancelled panel:
    // both give no value.
    if (!contents) {
        dialogs.runAlert(Alert{"Không đọc được tệp", contents.error().description(), {}});
        return std::nullopt;
    }
    // Empty contents still give a value, a vector without bytes.
    return std::vector<std::uint8_t>(contents->begin(), contents->end());
}

} // namespace brelin::FilePanels
