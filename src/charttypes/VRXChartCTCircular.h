#pragma once
// What the round chart types, the pie (VRXChartCTPie2D) and the doughnut (VRXChartCTDoughnut),
// share: the label properties, the owned label and marker, the explode list, the two-bitmap
// rendering with its transparency pass, the slice annotations and the state document; and the
// slice values as both read them.
//
// Angles are degrees from straight down, growing counter-clockwise on screen (VRXChartUtils).
// Every value that becomes an angle or a pixel is checked or saturated: values that are not
// finite get no slice, a total of 0 draws nothing, and a total too large for a double is
// shared out by scaled values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Types.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

class TCanvas;
class TVRXChartMarker;

// Slice values as the round charts read them, shared with the doughnut.
namespace piechart {
// The largest value of columns first .. last - 1 that gets a slice (0 if none).
double LargestValue(const TVRXChartData& data, int first, int last);
// How the value labels of one chart are written: all in one notation, chosen from the
// largest, so that "11731294.00" never stands beside "1.173129E7". Fixed-point with two
// decimals and `precision` significant digits: 7, or as many as the largest value's integer
// part needs, up to 15; beyond that every value in scientific notation with 7 significant
// digits.
struct TLabelNotation {
  int precision = 7;
  bool scientific = false;
};
// A table cell as a slice value: EmptyID reads 0; values that are not finite read 0 too, so
// they get no slice.
double SliceValue(const TVRXChartData& data, int col, int row);
// The positive values of one column and their shares. Sum() may be +inf for huge values;
// Share then still gives each value its fraction (by values scaled to the largest).
class TSliceTotal {
 public:
  TSliceTotal(const TVRXChartData& data, int col);
  double Sum() const { return sum_; }
  bool Empty() const { return !(sum_ > 0); }
  // value / total, in 0 .. 1.
  double Fraction(double value) const;

 private:
  double sum_ = 0;
  double max_ = 0;
  double scaledSum_ = 0;
};
double SinDeg(double a);
double CosDeg(double a);
}  // namespace piechart

class TVRXChartCTCircular : public TVRXChartCTAbstract {
 public:
  // PiesLabels and the own marker are made with `owner` (the form) as theirs.
  TVRXChartCTCircular(TComponent* owner, bool explodeAutoScale);
  ~TVRXChartCTCircular() override;

  // Setters store without comparing, set the changed flag and repaint the chart.
  // Labels add the slice's share in per cent.
  bool ShowPercent() const { return showPercent_; }
  void SetShowPercent(bool value);
  // On which side of the leader line's outer end a label sits (not kept in the state document).
  TVRXChartLabelAlign LabelAlign() const { return labelAlign_; }
  void SetLabelAlign(TVRXChartLabelAlign value);
  // The value labels, published as LabelsXDeviation, LabelsYDeviation (pixels by which leader
  // lines and labels are shifted), LabelsMargin (the gap between the marker and the label) and
  // PiesLabels. The labels are always drawn: Show is not published.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of the picture in the transparency pass (255 opaque, 0 invisible).
  uint8_t PieTransparency() const { return pieTransparency_; }
  void SetPieTransparency(uint8_t value);
  // Drawn in a centred square, so that the pie stays round.
  bool Proportional() const { return proportional_; }
  // Shrinks the pie so that exploded slices stay inside the plot.
  bool ExplodeAutoScale() const { return explodeAutoScale_; }
  // Takes part in change tracking, owner resetting and the state document; the drawing uses
  // the series' own markers.
  TVRXChartMarker* OwnMarker() const { return marker_.get(); }

  // The label's and the own marker's flags fold into the chart type's.

  // Renders DrawPie onto a white and a black work bitmap of the plot's size and composites
  // them onto `bitmap` with the chart area's shadow and PieTransparency. The pie rectangle is
  // the plot less the area's edge width and inner indents. The context's rectangle gives no
  // size. Without a chart area there is no edge, indent or shadow.
  void Draw(const TVRXChartDrawContext& context) override;
  // One rendering of the data into `bitmap`, inside the rectangle r.
  virtual void DrawPie(TBitmap* bitmap, TVRXChartData* data, TRect r) = 0;

  // "ChartType" with the identifier, then the element tag + suffix: the label, the own marker,
  // "PieTransparency", "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin", "Proportion",
  // "ExplodeAutoScale", "ShowPercent", the doughnut's extra integers, then the list
  // "Explodes". The load reads straight into the fields (missing: 0 / false / empty list).
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

  // The longest explode list a chart type keeps (larger indices are refused with
  // EOutOfResources instead of exhausting memory).
  static constexpr size_t kMaxExplodes = size_t{1} << 20;

 protected:
  virtual TChartTypeID TypeID() const = 0;
  virtual std::string_view Tag() const = 0;
  // Integers written between "ShowPercent" and "Explodes" (the doughnut's).
  virtual void SaveExtra(const IVRXXmlNode& /*element*/) const {}
  virtual void LoadExtra(const IVRXXmlNode& /*element*/) {}

  void SetProportionalField(bool value);
  void SetExplodeAutoScaleField(bool value);
  // Entry `index` of the explode list grows the list as needed (new entries 0); values above
  // the int range saturate.
  void SetExplodeEntry(unsigned index, unsigned value);
  // The entry, 0 beyond the end.
  int ExplodeEntry(size_t index) const;
  const std::vector<int32_t>& Explodes() const { return explodes_; }

  // The slice geometry the pie and the doughnut share.
  // The rectangle squared about its centre (Proportional).
  static TRect Squared(TRect r);
  // The explode margins: r less, on each side, the largest horizontal (left and right) and
  // vertical (top and bottom) offset of an exploded slice of column 0, both the larger of the
  // two when Proportional. Entries are by row index.
  TRect ShrinkForExplodes(TRect r, const TVRXChartData& data, const piechart::TSliceTotal& total) const;
  // (Trunc(sin m * e), Trunc(cos m * e)).
  static TPoint ExplodeOffset(double m, int entry);
  // The anchor Trunc(sin m * rx + cx + dx), Trunc(cos m * ry + cy + dy) with the deviations.
  TPoint Anchor(double m, double rx, double ry, double cx, double cy) const;
  using TLabelNotation = piechart::TLabelNotation;
  // The notation for labels up to `largest`.
  static TLabelNotation NotationFor(double largest);
  // The notation for the labels of the chart's slices (the pie's column 0, the doughnut's
  // every column).
  virtual TLabelNotation LabelNotation(const TVRXChartData& data) const = 0;

  // Leader line from p1 to p2 (grey, width 1, the row line's style), the row's marker at p2
  // and the label for `value` (the `fraction` 0 .. 1 of its pie or ring) placed beside it by
  // LabelAlign.
  void DrawAnnotation(TCanvas& canvas, TVRXChartData& data, int row, double m, TPoint p1, TPoint p2,
                      double value, double fraction, const TLabelNotation& notation) const;
  // The label text: value (in the notation) + indicator, with ShowPercent "; " + share + "%"
  // (the share fixed with two decimals).
  std::string LabelText(const TVRXChartData& data, double value, double fraction,
                        const TLabelNotation& notation = {}) const;

 private:
  TVRXChartLabelSettings labelSettings_;
  std::unique_ptr<TVRXChartMarker> marker_;
  std::vector<int32_t> explodes_;
  bool showPercent_ = false;
  TVRXChartLabelAlign labelAlign_ = claSmart;
  uint8_t pieTransparency_ = 150;
  bool proportional_ = true;
  bool explodeAutoScale_;
};

}  // namespace vrx
