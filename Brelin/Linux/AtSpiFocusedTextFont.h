#pragma once

#include "Brelin/Linux/AtSpiFocus.h"
#include "Brelin/Platform/FocusedTextFont.h"

namespace brelin {

// The font at the caret of the focused text, read through AT-SPI: the text attributes (the widget's
// defaults included) the next character gets: those the application reports at the caret for it (a
// run that ends nowhere, as LibreOffice says it, attributes set for the caret with nothing selected
// included), else those of the character before the caret, or of the position the next character
// goes to when none is before it. AT-SPI knows a family name only. A question takes at most the
// messaging timeout in all; when the field that answered last does not answer in time, its last
// answer stands, since a field rarely changes its font between two words.
class AtSpiFocusedTextFont final : public FocusedTextFont {
public:
    explicit AtSpiFocusedTextFont(AtSpiFocus& focus) : focus_(focus) {}

    std::vector<std::string> namesBeforeCursor() override;

private:
    std::vector<std::string> keptNames(AtspiAccessible* unanswered) const;

    AtSpiFocus& focus_;
    AtSpiRef<AtspiAccessible> lastAnswered_;
    std::vector<std::string> lastNames_;
};

} // namespace brelin
