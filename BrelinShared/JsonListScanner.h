#pragma once

#include "BrelinShared/JsonList.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace brelin {

// Reads a list in one pass over its bytes, straight into the records' strings: a list of many
// thousands of records is read at every start. The whole text is always walked, so that text that
// is no JSON is told apart from a list of bad records. What it accepts is strict JSON as RFC 8259
// has it, with what the settings' earlier reader (nlohmann's) also allowed: one UTF-8 byte-order
// mark first, and a zero byte outside a string ending the text.
class JsonListScanner {
public:
    explicit JsonListScanner(std::string_view bytes)
        : p_(bytes.data()), end_(bytes.data() + std::min(bytes.find('\0'), bytes.size())) {}

    // Calls `take` with the string members named `names` of each record, in list order, until it
    // refuses one; a record that lacks one of them is refused here. Members of another kind, or
    // given more than once, count as the last value given.
    template <std::size_t N, typename Take>
    std::optional<JsonListError> read(const std::array<std::string_view, N>& names, Take take) {
        if (!byteOrderMark())
            return JsonListError::notJson;
        if (!at('['))
            return skipValue() && finished() ? JsonListError::notAList : JsonListError::notJson;
        ++p_;
        bool allRead = true;
        std::array<std::string, N> fields;
        std::array<bool, N> present{};
        if (at(']')) {
            ++p_;
        } else {
            for (;;) {
                if (at('{')) {
                    if (!record(names, fields, present))
                        return JsonListError::notJson;
                    allRead = allRead && std::ranges::all_of(present, std::identity{}) && take(fields);
                } else {
                    if (!skipValue())
                        return JsonListError::notJson;
                    allRead = false;
                }
                if (!at(',') && !at(']'))
                    return JsonListError::notJson;
                if (*p_++ == ']')
                    break;
            }
        }
        if (!finished())
            return JsonListError::notJson;
        return allRead ? std::nullopt : std::optional(JsonListError::invalidRecord);
    }

private:
    void skipWhitespace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    // Moves past white space; true when the next byte is `c`.
    bool at(char c) {
        skipWhitespace();
        return p_ != end_ && *p_ == c;
    }
    bool finished() {
        skipWhitespace();
        return p_ == end_;
    }
    bool byteOrderMark() {
        if (p_ == end_ || static_cast<unsigned char>(*p_) != 0xEF)
            return true;
        if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
            static_cast<unsigned char>(p_[2]) != 0xBF)
            return false;
        p_ += 3;
        return true;
    }

    // The members of the object that starts at the cursor.
    template <std::size_t N>
    bool record(const std::array<std::string_view, N>& names, std::array<std::string, N>& fields,
                std::array<bool, N>& present) {
        ++p_;
        present.fill(false);
        if (at('}')) {
            ++p_;
            return true;
        }
        for (;;) {
            if (!memberName(&name_))
                return false;
            std::size_t field = static_cast<std::size_t>(std::ranges::find(names, name_) - names.begin());
            bool isString = at('"');
            if (field < N && isString) {
                if (!string(&fields[field]))
                    return false;
                present[field] = true;
            } else {
                if (!skipValue())
                    return false;
                if (field < N)
                    present[field] = false;
            }
            if (!at(',') && !at('}'))
                return false;
            if (*p_++ == '}')
                return true;
        }
    }

    // A member's name and the colon after it.
    bool memberName(std::string* name) {
        if (!at('"') || !string(name) || !at(':'))
            return false;
        ++p_;
        return true;
    }

    // Any value, walked with a stack of its own so that deep nesting cannot exhaust the call stack.
    bool skipValue() {
        std::vector<bool> open; // true for an object
        for (;;) {
            if (at('[') || at('{')) {
                bool object = *p_++ == '{';
                if (at(object ? '}' : ']')) {
                    ++p_;
                } else {
                    open.push_back(object);
                    if (object && !memberName(nullptr))
                        return false;
                    continue;
                }
            } else if (!scalar()) {
                return false;
            }
            // After a value: close what ends here, or go on to the next member or element.
            for (;;) {
                if (open.empty())
                    return true;
                bool object = open.back();
                if (at(object ? '}' : ']')) {
                    ++p_;
                    open.pop_back();
                    continue;
                }
                if (!at(','))
                    return false;
                ++p_;
                if (object && !memberName(nullptr))
                    return false;
                break;
            }
        }
    }

    bool scalar() {
        if (p_ == end_)
            return false;
        switch (*p_) {
        case '"':
            return string(nullptr);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    bool word(std::string_view text) {
        if (std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(text)) {
            p_ += text.size();
            return true;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, and within the range of a double.
    bool number() {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-')
            ++p_;
        if (p_ != end_ && *p_ == '0')
            ++p_;
        else if (!digits())
            return false;
        if (p_ != end_ && *p_ == '.' && (++p_, !digits()))
            return false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digits())
                return false;
        }
        return isFinite(std::string_view(start, static_cast<std::size_t>(p_ - start)));
    }
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }
    // A number too large for a double is an error; one too small reads as zero.
    static bool isFinite(std::string_view number) {
        double value = 0;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        return error != std::errc::result_out_of_range || decimalExponent(number) < 0;
    }
    // The power of ten of the first significant digit of a number that is not zero, saturated far
    // beyond a double's range.
    static long decimalExponent(std::string_view number) {
        constexpr long far = 1'000'000;
        auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t i = number.starts_with('-') ? 1 : 0;
        std::size_t integerEnd = i;
        while (integerEnd < number.size() && isDigit(number[integerEnd]))
            ++integerEnd;
        std::string_view integer = number.substr(i, integerEnd - i);
        long exponent = 0;
        if (std::size_t first = integer.find_first_not_of('0'); first != std::string_view::npos) {
            exponent = std::min(static_cast<long>(integer.size() - first) - 1, far);
        } else if (integerEnd < number.size() && number[integerEnd] == '.') {
            std::string_view fraction = number.substr(integerEnd + 1);
            exponent = -std::min(static_cast<long>(fraction.find_first_not_of('0')) + 1, far);
        }
        std::size_t e = number.find_first_of("eE");
        if (e == std::string_view::npos)
            return exponent;
        long power = 0;
        for (char c : number.substr(e + 1))
            if (isDigit(c))
                power = std::min(power * 10 + (c - '0'), far);
        return exponent + (number[e + 1] == '-' ? -power : power);
    }

    // The string that starts at the cursor; its text goes to `out` when one is given. Runs of plain
    // bytes are copied whole.
    bool string(std::string* out) {
        if (out)
            out->clear();
        const char* run = ++p_;
        for (;;) {
            while (p_ != end_ && plainInString[static_cast<unsigned char>(*p_)])
                ++p_;
            if (p_ == end_)
                return false;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\') {
                if (out)
                    out->append(run, p_);
                ++p_;
                if (c == '"')
                    return true;
                if (!escape(out))
                    return false;
                run = p_;
            } else if (std::size_t length = wellFormedLength(); length != 0) {
                p_ += length;
            } else {
                return false; // a control character, or ill-formed UTF-8
            }
        }
    }

    // The length of the UTF-8 sequence at the cursor, or 0 when it is ill-formed (overlong, a
    // surrogate, beyond U+10FFFF or cut short).
    std::size_t wellFormedLength() const {
        auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p_[i]); };
        auto within = [](unsigned char b, unsigned low, unsigned high) { return b >= low && b <= high; };
        auto available = static_cast<std::size_t>(end_ - p_);
        unsigned char lead = byte(0);
        if (within(lead, 0xC2, 0xDF))
            return available >= 2 && within(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (within(lead, 0xE0, 0xEF)) {
            unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
            return available >= 3 && within(byte(1), low, high) && within(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (within(lead, 0xF0, 0xF4)) {
            unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
            return available >= 4 && within(byte(1), low, high) && within(byte(2), 0x80, 0xBF) &&
                           within(byte(3), 0x80, 0xBF)
                       ? 4
                       : 0;
        }
        return 0;
    }

    // The escape after a backslash.
    bool escape(std::string* out) {
        if (p_ == end_)
            return false;
        char plain = 0;
        switch (*p_++) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            return unicodeEscape(out);
        default:
            return false;
        }
        if (out)
            out->push_back(plain);
        return true;
    }
    // \uXXXX, a surrogate pair being two of them in a row; a lone surrogate is an error.
    bool unicodeEscape(std::string* out) {
        char32_t scalar = 0;
        if (!codeUnit(scalar) || (scalar >= 0xDC00 && scalar <= 0xDFFF))
            return false;
        if (scalar >= 0xD800 && scalar <= 0xDBFF) {
            char32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                return false;
            p_ += 2;
            if (!codeUnit(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out)
            unicode::appendScalar(*out, scalar);
        return true;
    }
    bool codeUnit(char32_t& unit) {
        if (end_ - p_ < 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            int digit = unicode::hexDigitValue(static_cast<unsigned char>(*p_++));
            if (digit < 0)
                return false;
            unit = unit << 4 | static_cast<char32_t>(digit);
        }
        return true;
    }

    // Bytes that stand for themselves in a string: not the quote, the backslash, a control
    // character or a byte of a multi-byte sequence.
    static constexpr std::array<bool, 256> plainInString = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c)
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        return plain;
    }();

    const char* p_;
    const char* end_;
    std::string name_; // the member name being read, kept to reuse its buffer
};

} // namespace brelin
