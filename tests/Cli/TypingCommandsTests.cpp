/*
 * Checks the typing commands from the outside, by exit status and output. The transliterate and
 * trace cases pass their keys as arguments or standard input and compare the text or the JSON
 * records that come back. The pad cases need a terminal, so a helper opens a pseudo-terminal,
 * waits for the pad's screen, sends the keys in chunks and reads the result from a separate pipe.
 * The last case runs several commands against one settings folder, so that what one stores is what
 * the next starts from.
 */
#include "tests/Cli/RunBrelin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

using brelin::testing::runBrelin;

TEST(Transliterate, JoinsArgumentsOrReadsLines) {
    EXPECT_EQ(runBrelin({"transliterate", "vieetj", "nam"}).out, "việt nam\n");
    auto fromInput = runBrelin({"transliterate", "--method", "vni"}, "Vie65t Nam\ntie61ng\n");
    EXPECT_EQ(fromInput.status, 0);
    EXPECT_EQ(fromInput.out, "Việt Nam\ntiếng\n");
    EXPECT_EQ(runBrelin({"transliterate", "--modern", "hoaf"}).out, "hoà\n");
    // With the spelling check off, x puts its tilde on the e although no Vietnamese syllable is
    // spelled that way: "tex" gives "tẽ", and the last t is added.
    EXPECT_EQ(runBrelin({"transliterate", "--no-spelling", "text"}).out, "tẽt\n");
}

// A line of keys longer than anyone types is refused rather than read whole, however long it goes on.
TEST(Transliterate, RefusesAnEndlessLine) {
    // The zero bytes never contain a newline, so the command can end only by giving up on the line
    // at its limit.
    auto result = brelin::testing::runShell(R"("$BRELIN" transliterate < /dev/zero)");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "brelin transliterate: standard input holds a line of more than 1 MiB\n");
}

TEST(Transliterate, ShortcutsVariablesAndWordLists) {
    // The shortcut's expansion follows the case of what was typed: "vn" gives "Việt Nam", "VN"
    // gives "VIỆT NAM". The fixed time keeps the expanded date the same on every run.
    auto result = runBrelin({"transliterate", "--shortcut", "vn=Việt Nam", "--shortcut", "nn=ngày {date}",
                             "--now", "2025-03-05T09:07", "vn nn VN."});
    EXPECT_EQ(result.out, "Việt Nam ngày 05/03/2025 VIỆT NAM.\n");
    EXPECT_EQ(runBrelin({"transliterate", "--kept", "Krông", "kroong"}).out, "krông\n");
    // The word is named by its accented result, not its keys: "cos" would come out as "có", so its
    // keys are left alone.
    EXPECT_EQ(runBrelin({"transliterate", "--literal", "có", "cos"}).out, "cos\n");
}

TEST(Transliterate, WritesTheChosenEncoding) {
    // The expected bytes are UTF-8 for the characters that stand for VNI bytes: đ is U+00F1 (C3
    // B1), and â is a plain a followed by U+00E2 (C3 A2).
    EXPECT_EQ(runBrelin({"transliterate", "--encoding", "vniWindows", "ddaa"}).out, "\xC3\xB1\x61\xC3\xA2\n");
}

TEST(Trace, PrintsOneAnswerPerKeyAndWhatIsShown) {
    auto result = runBrelin({"trace", "vieetj {bs}s"});
    EXPECT_EQ(result.status, 0);
    // deleteCount counts characters back from the caret, and the insertion repeats unchanged
    // letters after the first changed one: j replaces "êt" with "ệt". The backspace removes the
    // space and reopens the word, so the s that follows replaces "ệt" with "ết".
    EXPECT_EQ(result.out, R"({"key":"v","action":"passThrough"}
{"key":"i","action":"passThrough"}
{"key":"e","action":"passThrough"}
{"key":"e","action":"replace","deleteCount":1,"insert":"\u00ea","passesKeyThrough":false}
{"key":"t","action":"passThrough"}
{"key":"j","action":"replace","deleteCount":2,"insert":"\u1ec7t","passesKeyThrough":false}
{"key":" ","action":"passThrough"}
{"key":"{bs}","action":"passThrough"}
{"key":"s","action":"replace","deleteCount":2,"insert":"\u1ebft","passesKeyThrough":false}
{"shown":"vi\u1ebft"}
)");
}

TEST(Trace, EscapeResetDeletionStyleAndBraces) {
    auto escape = runBrelin({"trace", "aa{esc}{reset}a{{"});
    // The pattern stops before the record's end, so this checks the deletion and the inserted keys
    // but leaves passesKeyThrough open.
    EXPECT_NE(escape.out.find(R"({"key":"{esc}","action":"replace","deleteCount":1,"insert":"aa")"),
              std::string::npos);
    EXPECT_NE(escape.out.find(R"({"key":"{","action":"passThrough"})"), std::string::npos);
    EXPECT_NE(escape.out.find(R"({"shown":"aaa{"})"), std::string::npos);

    auto noRestore = runBrelin({"trace", "--no-restore-on-escape", "aa{esc}"});
    EXPECT_NE(noRestore.out.find(R"({"key":"{esc}","action":"passThrough"})"), std::string::npos);
    EXPECT_NE(noRestore.out.find(R"({"shown":"\u00e2"})"), std::string::npos);

    // In this style even a plain backspace is answered with an edit: one character is replaced by
    // nothing and the key itself is held back.
    auto browser = runBrelin({"trace", "--deletion", "selectThenBackspace", "ab{bs}"});
    EXPECT_NE(
        browser.out.find(
            R"({"key":"{bs}","action":"replace","deleteCount":1,"insert":"","passesKeyThrough":false})"),
        std::string::npos);
    EXPECT_NE(browser.out.find(R"({"shown":"a"})"), std::string::npos);

    auto vni = runBrelin({"trace", "--method", "vni", "--encoding", "vniWindows", "d9"});
    EXPECT_NE(vni.out.find(R"({"shown":"\u00f1"})"), std::string::npos);
}

TEST(Trace, BadInputIsAUsageError) {
    // The first element spells out its type because nested braces alone would give the loop no
    // element type to deduce.
    for (std::vector<std::string> args : {std::vector<std::string>{"trace", "a{x}"},
                                          {"trace", "--method", "qwerty", "a"},
                                          {"trace"},
                                          {"trace", "--now", "yesterday", "a"},
                                          {"trace", "--shortcut", "novalue", "a"}}) {
        auto result = runBrelin(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_FALSE(result.err.empty());
        EXPECT_TRUE(result.out.empty());
    }
}

namespace {

// Runs `brelin type` on a new pseudo-terminal with its standard output on a pipe, types each chunk
// of keys with a pause between them, and returns what it wrote to standard output.
struct PadRun {
    // Stays -1 when the pipe or the terminal can't be opened, which no expected exit status
    // matches.
    int status = -1;
    std::string out;
    // Files the pad left in the settings folder.
    std::size_t settingsFiles = 0;
};

// Waits up to the given time for the first bytes, then takes 20 ms of silence as the end. End of
// file or a read error also ends it, so what was read before is kept.
void drain(int fd, std::string& into, int milliseconds) {
    pollfd fds{fd, POLLIN, 0};
    while (poll(&fds, 1, milliseconds) > 0) {
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        into.append(buffer, static_cast<std::size_t>(n));
        milliseconds = 20;
    }
}

PadRun typeInPad(const std::vector<std::string>& chunks, std::vector<std::string> options = {}) {
    brelin::testing::ScratchFolder settings("brelin-cli");
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    int master = -1, slave = -1;
    char terminal[256];
    if (openpty(&master, &slave, terminal, nullptr, nullptr) != 0)
        return {};
    close(slave);
    brelin::testing::Environment environment = brelin::testing::Environment::current();
    environment.set("XDG_CONFIG_HOME", settings.path().string());
    options.insert(options.begin(), {BRELIN_BINARY, "type"});
    brelin::testing::Process pad(options, environment,
                                 {.terminal = terminal, .descriptors = {{STDOUT_FILENO, out[1]}}});
    // The parent's copy of the write end must go, or reading the pipe would never reach end of
    // file after the pad exits.
    close(out[1]);
    std::string screen;
    // Keys are held back until the pad's help text is on screen, for at most 100 rounds. The
    // screen text accumulates, so a match split between two reads is still found.
    for (int i = 0; i < 100 && screen.find("Ctrl-D") == std::string::npos; ++i)
        drain(master, screen, 50);
    for (const std::string& chunk : chunks) {
        (void)write(master, chunk.data(), chunk.size());
        drain(master, screen, 150);
    }
    PadRun run;
    // Output is read before waiting for the exit, so that a pad blocked on a full pipe can finish;
    // the second drain picks up what is left.
    drain(out[0], run.out, 2000);
    brelin::testing::ProcessExit exit = pad.wait();
    drain(out[0], run.out, 100);
    close(out[0]);
    close(master);
    run.status = exit.status;
    // With an error code, a folder that can't be opened gives the end iterator instead of an
    // exception, and the count stays 0.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(settings.path(), error);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        run.settingsFiles += it->is_regular_file() ? 1 : 0;
    return run;
}

} // namespace

TEST(TypePad, TypesInATerminalAndPrintsTheText) {
    const std::string backspace = "\x7F", escape = "\x1B", ctrlD = "\x04";
    // Delete-backward right after the space reopens the word; Escape mid-word brings back the keys.
    PadRun run = typeInPad({"vieetj ", backspace, "s nam", backspace, "m tieengs", escape, " ok", ctrlD});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "viết nam tieengs ok\n");
}

// The mode switched in the pad is the pad's own: the stored settings are not written.
TEST(TypePad, TogglesToEnglishAndAborts) {
    // The byte 0x14 is Ctrl-T, which switches the mode before the first letter, so the keys come
    // out as typed.
    PadRun english = typeInPad({"\x14", "vieetj", "\x04"});
    EXPECT_EQ(english.out, "vieetj\n");
    EXPECT_EQ(english.settingsFiles, 0u);
    PadRun aborted = typeInPad({"vieetj", "\x03"});
    // 130 is the shell convention for an interrupt, 128 plus signal number 2, here after Ctrl-C
    // (0x03).
    EXPECT_EQ(aborted.status, 130);
    EXPECT_EQ(aborted.out, "");
}

TEST(TypePad, TakesTheOptionsOfTheTypingCommands) {
    PadRun run = typeInPad({"Vie65t nn.", "\x04"},
                           {"--method", "vni", "--shortcut", "nn=ngày {date}", "--now", "2025-03-05T09:07"});
    EXPECT_EQ(run.out, "Việt ngày 05/03/2025.\n");
}

TEST(TypingCommands, StartFromTheStoredSettingsAndOptionsOverrideThem) {
    brelin::testing::ScratchFolder folder("brelin-cli");
    // Every run below gets this same folder, which is how separate processes see the stored
    // settings.
    std::vector<std::pair<std::string, std::string>> env{{"XDG_CONFIG_HOME", folder.path().string()}};
    ASSERT_EQ(runBrelin({"settings", "set", "inputMethod", "vni"}, {}, env).status, 0);
    ASSERT_EQ(runBrelin({"settings", "set", "restoresKeysOnEscape", "false"}, {}, env).status, 0);
    EXPECT_EQ(runBrelin({"transliterate", "Vie65t"}, {}, env).out, "Việt\n");
    EXPECT_EQ(runBrelin({"transliterate", "--method", "telex", "vieetj"}, {}, env).out, "việt\n");
    // In VNI a6 is â, so there are keys to bring back; Escape passes through because of the stored
    // setting, and the option in the next run reverses that.
    auto trace = runBrelin({"trace", "a6{esc}"}, {}, env);
    EXPECT_NE(trace.out.find(R"({"key":"{esc}","action":"passThrough"})"), std::string::npos) << trace.out;
    auto restored = runBrelin({"trace", "--restore-on-escape", "a6{esc}"}, {}, env);
    EXPECT_NE(restored.out.find(R"({"key":"{esc}","action":"replace")"), std::string::npos) << restored.out;
}
