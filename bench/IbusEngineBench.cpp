// Time spent inside the IBus engine's process_key_event for each key of a Telex paragraph: key
// translation, the typing rules with the engine, and the edits sent to the client over D-Bus (a peer
// connection within the process stands in for ibus-daemon). Beside it, paragraph by paragraph in the
// same run, floors that send, for each key, exactly the D-Bus messages Brelin's engine sent for it
// (checked message by message before timing), their content worked out beforehand:
//   - `send`: ready-made copies of those messages, sent and nothing else (the floor the goal is
//     judged against; no GDBus program sends a message without making it, so it is below any);
//   - `made`: the messages made and sent as Brelin's engine makes them (Brelin/Linux/IbusSignals),
//     so that what Brelin adds beyond it is its typing rules alone;
//   - `ibus`: the libibus engine calls that make them (commit_text, delete_surrounding_text,
//     update_preedit_text_with_mode, forward_key_event): what an engine built on libibus pays.
// For a client that reports its text (edits in place, as GTK 3) and for one that does not and shows
// composed text (preedit, as Chromium). The counters, in microseconds of the thread's processor time
// less the cost of reading the clocks (`clock_cost`); `_send`, `_made` and `_ibus` are the floors',
// `_x_` the ratio of Brelin's to a floor's:
//   para        per paragraph (the median over paragraphs);
//   sending_    per key that sends at least one message: median (med) and 99th percentile (p99);
//   key_        per key over every key (where the floor does nothing for a key, a ratio means
//               nothing, so none is given);
//   wall_       the paragraph and the sending keys' ratios to `send` on the wall clock.
// Each message to the client wakes GDBus's writer thread; on a virtual machine, waking it on another
// processor costs far more than the engine's own work, which a run pinned to one processor
// (`taskset -c 1`) shows apart. Read the counters with --benchmark_counters_tabular=true.
#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/IbusInputMethod.h"
#include "bench/Percentiles.h"
#include "tests/Linux/IbusPeerConnection.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ibus.h>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace brelin;

constexpr const char* paragraph =
    "Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam, dduwowcj vieets bawngf "
    "chuwx Quoocs ngwx. Tooi ddi hocj tieengs Vieetj moox ngayf.";
// What a client that reports its text says is before the caret, as the engine reads it at each key.
constexpr const char* typed = "Tiếng Việt là ngôn ngữ của người Việt Nam, được viết bằng chữ Quốc ngữ. "
                              "Tôi đi học tiếng Việt mỗi ngày.";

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

// One timed call, in microseconds.
struct Sample {
    double wall = 0;
    double cpu = 0;
};

template <typename Call> Sample timed(Call&& call) {
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
    auto start = std::chrono::steady_clock::now();
    call();
    auto end = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
    return {std::chrono::duration<double, std::micro>(end - start).count(),
            double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e6 + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e3};
}

// What reading the clocks around a call that does nothing costs: the median of many.
Sample clockCost() {
    std::vector<double> wall, cpu;
    std::function<void(std::size_t)> nothing = [](std::size_t) {};
    for (std::size_t i = 0; i < 2001; ++i) {
        Sample sample = timed([&] { nothing(i); });
        wall.push_back(sample.wall);
        cpu.push_back(sample.cpu);
    }
    std::ranges::nth_element(wall, wall.begin() + 1000);
    std::ranges::nth_element(cpu, cpu.begin() + 1000);
    return {wall[1000], cpu[1000]};
}

// The samples of one engine, key by key and paragraph by paragraph.
class Timings {
public:
    void add(std::size_t paragraph, Sample sample) {
        if (paragraph >= paragraphs_.size())
            paragraphs_.emplace_back();
        paragraphs_.back().push_back(sample);
    }

    // Every sample of the keys that `keep` picks, on one clock, less the clock's own cost.
    std::vector<double> keys(double Sample::*clock, double cost,
                             const std::function<bool(std::size_t)>& keep) const {
        std::vector<double> all;
        for (const auto& samples : paragraphs_)
            for (std::size_t key = 0; key < samples.size(); ++key)
                if (keep(key))
                    all.push_back(std::max(0.0, samples[key].*clock - cost));
        return all;
    }
    double medianParagraph(double Sample::*clock, double cost) const {
        std::vector<double> totals;
        for (const auto& samples : paragraphs_) {
            double total = 0;
            for (const Sample& sample : samples)
                total += std::max(0.0, sample.*clock - cost);
            totals.push_back(total);
        }
        std::ranges::sort(totals);
        return totals.empty() ? 0 : totals[totals.size() / 2];
    }

private:
    std::vector<std::vector<Sample>> paragraphs_;
};

double percentile(std::vector<double> values, int percent) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[values.size() * std::size_t(percent) / 100];
}

// Brelin's engine on a peer connection, with a private settings file, for a client that can do
// `capabilities`; one that reports its text has reported the paragraph.
class EngineWorld {
public:
    explicit EngineWorld(guint capabilities)
        : settings_(std::filesystem::temp_directory_path() /
                    ("brelin-bench-" + std::to_string(getpid()) + ".plist")) {
        ibus_init();
        engine_ = ibus_engine_new_with_type(IbusEngine::type(), IbusEngine::engineName,
                                            "/org/freedesktop/IBus/Engine/1", peer_.engineSide);
        engine_->client_capabilities = capabilities;
        if (capabilities & IBUS_CAP_SURROUNDING_TEXT) {
            auto caret = static_cast<guint>(g_utf8_strlen(typed, -1));
            IBUS_ENGINE_GET_CLASS(engine_)->set_surrounding_text(engine_, ibus_text_new_from_string(typed),
                                                                 caret, caret);
        }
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
    IBusEngine* engine() const { return engine_; }
    GDBusConnection* connection() const { return peer_.engineSide; }

    // Waits until the other end has read everything sent so far: a round trip behind it.
    void settle() {
        GVariant* reply =
            g_dbus_connection_call_sync(peer_.engineSide, nullptr, "/", "org.freedesktop.DBus.Peer", "Ping",
                                        nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply != nullptr)
            g_variant_unref(reply);
    }

private:
    std::filesystem::path settings_;
    testing::IbusPeerConnection peer_;
    IBusEngine* engine_ = nullptr;
    SimulatedDesktop desktop_;
    IbusInputMethod keyboard_;
    std::shared_ptr<KeyboardTap> tap_;
};

// The messages one connection sends, gathered per key.
class SentMessages {
public:
    using PerKey = std::vector<std::vector<GDBusMessage*>>;

    explicit SentMessages(GDBusConnection* connection) : connection_(connection) {
        filter_ = g_dbus_connection_add_filter(connection, &SentMessages::gather, this, nullptr);
    }
    ~SentMessages() {
        if (filter_ != 0)
            g_dbus_connection_remove_filter(connection_, filter_);
        release(perKey_);
    }
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;

    // Starts the list of the next key; what was sent before belongs to the previous one.
    void nextKey() {
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        std::lock_guard lock(mutex_);
        perKey_.emplace_back();
    }
    PerKey take() {
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        g_dbus_connection_remove_filter(connection_, filter_);
        filter_ = 0;
        std::lock_guard lock(mutex_);
        return std::exchange(perKey_, {});
    }

    static void release(PerKey& perKey) {
        for (auto& key : perKey)
            for (GDBusMessage* message : key)
                g_object_unref(message);
        perKey.clear();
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
    PerKey perKey_;
};

// The messages `run(key)` sends for each key.
SentMessages::PerKey recordPerKey(GDBusConnection* connection, std::size_t keys,
                                  const std::function<void(std::size_t)>& run) {
    SentMessages sent(connection);
    for (std::size_t key = 0; key < keys; ++key) {
        sent.nextKey();
        run(key);
    }
    return sent.take();
}

// A value as text, with its types. Comparing the texts leaves the values as they were made, where
// g_variant_equal would lay them out in memory and so change what sending them costs.
std::string printed(GVariant* value) {
    if (value == nullptr)
        return {};
    gchar* text = g_variant_print(value, TRUE);
    std::string kept(text);
    g_free(text);
    return kept;
}

// Same messages: same kind, path, interface, member and body, in the same order, key by key.
bool sameMessages(const SentMessages::PerKey& a, const SentMessages::PerKey& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t key = 0; key < a.size(); ++key) {
        if (a[key].size() != b[key].size())
            return false;
        for (std::size_t i = 0; i < a[key].size(); ++i) {
            GDBusMessage* x = a[key][i];
            GDBusMessage* y = b[key][i];
            GVariant* bodyX = g_dbus_message_get_body(x);
            GVariant* bodyY = g_dbus_message_get_body(y);
            if (g_dbus_message_get_message_type(x) != g_dbus_message_get_message_type(y) ||
                g_strcmp0(g_dbus_message_get_path(x), g_dbus_message_get_path(y)) != 0 ||
                g_strcmp0(g_dbus_message_get_interface(x), g_dbus_message_get_interface(y)) != 0 ||
                g_strcmp0(g_dbus_message_get_member(x), g_dbus_message_get_member(y)) != 0 ||
                printed(bodyX) != printed(bodyY))
                return false;
        }
    }
    return true;
}

// One libibus engine call that sends a recorded message, its arguments taken from the message.
struct IbusCall {
    struct Attribute {
        guint type, value, start, end;
    };
    std::string member;
    std::string text;
    std::vector<Attribute> attributes;
    std::vector<guint> numbers;
    bool visible = false;

    static std::optional<IbusCall> of(GDBusMessage* message) {
        IbusCall call;
        call.member = g_dbus_message_get_member(message);
        GVariant* body = g_dbus_message_get_body(message);
        if (call.member == "CommitText") {
            call.readText(body, 0);
        } else if (call.member == "DeleteSurroundingText") {
            gint offset = 0;
            guint count = 0;
            g_variant_get(body, "(iu)", &offset, &count);
            call.numbers = {guint(offset), count};
        } else if (call.member == "ForwardKeyEvent") {
            guint keyval = 0, keycode = 0, state = 0;
            g_variant_get(body, "(uuu)", &keyval, &keycode, &state);
            call.numbers = {keyval, keycode, state};
        } else if (call.member == "UpdatePreeditText") {
            call.readText(body, 0);
            GVariant* cursor = g_variant_get_child_value(body, 1);
            GVariant* visible = g_variant_get_child_value(body, 2);
            GVariant* mode = g_variant_get_child_value(body, 3);
            call.numbers = {g_variant_get_uint32(cursor), g_variant_get_uint32(mode)};
            call.visible = g_variant_get_boolean(visible);
            g_variant_unref(cursor);
            g_variant_unref(visible);
            g_variant_unref(mode);
        } else {
            return std::nullopt;
        }
        return call;
    }

    void make(IBusEngine* engine) const {
        if (member == "CommitText") {
            ibus_engine_commit_text(engine, newText());
        } else if (member == "DeleteSurroundingText") {
            ibus_engine_delete_surrounding_text(engine, gint(numbers[0]), numbers[1]);
        } else if (member == "ForwardKeyEvent") {
            ibus_engine_forward_key_event(engine, numbers[0], numbers[1], numbers[2]);
        } else {
            ibus_engine_update_preedit_text_with_mode(engine, newText(), numbers[0], visible,
                                                      IBusPreeditFocusMode(numbers[1]));
        }
    }

    // The same through the signals Brelin's engine makes itself.
    void make(IbusSignals& signals) const {
        if (member == "CommitText")
            signals.commitText(text);
        else if (member == "DeleteSurroundingText")
            signals.deleteSurroundingText(int(numbers[0]), numbers[1]);
        else if (member == "ForwardKeyEvent")
            signals.forwardKeyEvent(numbers[0], numbers[1], numbers[2]);
        else
            signals.updatePreeditText(text, numbers[0]);
    }

private:
    void readText(GVariant* body, gsize index) {
        GVariant* boxed = g_variant_get_child_value(body, index);
        GVariant* serialized = g_variant_get_variant(boxed);
        IBusText* ibusText = IBUS_TEXT(ibus_serializable_deserialize(serialized));
        text = ibus_text_get_text(ibusText);
        if (IBusAttrList* list = ibus_text_get_attributes(ibusText))
            for (guint i = 0; IBusAttribute* attribute = ibus_attr_list_get(list, i); ++i)
                attributes.push_back(
                    {ibus_attribute_get_attr_type(attribute), ibus_attribute_get_value(attribute),
                     ibus_attribute_get_start_index(attribute), ibus_attribute_get_end_index(attribute)});
        g_object_unref(ibusText);
        g_variant_unref(serialized);
        g_variant_unref(boxed);
    }

    IBusText* newText() const {
        IBusText* made = ibus_text_new_from_string(text.c_str());
        for (const Attribute& attribute : attributes)
            ibus_text_append_attribute(made, attribute.type, attribute.value, attribute.start, attribute.end);
        return made;
    }
};

// Brelin or a floor: what it does for a key, timed, and around that, untimed.
struct Engine {
    std::string name;
    std::function<void(std::size_t key)> prepare = {};
    std::function<void(std::size_t key)> press = {};
    std::function<void()> finishKey = {};
    std::function<void()> finishParagraph = {};
    Timings times = {};
};

// Brelin and the floors, each typing the paragraph in turn.
void SideBySide(benchmark::State& state, guint capabilities) {
    EngineWorld world(capabilities);
    std::vector<Key> keys = keysOf(paragraph);
    auto brelinKey = [&](std::size_t key) { benchmark::DoNotOptimize(world.press(keys[key])); };
    // A paragraph first that fills the engine's tables, then the one whose messages are kept.
    for (std::size_t key = 0; key < keys.size(); ++key)
        brelinKey(key);
    world.reset();
    SentMessages::PerKey recorded = recordPerKey(world.connection(), keys.size(), brelinKey);
    world.reset();

    std::vector<std::vector<IbusCall>> calls(recorded.size());
    for (std::size_t key = 0; key < recorded.size(); ++key)
        for (GDBusMessage* message : recorded[key]) {
            std::optional<IbusCall> call = IbusCall::of(message);
            if (!call) {
                state.SkipWithError("Brelin's engine sent a message the floor does not know");
                SentMessages::release(recorded);
                return;
            }
            calls[key].push_back(std::move(*call));
        }
    // The ready-made copies of each key's messages, made before its time starts.
    std::vector<GDBusMessage*> copies;
    auto copyKey = [&](std::size_t key) {
        copies.clear();
        for (GDBusMessage* message : recorded[key])
            copies.push_back(g_dbus_message_copy(message, nullptr));
    };
    auto sendKey = [&] {
        for (GDBusMessage* copy : copies)
            g_dbus_connection_send_message(world.connection(), copy, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                           nullptr);
    };
    auto dropCopies = [&] {
        for (GDBusMessage* copy : copies)
            g_object_unref(copy);
        copies.clear();
    };
    IbusSignals& signals = IbusEngine::signalsOf(world.engine());
    std::array<Engine, 4> engines{
        Engine{.name = "brelin", .press = brelinKey, .finishParagraph = [&] { world.reset(); }},
        Engine{.name = "send",
               .prepare = copyKey,
               .press = [&](std::size_t) { sendKey(); },
               .finishKey = dropCopies},
        Engine{.name = "made",
               .press =
                   [&](std::size_t key) {
                       for (const IbusCall& call : calls[key])
                           call.make(signals);
                   }},
        Engine{.name = "ibus",
               .press =
                   [&](std::size_t key) {
                       for (const IbusCall& call : calls[key])
                           call.make(world.engine());
                   }},
    };
    auto typeParagraph = [&](Engine& engine, const std::function<void(std::size_t, Sample)>& took) {
        for (std::size_t key = 0; key < keys.size(); ++key) {
            if (engine.prepare)
                engine.prepare(key);
            took(key, timed([&] { engine.press(key); }));
            if (engine.finishKey)
                engine.finishKey();
        }
        if (engine.finishParagraph)
            engine.finishParagraph();
    };

    // Every floor says exactly what Brelin said, key by key.
    for (std::size_t i = 1; i < engines.size(); ++i) {
        SentMessages::PerKey said = recordPerKey(world.connection(), keys.size(), [&](std::size_t key) {
            if (engines[i].prepare)
                engines[i].prepare(key);
            engines[i].press(key);
            if (engines[i].finishKey)
                engines[i].finishKey();
        });
        bool same = sameMessages(recorded, said);
        SentMessages::release(said);
        if (!same) {
            state.SkipWithError(("the floor `" + engines[i].name + "` sends other messages").c_str());
            SentMessages::release(recorded);
            return;
        }
    }

    Sample clock = clockCost();
    std::size_t round = 0;
    for (auto _ : state) {
        // Each goes first in turn; none starts before the other end has read what the last one sent.
        for (std::size_t i = 0; i < engines.size(); ++i) {
            Engine& engine = engines[(round + i) % engines.size()];
            typeParagraph(engine, [&](std::size_t, Sample sample) { engine.times.add(round, sample); });
            world.settle();
        }
        ++round;
    }

    auto sends = [&](std::size_t key) { return !recorded[key].empty(); };
    auto all = [](std::size_t) { return true; };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    const Timings& brelin = engines[0].times;
    // Every figure on the processor clock; on the wall clock, the ratios to the first floor.
    auto report = [&](const std::string& prefix, double Sample::*clock, double cost, bool every) {
        double para = brelin.medianParagraph(clock, cost);
        std::array<double, 2> sending{percentile(brelin.keys(clock, cost, sends), 50),
                                      percentile(brelin.keys(clock, cost, sends), 99)};
        state.counters[prefix + "para"] = para;
        if (every) {
            state.counters["sending_med"] = sending[0];
            state.counters["sending_p99"] = sending[1];
            state.counters["key_med"] = percentile(brelin.keys(clock, cost, all), 50);
            state.counters["key_p99"] = percentile(brelin.keys(clock, cost, all), 99);
            state.counters["key_med_send"] = percentile(engines[1].times.keys(clock, cost, all), 50);
            state.counters["key_p99_send"] = percentile(engines[1].times.keys(clock, cost, all), 99);
        }
        for (std::size_t i = 1; i < (every ? engines.size() : 2); ++i) {
            const Engine& floor = engines[i];
            double floorPara = floor.times.medianParagraph(clock, cost);
            state.counters[prefix + "para_" + floor.name] = floorPara;
            state.counters[prefix + "para_x_" + floor.name] = ratio(para, floorPara);
            for (int percent : {50, 99}) {
                std::string name = prefix + (percent == 50 ? "sending_med" : "sending_p99");
                double floorSending = percentile(floor.times.keys(clock, cost, sends), percent);
                if (every)
                    state.counters[name + "_" + floor.name] = floorSending;
                state.counters[name + "_x_" + floor.name] =
                    ratio(sending[percent == 50 ? 0 : 1], floorSending);
            }
        }
    };
    report("", &Sample::cpu, clock.cpu, true);
    report("wall_", &Sample::wall, clock.wall, false);
    state.counters["clock_cost"] = clock.cpu;
    state.counters["keys"] = double(keys.size());
    state.counters["sending_keys"] =
        double(std::ranges::count_if(recorded, [](const auto& m) { return !m.empty(); }));
    std::size_t messages = 0;
    for (const auto& key : recorded)
        messages += key.size();
    state.counters["messages"] = double(messages);
    SentMessages::release(recorded);
}

BENCHMARK_CAPTURE(SideBySide, inPlace, guint{IBUS_CAP_SURROUNDING_TEXT})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SideBySide, preedit, guint{IBUS_CAP_PREEDIT_TEXT})->Unit(benchmark::kMillisecond);

} // namespace
