// Time spent inside the fcitx5 addon's keyEvent for each key of a Telex paragraph: key translation,
// the typing rules with the engine, and the edits handed to fcitx5's input context. The addon lives
// in an fcitx5 instance that is made but never run; the input context stands for a client that
// reports its text and applies every edit to it at once. Reports the median and the 99th percentile
// per key.
// And the resident memory the addon adds to that instance once it has typed the paragraph, with an
// empty store and with the largest store of LargeStore.h.
#include "LargeStore.h"

#include "Brelin/Fcitx5/FcitxAddon.h"

#include <fcitx-utils/utf8.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodentry.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace brelin;

constexpr const char* paragraph =
    "Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam, dduwowcj vieets bawngf "
    "chuwx Quoocs ngwx. Tooi ddi hocj tieengs Vieetj moox ngayf.";

// A client that reports its whole text, with the caret at its end.
class ReportingClient final : public fcitx::InputContext {
public:
    explicit ReportingClient(fcitx::InputContextManager& manager) : InputContext(manager, "bench") {
        created();
        setCapabilityFlags(
            fcitx::CapabilityFlags{fcitx::CapabilityFlag::SurroundingText, fcitx::CapabilityFlag::Preedit});
        report();
    }
    ~ReportingClient() override { destroy(); }

    const char* frontend() const override { return "bench"; }
    void clear() {
        text_.clear();
        report();
    }

protected:
    void commitStringImpl(const std::string& text) override {
        text_ += text;
        report();
    }
    void deleteSurroundingTextImpl(int offset, unsigned int size) override {
        std::size_t length = fcitx::utf8::length(text_);
        std::size_t from = length + offset;
        std::size_t start = fcitx::utf8::ncharByteLength(text_.begin(), from);
        std::size_t bytes = fcitx::utf8::ncharByteLength(text_.begin() + start, size);
        text_.erase(start, bytes);
        report();
    }
    // A key the rules let pass types its own text, as the client would.
    void forwardKeyImpl(const fcitx::ForwardKeyEvent& event) override {
        if (!event.isRelease())
            commitStringImpl(fcitx::Key::keySymToUTF8(event.rawKey().sym()));
    }
    void updatePreeditImpl() override {}

private:
    void report() {
        auto characters = static_cast<unsigned>(fcitx::utf8::length(text_));
        surroundingText().setText(text_, characters, characters);
    }

    std::string text_;
};

std::vector<fcitx::Key> keysOf(std::string_view text) {
    std::vector<fcitx::Key> keys;
    for (char c : text) {
        fcitx::KeySym sym =
            c == ' ' ? FcitxKey_space : static_cast<fcitx::KeySym>(static_cast<unsigned char>(c));
        bool upper = c >= 'A' && c <= 'Z';
        keys.emplace_back(sym, upper ? fcitx::KeyStates(fcitx::KeyState::Shift) : fcitx::KeyStates(), 0);
    }
    return keys;
}

void KeyEvent(benchmark::State& state) {
    std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("brelin-bench-" + std::to_string(getpid()) + ".plist");
    char name[] = "fcitx5";
    char* arguments[] = {name, nullptr};
    fcitx::Instance instance(1, arguments);
    FcitxAddon addon(instance, settings, "brelin");
    // A manager of its own: fcitx5's handlers of the instance, which is never started, stay out.
    fcitx::InputContextManager contexts;
    ReportingClient client(contexts);
    fcitx::InputMethodEntry entry(FcitxAddon::inputMethodName, "Vietnamese (Brelin)", "vi", "brelin");
    // The field has the focus, so that its program is the application in front: each word's first
    // letter looks up its mode and encoding (no accessibility bus answers the font here).
    fcitx::InputContextEvent focus(&client, fcitx::EventType::InputContextFocusIn);
    addon.activate(entry, focus);

    std::vector<fcitx::Key> keys = keysOf(paragraph);
    std::vector<double> micros;
    micros.reserve(keys.size() * 64);
    std::size_t consumed = 0;
    for (auto _ : state) {
        for (const fcitx::Key& key : keys) {
            fcitx::KeyEvent event(&client, key);
            auto start = std::chrono::steady_clock::now();
            addon.keyEvent(entry, event);
            auto end = std::chrono::steady_clock::now();
            consumed += event.accepted() ? 1 : 0;
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        fcitx::InputContextEvent reset(&client, fcitx::EventType::InputContextReset);
        addon.reset(entry, reset);
        client.clear();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["keys"] = double(micros.size());
    state.counters["consumed"] = double(consumed);
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.SetItemsProcessed(std::int64_t(micros.size()));
    std::filesystem::remove(settings);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Written by a child process, so that what writing the store allocated stays out of this one.
void writeStore(const std::filesystem::path& file, int size) {
    pid_t child = fork();
    if (child == 0) {
        {
            Preferences preferences(std::make_shared<DefaultsDatabase>(file));
            bench::fillStore(preferences, size);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// What a new addon adds to the resident memory of a process that holds an instance, measured in a
// child process: a second addon in one process would reuse what the first freed and find the code
// the first touched already resident.
double addedMegabytes(const std::filesystem::path& settings) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        char name[] = "fcitx5";
        char* arguments[] = {name, nullptr};
        fcitx::Instance instance(1, arguments);
        fcitx::InputContextManager contexts;
        ReportingClient client(contexts);
        fcitx::InputMethodEntry entry(FcitxAddon::inputMethodName, "Vietnamese (Brelin)", "vi", "brelin");
        std::vector<fcitx::Key> keys = keysOf(paragraph);
        malloc_trim(0);
        double before = residentMegabytes();
        FcitxAddon addon(instance, settings, "brelin");
        for (const fcitx::Key& key : keys) {
            fcitx::KeyEvent event(&client, key);
            addon.keyEvent(entry, event);
        }
        double added = residentMegabytes() - before;
        ssize_t written = write(pipe[1], &added, sizeof added);
        _exit(written == sizeof added ? 0 : 1);
    }
    close(pipe[1]);
    double added = -1;
    if (read(pipe[0], &added, sizeof added) != sizeof added)
        added = -1;
    close(pipe[0]);
    waitpid(child, nullptr, 0);
    return added;
}

// Registered first, so that this process has run none of the addon's code before the children.
void AddonMemory(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    std::filesystem::path settings =
        std::filesystem::temp_directory_path() /
        ("brelin-bench-" + std::to_string(getpid()) + "-" + std::to_string(size) + ".plist");
    writeStore(settings, size);
    double added = 0;
    for (auto _ : state)
        added = addedMegabytes(settings);
    state.counters["addedMB"] = added;
    state.SetLabel(bench::storeLabel(size));
    std::filesystem::remove(settings);
}

BENCHMARK(AddonMemory)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyEvent)->Unit(benchmark::kMillisecond);

} // namespace
