#pragma once
// The framework's variant: a value of one of a few kinds, with the framework's conversions,
// arithmetic and comparison.
//
// Kinds: empty (unassigned), null, boolean, integer (32-bit), 64-bit integer, double, currency,
// date-time and string (UTF-8).
//
// Conversions (To*):
//   empty      -> 0, false, "" (and date 0)
//   null       -> "" as text; any other conversion throws EVariantError
//   boolean    -> true is -1 and false 0 as a number; text "True"/"False"
//   numbers    -> each other (integers from doubles/currency round halves to even; a value
//                 outside the target range throws EVariantError); text by FloatToStr (double),
//                 CurrToStr (currency), IntToStr; a date-time by DateTimeToStr
//   string     -> a number through StrToFloat (integers: StrToInt64 first), a date-time through
//                 StrToDateTime, a boolean through StrToBool; text that does not parse throws
//                 EConvertError
//
// Arithmetic (+ - * /):
//   - null on either side gives null; empty counts as integer 0 (or "" beside a string for +),
//     empty op empty gives integer 0
//   - string + string concatenates; otherwise a string operand converts to a double
//     (EConvertError when it is no number); a boolean counts as an integer (-1 / 0)
//   - integer op integer stays integer, growing to 64-bit when the result needs it; an
//     operand of 64-bit integer makes the result 64-bit; beyond 64 bits: EVariantError
//   - integer op currency -> currency; double op currency -> double; integer op double -> double
//   - date +/- number -> date; date - date -> double; date + date -> date; * and / with a date
//     -> double
//   - / of two integers gives a double; / with currency and an integer or currency gives
//     currency; dividing by zero throws EVariantError
//
// Comparison (== != < > <= >= and Compare):
//   - both sides numeric (boolean, integers, double, currency, date-time): numerically
//   - a string against a number: numerically when the string reads as a number (StrToFloat),
//     by text otherwise (the number's text against the string)
//   - two strings: by bytes (case-sensitive)
//   - null equals null and orders below everything else; empty equals empty, and against
//     anything else counts as 0 (beside a number) or "" (beside a string)
//   - NaN is unordered: every operator but != is false
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "framework/core/Currency.h"
#include "framework/core/DateTime.h"

namespace vrx {

// The framework's kind codes.
enum TVarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varInteger = 0x0003,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varBoolean = 0x000B,
  varInt64 = 0x0014,
  varString = 0x0100,
};

// Name of a kind as the framework's messages show it ("Double", "Null", "String", ...).
std::string VarTypeName(TVarType t);

// A value of one of a few kinds (empty, null, numbers, currency, date, string), converted.
class Variant {
 public:
  // Empty (unassigned).
  Variant() = default;
  Variant(bool v) : v_(v) {}
  // Signed integers of up to 32 bits and unsigned ones that fit are integers; wider types are
  // 64-bit integers (an unsigned value beyond the int64 range throws EVariantError).
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Variant(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      v_ = static_cast<int32_t>(v);
    } else if constexpr (!std::is_signed_v<T> && sizeof(T) < 4) {
      v_ = static_cast<int32_t>(v);
    } else if constexpr (!std::is_signed_v<T> && sizeof(T) == 4) {
      if (v <= 0x7FFFFFFFu) {
        v_ = static_cast<int32_t>(v);
      } else {
        v_ = static_cast<int64_t>(v);
      }
    } else if constexpr (std::is_signed_v<T>) {
      v_ = static_cast<int64_t>(v);
    } else {
      if (v > static_cast<T>(INT64_MAX)) ThrowOverflow();
      v_ = static_cast<int64_t>(v);
    }
  }
  Variant(char) = delete;  // a character is no number here: pass a string
  Variant(double v) : v_(v) {}
  Variant(float v) : v_(static_cast<double>(v)) {}
  Variant(Currency v) : v_(v) {}
  Variant(TDateTime v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v ? v : "")) {}

  static Variant Null() {
    Variant r;
    r.v_ = NullTag{};
    return r;
  }
  static Variant Empty() { return Variant(); }

  TVarType VarType() const;
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNull() const { return v_.index() == 1; }
  // Boolean, integer or 64-bit integer.
  bool IsOrdinal() const;
  // Double or currency.
  bool IsFloat() const;
  // Ordinal or float (a date-time is neither, as in the framework).
  bool IsNumeric() const { return IsOrdinal() || IsFloat(); }
  bool IsStr() const { return v_.index() == 8; }
  bool IsDate() const { return v_.index() == 7; }

  double ToDouble() const;
  int32_t ToInteger() const;
  int64_t ToInt64() const;
  Currency ToCurrency() const;
  TDateTime ToDateTime() const;
  bool ToBoolean() const;
  // Text with the process-wide format settings.
  std::string ToString() const;
  // The value converted to another kind (varEmpty and varNull give those values).
  Variant AsType(TVarType t) const;

  // Direct access to the stored value; nullptr when the kind differs.
  const std::string* StringPtr() const { return std::get_if<std::string>(&v_); }
  // A double stored as such (not a date-time or currency); loops over large tables read it
  // without a call.
  const double* DoublePtr() const { return std::get_if<double>(&v_); }

  Variant operator-() const;
  friend Variant operator+(const Variant& a, const Variant& b);
  friend Variant operator-(const Variant& a, const Variant& b);
  friend Variant operator*(const Variant& a, const Variant& b);
  friend Variant operator/(const Variant& a, const Variant& b);
  Variant& operator+=(const Variant& b) { return *this = *this + b; }
  Variant& operator-=(const Variant& b) { return *this = *this - b; }
  Variant& operator*=(const Variant& b) { return *this = *this * b; }
  Variant& operator/=(const Variant& b) { return *this = *this / b; }

  // The framework's comparison (rules above).
  friend std::partial_ordering Compare(const Variant& a, const Variant& b);
  friend bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == 0; }
  friend std::partial_ordering operator<=>(const Variant& a, const Variant& b) { return Compare(a, b); }
  // Same kind and same stored value (1 and 1.0 differ; "a" and "a" are the same).
  bool Identical(const Variant& other) const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  [[noreturn]] static void ThrowOverflow();
  friend struct VariantAccess;
  std::variant<std::monostate, NullTag, bool, int32_t, int64_t, double, Currency, TDateTime, std::string> v_;
};

// The framework's free helpers.
inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool VarIsNumeric(const Variant& v) { return v.IsNumeric(); }
inline TVarType VarType(const Variant& v) { return v.VarType(); }
inline Variant VarAsType(const Variant& v, TVarType t) { return v.AsType(t); }
// Text of a variant; null and empty give "".
inline std::string VarToStr(const Variant& v) { return v.ToString(); }

}  // namespace vrx
