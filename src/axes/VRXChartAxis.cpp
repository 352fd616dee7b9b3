/*
 * Holds the behaviour of a chart's two axes: their guarded settings, the value range and its
 * automatic rounding, the texts of value labels, and the two ways an axis is stored. A setter
 * compares, stores, raises the changed flag and then asks the owner for a repaint, while loaders
 * and Assign write fields directly and so skip the checks between limits. Form streams go through
 * the published property tables, and XML goes through SaveValues and LoadStateFromElement, where
 * each derived class calls the base part first. Rounding, decimals and percentage ticks are plain
 * functions without shared state; SetAutoScale uses the rounding to derive maximum, minimum and
 * major step together.
 */
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Font.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

namespace {

// Kept well inside int64 so that the multiple arithmetic below cannot overflow.
constexpr int64_t kRoundLimit = int64_t{1} << 61;

// With both value and step held to 2^61, the multiple next to a value stays within 2^62, so the
// additions and products in SmartRoundUp and SmartRoundDown fit int64.
int64_t RoundedClamped(double v) { return EnsureRange<int64_t>(Round(v), -kRoundLimit, kRoundLimit); }

// Integers that fit 32 bits stay the framework's plain integer kind.
Variant IntegerVariant(int64_t v) {
  if (v == ClampToInt(v)) return Variant(static_cast<int32_t>(v));
  return Variant(v);
}

// SmartRoundUp(v, 10), or where v lies beyond the 64-bit multiples it saturates at, the same
// rule in doubles: there every double is a whole number and steps of 10 are below its
// precision, so the multiple is v's own neighbourhood (at least v; an infinite sum of
// stacked values reads as the largest double). NaN counts as 0, as SmartRoundUp counts it.
Variant RoundUpByTen(double v) {
  // The comparison is negated so that NaN, for which every comparison is false, takes this integer
  // path. Written as "below the limit", the test would send NaN on to the double arithmetic.
  if (!(std::fabs(v) >= static_cast<double>(kRoundLimit))) return SmartRoundUp(Variant(v), Variant(10));
  v = std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  // Near the largest double, v / 10 * 10 can round up to infinity, and then v itself is the
  // answer. Elsewhere the product may land just under v, so the larger of the two is taken and the
  // maximum still covers the data.
  const double up = std::ceil(v / 10) * 10;
  return Variant(std::isfinite(up) ? std::max(up, v) : v);
}

// floor(a / m) for m > 0.
int64_t FloorDiv(int64_t a, int64_t m) {
  // C++ division cuts toward zero, so a negative a with a remainder needs one less: -7 / 10 gives
  // 0 with remainder -7, and the floor is -1. Without this, negative values would get the wrong
  // multiple.
  int64_t q = a / m;
  if (a % m != 0 && a < 0) --q;
  return q;
}

// Form-stream text of a variant property and back. Numbers keep their kind, so an integer
// limit reads back as an integer and a double as the same double.
form::TValue VariantToFormValue(const Variant& v) {
  // Both integer widths are written as one integer kind; the width is chosen again on reading by
  // IntegerVariant. Currency travels as its raw integer, so it takes no detour through a double.
  // Empty, Null and the booleans have no literal of their own and become identifiers.
  switch (v.VarType()) {
    case varEmpty:
      return form::TValue::MakeIdent("Unassigned");
    case varNull:
      return form::TValue::MakeIdent("Null");
    case varBoolean:
      return form::TValue::MakeIdent(v.ToBoolean() ? "True" : "False");
    case varInteger:
    case varInt64:
      return form::TValue::MakeInteger(v.ToInt64());
    case varCurrency:
      return form::TValue::MakeCurrency(v.ToCurrency().Raw());
    case varDate:
      return form::TValue::MakeDate(v.ToDateTime().Value());
    case varString:
      return form::TValue::MakeString(v.ToString());
    // Other kinds are written as a double, so a kind added to Variant reads back as a double
    // unless it gets its own case here and in FormValueToVariant.
    default:
      return form::TValue::MakeFloat(v.ToDouble());
  }
}

// The inverse of VariantToFormValue: each identifier and kind written there must be accepted here.
// An unknown identifier leaves the switch and ends in the same error as an unsupported kind, with
// the position of the value in the stream.
Variant FormValueToVariant(const form::TValue& v) {
  switch (v.kind) {
    case form::TValueKind::Integer:
      return IntegerVariant(v.integer);
    case form::TValueKind::Float:
      return Variant(v.number);
    case form::TValueKind::Currency:
      return Variant(Currency::FromRaw(v.integer));
    case form::TValueKind::Date:
      return Variant(TDateTime(v.number));
    case form::TValueKind::String:
      return Variant(v.text);
    case form::TValueKind::Ident:
      if (form::SameText(v.text, "True")) return Variant(true);
      if (form::SameText(v.text, "False")) return Variant(false);
      if (form::SameText(v.text, "Null")) return Variant::Null();
      if (form::SameText(v.text, "Unassigned")) return Variant();
      break;
    default:
      break;
  }
  throw TValueMismatch{v.pos, "expected a number, a string, True, False, Null or Unassigned"};
}

// A variant property of the Y axis: written unless it is identical (same kind, same value)
// to `def`.
template <class G, class S>
void VariantProp(TPublisher<TVRXChartYAxis>& p, const char* name, G get, S set, const Variant& def) {
  // Prop is called with placeholder double accessors just to register an entry under this name;
  // the type name, reader, writer and default test are then replaced through its info. If one of
  // the replacements were dropped, the property would read 0 or discard what is loaded.
  TPropInfo& info = p.Prop(
                         name, [](TVRXChartYAxis&) { return 0.0; }, [](TVRXChartYAxis&, double) {})
                        .Info();
  info.typeName = "Variant";
  info.get = [get](const TPersistent& o) { return VariantToFormValue(get(detail::Self<TVRXChartYAxis>(o))); };
  info.set = [set](TPersistent& o, const form::TValue& v) {
    set(detail::Self<TVRXChartYAxis>(o), FormValueToVariant(v));
  };
  // Identical also compares the kind. A maximum of 100.0 held as a double is therefore written,
  // although it equals the integer default 100; left out, it would come back as an integer.
  info.isDefault = [get, def](const TPersistent& o) {
    return get(detail::Self<TVRXChartYAxis>(o)).Identical(def);
  };
}


}  // namespace

// The names stand in the order of the enumerators. SaveValues writes these enums to XML as
// ordinals, so reordering the enumerators would change the meaning of stored documents.
VRX_ENUM_NAMES(TVRXChartAxisValuesTypes, "avtDateTime", "avtFloat");
VRX_ENUM_NAMES(TVRXValueScaleMode, "smRule", "smNice");

VRX_PUBLISHED(TVRXChartAxis, TPersistent) {
  p.Prop("Font", &TVRXChartAxis::Font);
  p.Prop("MajorTick", &TVRXChartAxis::MajorTick, &TVRXChartAxis::SetMajorTick, ttOutside);
  p.Prop("MinorTick", &TVRXChartAxis::MinorTick, &TVRXChartAxis::SetMinorTick, ttOutside);
  p.Prop("MajorTickSize", &TVRXChartAxis::MajorTickSize, &TVRXChartAxis::SetMajorTickSize, 2);
  p.Prop("MinorTickSize", &TVRXChartAxis::MinorTickSize, &TVRXChartAxis::SetMinorTickSize, 2);
  // One declaration serves two initial values (avtDateTime here, avtFloat on the Y axis):
  // no default, and each class says when it is stored.
  p.Prop("ValuesType", &TVRXChartAxis::ValuesType, &TVRXChartAxis::SetValuesType)
      .Stored(&TVRXChartAxis::ValuesTypeStored);
}

VRX_ENUM_NAMES(TVRXLabelAngle, "la0", "la45", "la90", "laAuto");

VRX_PUBLISHED(TVRXChartXAxis, TVRXChartAxis) {
  p.Prop("DateCategories", &TVRXChartXAxis::DateCategories, &TVRXChartXAxis::SetDateCategories, false);
  p.Prop("LabelThinning", &TVRXChartXAxis::LabelThinning, &TVRXChartXAxis::SetLabelThinning, false);
  p.Prop("LabelAngle", &TVRXChartXAxis::LabelAngle, &TVRXChartXAxis::SetLabelAngle, la0);
}

VRX_PUBLISHED(TVRXChartYAxis, TVRXChartAxis) {
  // The stored limit is published, not GetMaxValue, which may yield the data table's highest
  // value. The default given here must stay equal to the field's initial value in the class: a
  // property left out of the stream keeps whatever the constructor gave it. The same holds for the
  // three properties below.
  VariantProp(
      p, "MaxValue", [](TVRXChartYAxis& a) { return a.StoredMaxValue(); },
      [](TVRXChartYAxis& a, const Variant& v) { a.LoadStoredMaxValue(v); }, Variant(100));
  VariantProp(
      p, "MinValue", [](TVRXChartYAxis& a) { return a.StoredMinValue(); },
      [](TVRXChartYAxis& a, const Variant& v) { a.LoadStoredMinValue(v); }, Variant(-100));
  // Read through StoredMajorStep because GetMajorStep turns a stored 0 into 1, and the stream
  // would then record a step that was never set.
  VariantProp(
      p, "MajorStep", [](TVRXChartYAxis& a) { return a.StoredMajorStep(); },
      [](TVRXChartYAxis& a, const Variant& v) { a.SetMajorStep(v); }, Variant(10));
  VariantProp(
      p, "MinorStep", [](TVRXChartYAxis& a) { return a.GetMinorStep(); },
      [](TVRXChartYAxis& a, const Variant& v) { a.SetMinorStep(v); }, Variant(5));
  // Setting this to true while a data table is attached makes SetAutoScale recompute the maximum,
  // minimum and major step, replacing any that were set before it.
  p.Prop("AutoScale", &TVRXChartYAxis::AutoScale, &TVRXChartYAxis::SetAutoScale, false);
  p.Prop("ScaleBreak", &TVRXChartYAxis::ScaleBreak);
  p.Prop("UseMinValue", &TVRXChartYAxis::UseMinValue, &TVRXChartYAxis::SetUseMinValue, false);
  p.Prop("ScaleMode", &TVRXChartYAxis::ScaleMode, &TVRXChartYAxis::SetScaleMode, smRule);
  p.Prop("IncludeZero", &TVRXChartYAxis::IncludeZero, &TVRXChartYAxis::SetIncludeZero, true);
  p.Prop(
      "LabelFormat", [](TVRXChartYAxis& a) { return a.LabelFormat(); },
      [](TVRXChartYAxis& a, const std::string& v) { a.SetLabelFormat(v); }, std::string());
  p.Prop("Logarithmic", &TVRXChartYAxis::Logarithmic, &TVRXChartYAxis::SetLogarithmic, false);
}

// ---- Label texts ----

namespace {

// The decimals of `v` written with 15 significant digits, trailing zeros dropped.
int DecimalsOf(double v) {
  // Zero and non-finite values have no useful exponent form and need no decimals.
  if (!std::isfinite(v) || v == 0) return 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.14e", v);  // [-]d.dddddddddddddde[+-]x
  const char* dot = std::strchr(buf, '.');
  const char* exp = std::strchr(buf, 'e');
  if (dot == nullptr || exp == nullptr) return 0;
  // Counts the digits between the point and the exponent, then drops trailing zeros; dot[digits]
  // is the last digit still counted. For 12.5 the text is 1.25000000000000e+01, which leaves 2
  // digits.
  int digits = static_cast<int>(exp - dot - 1);
  while (digits > 0 && dot[digits] == '0') --digits;
  // The exponent moves the point: 12.5 has 2 digits and exponent 1, so 1 decimal; 0.00007 has 0
  // digits and exponent -5, so 5. For 20 the result would be -1 and is raised to 0.
  return std::max(0, digits - std::atoi(exp + 1));
}

}  // namespace

int AxisLabelDecimals(double first, double step, double largest) {
  int d = std::max(DecimalsOf(first), DecimalsOf(step));
  largest = std::fabs(largest);
  if (std::isfinite(largest) && largest > 0) {
    // Digits before the point (negative for leading zeros after it) use up the 15.
    const int whole = static_cast<int>(std::floor(std::log10(largest))) + 1;
    // A largest label of 123456789.5 has 9 whole digits and leaves at most 6 decimals. For 0.05
    // the whole count is -1, so up to 16 decimals are allowed.
    d = std::min(d, std::max(0, 15 - whole));
  }
  return d;
}

std::string FormatAxisValue(double value, int decimals) {
  double shown = value;
  if (std::isfinite(value) && decimals >= 0) {
    // Scaling, rounding and scaling back removes the noise of tick arithmetic: 0.1 + 0.2 at 1
    // decimal becomes 3 / 10 and reads 0.3. A negative count of decimals skips this step, and one
    // so large that the power is infinite leaves the value as it is.
    const double p = std::pow(10.0, decimals);
    const double scaled = value * p;
    // Beyond 2^52 a double has no fraction left at this many decimals: it is shown as it is.
    if (std::isfinite(p) && std::fabs(scaled) < 4.5e15) shown = std::nearbyint(scaled) / p;
  }
  if (shown == 0) shown = 0.0;  // -0.0 and the residue of -0.3 + 3 * 0.1 read 0
  return FloatToStr(shown);
}

double TVRXPercentTicks::Value(int k) const {
  // Computed from k rather than by adding steps, so no error builds up along the axis. At 100
  // percent the factor is exactly 1, which puts the top tick on the maximum itself.
  return maximum * ((firstPercent + static_cast<double>(k) * stepPercent) / 100.0);
}

std::string TVRXPercentTicks::Text(int k) const {
  return FormatAxisValue(firstPercent + static_cast<double>(k) * stepPercent, decimals) + kAxisPercentIndicator;
}

// An axis 0 .. 80 with step 20 has a target of 25 percent, so the ticks run 0, 25, 50, 75, 100
// percent at the values 0, 20, 40, 60, 80. With -30 .. 100 by 10, the first tick is -30 percent
// and count is 13, which means 14 ticks.
std::optional<TVRXPercentTicks> FullStackedPercentTicks(double min, double max, double step) {
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step)) return std::nullopt;
  // The maximum is the divisor of every percentage below and the step goes into a logarithm, so
  // both must be above 0.
  if (!(max > 0) || !(max > min) || !(step > 0)) return std::nullopt;
  // Every candidate divides 100, so 100 % is always a tick.
  const double target = std::clamp(step / max * 100.0, 1.0, 100.0);
  double best = 100;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const double c : {1.0, 2.0, 2.5, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0}) {
    // Distance is measured as a ratio. A target of 15 lies equally far from 10 and 20 by
    // difference, but 20 / 15 is the smaller ratio, so 20 wins. On an equal ratio the strict
    // comparison keeps the smaller candidate.
    const double distance = std::fabs(std::log(c / target));
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  // A minimum far below 0 would give endless ticks: at most this many are kept, the top ones.
  constexpr double kMaxTicks = 100000;
  const double lowest = min / max * 100.0;
  // The small allowance keeps a minimum that sits on a tick from losing it when the division comes
  // out a hair above the whole number. The lower bound is a whole number too, because each
  // candidate divides 100, so ticks still end at 100 percent when it applies.
  const double firstK = std::max(std::ceil(lowest / best - 1e-9), 100.0 / best - kMaxTicks);
  TVRXPercentTicks t;
  t.maximum = max;
  t.stepPercent = best;
  t.firstPercent = firstK * best;
  t.count = static_cast<int>(std::floor((100.0 - t.firstPercent) / best + 1e-9));
  // The labels can be longer on the negative side, so the largest magnitude is taken from both
  // ends. A step of 2.5 gives 1 decimal.
  t.decimals = AxisLabelDecimals(t.firstPercent, best, std::max(std::fabs(t.firstPercent), 100.0));
  return t;
}

// ---- Rounding ----

Variant SmartRoundUp(const Variant& value, const Variant& step) {
  // For 101 and step 10, v is 100, its floor quotient 10, and the result 11 * 10 = 110. Because of
  // the rounding, a small fraction above a multiple does not reach the next one: 100.4 gives v =
  // 99 and the result 100.
  const int64_t v = RoundedClamped(value.ToDouble() - 1);
  const int64_t s = RoundedClamped(step.ToDouble());
  // Leaves before the division, which a step of 0 would make invalid.
  if (s == 0) return IntegerVariant(RoundedClamped(value.ToDouble()));
  // The loop "v + 1 until v mod s = 0" ends at the first multiple of |s| above v.
  const int64_t m = s < 0 ? -s : s;
  return IntegerVariant((FloorDiv(v, m) + 1) * m);
}

Variant SmartRoundDown(const Variant& value, const Variant& step) {
  const int64_t v = RoundedClamped(value.ToDouble() - 1);
  const int64_t s = RoundedClamped(step.ToDouble());
  if (s == 0) return IntegerVariant(RoundedClamped(value.ToDouble()));
  // The loop "v - 1 until v mod s = 0" ends at the first multiple of |s| below v.
  const int64_t m = s < 0 ? -s : s;
  // Starting from v - 1 makes the multiple strictly smaller than v: for 100 and step 10, v is 99,
  // 98 has the floor quotient 9, and the result is 90.
  return IntegerVariant(FloorDiv(v - 1, m) * m);
}

// ---- TVRXChartAxis ----

TVRXChartAxis::TVRXChartAxis(TPersistent* owner)
    : TVRXChartPersistent(owner),
      axisLine_(std::make_unique<TVRXChartLine>(owner)),
      font_(std::make_unique<TVRXChartFont>(owner)) {}

TVRXChartAxis::~TVRXChartAxis() = default;

template <class V>
void TVRXChartAxis::SetGuarded(V& field, const V& value) {
  // An equal value returns early, so setting a property to what it holds costs no repaint. The
  // flag goes up before the repaint is requested, so a repaint that runs at once finds the new
  // value and the flag. The template body lives here, hence the derived setters that use it do
  // too.
  if (field == value) return;
  field = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartAxis::SetFont(const TFont* value) {
  // Only the held object itself is skipped; another font with the same content still raises the
  // flag and asks for a repaint.
  if (value == font_.get()) return;
  font_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartAxis::SetMajorTick(TVRXChartTickTypes value) { SetGuarded(majorTick_, value); }
void TVRXChartAxis::SetMinorTick(TVRXChartTickTypes value) { SetGuarded(minorTick_, value); }
void TVRXChartAxis::SetMajorTickSize(int value) { SetGuarded(majorTickSize_, value); }
void TVRXChartAxis::SetMinorTickSize(int value) { SetGuarded(minorTickSize_, value); }
void TVRXChartAxis::SetValuesType(TVRXChartAxisValuesTypes value) { SetGuarded(valuesType_, value); }

// A source that is no axis is passed to the base class, which reports the error. This method
// neither raises the changed flag nor asks for a repaint itself; TVRXChartYAxis::Assign adds its
// own repaint.
void TVRXChartAxis::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartAxis*>(source)) {
    majorTickSize_ = src->majorTickSize_;
    minorTickSize_ = src->minorTickSize_;
    majorTick_ = src->majorTick_;
    minorTick_ = src->minorTick_;
    axisLine_->Assign(src->axisLine_.get());
    font_->Assign(src->font_.get());
    return;
  }
  TVRXChartPersistent::Assign(source);
}

// The element and the two sub-objects are the same for both axes; the virtual SaveValues at the
// end lets each class append its own values. An override must call its base first to keep the
// common part.
IVRXXmlNode TVRXChartAxis::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartAxis, suffix);
  axisLine_->SaveStateToXML(e, "");
  font_->SaveStateToXML(e, "");
  SaveValues(e);
  return e;
}

void TVRXChartAxis::SaveValues(const IVRXXmlNode& e) const {
  WriteIntProp(e, "MajorTick", majorTick_);
  WriteIntProp(e, "MinorTick", minorTick_);
  WriteIntProp(e, "MajorTickSize", majorTickSize_);
  WriteIntProp(e, "MinorTickSize", minorTickSize_);
  WriteIntProp(e, "ValuesType", valuesType_);
}

void TVRXChartAxis::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix, int occurrence) {
  // Only the lookup happens here. The virtual LoadStateFromElement does the reading, so the
  // derived class's values are loaded as well.
  LoadStateFromElement(node.FindElement(XmlElementName(xmltag::kChartAxis, suffix), occurrence));
}

void TVRXChartAxis::LoadStateFromElement(const IVRXXmlNode& e) {
  axisLine_->LoadStateFromXML(e, "");
  font_->LoadStateFromXML(e, "");
  // Ordinals are stored as read, as every loader of the state does.
  majorTick_ = static_cast<TVRXChartTickTypes>(ReadIntProp(e, "MajorTick"));
  minorTick_ = static_cast<TVRXChartTickTypes>(ReadIntProp(e, "MinorTick"));
  majorTickSize_ = ReadIntProp(e, "MajorTickSize");
  minorTickSize_ = ReadIntProp(e, "MinorTickSize");
  valuesType_ = static_cast<TVRXChartAxisValuesTypes>(ReadIntProp(e, "ValuesType"));
}

// ---- TVRXChartXAxis ----

TVRXChartXAxis::TVRXChartXAxis(TPersistent* owner) : TVRXChartAxis(owner) {}

TVRXChartXAxis::~TVRXChartXAxis() = default;

void TVRXChartXAxis::SetDateCategories(bool value) { SetGuarded(dateCategories_, value); }
void TVRXChartXAxis::SetLabelThinning(bool value) { SetGuarded(labelThinning_, value); }
void TVRXChartXAxis::SetLabelAngle(TVRXLabelAngle value) { SetGuarded(labelAngle_, value); }

void TVRXChartXAxis::Assign(const TPersistent* source) {
  // The base part runs first, so a source that is no axis fails before anything is copied. A Y
  // axis as source passes it and supplies just the common part.
  TVRXChartAxis::Assign(source);
  if (const auto* src = dynamic_cast<const TVRXChartXAxis*>(source)) {
    dateCategories_ = src->dateCategories_;
    labelThinning_ = src->labelThinning_;
    labelAngle_ = src->labelAngle_;
  }
}

void TVRXChartXAxis::SaveValues(const IVRXXmlNode& e) const {
  TVRXChartAxis::SaveValues(e);
  if (dateCategories_) WriteBoolProp(e, "DateCategories", true);
  if (labelThinning_) WriteBoolProp(e, "LabelThinning", true);
  if (labelAngle_ != la0) WriteIntProp(e, "LabelAngle", labelAngle_);
}

void TVRXChartXAxis::LoadStateFromElement(const IVRXXmlNode& e) {
  TVRXChartAxis::LoadStateFromElement(e);
  dateCategories_ = ReadBoolProp(e, "DateCategories");
  labelThinning_ = ReadBoolProp(e, "LabelThinning");
  // Checked as an int before the cast: the enum is one byte wide, so 258 cast first would become 2
  // and pass as la90.
  const int angle = ReadIntProp(e, "LabelAngle");
  labelAngle_ = angle >= la0 && angle <= laAuto ? static_cast<TVRXLabelAngle>(angle) : la0;
}

// ---- TVRXChartYAxis ----

TVRXChartYAxis::TVRXChartYAxis(TPersistent* owner)
    : TVRXChartAxis(owner), scaleBreak_(std::make_unique<TVRXChartScaleBreak>(owner)) {
  SetChangedFlag(true);
  // Written straight to the field, since SetValuesType would ask the owner for a repaint during
  // construction. The tick setters below receive the values the fields already hold, so they
  // return early.
  SetValuesTypeField(avtFloat);
  SetMajorTick(ttOutside);
  SetMinorTick(ttOutside);
  SetMajorTickSize(2);
  SetMinorTickSize(2);
}

TVRXChartYAxis::~TVRXChartYAxis() = default;

Variant TVRXChartYAxis::GetMaxValue() const {
  if (autoScale_ && data_ != nullptr) return data_->GetHighestValue();
  return maxValue_;
}

Variant TVRXChartYAxis::GetMinValue() const {
  // The automatic reading comes first, so UseMinValue has no effect while a data table is in use.
  if (autoScale_ && data_ != nullptr) return data_->GetLowestValue();
  if (useMinValue_) return minValue_;
  return Variant(0);
}

Variant TVRXChartYAxis::GetMajorStep() const {
  if (majorStep_ == Variant(0)) return Variant(1);
  return majorStep_;
}

void TVRXChartYAxis::SetMaxValue(const Variant& value) {
  // The limits are checked one at a time, so the order of two calls matters when the whole range
  // moves. From -100 .. 100 to 200 .. 300 the maximum must be set first; a minimum of 200 would be
  // ignored while the maximum is still 100.
  if (value == maxValue_ || !(value > minValue_)) return;
  maxValue_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetMinValue(const Variant& value) {
  // The mirror case: to move down from -100 .. 100 to -300 .. -150, set the minimum first.
  if (value == minValue_ || !(value < maxValue_)) return;
  minValue_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetMajorStep(const Variant& value) {
  if (value == majorStep_) return;
  majorStep_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetMinorStep(const Variant& value) {
  if (value == minorStep_) return;
  minorStep_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::LoadStoredMaxValue(const Variant& value) {
  maxValue_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::LoadStoredMinValue(const Variant& value) {
  minValue_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

// The rescale happens once, when the setting goes on. A table attached or changed later alters
// what GetMaxValue and GetMinValue read, but not the stored step. Switching off recomputes
// nothing: the limits and step from the last rescale stay stored.
void TVRXChartYAxis::SetAutoScale(bool value) {
  if (value == autoScale_) return;
  autoScale_ = value;
  if (value && data_ != nullptr) {
    const double highest = data_->GetHighestValue().ToDouble();
    const double lowest = data_->GetLowestValue().ToDouble();
    const double larger = std::max(std::fabs(highest), std::fabs(lowest));
    if (larger > 0 && larger < 1) {
      // Whole-number rounding would give data below 1 a step of 0 (one tick for the whole
      // range): such data is scaled as its copy times 10^k between 10 and 100 would be.
      const int k = 1 - static_cast<int>(std::floor(std::log10(larger)));
      // For data 0 .. 0.5, k is 2 and unit 100, so 50 is rounded to 50; the maximum becomes 0.5,
      // the minimum -0.5 and the step 5 / 100 = 0.05.
      const double unit = std::pow(10.0, k);
      const int64_t top = SmartRoundUp(Variant(highest * unit), Variant(10)).ToInt64();
      const int64_t magnitude = std::max(top, SmartRoundUp(Variant(-lowest * unit), Variant(10)).ToInt64());
      // The fields are set directly because the setters would test each new limit against the old
      // opposite one and might refuse it.
      maxValue_ = Variant(static_cast<double>(top) / unit);
      minValue_ = Variant(static_cast<double>(-magnitude) / unit);
      majorStep_ = Variant(static_cast<double>(magnitude / 10) / unit);
    } else {
      // For data -130 .. 87 the maximum becomes 90. Since 130 exceeds that, the magnitude is 130,
      // the minimum -130 and the step 13.
      maxValue_ = RoundUpByTen(highest);
      // The step follows the side farther from 0, rounded as the maximum is rounded on its side.
      const Variant magnitude = -lowest > maxValue_.ToDouble() ? RoundUpByTen(-lowest) : maxValue_;
      // For a table of zeros the maximum, minimum and step all become 0; GetMajorStep then reads
      // 1, so a loop over the ticks still advances.
      minValue_ = -magnitude;
      // A magnitude beyond the 64-bit multiples is a double: its step is one too.
      majorStep_ = magnitude.IsOrdinal() ? IntegerVariant(magnitude.ToInt64() / 10)
                                         : Variant(magnitude.ToDouble() / 10);
    }
  }
  if (!scaleBreak_->Enabled()) SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetUseMinValue(bool value) { SetGuarded(useMinValue_, value); }
void TVRXChartYAxis::SetScaleMode(TVRXValueScaleMode value) { SetGuarded(scaleMode_, value); }
void TVRXChartYAxis::SetIncludeZero(bool value) { SetGuarded(includeZero_, value); }
void TVRXChartYAxis::SetLogarithmic(bool value) { SetGuarded(logarithmic_, value); }

void TVRXChartYAxis::SetLabelFormat(const std::string& value) {
  if (value == labelFormat_.Pattern()) return;
  // The format is built before it replaces the old one. If the pattern is refused, the exception
  // leaves the old format in place and neither the flag nor the repaint is reached.
  labelFormat_ = TVRXNumberFormat(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetScaleBreak(const TVRXChartScaleBreak* value) {
  if (value == scaleBreak_.get()) return;
  scaleBreak_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SetChartStacked(bool value) {
  if (value == chartStacked_) return;
  SetChangedFlag(true);
  chartStacked_ = value;
}

void TVRXChartYAxis::ChangeInverted() {
  invertRequest_ = !invertRequest_;
  SetChangedFlag(true);
}

int TVRXChartYAxis::CalcPosFromBottom(int height, double value) const {
  // A scale is built on each call. Code that maps many values for one drawing should build one
  // TVRXValueScale and reuse it. On a linear scale 0 .. 100 and a height of 200, the value 25 maps
  // to 50.
  return TVRXValueScale(*this, height).Along(height).Pos(value);
}

bool TVRXChartYAxis::IsChanged() {
  // A change in the scale break is copied into the axis's own flag, where it stays until
  // NoChanged.
  if (scaleBreak_->IsChanged()) SetChangedFlag(true);
  return ChangedFlag();
}

void TVRXChartYAxis::NoChanged() {
  SetChangedFlag(false);
  // Both flags must be cleared: if the scale break kept its flag, the next IsChanged would raise
  // the axis's flag again.
  scaleBreak_->NoChanged();
}

void TVRXChartYAxis::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartYAxis*>(source)) {
    // Limits and AutoScale are copied as fields, so no ordering check can refuse half of a pair
    // and no rescale overwrites the copied values. The data table is not copied; the axis goes on
    // reading its own.
    maxValue_ = src->maxValue_;
    minValue_ = src->minValue_;
    majorStep_ = src->majorStep_;
    minorStep_ = src->minorStep_;
    // Copied here because the base part leaves ValuesType out.
    SetValuesTypeField(src->ValuesType());
    autoScale_ = src->autoScale_;
    useMinValue_ = src->useMinValue_;
    scaleMode_ = src->scaleMode_;
    includeZero_ = src->includeZero_;
    labelFormat_ = src->labelFormat_;
    logarithmic_ = src->logarithmic_;
  }
  TVRXChartAxis::Assign(source);
  HighestOwnerRepaint();
}

void TVRXChartYAxis::SaveValues(const IVRXXmlNode& e) const {
  TVRXChartAxis::SaveValues(e);
  // The stored variants are written, not the reads: GetMinValue would save 0 for an axis that
  // merely has UseMinValue off, and the stored minimum would be lost.
  WriteVariantProp(e, "MaxValue", maxValue_);
  WriteVariantProp(e, "MinValue", minValue_);
  WriteVariantProp(e, "MajorStep", majorStep_);
  WriteVariantProp(e, "MinorStep", minorStep_);
  WriteBoolProp(e, "UseMinValue", useMinValue_);
  // Written where they differ from their defaults, so that documents of charts that never
  // set them stay as they were.
  if (scaleMode_ != smRule) WriteIntProp(e, "ScaleMode", scaleMode_);
  if (!includeZero_) WriteBoolProp(e, "IncludeZero", includeZero_);
  if (!labelFormat_.Empty()) WriteStrProp(e, "LabelFormat", labelFormat_.Pattern());
  if (logarithmic_) WriteBoolProp(e, "Logarithmic", logarithmic_);
}

void TVRXChartYAxis::LoadStateFromElement(const IVRXXmlNode& e) {
  TVRXChartAxis::LoadStateFromElement(e);
  maxValue_ = ReadVariantProp(e, "MaxValue");
  minValue_ = ReadVariantProp(e, "MinValue");
  majorStep_ = ReadVariantProp(e, "MajorStep");
  minorStep_ = ReadVariantProp(e, "MinorStep");
  useMinValue_ = ReadBoolProp(e, "UseMinValue");
  scaleMode_ = static_cast<TVRXValueScaleMode>(ReadIntProp(e, "ScaleMode", smRule));
  // The fallbacks of the optional values must match the conditions in SaveValues. IncludeZero is
  // written only when off, so a missing one has to read true.
  includeZero_ = ReadBoolProp(e, "IncludeZero", true);
  // Building the format can fail on a bad pattern; the values above are then already replaced,
  // while the format and Logarithmic keep their old ones.
  labelFormat_ = TVRXNumberFormat(ReadStrProp(e, "LabelFormat", std::string()));
  logarithmic_ = ReadBoolProp(e, "Logarithmic", false);
}

}  // namespace vrx
