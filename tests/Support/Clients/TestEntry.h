#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/PrivateDesktop.h"

#include <filesystem>
#include <string>

namespace brelin::testing {

// A test window of tests/Desktop/clients (one entry that reports its text to a file), on the display
// its GDK backend names: "x11" (Xvfb, or Xwayland under GNOME) or "wayland"; the GTK 3 one's entry
// in `font` when one is given.
class TestEntry final : public TextClient {
public:
    TestEntry(PrivateDesktop& desktop, const std::filesystem::path& program, const std::string& backend,
              const std::string& font = {});

    void focus() override;
    void clear() override;
    std::string text() override;
    const std::string& title() const { return title_; }

private:
    PrivateDesktop& desktop_;
    std::filesystem::path report_;
    std::string title_;
};

} // namespace brelin::testing
