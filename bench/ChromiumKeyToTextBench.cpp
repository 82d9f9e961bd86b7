// Key-to-text latency in Chromium's textarea on a private desktop (its own D-Bus session, Xvfb,
// ibus-daemon and `brelin app`): each key goes out through XTest, and the time is taken until
// Chromium's window is named after the field's new text (the page puts the text in its title).
// The same keys are timed with Brelin, which composes the open word as underlined text in Chromium,
// and with IBus's own keyboard engine, which passes every key; median and 99th percentile of each.
//
// The keys are syllables typed without tone or mark keys, so the text is the keys in either engine.
#include "bench/Percentiles.h"
#include "tests/Support/Clients/Chromium.h"
#include "tests/Support/PrivateDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace brelin::testing;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view keys = "tin binh minh lung linh tuy thuy chim bay qua ";

// As the page writes the text into its title.
std::string titleOf(const std::string& text) {
    std::string title = "text:";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            title += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            title += escaped;
        }
    }
    return title + " - Chromium";
}

// Chromium's window on the desktop's display, watched for changes of its name.
class BrowserWindow {
public:
    BrowserWindow(const std::string& display, const std::string& window)
        : display_(XOpenDisplay(display.c_str())), window_(std::stoul(window)) {
        if (display_ == nullptr)
            throw std::runtime_error("cannot open the desktop's display");
        name_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSelectInput(display_, window_, PropertyChangeMask);
    }
    ~BrowserWindow() { XCloseDisplay(display_); }
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    void press(KeySym symbol) {
        KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    // Waits until the window is named `expected`; false when two seconds pass first.
    bool waitForName(const std::string& expected) {
        auto deadline = Clock::now() + 2s;
        while (name() != expected) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            if (XPending(display_) == 0)
                poll(&ready, 1, static_cast<int>(left.count()));
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
            }
        }
        return true;
    }

private:
    std::string name() {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display_, window_, name_, 0, 4096, False, utf8_, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data != nullptr)
            XFree(data);
        return text;
    }

    Display* display_;
    Window window_;
    Atom name_ = None;
    Atom utf8_ = None;
};

// One desktop with Brelin running and Chromium showing the page, for every benchmark of the run.
struct World {
    World() : desktop(DesktopOptions{.windowManager = true, .inputMethods = {"brelin"}}) {
        desktop.start({BRELIN_BINARY, "app"});
        if (!desktop.selectInputMethod("brelin", 20s))
            throw std::runtime_error("Brelin never became the input method");
        chromium = std::make_unique<Chromium>(desktop);
        window = std::make_unique<BrowserWindow>(desktop.x11Display(), chromium->windowId());
    }

    PrivateDesktop desktop;
    std::unique_ptr<Chromium> chromium;
    std::unique_ptr<BrowserWindow> window;
};

World& world() {
    static World shared;
    return shared;
}

void typeAndTime(benchmark::State& state, const std::string& engine) {
    World& w = world();
    if (!w.desktop.selectInputMethod(engine)) {
        state.SkipWithError("the engine could not be selected");
        return;
    }
    w.chromium->clear(Chromium::Field::textarea);
    std::vector<double> micros;
    std::string expected;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == keys.size()) {
            w.chromium->clear(Chromium::Field::textarea);
            expected.clear();
            next = 0;
        }
        char key = keys[next++];
        expected += key;
        auto start = Clock::now();
        w.window->press(key == ' ' ? XK_space : static_cast<KeySym>(key));
        if (!w.window->waitForName(titleOf(expected))) {
            state.SkipWithError("the page never showed the key");
            break;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    brelin::bench::reportPercentiles(state, std::move(micros));
}

void Brelin(benchmark::State& state) {
    typeAndTime(state, "brelin");
}
void PassThroughEngine(benchmark::State& state) {
    typeAndTime(state, "xkb:us::eng");
}

BENCHMARK(Brelin)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(PassThroughEngine)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
