#pragma once

namespace brelin {

// Why an RTF document could not be read or converted.
struct RtfError {
    enum class Kind {
        notRtf,          // it does not begin with {\rtf (after a byte-order mark, if any)
        unbalanced,      // the input ends before the document's outermost group closes
        tooDeep,         // its groups nest deeper than `RtfLexer::maximumDepth`
        longControlWord, // a control word is longer than `RtfLexer::longestControlWord`
        longText,        // a stretch of text too long to convert, with no place to cut it
        unreadable,      // reading the input failed with `systemError`
        unwritable,      // writing the output failed with `systemError`
    };

    Kind kind = Kind::notRtf;
    int systemError = 0; // the errno value, for unreadable and unwritable

    bool operator==(const RtfError&) const = default;
};

} // namespace brelin
