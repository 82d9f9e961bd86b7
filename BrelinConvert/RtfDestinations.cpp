/*
 * Sorts RTF control words into kinds of destination by looking them up in three fixed sets. The
 * sets share no word, so the order of the checks does not change the answer.
 */
#include "BrelinConvert/RtfDestinations.h"

#include <unordered_set>

namespace brelin {

std::optional<RtfDestination> rtfDestination(std::string_view word) {
    // Words match exactly, case included, as in "mmathPr", and are given without their backslash.
    // The views point at string literals, so they stay valid as long as the static set.
    static const std::unordered_set<std::string_view> notText{
        "info",         "stylesheet", "pict",      "object",
        "objdata",      "fldinst",    "listtable", "listoverridetable",
        "revtbl",       "filetbl",    "xe",        "tc",
        "txe",          "bkmkstart",  "bkmkend",   "nonshppict",
        "shp",          "shpinst",    "themedata", "colorschememapping",
        "latentstyles", "datastore",  "rsidtbl",   "generator",
        "userprops",    "docvar",     "template",  "author",
        "title",        "subject",    "operator",  "keywords",
        "comment",      "doccomm",    "company",   "creatim",
        "revtim",       "printim",    "buptim",    "mmathPr",
        "pgdsctbl",     "xmlnstbl",   "atnid",     "atnauthor",
    };
    static const std::unordered_set<std::string_view> secondaryText{
        "header",  "headerl", "headerr", "headerf",  "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation",
    };
    static const std::unordered_set<std::string_view> generatedText{"listtext", "pntext", "pntxta", "pntxtb"};
    if (notText.contains(word))
        return RtfDestination::notText;
    if (secondaryText.contains(word))
        return RtfDestination::secondaryText;
    if (generatedText.contains(word))
        return RtfDestination::generatedText;
    // Also the answer for "fonttbl" and "colortbl", so a caller that treats those tables specially
    // must test for them itself.
    return std::nullopt;
}

} // namespace brelin
