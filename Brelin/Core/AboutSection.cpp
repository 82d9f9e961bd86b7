/*
 * Turns the optional facts in info into display text, leaving out whatever is absent; the
 * typing-style row depends on no fact, so rows() never comes back empty.
 */
#include "Brelin/Core/AboutSection.h"

namespace brelin {

std::optional<std::string> AboutSection::versionText() const {
    if (!info.version)
        return std::nullopt;
    return "Phiên bản " + *info.version;
}

std::vector<AboutSection::Row> AboutSection::rows() const {
    std::vector<Row> rows;
    if (info.author)
        rows.push_back({"Thực hiện", *info.author, true});
    if (info.requirement)
        rows.push_back({"Yêu cầu", *info.requirement, false});
    rows.push_back({"Kiểu gõ", "Telex · VNI", false});
    return rows;
}

} // namespace brelin
