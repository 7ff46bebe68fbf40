#include "common/numbers/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orvex::numbers {

namespace {

constexpr int kMostDecimals = 18;

// The text is a plain number: std::from_chars reads exactly the forms of
// the grammar (its "nan" and "inf" spellings give no finite value, its
// range errors refuse 1e999 and 1e-999). Boost's own reader is not asked
// to judge: it takes "--1" and "e5" for numbers.
bool plainNumber(std::string_view text) {
  if (text.empty()) return false;
  double approximate = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, approximate, std::chars_format::general);
  return error == std::errc() && stop == end && std::isfinite(approximate);
}

template <class Value>
Value powerOfTen(int exponent) {
  Value power(1);
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

}  // namespace

Decimal Decimal::ofInteger(long long value) { return Decimal(Value(value)); }

std::optional<Decimal> Decimal::parse(std::string_view text) {
  // from_chars takes no "+"; one may stand before a number.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (!plainNumber(text)) return std::nullopt;
  try {
    Value value(std::string(text).c_str());
    if (!boost::multiprecision::isfinite(value)) return std::nullopt;
    static const Value limit = powerOfTen<Value>(kIntegerDigits);
    if (boost::multiprecision::abs(value) >= limit) return std::nullopt;
    return Decimal(std::move(value));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Decimal> Decimal::ofDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return std::nullopt;
  return parse(std::string_view(text, size_t(end - text)));
}

Decimal Decimal::operator+(const Decimal& other) const { return Decimal(value_ + other.value_); }
Decimal Decimal::operator-(const Decimal& other) const { return Decimal(value_ - other.value_); }
Decimal Decimal::operator*(const Decimal& other) const { return Decimal(value_ * other.value_); }
Decimal Decimal::operator-() const { return Decimal(-value_); }

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor) const {
  if (divisor.sign() == 0) return std::nullopt;
  return Decimal(value_ / divisor.value_);
}

Decimal Decimal::abs() const { return Decimal(boost::multiprecision::abs(value_)); }

Decimal Decimal::truncated() const { return Decimal(boost::multiprecision::trunc(value_)); }

int Decimal::sign() const { return value_ < 0 ? -1 : (value_ > 0 ? 1 : 0); }

Decimal::Value Decimal::roundedCount(int decimals) const {
  // boost's round takes halves away from zero.
  return boost::multiprecision::round(value_ * powerOfTen<Value>(decimals));
}

std::string Decimal::countDigits(int decimals) const {
  // A whole number prints as "<digits>.0" with one fixed decimal. (Boost's
  // conversion to its integers misreads a zero: ilogb(0) is INT_MIN.)
  std::string digits = roundedCount(decimals).str(1, std::ios_base::fixed);
  digits.resize(digits.size() - 2);
  return digits == "-0" ? "0" : digits;
}

std::string Decimal::fixed(int decimals) const {
  decimals = std::clamp(decimals, 0, kMostDecimals);
  std::string digits = countDigits(decimals);
  const bool negative = digits.front() == '-';
  if (negative) digits.erase(0, 1);
  if (digits.size() <= size_t(decimals)) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - size_t(decimals), 1, '.');
  return negative ? '-' + digits : digits;
}

std::optional<int64_t> Decimal::scaled(int decimals) const {
  if (decimals < 0 || decimals > kMostDecimals) return std::nullopt;
  const std::string digits = countDigits(decimals);
  int64_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return count;
}

double Decimal::toDouble() const {
  const std::string text = value_.str(kDigits, std::ios_base::scientific);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace orvex::numbers
