/*
 * Builds styled text by extending the last run while the attributes stay equal, and joins the runs
 * back into plain text.
 */
#include "BrelinConvert/RichText.h"

namespace brelin {

void RichText::append(std::string_view text, const TextAttributes& attributes) {
    // An empty run would separate neighbours that should merge.
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().attributes == attributes)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), attributes});
}

std::string RichText::string() const {
    std::string out;
    for (const TextRun& run : runs)
        out += run.text;
    return out;
}

} // namespace brelin
