#pragma once
// What the round chart types, the pie (VRXChartCTPie2D) and the doughnut (VRXChartCTDoughnut),
// share: the label properties, the owned label and marker, the explode list, the two-bitmap
// rendering with its transparency pass, the slice annotations and the state document; and the
// slice values as both read them. The slices are drawn from a slice list (piechart::Slices,
// VRXChartPieLabels), which may merge small slices into one "Other" slice; the legend lists
// that list's entries, and the data table stays as it is.
//
// Angles are degrees from straight down, growing counter-clockwise on screen (VRXChartUtils).
// Every value that becomes an angle or a pixel is checked or saturated: values that are not
// finite get no slice, a total of 0 draws nothing, and a total too large for a double is
// shared out by scaled values.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartPieLabels.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

class TCanvas;
class TVRXChartBackground;
class TVRXChartLine;
class TVRXChartMarker;

// What a slice's label says: its value (in the chart's notation, with ShowPercent its share
// too), its name and share ("Drought 31 %"), its share alone, or its name alone.
enum TVRXPieLabelContent : uint8_t { plcValue, plcNameShare, plcShare, plcName };
// Where the labels stand: each beside its slice's leader line, or placed so that none overlaps
// another and all stay inside the plot (piechart::LayOutLabels).
enum TVRXPieLabelLayout : uint8_t { pllAtSlice, pllAvoidOverlaps };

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

// The base of the pie and the doughnut: labels, shares, the "Other" slice, exploded slices.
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

  // Readable pies. The defaults draw as the round charts always have.
  // Slices whose share of their pie (ring) lies below this many per cent are drawn as one
  // slice named "Other", last and in a neutral grey, when at least two are (0: none merged).
  // Values outside 0 .. 100 are stored as the nearer end, NaN as 0.
  double OtherShare() const { return otherShare_; }
  void SetOtherShare(double value);
  TVRXPieLabelContent LabelContent() const { return labelContent_; }
  void SetLabelContent(TVRXPieLabelContent value);
  // Decimals of the share in plcNameShare and plcShare labels, 0 .. kMaxShareDecimals (values
  // beyond are stored as the nearer end). The share is written in the labels' number format
  // (LabelsFormat, LabelSettings().Format()): its separators, prefix and suffix, and its
  // decimals where it fixes them (".1"); ShareDecimals where it does not, or is empty.
  int ShareDecimals() const { return shareDecimals_; }
  void SetShareDecimals(int value);
  static constexpr int kMaxShareDecimals = 6;
  // pllAvoidOverlaps draws no markers at the leaders' ends and leaves LabelAlign, the
  // deviations and LabelsMargin unused: the layout decides where each label stands.
  TVRXPieLabelLayout LabelLayout() const { return labelLayout_; }
  void SetLabelLayout(TVRXPieLabelLayout value);
  // The colour of the "Other" slice and its legend entry.
  static constexpr TColor kOtherColour = static_cast<TColor>(0xC8C8C8);
  // The name of the "Other" slice.
  static constexpr std::string_view kOtherName = "Other";

  // The rows in order, but that rows merged into "Other" in every pie (ring) where they have a
  // slice give way to one "Other" entry at the end. Every row while OtherShare is 0.
  TVRXLegendEntries LegendEntries(const TVRXChartData* data) override;

  // Declares OtherShare, LabelContent, ShareDecimals, LabelLayout and LabelsFormat, in that
  // order, for a family T: each family calls it after its own properties, so that they follow
  // every property published before them.
  template <class T, class P>
  static void PublishReadable(P& p) {
    p.Prop("OtherShare", &T::OtherShare, &T::SetOtherShare, 0.0);
    p.Prop("LabelContent", &T::LabelContent, &T::SetLabelContent, plcValue);
    p.Prop("ShareDecimals", &T::ShareDecimals, &T::SetShareDecimals, 0);
    p.Prop("LabelLayout", &T::LabelLayout, &T::SetLabelLayout, pllAtSlice);
    TVRXChartLabelSettings::PublishFormat<T>(p);
  }

  // The label's and the own marker's flags fold into the chart type's.

  // Renders the pie onto a white and a black work bitmap of the plot's size and composites
  // them onto `bitmap` with the chart area's shadow and PieTransparency. The pie rectangle is
  // the plot less the area's edge width and inner indents; labels laid out to avoid overlaps
  // stay inside the plot less its edge. The context's rectangle gives no size. Without a chart
  // area there is no edge, indent or shadow.
  void Draw(const TVRXChartDrawContext& context) override;
  // One rendering of the data into `bitmap`, inside the rectangle r; laid-out labels stay
  // inside the bitmap.
  void DrawPie(TBitmap* bitmap, TVRXChartData* data, TRect r);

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
  // One rendering into `bitmap` inside r; laid-out labels stay inside `bounds`.
  virtual void DrawPieIn(TBitmap* bitmap, TVRXChartData* data, TRect r, const TRect& bounds) = 0;
  // The pies (rings) the chart draws from the table: the pie's column 0, the doughnut's every
  // column.
  virtual int RingCount(const TVRXChartData& data) const = 0;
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
  // vertical (top and bottom) offset of an exploded slice of `slices` (column 0's), both the
  // larger of the two when Proportional. Entries are by row index; "Other" has none.
  TRect ShrinkForExplodes(TRect r, const std::vector<piechart::TSlice>& slices) const;
  // The slice list of column `col` with OtherShare.
  std::vector<piechart::TSlice> Slices(const TVRXChartData& data, int col) const {
    return piechart::Slices(data, col, otherShare_);
  }
  // The canvas's brush and pen for the slice: its row's fill and line, or the "Other" grey.
  void SetupSlice(TCanvas& canvas, const TVRXChartData& data, const piechart::TSlice& slice) const;
  // Records a slice drawn into `rect` from `from` over `sweep` degrees for hit testing, the
  // ring `ringWidth` pixels wide (0: the whole pie), as category `ring`. Nothing without a map.
  void RecordSlice(const TCanvas& canvas, const piechart::TSlice& slice, int ring, const TRect& rect,
                   double from, double sweep, int ringWidth);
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
  // ("Other" has none) and the slice's label placed beside it by LabelAlign.
  void DrawAnnotation(TCanvas& canvas, TVRXChartData& data, const piechart::TSlice& slice, double m, TPoint p1,
                      TPoint p2, const TLabelNotation& notation) const;
  // The value label's text: value (in the notation) + indicator, with ShowPercent "; " +
  // share + "%" (the share fixed with two decimals).
  std::string LabelText(const TVRXChartData& data, double value, double fraction,
                        const TLabelNotation& notation = {}) const;
  // The slice's name: its row's, or kOtherName.
  static std::string SliceName(const TVRXChartData& data, const piechart::TSlice& slice);
  // The slice's label by LabelContent (plcValue: LabelText).
  std::string SliceLabel(const TVRXChartData& data, const piechart::TSlice& slice,
                         const TLabelNotation& notation) const;

  // The overlap-free layout, shared by the pie and the doughnut. A slice to draw: its place in
  // the slice list of its ring, its angles and its explode entry.
  struct TPlannedSlice {
    piechart::TSlice slice;
    int ring = 0;
    double from = 0, sweep = 0;
    int explode = 0;
    double Middle() const { return from + sweep / 2; }
  };
  // Paints a slice inside the (shrunk) pie rectangle; gives how far inside the rectangle's edge,
  // along the slice's middle, its leader starts.
  using TPaintSlice = std::function<void(const TPlannedSlice&, const TRect& r)>;
  using TLeaderDepth = std::function<double(const TPlannedSlice&, const TRect& r)>;
  // The point `depth` inside the edge of the (exploded) slice's ellipse, along its middle.
  static TPoint LeaderStart(const TPlannedSlice& p, const TRect& pie, double depth);
  // Measures every slice's label, lays them out about r inside `bounds` (piechart::
  // LayOutLabels), shrinks r as the layout says, paints every slice, then the leaders of the
  // shown labels, then the labels themselves, so that no slice or leader covers a label.
  void DrawLaidOut(TCanvas& canvas, TVRXChartData& data, TRect r, const TRect& bounds,
                   const std::vector<TPlannedSlice>& plan, const TLabelNotation& notation,
                   const TPaintSlice& paint, const TLeaderDepth& start) const;

 private:
  TVRXChartLabelSettings labelSettings_;
  std::unique_ptr<TVRXChartMarker> marker_;
  std::vector<int32_t> explodes_;
  bool showPercent_ = false;
  TVRXChartLabelAlign labelAlign_ = claSmart;
  uint8_t pieTransparency_ = 150;
  bool proportional_ = true;
  bool explodeAutoScale_;
  double otherShare_ = 0;
  TVRXPieLabelContent labelContent_ = plcValue;
  int shareDecimals_ = 0;
  TVRXPieLabelLayout labelLayout_ = pllAtSlice;
  // The "Other" slice's fill and outline, for the drawing and the legend.
  std::unique_ptr<TVRXChartBackground> otherFill_;
  std::unique_ptr<TVRXChartLine> otherLine_;
};

}  // namespace vrx
