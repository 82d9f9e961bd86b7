/*
 * Keeps the code page and symbol flag of the fonts under their numbers, `word` writing to the
 * entry that the last \fN selected, so the words have to arrive in document order.
 */
#include "BrelinConvert/RtfFontTable.h"

#include "BrelinConvert/CodePage.h"

namespace brelin {

void RtfFontTable::word(std::string_view name, std::optional<int> parameter) {
    if (!parameter)
        return;
    if (name == "f") {
        entry_ = *parameter;
    } else if (name == "fcharset") {
        Font& font = fonts_[entry_];
        font.isSymbol = *parameter == CodePage::symbolCharset;
        // Other character sets leave the code page as it was, so one set by an earlier \cpgN stays
        // in force.
        if (*parameter == CodePage::ansiCharset)
            font.codePage = CodePage::windows1252;
        else if (*parameter == CodePage::vietnameseCharset)
            font.codePage = CodePage::windows1258;
    } else if (name == "cpg" && CodePage::isSupported(*parameter)) {
        fonts_[entry_].codePage = *parameter;
    }
}

const RtfFontTable::Font* RtfFontTable::find(int font) const {
    auto found = fonts_.find(font);
    return found == fonts_.end() ? nullptr : &found->second;
}

int RtfFontTable::codePage(int font, int documentCodePage) const {
    const Font* f = find(font);
    return f && f->codePage ? *f->codePage : documentCodePage;
}

bool RtfFontTable::isSymbol(int font) const {
    const Font* f = find(font);
    return f && f->isSymbol;
}

} // namespace brelin
