#pragma once

#include "tests/Support/Process.h"
#include "tests/Support/ScratchFolder.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelin::testing {

using RunResult = ProcessResult;

// Runs the built brelin program with the arguments, feeding `input` on standard input, with the
// extra environment variables set; waits for it and collects both output streams. Unless the caller
// sets XDG_CONFIG_HOME, the program gets an empty settings folder of its own, removed afterwards, so
// no test reads or writes the user's settings.
RunResult runBrelin(const std::vector<std::string>& args, std::string_view input = {},
                    const std::vector<std::pair<std::string, std::string>>& environment = {});

// Runs a shell command line in which $BRELIN names the built program, with an empty settings folder
// as runBrelin gives it; the exit status, and in `out` all it wrote, standard error included.
RunResult runShell(const std::string& commandLine);

} // namespace brelin::testing
