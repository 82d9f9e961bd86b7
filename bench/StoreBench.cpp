// What a large store of the user's lists costs: typing through the keyboard tap, switching modes,
// word-list checks, the configuration built at a command's start, and the `brelin` command (start,
// transliterate, trace, a boolean set, a restore).
// Each benchmark runs on the three stores of LargeStore.h, built here in a temporary folder.
// The command benchmarks run the built program with XDG_CONFIG_HOME pointing at the store.

#include "LargeStore.h"

#include "Brelin/Core/KeyboardTap.h"
#include "BrelinEngine/Composer.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "BrelinEngine/VietnameseWordList.h"
#include "BrelinShared/BrelinIdentity.h"
#include "BrelinShared/Preferences.h"
#include "tests/Support/Process.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace brelin;

namespace {

using Clock = std::chrono::steady_clock;

// The settings folder of one store, filled once and kept for the whole run.
struct Store {
    std::filesystem::path configHome;
    std::filesystem::path backup;

    std::shared_ptr<DefaultsDatabase> open() const {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        return std::make_shared<DefaultsDatabase>(
            *DefaultsDatabase::suiteFile(BrelinIdentity::preferencesSuite));
    }
};

const Store& store(int size) {
    static std::map<int, Store> stores;
    if (auto found = stores.find(size); found != stores.end())
        return found->second;
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("brelin-bench-" + std::to_string(::getpid()) + "-" + std::to_string(size));
    std::filesystem::create_directories(home);
    Store made{home, home / "backup.plist"};
    Preferences preferences(made.open());
    bench::fillStore(preferences, size);
    preferences.setMethodSwitchChord(ChordModifiers{ChordModifiers::control, ChordModifiers::option});
    auto backup = preferences.backupData();
    std::ofstream(made.backup, std::ios::binary)
        .write(reinterpret_cast<const char*>(backup->data()), static_cast<std::streamsize>(backup->size()));
    return stores.emplace(size, made).first->second;
}

void removeStores() {
    std::error_code ignored;
    for (int size = 0; size < bench::storeSizes; ++size)
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() /
                ("brelin-bench-" + std::to_string(::getpid()) + "-" + std::to_string(size)),
            ignored);
}

void describe(benchmark::State& state, int size) {
    state.SetLabel(bench::storeLabel(size));
}

// MARK: The keyboard tap on the simulated desktop

struct TapOnDesktop {
    SimulatedDesktop desktop;
    SimulatedApplication& notes;
    std::shared_ptr<KeyboardTap> tap;

    explicit TapOnDesktop(const Store& store)
        : notes(desktop.launch("com.apple.Notes", "Notes")),
          tap(KeyboardTap::create(Preferences(store.open()), desktop.platform())) {
        desktop.addBrelinAsInputSource();
        desktop.activate(notes);
        tap->start();
    }

    double timed(std::string_view keys) {
        auto start = Clock::now();
        desktop.type(keys);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Keeps the field short, so that its own edits cost the same throughout.
    void clearNow(benchmark::State& state) {
        if (state.iterations() % 64 == 0) {
            notes.field.setText("");
            tap->pointerPressed(PointerButton::left);
        }
    }
};

// The first letter of a word: where the tap picks the encoding and the configuration for the word.
void BM_TapKeyStartingWord(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    TapOnDesktop tap(store(size));
    for (auto _ : state) {
        state.SetIterationTime(tap.timed("v"));
        tap.desktop.type("ieetj ");
        tap.clearNow(state);
    }
    describe(state, size);
}

// A key inside a word.
void BM_TapKeyInsideWord(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    TapOnDesktop tap(store(size));
    for (auto _ : state) {
        tap.desktop.type("vi");
        state.SetIterationTime(tap.timed("e"));
        tap.desktop.type("etj ");
        tap.clearNow(state);
    }
    describe(state, size);
}

// The mode chord pressed and released: the write of the mode and every reader's reload.
void BM_TapModeSwitch(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    TapOnDesktop tap(store(size));
    for (auto _ : state) {
        auto start = Clock::now();
        tap.desktop.holdModifiers(ChordModifiers{ChordModifiers::control, ChordModifiers::shift});
        tap.desktop.releaseModifiers();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    describe(state, size);
}

void BM_TapMethodSwitch(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    TapOnDesktop tap(store(size));
    for (auto _ : state) {
        auto start = Clock::now();
        tap.desktop.holdModifiers(ChordModifiers{ChordModifiers::control, ChordModifiers::option});
        tap.desktop.releaseModifiers();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    describe(state, size);
}

// MARK: Word-list checks

Letters lettersOf(std::string_view word) {
    Letters letters;
    for (std::string_view c : unicode::graphemes(word))
        letters.push_back(VietnameseCharacters::parse(c)->letter);
    return letters;
}

void BM_WordListChecks(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    for (const DictionaryWord& word : bench::keptWords(size))
        texts.push_back(word.text);
    VietnameseWordList list(texts);
    // A word being typed that matches no entry, one that can still become one, and a whole entry.
    std::vector<Letters> typed{lettersOf("viet"), lettersOf("kra"),
                               lettersOf(size ? bench::keptWord(777) : "x")};
    for (auto _ : state)
        for (const Letters& letters : typed) {
            benchmark::DoNotOptimize(list.contains(letters, std::nullopt));
            benchmark::DoNotOptimize(list.canBecome(letters, std::nullopt));
        }
    describe(state, size);
}

// MARK: The command

// Runs the program on the store and gives its wall time; standard input from `input` when given.
double run(const Store& store, std::vector<std::string> arguments, const std::string& input = "") {
    brelin::testing::Environment environment;
    environment.set("XDG_CONFIG_HOME", store.configHome.string());
    environment.set("HOME", "/nonexistent");
    environment.set("PATH", "/usr/bin:/bin");
    environment.set("LANG", "C.UTF-8");
    // BRELIN in the environment names another build of the program to measure.
    const char* binary = std::getenv("BRELIN") ? std::getenv("BRELIN") : BRELIN_BINARY;
    arguments.insert(arguments.begin(), binary);
    auto start = Clock::now();
    brelin::testing::ProcessExit exit =
        brelin::testing::Process(arguments, environment, {.input = input.empty() ? "/dev/null" : input})
            .wait();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exit.status == 0 ? seconds : -1;
}

bool timedRun(benchmark::State& state, const Store& store, std::vector<std::string> arguments,
              const std::string& input = "") {
    double seconds = run(store, std::move(arguments), input);
    if (seconds < 0) {
        state.SkipWithError("brelin failed");
        return false;
    }
    state.SetIterationTime(seconds);
    return true;
}

void BM_CommandStart(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    const Store& s = store(size);
    for (auto _ : state)
        if (!timedRun(state, s, {"transliterate", "a"}))
            break;
    describe(state, size);
}

// What the start of a command does with the store, in this process: the settings read and the
// configuration built of them (the lists decoded and indexed). Steadier than the command's wall time
// on a busy machine, and its CPU time says what the start itself costs.
void BM_ConfigurationFromStore(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    const Store& s = store(size);
    for (auto _ : state) {
        std::optional<Preferences> preferences(s.open());
        std::optional<Configuration> configuration = preferences->configuration();
        benchmark::DoNotOptimize(configuration);
        // A command never frees them: it ends.
        state.PauseTiming();
        configuration.reset();
        preferences.reset();
        state.ResumeTiming();
    }
    describe(state, size);
}

// Lines of prose keys through `transliterate`; per line = (this − start) / lines.
void BM_CommandTransliterateLines(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int lines = static_cast<int>(state.range(1));
    const Store& s = store(size);
    std::filesystem::path input = s.configHome / "lines.txt";
    {
        std::ofstream out(input);
        for (int i = 0; i < lines; ++i)
            out << "Tieengs Vieetj laf ngoon nguwx cuar nguwowif Vieetj Nam, gs " << i << "\n";
    }
    for (auto _ : state)
        if (!timedRun(state, s, {"transliterate"}, input))
            break;
    state.counters["lines"] = lines;
    describe(state, size);
}

// Keys through `trace`; per key = (this − start) / keys.
void BM_CommandTraceKeys(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    int count = static_cast<int>(state.range(1));
    std::string keys;
    while (static_cast<int>(keys.size()) < count)
        keys += "vieetj nam gtx ";
    keys.resize(count);
    const Store& s = store(size);
    for (auto _ : state)
        if (!timedRun(state, s, {"trace", keys}))
            break;
    state.counters["keys"] = count;
    describe(state, size);
}

void BM_CommandSetBoolean(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    const Store& s = store(size);
    bool value = false;
    for (auto _ : state) {
        value = !value;
        if (!timedRun(state, s, {"settings", "set", "checksSpelling", value ? "false" : "true"}))
            break;
    }
    describe(state, size);
}

void BM_CommandRestore(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    const Store& s = store(size);
    for (auto _ : state)
        if (!timedRun(state, s, {"settings", "restore", s.backup.string()}))
            break;
    describe(state, size);
}

// A shortcut file of distinct keys imported into an empty store: the cost must grow with the lines,
// not with their square.
void BM_CommandImportShortcuts(benchmark::State& state) {
    int lines = static_cast<int>(state.range(0));
    Store scratch{std::filesystem::temp_directory_path() /
                      ("brelin-bench-" + std::to_string(::getpid()) + "-import-" + std::to_string(lines)),
                  {}};
    std::filesystem::create_directories(scratch.configHome);
    std::filesystem::path file = scratch.configHome / "go-tat.txt";
    {
        std::ofstream out(file);
        for (int i = 0; i < lines; ++i)
            out << "gt" << i << "\tNội dung gõ tắt số " << i << "\n";
    }
    for (auto _ : state)
        if (!timedRun(state, scratch, {"settings", "import-shortcuts", file.string()}))
            break;
    state.counters["lines"] = lines;
    std::error_code ignored;
    std::filesystem::remove_all(scratch.configHome, ignored);
}

// A fixed number of rounds: before the work on large stores one round took up to seconds, and the
// untimed keys around a timed one cost as much.
void sizes(benchmark::internal::Benchmark* b, int rounds) {
    b->UseManualTime()->Iterations(rounds);
    for (int size = 0; size < bench::storeSizes; ++size)
        b->Arg(size);
}

void tapSizes(benchmark::internal::Benchmark* b) {
    sizes(b, 200);
    b->Unit(benchmark::kMicrosecond);
}

void switchSizes(benchmark::internal::Benchmark* b) {
    sizes(b, 10);
    b->Unit(benchmark::kMicrosecond);
}

void commandSizes(benchmark::internal::Benchmark* b) {
    sizes(b, 5);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_TapKeyStartingWord)->Apply(tapSizes);
BENCHMARK(BM_TapKeyInsideWord)->Apply(tapSizes);
BENCHMARK(BM_TapModeSwitch)->Apply(switchSizes);
BENCHMARK(BM_TapMethodSwitch)->Apply(switchSizes);
BENCHMARK(BM_WordListChecks)->Arg(0)->Arg(2)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CommandStart)->Apply(commandSizes);
BENCHMARK(BM_ConfigurationFromStore)->Arg(0)->Arg(2)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandTransliterateLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({0, 20000})
    ->Args({1, 20000})
    ->Args({2, 20000});
BENCHMARK(BM_CommandTraceKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({2, 100000});
BENCHMARK(BM_CommandSetBoolean)->Apply(commandSizes);
BENCHMARK(BM_CommandRestore)->Apply(commandSizes);
BENCHMARK(BM_CommandImportShortcuts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(40000)
    ->Arg(80000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeStores();
    return 0;
}
