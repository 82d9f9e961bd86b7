#include "Brelin/Core/AppInfo.h"

namespace brelin {

namespace {

std::optional<std::string> text(const PropertyList::Dictionary& info, std::string_view key) {
    auto found = info.find(key);
    if (found == info.end() || found->second.string() == nullptr)
        return std::nullopt;
    return *found->second.string();
}

// The major version: the first part of the dotted version that is not empty.
std::optional<std::string> majorVersion(const std::string& version) {
    std::size_t start = 0;
    while (start <= version.size()) {
        std::size_t end = version.find('.', start);
        if (end == std::string::npos)
            end = version.size();
        if (end > start)
            return version.substr(start, end - start);
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

AppInfo AppInfo::from(const PropertyList::Dictionary& info) {
    AppInfo result;
    result.name = text(info, "CFBundleName").value_or("Brelin");
    if (auto shortVersion = text(info, "CFBundleShortVersionString")) {
        auto build = text(info, "CFBundleVersion");
        result.version = build ? *shortVersion + " (" + *build + ")" : *shortVersion;
    }
    result.author = text(info, "BrelinAuthor");
    result.copyright = text(info, "NSHumanReadableCopyright");
    if (auto minimum = text(info, "LSMinimumSystemVersion"))
        if (auto major = majorVersion(*minimum))
            result.requirement = "macOS " + *major + " trở lên";
    return result;
}

} // namespace brelin
