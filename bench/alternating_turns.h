// Speeds compared in alternating turns: every side runs the same work in each turn, one
// after the other, the order rotated from turn to turn, and each turn gives a ratio of
// their times. A busy machine slows the sides of a turn alike, so the median of the
// per-turn ratios holds still where speeds timed in separate stretches move apart.
//
// A turn is timed either in the processor time of the calling thread, which leaves out
// what other programs on a busy machine take while a side waits for the processor, or by
// the wall clock, for sides that wait on anything else.
#pragma once
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One side of the comparison: run does the work once and answers whether it went right.
struct Side {
    std::string name;
    std::function<bool()> run;
};

// Seconds per run of each side in each turn: seconds[side][turn].
struct TurnTimes {
    std::vector<std::vector<double>> seconds;
    std::vector<int> runsPerTurn;
};

// The median, quartiles and extremes of a set of figures.
struct Spread {
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
};

inline double Quantile(const std::vector<double>& sorted, double q) {
    const double at = q * double(sorted.size() - 1);
    const std::size_t below = std::size_t(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

inline Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {Quantile(v, 0.5), Quantile(v, 0.25), Quantile(v, 0.75), v.front(), v.back()};
}

enum class TurnClock { ThreadTime, WallTime };

inline double Seconds(TurnClock clock) {
    timespec now{};
    clock_gettime(clock == TurnClock::ThreadTime ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Seconds per run of `runs` runs in a row; negative when a run went wrong.
inline double TimeRuns(const Side& side, int runs, TurnClock clock) {
    const double start = Seconds(clock);
    for (int k = 0; k < runs; ++k)
        if (!side.run()) return -1;
    return (Seconds(clock) - start) / runs;
}

// Each side runs twice to warm up and to size its turn (as many runs as fill about
// turnSeconds, at least one), then `turns` turns. Sides that went wrong are named in
// `failed`, and the times are then incomplete.
inline TurnTimes AlternateTurns(const std::vector<Side>& sides, int turns, double turnSeconds, TurnClock clock,
                                std::vector<std::string>& failed) {
    TurnTimes times;
    times.seconds.assign(sides.size(), {});
    for (const Side& side : sides) {
        const bool warmed = TimeRuns(side, 1, clock) >= 0;
        const double once = warmed ? TimeRuns(side, 1, clock) : -1;
        if (once < 0) failed.push_back(side.name);
        times.runsPerTurn.push_back(std::max(1, int(std::lround(turnSeconds / std::max(once, 1e-6)))));
    }
    if (!failed.empty()) return times;
    for (int turn = 0; turn < turns; ++turn) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t side = (std::size_t(turn) + k) % sides.size();
            const double seconds = TimeRuns(sides[side], times.runsPerTurn[side], clock);
            if (seconds < 0) {
                failed.push_back(sides[side].name);
                return times;
            }
            times.seconds[side].push_back(seconds);
        }
    }
    return times;
}

// Per turn, how many times faster the first set of times is than the second: the second's
// time over the first's.
inline std::vector<double> TurnRatios(const std::vector<double>& first, const std::vector<double>& second) {
    std::vector<double> ratios;
    for (std::size_t t = 0; t < first.size() && t < second.size(); ++t) ratios.push_back(second[t] / first[t]);
    return ratios;
}

// Per turn, the shortest of several sides' times: the fastest of them in that turn.
inline std::vector<double> FastestPerTurn(const std::vector<const std::vector<double>*>& sides) {
    std::vector<double> fastest;
    if (sides.empty()) return fastest;
    for (std::size_t t = 0; t < sides.front()->size(); ++t) {
        double best = (*sides.front())[t];
        for (const auto* side : sides) best = std::min(best, (*side)[t]);
        fastest.push_back(best);
    }
    return fastest;
}

}  // namespace bench
