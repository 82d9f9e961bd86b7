#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <termios.h>

namespace brelin::cli {

// The controlling terminal in raw mode, read one key at a time; the previous mode is restored when
// the object goes away.
class Terminal {
public:
    struct Input {
        enum class Kind {
            character,      // `text` holds one character (Enter arrives as "\n")
            deleteBackward, // Backspace / Delete
            escape,         // a lone Escape
            toggleMode,     // Ctrl-T
            finish,         // Ctrl-D, or the end of input
            abort,          // Ctrl-C
            unplaceable,    // arrows, function keys and other keys that move or change nothing known
        };
        Kind kind;
        std::string text;
    };

    // Opens /dev/tty; no value when there is no terminal.
    static std::optional<Terminal> open();
    Terminal(Terminal&& other) noexcept;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    Terminal& operator=(Terminal&&) = delete;
    ~Terminal();

    Input read();
    void write(std::string_view text);

private:
    Terminal(int fd, const termios& saved) : fd_(fd), saved_(saved) {}
    bool pending(int milliseconds) const;
    std::optional<unsigned char> readByte();
    void skipEscapeSequence();

    int fd_ = -1;
    termios saved_{};
};

} // namespace brelin::cli
