#pragma once
// How a chart writes a number for a reader: the value axis's labels, the value labels of the
// data, the share of a slice. A format is parsed once from a short pattern (docs/number-formats.md):
//
//   pattern := field | prefix "{" field "}" suffix
//   field   := any of these, each at most once, in any order (none: the plain number):
//                ","     thousands grouped: 2,100,000
//                ".N"    N decimals (0 .. 15), trailing zeros kept: 2.50
//                ".*"    automatic decimals (the same as giving none)
//                "s"     SI suffix: k (10^3), M (10^6), G (10^9), T (10^12): 2.1G
//                "%"     percent: the value times 100, followed by " %": 31 %
//                "L"     the process's separators (FormatSettings()) in place of "." and ","
//   prefix, suffix: text written before and after the number ("{{" and "}}" write braces)
//
// So "${,.2}" writes 1234.5 as $1,234.50, "{s} t" writes 2500000 as 2.5M t, and ",s" alone is
// a field. A minus goes before the prefix (-$5). The empty pattern is the empty format: a
// caller then writes its texts as it always has.
//
// Automatic decimals are what the caller says a number needs: a value axis passes those
// that show every tick of its scale exactly (AxisLabelDecimals), so no two ticks read the
// same; trailing zeros are dropped. A value on its own shows 15 significant digits (plain),
// or 3 (SI, percent: those are for reading at a glance). Beyond 10^15 and below 10^-5 (and
// not 0) a number is written in the scientific form of the framework's general format, 1.5E300.
#include <cstdint>
#include <string>
#include <string_view>

namespace vrx {

// A number format from a short pattern (",.2", "s", "%"): how labels write numbers.
class TVRXNumberFormat {
 public:
  enum TKind : uint8_t { nkPlain, nkSI, nkPercent };

  // The empty format.
  TVRXNumberFormat() = default;
  // Parses `pattern`; EConvertError naming it and what is wrong where it is no pattern.
  explicit TVRXNumberFormat(std::string_view pattern);
  // The same without an exception: false (and `error`, where given, says why) for no pattern.
  static bool TryParse(std::string_view pattern, TVRXNumberFormat& out, std::string* error = nullptr);

  bool Empty() const { return pattern_.empty(); }
  const std::string& Pattern() const { return pattern_; }
  TKind Kind() const { return kind_; }
  bool Thousands() const { return thousands_; }
  // Fixed decimals, or -1 for automatic ones.
  int Decimals() const { return decimals_; }
  bool SystemSeparators() const { return system_; }
  const std::string& Prefix() const { return prefix_; }
  const std::string& Suffix() const { return suffix_; }

  // `value` when `decimals` decimals of its own unit show it exactly (automatic decimals; a
  // format of fixed decimals uses its own). The empty format writes FormatAxisValue's text.
  std::string Format(double value, int decimals) const;
  // A value on its own (a value label). The empty format writes FloatToStr's text.
  std::string FormatValue(double value) const;
  // A share of a whole, 0.31 of it: always as percent ("31 %"), with the decimals,
  // separators, prefix and suffix of this format (the empty format: as "{%}").
  std::string FormatShare(double fraction) const;
  // A share as a slice's label writes it: the per cent as FloatToStrF's fixed text with
  // `decimals` decimals (0 .. 15; the round charts' ShareDecimals), trailing zeros kept, and
  // " %" ("12.500 %"). The empty format writes it in the process's separators, as it always
  // was; another format in its own separators (`L`, `,`), with its ".N" in place of
  // `decimals`, between its prefix and suffix. The kind does not matter: a share is a percent.
  std::string FormatShare(double fraction, int decimals) const;

  friend bool operator==(const TVRXNumberFormat& a, const TVRXNumberFormat& b) {
    return a.pattern_ == b.pattern_;
  }

 private:
  // The number alone: `shown` already in percent where that is the kind; `decimals` in its
  // unit, or -1 for a lone value's automatic ones.
  std::string Write(double shown, int decimals, TKind kind) const;

  std::string pattern_;
  std::string prefix_, suffix_;
  TKind kind_ = nkPlain;
  bool thousands_ = false;
  bool system_ = false;
  int decimals_ = -1;
};

}  // namespace vrx
