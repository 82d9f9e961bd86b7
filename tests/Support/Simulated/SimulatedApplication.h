#pragma once

#include "Brelin/Platform/InputContext.h"
#include "Brelin/Platform/Workspace.h"
#include "tests/Support/Simulated/SimulatedTextField.h"

#include <optional>

namespace brelin {

// How an application answers questions about the font at its caret.
enum class FocusAccess {
    answers,          // a text field that tells the font of its text
    timesOut,         // the application is busy and answers nothing in time
    noText,           // the focused element is not text (a button)
    noFocusedElement, // nothing has the focus
};

// How a client talks to the input framework.
struct SimulatedClient {
    ClientFacts facts{ClientToolkit::gtk3, "", true, true, false};
    // Whether it reports its text, and in which unit.
    bool reportsText = true;
    TextOffsets offsets = TextOffsets::characters;
    // Whether a click resets the input method (GTK does, Qt does not), and whether the client resets
    // it as it handles a BackSpace itself (GTK does).
    bool resetsOnClick = true;
    bool resetsOnOwnBackspace = true;
    // A key it handles itself is applied only after the edits made for the next key (GTK 4).
    bool appliesPassedKeysLate = false;
    // A deletion is applied only after the other edits made for the same key (fcitx5's GTK 4 module).
    bool appliesDeletionsLate = false;
    // Its text is hidden: it reports bullets (a password field that does not say so).
    bool hidesText = false;

    // A GTK 3 field; the default.
    static SimulatedClient gtk3() { return {}; }
    static SimulatedClient gtk4() {
        SimulatedClient client;
        client.facts.toolkit = ClientToolkit::gtk4;
        client.appliesPassedKeysLate = true;
        return client;
    }
    static SimulatedClient qt() {
        SimulatedClient client;
        client.facts.toolkit = ClientToolkit::qt;
        client.resetsOnClick = false;
        client.resetsOnOwnBackspace = false;
        return client;
    }
    // GTK 4 through fcitx5's module, which says it reports its text and shows composed text.
    static SimulatedClient fcitx5Gtk4() {
        SimulatedClient client = gtk4();
        client.facts.toolkit = ClientToolkit::unknown;
        client.facts.appliesDeletionsLate = true;
        client.appliesDeletionsLate = true;
        return client;
    }
    // A Wayland application behind GNOME Shell, which passes on positions counted in bytes.
    static SimulatedClient gnomeShell() {
        SimulatedClient client;
        client.facts.toolkit = ClientToolkit::gnomeShell;
        client.offsets = TextOffsets::bytes;
        return client;
    }
    // Chromium and Electron: composed text; the claim to report text is dropped when asked for it.
    static SimulatedClient chromium() {
        SimulatedClient client;
        client.facts.program = "chromium";
        client.facts.offersSurroundingText = false;
        client.reportsText = false;
        return client;
    }
    // A terminal over XIM: neither.
    static SimulatedClient xim() {
        SimulatedClient client;
        client.facts = ClientFacts{ClientToolkit::xim, "", false, false, false};
        client.reportsText = false;
        client.resetsOnClick = false;
        client.resetsOnOwnBackspace = false;
        return client;
    }
};

// A running application with one text field that has the keyboard focus whenever it is in front.
struct SimulatedApplication {
    RunningApplication info;
    SimulatedTextField field;
    FocusAccess access = FocusAccess::answers;
    SimulatedClient client;
};

} // namespace brelin
