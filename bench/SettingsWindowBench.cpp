// How fast the settings window opens and switches tabs, and what it costs in memory: the views built
// on the simulated desktop, laid out and painted offscreen. The first opening is measured once, as it
// happens once per process; later openings show the kept window again, as the application does.

#include "Brelin/Core/ApplicationEntry.h"
#include "Brelin/Qt/Views/ContentViews.h"
#include "Brelin/Qt/Views/SettingsView.h"
#include "BrelinShared/BrelinIdentity.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace brelin;

namespace {

// Resident memory of this process in megabytes.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The application on a simulated desktop, with a settings file in a folder of its own.
struct Application {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brelin-bench-" + std::to_string(::getpid()));
    SimulatedDesktop desktop{std::string(BrelinIdentity::bundleIdentifier)};
    Preferences preferences{std::make_shared<DefaultsDatabase>(folder / "settings.plist")};
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<QWidget> window;

    Application() {
        desktop.addBrelinAsInputSource();
        desktop.activate(desktop.launch("org.gnome.TextEditor", "Text Editor"));
        delegate = startApplication(preferences, desktop.platform());
    }
    ~Application() {
        window.reset();
        delegate.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ViewContext context() { return ViewContext{*delegate, desktop.platform()}; }
    QWidget* openSettings() {
        WindowSpec spec;
        spec.content = std::string(AppDelegate::settingsContent);
        window.reset(createContentView(spec, context()));
        window->show();
        return window.get();
    }
};

Application& application() {
    static Application shared;
    return shared;
}

// Laid out and painted, as the window server would ask.
void draw(QWidget* window) {
    QApplication::processEvents();
    QPixmap frame = window->grab();
    benchmark::DoNotOptimize(frame);
}

double residentBeforeWindow = 0;

void settingsWindowFirstOpen(benchmark::State& state) {
    Application& app = application();
    residentBeforeWindow = residentMegabytes();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        draw(app.openSettings());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["residentMB"] = residentMegabytes();
    state.counters["viewMB"] = residentMegabytes() - residentBeforeWindow;
}
BENCHMARK(settingsWindowFirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void settingsWindowLaterOpen(benchmark::State& state) {
    Application& app = application();
    if (!app.window)
        app.openSettings();
    for (auto _ : state) {
        app.window->hide();
        app.window->show();
        draw(app.window.get());
    }
}
BENCHMARK(settingsWindowLaterOpen)->Unit(benchmark::kMillisecond);

void settingsViewBuiltAgain(benchmark::State& state) {
    Application& app = application();
    for (auto _ : state)
        draw(app.openSettings());
}
BENCHMARK(settingsViewBuiltAgain)->Unit(benchmark::kMillisecond);

void tabSwitch(benchmark::State& state) {
    Application& app = application();
    auto* view = static_cast<SettingsView*>(app.openSettings());
    auto tabs = FeatureCatalog::tabs();
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + 1) % tabs.size();
        view->select(tabs[next]);
        draw(view);
    }
    state.counters["residentMB"] = residentMegabytes();
}
BENCHMARK(tabSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    for (const char* family : {"DejaVu Sans", "Noto Sans"})
        if (QFontDatabase::hasFamily(family)) {
            QApplication::setFont(QFont(family));
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
