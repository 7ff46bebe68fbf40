#pragma once
// Prices as scaled integers: a price × 10^decimals (10000 for the order
// book's prices, 1000 for ticks and price levels) rounded to the nearest
// count, halves away from zero. A double read from the wire stands for the
// shortest decimal text that gives it back: 10.29 (stored as 10.2899999…)
// gives 102900 at four decimals, 1.00005 gives 10001. Pure; any thread.

#include <cstdint>
#include <optional>

namespace orvex::numbers {

// nullopt for NaN, the infinities and a count beyond 64 bits: a refusal,
// never a clamped price.
std::optional<int64_t> scaledPrice(double price, int decimals);

// The same, nullopt also for a count beyond 32 bits (the packed records).
std::optional<int32_t> scaledPrice32(double price, int decimals);

}  // namespace orvex::numbers
