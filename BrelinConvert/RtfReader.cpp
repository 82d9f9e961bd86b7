#include "BrelinConvert/RtfReader.h"

#include "BrelinConvert/CodePage.h"
#include "BrelinConvert/RtfDestinations.h"
#include "BrelinConvert/RtfFontTable.h"
#include "BrelinConvert/RtfLexer.h"
#include "BrelinConvert/RtfUnicodeEscapes.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brelin::RtfReader {

namespace {

// In half-points, so 12 points; it applies at the start, after \plain and for an \fs without a
// number.
constexpr int defaultHalfPoints = 24;

enum class Destination { text, fontTable, colorTable, skipped };

// What is in force inside one open group. A new group starts with a copy and closing it drops the
// copy, which is how formatting set inside braces ends with them.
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

// Control words that stand for one character.
const std::unordered_map<std::string_view, char32_t>& characterWords() {
    // Cells end in a tab and rows in a line feed, so a row of cells a and b reads "a\tb\t\n".
    // \line gets the line separator, which keeps it apart from the end of a paragraph.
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

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Good for a single `read`, which moves the collected text out.
class Reader {
public:
    explicit Reader(std::string_view data) : lexer_(data) {}

    std::optional<RichText> read() {
        RtfToken token;
        for (;;) {
            // A document that breaks off or breaks the lexer's rules gives no result at all, not
            // the text read so far.
            if (!lexer_.next(token) || token.kind == RtfToken::Kind::end)
                return std::nullopt;
            take(token);
            if (token.kind == RtfToken::Kind::groupEnd && lexer_.depth() == 0) {
                flushPending();
                return std::move(text_);
            }
        }
    }

private:
    void take(const RtfToken& token) {
        switch (token.kind) {
        case RtfToken::Kind::groupStart:
            openGroup();
            break;
        case RtfToken::Kind::groupEnd:
            closeGroup();
            break;
        case RtfToken::Kind::controlWord:
            // The question is put once for each control word, symbol or hex byte, and once for
            // each byte of a text token, so that each of them counts as one fallback character.
            if (!escapes_.skipsFallback())
                controlWord(token);
            break;
        case RtfToken::Kind::controlSymbol:
            if (!escapes_.skipsFallback())
                controlSymbol(token.symbol);
            break;
        case RtfToken::Kind::hexByte:
            if (!escapes_.skipsFallback())
                textByte(token.byte);
            break;
        case RtfToken::Kind::text:
            for (char c : token.raw)
                if (!escapes_.skipsFallback())
                    readText(c);
            break;
        default:
            // Binary data, line ends in the file and bytes outside the document are not text.
            break;
        }
    }

    void openGroup() {
        // Comes before the push, so that anything still appended for an escape gets the formatting
        // of the outer group.
        interruptEscape();
        stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
        escapes_.endFallback();
        formattingChanged_ = true;
    }

    void closeGroup() {
        interruptEscape();
        escapes_.endFallback();
        // Needs the closing group's own state, so it comes before the pop. It stores a name that
        // no semicolon ended.
        if (state().destination == Destination::fontTable)
            commitFontName();
        stack_.pop_back();
        formattingChanged_ = true;
    }

    GroupState& state() { return stack_.back(); }

    // --- control words and symbols ---------------------------------------------------------------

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
        // A backslash at the end of a line means the same as \par.
        case '\r':
        case '\n':
            emit(U'\n');
            break;
        case '*':
            // The escape is settled first because `append` would drop its characters once the
            // destination is skipped.
            interruptEscape();
            state().destination = Destination::skipped;
            break;
        default:
            // \- (optional hyphen), \: and \| carry no text; \' without its two digits is dropped.
            interruptEscape();
            break;
        }
    }

    void controlWord(const RtfToken& word) {
        if (word.name == "u" &&
            (state().destination == Destination::text || state().destination == Destination::fontTable)) {
            escapes_.escape(word.parameter, state().fallbackCount, [this](char32_t c) { append(c); });
            return;
        }
        interruptEscape();
        // Nothing inside the group lifts the skipping, and nested groups inherit it; it ends when
        // the group that started it closes.
        if (state().destination == Destination::skipped)
            return;
        // Generated list numbers are read as the text they are; what is beside the body is not.
        if (std::optional<RtfDestination> destination = rtfDestination(word.name);
            destination && destination != RtfDestination::generatedText) {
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

    void documentWord(const RtfToken& word) {
        if (auto found = characterWords().find(word.name); found != characterWords().end()) {
            emit(found->second);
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

    void formattingWord(const RtfToken& word) {
        GroupState& s = state();
        // A bare \b switches on, \b0 switches off.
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
        // Only notes that something may differ; `append` compares the attributes later, so \b
        // followed at once by \b0 does not split a run.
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

    void fontTableWord(const RtfToken& word) {
        // The name read so far belongs to the previous entry, so it is stored before `word` moves
        // on to the new number.
        if (word.name == "f" && word.parameter)
            commitFontName();
        fontTable_.word(word.name, word.parameter);
    }

    void commitFontName() {
        // Without this, closing the group after a semicolon would replace the stored name with an
        // empty one.
        if (fontName_.empty())
            return;
        fontNames_[fontTable_.entry()] = trimmed(fontName_);
        fontName_.clear();
    }

    void colorTableWord(const RtfToken& word) {
        if (!word.parameter)
            return;
        auto component = static_cast<std::uint8_t>(std::clamp(*word.parameter, 0, 255));
        // The first word with a parameter creates the colour; an entry without one stays empty.
        TextColor& color = pendingColor_ ? *pendingColor_ : pendingColor_.emplace();
        if (word.name == "red")
            color.red = component;
        else if (word.name == "green")
            color.green = component;
        else if (word.name == "blue")
            color.blue = component;
    }

    // --- text ------------------------------------------------------------------------------------

    void readText(char c) {
        // Only a plain semicolon ends a name; one written as \'3b goes through `textByte` and
        // becomes part of it.
        if (state().destination == Destination::fontTable && c == ';') {
            interruptEscape();
            commitFontName();
            return;
        }
        if (state().destination == Destination::colorTable) {
            if (c == ';') {
                // Empty entries are stored too, to keep the numbering: "\colortbl;\red255;" gives
                // an empty entry 0 and red as entry 1.
                colors_.push_back(pendingColor_);
                pendingColor_.reset();
            }
            return;
        }
        textByte(static_cast<std::uint8_t>(c));
    }

    void textByte(std::uint8_t byte) { emit(CodePage::decode(currentCodePage(), byte)); }

    int currentCodePage() const {
        // Font names are decoded with the document's code page, whatever the entry's character
        // set.
        if (stack_.back().destination == Destination::text)
            return fontTable_.codePage(fontNumber(), codePage_);
        return codePage_;
    }

    // The default is looked up at each use, so groups opened before \deff follow it too.
    int fontNumber() const { return stack_.back().font >= 0 ? stack_.back().font : defaultFont_; }

    // A character that is not a \uN escape.
    void emit(char32_t scalar) {
        interruptEscape();
        append(scalar);
    }

    void interruptEscape() {
        escapes_.interrupt([this](char32_t c) { append(c); });
    }

    void append(char32_t scalar) {
        // Ahead of the formatting check, as names in the table carry no attributes and must not
        // end a run.
        if (state().destination == Destination::fontTable) {
            unicode::appendScalar(fontName_, scalar);
            return;
        }
        if (state().destination != Destination::text)
            return;
        // "a\b b\b0 c" gives three runs. The old text is flushed before the attributes are
        // replaced, or it would take on the new ones. A change made where text is dropped stays
        // noted until the next visible character.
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
        // A font number the table does not name leaves the font name unset.
        if (auto name = fontNames_.find(fontNumber()); name != fontNames_.end())
            attributes.fontName = name->second;
        attributes.fontHalfPoints = s.halfPoints;
        attributes.bold = s.bold;
        attributes.italic = s.italic;
        attributes.underline = s.underline;
        // Number 0 and numbers past the table give no colour, as does an empty entry.
        if (s.color > 0 && static_cast<std::size_t>(s.color) < colors_.size())
            attributes.color = colors_[static_cast<std::size_t>(s.color)];
        return attributes;
    }

    RtfLexer lexer_;
    std::vector<GroupState> stack_;

    int codePage_ = CodePage::windows1252;
    int defaultFont_ = 0;
    RtfFontTable fontTable_;
    std::map<int, FontName> fontNames_; // shared by every run set in the font
    std::string fontName_;
    std::vector<std::optional<TextColor>> colors_;
    std::optional<TextColor> pendingColor_;

    RtfUnicodeEscapes escapes_;
    // True at first, so the first character fetches its attributes.
    bool formattingChanged_ = true;
    // Text not yet handed over, all of it in `pendingAttributes_`.
    std::string pending_;
    TextAttributes pendingAttributes_;
    RichText text_;
};

} // namespace

std::optional<RichText> read(std::string_view data) {
    return Reader(data).read();
}

} // namespace brelin::RtfReader
