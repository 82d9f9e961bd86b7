#pragma once

#include <atspi/atspi.h>

#include <chrono>
#include <memory>
#include <optional>

namespace brelin {

// The time one question to another application may take, shared by the AT-SPI calls it makes: each
// call waits at most what is left, and none is made once the time is up.
class AtSpiBudget {
public:
    explicit AtSpiBudget(std::chrono::milliseconds total)
        : deadline_(std::chrono::steady_clock::now() + total) {
        // No longer grace for applications that started recently: the timeout always holds.
        atspi_set_timeout(static_cast<int>(total.count()), -1);
    }

    // Runs `call` with a GError slot; none when the time is up or the call reported an error (the
    // application failed or did not answer in time).
    template <typename Call> auto operator()(Call call) -> std::optional<decltype(call(nullptr))> {
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        atspi_set_timeout(static_cast<int>(left.count()), -1);
        GError* error = nullptr;
        auto value = call(&error);
        if (error != nullptr) {
            g_error_free(error);
            return std::nullopt;
        }
        return value;
    }

private:
    std::chrono::steady_clock::time_point deadline_;
};

struct AtSpiObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
// A reference to an AT-SPI object, released when it goes.
template <typename T> using AtSpiRef = std::unique_ptr<T, AtSpiObjectDeleter>;

template <typename T> AtSpiRef<T> retained(T* object) {
    return AtSpiRef<T>(object != nullptr ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

} // namespace brelin
