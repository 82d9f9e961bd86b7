/*
 * Both helpers copy the current environment, point XDG_CONFIG_HOME at a scratch folder and pass
 * the command to runProcess. The folder object is local, so it outlives the child process.
 */
#include "tests/Cli/RunBrelin.h"

namespace brelin::testing {

RunResult runBrelin(const std::vector<std::string>& args, std::string_view input,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
    ScratchFolder settings("brelin-cli");
    Environment variables = Environment::current();
    variables.set("XDG_CONFIG_HOME", settings.path().string());
    // Applied last, so a caller's own XDG_CONFIG_HOME replaces the scratch folder.
    for (const auto& [name, value] : environment)
        variables.set(name, value);
    std::vector<std::string> arguments{BRELIN_BINARY};
    arguments.insert(arguments.end(), args.begin(), args.end());
    return runProcess(arguments, variables, input);
}

RunResult runShell(const std::string& commandLine) {
    ScratchFolder settings("brelin-cli");
    Environment variables = Environment::current();
    variables.set("XDG_CONFIG_HOME", settings.path().string());
    variables.set("BRELIN", BRELIN_BINARY);
    // The parentheses make the redirection cover the whole command line, not just its last
    // command.
    return runProcess({"/bin/sh", "-c", "(" + commandLine + ") 2>&1"}, variables);
}

} // namespace brelin::testing
