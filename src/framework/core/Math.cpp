/*
 * Turns doubles into integers without undefined casts: the value is first made integral by
 * RoundHalfEven, trunc, ceil or floor, then a saturating cast deals with NaN and range. MulDiv and
 * SameValue stand apart and work on their arguments directly. No state is kept.
 */
#include "framework/core/Math.h"

#include <cstdlib>

namespace vrx {

namespace {

constexpr double kTwo63 = 9223372036854775808.0;  // 2^63, the first double beyond int64

// v is already integral (or NaN/infinite): saturate into int64.
int64_t SaturateInt64(double v) {
  if (std::isnan(v)) return 0;
  // The int64 maximum has no exact double, so the test is against 2^63 itself; -2^63 is exact and
  // still castable.
  if (v >= kTwo63) return std::numeric_limits<int64_t>::max();
  if (v < -kTwo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

int SaturateInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Nearest integer with halves to even, independent of the floating-point rounding mode.
double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  double f = std::floor(v);
  double d = v - f;
  if (d > 0.5) return f + 1.0;
  if (d < 0.5) return f;
  // A tie goes to the even neighbour: -2.5 has floor -3, which is odd, so the result is -2.
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

}  // namespace

int64_t Round(double v) { return SaturateInt64(RoundHalfEven(v)); }
int64_t Trunc(double v) { return SaturateInt64(std::trunc(v)); }
int64_t Ceil(double v) { return SaturateInt64(std::ceil(v)); }
int64_t Floor(double v) { return SaturateInt64(std::floor(v)); }
int RoundToInt(double v) { return SaturateInt(RoundHalfEven(v)); }
int TruncToInt(double v) { return SaturateInt(std::trunc(v)); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t p = int64_t{a} * b;
  bool negative = (p < 0) != (c < 0);
  // |p| <= 2^62 and |c| <= 2^31, so these magnitudes fit unsigned 64-bit.
  uint64_t up = p < 0 ? uint64_t(0) - static_cast<uint64_t>(p) : static_cast<uint64_t>(p);
  uint64_t uc = c < 0 ? uint64_t(0) - static_cast<uint64_t>(int64_t{c}) : static_cast<uint64_t>(c);
  uint64_t q = up / uc;
  uint64_t r = up % uc;
  if (2 * r >= uc) ++q;  // halves away from zero
  if (negative) {
    // 2^31 is allowed here because its negation is the lowest int.
    if (q > uint64_t{1} << 31) return -1;
    return static_cast<int>(-static_cast<int64_t>(q));
  }
  if (q > static_cast<uint64_t>(std::numeric_limits<int>::max())) return -1;
  return static_cast<int>(q);
}

bool SameValue(double a, double b, double epsilon) {
  if (epsilon == 0.0) {
    double m = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance scales with the larger magnitude; two zeros fall back to 1e-12.
    epsilon = m * 1e-12;
    if (epsilon == 0.0) epsilon = 1e-12;
  }
  if (a > b) return a - b <= epsilon;
  return b - a <= epsilon;
}

}  // namespace vrx
