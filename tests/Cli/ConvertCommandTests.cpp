/*
 * Runs the real brelin program with its convert command and checks exit status, output bytes,
 * messages and the files left behind. A fixture gives each test its own temporary folder. Most
 * tests feed a whole input and compare the result; those on signals, named pipes and streaming
 * start the process or its pipes themselves, because there the timing of reads and writes is what
 * counts. Status 0 means converted, 1 a failed conversion and 2 wrong options.
 */
#include "BrelinConvert/RtfReader.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinEngine/SampleText.h"
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using brelin::testing::runBrelin;
using brelin::testing::runShell;
namespace fs = std::filesystem;

namespace {

class ConvertCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brelin-convert-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the folder's name may be
        // taken from pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name, std::string_view contents) const {
        std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on disk before the path is handed to another process. Binary mode keeps bytes and line
        // endings as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts what lies directly in the folder. Tests compare it with the exact number of files
    // they made, which exposes a temporary file left behind.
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
    // In VIQR a period after a vowel would read as the dot-below tone, so "tôi." gets a backslash
    // before it while "Nam." needs none. The decomposed rows accept the marks in either order on
    // input but write the dot below before the circumflex. The first row has a CRLF and no final
    // line break, and both must come through unchanged.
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
    // The space at the end matters: the files are joined with nothing between them.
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
    // Offsets count from 0: "ab", the line feed and "c" fill bytes 0 to 3, so the bad byte is
    // number 4.
    EXPECT_TRUE(contains(result.err, bad + ": not valid UTF-8 at byte 4")) << result.err;
    EXPECT_TRUE(result.out.empty());

    result = runBrelin({"convert", "--from", "viqr", "--to", "unicode"}, "\xC3");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "standard input: not valid UTF-8 at byte 0")) << result.err;
}

TEST_F(ConvertCommand, InvalidUtf8OffsetCountsFromTheStartOfALargeFile) {
    std::string lines;
    // Long enough that an offset counted from the start of a piece, rather than of the whole
    // input, would show up as a wrong number.
    while (lines.size() < 3'000'000)
        lines += "Một dòng tiếng Việt khá dài để lấp đầy nhiều phần của tệp.\n";
    // The two extra bytes are the "ok" before the bad byte.
    std::size_t offset = lines.size() + 2;
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, lines + "ok\x80!\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "not valid UTF-8 at byte " + std::to_string(offset))) << result.err;
}

TEST_F(ConvertCommand, UnmappableCharacterIsAnErrorUnlessKept) {
    const std::string input = "Việt\nxin 中 chào\n";
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, input);
    EXPECT_EQ(result.status, 1);
    // Columns count characters from 1: "xin " takes four, so the character stands in column 5.
    EXPECT_TRUE(contains(result.err, "line 2, column 5: \"中\" (U+4E2D) cannot be written in tcvn3"))
        << result.err;

    result = runBrelin({"convert", "--from", "unicode", "--to", "vniWindows", "--keep-unmappable"}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    // The kept character is written as its UTF-8 bytes in the middle of text that otherwise uses
    // the VNI bytes.
    EXPECT_EQ(result.out, "Vie\xE4t\nxin 中 cha\xF8o\n");

    // Latin-1 letters other than Vietnamese fit in a byte and are not errors.
    result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, "ñ ü\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\xF1 \xFC\n");
}

TEST_F(ConvertCommand, FailedRunLeavesAnExistingOutputAlone) {
    std::string output = file("out.txt", "keep me");
    // The valid line comes first, so the run fails after it has already had something to convert.
    std::string bad = file("bad.txt", std::string(100, 'a') + "\n\xFF");
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "viqr", "-o", output, bad});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read(output), "keep me");

    // A second way to fail: the input is valid, but its character has no place in the target.
    result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3", "-o", output}, "中\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read(output), "keep me");
    EXPECT_EQ(entries(), 2u); // no temporary file left behind
}

TEST_F(ConvertCommand, MissingInputFailsBeforeAnythingIsWritten) {
    std::string good = file("good.txt", "Vie^.t\n");
    std::string missing = (folder / "missing.txt").string();
    // The readable file is named first, so the empty output shows that none of it was written
    // before the missing one was noticed.
    auto result = runBrelin({"convert", "--from", "viqr", "--to", "unicode", good, missing});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "cannot read " + missing)) << result.err;
    EXPECT_TRUE(result.out.empty());
}

TEST_F(ConvertCommand, BadOptionsAreUsageErrors) {
    auto result = runBrelin({"convert", "--from", "latin1", "--to", "unicode"}, "x");
    EXPECT_EQ(result.status, 2);
    for (std::string_view name : {"unicode", "unicodeDecomposed", "vniWindows", "tcvn3", "viqr"})
        EXPECT_TRUE(contains(result.err, name)) << result.err;
    EXPECT_TRUE(contains(result.err, "latin1")) << result.err;

    // In turn: a format that is not supported, a font mapping without "=", and auto as a target,
    // which makes sense only for a source.
    for (const auto& args : {std::vector<std::string>{"convert", "--format", "pdf"},
                             std::vector<std::string>{"convert", "--font-map", "Arial"},
                             std::vector<std::string>{"convert", "--to", "auto"}}) {
        result = runBrelin(args, "x");
        EXPECT_EQ(result.status, 2) << args[1];
    }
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
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes
            // long, on a mismatch. toLatin1 turns the converter's text into the single bytes that
            // the program writes.
            EXPECT_TRUE(result.out == brelin::unicode::toLatin1(expected)) << c.to;
        }
}

TEST_F(ConvertCommand, FriendlyNamesInAnyCase) {
    using brelin::TextEncoding;
    const std::pair<std::string, TextEncoding> names[] = {
        {"VNI", TextEncoding::vniWindows},
        {"vni", TextEncoding::vniWindows},
        {"TCVN", TextEncoding::tcvn3},
        {"abc", TextEncoding::tcvn3},
        {"ABC", TextEncoding::tcvn3},
        {"utf8", TextEncoding::unicode},
        {"UTF-8", TextEncoding::unicode},
        {"nfd", TextEncoding::unicodeDecomposed},
        {"NFD", TextEncoding::unicodeDecomposed},
        {"VIQR", TextEncoding::viqr},
        {"VniWindows", TextEncoding::vniWindows},
    };
    const std::string text = "Đường Việt\n";
    for (const auto& [alias, encoding] : names) {
        std::string expected = brelin::TextConverter::convert(text, TextEncoding::unicode, encoding);
        // Only these two targets are written one byte per character; the Unicode forms would lose
        // their Vietnamese letters here.
        if (encoding == TextEncoding::vniWindows || encoding == TextEncoding::tcvn3)
            expected = brelin::unicode::toLatin1(expected);
        auto to = runBrelin({"convert", "--from", "unicode", "--to", alias}, text);
        EXPECT_EQ(to.status, 0) << alias << ": " << to.err;
        EXPECT_EQ(to.out, expected) << alias;
        // Without --to the target is Unicode, so the way back also checks that default.
        auto back = runBrelin({"convert", "--from", alias}, expected);
        EXPECT_EQ(back.out, text) << alias;
    }
    auto help = runBrelin({"convert", "--help"});
    for (std::string_view alias : {"vni", "tcvn", "abc", "utf8", "utf-8", "nfd"})
        EXPECT_TRUE(contains(help.out, alias)) << alias;
}

TEST_F(ConvertCommand, DetectsTheEncodingOfEachFile) {
    using brelin::TextEncoding;
    const std::string text =
        "Tiếng Việt là ngôn ngữ của chúng tôi. Người dân ở mọi miền đều học chữ Quốc ngữ.\n";
    std::vector<std::string> files;
    for (TextEncoding e : brelin::allCases<TextEncoding>()) {
        std::string bytes =
            brelin::unicode::toLatin1(brelin::TextConverter::convert(text, TextEncoding::unicode, e));
        // These three are written as the converter returns them, so the bytes made above are
        // replaced.
        if (e == TextEncoding::unicode || e == TextEncoding::unicodeDecomposed || e == TextEncoding::viqr)
            bytes = brelin::TextConverter::convert(text, TextEncoding::unicode, e);
        files.push_back(file(std::string(rawValue(e)) + ".txt", bytes));
        std::string output = (folder / "new.txt").string();
        // No --from is given, so the encoding has to be recognised from the bytes. Each round
        // overwrites the same output file.
        auto result = runBrelin({"convert", "-o", output, files.back()});
        EXPECT_EQ(result.status, 0) << rawValue(e) << ": " << result.err;
        EXPECT_EQ(read(output), text) << rawValue(e);
    }
    // The indexes depend on the order of allCases: 0 is unicode, 2 vniWindows, 3 tcvn3 and 4 viqr,
    // as the expected lines below show. Reordering the enumeration breaks this test.
    auto detected = runBrelin({"convert", "--detect", files[0], files[2], files[3], files[4]});
    EXPECT_EQ(detected.status, 0) << detected.err;
    for (std::string_view line :
         {"unicode.txt: unicode (confidence 100%)", "vniWindows.txt: vniWindows (confidence",
          "tcvn3.txt: tcvn3 (confidence", "viqr.txt: viqr (confidence"})
        EXPECT_TRUE(contains(detected.out, line)) << detected.out;
}

TEST_F(ConvertCommand, RefusesToGuessAndShowsTheScores) {
    // The literal is split after some escapes because a hex escape takes in all hex digits that
    // follow: the a after \xE7 and the c after \xE9 would otherwise become part of the number.
    std::string french = file("french.txt", "Le caf\xE9 cr\xE8me \xE0 la fran\xE7"
                                            "aise, tr\xE8s appr\xE9"
                                            "ci\xE9.\n");
    std::string output = (folder / "out.txt").string();
    auto result = runBrelin({"convert", "-o", output, french});
    EXPECT_EQ(result.status, 1);
    for (std::string_view part :
         {"cannot tell the encoding", "vniWindows 0 of", "tcvn3 0 of", "viqr 0 of", "--from"})
        EXPECT_TRUE(contains(result.err, part)) << result.err;
    // A refusal must not leave even an empty output file.
    EXPECT_FALSE(fs::exists(output));

    result = runBrelin({"convert", "--detect", french});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.out, "undecided")) << result.out;

    // Named, it converts.
    result = runBrelin({"convert", "--from", "tcvn3", french});
    EXPECT_EQ(result.status, 0) << result.err;
}

// A VNI document as an old word processor saved it: styled runs in VNI fonts, paragraph formatting,
// a picture, a symbol font.
const std::string vniDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 VNI-Times;}"
    "{\\f1\\fswiss\\fcharset0 VNI-Helve;}{\\f2\\fnil\\fcharset2 Symbol;}}\n"
    "{\\colortbl;\\red200\\green0\\blue0;}\n{\\*\\generator Writer 1.0;}\n"
    "\\pard\\qc\\sb120\\f0\\fs28 {\\b Tie\\'e1ng} {\\i Vie\\'e4t}\\par\n"
    "\\pard\\ql{\\f1\\ul\\cf1 \\'d1\\'f6\\'f4\\'f8ng}{\\f2\\'b7}\\par\n"
    "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a}\\par\n}";

TEST_F(ConvertCommand, ConvertsRtfDocumentsInPlace) {
    std::string old = file("old.rtf", vniDocument);
    std::string output = (folder / "new.rtf").string();
    auto result = runBrelin({"convert", "-o", output, old});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string converted = read(output);
    std::optional<brelin::RichText> text = brelin::RtfReader::read(converted);
    ASSERT_TRUE(text);
    EXPECT_TRUE(contains(text->string(), "Tiếng Việt\nĐường")) << text->string();
    // Finds the run whose whole text equals the part. If there is none, it returns default
    // attributes, so the checks below fail with a message instead of reading past the end.
    auto runWith = [&](std::string_view part) {
        auto run = std::ranges::find_if(text->runs, [&](const brelin::TextRun& r) { return r.text == part; });
        return run == text->runs.end() ? brelin::TextAttributes{} : run->attributes;
    };
    brelin::TextAttributes tieng = runWith("Tiếng"), duong = runWith("Đường");
    EXPECT_TRUE(tieng.bold);
    // The document names VNI-Times and VNI-Helve; by default they become Times New Roman and
    // Arial, fonts that have the Unicode letters.
    EXPECT_EQ(tieng.fontName, "Times New Roman");
    EXPECT_EQ(tieng.fontHalfPoints, 28);
    EXPECT_TRUE(runWith("Việt").italic);
    EXPECT_TRUE(duong.underline);
    EXPECT_EQ(duong.fontName, "Arial");
    // The colour table starts with an empty entry, number 0, so \cf1 means the first colour given,
    // red 200.
    EXPECT_EQ(duong.color, (brelin::TextColor{200, 0, 0}));
    // What the text reader does not model is kept as it was.
    for (std::string_view kept : {"\\pard\\qc\\sb120", "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a}",
                                  "{\\f2\\'b7}", "{\\*\\generator Writer 1.0;}", "Symbol;"})
        EXPECT_TRUE(contains(converted, kept)) << kept;

    // Font names stay, or change as asked.
    result = runBrelin({"convert", "--no-font-map", old});
    EXPECT_TRUE(contains(result.out, "VNI-Times;")) << result.out;
    // The name matches in any letter case. A mapping given here adds to the built-in ones, which
    // is why the other font still becomes Arial.
    result = runBrelin({"convert", "--font-map", "vni-times=Tahoma", old});
    EXPECT_TRUE(contains(result.out, "Tahoma;") && contains(result.out, "Arial;")) << result.out;

    // Back to VNI, the text is the original bytes again.
    result = runBrelin({"convert", "--to", "vni", "--font-map", "Times New Roman=VNI-Times", output});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "Tie\\'e1ng") && contains(result.out, "VNI-Times;")) << result.out;

    result = runBrelin({"convert", "--detect", old});
    EXPECT_TRUE(contains(result.out, "old.rtf: RTF, vniWindows")) << result.out;
}

TEST_F(ConvertCommand, ColumnsCountOverAWholeLongLine) {
    // Longer than the longest piece the program converts at once, so it is cut.
    std::string line((std::size_t{4} << 20) + 10, 'a');
    auto result = runBrelin({"convert", "--from", "unicode", "--to", "tcvn3"}, "x\n" + line + "中\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err, "line 2, column " + std::to_string(line.size() + 1))) << result.err;
}

TEST_F(ConvertCommand, WritesThroughASymbolicLinkAndRefusesWhatIsNotAFile) {
    std::string target = file("target.txt", "old");
    std::string link = (folder / "link.txt").string();
    // The link holds a relative name, which resolves against the folder of the link and not the
    // working directory.
    fs::create_symlink("target.txt", link);
    auto result = runBrelin({"convert", "--from", "viqr", "-o", link}, "Vie^.t\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // Replacing the link itself by a new file would give the right text but lose the link, and the
    // target would keep its old contents.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "Việt\n");

    std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nothing reads the fifo, so a program that simply opened it for writing would hang here
    // instead of failing.
    for (const std::string& output : {fifo, folder.string()}) {
        result = runBrelin({"convert", "--from", "viqr", "-o", output}, "Vie^.t\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(contains(result.err, "not a regular file")) << result.err;
    }
    // The target, the link and the fifo, and no temporary file.
    EXPECT_EQ(entries(), 3u);
}

TEST_F(ConvertCommand, InterruptLeavesNoTemporaryFile) {
    std::string output = (folder / "out.txt").string();
    for (int signal : {SIGINT, SIGTERM}) {
        int input[2];
        // O_CLOEXEC keeps the write end out of the child. A copy there would hold the child's own
        // input open.
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        brelin::testing::Process convert({BRELIN_BINARY, "convert", "--from", "viqr", "-o", output},
                                         brelin::testing::Environment::current(),
                                         {.descriptors = {{STDIN_FILENO, input[0]}}});
        close(input[0]);
        // 64 KiB fits the default capacity of a Linux pipe, so the write completes even if the
        // program has not started to read.
        std::string part(1 << 16, 'a');
        ASSERT_EQ(write(input[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
        // Gives the program time to start and take the data. It cannot finish by itself, since the
        // write end stays open until after wait().
        usleep(300'000);
        convert.signal(signal);
        brelin::testing::ProcessExit exit = convert.wait();
        close(input[1]);
        // The process must end by the signal itself rather than exit with a status, so that a
        // calling shell can see the interruption.
        EXPECT_EQ(exit.signal, signal);
        EXPECT_EQ(entries(), 0u) << "after signal " << signal;
    }
}

// Each input is opened once: a named pipe gives its data to the one reader that opens it, and a
// second opening would wait for a writer that is gone.
TEST_F(ConvertCommand, ReadsANamedPipeOnce) {
    std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string rtf = file("old.rtf", vniDocument);
    struct Case {
        std::string writes, options;
        std::string_view expected;
    };
    // The cases cover each route that looks at the input before converting it: a named encoding, a
    // detected one, detection alone, and RTF recognised by its content. In the last, 7901 is the
    // decimal code of ờ, with ? as the substitute for old readers.
    for (const Case& c :
         {Case{"printf 'Vie^.t Nam\\n'", "--from viqr", "Việt Nam\n"},
          Case{"printf 'Vie^.t Nam, to^i ddi ho.c.\\n'", "", "Việt Nam, tôi đi học.\n"},
          Case{"printf 'Vie^.t Nam, to^i ddi ho.c.\\n'", "--detect", "pipe: viqr (confidence"},
          Case{"cat '" + rtf + "'", "", "\\u7901?ng"}})
        for (int round = 0; round < 8; ++round) {
            // The writer runs in the background because opening a fifo blocks until the other side
            // opens it too. The timeout turns the hang of a second opening into a non-zero status.
            auto result = runShell("(" + c.writes + " > '" + fifo + "' &); timeout 20 \"$BRELIN\" convert " +
                                   c.options + " '" + fifo + "'");
            EXPECT_EQ(result.status, 0) << c.options << ": " << result.out;
            EXPECT_TRUE(contains(result.out, c.expected)) << c.options << ": " << result.out;
        }
}

// An RTF document is converted as it is read, in memory bounded whatever its size: the first
// converted text comes out while the rest of the document has not been written yet.
TEST_F(ConvertCommand, ConvertsRtfAsItIsRead) {
    // Built by hand because the test has to write input and read output by turns while the program
    // is still running.
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        // After dup2 the child closes all four originals. If it kept input[1], its standard input
        // would never end.
        for (int fd : {input[0], input[1], output[0], output[1]})
            close(fd);
        execl(BRELIN_BINARY, BRELIN_BINARY, "convert", "--from", "viqr", nullptr);
        // Reached only when execl fails. _exit leaves at once, without running the test program's
        // exit handlers in the child.
        _exit(127);
    }
    close(input[0]);
    // While the parent held this end open, reading the output would never reach its end.
    close(output[1]);
    // Written as brelin takes it, while what it writes is read.
    std::string document = "{\\rtf1 ";
    // 3 MiB is far more than the pipes hold, so the document cannot be sent in full before the
    // program starts to read it.
    while (document.size() < (std::size_t{3} << 20))
        document += "Vie^.t Nam ";
    document += "}";
    // A blocking write could deadlock: the parent waiting for room in the input while the program
    // waits for its output to be read.
    fcntl(input[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    std::optional<std::size_t> writtenAtFirstOutput;
    std::string converted;
    // Runs until the output closes. The input is usually done earlier; its descriptor then becomes
    // -1, which poll skips and for which it reports no events.
    for (int inFd = input[1], outFd = output[0]; outFd >= 0;) {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        // A minute without any activity, or an error, counts as a hang. The child is killed so
        // that waitpid below returns.
        if (poll(fds, 2, 60'000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        if (fds[1].revents) {
            ssize_t count = write(inFd, document.data() + written, document.size() - written);
            // A failed write returns -1, which must not reduce the count.
            written += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
            // EAGAIN only means that the pipe is full for now. Any other error, or the end of the
            // document, closes the input, and closing it tells the program that no more will come.
            if (written == document.size() || (count < 0 && errno != EAGAIN)) {
                close(inFd);
                inFd = -1;
            }
        }
        // Any event counts, not only POLLIN: a hang-up is also reported here, and the read then
        // returns 0 and ends the loop.
        if (fds[0].revents) {
            char buffer[65536];
            ssize_t count = ::read(outFd, buffer, sizeof buffer);
            // Records how much had been sent when the first output arrived.
            if (count > 0 && !writtenAtFirstOutput)
                writtenAtFirstOutput = written;
            if (count > 0)
                converted.append(buffer, static_cast<std::size_t>(count));
            if (count <= 0) {
                close(outFd);
                outFd = -1;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // With no output at all, the fallback equals the full size and the check fails as it should.
    EXPECT_LT(writtenAtFirstOutput.value_or(document.size()), document.size());
    // 7879 is the decimal code of ệ. The space after "Vi^.t" style text survives, and the end of
    // the document is checked too, so the output is neither reordered at its start nor cut short.
    EXPECT_TRUE(converted.starts_with("{\\rtf1 Vi\\u7879?t Nam")) << converted.substr(0, 100);
    EXPECT_TRUE(converted.ends_with("Nam }"))
        << converted.substr(converted.size() - std::min<std::size_t>(converted.size(), 100));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Inputs that never end, or hold no document, fail with a message instead of taking all memory.
TEST_F(ConvertCommand, EndlessInputFailsWithAMessage) {
    // The format is forced, since zeros do not look like RTF. The refusal has to come from the
    // first bytes, because this input has no end.
    auto result = runBrelin({"convert", "--format", "rtf", "/dev/zero"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.err,
                         "/dev/zero: not an RTF document that can be read (it does not begin with "
                         "{\\rtf)"))
        << result.err;
    // The opening is valid RTF, so the program goes on reading. The zeros that follow hold no
    // space at which the text could be cut, and the limit on such a stretch is what stops it.
    result = runShell(R"((printf '{\\rtf1 '; cat /dev/zero 2>/dev/null) | "$BRELIN" convert --from vni)");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.out, "a stretch of text of more than 64 MiB has no space")) << result.out;
}

// A document nested too deep says so, rather than that its groups do not balance.
TEST_F(ConvertCommand, SaysThatADocumentNestsTooDeep) {
    // The braces balance, so depth is the only thing wrong with this document.
    std::string deep =
        file("deep.rtf", "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}");
    // Run with and without a named encoding, since the message must be the same whether or not
    // detection reads the document first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"convert", deep},
          std::vector<std::string>{"convert", "--from", "vni", deep}}) {
        auto result = runBrelin(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(contains(result.err,
                             "deep.rtf: not an RTF document that can be read (its groups nest deeper "
                             "than 1024)"))
            << result.err;
    }
}

// An RTF file that starts with a UTF-8 byte-order mark is RTF all the same; the mark is kept.
TEST_F(ConvertCommand, TakesAnRtfFileAfterAByteOrderMarkForRtf) {
    std::string old = file("bom.rtf", "\xEF\xBB\xBF" + vniDocument);
    auto result = runBrelin({"convert", old});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("\xEF\xBB\xBF{\\rtf1")) << result.out;
    // The reader accepts the mark before the opening brace as well, so the output can be checked
    // as a document.
    std::optional<brelin::RichText> text = brelin::RtfReader::read(result.out);
    ASSERT_TRUE(text);
    EXPECT_TRUE(contains(text->string(), "Tiếng Việt\nĐường")) << text->string();
    EXPECT_EQ(text->runs.front().attributes.fontName, "Times New Roman");
    // Detection must look past the mark too, and still report RTF with the encoding of its text.
    EXPECT_TRUE(contains(runBrelin({"convert", "--detect", old}).out, "bom.rtf: RTF, vniWindows"));
}
