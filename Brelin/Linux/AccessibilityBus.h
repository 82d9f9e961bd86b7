#pragma once

#include <optional>
#include <string>

namespace brelin::AccessibilityBus {

// The address of the session's accessibility bus, found where AT-SPI looks for it, in its order:
// AT_SPI_BUS_ADDRESS, the AT_SPI_BUS property of the X root window (unless on Wayland), then the
// org.a11y.Bus service of the session bus. None when there is no such bus.
std::optional<std::string> address();

// The address the environment or the X root window gives, the first two of those places; a process
// with a session bus connection of its own asks org.a11y.Bus on it for the third.
std::optional<std::string> announcedAddress();

// Whether a bus at `address` accepts a connection.
bool accepts(const std::string& address);

} // namespace brelin::AccessibilityBus
