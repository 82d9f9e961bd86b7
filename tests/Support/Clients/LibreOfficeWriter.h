#pragma once

#include "tests/Support/Clients/TextClient.h"
#include "tests/Support/LineProcess.h"
#include "tests/Support/PrivateDesktop.h"

#include <memory>
#include <string>
#include <vector>

namespace brelin::testing {

// LibreOffice Writer with its GTK 3 front end on a private X11 desktop, with a new text document
// read and set up through UNO (python3-uno): its text, the fonts of its text, and the font new text
// gets. Start it once per suite: it takes seconds.
class LibreOfficeWriter final : public TextClient {
public:
    explicit LibreOfficeWriter(PrivateDesktop& desktop);
    ~LibreOfficeWriter() override;

    void focus() override;
    void clear() override;
    std::string text() override;
    // The font of each stretch of text.
    std::vector<std::string> fonts();
    // Sets the font of the whole document, the empty paragraph's included ("VNI-Times" need not be
    // installed).
    void useFont(const std::string& name);
    // The text selected in the document.
    std::string selection();
    // Gives the keyboard focus to a box of the Formatting toolbar, by its accessible name ("Font
    // Name"), as a click in it would.
    void focusToolbarBox(const std::string& name);

private:
    std::string ask(const std::string& command);
    // The text a command answers with (as a JSON string), once Writer stopped changing it.
    std::string settled(const std::string& command);

    PrivateDesktop& desktop_;
    std::unique_ptr<LineProcess> document_;
};

} // namespace brelin::testing
