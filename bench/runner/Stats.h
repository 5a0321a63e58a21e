/*
 * Summarises repeated runs in which a failed run is NaN. Each function copies its values, drops
 * the NaNs through Measured and returns NaN when nothing is left.
 */
#pragma once
// Medians of repeated runs: the machines are shared and noisy.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Failed runs are NaN and left out.
inline std::vector<double> Measured(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return std::isnan(v); });
    return values;
}

inline double Median(std::vector<double> values)
{
    values = Measured(std::move(values));
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An odd count takes the middle value, and an even count averages the two middle ones, so
    // 1,2,3,4 gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double Smallest(std::vector<double> values)
{
    values = Measured(std::move(values));
    return values.empty() ? NAN : *std::min_element(values.begin(), values.end());
}

inline double Largest(std::vector<double> values)
{
    values = Measured(std::move(values));
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}
