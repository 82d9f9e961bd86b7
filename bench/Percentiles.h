#pragma once

// The median and 99th percentile of per-key times, as benchmark counters named `<prefix>median_us`
// and `<prefix>p99_us`.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace brelin::bench {

inline void reportPercentiles(benchmark::State& state, std::vector<double> micros,
                              const std::string& prefix = "") {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters[prefix + "median_us"] = micros[micros.size() / 2];
    state.counters[prefix + "p99_us"] = micros[micros.size() * 99 / 100];
}

} // namespace brelin::bench
