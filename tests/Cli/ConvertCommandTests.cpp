#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinEngine/SampleText.h"
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using brelin::testing::runBrelin;
namespace fs = std::filesystem;

namespace {

class ConvertCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelin-convert-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name, std::string_view contents) const {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    fs::path folder;
};

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(ConvertCommand, ConvertsBytesAndUtf8) {
    struct Case {
        std::string from, to, in, out;
    };
    const Case cases[] = {
        {"tcvn3", "unicode", "Ti\xD5ng Vi\xD6t\r\n\xA7\xAD\xEAng", "Tiếng Việt\r\nĐường"},
        {"vniWindows", "unicode", "Tie\xE1ng Vie\xE4t\n\xD1\xF6\xF4\xF8ng\n", "Tiếng Việt\nĐường\n"},
        {"unicode", "vniWindows", "Đường\n", "\xD1\xF6\xF4\xF8ng\n"},
        {"unicode", "tcvn3", "Đường\n", "\xA7\xAD\xEAng\n"},
        {"unicode", "viqr", "Việt Nam.\ntôi.\n", "Vie^.t Nam.\nto^i\\.\n"},
        {"viqr", "unicode", "Vie^.t Nam.\nddi\n", "Việt Nam.\nđi\n"},
        {"vniWindows", "tcvn3", "Vie\xE4t", "Vi\xD6t"},
        {"unicodeDecomposed", "unicode", "Vie\u0302\u0323t", "Việt"},
        {"unicode", "unicodeDecomposed", "ệ", "e\u0323\u0302"},
        {"tcvn3", "unicode", "", ""},
    };
    for (const Case& c : cases) {
        auto result = runBrelin({"convert", "--from", c.from, "--to", c.to}, c.in);
        EXPECT_EQ(result.status, 0) << c.from << " → " << c.to << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.from << " → " << c.to;
    }
}

TEST_F(ConvertCommand, ConvertsFilesOneAfterAnotherIntoAnOutputFile) {
    std::string first = file("first.txt", "Vi\xD6t ");
    std::string second = file("second.txt", "Nam\n");
    std::string output = (folder / "out.txt").string();
    auto result = runBrelin({"convert", "--from", "tcvn3", "--to", "unicode", "-o", output, first, second});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(read(output), "Việt Nam\n");

    // The output may be one of the inputs: it is replaced only at the end.
    result = runBrelin({"convert", "--from", "unicode", "--to", "viqr", "-o", output, output});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read(output), "Vie^.t Nam\n");
}

TEST_F(ConvertCommand, InvalidUtf8NamesFileAndByteOffset) {
    std::string bad = file("bad.txt", "ab\nc\xFF\n");
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "viqr", bad});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, bad + ": not valid UTF-8 at byte 4")) << result.err;
    EXPECT_TRUE(result.out.empty());

    result = runBrelin({"convert", "--from", "viqr", "--to", "unicode"}, "\xC3");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "standard input: not valid UTF-8 at byte 0")) << result.err;
}

TEST_F(ConvertCommand, InvalidUtf8OffsetCountsFromTheStartOfALargeFile) {
    std::string lines;
    while (lines.size() < 3'000'000)
        lines += "Một dòng tiếng Việt khá dài để lấp đầy nhiều phần của tệp.\n";
    std::size_t offset = lines.size() + 2;
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, lines + "ok\x80!\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "not valid UTF-8 at byte " + std::to_string(offset))) << result.err;
}

TEST_F(ConvertCommand, UnmappableCharacterIsAnErrorUnlessKept) {
    const std::string input = "Việt\nxin 中 chào\n";
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, input);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "line 2, column 5: \"中\" (U+4E2D) cannot be written in tcvn3"))
        << result.err;

    result = runBrelin({"convert", "--from", "unicode", "--to", "vniWindows", "--keep-unmappable"}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Vie\xE4t\nxin 中 cha\xF8o\n");

    // Latin-1 letters other than Vietnamese fit in a byte and are not errors.
    result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, "ñ ü\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\xF1 \xFC\n");
}

TEST_F(ConvertCommand, FailedRunLeavesAnExistingOutputAlone) {
    std::string output = file("out.txt", "keep me");
    std::string bad = file("bad.txt", std::string(100, 'a') + "\n\xFF");
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "viqr", "-o", output, bad});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read(output), "keep me");

    result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3", "-o", output}, "中\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read(output), "keep me");
    EXPECT_EQ(entries(), 2u); // no temporary file left behind
}

TEST_F(ConvertCommand, MissingInputFailsBeforeAnythingIsWritten) {
    std::string good = file("good.txt", "Vie^.t\n");
    std::string missing = (folder / "missing.txt").string();
    auto result = runBrelin({"convert", "--from", "viqr", "--to", "unicode", good, missing});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "cannot read " + missing)) << result.err;
    EXPECT_TRUE(result.out.empty());
}

TEST_F(ConvertCommand, BadOptionsAreUsageErrors) {
    auto result = runBrelin({"convert", "--from", "VIQR", "--to", "unicode"}, "x");
    EXPECT_EQ(result.status, 2);
    for (std::string_view name : {"unicode", "unicodeDecomposed", "vniWindows", "tcvn3", "viqr"})
        EXPECT_TRUE(contains(result.err, name)) << result.err;
    EXPECT_TRUE(contains(result.err, "VIQR")) << result.err;

    result = runBrelin({"convert", "--from", "unicode"}, "x");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(contains(result.err, "--to")) << result.err;
}

// Large input is converted in pieces; the pieces must join into exactly the whole conversion, both
// for text with line breaks and for one long line cut at spaces.
TEST_F(ConvertCommand, PiecesJoinIntoTheWholeConversion) {
    std::string lines = brelin::testing::SampleText(11).text(2'200'000);
    std::string oneLine = lines;
    std::ranges::replace(oneLine, '\n', ' ');
    oneLine += oneLine; // longer than the longest piece
    using brelin::TextEncoding;
    struct Case {
        std::string to;
        TextEncoding target;
    };
    for (const std::string* input : {&lines, &oneLine})
        for (const Case& c :
             {Case{"viqr", TextEncoding::viqr}, Case{"vniWindows", TextEncoding::vniWindows}}) {
            auto result = runBrelin({"convert", "--from", "unicode", "--to", c.to}, *input);
            EXPECT_EQ(result.status, 0) << result.err;
            std::string expected = brelin::TextConverter::convert(*input, TextEncoding::unicode, c.target);
            EXPECT_TRUE(result.out == brelin::unicode::toLatin1(expected)) << c.to;
        }
}
