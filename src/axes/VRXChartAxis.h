#pragma once
// The chart area's two axes. TVRXChartAxis describes tick marks and the label font the chart
// types draw with; TVRXChartXAxis (the category axis) adds how its labels are kept apart;
// TVRXChartYAxis (the value axis) adds the value range, automatic scaling from the chart's
// data table, and the scale break. A
// drawing reads it once into a TVRXValueScale (axes/VRXValueScale.h), the one value-to-pixel
// mapping of every rectangular chart type; CalcPosFromBottom maps through the same.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartScaleBreak.h"
#include "axes/VRXNumberFormat.h"
#include "chartbase/VRXChartPersistent.h"
#include "framework/core/Variant.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TFont;
class TVRXChartData;

// How the axis's values are meant to be read. Stored, copied and saved; no drawing reads it.
enum TVRXChartAxisValuesTypes : uint8_t { avtDateTime, avtFloat };

// How the automatic scale (AutoScale on) is picked for a drawing: smRule, the rounding
// SetAutoScale stores (the scale charts have always had); smNice, a step of 1, 2, 2.5 or 5
// times a power of ten chosen for the plot's length (TVRXValueScale, docs/axes.md).
enum TVRXValueScaleMode : uint8_t { smRule, smNice };

// The scale rounding routines. They belong with the drawing utilities in the published
// interface, but live here, beside their one user, the Y axis's automatic scale.
//
// SmartRoundUp: the smallest multiple of Round(step) above Round(value - 1), halves to even:
// (100, 10) -> 100, (101, 10) -> 110, (0, 10) -> 0, (10.4, 10) -> 10.
// SmartRoundDown: the largest multiple of Round(step) below Round(value - 1):
// (100, 10) -> 90, (91, 10) -> 80, (0, 10) -> -10.
// Both give an integer variant (64-bit only where 32 bits do not hold it). A step that rounds
// to 0 has no multiples: both then give Round(value). Computed in closed form, so huge,
// infinite or NaN values (NaN counts as 0) return at once; results saturate near the 64-bit
// range. A value or step that is no number fails with the variant's conversion error.
Variant SmartRoundUp(const Variant& value, const Variant& step);
Variant SmartRoundDown(const Variant& value, const Variant& step);

// ---- Value-axis label texts ----
//
// Every label of a value axis (the ticks of the frames, the bar charts' value row, the labels
// moved through the scale break) is written by FormatAxisValue with the decimals of
// AxisLabelDecimals, so that a label names the value at its tick and nothing else.

// The decimals that show every tick value first + k * step exactly: the larger of the
// decimals `first` and `step` need in their 15-significant-digit form (0.5 -> 1, -0.47 -> 2,
// 0.00007 -> 5, 20 -> 0), but no more than keep the largest label (`largest`, a magnitude)
// within 15 significant digits. Non-finite values need none.
int AxisLabelDecimals(double first, double step, double largest);
// `value` rounded to `decimals` places, in the framework's float text (general format, the
// process's decimal separator): trailing zeros go (1.50 reads 1.5, 2.0 reads 2), a value that
// rounds to zero reads "0", never "-0". Whole values read as FloatToStr reads them.
std::string FormatAxisValue(double value, int decimals);

// What follows the number of a label on the value axis of a full-stacked chart.
inline constexpr const char* kAxisPercentIndicator = " %";

// The ticks of a full-stacked chart's value axis. The piles fill the axis maximum, so the
// maximum reads 100 % and a value v reads v / Max * 100 %. The ticks stand at whole multiples
// of a round percentage (1, 2, 2.5 or 5 times a power of ten, between 1 and 100) from the
// lowest multiple not below Min up to 100 %: the round percentage nearest to what one axis
// step is of the maximum (Step / Max * 100), so an axis whose step already divides the
// maximum roundly (0 .. 100 by 25, 0 .. 80 by 20) keeps its ticks where they were.
struct TVRXPercentTicks {
  double maximum = 0;        // the axis maximum, 100 %
  double firstPercent = 0;   // the lowest tick, in percent
  double stepPercent = 0;    // the distance between ticks, in percent
  int count = 0;             // ticks k = 0 .. count
  int decimals = 0;          // of the label numbers
  // The axis value of tick k, Max * (firstPercent + k * stepPercent) / 100.
  double Value(int k) const;
  // The label of tick k: "20 %".
  std::string Text(int k) const;
};
// None where the axis gives no percentage to read: a maximum not above 0 or not above Min,
// a step not above 0, or values that are no numbers.
std::optional<TVRXPercentTicks> FullStackedPercentTicks(double min, double max, double step);

// What both axes have: tick marks, their sizes and the label font.
class TVRXChartAxis : public TVRXChartPersistent {
 public:
  // Font and axis line are created with the axis's owner as theirs.
  explicit TVRXChartAxis(TPersistent* owner);
  ~TVRXChartAxis() override;

  // The font of the axis labels. The setter copies `value` in (unless it is the held font),
  // sets the changed flag and asks for a repaint.
  TVRXChartFont* Font() const { return font_.get(); }
  void SetFont(const TFont* value);
  // The remaining setters do nothing when given the value held; otherwise they store it, set
  // the changed flag and ask for a repaint.
  TVRXChartTickTypes MajorTick() const { return majorTick_; }
  void SetMajorTick(TVRXChartTickTypes value);
  TVRXChartTickTypes MinorTick() const { return minorTick_; }
  void SetMinorTick(TVRXChartTickTypes value);
  int MajorTickSize() const { return majorTickSize_; }
  void SetMajorTickSize(int value);
  int MinorTickSize() const { return minorTickSize_; }
  void SetMinorTickSize(int value);
  // avtDateTime on the X axis, avtFloat on the Y axis initially.
  TVRXChartAxisValuesTypes ValuesType() const { return valuesType_; }
  void SetValuesType(TVRXChartAxisValuesTypes value);
  // Whether a form stream records ValuesType: the X axis always does, because the stream's
  // default (avtFloat) is not its initial value; the Y axis only when it differs from avtFloat.
  virtual bool ValuesTypeStored() const { return true; }

  // Copied, saved and loaded with the axis; no drawing uses it.
  TVRXChartLine* AxisLine() const { return axisLine_.get(); }

  // From another axis: tick sizes, tick types, axis line and font (not ValuesType). Any
  // other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // Appends the element "ChartAxis" + suffix to `node` and yields it: AxisLine ("ChartLine"),
  // Font ("ChartFont"), then "MajorTick", "MinorTick", "MajorTickSize", "MinorTickSize",
  // "ValuesType".
  IVRXXmlNode SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  // Reads the `occurrence`-th child element named "ChartAxis" + suffix of `node` (0: the
  // first). The chart area keeps both of its axes under that one name, the X axis first, so
  // it loads the X axis with occurrence 0 and the Y axis with occurrence 1. Values go
  // straight into the fields; every missing value reads 0.
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix, int occurrence = 0);
  // The same from the axis's own element, found by the caller.
  virtual void LoadStateFromElement(const IVRXXmlNode& element);

 protected:
  // Writes what follows the sub-objects; the Y axis appends its limits.
  virtual void SaveValues(const IVRXXmlNode& element) const;
  void SetValuesTypeField(TVRXChartAxisValuesTypes value) { valuesType_ = value; }
  // Store, changed flag, repaint, unless equal.
  template <class V>
  void SetGuarded(V& field, const V& value);

 private:
  std::unique_ptr<TVRXChartLine> axisLine_;
  std::unique_ptr<TVRXChartFont> font_;
  TVRXChartTickTypes majorTick_ = ttOutside;
  TVRXChartTickTypes minorTick_ = ttOutside;
  int majorTickSize_ = 2;
  int minorTickSize_ = 2;
  TVRXChartAxisValuesTypes valuesType_ = avtDateTime;
};

// The turn of the category labels under a plot (TVRXChartXAxis::LabelAngle): level, 45 or 90
// degrees (read upwards), or automatic: level while thinning keeps enough labels to read by,
// turned only where that clearly keeps more (CategoryAutoTurn, axes/VRXCategoryLabels.h), at
// strides that read as counts; dates stay level where their plan labels at least four
// boundaries level.
enum TVRXLabelAngle : uint8_t { la0, la45, la90, laAuto };

// The category axis: the axis's ticks and font, how its category names are read, and how its
// labels keep from running into each other. All settings are off initially, so that charts
// and stored documents that never asked for them draw as before.
class TVRXChartXAxis : public TVRXChartAxis {
 public:
  explicit TVRXChartXAxis(TPersistent* owner);
  ~TVRXChartXAxis() override;

  // Whether names that all read as ISO 8601 dates are labelled as dates: on calendar
  // boundaries, in a format chosen from their span (axes/VRXCategoryDates.h). Guarded like
  // the other setters.
  bool DateCategories() const { return dateCategories_; }
  void SetDateCategories(bool value);

  // Where the category labels would overlap, only every k-th is drawn (k the smallest that
  // keeps them apart, the first category always kept), and the category grid lines and
  // ticks stand only at the kept ones. Guarded like the other setters.
  bool LabelThinning() const { return labelThinning_; }
  void SetLabelThinning(bool value);
  // The turn of the labels under a vertical frame's plot, room made below the plot for the
  // turned text (see TVRXLabelAngle); la0 leaves them as the axis's font has them. The bar
  // charts' labels, beside the plot, stay level. Guarded.
  TVRXLabelAngle LabelAngle() const { return labelAngle_; }
  void SetLabelAngle(TVRXLabelAngle value);

  // The axis part, then, from another X axis, DateCategories, LabelThinning and LabelAngle.
  void Assign(const TPersistent* source) override;
  // After the axis part: "DateCategories", "LabelThinning" and "LabelAngle" (its ordinal),
  // each written only where it differs from its initial value (documents written before they
  // existed lack them, and read as those). A missing or unknown value reads the initial one.
  void LoadStateFromElement(const IVRXXmlNode& element) override;

 protected:
  void SaveValues(const IVRXXmlNode& element) const override;

 private:
  bool dateCategories_ = false;
  bool labelThinning_ = false;
  TVRXLabelAngle labelAngle_ = la0;
};

// The value axis: range, steps, the automatic, nice or logarithmic scale, label format, break.
class TVRXChartYAxis : public TVRXChartAxis {
 public:
  // Changed after construction; maximum 100, minimum -100 (stored), steps 10 and 5.
  explicit TVRXChartYAxis(TPersistent* owner);
  ~TVRXChartYAxis() override;

  // The reads. With AutoScale on and a data table attached, the maximum and minimum are the
  // table's highest and lowest values, unrounded; otherwise the stored maximum, and for the
  // minimum the integer 0 whatever is stored (the stored minimum then only bounds the
  // maximum's setter and is reported through automatic scaling), unless UseMinValue asks for
  // the stored minimum.
  Variant GetMaxValue() const;
  Variant GetMinValue() const;
  // The stored major step, but 1 where it is 0 (a step of 0 would never advance).
  Variant GetMajorStep() const;
  Variant GetMinorStep() const { return minorStep_; }

  // Ignored when equal to the stored maximum or not above the stored minimum.
  void SetMaxValue(const Variant& value);
  // Ignored when equal to the stored minimum or not below the stored maximum.
  void SetMinValue(const Variant& value);
  void SetMajorStep(const Variant& value);
  void SetMinorStep(const Variant& value);

  // The stored values, as saved (not the reads above).
  const Variant& StoredMaxValue() const { return maxValue_; }
  const Variant& StoredMinValue() const { return minValue_; }
  const Variant& StoredMajorStep() const { return majorStep_; }
  // Loaders (form streams) store what was saved, without the ordering checks: a saved pair
  // such as maximum -150, minimum -300 would otherwise be refused while the other one still
  // holds its initial value. Sets the changed flag and asks for a repaint.
  void LoadStoredMaxValue(const Variant& value);
  void LoadStoredMinValue(const Variant& value);

  // Switching it on rescales from the data table: stored maximum = SmartRoundUp(highest, 10);
  // the step comes from the larger magnitude m of the highest and the lowest value:
  // M = SmartRoundUp(m, 10), stored minimum = -M, stored major step = M div 10. For data whose
  // lowest is not farther from 0 than its highest, M is the stored maximum; data below 0 gets
  // the scale of its mirror image (-150 .. -3 steps by 15, as 3 .. 150 does, where the highest
  // alone, 0, would give a step of 1). Data whose larger magnitude is below 1 is scaled as its
  // copy times 10^k between 10 and 100 would be, divided back (0.0005 steps by 0.00005, not
  // by a rounded 0). Without a data table the rescale is skipped. The same
  // value again does nothing at all.
  bool AutoScale() const { return autoScale_; }
  void SetAutoScale(bool value);

  // With AutoScale off, whether the minimum reads the stored minimum (a scale set by hand
  // below 0, such as -160 .. 0) rather than 0. Off initially, so that charts and stored
  // documents that never asked for it draw from 0 as before. The setters' checks of the
  // limits hold either way. Guarded like the other setters.
  bool UseMinValue() const { return useMinValue_; }
  void SetUseMinValue(bool value);

  // How the automatic scale is picked (smRule initially, the scale charts have always had).
  // With smNice and AutoScale on, each drawing fits the data with ticks at multiples of a
  // step of 1, 2, 2.5 or 5 times a power of ten, some 40 to 90 pixels apart along the plot
  // (at most 15 ticks), the range widened to the ticks around the data. The stored limits
  // and steps are not read then; a scale break that moves the limits switches the automatic
  // scale off for its drawing, and so the nice one too.
  TVRXValueScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(TVRXValueScaleMode value);
  // Whether the nice scale reaches 0 (on initially). Switching it off lets data far from 0
  // (320 .. 420) fill the plot, but only where the chart type draws its values as points: a
  // line chart. Columns, bars and areas grow from 0, so their scale always holds it: the
  // chart type says which it is (TVRXValueAxisUse::fromZero, asked by the chart area).
  bool IncludeZero() const { return includeZero_; }
  void SetIncludeZero(bool value);
  // The texts of the axis labels (TVRXNumberFormat's pattern; empty initially: the texts
  // charts have always had). An invalid pattern fails with EConvertError and is not stored.
  const std::string& LabelFormat() const { return labelFormat_.Pattern(); }
  void SetLabelFormat(const std::string& value);
  const TVRXNumberFormat& NumberFormat() const { return labelFormat_; }
  // A logarithmic (base 10) scale, for positive data (off initially). It spans whole powers
  // of ten: those around the data's positive extremes, or, with AutoScale off and
  // UseMinValue on, around the stored limits where both are above 0. Values of 0 and below
  // have no place on it: they are left out of the scale and drawn at its floor, from which
  // columns, bars and areas grow. Ticks stand at the powers of ten (every few where there
  // are more than 15), minor ticks at 2 .. 9 times them. A full-stacked chart's percent
  // axis stays linear, and the scale break is not drawn on a logarithmic axis.
  bool Logarithmic() const { return logarithmic_; }
  void SetLogarithmic(bool value);
  // Whether a drawing's scale depends on the plot's length (the nice or the logarithmic one).
  bool ScaleFollowsLength() const {
    return logarithmic_ || (scaleMode_ == smNice && autoScale_ && data_ != nullptr);
  }

  // The owned scale break. The setter copies the given one in (Assign), unless it is the held one.
  TVRXChartScaleBreak* ScaleBreak() const { return scaleBreak_.get(); }
  void SetScaleBreak(const TVRXChartScaleBreak* value);

  // The data table the automatic scale reads (not owned; null until set).
  TVRXChartData* Data() const { return data_; }
  void SetData(TVRXChartData* data) { data_ = data; }

  // Stored only; a change sets the changed flag, without a repaint.
  bool ChartStacked() const { return chartStacked_; }
  void SetChartStacked(bool value);

  // The request to draw the categories in reverse order. ChangeInverted toggles it and sets
  // the changed flag; the chart area reverses the table's columns when it finds it set and
  // calls ChangeInverted again to clear it.
  bool InvertRequested() const { return invertRequest_; }
  void ChangeInverted();

  // The pixel offset of `value` above the bottom of a plot `height` pixels high, through the
  // value scale of the axis as it stands, picked for that height (TVRXValueScale::Pos):
  // Round(height * (value - min) / (max - min)), halves to even, with the range taken as 1
  // where it is not above 0 (a logarithmic axis maps the logarithms). Values outside the
  // range map outside 0 .. height; the result saturates at the int range.
  int CalcPosFromBottom(int height, double value) const;

  bool ValuesTypeStored() const override { return ValuesType() != avtFloat; }

  // The scale break's flag folds into the axis's own.
  bool IsChanged() override;
  void NoChanged() override;

  // From another Y axis: the stored maximum, minimum, steps, ValuesType, AutoScale,
  // UseMinValue, ScaleMode, IncludeZero, LabelFormat and Logarithmic; then the axis part (a foreign source
  // fails there); then a repaint. The scale break is not copied.
  void Assign(const TPersistent* source) override;

  // After the axis part: "MaxValue", "MinValue", "MajorStep", "MinorStep" from the stored
  // variants, read back into them as they are, then "UseMinValue" (missing: false). Then,
  // each only where it differs from its default (a missing one reads as the default):
  // "ScaleMode", "IncludeZero", "LabelFormat", "Logarithmic". A stored pattern that is no
  // number format fails the load with EConvertError.
  void LoadStateFromElement(const IVRXXmlNode& element) override;

 protected:
  void SaveValues(const IVRXXmlNode& element) const override;

 private:
  std::unique_ptr<TVRXChartScaleBreak> scaleBreak_;
  Variant maxValue_ = Variant(100);
  Variant minValue_ = Variant(-100);
  Variant majorStep_ = Variant(10);
  Variant minorStep_ = Variant(5);
  bool autoScale_ = false;
  bool useMinValue_ = false;
  TVRXValueScaleMode scaleMode_ = smRule;
  bool includeZero_ = true;
  TVRXNumberFormat labelFormat_;
  bool logarithmic_ = false;
  TVRXChartData* data_ = nullptr;
  bool chartStacked_ = false;
  bool invertRequest_ = false;
};

}  // namespace vrx
