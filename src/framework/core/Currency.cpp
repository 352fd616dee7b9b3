/*
 * Does the currency arithmetic on raw counts of ten-thousandths, using 128-bit intermediates. Each
 * integer operation computes its full result first, rounds it with DivHalfEven if it divides, and
 * passes it through Narrow, which throws when it does not fit 64 bits. Doubles take a separate
 * path with their own rounding and range test.
 */
#include "framework/core/Currency.h"

#include <cmath>
#include <limits>

#include "framework/core/Exceptions.h"

namespace vrx {

namespace {

__extension__ typedef __int128 Int128;

[[noreturn]] void Overflow() {
  throw EVariantError("Currency overflow: the result is outside the currency range");
}

int64_t Narrow(Int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) Overflow();
  return static_cast<int64_t>(v);
}

// n / d rounded to the nearest, halves to even (d != 0).
Int128 DivHalfEven(Int128 n, Int128 d) {
  // Division truncates toward zero, so q may need one step away from it. For -7 / 2, q is -3 with
  // a tie; -3 is odd, so the result is -4. For -5 / 2, q stays at the even -2.
  Int128 q = n / d;
  Int128 r = n % d;
  if (r == 0) return q;
  Int128 ar = r < 0 ? -r : r;
  Int128 ad = d < 0 ? -d : d;
  // Taken from the operands because q may be 0 and carry no sign: -3 / 4 must become -1.
  bool negative = (n < 0) != (d < 0);
  Int128 twice = ar * 2;
  if (twice > ad || (twice == ad && (q % 2 != 0))) q += negative ? -1 : 1;
  return q;
}

}  // namespace

Currency Currency::FromInt64(int64_t v) { return FromRaw(Narrow(static_cast<Int128>(v) * kScale)); }

bool Currency::TryFromDouble(double v, Currency& out) {
  if (!std::isfinite(v)) return false;
  double scaled = v * static_cast<double>(kScale);
  double f = std::floor(scaled);
  double d = scaled - f;
  // 0.03125 scales to 312.5 and stays at the even 312; 0.09375 scales to 937.5 and goes up to 938.
  double r = d > 0.5 ? f + 1.0 : (d < 0.5 ? f : (std::fmod(f, 2.0) == 0.0 ? f : f + 1.0));
  // The bounds are 2^63 and -2^63. The upper one is excluded since int64_t ends one below it. The
  // negated form also rejects NaN.
  if (!(r < 9223372036854775808.0 && r >= -9223372036854775808.0)) return false;
  out = FromRaw(static_cast<int64_t>(r));
  return true;
}

Currency Currency::FromDouble(double v) {
  Currency c;
  if (!TryFromDouble(v, c)) Overflow();
  return c;
}

// Widened first, because the lowest raw value has no 64-bit negation; Narrow then throws.
Currency Currency::operator-() const { return FromRaw(Narrow(-static_cast<Int128>(raw))); }

Currency operator+(Currency a, Currency b) {
  return Currency::FromRaw(Narrow(static_cast<Int128>(a.raw) + b.raw));
}

Currency operator-(Currency a, Currency b) {
  return Currency::FromRaw(Narrow(static_cast<Int128>(a.raw) - b.raw));
}

Currency operator*(Currency a, Currency b) {
  // The raw product carries the scale twice, so one factor is divided out: 15000 * 25000 / 10000 =
  // 37500, or 3.75.
  return Currency::FromRaw(Narrow(DivHalfEven(static_cast<Int128>(a.raw) * b.raw, Currency::kScale)));
}

Currency operator*(Currency a, int64_t b) {
  return Currency::FromRaw(Narrow(static_cast<Int128>(a.raw) * b));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw == 0) throw EVariantError("Division by zero");
  // Scaling the dividend first keeps four decimals: 1 / 3 is 10000 * 10000 / 30000, rounded to
  // 3333.
  return Currency::FromRaw(Narrow(DivHalfEven(static_cast<Int128>(a.raw) * Currency::kScale, b.raw)));
}

Currency operator/(Currency a, int64_t b) {
  if (b == 0) throw EVariantError("Division by zero");
  return Currency::FromRaw(Narrow(DivHalfEven(a.raw, b)));
}

}  // namespace vrx
