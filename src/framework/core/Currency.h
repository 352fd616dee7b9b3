#pragma once
// The framework's currency: a fixed-point number held as a 64-bit count of ten-thousandths
// (four decimals exactly; range about +-922337203685477.5807).
//
// Conversion from a double rounds to the nearest ten-thousandth with halves to the even
// neighbour, as the framework's floating-point unit does by default. Arithmetic is exact where
// the result is representable; a result outside the range throws EVariantError ("overflow").
#include <compare>
#include <cstdint>

#include "framework/core/DateTime.h"

namespace vrx {

// A fixed-point amount of money: a 64-bit count of ten-thousandths.
struct Currency {
  static constexpr int64_t kScale = 10000;
  int64_t raw = 0;  // value * 10000

  constexpr Currency() = default;
  // From a whole number (exact; throws EVariantError beyond the range).
  static Currency FromInt64(int64_t v);
  static constexpr Currency FromRaw(int64_t raw_value) {
    Currency c;
    c.raw = raw_value;
    return c;
  }
  // Rounds halves to even; NaN, infinities and values beyond the range throw EVariantError.
  static Currency FromDouble(double v);
  static bool TryFromDouble(double v, Currency& out);

  constexpr int64_t Raw() const { return raw; }
  double ToDouble() const { return static_cast<double>(raw) / static_cast<double>(kScale); }
  // The whole part, truncated toward zero.
  constexpr int64_t Trunc() const { return raw / kScale; }

  friend constexpr bool operator==(Currency a, Currency b) = default;
  friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) { return a.raw <=> b.raw; }

  Currency operator-() const;
  friend Currency operator+(Currency a, Currency b);
  friend Currency operator-(Currency a, Currency b);
  // Products and quotients are rounded to four decimals, halves to even.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator*(Currency a, int64_t b);
  friend Currency operator/(Currency a, Currency b);  // b == 0 throws EVariantError
  friend Currency operator/(Currency a, int64_t b);
  Currency& operator+=(Currency b) { return *this = *this + b; }
  Currency& operator-=(Currency b) { return *this = *this - b; }
};

}  // namespace vrx
