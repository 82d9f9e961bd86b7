#include "BrelinEngine/WordListNormalization.h"

#include "BrelinEngine/Unicode.h"

namespace brelin::WordListNormalization {

std::vector<std::string> words(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        std::string word;
        unicode::forEachGrapheme(unicode::toLower(unicode::nfc(text)), [&](std::string_view c) {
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
