// Timing for the benchmark programs: the shortest wall time of several rounds, which is the
// steadiest figure on a machine that is doing other work too.
#pragma once

#include <chrono>
#include <ctime>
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

// The shortest processor time of the process over several rounds.
inline double BestCpuSeconds(int rounds, const std::function<void()>& run) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
    };
    double best = 0;
    for (int i = 0; i < rounds; ++i) {
        const double start = now();
        run();
        const double s = now() - start;
        if (i == 0 || s < best) best = s;
    }
    return best;
}

} // namespace varnel::bench
