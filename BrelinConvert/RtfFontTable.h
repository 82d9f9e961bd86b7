#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

namespace brelin {

// What a document's font table says about how the text set in each font reads: the code page of
// its character set (\fcharsetN) or its own (\cpgN), and whether it is a symbol font.
class RtfFontTable {
public:
    // A control word inside the font table: \fN starts the entry of font N, \fcharsetN and \cpgN
    // describe the entry; the last of them that names a code page holds.
    void word(std::string_view name, std::optional<int> parameter);
    // The font the table is describing.
    int entry() const { return entry_; }

    // The code page of the text in a font: its own, else the document's.
    int codePage(int font, int documentCodePage) const;
    // Whether the font draws symbols (character set 2) rather than letters.
    bool isSymbol(int font) const;

private:
    struct Font {
        std::optional<int> codePage;
        bool isSymbol = false;
    };

    const Font* find(int font) const;

    std::unordered_map<int, Font> fonts_;
    int entry_ = 0;
};

} // namespace brelin
