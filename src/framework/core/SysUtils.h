#pragma once
// Process-wide format settings and the text conversions that honour them: numbers, currency
// and date-times to text and back, and small string helpers.
//
// Every conversion has two forms: one reading the process-wide FormatSettings(), one taking an
// explicit TFormatSettings. Strings are UTF-8. Failing text-to-value conversions throw
// EConvertError with the offending text in the message ("'abc' is not a valid floating point
// value"); the Try* forms return false instead and leave the output untouched.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/Currency.h"
#include "framework/core/DateTime.h"

namespace vrx {

// The separators and formats number, money and date texts are written and read with.
struct TFormatSettings {
  // Position of CurrencyString for positive amounts: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  uint8_t CurrencyFormat = 0;
  // Layout of negative amounts, 0..15: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$",
  // 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $",
  // 14 "($ 1)", 15 "(1 $)".
  uint8_t NegCurrFormat = 0;
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  uint8_t CurrencyDecimals = 2;
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  std::string CurrencyString = "$";
  // Date and time patterns (FormatDateTime specifiers; letters in any case). In these patterns
  // '/' stands for DateSeparator and ':' for TimeSeparator.
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, MMMM d, yyyy";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string ShortTimeFormat = "h:mm AMPM";
  std::string LongTimeFormat = "h:mm:ss AMPM";
};

// The process-wide settings, changed in place by whoever needs to (the chart data table copies
// a record into them). Not synchronised: the framework runs on one user-interface thread.
TFormatSettings& FormatSettings();
// The defaults above (US English); ResetFormatSettings puts them back into FormatSettings().
TFormatSettings DefaultFormatSettings();
void ResetFormatSettings();

// ---- Numbers to text ----

enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Every conversion of a double first rounds its exact binary value once to the precision's
// significant digits (an exact decimal halfway case away from zero); decimals and pictures
// then round those digits.
//
// General format with 15 significant digits: trailing zeros dropped, the decimal separator only
// when there is a fraction, fixed notation while the integer part has at most 15 digits and
// |v| >= 0.00001, scientific otherwise ("1E15", "1.5E-7"). NaN "NAN", +inf "INF", -inf "-INF";
// -0.0 prints "0".
std::string FloatToStr(double v);
std::string FloatToStr(double v, const TFormatSettings& fs);

// precision: significant digits (1..17, clamped); digits by format:
//   ffGeneral  shortest of fixed/scientific as FloatToStr; digits = minimum exponent digits (0..4)
//   ffExponent "d.dddE+ddd" with precision digits; digits = minimum exponent digits (0..4)
//   ffFixed    digits decimals (0..18); scientific (general) when the integer part has more
//              than precision digits
//   ffNumber   as ffFixed with thousand separators
//   ffCurrency digits decimals, thousand separators, CurrencyString placed by CurrencyFormat /
//              NegCurrFormat
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);

// Picture formats: up to three sections "positive;negative;zero". In a section: 0 a digit
// always shown, # a digit shown when significant, . the decimal separator (first one), , anywhere
// between the digit placeholders groups thousands, E+ E- e+ e- switch to scientific with the
// following 0s as minimum exponent digits, 'text' and "text" literal; other characters are copied
// before or after the number as they stand. The negative section prints the magnitude (its own
// text marks the sign); without one, a minus is put before the first section's text. An empty
// format is FloatToStr.
std::string FormatFloat(std::string_view format, double v);
std::string FormatFloat(std::string_view format, double v, const TFormatSettings& fs);

// Exact text of a currency in general format: up to four decimals, trailing zeros dropped.
std::string CurrToStr(Currency v);
std::string CurrToStr(Currency v, const TFormatSettings& fs);
// As FloatToStrF with precision 19, formatted exactly from the fixed-point value.
std::string CurrToStrF(Currency v, TFloatFormat format, int digits);
std::string CurrToStrF(Currency v, TFloatFormat format, int digits, const TFormatSettings& fs);

std::string IntToStr(int v);
std::string IntToStr(long v);
std::string IntToStr(long long v);

// ---- Text to numbers ----

// Optional blanks around, optional sign, digits with at most one DecimalSeparator, optional
// exponent ("1.5E-7", "2e3"); also "NAN", "INF", "-INF" (any case). No thousand separators.
// Values beyond the double range fail; values below it read as 0.
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& out);
bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs);

// Same grammar as StrToFloat (no NAN/INF), read exactly and rounded to four decimals with
// halves to even.
Currency StrToCurr(std::string_view s);
Currency StrToCurr(std::string_view s, const TFormatSettings& fs);
bool TryStrToCurr(std::string_view s, Currency& out);
bool TryStrToCurr(std::string_view s, Currency& out, const TFormatSettings& fs);

// Optional blanks around, optional sign, decimal digits or hexadecimal with '$' or "0x".
int StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
bool TryStrToInt(std::string_view s, int& out);
bool TryStrToInt64(std::string_view s, int64_t& out);
int StrToIntDef(std::string_view s, int def);

// ---- Date-times to text ----

// Specifiers (any case): c (short date, then long time unless the time is 0), d dd ddd dddd
// ddddd (short date) dddddd (long date), m mm mmm mmmm (minutes right after h/hh, months
// otherwise), yy yyyy, h hh, n nn, s ss, z zzz, t (short time), tt (long time), am/pm a/p ampm
// (switch h to the 12-hour clock; ampm uses TimeAMString/TimePMString), / (DateSeparator),
// : (TimeSeparator), 'quoted' and "quoted" text; any other character is copied.
std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs);
// ShortDateFormat + ' ' + LongTimeFormat; the date alone when the time part is 0, the time alone
// when the date part is 0 and the time is not.
std::string DateTimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs);
std::string DateToStr(TDateTime dt);  // ShortDateFormat
std::string DateToStr(TDateTime dt, const TFormatSettings& fs);
std::string TimeToStr(TDateTime dt);  // LongTimeFormat
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs);

// ---- Text to date-times ----

// A date: up to three numbers separated by DateSeparator, ordered as ShortDateFormat orders
// day, month and year; two numbers take the current year; a year below 100 is placed in the
// century window of 50 years around now. A time: h[:n[:s[.z]]] separated by TimeSeparator, with
// an optional TimeAMString/TimePMString (or AM/PM) suffix. StrToDateTime takes a date followed
// by an optional time, or a time alone (date part 0).
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToDateTime(std::string_view s, TDateTime& out);
bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs);
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
bool TryStrToDate(std::string_view s, TDateTime& out);
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs);
TDateTime StrToTime(std::string_view s);
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToTime(std::string_view s, TDateTime& out);
bool TryStrToTime(std::string_view s, TDateTime& out, const TFormatSettings& fs);

// ---- Booleans ----

// "True"/"False" (UseBoolStrs) or "-1"/"0", as the framework writes them.
std::string BoolToStr(bool b, bool use_bool_strs = false);
// "True"/"False" in any case, or a number (non-zero is true).
bool StrToBool(std::string_view s);
bool TryStrToBool(std::string_view s, bool& out);

// ---- Strings ----

// Trim drops leading and trailing characters <= ' ' (control characters and blanks).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// Text a message quotes from input: control bytes (below 0x20, and 0x7F) written as \t, \n,
// \r or \xNN, so that no message is cut at a NUL or carries terminal commands; other bytes
// (UTF-8 sequences included) pass unchanged.
std::string EscapeControlChars(std::string_view s);
// ASCII letters only; other bytes (UTF-8 sequences included) pass unchanged.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Case-insensitive (ASCII) comparison: < 0, 0, > 0; and equality.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Byte-wise comparison: < 0, 0, > 0.
int CompareStr(std::string_view a, std::string_view b);
// 'text' with every ' doubled.
std::string QuotedStr(std::string_view s);

}  // namespace vrx
