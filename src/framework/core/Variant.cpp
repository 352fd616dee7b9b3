/*
 * Converts, calculates with and compares values held in a std::variant. The conversions switch on
 * the index of the stored alternative, so the kind enum, the table in VarType and the index
 * literals in the header must keep the order of the storage's alternatives. The four binary
 * operators go through Arithmetic, which settles null and text first, turns the operands into
 * numeric kinds and then picks date, double, currency or integer rules. Compare has its own ladder
 * of cases and uses the same conversions, but weighs integers and currency exactly rather than as
 * doubles. Failures leave as exceptions.
 */
#include "framework/core/Variant.h"

// GCC 12 with the address sanitizer reports the string member of an inactive std::variant
// alternative as "maybe uninitialized" once the comparisons are inlined; it never is read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cmath>
#include <limits>

#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx {

// Index of each kind in the storage.
enum Kind : size_t { kEmpty, kNull, kBool, kInt32, kInt64, kDouble, kCurrency, kDate, kString };

// Variant befriends this struct, which lets the helpers in the unnamed namespaces read the private
// storage without being friends themselves. The reference points into v and lives no longer than v
// does.
struct VariantAccess {
  static const auto& Storage(const Variant& v) { return v.v_; }
};

namespace {

// __extension__ keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef __int128 Int128;

size_t KindOf(const Variant& v) { return VariantAccess::Storage(v).index(); }

// T must be the alternative v holds now: get_if gives nullptr for another one, and it is
// dereferenced unchecked. Callers look at the index first.
template <typename T>
const T& Get(const Variant& v) {
  return *std::get_if<T>(&VariantAccess::Storage(v));
}

// Being noreturn, it can end a switch in a function that returns a value without a return after
// it.
[[noreturn]] void CannotConvert(const Variant& v, TVarType to) {
  throw EVariantError("Could not convert variant of type (" + VarTypeName(v.VarType()) + ") into type (" +
                      VarTypeName(to) + ")");
}

[[noreturn]] void Overflow() {
  throw EVariantError("Variant overflow: the value does not fit the target type");
}
[[noreturn]] void DivisionByZero() { throw EVariantError("Division by zero"); }

// A finite double rounded halves to even into int64, or EVariantError.
int64_t DoubleToInt64(double d) {
  if (!std::isfinite(d)) Overflow();
  // floor leaves frac in [0, 1) for negative values too, so one rule serves both signs. 2.5 gives
  // f = 2, a tie with f even, so 2; 3.5 gives 4; -2.5 gives f = -3, which is odd, so -2.
  double f = std::floor(d);
  double frac = d - f;
  double r = frac > 0.5 ? f + 1.0 : (frac < 0.5 ? f : (std::fmod(f, 2.0) == 0.0 ? f : f + 1.0));
  // The upper bound is 2^63 itself and excluded, because the largest int64 has no exact double.
  // The test must come before the cast, which is undefined for a value out of range.
  if (!(r < 9223372036854775808.0 && r >= -9223372036854775808.0)) Overflow();
  return static_cast<int64_t>(r);
}

// Rounds halves to even in integers alone, so no digit is lost through a double. With a scale of
// 10000, raw 25000 gives q = 2 and a tie, and stays 2; raw 35000 gives 4.
int64_t CurrencyToInt64(Currency c) {
  int64_t q = c.raw / Currency::kScale;
  int64_t r = c.raw % Currency::kScale;
  int64_t ar = r < 0 ? -r : r;
  // The direction comes from raw, not from q, since q has lost the sign when it is 0: raw -6000
  // has q = 0 and must become -1.
  if (ar * 2 > Currency::kScale || (ar * 2 == Currency::kScale && q % 2 != 0)) q += c.raw < 0 ? -1 : 1;
  return q;
}

// Includes date-times, unlike Variant::IsNumeric, because Compare ranks them as numbers.
bool IsNumericKind(size_t k) {
  return k == kBool || k == kInt32 || k == kInt64 || k == kDouble || k == kCurrency || k == kDate;
}

}  // namespace

std::string VarTypeName(TVarType t) {
  switch (t) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varInteger:
      return "Integer";
    case varDouble:
      return "Double";
    case varCurrency:
      return "Currency";
    case varDate:
      return "Date";
    case varBoolean:
      return "Boolean";
    case varInt64:
      return "Int64";
    case varString:
      return "String";
  }
  // TVarType has a fixed underlying type, so a value that matches no enumerator can legally arrive
  // here.
  return "Unknown";
}

// Gives the integer constructor template in the header a way to the Overflow helper, which is
// local to this source.
void Variant::ThrowOverflow() { Overflow(); }

TVarType Variant::VarType() const {
  // Indexed by the storage index, so the entries follow the order of the alternatives, not that of
  // the codes.
  static constexpr TVarType kTypes[] = {varEmpty,  varNull,     varBoolean, varInteger, varInt64,
                                        varDouble, varCurrency, varDate,    varString};
  return kTypes[v_.index()];
}

bool Variant::IsOrdinal() const {
  size_t k = v_.index();
  return k == kBool || k == kInt32 || k == kInt64;
}

bool Variant::IsFloat() const {
  size_t k = v_.index();
  return k == kDouble || k == kCurrency;
}

double Variant::ToDouble() const {
  switch (v_.index()) {
    case kEmpty:
      return 0.0;
    case kBool:
      return Get<bool>(*this) ? -1.0 : 0.0;
    case kInt32:
      return Get<int32_t>(*this);
    case kInt64:
      // Beyond 2^53 neighbouring integers can fall on the same double.
      return static_cast<double>(Get<int64_t>(*this));
    case kDouble:
      return Get<double>(*this);
    case kCurrency:
      return Get<Currency>(*this).ToDouble();
    case kDate:
      return Get<TDateTime>(*this).value;
    case kString:
      return StrToFloat(Get<std::string>(*this));
    default:
      CannotConvert(*this, varDouble);
  }
}

int64_t Variant::ToInt64() const {
  switch (v_.index()) {
    case kEmpty:
      return 0;
    case kBool:
      return Get<bool>(*this) ? -1 : 0;
    case kInt32:
      return Get<int32_t>(*this);
    case kInt64:
      return Get<int64_t>(*this);
    case kDouble:
      return DoubleToInt64(Get<double>(*this));
    case kCurrency:
      return CurrencyToInt64(Get<Currency>(*this));
    case kDate:
      return DoubleToInt64(Get<TDateTime>(*this).value);
    case kString: {
      int64_t i;
      // The integer reading goes first to keep all digits: "9007199254740993" would lose its last
      // one as a double. Text such as "2.5" takes the second way and is rounded to 2.
      if (TryStrToInt64(Get<std::string>(*this), i)) return i;
      return DoubleToInt64(StrToFloat(Get<std::string>(*this)));
    }
    default:
      CannotConvert(*this, varInt64);
  }
}

int32_t Variant::ToInteger() const {
  // ToInt64 would reject null as well, but its message would name Int64 as the target.
  if (IsNull()) CannotConvert(*this, varInteger);
  int64_t v = ToInt64();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Overflow();
  return static_cast<int32_t>(v);
}

Currency Variant::ToCurrency() const {
  switch (v_.index()) {
    case kEmpty:
      return Currency();
    case kBool:
    case kInt32:
    case kInt64:
      // Integers skip the double, which could not hold large ones exactly; true becomes -1 here.
      return Currency::FromInt64(ToInt64());
    case kDouble:
      return Currency::FromDouble(Get<double>(*this));
    case kCurrency:
      return Get<Currency>(*this);
    case kDate:
      return Currency::FromDouble(Get<TDateTime>(*this).value);
    case kString:
      return StrToCurr(Get<std::string>(*this));
    default:
      CannotConvert(*this, varCurrency);
  }
}

TDateTime Variant::ToDateTime() const {
  switch (v_.index()) {
    case kDate:
      return Get<TDateTime>(*this);
    case kString: {
      const std::string& s = Get<std::string>(*this);
      TDateTime dt;
      // A date reading wins over a numeric one; text that is a plain number is then taken as the
      // date-time's raw value.
      if (TryStrToDateTime(s, dt)) return dt;
      double d;
      if (TryStrToFloat(s, d)) return TDateTime(d);
      throw EConvertError("'" + EscapeControlChars(s) + "' is not a valid date and time");
    }
    case kNull:
      CannotConvert(*this, varDate);
    default:
      return TDateTime(ToDouble());
  }
}

bool Variant::ToBoolean() const {
  switch (v_.index()) {
    case kEmpty:
      return false;
    case kBool:
      return Get<bool>(*this);
    case kInt32:
      return Get<int32_t>(*this) != 0;
    case kInt64:
      return Get<int64_t>(*this) != 0;
    case kDouble:
      // NaN differs from 0.0 and therefore converts to true.
      return Get<double>(*this) != 0.0;
    case kCurrency:
      return Get<Currency>(*this).raw != 0;
    case kDate:
      return Get<TDateTime>(*this).value != 0.0;
    case kString:
      return StrToBool(Get<std::string>(*this));
    default:
      CannotConvert(*this, varBoolean);
  }
}

std::string Variant::ToString() const {
  switch (v_.index()) {
    case kBool:
      return BoolToStr(Get<bool>(*this), true);
    case kInt32:
      return IntToStr(Get<int32_t>(*this));
    case kInt64:
      return IntToStr(Get<int64_t>(*this));
    case kDouble:
      return FloatToStr(Get<double>(*this));
    case kCurrency:
      return CurrToStr(Get<Currency>(*this));
    case kDate:
      return DateTimeToStr(Get<TDateTime>(*this));
    case kString:
      return Get<std::string>(*this);
    default:
      return std::string();  // empty and null
  }
}

Variant Variant::AsType(TVarType t) const {
  switch (t) {
    case varEmpty:
      return Variant();
    case varNull:
      return Variant::Null();
    case varInteger:
      return Variant(ToInteger());
    case varInt64:
      return Variant(ToInt64());
    case varDouble:
      return Variant(ToDouble());
    case varCurrency:
      return Variant(ToCurrency());
    case varDate:
      return Variant(ToDateTime());
    case varBoolean:
      return Variant(ToBoolean());
    case varString:
      // ToString turns null into "" without complaint, so the strict conversion has to refuse it
      // first.
      if (IsNull()) CannotConvert(*this, varString);
      return Variant(ToString());
  }
  CannotConvert(*this, t);
}

// Compares the index, then the value with its own ==, so a stored NaN is not identical even to
// itself.
bool Variant::Identical(const Variant& other) const { return v_ == other.v_; }

// ---------------------------------------------------------------------------------------------
// Arithmetic

namespace {

enum class Op { kAdd, kSub, kMul, kDiv };

// Empty and boolean become integers, strings doubles; other kinds stay.
Variant NumericOperand(const Variant& v) {
  switch (KindOf(v)) {
    case kEmpty:
      return Variant(0);
    case kBool:
      return Variant(Get<bool>(v) ? -1 : 0);
    case kString:
      return Variant(StrToFloat(Get<std::string>(v)));
    default:
      return v;
  }
}

double DoubleOp(Op op, double a, double b) {
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      // Also catches -0.0. Without the test, IEEE division would quietly give an infinity or NaN.
      if (b == 0.0) DivisionByZero();
      return a / b;
  }
  return 0.0;
}

// Works in 64 bits and narrows at the end unless wide is set. 2147483647 + 1 gives 2147483648,
// which does not fit 32 bits and stays an int64; with wide set, even 1 + 1 stays an int64.
Variant IntegerOp(Op op, int64_t a, int64_t b, bool wide) {
  int64_t r = 0;
  bool overflow = false;
  switch (op) {
    case Op::kAdd:
      overflow = __builtin_add_overflow(a, b, &r);
      break;
    case Op::kSub:
      overflow = __builtin_sub_overflow(a, b, &r);
      break;
    case Op::kMul:
      overflow = __builtin_mul_overflow(a, b, &r);
      break;
    case Op::kDiv:
      if (b == 0) DivisionByZero();
      // Dividing as doubles gives 7 / 2 = 3.5 and avoids the one int64 quotient that overflows,
      // the minimum divided by -1.
      return Variant(static_cast<double>(a) / static_cast<double>(b));
  }
  if (overflow) Overflow();
  if (!wide && r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
    return Variant(static_cast<int32_t>(r));
  return Variant(r);
}

Currency ToCurrencyOperand(const Variant& v) {
  if (KindOf(v) == kCurrency) return Get<Currency>(v);
  return Currency::FromInt64(v.ToInt64());
}

Variant Arithmetic(Op op, const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (op == Op::kAdd) {
    // An empty operand counts as text just when the other side is a string. "2" + "3" is "23",
    // whereas "2" + 3 fails this test and becomes the double 5.
    bool as = a.IsStr() || (a.IsEmpty() && b.IsStr());
    bool bs = b.IsStr() || (b.IsEmpty() && a.IsStr());
    if (as && bs) return Variant(a.ToString() + b.ToString());
  }
  // From here on the kinds are int32, int64, double, currency or date. The tests below run in
  // order of precedence: date beats double, double beats currency, and currency beats integers.
  Variant x = NumericOperand(a);
  Variant y = NumericOperand(b);
  size_t kx = KindOf(x), ky = KindOf(y);
  if (kx == kDate || ky == kDate) {
    double r = DoubleOp(op, x.ToDouble(), y.ToDouble());
    // A number minus a date is still a date; a difference loses the date kind when both sides are
    // dates.
    bool date_result = (op == Op::kAdd) || (op == Op::kSub && !(kx == kDate && ky == kDate));
    return date_result ? Variant(TDateTime(r)) : Variant(r);
  }
  if (kx == kDouble || ky == kDouble) return Variant(DoubleOp(op, x.ToDouble(), y.ToDouble()));
  if (kx == kCurrency || ky == kCurrency) {
    Currency cx = ToCurrencyOperand(x), cy = ToCurrencyOperand(y);
    switch (op) {
      case Op::kAdd:
        return Variant(cx + cy);
      case Op::kSub:
        return Variant(cx - cy);
      case Op::kMul:
        return Variant(cx * cy);
      case Op::kDiv:
        return Variant(cx / cy);
    }
  }
  // Judged after NumericOperand, so empty and boolean operands count as 32-bit.
  bool wide = kx == kInt64 || ky == kInt64;
  return IntegerOp(op, x.ToInt64(), y.ToInt64(), wide);
}

}  // namespace

Variant operator+(const Variant& a, const Variant& b) { return Arithmetic(Op::kAdd, a, b); }
Variant operator-(const Variant& a, const Variant& b) { return Arithmetic(Op::kSub, a, b); }
Variant operator*(const Variant& a, const Variant& b) { return Arithmetic(Op::kMul, a, b); }
Variant operator/(const Variant& a, const Variant& b) { return Arithmetic(Op::kDiv, a, b); }

// Doubles, currency and dates are negated directly, which for 0.0 gives -0.0 where 0 - 0.0 would
// not. The rest is subtracted from 0: the smallest int32 grows to an int64, true becomes 1, and a
// string becomes a double or throws.
Variant Variant::operator-() const {
  switch (v_.index()) {
    case kNull:
      return *this;
    case kDouble:
      return Variant(-Get<double>(*this));
    case kCurrency:
      return Variant(-Get<Currency>(*this));
    case kDate:
      return Variant(TDateTime(-Get<TDateTime>(*this).value));
    default:
      return Arithmetic(Op::kSub, Variant(0), *this);
  }
}

// ---------------------------------------------------------------------------------------------
// Comparison

namespace {

// Reads the sign alone, as the size of a text comparison's result carries no meaning here.
std::partial_ordering Order(int c) {
  return c < 0 ? std::partial_ordering::less
               : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

// Exact value in ten-thousandths, for integers, booleans and currency.
Int128 Scaled(const Variant& v) {
  if (KindOf(v) == kCurrency) return Get<Currency>(v).raw;
  // An int64 times the scale can pass 64 bits, hence the wide type. Integer 2 becomes 20000 and so
  // equals a currency with raw 20000.
  return static_cast<Int128>(v.ToInt64()) * Currency::kScale;
}

std::partial_ordering CompareNumbers(const Variant& a, const Variant& b) {
  size_t ka = KindOf(a), kb = KindOf(b);
  // One double or date makes the whole comparison a double one, where large integers may be
  // rounded and NaN yields unordered. Otherwise 9007199254740993 and 9007199254740992 stay
  // distinct.
  bool inexact = ka == kDouble || ka == kDate || kb == kDouble || kb == kDate;
  if (!inexact) {
    Int128 x = Scaled(a), y = Scaled(b);
    return x < y ? std::partial_ordering::less
                 : (x > y ? std::partial_ordering::greater : std::partial_ordering::equivalent);
  }
  return a.ToDouble() <=> b.ToDouble();
}

}  // namespace

std::partial_ordering Compare(const Variant& a, const Variant& b) {
  size_t ka = KindOf(a), kb = KindOf(b);
  // Null must be settled first, as the numeric conversions further down throw on it.
  if (ka == kNull || kb == kNull) {
    if (ka == kb) return std::partial_ordering::equivalent;
    return ka == kNull ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  if (ka == kEmpty && kb == kEmpty) return std::partial_ordering::equivalent;
  // Empty counts as "" beside a string and as 0 beside anything else.
  if (ka == kEmpty && kb == kString) return Order(CompareStr(std::string_view(), Get<std::string>(b)));
  if (kb == kEmpty && ka == kString) return Order(CompareStr(Get<std::string>(a), std::string_view()));
  // Recurses once at most: both-empty was handled above, so the new pair contains no empty value.
  if (ka == kEmpty) return Compare(Variant(0), b);
  if (kb == kEmpty) return Compare(a, Variant(0));
  if (ka == kString && kb == kString) return Order(CompareStr(Get<std::string>(a), Get<std::string>(b)));
  if (ka == kString || kb == kString) {
    const Variant& s = ka == kString ? a : b;
    const Variant& n = ka == kString ? b : a;
    double d;
    std::partial_ordering r = std::partial_ordering::unordered;
    if (TryStrToFloat(Get<std::string>(s), d)) {
      // "10" against 9 is greater here, though as text it would be less. A boolean takes part as
      // -1 or 0, so "-1" equals true.
      r = d <=> n.ToDouble();
    } else {
      r = Order(CompareStr(Get<std::string>(s), n.ToString()));
    }
    if (ka == kString) return r;
    // r was worked out as string against number; with the number on the left, less and greater
    // swap, while equivalent and unordered stay as they are.
    return 0 <=> r;  // reversed
  }
  if (IsNumericKind(ka) && IsNumericKind(kb)) return CompareNumbers(a, b);
  return std::partial_ordering::unordered;
}

}  // namespace vrx
