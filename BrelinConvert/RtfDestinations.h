#pragma once

#include <optional>
#include <string_view>

namespace brelin {

// What a destination (a group that starts with the destination's control word) holds, for the
// destinations whose text is not the body of the document.
enum class RtfDestination {
    // Document information, styles, tables of lists, revisions and files, field instructions,
    // bookmarks, index entries, pictures, shapes and objects.
    notText,
    // Headers, footers, footnotes and comments: text beside the body.
    secondaryText,
    // List numbers and bullets, which a reader that knows the list writes itself.
    generatedText,
};

// The destination a control word starts, or no value when it starts none of these.
std::optional<RtfDestination> rtfDestination(std::string_view word);

} // namespace brelin
