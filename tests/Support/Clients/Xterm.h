#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/PrivateDesktop.h"

#include <string>

namespace brelin::testing {

// xterm on a private X11 desktop, reaching the input method over XIM (the desktop's options say
// `xim`), in UTF-8, running `cat` into a file with the terminal's line editing on: a line reads
// back as the terminal shows it once Return ends it.
class Xterm final : public TextClient {
public:
    explicit Xterm(PrivateDesktop& desktop);

    void focus() override;
    // A line that is not ended yet is wiped with the terminal's kill character (Control+U).
    void clear() override;
    std::string text() override;

private:
    PrivateDesktop& desktop_;
    std::filesystem::path file_;
    std::size_t linesRead_ = 0;
};

} // namespace brelin::testing
