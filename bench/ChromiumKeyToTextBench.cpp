// Key-to-text latency in Chromium's textarea on a private desktop (its own D-Bus session, Xvfb,
// ibus-daemon and `brelin app`): each key goes out through XTest, and the time is taken until the
// page reports the field's new text: it sends it at every change to a port of the loopback this
// program listens on (the window's name, which Chromium takes from the page's title only some
// 200 ms later, would hide what the engines add). The same keys are timed with Brelin, which
// composes the open word as underlined text in Chromium, and with IBus's own keyboard engine, which
// passes every key, a round of the keys each in turn (bench/EngineTurns.h); median and 99th
// percentile of each, what Brelin adds at the median, and the processor time spent per key, all
// threads together, by the engine's process, by ibus-daemon and by Chromium's processes
// (`<engine>_<stage>_cpu_us_per_key`).
//
// The keys are syllables typed without tone or mark keys, so the text is the keys in either engine.
#include "bench/EngineTurns.h"
#include "bench/ProcessorTime.h"
#include "tests/Support/Clients/Chromium.h"
#include "tests/Support/PrivateDesktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace brelin;
using namespace brelin::testing;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view keys = "tin binh minh lung linh tuy thuy chim bay qua ";

std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The texts the page sends to the loopback: one request per change, answered and closed.
class TextReports {
public:
    TextReports() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on the loopback");
        port_ = ntohs(address.sin_port);
    }
    ~TextReports() {
        for (const Connection& connection : connections_)
            close(connection.socket);
        close(listener_);
    }
    TextReports(const TextReports&) = delete;
    TextReports& operator=(const TextReports&) = delete;

    int port() const { return port_; }

    // Waits until the page reports `expected`; false when two seconds pass first.
    bool waitFor(const std::string& expected) {
        auto deadline = Clock::now() + 2s;
        while (last_ != expected) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            std::vector<pollfd> ready{{listener_, POLLIN, 0}};
            for (const Connection& connection : connections_)
                ready.push_back({connection.socket, POLLIN, 0});
            if (poll(ready.data(), ready.size(), static_cast<int>(left.count())) <= 0)
                continue;
            for (int accepted;
                 (accepted = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
                connections_.push_back({accepted, {}});
            std::erase_if(connections_, [this](Connection& connection) { return read(connection); });
        }
        return true;
    }

private:
    struct Connection {
        int socket;
        std::string received;
    };

    // Reads what came; true once the request is answered and the connection closed.
    bool read(Connection& connection) {
        char bytes[4096];
        ssize_t count = ::read(connection.socket, bytes, sizeof bytes);
        if (count > 0)
            connection.received.append(bytes, std::size_t(count));
        std::size_t line = connection.received.find("\r\n");
        if (line == std::string::npos && count != 0)
            return false;
        // "GET /<text> HTTP/1.1"
        std::string_view request(connection.received.data(), std::min(line, connection.received.size()));
        if (request.starts_with("GET /")) {
            request.remove_prefix(5);
            last_ = percentDecoded(request.substr(0, request.find(' ')));
        }
        constexpr std::string_view answer = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
        (void)!write(connection.socket, answer.data(), answer.size());
        close(connection.socket);
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::vector<Connection> connections_;
    std::string last_ = "\n";
};

// Keys pressed and released on the desktop's display through XTest.
class Keys {
public:
    explicit Keys(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (display_ == nullptr)
            throw std::runtime_error("cannot open the desktop's display");
    }
    ~Keys() { XCloseDisplay(display_); }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;

    void press(KeySym symbol) {
        KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

private:
    Display* display_;
};

// One desktop with Brelin running and Chromium showing the page, for every benchmark of the run.
struct World {
    World() : desktop(DesktopOptions{.windowManager = true, .inputMethods = {"brelin"}}) {
        launcher = desktop.start({BRELIN_BINARY, "app"}).pid();
        if (!desktop.selectInputMethod("brelin", 20s))
            throw std::runtime_error("Brelin never became the input method");
        chromium = std::make_unique<Chromium>(desktop);
        chromium->reportTextTo(reports.port());
        if (!reports.waitFor(""))
            throw std::runtime_error("the page sends no text");
        keys = std::make_unique<Keys>(desktop.x11Display());
    }

    PrivateDesktop desktop;
    // `brelin app`, which runs the application in a child of its own.
    pid_t launcher = 0;
    TextReports reports;
    std::unique_ptr<Chromium> chromium;
    std::unique_ptr<Keys> keys;
};

World& world() {
    static World shared;
    return shared;
}

// The processes a key goes through, by what they do: the engine's (Brelin's application, or IBus's
// keyboard engines under the daemon), ibus-daemon, Chromium's.
constexpr std::array<const char*, 3> stages{"engine", "daemon", "chromium"};

std::array<std::vector<pid_t>, 3> processesOf(const World& w, std::size_t engine) {
    std::vector<pid_t> brelin = bench::descendantsNamed(w.launcher, "brelin");
    if (brelin.empty())
        brelin.push_back(w.launcher);
    return {engine == 0 ? brelin : bench::descendantsNamed(getpid(), "ibus-engine-simple"),
            bench::descendantsNamed(getpid(), "ibus-daemon"), bench::descendantsNamed(getpid(), "chromium")};
}

// Processor time each stage spent on the keys, for each engine, and the keys.
struct EngineWork {
    std::array<std::array<std::uint64_t, 3>, 2> nanoseconds{};
    std::array<std::size_t, 2> keys{};

    void report(benchmark::State& state) const {
        for (std::size_t engine = 0; engine < 2; ++engine)
            for (std::size_t stage = 0; stage < stages.size() && keys[engine] > 0; ++stage)
                state.counters[std::string(engine == 0 ? "brelin_" : "pass_") + stages[stage] +
                               "_cpu_us_per_key"] =
                    double(nanoseconds[engine][stage]) / 1e3 / double(keys[engine]);
    }
};

// One round: the keys typed into the emptied textarea; false when the page never showed one.
bool typeRound(World& w, std::size_t engine, bench::EngineTurns& times, double& seconds, EngineWork& work) {
    // The page empties its field on F4; the textarea keeps the focus from round to round.
    w.keys->press(XK_F4);
    if (!w.reports.waitFor(""))
        return false;
    std::array<std::vector<pid_t>, 3> processes = processesOf(w, engine);
    std::array<std::uint64_t, 3> ranBefore{};
    for (std::size_t stage = 0; stage < stages.size(); ++stage)
        ranBefore[stage] = bench::processorTime(processes[stage]);
    std::string expected;
    for (char key : keys) {
        expected += key;
        auto start = Clock::now();
        w.keys->press(key == ' ' ? XK_space : static_cast<KeySym>(key));
        if (!w.reports.waitFor(expected))
            return false;
        double taken = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += taken;
        times.add(engine, taken * 1e6);
    }
    for (std::size_t stage = 0; stage < stages.size(); ++stage)
        work.nanoseconds[engine][stage] += bench::processorTime(processes[stage]) - ranBefore[stage];
    work.keys[engine] += keys.size();
    return true;
}

// Brelin and the pass-through engine in turn, a round of the keys each per iteration.
void SideBySide(benchmark::State& state) {
    World& w = world();
    const std::array<std::string, 2> engines{"brelin", "xkb:us::eng"};
    bench::EngineTurns times({"brelin", "pass"});
    EngineWork work;
    w.chromium->focus(Chromium::Field::textarea);
    std::size_t round = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t turn = 0; turn < engines.size(); ++turn) {
            std::size_t engine = bench::EngineTurns::engineOfTurn(round, turn);
            if (!w.desktop.selectInputMethod(engines[engine])) {
                state.SkipWithError("the engine could not be selected");
                return;
            }
            if (!typeRound(w, engine, times, seconds, work)) {
                state.SkipWithError("the page never showed the key");
                return;
            }
        }
        times.endRound();
        state.SetIterationTime(seconds);
        ++round;
    }
    times.report(state);
    work.report(state);
}

BENCHMARK(SideBySide)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
