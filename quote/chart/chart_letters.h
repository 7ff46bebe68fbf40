#pragma once
// Letters that label the points and bars of the charts.

#include <quote/orvex_global.h>

#include <QString>

namespace Orvex {

// A to Z, a to z, 0 to 9.
inline constexpr char Table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The character of Table at min(n, 61); empty for a negative n.
ORVEX_EXPORT QString getAsc(int n);

}  // namespace Orvex
