/*
 * Runs a key sequence through a TypingSession and prints one JSON object for each key pressed,
 * then a last object with the text the session shows. Parsing fills a TraceOptions that the option
 * callbacks share; the subcommand's callback then runs the trace and stores its exit code in
 * `status`. The sequence is parsed whole first, so a malformed one leaves standard output empty.
 */
#include "Brelin/Cli/Commands.h"
#include "Brelin/Cli/EngineOptions.h"
#include "Brelin/Cli/JsonText.h"
#include "Brelin/Cli/TypingSession.h"

#include <iostream>
#include <memory>

namespace brelin::cli {

namespace {

struct TraceOptions {
    EngineOptions engine;
    DeletionStyle deletion = DeletionStyle::backspace;
    // Empty when neither flag was given: runTrace then takes the stored preference, which a plain
    // bool could not tell from an explicit "no".
    std::optional<bool> restoresKeysOnEscape;
    std::string keys;
};

std::string traceLine(const Key& key, const KeystrokeAction& action) {
    std::string line = "{\"key\":" + jsonString(key.name());
    if (const auto* r = action.asReplace()) {
        line += ",\"action\":\"replace\",\"deleteCount\":" + std::to_string(r->deleteCount) +
                ",\"insert\":" + jsonString(r->insert) +
                ",\"passesKeyThrough\":" + (r->passesKeyThrough ? "true" : "false");
    } else {
        line += ",\"action\":\"passThrough\"";
    }
    return line + "}";
}

int runTrace(const TraceOptions& options) {
    auto keys = parseKeySequence(options.keys);
    if (!keys) {
        std::cerr << "brelin trace: " << keys.error() << "\n";
        return exitUsage;
    }
    Preferences preferences = options.engine.preferences();
    TypingSession session(preferences.configuration(), options.engine.clock(), options.engine.encoding,
                          options.deletion,
                          options.restoresKeysOnEscape.value_or(preferences.restoresKeysOnEscape()));
    for (const Key& key : *keys) {
        // A reset prints no line and clears only the processor. The session's text stays, so the
        // final "shown" still includes what was typed before it.
        if (key.kind == Key::Kind::reset) {
            session.reset();
            continue;
        }
        std::cout << traceLine(key, session.press(key).action) << "\n";
    }
    std::cout << "{\"shown\":" << jsonString(session.text()) << "}\n";
    return exitSuccess;
}

} // namespace

void addTraceCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<TraceOptions>();
    CLI::App* command = app.add_subcommand(
        "trace", "Feed keys one by one to the keystroke processor and print its answer to each as JSON");
    options->engine.addTo(*command);
    command
        ->add_option_function<std::string>(
            "--deletion",
            [options](const std::string& style) {
                // The IsMember check below admits two names, so the other branch can only mean
                // "backspace".
                options->deletion = style == "selectThenBackspace" ? DeletionStyle::selectThenBackspace
                                                                   : DeletionStyle::backspace;
            },
            "How the application deletes: backspace, or selectThenBackspace as in browsers")
        ->check(CLI::IsMember({"backspace", "selectThenBackspace"}));
    command->add_flag_callback(
        "--restore-on-escape", [options] { options->restoresKeysOnEscape = true; },
        "Escape in a word brings back the typed keys");
    command->add_flag_callback("--no-restore-on-escape",
                               [options] { options->restoresKeysOnEscape = false; });
    command
        ->add_option(
            "KEYS", options->keys,
            "The keys: characters, {bs} delete-backward, {esc} Escape, {reset} a reset, {{ a literal {")
        ->required();
    // The lambda's copy of the shared pointer keeps the options alive after this function returns.
    // `status` is held by reference and must outlive parsing.
    command->callback([options, &status] { status = runTrace(*options); });
}

} // namespace brelin::cli
