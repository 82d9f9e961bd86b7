#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelin::testing {

struct RunResult {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the built brelin program with the arguments, feeding `input` on standard input, with the
// extra environment variables set; waits for it and collects both output streams.
RunResult runBrelin(const std::vector<std::string>& args, std::string_view input = {},
                    const std::vector<std::pair<std::string, std::string>>& environment = {});

} // namespace brelin::testing
