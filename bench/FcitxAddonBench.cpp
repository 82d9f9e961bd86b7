// Time spent inside the fcitx5 addon's keyEvent for each key of a Telex paragraph: key translation,
// the typing rules with the engine, and the edits handed to fcitx5's input context. The addon lives
// in an fcitx5 instance that is made but never run; the input context stands for a client that
// reports its text and applies every edit to it at once. Reports the median and the 99th percentile
// per key.
#include "Brelin/Fcitx5/FcitxAddon.h"

#include <fcitx-utils/utf8.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodentry.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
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

BENCHMARK(KeyEvent)->Unit(benchmark::kMillisecond);

} // namespace
