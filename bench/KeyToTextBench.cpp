// Key-to-text latency on a real X display: each key goes out through XTest, and the time is taken
// until the focused test client reports the text the key makes. Run by bench/desktop-figures.sh
// inside a private desktop, with two IBus engines in turn, a round of the keys each
// (bench/EngineTurns.h): BRELIN_ENGINES names them with the process each runs in, first Brelin then
// the engine it is compared with ("brelin=4242 xkb:us::eng=4343"), and the program selects each with
// `ibus engine`. The client is one of the desktop tests' clients, whose field reports each change to
// the file named by BRELIN_REPORT_FILE. Beside the latency, the processor time each engine's process
// spent per key, all its threads together (`<engine>_cpu_us_per_key`).
//
// The keys are syllables typed without tone or mark keys, so the text is the keys in either engine
// and in either mode.
#include "bench/EngineTurns.h"
#include "bench/ProcessorTime.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <array>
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
#include <sys/wait.h>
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

KeySym symbolOf(char key) {
    return key == ' ' ? XK_space : static_cast<KeySym>(key);
}

struct Engine {
    std::string name;
    pid_t pid = 0;
    std::uint64_t ranNanoseconds = 0;
    std::size_t keysTyped = 0;
};

// The two engines of BRELIN_ENGINES, "name=pid name=pid".
std::array<Engine, 2> enginesToCompare() {
    const char* listed = std::getenv("BRELIN_ENGINES");
    std::istringstream words(listed != nullptr ? listed : "");
    std::array<Engine, 2> engines;
    for (Engine& engine : engines) {
        std::string word;
        words >> word;
        std::size_t equals = word.rfind('=');
        if (equals == std::string::npos)
            throw std::runtime_error("needs BRELIN_ENGINES=\"name=pid name=pid\"");
        engine.name = word.substr(0, equals);
        engine.pid = std::stoi(word.substr(equals + 1));
    }
    return engines;
}

bool select(const std::string& engine) {
    pid_t child = fork();
    if (child == 0) {
        execlp("ibus", "ibus", "engine", engine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    bool selected =
        child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The daemon hands the focused context to the new engine on its own time.
    usleep(300000);
    return selected;
}

void KeyToText(benchmark::State& state) {
    std::array<Engine, 2> engines = enginesToCompare();
    Field field;
    brelin::bench::EngineTurns times({"brelin", "pass"});
    std::size_t round = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t turn = 0; turn < engines.size(); ++turn) {
            std::size_t index = brelin::bench::EngineTurns::engineOfTurn(round, turn);
            Engine& engine = engines[index];
            if (!select(engine.name)) {
                state.SkipWithError("the engine could not be selected");
                return;
            }
            field.clear();
            std::string expected;
            std::uint64_t ranBefore = brelin::bench::processorTime(engine.pid);
            for (char key : keys) {
                expected += key;
                auto start = Clock::now();
                field.press(symbolOf(key));
                if (!field.waitFor(expected)) {
                    state.SkipWithError("the field never showed the key");
                    return;
                }
                double taken = std::chrono::duration<double>(Clock::now() - start).count();
                seconds += taken;
                times.add(index, taken * 1e6);
            }
            engine.ranNanoseconds += brelin::bench::processorTime(engine.pid) - ranBefore;
            engine.keysTyped += keys.size();
        }
        times.endRound();
        state.SetIterationTime(seconds);
        ++round;
    }
    times.report(state);
    state.counters["brelin_cpu_us_per_key"] =
        double(engines[0].ranNanoseconds) / 1e3 / double(engines[0].keysTyped);
    state.counters["pass_cpu_us_per_key"] =
        double(engines[1].ranNanoseconds) / 1e3 / double(engines[1].keysTyped);
}

BENCHMARK(KeyToText)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
