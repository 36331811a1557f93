// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Median and 90th percentile of a step timed many times, in microseconds.
struct Timing
{
    double median = 0;
    double p90 = 0;
};

inline Timing timeIt(int runs, const std::function<void()> &step)
{
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        us.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 9 / 10]};
}

// A figure against its baseline over interleaved runs: each run's pair, and the median and spread
// of each and of their ratio.
struct Against
{
    std::vector<double> ours, base;
    void add(double o, double b)
    {
        ours.push_back(o);
        base.push_back(b);
    }
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::vector<double> ratios() const
    {
        std::vector<double> r;
        for (std::size_t i = 0; i < ours.size(); ++i)
            r.push_back(ours[i] / std::max(base[i], 1e-9));
        return r;
    }
    // "name: 12.3 ms (11.9–13.0) against baseline 10.1 ms (9.8–10.4): 1.22x (1.15–1.31)"
    void print(const char *name, const char *baseline, const char *unit = "ms") const
    {
        const auto [ol, oh] = std::minmax_element(ours.begin(), ours.end());
        const auto [bl, bh] = std::minmax_element(base.begin(), base.end());
        const std::vector<double> r = ratios();
        const auto [rl, rh] = std::minmax_element(r.begin(), r.end());
        std::printf(
            "%s: %.1f %s (%.1f-%.1f) against %s %.1f %s (%.1f-%.1f): %.2fx (%.2f-%.2f) over %zu runs\n", name,
            median(ours), unit, *ol, *oh, baseline, median(base), unit, *bl, *bh, median(r), *rl, *rh,
            ours.size());
    }
};
