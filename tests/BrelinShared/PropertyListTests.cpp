/*
 * Checks that property lists survive writing and reading in XML and binary form, and that input
 * which is malformed, too deep or too large is refused with the right error. Small builders
 * assemble raw files, byte by byte for the binary form, because the writer under test cannot
 * produce cycles, shared objects or embedded NULs. Most round trips compare the value read with
 * the original, so they rest on the equality rules that the last tests pin down.
 */
#include "BrelinShared/PropertyList.h"

#include <gtest/gtest.h>
#include <limits>

#include <chrono>

namespace brelin {
namespace {

// A binary property list made of the given objects (object 0 is the top), with 4-byte offsets and
// references.
std::string binaryPropertyList(const std::vector<std::string>& objects) {
    // Writes the low size bytes of value, highest first: 258 in 4 bytes gives 00 00 01 02.
    auto bigEndian = [](std::uint64_t value, int size) {
        std::string out;
        for (int i = size - 1; i >= 0; --i)
            out += static_cast<char>(value >> (8 * i) & 0xFF);
        return out;
    };
    std::string out = "bplist00", offsets;
    for (const std::string& object : objects) {
        // Offsets count from the start of the file, header included, so the first object is at 8.
        offsets += bigEndian(out.size(), 4);
        out += object;
    }
    std::uint64_t table = out.size();
    out += offsets;
    // Starts the 32-byte trailer: six unused bytes, then the widths of an offset and of a
    // reference, both 4. The object count, the top index and the position of the offset table
    // follow, 8 bytes each.
    out += std::string(6, '\0') + '\x04' + '\x04';
    return out + bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(table, 8);
}

// An array object holding the objects of the given indexes.
std::string arrayOf(std::initializer_list<std::uint32_t> items) {
    // The low four bits hold the count, so this works for fewer than 15 items; 15 there announces
    // a separate length.
    std::string out(1, static_cast<char>(0xA0 | items.size()));
    for (std::uint32_t item : items)
        for (int i = 3; i >= 0; --i)
            out += static_cast<char>(item >> (8 * i) & 0xFF);
    return out;
}

// With closed false the text stops after the last opening tag, which tests that depth is refused
// without the end being reached.
std::string nestedXmlArrays(std::size_t depth, bool closed) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (std::size_t i = 0; i < depth; ++i)
        out += "<array>";
    for (std::size_t i = 0; closed && i < depth; ++i)
        out += "</array>";
    return out + (closed ? "</plist>" : "");
}

// The values sit at the edges of the format: an integer beyond 32 bits, text that XML has to
// escape, empty containers, and a date on a whole second because reading drops fractions.
PropertyList everyKind() {
    return PropertyList(PropertyList::Dictionary{
        {"yes", true},
        {"no", false},
        {"negative", std::int64_t{-42}},
        {"large", std::int64_t{1} << 40},
        {"real", 2.5},
        {"text", "Việt Nam <&> \"quoted\""},
        {"empty", ""},
        {"data", PropertyList::Data{0x00, 0xFF, 0x7B, 0x22}},
        {"noData", PropertyList::Data{}},
        {"date", PropertyList::Date{123456789.0}},
        {"list", PropertyList::Array{1, "two", PropertyList::Array{}}},
        {"nested", PropertyList::Dictionary{{"inner", PropertyList::Dictionary{}}}},
    });
}

TEST(PropertyList, EveryKindSurvivesXmlAndBinary) {
    PropertyList original = everyKind();
    EXPECT_EQ(PropertyList::read(original.xml()), original);
    EXPECT_EQ(PropertyList::read(original.binary()), original);
}

TEST(PropertyList, WritesTheStandardXmlForm) {
    PropertyList::Data xml = PropertyList(PropertyList::Dictionary{{"checksSpelling", true}}).xml();
    std::string text(xml.begin(), xml.end());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_NE(text.find("<key>checksSpelling</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<true/>"), std::string::npos) << text;
}

TEST(PropertyList, ReadsXmlWrittenByHand) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <!-- a comment -->
    <key>modeSwitchChord</key>
    <integer>-3</integer>
    <key>inputMethod</key>
    <string>vni</string>
</dict>
</plist>
)";
    // The document type, the comment and the indentation leave no trace in the value.
    PropertyList expected(PropertyList::Dictionary{{"modeSwitchChord", -3}, {"inputMethod", "vni"}});
    EXPECT_EQ(PropertyList::read(text), expected);
}

TEST(PropertyList, RefusesWhatIsNoPropertyList) {
    // The last sample has the binary header but no valid trailer, so the header alone is not
    // enough.
    for (std::string_view bytes : {"", "just some text", "<plist><dict><key>a</key>", "bplist00garbage"})
        EXPECT_FALSE(PropertyList::read(bytes).has_value()) << bytes;
}

// The library nests its calls as deep as the file does, and copies a shared object once per reference:
// such files are refused before it reads them, at once.
TEST(PropertyList, RefusesDeepNestingAndSharedBlowUpsBeforeReadingThem) {
    // Object k of the chain refers to object k + 1, while the single object of the cycle refers to
    // itself at index 0.
    std::vector<std::string> chain, doubling, cycle{arrayOf({0})};
    for (std::uint32_t k = 0; k < 100'000; ++k)
        chain.push_back(arrayOf({k + 1}));
    chain.push_back("\x09");
    // 25 objects make a tiny file, but expanding every reference would give 2^24 = 16,777,216
    // copies of the last one.
    for (std::uint32_t k = 0; k < 24; ++k)
        doubling.push_back(arrayOf({k + 1, k + 1}));
    doubling.push_back("\x09");
    struct Case {
        std::string name, bytes;
        PropertyListError error;
    };
    const Case cases[] = {
        {"200 000 unclosed XML arrays", nestedXmlArrays(200'000, false), PropertyListError::tooDeep},
        {"300 nested XML arrays", nestedXmlArrays(300, true), PropertyListError::tooDeep},
        {"a binary chain 100 000 deep", binaryPropertyList(chain), PropertyListError::tooDeep},
        {"24 levels each referring twice to the next", binaryPropertyList(doubling),
         PropertyListError::tooManyValues},
        {"an array that holds itself", binaryPropertyList(cycle), PropertyListError::malformed},
    };
    for (const Case& c : cases) {
        // The time is checked along with the error, since reading everything first and refusing
        // afterwards would give the right error too late.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PropertyList::read(c.bytes), std::unexpected(c.error)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    }
}

TEST(PropertyList, ReadsNestingAndSharingWithinTheBounds) {
    EXPECT_TRUE(PropertyList::read(nestedXmlArrays(200, true)).has_value());
    std::vector<std::string> doubling;
    // The same shape with 10 levels expands to 2^10 = 1,024 leaves, which is accepted: sharing is
    // not refused as such, just its expanded size.
    for (std::uint32_t k = 0; k < 10; ++k)
        doubling.push_back(arrayOf({k + 1, k + 1}));
    doubling.push_back("\x09");
    auto shared = PropertyList::read(binaryPropertyList(doubling));
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->array()->size(), 2u);

    PropertyList deep = true;
    // Wraps the boolean in 200 arrays, the depth accepted above, so what the writer produces at
    // that depth can also be read.
    for (int i = 0; i < 200; ++i)
        deep = PropertyList(PropertyList::Array{deep});
    EXPECT_EQ(PropertyList::read(deep.binary()), deep);
    EXPECT_EQ(PropertyList::read(deep.xml()), deep);
}

// Strings are written up to their first NUL, so they are read that way: a value survives being
// written back.
// A dictionary too large to read whole gives the entries that fit, in order, and names the others.
TEST(PropertyList, ReadsTheEntriesOfADictionaryThatFitTheLimits) {
    // 10,010 entries are too many values in one dictionary, which must then be left out whole and
    // not cut short.
    PropertyList::Dictionary many;
    for (int i = 0; i < 10'010; ++i)
        many.emplace("app." + std::to_string(i), "english");
    auto bytes =
        PropertyList(PropertyList::Dictionary{
                         {"inputMethod", "vni"}, {"modeByApplication", many}, {"typesVietnamese", false}})
            .xml();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(PropertyList::read(text), std::unexpected(PropertyListError::tooManyValues));
    auto part = PropertyList::readDictionaryInPart(text);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->entries, (PropertyList::Dictionary{{"inputMethod", "vni"}, {"typesVietnamese", false}}));
    EXPECT_EQ(part->leftOut, std::vector<std::string>{"modeByApplication"});

    std::string deep = nestedXmlArrays(300, true);
    // Cuts the 300 nested arrays out of their document and puts them between two small entries.
    // Finding "z" afterwards shows that reading resumes behind the part left out.
    std::string nested = "<plist><dict><key>a</key><true/><key>deep</key>" +
                         deep.substr(deep.find("<array>"), deep.rfind("</plist>") - deep.find("<array>")) +
                         "<key>z</key><integer>1</integer></dict></plist>";
    part = PropertyList::readDictionaryInPart(nested);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->entries, (PropertyList::Dictionary{{"a", true}, {"z", 1}}));
    EXPECT_EQ(part->leftOut, std::vector<std::string>{"deep"});

    // What reads whole reads the same in part; what has no top dictionary has no entries to take.
    auto whole = everyKind().xml();
    std::string_view wholeText(reinterpret_cast<const char*>(whole.data()), whole.size());
    EXPECT_EQ(PropertyList(PropertyList::readDictionaryInPart(wholeText)->entries), everyKind());
    EXPECT_TRUE(PropertyList::readDictionaryInPart(wholeText)->leftOut.empty());
    // In turn: a top value that is an array, a dictionary that is cut off, and a bare binary
    // header.
    for (std::string_view none :
         {std::string_view("<plist><array><true/></array></plist>"),
          std::string_view("<plist><dict><key>a</key><true/>"), std::string_view("bplist00")})
        EXPECT_EQ(PropertyList::readDictionaryInPart(none), std::unexpected(PropertyListError::malformed))
            << none;
}

TEST(PropertyList, AStringEndsAtItsFirstNul) {
    // The marker announces three ASCII characters. The literal is split because the a would
    // otherwise join the hex escape, and the length of 4 keeps the bytes after the NUL.
    auto read = PropertyList::read(binaryPropertyList({std::string("\x53"
                                                                   "a\0b",
                                                                   4)}));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, PropertyList("a"));
    EXPECT_EQ(PropertyList::read(read->xml()), *read);
}

// The library aborts on a dictionary key holding a NUL: such a file is refused before it reads it.
TEST(PropertyList, RefusesADictionaryKeyHoldingANul) {
    // A dictionary of one entry, with its key at object 1 and its value at object 2.
    std::string dictionary = "\xD1" + std::string("\0\0\0\x01\0\0\0\x02", 8);
    auto read = PropertyList::read(binaryPropertyList({dictionary,
                                                       std::string("\x53"
                                                                   "a\0b",
                                                                   4),
                                                       "\x09"}));
    EXPECT_EQ(read, std::unexpected(PropertyListError::malformed));
}

// Dates are read to the whole second, so that one read from a file is written back unchanged.
TEST(PropertyList, ADateBeforeTheReferenceDateSurvivesBeingWrittenBack) {
    std::string date = "\x33" + std::string("\xBF\xF8\0\0\0\0\0\0", 8); // -1.5 seconds
    auto read = PropertyList::read(binaryPropertyList({date}));
    ASSERT_TRUE(read.has_value());
    // The fraction is cut towards zero, so -1.5 gives -1 where rounding down would give -2.
    EXPECT_EQ(*read, PropertyList(PropertyList::Date{-1}));
    EXPECT_EQ(PropertyList::read(read->binary()), *read);
    EXPECT_EQ(PropertyList::read(read->xml()), *read);
}

TEST(PropertyList, RefusesTextThatIsNotUtf8) {
    // FF occurs nowhere in UTF-8, and C0 AF is an overlong form of the slash. One sits in a string
    // and one in a key, so both paths are checked.
    for (std::string_view bytes :
         {"<plist><string>\xFF</string></plist>", "<plist><dict><key>\xC0\xAF</key><true/></dict></plist>"})
        EXPECT_EQ(PropertyList::read(bytes), std::unexpected(PropertyListError::malformed)) << bytes;
}

TEST(PropertyList, KindsAreDistinct) {
    // A boolean, an integer and a real may stand for the same number and still differ, since the
    // kind is part of the stored format.
    EXPECT_NE(PropertyList(true), PropertyList(1));
    EXPECT_NE(PropertyList(1), PropertyList(1.0));
    EXPECT_NE(PropertyList("1"), PropertyList(1));
    EXPECT_EQ(PropertyList(true).kindName(), "boolean");
    EXPECT_EQ(PropertyList(PropertyList::Data{}).kindName(), "data");
}

// A value read back must equal itself, or every reading of the file looks like a change.
TEST(PropertyList, ARealOrDateThatIsNoNumberEqualsItsCopy) {
    // NaN is unequal to itself under the ordinary comparison, so equality needs a rule of its own
    // for reals and dates, nested ones included.
    double nan = std::numeric_limits<double>::quiet_NaN();
    PropertyList value(PropertyList::Dictionary{
        {"ratio", nan}, {"dates", PropertyList::Array{PropertyList::Date{nan}, PropertyList(0.5)}}});
    EXPECT_EQ(value, PropertyList(value));
    PropertyList real(nan);
    EXPECT_EQ(real, *PropertyList::read(real.binary()));
    EXPECT_EQ(real, *PropertyList::read(real.xml()));
    EXPECT_NE(PropertyList(nan), PropertyList(0.5));
    EXPECT_NE(PropertyList(nan), PropertyList(PropertyList::Date{nan}));
    // The rule for NaN cannot be a plain comparison of bits, because the two zeros differ in their
    // sign bit and must remain equal.
    EXPECT_EQ(PropertyList(0.0), PropertyList(-0.0));
}

} // namespace
} // namespace brelin
