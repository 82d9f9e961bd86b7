#include "tests/Support/Clients/Chromium.h"

#include "tests/Support/WaitUntil.h"

#include <fstream>
#include <stdexcept>
#include <thread>

namespace brelin::testing {

namespace {

using namespace std::chrono_literals;

// F2 and F3 focus the textarea and the contenteditable, F4 empties both; every change shows the
// focused field's text in the title, so that the window's name carries it. Opened with `?to=N`, the
// page also sends the text at once to port N of the loopback (Chromium names its window after the
// title only some 200 ms later). The address is typed with the engine on: its query has no key that
// Telex would make a mark of.
constexpr const char* page = R"(<!doctype html>
<meta charset="utf-8"><title>text:</title>
<textarea id="area" rows="4" cols="60"></textarea>
<div id="editable" contenteditable="true" style="border: 1px solid; min-height: 3em"></div>
<script>
const area = document.getElementById('area');
const editable = document.getElementById('editable');
function show() {
    const text = document.activeElement === editable ? editable.innerText : area.value;
    document.title = 'text:' + encodeURIComponent(text);
    if (reportTo)
        fetch('http://127.0.0.1:' + reportTo + '/' + encodeURIComponent(text), {mode: 'no-cors', cache: 'no-store'})
            .catch(() => {});
}
const reportTo = new URLSearchParams(location.search).get('to');
for (const field of [area, editable]) {
    field.addEventListener('input', show);
    field.addEventListener('focus', show);
}
window.addEventListener('keydown', event => {
    const actions = {
        F2: () => area.focus(),
        F3: () => editable.focus(),
        F4: () => { area.value = ''; editable.textContent = ''; },
    };
    if (actions[event.key]) {
        actions[event.key]();
        show();
        event.preventDefault();
    }
});
area.focus();
show();
</script>
)";

// The page's script writes this same prefix into its title, so the two must change together. It
// also tells the test page from any other site in the window.
constexpr const char* titlePrefix = "text:";
constexpr const char* titleSuffix = " - Chromium";

// Undoes encodeURIComponent byte by byte: "%E1%BA%BF" becomes the three UTF-8 bytes of "ế". The
// input must come from that function, which writes a literal percent sign as %25; other characters
// after a % would make stoi throw.
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Binds one field to the shared browser. It holds only a reference, so the Chromium object must
// outlive it.
class ChromiumField final : public TextClient {
public:
    ChromiumField(Chromium& browser, Chromium::Field field) : browser_(browser), field_(field) {}
    void focus() override { browser_.focus(field_); }
    void clear() override { browser_.clear(field_); }
    std::string text() override { return browser_.text(field_); }

private:
    Chromium& browser_;
    Chromium::Field field_;
};

} // namespace

Chromium::Chromium(PrivateDesktop& desktop) : desktop_(desktop) {
    std::filesystem::path site = desktop_.folder() / "site";
    std::filesystem::create_directories(site);
    std::ofstream(site / "index.html") << page;
    // Port 0 lets the system pick a free one, so parallel runs do not collide. With -u Python does
    // not buffer its output, and the line announcing the port arrives at once.
    server_ = std::make_unique<LineProcess>(std::vector<std::string>{"/usr/bin/python3", "-u", "-m",
                                                                     "http.server", "--bind", "127.0.0.1",
                                                                     "--directory", site.string(), "0"},
                                            desktop_.environment());
    // "Serving HTTP on 127.0.0.1 port 43557 (http://127.0.0.1:43557/) ..."
    std::string announced = server_->readLine(10s).value_or("");
    std::size_t port = announced.find(" port ");
    if (port == std::string::npos)
        throw std::runtime_error("the page's server did not start");
    // " port " is six characters long, so the number starts at port + 6 and runs to the next
    // space: "43557" in the line above.
    port_ = announced.substr(port + 6, announced.find(' ', port + 6) - port - 6);
    desktop_.start(
        {"chromium", "--no-sandbox", "--user-data-dir=" + (desktop_.folder() / "chromium").string(),
         "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--password-store=basic",
         "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost, EXCLUDE *.localhost",
         "--window-position=0,0", "--window-size=1000,700", pageAddress()});
    // The prefix appears only once the page's script has run, so finding it means the page is
    // loaded, not just that a window exists.
    std::optional<std::string> window = desktop_.findX11Window(std::string("^") + titlePrefix, 30s);
    if (!window)
        throw std::runtime_error("Chromium showed no page: " + desktop_.log("chromium"));
    window_ = *window;
}

Chromium::~Chromium() = default;

std::string Chromium::pageAddress() const {
    return "http://127.0.0.1:" + port_ + "/";
}

std::string Chromium::localAddress(const std::string& host) const {
    // No scheme, as a user would type it: host "abc" on port 43557 gives "abc.localhost:43557/".
    return host + ".localhost:" + port_ + "/";
}

void Chromium::visitOften(const std::string& address, int times) {
    for (int i = 0; i < times; ++i) {
        focus(Field::addressBar);
        desktop_.keyboard().type(address);
        desktop_.keyboard().key("Return");
        std::this_thread::sleep_for(700ms);
    }
    // Back to the test page, without which the function keys and the title would no longer work.
    openPage();
}

void Chromium::reportTextTo(int port) {
    openPage("?to=" + std::to_string(port));
}

void Chromium::openPage(const std::string& query) {
    focus(Field::addressBar);
    desktop_.keyboard().type(pageAddress() + query);
    desktop_.keyboard().key("Return");
    waitUntil([&] { return desktop_.x11WindowName(window_).starts_with(titlePrefix); }, 10s);
}

std::string Chromium::settledWindowName() {
    // Chromium names its window after the page a moment after the page's title changes: the name
    // is read until it stays the same for half a second.
    std::string name = desktop_.x11WindowName(window_);
    // Each change of name restarts the half second. After five seconds the latest name is returned
    // even if it is still changing.
    auto settled = std::chrono::steady_clock::now();
    waitUntil(
        [&] {
            std::string now = desktop_.x11WindowName(window_);
            if (now != name) {
                name = now;
                settled = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - settled >= 500ms;
        },
        5s, 100ms);
    return name;
}

void Chromium::focus(Field field) {
    desktop_.run({"xdotool", "windowactivate", "--sync", window_});
    if (field == Field::addressBar) {
        desktop_.keyboard().key("ctrl+l");
    } else {
        // A click on the page takes the focus from the address bar; the page's keys do the rest. The
        // server applies the move before the click it was sent before; xdotool's --sync would wait
        // 15 seconds for a move to where the pointer already is.
        desktop_.run({"xdotool", "mousemove", "--window", window_, "700", "600", "click", "1"});
        desktop_.keyboard().key(field == Field::textarea ? "F2" : "F3");
    }
    std::this_thread::sleep_for(200ms);
}

void Chromium::clear(Field field) {
    focus(field);
    // focus() has just selected the whole address with ctrl+l, so one BackSpace empties it. F4
    // empties both page fields, whichever was asked for.
    desktop_.keyboard().key(field == Field::addressBar ? "BackSpace" : "F4");
    std::this_thread::sleep_for(200ms);
}

std::string Chromium::text(Field field) {
    if (field != Field::addressBar) {
        // The `field` argument does not choose between the two page fields here: the title shows
        // whichever has the focus.
        std::string name = settledWindowName();
        if (!name.starts_with(titlePrefix) || !name.ends_with(titleSuffix))
            return "";
        // "text:ti%E1%BA%BFng - Chromium" is cut to "ti%E1%BA%BFng" and decoded to "tiếng". Spaces
        // and line breaks are encoded too, so the title keeps them intact.
        return percentDecoded(name.substr(std::string_view(titlePrefix).size(),
                                          name.size() - std::string_view(titlePrefix).size() -
                                              std::string_view(titleSuffix).size()));
    }
    // What the address bar holds, its inline suggestion included, copied whole.
    const std::string marker = "\x01";
    // xclip stays behind to serve the selection; its output must not hold the run open.
    desktop_.run({"sh", "-c", "printf '\\001' | xclip -selection clipboard -i >/dev/null 2>&1"});
    // The marker now on the clipboard tells a fresh copy from an old one. An empty bar copies
    // nothing, so the marker is still there after three seconds and the result is "".
    desktop_.keyboard().key("ctrl+l ctrl+c");
    std::string copied;
    waitUntil(
        [&] {
            copied = desktop_.clipboardText();
            return copied != marker;
        },
        3s, 50ms);
    return copied == marker ? "" : copied;
}

std::unique_ptr<TextClient> Chromium::client(Field field) {
    return std::make_unique<ChromiumField>(*this, field);
}

} // namespace brelin::testing
