#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/PrivateDesktop.h"

#include <filesystem>
#include <string>

namespace brelin::testing {

// GNOME Text Editor (GTK 4) editing a file of the test's own, on X11 or on GNOME Wayland: its text is
// read back by saving it (Control+S) and reading the file.
class TextEditor final : public TextClient {
public:
    explicit TextEditor(PrivateDesktop& desktop);

    void focus() override;
    void clear() override;
    std::string text() override;

private:
    PrivateDesktop& desktop_;
    std::filesystem::path file_;
};

} // namespace brelin::testing
