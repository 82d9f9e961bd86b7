#include "BrelinConvert/RtfDocumentConverter.h"

#include "BrelinConvert/CodePage.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_set>
#include <vector>

namespace brelin::RtfDocumentConverter {

namespace {

constexpr std::size_t maximumDepth = 1024;
constexpr int maximumFallback = 8;

// Destinations whose contents are not text a reader sees as such (document information, styles,
// tables of lists and revisions, field instructions, pictures and objects, generated list
// numbers): copied as they are. Headers, footers, footnotes and comments are text, and converted.
const std::unordered_set<std::string_view>& verbatimDestinations() {
    static const std::unordered_set<std::string_view> names{
        "info",         "stylesheet", "pict",      "object",
        "objdata",      "fldinst",    "listtable", "listoverridetable",
        "revtbl",       "filetbl",    "xe",        "tc",
        "txe",          "bkmkstart",  "bkmkend",   "nonshppict",
        "shp",          "shpinst",    "themedata", "colorschememapping",
        "latentstyles", "datastore",  "rsidtbl",   "generator",
        "userprops",    "docvar",     "template",  "colortbl",
        "listtext",     "pntext",     "pntxta",    "pntxtb",
        "mmathPr",      "pgdsctbl",   "xmlnstbl",  "atnid",
        "atnauthor",
    };
    return names;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The byte of Windows-1252's upper half that stands for a scalar, or the scalar itself.
char32_t asLegacyByte(char32_t scalar) {
    if (scalar < 0x100)
        return scalar;
    for (int byte = 0x80; byte < 0xA0; ++byte)
        if (CodePage::decode(CodePage::windows1252, static_cast<std::uint8_t>(byte)) == scalar)
            return static_cast<char32_t>(byte);
    return scalar;
}

enum class Destination { text, fontTable, verbatim };
enum class Mode { convert, extract };

struct Group {
    Destination destination = Destination::text;
    int font = -1; // -1: the document's default font
    int fallbackCount = 1;
};

struct Font {
    int charset = -1;
    bool isCapitals = false;
};

class Converter {
public:
    Converter(std::string_view data, Mode mode, TextEncoding source, TextEncoding target,
              const FontMap& fonts, std::size_t limit)
        : data_(data), mode_(mode), source_(source), target_(target), fontMap_(fonts), limit_(limit) {}

    std::optional<std::string> run() {
        if (!data_.starts_with("{\\rtf"))
            return std::nullopt;
        while (pos_ < data_.size() && !finished_) {
            if (mode_ == Mode::extract && text_.size() >= limit_)
                return std::move(text_);
            if (!step())
                return std::nullopt;
        }
        if (!finished_)
            return std::nullopt;
        if (mode_ == Mode::extract)
            return std::move(text_);
        copy(data_.substr(pos_));
        return std::move(out_);
    }

private:
    bool step() {
        char c = data_[pos_];
        switch (c) {
        case '{':
            if (stack_.size() >= maximumDepth)
                return false;
            flush();
            stack_.push_back(stack_.empty() ? Group{} : stack_.back());
            skip_ = 0;
            ++pos_;
            copy("{");
            return true;
        case '}':
            flush();
            skip_ = 0;
            ++pos_;
            copy("}");
            if (!stack_.empty())
                stack_.pop_back();
            finished_ = stack_.empty();
            return true;
        case '\\':
            control();
            return true;
        case '\r':
        case '\n':
            // Line ends in RTF are not text; kept after the text they interrupt.
            ++pos_;
            if (pending_.empty() && fontRaw_.empty())
                copy(data_.substr(pos_ - 1, 1));
            else
                deferred_ += c;
            return true;
        default:
            ++pos_;
            textByte(static_cast<std::uint8_t>(c), data_.substr(pos_ - 1, 1));
            return true;
        }
    }

    Group& group() { return stack_.back(); }

    // --- control words and symbols ---------------------------------------------------------------

    void control() {
        std::size_t start = pos_++;
        if (pos_ >= data_.size()) {
            copy("\\");
            return;
        }
        char c = data_[pos_];
        if (isLetter(c)) {
            std::string_view name = readWord();
            std::optional<int> parameter = readParameter();
            bool delimited = pos_ < data_.size() && data_[pos_] == ' ';
            if (delimited)
                ++pos_;
            word(name, parameter, data_.substr(start, pos_ - start), delimited);
            return;
        }
        if (c == '\'' && pos_ + 2 < data_.size() && unicode::hexDigitValue(data_[pos_ + 1]) >= 0 &&
            unicode::hexDigitValue(data_[pos_ + 2]) >= 0) {
            auto byte = static_cast<std::uint8_t>(unicode::hexDigitValue(data_[pos_ + 1]) * 16 +
                                                  unicode::hexDigitValue(data_[pos_ + 2]));
            pos_ += 3;
            std::string_view raw = data_.substr(start, pos_ - start);
            textByte(byte, raw);
            return;
        }
        ++pos_;
        symbol(c, data_.substr(start, pos_ - start));
    }

    std::string_view readWord() {
        std::size_t start = pos_;
        while (pos_ < data_.size() && isLetter(data_[pos_]))
            ++pos_;
        return data_.substr(start, pos_ - start);
    }

    std::optional<int> readParameter() {
        bool negative = pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ >= data_.size() || !isDigit(data_[pos_]))
            return std::nullopt;
        long long value = 0;
        while (pos_ < data_.size() && isDigit(data_[pos_]))
            value = std::min<long long>(value * 10 + (data_[pos_++] - '0'), INT_MAX);
        return static_cast<int>(negative ? -value : value);
    }

    void word(std::string_view name, std::optional<int> parameter, std::string_view raw, bool delimited) {
        if (group().destination == Destination::verbatim) {
            copyWord(raw, delimited);
            if (name == "bin")
                copyBinary(parameter.value_or(0));
            return;
        }
        if (consumeFallback())
            return;
        if (name == "u") {
            unicodeCharacter(parameter.value_or(0), raw, delimited);
            return;
        }
        flush();
        copyWord(raw, delimited);
        if (name == "bin") {
            copyBinary(parameter.value_or(0));
        } else if (group().destination == Destination::fontTable) {
            if (name == "f" && parameter)
                fontEntry_ = *parameter;
            else if (name == "fcharset" && parameter)
                fonts_[fontEntry_].charset = *parameter;
        } else if (verbatimDestinations().contains(name)) {
            group().destination = Destination::verbatim;
        } else if (name == "fonttbl") {
            group().destination = Destination::fontTable;
        } else if (name == "f") {
            group().font = parameter.value_or(-1);
        } else if (name == "plain") {
            group().font = -1;
        } else if (name == "uc" && parameter) {
            group().fallbackCount = std::max(0, *parameter);
        } else if (name == "ansicpg" && parameter) {
            codePage_ = *parameter;
        } else if (name == "deff" && parameter) {
            defaultFont_ = *parameter;
        }
    }

    void symbol(char c, std::string_view raw) {
        if (group().destination == Destination::verbatim) {
            copy(raw);
            return;
        }
        if (consumeFallback())
            return;
        if (c == '\\' || c == '{' || c == '}') {
            textByte(static_cast<std::uint8_t>(c), raw);
            return;
        }
        flush();
        copy(raw);
        if (c == '*')
            group().destination = Destination::verbatim;
    }

    void copyBinary(int count) {
        std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), data_.size() - pos_);
        copy(data_.substr(pos_, length));
        pos_ += length;
    }

    // One fallback character after \uN is dropped (the converted text writes its own).
    bool consumeFallback() {
        if (skip_ == 0)
            return false;
        --skip_;
        return true;
    }

    // --- text ------------------------------------------------------------------------------------

    int fontNumber() const { return stack_.back().font >= 0 ? stack_.back().font : defaultFont_; }

    const Font* font() const {
        auto found = fonts_.find(fontNumber());
        return found == fonts_.end() ? nullptr : &found->second;
    }

    int codePage() const {
        if (const Font* f = font()) {
            if (f->charset == CodePage::vietnameseCharset)
                return CodePage::windows1258;
            if (f->charset == CodePage::ansiCharset)
                return CodePage::windows1252;
        }
        return codePage_;
    }

    bool isSymbolText() const {
        const Font* f = font();
        return f && f->charset == CodePage::symbolCharset;
    }

    bool readsLegacy() const {
        return mode_ == Mode::extract || source_ == TextEncoding::vniWindows ||
               source_ == TextEncoding::tcvn3;
    }

    void textByte(std::uint8_t byte, std::string_view raw) {
        if (group().destination == Destination::verbatim) {
            copy(raw);
            return;
        }
        if (group().destination == Destination::fontTable) {
            if (consumeFallback())
                fontRaw_ += raw;
            else
                fontByte(byte, raw);
            return;
        }
        if (consumeFallback())
            return;
        if (isSymbolText()) {
            flush();
            copy(raw);
            return;
        }
        bool isVietnameseCodePage = codePage() == CodePage::windows1258;
        if (readsLegacy() && !(mode_ == Mode::extract && isVietnameseCodePage))
            addText(byte);
        else
            addText(CodePage::decode(codePage(), byte));
    }

    void unicodeCharacter(int value, std::string_view raw, bool delimited) {
        if (value < 0)
            value += 0x10000;
        auto scalar = value >= 0 && value <= 0x10FFFF ? static_cast<char32_t>(value) : U'\uFFFD';
        if (group().destination == Destination::fontTable) {
            // The name keeps its own fallback characters, read past below.
            fontRaw_ += raw;
            unicode::appendScalar(fontName_, scalar);
            skip_ = group().fallbackCount;
            return;
        }
        if (isSymbolText()) {
            flush();
            copyWord(raw, delimited);
            return;
        }
        skip_ = group().fallbackCount;
        if (scalar >= 0xD800 && scalar <= 0xDBFF) {
            highSurrogate_ = scalar;
            return;
        }
        if (scalar >= 0xDC00 && scalar <= 0xDFFF) {
            scalar =
                highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (scalar - 0xDC00) : U'\uFFFD';
            highSurrogate_ = 0;
        }
        addText(readsLegacy() ? asLegacyByte(scalar) : scalar);
    }

    void addText(char32_t scalar) {
        unicode::appendScalar(mode_ == Mode::extract ? text_ : pending_, scalar);
    }

    // Writes the text gathered since the last control word or group mark, converted.
    void flush() {
        flushFontName();
        if (!pending_.empty()) {
            std::string decoded = TextConverter::decode(pending_, source_);
            if (const Font* f = font(); f && f->isCapitals)
                decoded = unicode::toUpper(decoded);
            writeText(TextConverter::encode(decoded, target_));
            pending_.clear();
        }
        if (!deferred_.empty()) {
            copy(deferred_);
            deferred_.clear();
        }
    }

    void writeText(std::string_view text) {
        bool isLegacyTarget = target_ == TextEncoding::vniWindows || target_ == TextEncoding::tcvn3;
        for (std::size_t i = 0; i < text.size();) {
            char32_t c = unicode::nextScalar(text, i);
            if (c == U'\\' || c == U'{' || c == U'}') {
                put({'\\', static_cast<char>(c)});
            } else if (c == U'\t') {
                put("\\tab ");
            } else if (c >= 0x20 && c < 0x7F) {
                put(std::string(1, static_cast<char>(c)));
            } else if (c < 0x100 && (isLegacyTarget || c < 0x20)) {
                static constexpr char digits[] = "0123456789abcdef";
                put({'\\', '\'', digits[c >> 4], digits[c & 0xF]});
            } else if (c > 0xFFFF) {
                char32_t offset = c - 0x10000;
                putUnit(static_cast<char16_t>(0xD800 + (offset >> 10)));
                putUnit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
            } else {
                putUnit(static_cast<char16_t>(c));
            }
        }
    }

    // A \uN with as many '?' as the group's \ucN asks to be skipped; a count beyond any real
    // document's is given its own group with \uc1, so that the output stays small.
    void putUnit(char16_t unit) {
        std::string code = "\\u" + std::to_string(static_cast<std::int16_t>(unit));
        int count = group().fallbackCount;
        if (count > maximumFallback) {
            put("{\\uc1" + code + "?}");
            return;
        }
        put(code);
        if (mode_ == Mode::convert)
            out_ += count > 0 ? std::string(static_cast<std::size_t>(count), '?') : std::string(" ");
    }

    // Text after a control word copied without its delimiting space gets one where it would
    // otherwise run into the word.
    void put(const std::string& text) {
        if (mode_ == Mode::extract)
            return;
        char first = text[0];
        if (wordOpen_ && (isLetter(first) || isDigit(first) || first == ' ' || first == '-'))
            out_ += ' ';
        wordOpen_ = false;
        out_ += text;
    }

    // --- font names ------------------------------------------------------------------------------

    void fontByte(std::uint8_t byte, std::string_view raw) {
        if (byte == ';' && raw.size() == 1) {
            flushFontName();
            copy(";");
            return;
        }
        fontRaw_ += raw;
        unicode::appendScalar(fontName_, CodePage::decode(codePage_, byte));
    }

    // Writes a font name, replaced when the map knows it.
    void flushFontName() {
        if (fontRaw_.empty())
            return;
        std::optional<FontMap::Replacement> replacement = fontMap_.find(fontName_);
        if (replacement) {
            fonts_[fontEntry_].isCapitals = replacement->isCapitals;
            std::string name = replacement->font;
            bool leadingSpace = !fontRaw_.empty() && fontRaw_[0] == ' ';
            if (leadingSpace)
                copy(" ");
            writeText(name);
        } else {
            copy(fontRaw_);
        }
        fontRaw_.clear();
        fontName_.clear();
        if (!deferred_.empty()) {
            copy(deferred_);
            deferred_.clear();
        }
    }

    // --- output ----------------------------------------------------------------------------------

    void copy(std::string_view raw) {
        if (mode_ == Mode::extract || raw.empty())
            return;
        out_ += raw;
        wordOpen_ = false;
    }

    void copyWord(std::string_view raw, bool delimited) {
        copy(raw);
        wordOpen_ = !delimited;
    }

    std::string_view data_;
    Mode mode_;
    TextEncoding source_, target_;
    const FontMap& fontMap_;
    std::size_t limit_;

    std::size_t pos_ = 0;
    std::vector<Group> stack_;
    bool finished_ = false;
    int skip_ = 0;
    char32_t highSurrogate_ = 0;

    int codePage_ = CodePage::windows1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontEntry_ = 0;
    std::string fontRaw_, fontName_;

    std::string pending_, deferred_, out_, text_;
    bool wordOpen_ = false;
};

} // namespace

std::optional<std::string> convert(std::string_view rtf, TextEncoding source, TextEncoding target,
                                   const FontMap& fonts) {
    return Converter(rtf, Mode::convert, source, target, fonts, 0).run();
}

std::optional<std::string> text(std::string_view rtf, std::size_t limit) {
    static const FontMap noFonts;
    return Converter(rtf, Mode::extract, TextEncoding::unicode, TextEncoding::unicode, noFonts, limit).run();
}

} // namespace brelin::RtfDocumentConverter
