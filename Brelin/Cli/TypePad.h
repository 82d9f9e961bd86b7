#pragma once

#include "Brelin/Cli/Terminal.h"
#include "Brelin/Cli/TypingSession.h"

#include <string>

namespace brelin::cli {

// The terminal as the application: every key goes through the typing session and each answer is
// carried out on the terminal line the way the keyboard tap carries it out in an application.
class TypePad {
public:
    TypePad(Terminal& terminal, TypingSession& session, std::string methodName);

    enum class Ending { finished, aborted };
    Ending run();

private:
    void draw(const EditBuffer::Edit& edit);
    void erase(std::string_view character);
    void drawHeader();
    void toggleMode();

    Terminal& terminal_;
    TypingSession& session_;
    std::string methodName_;
    bool typesVietnamese_ = true;
    std::string shown_; // what the terminal shows below the header
};

} // namespace brelin::cli
