#include "BrelinConvert/RtfDocumentConverter.h"

#include "BrelinConvert/CodePage.h"
#include "BrelinConvert/RtfDestinations.h"
#include "BrelinConvert/RtfFontTable.h"
#include "BrelinConvert/RtfUnicodeEscapes.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace brelin::RtfDocumentConverter {

namespace {

constexpr int maximumFallback = 8;
// The converted document is handed on in pieces of about this size.
constexpr std::size_t outputPiece = std::size_t{64} << 10;

// Whether the word starts a destination that is copied as it is: what is not text, the colour table,
// and list numbers that a reader writes itself. Headers, footers, footnotes and comments are text,
// and converted.
bool isVerbatimDestination(std::string_view word) {
    std::optional<RtfDestination> destination = rtfDestination(word);
    return word == "colortbl" || (destination && destination != RtfDestination::secondaryText);
}

// Generated text (list numbers) is read where it stands, so it opens nothing.
bool opensDestination(std::string_view word) {
    std::optional<RtfDestination> destination = rtfDestination(word);
    return destination && destination != RtfDestination::generatedText;
}

bool isLetter(char c) {
    return unicode::isAsciiLetter(static_cast<unsigned char>(c));
}

bool isDigit(char c) {
    return unicode::isAsciiDigit(static_cast<unsigned char>(c));
}

// \'hh for a byte.
std::string hexEscape(std::uint8_t byte) {
    static constexpr char digits[] = "0123456789abcdef";
    return {'\\', '\'', digits[byte >> 4], digits[byte & 0xF]};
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

// Where a stretch of text may be cut so that both parts convert exactly as the whole does: just
// after its last space that no VIQR backslash escapes (after a space every decoder and encoder
// starts afresh), looking no further back than `from`. 0 when there is no such place.
std::size_t lastCut(std::string_view text, TextEncoding source, std::size_t from) {
    for (std::size_t end = text.size(); end > from; --end) {
        if (text[end - 1] != ' ')
            continue;
        std::size_t slashes = 0;
        while (slashes + 1 < end && text[end - 2 - slashes] == '\\')
            ++slashes;
        if (source != TextEncoding::viqr || slashes % 2 == 0)
            return end;
    }
    return 0;
}

enum class Destination { text, fontTable, verbatim };
enum class Mode { convert, extract };

struct Group {
    Destination destination = Destination::text;
    int font = -1; // -1: the document's default font
    int fallbackCount = 1;
};

class Converter {
public:
    Converter(RtfLexer& lexer, Mode mode, TextEncoding source, TextEncoding target, const FontMap& fonts,
              const Write* write, StretchLimits limits, std::string* text, std::size_t limit)
        : lexer_(lexer), mode_(mode), source_(source), target_(target), fontMap_(fonts), write_(write),
          limits_(limits), text_(text), limit_(limit) {}

    std::expected<void, RtfError> run() {
        RtfToken token;
        for (;;) {
            if (mode_ == Mode::extract && text_->size() >= limit_)
                return {};
            if (std::expected<void, RtfError> read = lexer_.next(token); !read)
                return read;
            if (token.kind == RtfToken::Kind::end)
                return handOn(0);
            take(token);
            if (mode_ == Mode::extract && token.kind == RtfToken::Kind::groupEnd && lexer_.depth() == 0)
                return {};
            if (std::expected<void, RtfError> cut = cutLongText(); !cut)
                return cut;
            if (std::expected<void, RtfError> written = handOn(outputPiece); !written)
                return written;
        }
    }

private:
    void take(const RtfToken& token) {
        switch (token.kind) {
        case RtfToken::Kind::groupStart:
            interruptEscape();
            flush();
            escapes_.endFallback();
            copy(token.raw);
            stack_.push_back(stack_.empty() ? Group{} : stack_.back());
            break;
        case RtfToken::Kind::groupEnd:
            interruptEscape();
            flush();
            escapes_.endFallback();
            copy(token.raw);
            stack_.pop_back();
            break;
        case RtfToken::Kind::lineEnd:
            // Line ends in RTF are not text; kept after the text they interrupt.
            if (pending_.empty() && fontRaw_.empty())
                copy(token.raw);
            else
                deferred_ += token.raw;
            break;
        case RtfToken::Kind::controlWord:
            word(token);
            break;
        case RtfToken::Kind::controlSymbol:
            symbol(token.symbol, token.raw);
            break;
        case RtfToken::Kind::hexByte:
            textByte(token.byte, token.raw, textFont());
            break;
        case RtfToken::Kind::text: {
            TextFont font = textFont();
            for (std::size_t i = 0; i < token.raw.size(); ++i) {
                if (mode_ == Mode::extract && text_->size() >= limit_)
                    break;
                textByte(static_cast<std::uint8_t>(token.raw[i]), token.raw.substr(i, 1), font);
            }
            break;
        }
        case RtfToken::Kind::binary:
            if (!dropsBinary_)
                copy(token.raw);
            break;
        case RtfToken::Kind::outside:
        case RtfToken::Kind::end:
            copy(token.raw);
            break;
        }
    }

    Group& group() { return stack_.back(); }

    // --- control words and symbols ---------------------------------------------------------------

    void word(const RtfToken& token) {
        std::string_view name = token.name;
        std::optional<int> parameter = token.parameter;
        dropsBinary_ = false;
        if (group().destination == Destination::verbatim) {
            copyWord(token.raw, token.isDelimited);
            return;
        }
        if (escapes_.skipsFallback()) {
            // A \binN skipped as a fallback character takes its data with it.
            dropsBinary_ = !keepsFallback(token.raw);
            if (!dropsBinary_)
                open_ = token.isDelimited ? Open::none : Open::word;
            return;
        }
        if (name == "u") {
            unicodeCharacter(token);
            return;
        }
        interruptEscape();
        flush();
        copyWord(token.raw, token.isDelimited);
        if (name == "bin") {
            // Its data follows as binary tokens, copied as they are.
        } else if (group().destination == Destination::fontTable && !opensDestination(name)) {
            fontTable_.word(name, parameter);
        } else if (group().destination == Destination::fontTable || isVerbatimDestination(name)) {
            // A destination opened inside the font table holds no font: the reader skips it too.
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
        if (c == '\\' || c == '{' || c == '}') {
            textByte(static_cast<std::uint8_t>(c), raw, textFont());
            return;
        }
        if (escapes_.skipsFallback()) {
            keepsFallback(raw);
            return;
        }
        interruptEscape();
        flush();
        copy(raw);
        if (c == '\'')
            open_ = Open::hexMark;
        if (c == '*')
            group().destination = Destination::verbatim;
    }

    // --- text ------------------------------------------------------------------------------------

    int fontNumber() const { return stack_.back().font >= 0 ? stack_.back().font : defaultFont_; }
    bool isSymbolText() const { return fontTable_.isSymbol(fontNumber()); }

    // How the bytes of text in the current font read; looked up once for a whole stretch of bytes.
    struct TextFont {
        bool isSymbol = false;
        int codePage = CodePage::windows1252;
    };

    TextFont textFont() const { return {isSymbolText(), fontTable_.codePage(fontNumber(), codePage_)}; }

    bool isCapitalsText() const {
        auto found = capitalFonts_.find(fontNumber());
        return found != capitalFonts_.end() && found->second;
    }

    bool readsLegacy() const {
        return mode_ == Mode::extract || source_ == TextEncoding::vniWindows ||
               source_ == TextEncoding::tcvn3;
    }

    void textByte(std::uint8_t byte, std::string_view raw, TextFont font) {
        if (group().destination == Destination::verbatim) {
            copy(raw);
            return;
        }
        if (escapes_.skipsFallback()) {
            // A font name keeps the fallback characters of its escapes, read past here.
            if (group().destination == Destination::fontTable)
                fontRaw_ += raw;
            else
                keepsFallback(raw);
            return;
        }
        interruptEscape();
        if (group().destination == Destination::fontTable) {
            fontByte(byte, raw);
            return;
        }
        if (font.isSymbol) {
            flush();
            copy(raw);
            return;
        }
        bool isVietnameseCodePage = font.codePage == CodePage::windows1258;
        if (readsLegacy() && !(mode_ == Mode::extract && isVietnameseCodePage))
            addText(byte);
        else
            addText(CodePage::decode(font.codePage, byte));
    }

    void unicodeCharacter(const RtfToken& token) {
        if (group().destination == Destination::fontTable) {
            fontRaw_ += token.raw;
            escapes_.escape(token.parameter, group().fallbackCount, [this](char32_t c) { addEscaped(c); });
            return;
        }
        if (isSymbolText()) {
            // Copied with its fallback characters, which are skipped all the same.
            interruptEscape();
            flush();
            copyWord(token.raw, token.isDelimited);
            auto ignore = [](char32_t) {};
            escapes_.escape(token.parameter, group().fallbackCount, ignore);
            escapes_.interrupt(ignore);
            return;
        }
        escapes_.escape(token.parameter, group().fallbackCount, [this](char32_t c) { addEscaped(c); });
    }

    // A fallback character in symbol text is copied as the escape before it was; elsewhere it is
    // dropped, since converted text writes fallback characters of its own. Whether it was copied.
    bool keepsFallback(std::string_view raw) {
        if (!isSymbolText())
            return false;
        flush();
        copy(raw);
        return true;
    }

    void interruptEscape() {
        escapes_.interrupt([this](char32_t c) { addEscaped(c); });
    }

    // A character of a \uN escape.
    void addEscaped(char32_t scalar) {
        if (group().destination == Destination::fontTable)
            unicode::appendScalar(fontName_, scalar);
        else
            addText(readsLegacy() ? asLegacyByte(scalar) : scalar);
    }

    void addText(char32_t scalar) {
        unicode::appendScalar(mode_ == Mode::extract ? *text_ : pending_, scalar);
    }

    // Writes the text gathered since the last control word or group mark, converted.
    void flush() {
        flushFontName();
        flushText();
    }

    void flushText() {
        if (!pending_.empty()) {
            std::string decoded = TextConverter::decode(pending_, source_);
            if (isCapitalsText())
                decoded = unicode::toUpper(decoded);
            writeText(TextConverter::encode(decoded, target_));
            pending_.clear();
            uncut_ = 0;
        }
        copy(deferred_);
        deferred_.clear();
    }

    // Converts the first part of a long stretch of text on its own.
    std::expected<void, RtfError> cutLongText() {
        if (pending_.size() < limits_.part)
            return {};
        std::size_t cut = lastCut(pending_, source_, uncut_);
        if (cut == 0) {
            uncut_ = pending_.size();
            if (pending_.size() >= limits_.longest)
                return std::unexpected(RtfError{RtfError::Kind::longText});
            return {};
        }
        std::string rest = pending_.substr(cut);
        pending_.resize(cut);
        flushText();
        pending_ = std::move(rest);
        uncut_ = pending_.size();
        return {};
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
                put(hexEscape(static_cast<std::uint8_t>(c)));
            } else if (c > 0xFFFF) {
                char32_t offset = c - 0x10000;
                putUnits({static_cast<char16_t>(0xD800 + (offset >> 10)),
                          static_cast<char16_t>(0xDC00 + (offset & 0x3FF))});
            } else {
                putUnits({static_cast<char16_t>(c)});
            }
        }
    }

    // The \uN escapes of one character (two for a character beyond 16 bits), each with as many '?'
    // as the group's \ucN asks to be skipped; a count beyond any real document's is set to 1 for
    // the character and back after it, so that the output stays small.
    void putUnits(std::initializer_list<char16_t> units) {
        int count = group().fallbackCount;
        bool isLarge = count > maximumFallback;
        std::string code = isLarge ? "\\uc1" : "";
        for (char16_t unit : units) {
            code += "\\u" + std::to_string(static_cast<std::int16_t>(unit));
            code +=
                isLarge || count > 0 ? std::string(isLarge ? 1 : static_cast<std::size_t>(count), '?') : " ";
        }
        if (isLarge)
            code += "\\uc" + std::to_string(count) + " ";
        put(code);
    }

    // Text written after a control word copied without its delimiting space gets one where it would
    // otherwise run into the word; a hex digit after a copied \' with no digits of its own is
    // written as an escape, so that the two do not make one.
    void put(const std::string& text) {
        if (mode_ == Mode::extract)
            return;
        char first = text[0];
        if (open_ == Open::word && (isLetter(first) || isDigit(first) || first == ' ' || first == '-'))
            out_ += ' ';
        if (open_ == Open::hexMark && text.size() == 1 && unicode::hexDigitValue(first) >= 0) {
            out_ += hexEscape(static_cast<std::uint8_t>(first));
        } else {
            out_ += text;
        }
        open_ = Open::none;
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
            capitalFonts_[fontTable_.entry()] = replacement->isCapitals;
            if (fontRaw_[0] == ' ')
                copy(" ");
            writeText(replacement->font);
        } else {
            copy(fontRaw_);
        }
        fontRaw_.clear();
        fontName_.clear();
        copy(deferred_);
        deferred_.clear();
    }

    // --- output ----------------------------------------------------------------------------------

    void copy(std::string_view raw) {
        if (mode_ == Mode::extract || raw.empty())
            return;
        out_ += raw;
        open_ = Open::none;
    }

    void copyWord(std::string_view raw, bool delimited) {
        copy(raw);
        open_ = delimited ? Open::none : Open::word;
    }

    // Hands the output on once it holds `atLeast` bytes.
    std::expected<void, RtfError> handOn(std::size_t atLeast) {
        if (mode_ == Mode::extract || out_.empty() || out_.size() < atLeast)
            return {};
        std::expected<void, int> written = (*write_)(out_);
        out_.clear();
        if (!written)
            return std::unexpected(RtfError{RtfError::Kind::unwritable, written.error()});
        return {};
    }

    RtfLexer& lexer_;
    Mode mode_;
    TextEncoding source_, target_;
    const FontMap& fontMap_;
    const Write* write_;
    StretchLimits limits_;
    std::string* text_;
    std::size_t limit_;

    std::vector<Group> stack_;
    RtfUnicodeEscapes escapes_;

    int codePage_ = CodePage::windows1252;
    int defaultFont_ = 0;
    RtfFontTable fontTable_;
    std::unordered_map<int, bool> capitalFonts_;
    std::string fontRaw_, fontName_;

    std::string pending_, deferred_, out_;
    std::size_t uncut_ = 0; // how much of the pending text holds no place to cut it
    // What the output ends with that text written next could run into.
    enum class Open { none, word, hexMark } open_ = Open::none;
    bool dropsBinary_ = false;
};

} // namespace

std::expected<void, RtfError> convert(RtfLexer& lexer, TextEncoding source, TextEncoding target,
                                      const FontMap& fonts, const Write& write, StretchLimits limits) {
    return Converter(lexer, Mode::convert, source, target, fonts, &write, limits, nullptr, 0).run();
}

std::expected<std::string, RtfError> convert(std::string_view rtf, TextEncoding source, TextEncoding target,
                                             const FontMap& fonts) {
    std::string out;
    RtfLexer lexer(rtf);
    std::expected<void, RtfError> converted =
        convert(lexer, source, target, fonts, [&out](std::string_view piece) -> std::expected<void, int> {
            out += piece;
            return {};
        });
    if (!converted)
        return std::unexpected(converted.error());
    return out;
}

std::expected<void, RtfError> text(RtfLexer& lexer, std::size_t limit, std::string& text) {
    static const FontMap noFonts;
    return Converter(lexer, Mode::extract, TextEncoding::unicode, TextEncoding::unicode, noFonts, nullptr, {},
                     &text, limit)
        .run();
}

std::expected<std::string, RtfError> text(std::string_view rtf, std::size_t limit) {
    std::string extracted;
    RtfLexer lexer(rtf);
    if (std::expected<void, RtfError> read = text(lexer, limit, extracted); !read)
        return std::unexpected(read.error());
    return extracted;
}

} // namespace brelin::RtfDocumentConverter
