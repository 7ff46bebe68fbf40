#pragma once
// Closes in cents swinging from 1 to 1 + swing and back, about 145 bars a
// swing: with swing past 1, past a factor of two within a stretch.

#include <cmath>
#include <cstddef>
#include <vector>

inline std::vector<double> swingingCloses(size_t count, double swing)
{
    std::vector<double> x(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = std::round((1 + swing * (0.5 - 0.5 * std::cos(double(i) / 23))) * 100) / 100;
    return x;
}
