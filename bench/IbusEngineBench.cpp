// Time spent inside the IBus engine's process_key_event for each key of a Telex paragraph: key
// translation, the keyboard tap with the engine, and the edits sent to the client over D-Bus (a
// peer connection within the process stands in for ibus-daemon). Beside it, in the same run, the
// floor: the same D-Bus messages sent by an engine that does nothing else. Reports the median and
// the 99th percentile per key of each. Each message to the client wakes GDBus's writer thread; on a
// virtual machine, waking it on another processor costs far more than the engine's own work, which
// a run pinned to one processor (`taskset -c 1`) shows apart.
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/IbusInputMethod.h"
#include "bench/Percentiles.h"
#include "tests/Linux/IbusPeerConnection.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <ibus.h>
#include <mutex>
#include <unistd.h>
#include <utility>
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

// Per-key times in microseconds, on the wall clock and on the thread's own clock (without the time
// other processes held the processor).
struct KeyTimes {
    std::vector<double> wall;
    std::vector<double> cpu;

    template <typename Send> void time(Send&& send) {
        timespec cpuStart{}, cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        auto start = std::chrono::steady_clock::now();
        send();
        auto end = std::chrono::steady_clock::now();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        wall.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        cpu.push_back(double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e6 +
                      double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e3);
    }

    void report(benchmark::State& state) {
        state.counters["keys"] = double(wall.size());
        bench::reportPercentiles(state, wall);
        bench::reportPercentiles(state, cpu, "cpu_");
        state.SetItemsProcessed(std::int64_t(wall.size()));
    }
};

// Brelin's engine on a peer connection, with a private settings file.
class EngineWorld {
public:
    EngineWorld()
        : settings_(std::filesystem::temp_directory_path() /
                    ("brelin-bench-" + std::to_string(getpid()) + ".plist")) {
        ibus_init();
        engine_ = ibus_engine_new_with_type(IbusEngine::type(), IbusEngine::engineName,
                                            "/org/freedesktop/IBus/Engine/1", peer_.engineSide);
        engine_->client_capabilities = IBUS_CAP_SURROUNDING_TEXT;
        desktop_.addBrelinAsInputSource();
        Platform platform = desktop_.platform();
        tap_ = KeyboardTap::create(Preferences(std::make_shared<DefaultsDatabase>(settings_)),
                                   TypingServices{platform.mainQueue, keyboard_, platform.focusedTextFont,
                                                  platform.workspace, platform.inputSources});
        tap_->start();
    }
    ~EngineWorld() {
        tap_.reset();
        g_object_unref(engine_);
        std::filesystem::remove(settings_);
    }
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    bool press(const Key& key) { return keyboard_.processKeyEvent(engine_, key.keyval, 0, key.state); }
    void reset() { keyboard_.reset(engine_); }
    GDBusConnection* connection() const { return peer_.engineSide; }

private:
    std::filesystem::path settings_;
    testing::IbusPeerConnection peer_;
    IBusEngine* engine_ = nullptr;
    SimulatedDesktop desktop_;
    IbusInputMethod keyboard_;
    std::shared_ptr<KeyboardTap> tap_;
};

void ProcessKeyEvent(benchmark::State& state) {
    EngineWorld world;
    std::vector<Key> keys = keysOf(paragraph);
    KeyTimes times;
    for (auto _ : state) {
        for (const Key& key : keys)
            times.time([&] { benchmark::DoNotOptimize(world.press(key)); });
        world.reset();
    }
    times.report(state);
}

// The messages one connection sends, gathered per key.
class SentMessages {
public:
    explicit SentMessages(GDBusConnection* connection) : connection_(connection) {
        filter_ = g_dbus_connection_add_filter(connection, &SentMessages::gather, this, nullptr);
    }
    ~SentMessages() {
        if (filter_ != 0)
            g_dbus_connection_remove_filter(connection_, filter_);
        for (auto& key : perKey_)
            for (GDBusMessage* message : key)
                g_object_unref(message);
    }
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

    // Starts the list of the next key; what was sent before belongs to the previous one.
    void nextKey() {
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        std::lock_guard lock(mutex_);
        perKey_.emplace_back();
    }
    std::vector<std::vector<GDBusMessage*>> take() {
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        g_dbus_connection_remove_filter(connection_, filter_);
        filter_ = 0;
        std::lock_guard lock(mutex_);
        return std::exchange(perKey_, {});
    }

private:
    static GDBusMessage* gather(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
        auto* self = static_cast<SentMessages*>(data);
        if (!incoming) {
            std::lock_guard lock(self->mutex_);
            if (!self->perKey_.empty())
                self->perKey_.back().push_back(g_dbus_message_copy(message, nullptr));
        }
        return message;
    }

    GDBusConnection* connection_;
    guint filter_ = 0;
    std::mutex mutex_;
    std::vector<std::vector<GDBusMessage*>> perKey_;
};

// The floor: an engine that knows the answer already and only sends, for each key, the messages
// Brelin's engine sent for it on the same kind of connection.
void FloorEngine(benchmark::State& state) {
    EngineWorld world;
    std::vector<Key> keys = keysOf(paragraph);
    SentMessages sent(world.connection());
    for (const Key& key : keys) {
        sent.nextKey();
        world.press(key);
    }
    std::vector<std::vector<GDBusMessage*>> perKey = sent.take();
    world.reset();

    KeyTimes times;
    std::vector<GDBusMessage*> copies;
    for (auto _ : state) {
        for (const auto& messages : perKey) {
            copies.clear();
            for (GDBusMessage* message : messages)
                copies.push_back(g_dbus_message_copy(message, nullptr));
            times.time([&] {
                for (GDBusMessage* copy : copies)
                    g_dbus_connection_send_message(world.connection(), copy, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                                   nullptr, nullptr);
            });
            for (GDBusMessage* copy : copies)
                g_object_unref(copy);
        }
    }
    times.report(state);
    for (auto& messages : perKey)
        for (GDBusMessage* message : messages)
            g_object_unref(message);
}

BENCHMARK(ProcessKeyEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorEngine)->Unit(benchmark::kMillisecond);

} // namespace
