/*
 * Converts the clipboard in place, as plain text and, where RTF was read, as rich text too. The
 * convert method reads both forms, converts the plain one, then clears the pasteboard and writes
 * the results back, RTF first.
 */
#include "Brelin/Core/ClipboardConverter.h"

#include "BrelinConvert/RtfReader.h"
#include "BrelinConvert/RtfWriter.h"
#include "BrelinEngine/TextConverter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

const std::array<ClipboardConverter::Conversion, 8>& ClipboardConverter::conversions() {
    using enum TextEncoding;
    static const std::array<Conversion, 8> all{{
        {tcvn3, unicode},
        {vniWindows, unicode},
        {viqr, unicode},
        {unicodeDecomposed, unicode},
        {unicode, tcvn3},
        {unicode, vniWindows},
        {unicode, viqr},
        {unicode, unicodeDecomposed},
    }};
    return all;
}

bool ClipboardConverter::offers(Conversion conversion) {
    return std::ranges::find(conversions(), conversion) != conversions().end();
}

bool ClipboardConverter::convert(Pasteboard& pasteboard, Conversion conversion) {
    std::optional<RichText> attributed;
    // RTF that cannot be read leaves this empty, and the conversion goes on with plain text alone.
    if (std::optional<std::vector<std::uint8_t>> data = pasteboard.rtfData())
        attributed =
            RtfReader::read(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));

    std::optional<std::string> plain = pasteboard.string();
    // The pasteboard's own string wins; the text of the RTF stands in only when there is none.
    if (!plain && attributed)
        plain = attributed->string();
    if (!plain)
        return false;
    std::string convertedPlain = TextConverter::convert(*plain, conversion.source, conversion.target);

    // Must come after both reads and the check for text: clearing earlier would lose the source,
    // or empty a pasteboard that is to stay untouched.
    pasteboard.clearContents();
    if (attributed) {
        std::string rtf = RtfWriter::write(converted(*attributed, conversion));
        pasteboard.setRtfData(std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
    }
    return pasteboard.setString(convertedPlain);
}

RichText ClipboardConverter::converted(const RichText& attributed, Conversion conversion) {
    RichText copy;
    // Attributes are carried over as they are; only the text of a run changes.
    for (const TextRun& run : attributed.runs)
        copy.append(TextConverter::convert(run.text, conversion.source, conversion.target), run.attributes);
    return copy;
}

} // namespace brelin
