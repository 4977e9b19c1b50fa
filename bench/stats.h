#pragma once
// The figures every benchmark prints: the median and the 10th and 90th
// percentiles of its timings, and the time one piece of work takes.
#include <QElapsedTimer>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct Spread {
    double median, p10, p90;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto at = [&v](double p) { return v[static_cast<std::size_t>(p * (v.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}

// Milliseconds that `work` took.
inline double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The timings of one piece of work, of its floor (the same work done bare,
// when it has one) and its peak memory above the idle program.
struct Figures {
    std::vector<double> ms;
    std::vector<double> floorMs;
    long peakKb = 0;

    // One counted round: its time, its floor's time and its peak.
    void add(double time, double floorTime, long peak)
    {
        ms.push_back(time);
        floorMs.push_back(floorTime);
        peakKb = std::max(peakKb, peak);
    }
};

// One line's start: what was measured, its spread and, with a floor, the
// floor's median and the ratio to it. The caller ends the line.
inline void printTimes(const char *what, const Figures &f)
{
    const Spread s = spread(f.ms);
    std::printf("%-46s median %9.1f ms  p10 %9.1f  p90 %9.1f", what, s.median, s.p10, s.p90);
    if (!f.floorMs.empty()) {
        const Spread fl = spread(f.floorMs);
        std::printf("  floor %9.1f ms  ratio %5.2f (p10 %.2f, p90 %.2f)", fl.median, s.median / fl.median,
                    s.p10 / fl.median, s.p90 / fl.median);
    }
}

}  // namespace bench
