#include "BrelinEngine/WordListNormalization.h"

#include "BrelinEngine/Unicode.h"

namespace brelin::WordListNormalization {

namespace {

// Text whose every scalar is a character of its own splits at white-space scalars, without the
// grapheme walk: word lists hold tens of thousands of such texts.
void splitSimpleText(std::string&& text, std::vector<std::string>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        if (unicode::isWhitespace(unicode::nextValidScalar(text, i))) {
            if (at > start)
                out.emplace_back(text, start, at - start);
            start = i;
        }
    }
    if (start == 0 && !text.empty())
        out.push_back(std::move(text));
    else if (start < text.size())
        out.emplace_back(text, start);
}

} // namespace

std::vector<std::string> words(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const std::string& text : texts) {
        std::string lowered = unicode::toLower(unicode::nfc(text));
        if (unicode::isSimpleText(lowered)) {
            splitSimpleText(std::move(lowered), out);
            continue;
        }
        std::string word;
        unicode::forEachGrapheme(lowered, [&](std::string_view c) {
            if (unicode::isWhitespace(c)) {
                if (!word.empty())
                    out.push_back(std::move(word));
                word.clear();
            } else {
                word += c;
            }
        });
        if (!word.empty())
            out.push_back(std::move(word));
    }
    return out;
}

} // namespace brelin::WordListNormalization
