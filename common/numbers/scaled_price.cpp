#include "common/numbers/scaled_price.h"

#include <cmath>
#include <limits>

#include "common/numbers/decimal.h"

namespace orvex::numbers {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

}  // namespace

std::optional<int64_t> scaledPrice(double price, int decimals) {
  if (!std::isfinite(price) || decimals < 0 || decimals > 18) return std::nullopt;
  const double product = price * kPowersOfTen[decimals];
  // Below 2^40 the product lies within 2^-12 of the decimal's count, so
  // away from a half its nearest integer is the decimal's: the common case
  // of a price with no more decimals than the scale takes no decimal
  // arithmetic. Near a half, or beyond, the decimal decides.
  if (std::fabs(product) < 0x1p40) {
    const double fraction = std::fabs(product - std::trunc(product));
    if (std::fabs(fraction - 0.5) > 1e-3) return int64_t(std::llround(product));
  }
  const std::optional<Decimal> exact = Decimal::ofDouble(price);
  return exact ? exact->scaled(decimals) : std::nullopt;
}

std::optional<int32_t> scaledPrice32(double price, int decimals) {
  const std::optional<int64_t> count = scaledPrice(price, decimals);
  if (!count || *count < std::numeric_limits<int32_t>::min() || *count > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return int32_t(*count);
}

}  // namespace orvex::numbers
