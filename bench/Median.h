// Each iteration timed on its own: their median goes out as the counter median_ms, which
// the ratio table at the end of scripts/bench.sh reads.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class IterationTimes {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() {
        millis_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }
    void Report(benchmark::State& state) {
        if (millis_.empty()) return;
        std::nth_element(millis_.begin(), millis_.begin() + static_cast<std::ptrdiff_t>(millis_.size() / 2),
                         millis_.end());
        state.counters["median_ms"] = millis_[millis_.size() / 2];
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> millis_;
};
