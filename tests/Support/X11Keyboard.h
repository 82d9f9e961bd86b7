#pragma once

#include "tests/Support/Keyboard.h"

#include <functional>

namespace brelin::testing {

// Keys through XTest on an X server, as xdotool sends them.
class X11Keyboard final : public Keyboard {
public:
    // `run` runs an xdotool command line on the desktop.
    explicit X11Keyboard(std::function<void(const std::vector<std::string>&)> run) : run_(std::move(run)) {}

    using Keyboard::type;
    void type(const std::string& text, std::chrono::milliseconds pace) override;
    void key(const std::string& keys) override;
    void chord(const std::vector<std::string>& modifiers) override;

private:
    std::function<void(const std::vector<std::string>&)> run_;
};

} // namespace brelin::testing
