#include "BrelinConvert/RtfReader.h"

#include "BrelinConvert/CodePage.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brelin::RtfReader {

namespace {

// Real documents nest a few dozen groups at most; anything deeper is garbage or an attack.
constexpr std::size_t maximumDepth = 256;
constexpr int defaultHalfPoints = 24;

enum class Destination { text, fontTable, colorTable, skipped };

struct GroupState {
    Destination destination = Destination::text;
    // -1: the document's default font.
    int font = -1;
    int halfPoints = defaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    // How many fallback characters follow each \uN.
    int fallbackCount = 1;
};

struct Font {
    FontName name; // shared by every run set in the font
    std::optional<int> codePage;
};

struct ControlWord {
    std::string_view name;
    std::optional<int> parameter;
};

// Destinations whose text is not part of the document's text.
const std::unordered_set<std::string_view>& skippedDestinations() {
    static const std::unordered_set<std::string_view> names{
        "info",         "stylesheet", "pict",      "header",
        "headerl",      "headerr",    "headerf",   "footer",
        "footerl",      "footerr",    "footerf",   "footnote",
        "annotation",   "atnid",      "atnauthor", "object",
        "objdata",      "fldinst",    "listtable", "listoverridetable",
        "revtbl",       "filetbl",    "xe",        "tc",
        "txe",          "bkmkstart",  "bkmkend",   "nonshppict",
        "shp",          "shpinst",    "themedata", "colorschememapping",
        "latentstyles", "datastore",  "rsidtbl",   "generator",
        "userprops",    "docvar",     "template",  "author",
        "title",        "subject",    "operator",  "keywords",
        "comment",      "doccomm",    "company",   "creatim",
        "revtim",       "printim",    "buptim",    "mmathPr",
        "pgdsctbl",     "xmlnstbl",
    };
    return names;
}

// Control words that stand for one character.
const std::unordered_map<std::string_view, char32_t>& characterWords() {
    static const std::unordered_map<std::string_view, char32_t> words{
        {"par", U'\n'},           {"sect", U'\n'},       {"page", U'\n'},        {"row", U'\n'},
        {"line", U'\u2028'},      {"tab", U'\t'},        {"cell", U'\t'},        {"emdash", U'\u2014'},
        {"endash", U'\u2013'},    {"lquote", U'\u2018'}, {"rquote", U'\u2019'},  {"ldblquote", U'\u201C'},
        {"rdblquote", U'\u201D'}, {"bullet", U'\u2022'}, {"emspace", U'\u2003'}, {"enspace", U'\u2002'},
        {"qmspace", U'\u2005'},   {"zwj", U'\u200D'},    {"zwnj", U'\u200C'},    {"ltrmark", U'\u200E'},
        {"rtlmark", U'\u200F'},
    };
    return words;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    std::optional<RichText> read() {
        if (!data_.starts_with("{\\rtf"))
            return std::nullopt;
        while (pos_ < data_.size() && !finished_) {
            if (!step())
                return std::nullopt;
        }
        if (!finished_)
            return std::nullopt;
        flushPending();
        return std::move(text_);
    }

private:
    // Reads one token; false when the document cannot be read.
    bool step() {
        char c = data_[pos_++];
        switch (c) {
        case '{':
            return openGroup();
        case '}':
            closeGroup();
            return true;
        case '\\':
            readControl();
            return true;
        case '\r':
        case '\n':
            return true;
        default:
            readText(c);
            return true;
        }
    }

    bool openGroup() {
        if (stack_.size() >= maximumDepth)
            return false;
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
        fallbackToSkip_ = 0;
        formattingChanged_ = true;
        return true;
    }

    void closeGroup() {
        fallbackToSkip_ = 0;
        if (state().destination == Destination::fontTable)
            commitFontName();
        stack_.pop_back();
        formattingChanged_ = true;
        if (stack_.empty())
            finished_ = true;
    }

    GroupState& state() { return stack_.back(); }

    // --- control words and symbols ---------------------------------------------------------------

    void readControl() {
        if (pos_ >= data_.size())
            return;
        char c = data_[pos_];
        if (isLetter(c)) {
            ControlWord word = readControlWord();
            if (consumeFallback())
                return;
            if (word.name == "bin")
                skipBinary(word.parameter.value_or(0));
            else
                controlWord(word);
            return;
        }
        ++pos_;
        if (c == '\'') {
            readHexEscape();
            return;
        }
        if (consumeFallback())
            return;
        controlSymbol(c);
    }

    ControlWord readControlWord() {
        std::size_t start = pos_;
        while (pos_ < data_.size() && isLetter(data_[pos_]))
            ++pos_;
        ControlWord word{data_.substr(start, pos_ - start), std::nullopt};
        bool negative =
            pos_ < data_.size() && data_[pos_] == '-' && pos_ + 1 < data_.size() && isDigit(data_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ < data_.size() && isDigit(data_[pos_])) {
            long long value = 0;
            while (pos_ < data_.size() && isDigit(data_[pos_])) {
                value = std::min<long long>(value * 10 + (data_[pos_] - '0'), INT_MAX);
                ++pos_;
            }
            word.parameter = static_cast<int>(negative ? -value : value);
        }
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        return word;
    }

    void readHexEscape() {
        std::optional<int> high = pos_ < data_.size() ? hexValue(data_[pos_]) : std::nullopt;
        std::optional<int> low = pos_ + 1 < data_.size() ? hexValue(data_[pos_ + 1]) : std::nullopt;
        if (!high || !low)
            return;
        pos_ += 2;
        if (consumeFallback())
            return;
        textByte(static_cast<std::uint8_t>(*high * 16 + *low));
    }

    void skipBinary(int count) {
        if (count > 0)
            pos_ += std::min<std::size_t>(static_cast<std::size_t>(count), data_.size() - pos_);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<std::uint8_t>(c));
            break;
        case '~':
            emit(U'\u00A0');
            break;
        case '_':
            emit(U'\u2011');
            break;
        case '\r':
        case '\n':
            emit(U'\n');
            break;
        case '*':
            state().destination = Destination::skipped;
            break;
        default:
            // \- (optional hyphen), \: and \| carry no text.
            break;
        }
    }

    void controlWord(const ControlWord& word) {
        if (state().destination == Destination::skipped)
            return;
        if (skippedDestinations().contains(word.name)) {
            state().destination = Destination::skipped;
            return;
        }
        if (state().destination == Destination::fontTable)
            fontTableWord(word);
        else if (state().destination == Destination::colorTable)
            colorTableWord(word);
        else
            documentWord(word);
    }

    void documentWord(const ControlWord& word) {
        if (auto found = characterWords().find(word.name); found != characterWords().end()) {
            emit(found->second);
            return;
        }
        if (word.name == "u") {
            unicodeCharacter(word.parameter.value_or(0));
            return;
        }
        if (word.name == "fonttbl")
            state().destination = Destination::fontTable;
        else if (word.name == "colortbl")
            state().destination = Destination::colorTable;
        else if (word.name == "ansicpg" && word.parameter)
            codePage_ = *word.parameter;
        else if (word.name == "deff" && word.parameter)
            defaultFont_ = *word.parameter;
        else if (word.name == "uc" && word.parameter)
            state().fallbackCount = std::max(0, *word.parameter);
        else
            formattingWord(word);
    }

    void formattingWord(const ControlWord& word) {
        GroupState& s = state();
        bool on = word.parameter.value_or(1) != 0;
        std::string_view name = word.name;
        if (name == "plain") {
            s.font = -1;
            s.halfPoints = defaultHalfPoints;
            s.bold = s.italic = s.underline = false;
            s.color = 0;
        } else if (name == "b") {
            s.bold = on;
        } else if (name == "i") {
            s.italic = on;
        } else if (name == "ulnone") {
            s.underline = false;
        } else if (name.starts_with("ul") && isUnderlineStyle(name)) {
            s.underline = on;
        } else if (name == "fs") {
            s.halfPoints = word.parameter.value_or(defaultHalfPoints);
        } else if (name == "f") {
            s.font = word.parameter.value_or(-1);
        } else if (name == "cf") {
            s.color = word.parameter.value_or(0);
        } else {
            // \pard and everything else concern paragraphs, sections or the page, none of which
            // a run of text carries.
            return;
        }
        formattingChanged_ = true;
    }

    static bool isUnderlineStyle(std::string_view name) {
        static const std::unordered_set<std::string_view> styles{
            "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
            "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
            "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave",
        };
        return styles.contains(name);
    }

    // --- font and colour tables ------------------------------------------------------------------

    void fontTableWord(const ControlWord& word) {
        if (word.name == "f" && word.parameter) {
            commitFontName();
            fontEntry_ = *word.parameter;
        } else if (word.name == "fcharset" && word.parameter == CodePage::ansiCharset) {
            fonts_[fontEntry_].codePage = CodePage::windows1252;
        } else if (word.name == "fcharset" && word.parameter == CodePage::vietnameseCharset) {
            fonts_[fontEntry_].codePage = CodePage::windows1258;
        } else if (word.name == "cpg" && word.parameter && CodePage::isSupported(*word.parameter)) {
            fonts_[fontEntry_].codePage = *word.parameter;
        } else if (word.name == "u") {
            unicodeCharacter(word.parameter.value_or(0));
        }
    }

    void commitFontName() {
        flushSurrogate();
        if (fontName_.empty())
            return;
        fonts_[fontEntry_].name = trimmed(fontName_);
        fontName_.clear();
    }

    void colorTableWord(const ControlWord& word) {
        if (!word.parameter)
            return;
        auto component = static_cast<std::uint8_t>(std::clamp(*word.parameter, 0, 255));
        TextColor& color = pendingColor_ ? *pendingColor_ : pendingColor_.emplace();
        if (word.name == "red")
            color.red = component;
        else if (word.name == "green")
            color.green = component;
        else if (word.name == "blue")
            color.blue = component;
    }

    // --- text ------------------------------------------------------------------------------------

    void readText(char first) {
        if (consumeFallback())
            return;
        if (state().destination == Destination::fontTable && first == ';') {
            commitFontName();
            return;
        }
        if (state().destination == Destination::colorTable) {
            if (first == ';') {
                colors_.push_back(pendingColor_);
                pendingColor_.reset();
            }
            return;
        }
        textByte(static_cast<std::uint8_t>(first));
    }

    void textByte(std::uint8_t byte) {
        if (state().destination == Destination::text || state().destination == Destination::fontTable)
            emit(CodePage::decode(currentCodePage(), byte));
    }

    int currentCodePage() const {
        if (stack_.back().destination == Destination::text) {
            auto font = fonts_.find(fontNumber());
            if (font != fonts_.end() && font->second.codePage)
                return *font->second.codePage;
        }
        return codePage_;
    }

    int fontNumber() const { return stack_.back().font >= 0 ? stack_.back().font : defaultFont_; }

    void unicodeCharacter(int value) {
        if (value < 0)
            value += 0x10000;
        emit(value >= 0 && value <= 0x10FFFF ? static_cast<char32_t>(value) : U'\uFFFD');
        fallbackToSkip_ = state().fallbackCount;
    }

    // One fallback character after \uN is skipped: a byte, a \'hh escape or a control word.
    bool consumeFallback() {
        if (fallbackToSkip_ == 0)
            return false;
        --fallbackToSkip_;
        return true;
    }

    // Joins the two halves of a character beyond the Basic Multilingual Plane written as two \uN;
    // a half without its partner becomes U+FFFD.
    void emit(char32_t scalar) {
        if (state().destination != Destination::text && state().destination != Destination::fontTable)
            return;
        bool isHigh = scalar >= 0xD800 && scalar <= 0xDBFF;
        bool isLow = scalar >= 0xDC00 && scalar <= 0xDFFF;
        if (isLow && highSurrogate_) {
            scalar = 0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (scalar - 0xDC00);
            highSurrogate_.reset();
        } else {
            flushSurrogate();
            if (isHigh) {
                highSurrogate_ = scalar;
                return;
            }
            if (isLow)
                scalar = U'\uFFFD';
        }
        append(scalar);
    }

    void flushSurrogate() {
        if (!highSurrogate_)
            return;
        highSurrogate_.reset();
        append(U'\uFFFD');
    }

    void append(char32_t scalar) {
        if (state().destination == Destination::fontTable) {
            unicode::appendScalar(fontName_, scalar);
            return;
        }
        if (formattingChanged_) {
            TextAttributes attributes = currentAttributes();
            if (attributes != pendingAttributes_) {
                flushPending();
                pendingAttributes_ = std::move(attributes);
            }
            formattingChanged_ = false;
        }
        unicode::appendScalar(pending_, scalar);
    }

    void flushPending() {
        text_.append(pending_, pendingAttributes_);
        pending_.clear();
    }

    TextAttributes currentAttributes() const {
        const GroupState& s = stack_.back();
        TextAttributes attributes;
        if (auto font = fonts_.find(fontNumber()); font != fonts_.end())
            attributes.fontName = font->second.name;
        attributes.fontHalfPoints = s.halfPoints;
        attributes.bold = s.bold;
        attributes.italic = s.italic;
        attributes.underline = s.underline;
        if (s.color > 0 && static_cast<std::size_t>(s.color) < colors_.size())
            attributes.color = colors_[static_cast<std::size_t>(s.color)];
        return attributes;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    bool finished_ = false;

    int codePage_ = CodePage::windows1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontEntry_ = 0;
    std::string fontName_;
    std::vector<std::optional<TextColor>> colors_;
    std::optional<TextColor> pendingColor_;

    int fallbackToSkip_ = 0;
    std::optional<char32_t> highSurrogate_;
    bool formattingChanged_ = true;
    std::string pending_;
    TextAttributes pendingAttributes_;
    RichText text_;
};

} // namespace

std::optional<RichText> read(std::string_view data) {
    return Reader(data).read();
}

} // namespace brelin::RtfReader
