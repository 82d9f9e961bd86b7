/*
 * Writes a request as one line of text and reads it back; both directions share the same two
 * constants, so they change together.
 */
#include "Brelin/Core/InstanceRequest.h"

namespace brelin {

namespace {

constexpr std::string_view reopenLine = "reopen";
// The trailing space belongs to the prefix, so that removing it leaves the source name at the very
// start.
constexpr std::string_view convertPrefix = "convert-clipboard ";

} // namespace

std::string InstanceRequest::line() const {
    if (!convertingClipboard)
        return std::string(reopenLine);
    return std::string(convertPrefix) + std::string(rawValue(convertingClipboard->source)) + " " +
           std::string(rawValue(convertingClipboard->target));
}

std::optional<InstanceRequest> InstanceRequest::parse(std::string_view line) {
    if (line == reopenLine)
        return InstanceRequest{};
    if (!line.starts_with(convertPrefix))
        return std::nullopt;
    line.remove_prefix(convertPrefix.size());
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    std::optional<TextEncoding> source = fromRawValue<TextEncoding>(line.substr(0, space));
    std::optional<TextEncoding> target = fromRawValue<TextEncoding>(line.substr(space + 1));
    if (!source || !target)
        return std::nullopt;
    ClipboardConversion conversion{*source, *target};
    // Two known encodings are not enough: a pair the menus lack is refused like an unreadable
    // line.
    if (!ClipboardConverter::offers(conversion))
        return std::nullopt;
    return InstanceRequest{conversion};
}

} // namespace brelin
