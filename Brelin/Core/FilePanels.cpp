#include "Brelin/Core/FilePanels.h"

#include "BrelinShared/FileContents.h"

#include <cerrno>
#include <cstring>
#include <expected>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace brelin::FilePanels {

namespace {

std::string describe(int error) {
    return std::generic_category().message(error);
}

// Writes a temporary file beside the target and renames it over the target, so the target is
// either the old file or the whole new one.
std::expected<void, std::string> writeAtomically(const std::filesystem::path& path,
                                                 std::span<const std::uint8_t> data) {
    std::filesystem::path temporary = path;
    temporary += ".brelin-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::unexpected(describe(errno));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            int error = errno;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return std::unexpected(describe(error));
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::unexpected(error.message());
    }
    return {};
}

} // namespace

void save(Dialogs& dialogs, std::span<const std::uint8_t> data, const std::string& suggestedName,
          const std::string& type) {
    std::optional<std::filesystem::path> path = dialogs.runSavePanel(SavePanel{suggestedName, {type}});
    if (!path)
        return;
    if (auto written = writeAtomically(*path, data); !written)
        dialogs.runAlert(Alert{"Không lưu được tệp", written.error(), {}});
}

std::optional<std::vector<std::uint8_t>> open(Dialogs& dialogs, const std::vector<std::string>& types) {
    std::optional<std::filesystem::path> path = dialogs.runOpenPanel(OpenPanel{types, false});
    if (!path)
        return std::nullopt;
    auto contents = readFileContents(*path);
    if (!contents) {
        dialogs.runAlert(Alert{"Không đọc được tệp", contents.error().description(), {}});
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(contents->begin(), contents->end());
}

} // namespace brelin::FilePanels
