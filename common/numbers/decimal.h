#pragma once
// Decimal: an exact decimal number for money and prices, as the gateway and
// the market-data service write them. Sums, differences and products of
// parsed values are exact (at most kDigits significant digits, far beyond
// any amount an answer carries); only a quotient is rounded, to kDigits.
// Values are plain copies; any thread.
//
// A text is a number when it is an optional sign, digits with at most one
// decimal point and an optional exponent, with no blanks, and its
// magnitude is below 10^kIntegerDigits. Everything else has no value:
// NaN, infinities, 1e999, "", "abc", " 1".

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::numbers {

class Decimal {
 public:
  static constexpr int kDigits = 50;
  static constexpr int kIntegerDigits = 30;

  Decimal() = default;  // 0
  static Decimal ofInteger(long long value);
  // The number the text holds; nullopt when it holds none (see above).
  static std::optional<Decimal> parse(std::string_view text);
  // The decimal the shortest text of the double names (10.29 for the double
  // nearest 10.29, whose exact value is 10.2899999…); nullopt for NaN, the
  // infinities and magnitudes the texts may not have.
  static std::optional<Decimal> ofDouble(double value);

  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  Decimal operator-() const;
  // Rounded to kDigits significant digits; nullopt for a zero divisor.
  std::optional<Decimal> dividedBy(const Decimal& divisor) const;
  Decimal abs() const;
  Decimal truncated() const;  // toward zero, to a whole number
  int sign() const;  // -1, 0 or 1
  bool operator==(const Decimal& other) const { return value_ == other.value_; }
  bool operator!=(const Decimal& other) const { return value_ != other.value_; }
  bool operator<(const Decimal& other) const { return value_ < other.value_; }

  // Rounded half away from zero to `decimals` (0 to 18) places, written
  // with exactly that many decimals and no exponent; "0.00", never "-0.00".
  std::string fixed(int decimals) const;
  // Rounded half away from zero to a count of 10^-decimals (0 to 18);
  // nullopt when the count leaves 64 bits.
  std::optional<int64_t> scaled(int decimals) const;
  // The nearest double (for ordering and drawing, never for sums).
  double toDouble() const;

 private:
  using Value = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<kDigits>,
                                              boost::multiprecision::et_off>;
  explicit Decimal(Value value) : value_(std::move(value)) {}
  // The value rounded half away from zero to a whole count of 10^-decimals.
  Value roundedCount(int decimals) const;
  // Its digits, with a sign when negative.
  std::string countDigits(int decimals) const;

  Value value_;
};

}  // namespace orvex::numbers
