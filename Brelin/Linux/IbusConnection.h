#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _IBusBus IBusBus;
typedef struct _IBusFactory IBusFactory;

namespace brelin {

// This process's connection to the session's ibus-daemon, serving the `brelin` engine. It is kept
// up for the life of the process: when the daemon goes away and comes back, the engine is offered
// again.
class IbusConnection {
public:
    // The component the engine belongs to, as ibus-daemon knows it.
    static constexpr const char* componentName = "org.freedesktop.IBus.Brelin";

    // `startedByDaemon`: the daemon launched this process from the installed component file, so it
    // knows the engine and waits for the component's name on the bus.
    explicit IbusConnection(bool startedByDaemon);
    ~IbusConnection();
    IbusConnection(const IbusConnection&) = delete;
    IbusConnection& operator=(const IbusConnection&) = delete;

    // The daemon answers and serves the engine of this process.
    bool isReachable() const;
    // Makes `brelin` the engine of the input contexts; false when the daemon refused.
    bool selectEngine();
    // The same without waiting for the daemon's answer: the daemon creates the engine in this process,
    // which must be free to answer it.
    void selectEngineLater();
    // `brelin` is the daemon's global engine now.
    bool isEngineSelected() const;
    // The daemon has a global engine at all: it keeps none once the engine's process died.
    bool hasGlobalEngine() const;
    // Told each time the connection comes up or goes down, and when the global engine changes.
    std::function<void()> onStateChanged;

    IBusBus* bus() const { return bus_; }

private:
    void offerEngine();
    void dropEngine();
    void stateChanged();
    bool daemonKnowsEngine() const;
    bool registerComponent();

    bool startedByDaemon_;
    IBusBus* bus_ = nullptr;
    IBusFactory* factory_ = nullptr;
    bool isServing_ = false;
};

} // namespace brelin
