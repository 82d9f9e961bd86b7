#pragma once

// Key-to-text times of two engines typed in turn, one round of keys each, so that whatever else the
// machine does meanwhile weighs on both alike; the first engine is compared with the second. As
// benchmark counters: `<name>_median_us` and `<name>_p99_us` of each engine over every key,
// `added_median_pct` (how much the first adds to the second at the median, over every key) and its
// spread over the rounds, `added_median_pct_q1` and `_q3` (the quartiles of the same figure taken
// round by round).

#include "bench/Percentiles.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace brelin::bench {

class EngineTurns {
public:
    explicit EngineTurns(std::array<std::string, 2> names) : names_(std::move(names)) {}

    // The engine that types the round `round`: each goes first in every other pair of rounds.
    static std::size_t engineOfTurn(std::size_t round, std::size_t turn) { return (round + turn) % 2; }

    void add(std::size_t engine, double micros) { current_[engine].push_back(micros); }
    // Both engines typed their round.
    void endRound() {
        double first = median(current_[0]), second = median(current_[1]);
        if (second > 0)
            roundAdded_.push_back(added(first, second));
        for (std::size_t engine = 0; engine < 2; ++engine) {
            all_[engine].insert(all_[engine].end(), current_[engine].begin(), current_[engine].end());
            current_[engine].clear();
        }
    }

    void report(benchmark::State& state) const {
        for (std::size_t engine = 0; engine < 2; ++engine)
            reportPercentiles(state, all_[engine], names_[engine] + "_");
        if (all_[1].empty() || roundAdded_.empty())
            return;
        state.counters["added_median_pct"] = added(median(all_[0]), median(all_[1]));
        std::vector<double> rounds = roundAdded_;
        std::ranges::sort(rounds);
        state.counters["added_median_pct_q1"] = rounds[rounds.size() / 4];
        state.counters["added_median_pct_q3"] = rounds[rounds.size() * 3 / 4];
    }

private:
    static double median(std::vector<double> values) {
        if (values.empty())
            return 0;
        std::ranges::nth_element(values, values.begin() + std::ptrdiff_t(values.size() / 2));
        return values[values.size() / 2];
    }
    static double added(double first, double second) { return (first - second) * 100 / second; }

    std::array<std::string, 2> names_;
    std::array<std::vector<double>, 2> current_;
    std::array<std::vector<double>, 2> all_;
    std::vector<double> roundAdded_;
};

} // namespace brelin::bench
