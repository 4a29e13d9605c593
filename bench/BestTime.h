// Timing for the benchmark programs: the shortest wall time of several rounds, which is the
// steadiest figure on a machine that is doing other work too.
#pragma once

#include <chrono>
#include <functional>

namespace varnel::bench {

inline double BestSeconds(int rounds, const std::function<void()>& run) {
    double best = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (i == 0 || s < best) best = s;
    }
    return best;
}

} // namespace varnel::bench
