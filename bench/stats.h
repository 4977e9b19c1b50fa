#pragma once
// The figures every benchmark prints: the median and the 10th and 90th
// percentiles of its timings, and the time one piece of work takes.
#include <QElapsedTimer>
#include <algorithm>
#include <cstddef>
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

}  // namespace bench
