#include "BrelinConvert/CodePage.h"

#include <array>
#include <utility>

namespace brelin::CodePage {

namespace {

using HighHalf = std::array<char32_t, 128>;

// 0x80–0xFF of Windows-1252: Latin-1 with printable characters in place of most C1 controls.
HighHalf makeWindows1252() {
    HighHalf table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<char32_t>(0x80 + i);
    constexpr std::array<char32_t, 32> c1{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
    };
    for (std::size_t i = 0; i < c1.size(); ++i)
        table[i] = c1[i];
    return table;
}

// Windows-1258 differs from Windows-1252 in four C1 positions it leaves undefined (Š Ž š ž) and in the
// letters and tone marks of Vietnamese that replace some of Latin-1's upper half.
HighHalf makeWindows1258() {
    HighHalf table = makeWindows1252();
    for (unsigned byte : {0x8Au, 0x8Eu, 0x9Au, 0x9Eu})
        table[byte - 0x80] = byte;
    constexpr std::array<std::pair<unsigned, char32_t>, 14> vietnamese{{
        {0xC3, 0x0102}, // Ă
        {0xCC, 0x0300}, // combining grave
        {0xD0, 0x0110}, // Đ
        {0xD2, 0x0309}, // combining hook above
        {0xD5, 0x01A0}, // Ơ
        {0xDD, 0x01AF}, // Ư
        {0xDE, 0x0303}, // combining tilde
        {0xE3, 0x0103}, // ă
        {0xEC, 0x0301}, // combining acute
        {0xF0, 0x0111}, // đ
        {0xF2, 0x0323}, // combining dot below
        {0xF5, 0x01A1}, // ơ
        {0xFD, 0x01B0}, // ư
        {0xFE, 0x20AB}, // ₫
    }};
    for (auto [byte, scalar] : vietnamese)
        table[byte - 0x80] = scalar;
    return table;
}

} // namespace

bool isSupported(int codePage) {
    return codePage == windows1252 || codePage == windows1258;
}

char32_t decode(int codePage, std::uint8_t byte) {
    if (byte < 0x80)
        return byte;
    static const HighHalf windows1252Table = makeWindows1252();
    static const HighHalf windows1258Table = makeWindows1258();
    const HighHalf& table = codePage == windows1258 ? windows1258Table : windows1252Table;
    return table[byte - 0x80];
}

} // namespace brelin::CodePage
