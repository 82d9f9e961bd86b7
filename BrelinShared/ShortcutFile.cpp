#include "BrelinShared/ShortcutFile.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace brelin::ShortcutFile {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Characters that the reader takes for a line break (besides line feed and carriage return, which
// have their own escapes) or strips as a byte-order mark. They are written as \uXXXX so that an
// expansion holding one survives a round trip through the file.
struct CodedCharacter {
    std::string_view utf8;
    std::string_view escaped;
};

const std::array<CodedCharacter, 6>& codedCharacters() {
    static const std::array<CodedCharacter, 6> table{{
        {"\x0B", "\\u000B"},
        {"\x0C", "\\u000C"},
        {"\xC2\x85", "\\u0085"},
        {"\xE2\x80\xA8", "\\u2028"},
        {"\xE2\x80\xA9", "\\u2029"},
        {byteOrderMark, "\\uFEFF"},
    }};
    return table;
}

// The coded character at the start of `rest`, or null.
const CodedCharacter* codedCharacterAt(std::string_view rest) {
    for (const CodedCharacter& coded : codedCharacters())
        if (rest.starts_with(coded.utf8))
            return &coded;
    return nullptr;
}

std::string escaped(std::string_view field) {
    std::string out;
    out.reserve(field.size() + 8);
    for (std::size_t i = 0; i < field.size();) {
        if (const CodedCharacter* coded = codedCharacterAt(field.substr(i))) {
            out += coded->escaped;
            i += coded->utf8.size();
            continue;
        }
        switch (char c = field[i++]) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A key that begins with "#" would make its line a comment; the escaped form reads back the same.
std::string escapedKey(std::string_view key) {
    std::string out = escaped(key);
    if (out.starts_with('#'))
        out.insert(0, 1, '\\');
    return out;
}

// The scalar of the four hex digits at the start of `digits`, or no value.
std::optional<char32_t> codedScalar(std::string_view digits) {
    if (digits.size() < 4)
        return std::nullopt;
    char32_t scalar = 0;
    for (char c : digits.substr(0, 4)) {
        int value = unicode::hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        scalar = scalar * 16 + static_cast<char32_t>(value);
    }
    if (scalar >= 0xD800 && scalar <= 0xDFFF)
        return std::nullopt;
    return scalar;
}

// Appends what a backslash followed by `rest` stands for; gives how many characters of `rest` it used.
std::size_t appendEscaped(std::string_view rest, std::string& out) {
    switch (rest.front()) {
    case 't':
        out += '\t';
        return 1;
    case 'n':
        out += '\n';
        return 1;
    case 'r':
        out += '\r';
        return 1;
    case 'u':
        if (std::optional<char32_t> scalar = codedScalar(rest.substr(1))) {
            unicode::appendScalar(out, *scalar);
            return 5;
        }
        break;
    default:
        break;
    }
    out += rest.front();
    return 1;
}

// A backslash before any other character stands for that character; one at the very end stays.
std::string unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size();) {
        if (field[i] == '\\' && i + 1 < field.size())
            i += 1 + appendEscaped(field.substr(i + 1), out);
        else
            out += field[i++];
    }
    return out;
}

std::string withoutByteOrderMarks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(byteOrderMark)) {
            i += byteOrderMark.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The length of the line break at the start of `rest` (a CR LF pair counts as one), or 0.
std::size_t lineBreakLength(std::string_view rest) {
    static constexpr std::array<std::string_view, 7> breaks{"\r\n", "\n",           "\x0B",        "\x0C",
                                                            "\r",   "\xE2\x80\xA8", "\xE2\x80\xA9"};
    for (std::string_view lineBreak : breaks)
        if (rest.starts_with(lineBreak))
            return lineBreak.size();
    return rest.starts_with("\xC2\x85") ? 2 : 0;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = lineBreakLength(text.substr(i));
        if (length == 0) {
            ++i;
            continue;
        }
        if (i > start)
            lines.push_back(text.substr(start, i - start));
        i += length;
        start = i;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::optional<Shortcut> shortcut(std::string_view line) {
    if (line.starts_with('#'))
        return std::nullopt;
    std::size_t separator = line.find('\t');
    if (separator == std::string_view::npos)
        separator = line.find(':');
    if (separator == std::string_view::npos)
        return std::nullopt;
    std::string key = unicode::removingWhitespace(unescaped(line.substr(0, separator)));
    std::string expansion = unescaped(line.substr(separator + 1));
    if (key.empty() || expansion.empty())
        return std::nullopt;
    return Shortcut{Uuid::random(), std::move(key), std::move(expansion)};
}

} // namespace

std::string serialize(const std::vector<Shortcut>& shortcuts) {
    std::string out;
    for (const Shortcut& shortcut : shortcuts) {
        if (shortcut.key.empty() || shortcut.expansion.empty())
            continue;
        out += escapedKey(shortcut.key);
        out += '\t';
        out += escaped(shortcut.expansion);
        out += '\n';
    }
    return out.empty() ? "\n" : out;
}

std::optional<std::string> text(std::string_view bytes) {
    // UTF-32 marks begin like UTF-16 ones (FF FE 00 00) or hold NULs (00 00 FE FF); such files
    // would otherwise read as UTF-16 keys full of NULs.
    using namespace std::string_view_literals;
    if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv))
        return std::nullopt;
    if (bytes.starts_with("\xFF\xFE"))
        return unicode::fromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return unicode::fromUtf16(bytes.substr(2), true);
    if (!unicode::isValidUtf8(bytes))
        return std::nullopt;
    if (bytes.starts_with(byteOrderMark))
        bytes.remove_prefix(byteOrderMark.size());
    return std::string(bytes);
}

std::vector<Shortcut> parse(std::string_view text) {
    std::string cleaned = withoutByteOrderMarks(text);
    std::vector<Shortcut> shortcuts;
    for (std::string_view line : nonEmptyLines(cleaned))
        if (std::optional<Shortcut> parsed = shortcut(line))
            shortcuts.push_back(std::move(*parsed));
    return shortcuts;
}

std::vector<Shortcut> merge(const std::vector<Shortcut>& imported, std::vector<Shortcut> existing) {
    // The place of the first record with each key; records appended here take part too.
    std::unordered_map<std::string_view, std::size_t> places;
    places.reserve(existing.size() + imported.size());
    existing.reserve(existing.size() + imported.size());
    for (std::size_t i = 0; i < existing.size(); ++i)
        places.try_emplace(existing[i].key, i);
    for (const Shortcut& shortcut : imported) {
        auto [place, added] = places.try_emplace(shortcut.key, existing.size());
        if (added)
            existing.push_back(shortcut);
        else
            existing[place->second].expansion = shortcut.expansion;
    }
    return existing;
}

} // namespace brelin::ShortcutFile
