#pragma once

#include <string>

namespace brelin::testing {

// An application on a private desktop with a place to type into, driven as a user would.
class TextClient {
public:
    virtual ~TextClient() = default;
    // Gives its text the keyboard focus.
    virtual void focus() = 0;
    // Empties its text, and gives it the focus.
    virtual void clear() = 0;
    // The text the user sees there, exactly; empty when it cannot be read. A terminal sees a line
    // only when it ends: reading it presses Return.
    virtual std::string text() = 0;
};

} // namespace brelin::testing
