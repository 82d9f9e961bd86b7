// Time spent inside the IBus engine's process_key_event for each key of a Telex paragraph: key
// translation, the keyboard tap with the engine, and the edits sent to the client over D-Bus (a
// peer connection within the process stands in for ibus-daemon). Reports the median and the 99th
// percentile per key. Each message to the client wakes GDBus's writer thread; on a virtual machine,
// waking it on another processor costs far more than the engine's own work, which a run pinned to
// one processor (`taskset -c 1`) shows apart.
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/IbusInputMethod.h"
#include "Brelin/Simulated/SimulatedDesktop.h"
#include "tests/Linux/IbusPeerConnection.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <ibus.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace brelin;

constexpr const char* paragraph =
    "Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam, dduwowcj vieets bawngf "
    "chuwx Quoocs ngwx. Tooi ddi hocj tieengs Vieetj moox ngayf.";

struct Key {
    std::uint32_t keyval;
    std::uint32_t state;
};

std::vector<Key> keysOf(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) {
        std::uint32_t keyval = c == ' ' ? IBUS_KEY_space : static_cast<unsigned char>(c);
        bool upper = c >= 'A' && c <= 'Z';
        if (upper)
            keys.push_back({IBUS_KEY_Shift_L, 0});
        keys.push_back({keyval, upper ? std::uint32_t{IBUS_SHIFT_MASK} : 0u});
        if (upper)
            keys.push_back({IBUS_KEY_Shift_L, IBUS_SHIFT_MASK | IBUS_RELEASE_MASK});
    }
    return keys;
}

void ProcessKeyEvent(benchmark::State& state) {
    ibus_init();
    testing::IbusPeerConnection peer;
    IBusEngine* engine = ibus_engine_new_with_type(IbusEngine::type(), IbusEngine::engineName,
                                                   "/org/freedesktop/IBus/Engine/1", peer.engineSide);
    engine->client_capabilities = IBUS_CAP_SURROUNDING_TEXT;

    std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("brelin-bench-" + std::to_string(getpid()) + ".plist");
    SimulatedDesktop desktop;
    desktop.addBrelinAsInputSource();
    IbusInputMethod keyboard;
    Platform platform = desktop.platform();
    std::shared_ptr<KeyboardTap> tap =
        KeyboardTap::create(Preferences(std::make_shared<DefaultsDatabase>(settings)),
                            TypingServices{platform.mainQueue, keyboard, platform.focusedTextFont,
                                           platform.workspace, platform.inputSources});
    tap->start();

    std::vector<Key> keys = keysOf(paragraph);
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    micros.reserve(keys.size() * 64);
    cpuMicros.reserve(keys.size() * 64);
    for (auto _ : state) {
        for (const Key& key : keys) {
            timespec cpuStart{}, cpuEnd{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
            auto start = std::chrono::steady_clock::now();
            bool consumed = keyboard.processKeyEvent(engine, key.keyval, 0, key.state);
            auto end = std::chrono::steady_clock::now();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
            benchmark::DoNotOptimize(consumed);
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            cpuMicros.push_back(double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e6 +
                                double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e3);
        }
        keyboard.reset(engine);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["keys"] = double(micros.size());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    // The same on the thread's own clock: without the time other processes held the processor.
    std::sort(cpuMicros.begin(), cpuMicros.end());
    state.counters["cpu_median_us"] = cpuMicros[cpuMicros.size() / 2];
    state.counters["cpu_p99_us"] = cpuMicros[cpuMicros.size() * 99 / 100];
    state.SetItemsProcessed(std::int64_t(micros.size()));

    tap.reset();
    g_object_unref(engine);
    std::filesystem::remove(settings);
}

BENCHMARK(ProcessKeyEvent)->Unit(benchmark::kMillisecond);

} // namespace
