/*
 * Puts the controlling terminal in raw mode and turns its bytes into key inputs. open saves the
 * earlier mode and the destructor puts it back, so one live object must own the descriptor. read
 * decides from the first byte whether it has a control key, an escape sequence or text, and then
 * reads the further bytes that belong to it.
 */
#include "Brelin/Cli/Terminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brelin::cli {

namespace {

// Raw mode delivers these as plain bytes, with no signal or line editing from the driver, so read
// has to recognise them itself.
constexpr unsigned char ctrlC = 0x03, ctrlD = 0x04, ctrlH = 0x08, ctrlT = 0x14, escapeByte = 0x1B, del = 0x7F;

// Escape sequences arrive in one burst; a lone Escape is followed by nothing for a moment.
constexpr int escapeSequenceWait = 30;

// The lead byte gives the length, tested from the highest range down: ế starts with 0xE1, which is
// below 0xF0 but not below 0xE0, so it has 3 bytes.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::optional<Terminal> Terminal::open() {
    int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios saved{};
    if (tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    termios raw = saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSAFLUSH, &raw);
    return Terminal(fd, saved);
}

// The -1 keeps the moved-from object's destructor from resetting and closing the terminal under
// its new owner.
Terminal::Terminal(Terminal&& other) noexcept : fd_(other.fd_), saved_(other.saved_) {
    other.fd_ = -1;
}

Terminal::~Terminal() {
    if (fd_ < 0)
        return;
    // TCSAFLUSH also discards unread input, so keys typed ahead do not reach the shell.
    tcsetattr(fd_, TCSAFLUSH, &saved_);
    ::close(fd_);
}

bool Terminal::pending(int milliseconds) const {
    pollfd fds{fd_, POLLIN, 0};
    return poll(&fds, 1, milliseconds) > 0;
}

std::optional<unsigned char> Terminal::readByte() {
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno == EINTR)
            continue;
        return std::nullopt;
    }
}

// The Escape itself is already consumed. An up arrow leaves "[A": the bracket opens the sequence
// and A (0x41) ends it.
void Terminal::skipEscapeSequence() {
    auto next = readByte();
    if (!next)
        return;
    if (*next != '[' && *next != 'O')
        return; // Alt + key
    // Parameters and intermediates, then one final byte in 0x40–0x7E.
    while (auto byte = readByte())
        if (*byte >= 0x40 && *byte <= 0x7E)
            return;
}

Terminal::Input Terminal::read() {
    using Kind = Input::Kind;
    auto byte = readByte();
    if (!byte || *byte == ctrlD)
        return {Kind::finish, {}};
    switch (*byte) {
    case ctrlC:
        return {Kind::abort, {}};
    case ctrlT:
        return {Kind::toggleMode, {}};
    case del:
    case ctrlH:
        return {Kind::deleteBackward, {}};
    case '\r':
    case '\n':
        return {Kind::character, "\n"};
    case '\t':
        return {Kind::character, "\t"};
    case escapeByte:
        if (!pending(escapeSequenceWait))
            return {Kind::escape, {}};
        skipEscapeSequence();
        return {Kind::unplaceable, {}};
    default:
        break;
    }
    if (*byte < 0x20)
        return {Kind::unplaceable, {}};
    std::string text(1, static_cast<char>(*byte));
    for (std::size_t i = 1; i < utf8Length(*byte); ++i) {
        auto continuation = readByte();
        if (!continuation)
            break;
        text += static_cast<char>(*continuation);
    }
    return {Kind::character, text};
}

// One write may accept only part of the text, so the loop sends the rest; an error other than an
// interruption drops what remains.
void Terminal::write(std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace brelin::cli
