#pragma once
// Rounding words of the framework and saturating conversions for drawing.
//
// Round is to the nearest integer with halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
// 2.5 -> 2, -2.5 -> -2); Trunc drops the fraction toward zero. Casting NaN or 1e300 to an
// integer is undefined behaviour in C++, so every conversion here is total: NaN maps to 0 and
// values beyond the target range saturate at its ends.
#include <cmath>
#include <cstdint>
#include <limits>

namespace vrx {

// Halves to even, saturating at the int64 range; NaN -> 0.
int64_t Round(double v);
// Toward zero, saturating at the int64 range; NaN -> 0.
int64_t Trunc(double v);
// The fraction part, with the sign of v (Frac(-1.25) = -0.25).
inline double Frac(double v) { return v - std::trunc(v); }
// Smallest integer >= v and largest integer <= v, saturating; NaN -> 0.
int64_t Ceil(double v);
int64_t Floor(double v);

// The same into the int range, for pixel coordinates.
int RoundToInt(double v);
int TruncToInt(double v);
// Clamps a wide integer into the int range.
constexpr int ClampToInt(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}
// Truncates toward zero into the int range (same as TruncToInt); NaN -> 0.
inline int ClampToInt(double v) { return TruncToInt(v); }

// int arithmetic that saturates at the int range instead of overflowing.
constexpr int SaturatingAdd(int a, int b) { return ClampToInt(int64_t{a} + b); }
constexpr int SaturatingSub(int a, int b) { return ClampToInt(int64_t{a} - b); }
constexpr int SaturatingMul(int a, int b) { return ClampToInt(int64_t{a} * b); }

// a * b / c with a 64-bit intermediate, rounded to the nearest with halves away from zero
// (as the desktop platform's MulDiv); -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

template <typename T>
constexpr T Min(T a, T b) {
  return b < a ? b : a;
}
template <typename T>
constexpr T Max(T a, T b) {
  return a < b ? b : a;
}
// v limited to lo..hi (lo wins when lo > hi).
template <typename T>
constexpr T EnsureRange(T v, T lo, T hi) {
  return v > hi ? (v < lo ? lo : hi) : (v < lo ? lo : v);
}

inline bool IsNan(double v) { return std::isnan(v); }
inline bool IsInfinite(double v) { return std::isinf(v); }
// Equal within epsilon; epsilon 0 picks one from the magnitudes (about 15 significant digits).
bool SameValue(double a, double b, double epsilon = 0.0);

}  // namespace vrx
