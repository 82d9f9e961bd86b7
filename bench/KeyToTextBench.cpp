// Key-to-text latency on a real X display: each key goes out through XTest, and the time is taken
// until the focused test client reports the text the key makes. Run by bench/desktop-figures.sh
// inside a private desktop, once with Brelin as the IBus engine and once with an engine that passes
// every key; the client is one of the desktop tests' clients, whose field reports each change to
// the file named by BRELIN_REPORT_FILE.
// With BRELIN_ENGINE_PID set, it also reports the processor time that process (the engine's) spent
// per key, all its threads together.
//
// The keys are syllables typed without tone or mark keys, so the text is the keys in either engine
// and in either mode.
#include "bench/Percentiles.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view keys = "tin binh minh lung linh tuy thuy chim bay qua thung lung ";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The display and the client's report file, watched for the renames that replace it.
class Field {
public:
    Field() {
        const char* report = std::getenv("BRELIN_REPORT_FILE");
        if (report == nullptr || (display_ = XOpenDisplay(nullptr)) == nullptr)
            throw std::runtime_error("needs DISPLAY and BRELIN_REPORT_FILE");
        report_ = report;
        watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        inotify_add_watch(watch_, report_.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Field() {
        close(watch_);
        XCloseDisplay(display_);
    }

    void press(KeySym symbol, bool withControl = false) {
        KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
        KeyCode code = XKeysymToKeycode(display_, symbol);
        if (withControl)
            XTestFakeKeyEvent(display_, control, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (withControl)
            XTestFakeKeyEvent(display_, control, False, CurrentTime);
        XFlush(display_);
    }

    // Waits until the field holds `expected`; false when two seconds pass first.
    bool waitFor(const std::string& expected) {
        auto deadline = Clock::now() + std::chrono::seconds(2);
        while (readFile(report_) != expected) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{watch_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
                char events[4096];
                while (read(watch_, events, sizeof events) > 0) {
                }
            }
        }
        return true;
    }

    void clear() {
        press(XK_a, true);
        press(XK_BackSpace);
        waitFor("");
    }

private:
    Display* display_ = nullptr;
    std::filesystem::path report_;
    int watch_ = -1;
};

// Nanoseconds the process has run on a processor so far, its threads together; 0 without one.
std::uint64_t processorTime(const char* pid) {
    if (pid == nullptr)
        return 0;
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator(std::filesystem::path("/proc") / pid / "task", error)) {
        std::uint64_t ran = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran)
            total += ran;
    }
    return total;
}

KeySym symbolOf(char key) {
    return key == ' ' ? XK_space : static_cast<KeySym>(key);
}

void KeyToText(benchmark::State& state) {
    Field field;
    field.clear();
    std::vector<double> micros;
    std::string expected;
    std::size_t next = 0;
    const char* engine = std::getenv("BRELIN_ENGINE_PID");
    std::uint64_t engineStart = processorTime(engine);
    for (auto _ : state) {
        if (next == keys.size()) {
            field.clear();
            expected.clear();
            next = 0;
        }
        char key = keys[next++];
        expected += key;
        auto start = Clock::now();
        field.press(symbolOf(key));
        if (!field.waitFor(expected)) {
            state.SkipWithError("the field never showed the key");
            break;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    if (micros.empty())
        return;
    // Clearing the field between rounds is counted too: two keys for each round of the keys.
    if (engine != nullptr)
        state.counters["engine_cpu_us_per_key"] =
            double(processorTime(engine) - engineStart) / 1e3 / double(micros.size());
    brelin::bench::reportPercentiles(state, std::move(micros));
}

BENCHMARK(KeyToText)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace
