#include "BrelinConvert/RtfWriter.h"

#include "BrelinEngine/Unicode.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelin::RtfWriter {

namespace {

// The distinct values of one kind in the order they first appear, each with its index, found by
// hashing so that a document with very many fonts or colours is written in linear time.
template <typename T, typename Key> class Table {
public:
    void add(const T& value, Key key) {
        if (indexes_.try_emplace(key, values_.size()).second)
            values_.push_back(value);
    }
    std::size_t indexOf(Key key) const { return indexes_.at(key); }
    const std::vector<T>& values() const { return values_; }

private:
    std::vector<T> values_;
    std::unordered_map<Key, std::size_t> indexes_;
};

using FontTable = Table<FontName, std::string_view>;
using ColorTable = Table<TextColor, std::uint32_t>;

std::uint32_t colorKey(const TextColor& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// A 16-bit code unit as RTF wants it: a signed number, with '?' as the one fallback character.
void appendUnit(std::string& out, char16_t unit) {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
}

void appendEscaped(std::string& out, char32_t scalar) {
    if (scalar > 0xFFFF) {
        char32_t offset = scalar - 0x10000;
        appendUnit(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
        appendUnit(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
        appendUnit(out, static_cast<char16_t>(scalar));
    }
}

// The marks of a run's text that RTF spells as control words.
bool appendMark(std::string& out, char32_t c) {
    switch (c) {
    case U'\n':
        out += "\\par\n";
        return true;
    case U'\t':
        out += "\\tab ";
        return true;
    case U'\u2028':
        out += "\\line ";
        return true;
    default:
        return false;
    }
}

// Text of a run or a font name. A font name keeps even its control characters, and its ';' is
// escaped so that it does not end the name.
void appendText(std::string& out, std::string_view text, bool inFontTable) {
    for (char32_t c : unicode::scalars(text)) {
        if (!inFontTable && appendMark(out, c))
            continue;
        if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == U';' && inFontTable) {
            out += "\\'3b";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
}

void appendFontTable(std::string& out, const std::vector<FontName>& fonts) {
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil ";
        appendText(out, fonts[i].str(), true);
        out += ";}";
    }
    out += "}\n";
}

void appendColorTable(std::string& out, const std::vector<TextColor>& colors) {
    out += "{\\colortbl;";
    for (const TextColor& color : colors)
        out += "\\red" + std::to_string(color.red) + "\\green" + std::to_string(color.green) + "\\blue" +
               std::to_string(color.blue) + ";";
    out += "}\n";
}

// Colour 0 is the reader's default colour; the table's entries start at 1.
void appendRun(std::string& out, const TextRun& run, const FontTable& fonts, const ColorTable& colors) {
    const TextAttributes& a = run.attributes;
    out +=
        "{\\f" + std::to_string(fonts.indexOf(a.fontName.str())) + "\\fs" + std::to_string(a.fontHalfPoints);
    if (a.bold)
        out += "\\b";
    if (a.italic)
        out += "\\i";
    if (a.underline)
        out += "\\ul";
    if (a.color)
        out += "\\cf" + std::to_string(colors.indexOf(colorKey(*a.color)) + 1);
    out += ' ';
    appendText(out, run.text, false);
    out += "}";
}

} // namespace

std::string write(const RichText& text) {
    FontTable fonts;
    ColorTable colors;
    for (const TextRun& run : text.runs) {
        fonts.add(run.attributes.fontName, run.attributes.fontName.str());
        if (run.attributes.color)
            colors.add(*run.attributes.color, colorKey(*run.attributes.color));
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    appendFontTable(out, fonts.values());
    appendColorTable(out, colors.values());
    out += "\\pard\\plain\n";
    for (const TextRun& run : text.runs)
        appendRun(out, run, fonts, colors);
    out += "}\n";
    return out;
}

} // namespace brelin::RtfWriter
