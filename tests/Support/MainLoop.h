#pragma once

#include <chrono>
#include <functional>

namespace brelin::testing {

// Runs the default GLib main context until `done` gives true or the time is up; gives the last answer.
bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace brelin::testing
