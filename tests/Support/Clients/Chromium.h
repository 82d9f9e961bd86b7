#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/LineProcess.h"
#include "tests/Support/PrivateDesktop.h"

#include <memory>
#include <string>

namespace brelin::testing {

// Chromium on a private X11 desktop, with a page of the test's own served on the loopback: a
// textarea and a contenteditable, and the address bar above them. The page shows the text of its
// focused field in its title, read back from the X window's name; the address bar is read back by
// copying it to the CLIPBOARD. Every host name but the loopback's fails to resolve, so nothing
// typed reaches the network. Start it once per suite: it takes seconds.
class Chromium {
public:
    enum class Field { textarea, contentEditable, addressBar };

    explicit Chromium(PrivateDesktop& desktop);
    ~Chromium();

    // The page's address on the loopback, and a name under *.localhost that reaches the same server.
    std::string pageAddress() const;
    std::string localAddress(const std::string& host) const;
    // Visits `address` a few times, as the user would to make the address bar suggest it inline.
    void visitOften(const std::string& address, int times = 3);

    void focus(Field field);
    void clear(Field field);
    std::string text(Field field);

    // Opens the page again so that it sends its text to `port` of the loopback at every change, as
    // an HTTP request for the path "/<the text, percent-encoded>".
    void reportTextTo(int port);

    // Chromium's X11 window, named after the page.
    const std::string& windowId() const { return window_; }

    // One field as a TextClient.
    std::unique_ptr<TextClient> client(Field field);

private:
    void openPage(const std::string& query = "");
    std::string settledWindowName();

    PrivateDesktop& desktop_;
    std::unique_ptr<LineProcess> server_;
    std::string port_;
    std::string window_;
};

} // namespace brelin::testing
