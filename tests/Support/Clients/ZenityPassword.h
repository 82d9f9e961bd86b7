#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/PrivateDesktop.h"

#include <filesystem>
#include <string>

namespace brelin::testing {

// `zenity --password`: a GTK 3 entry whose text is hidden, on X11 or on GNOME Wayland. Its text is
// what zenity prints when the user accepts it with Return; clearing starts a new dialog.
class ZenityPassword final : public TextClient {
public:
    explicit ZenityPassword(PrivateDesktop& desktop);

    void focus() override;
    void clear() override;
    std::string text() override;

private:
    PrivateDesktop& desktop_;
    Process* dialog_ = nullptr;
    std::filesystem::path answer_;
};

} // namespace brelin::testing
