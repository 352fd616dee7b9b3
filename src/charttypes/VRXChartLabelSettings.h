#pragma once
// The value-label settings every chart-type family has: the label's appearance, whether the
// labels are drawn, the pixels between an element and its label, and two offsets added to
// every label's place. Each family owns one. The family publishes its properties in its own
// place of its order, naming the switch and the label after itself (ShowColumnsLabels,
// AreaLabels, PiesLabels, ...); LabelsXDeviation, LabelsYDeviation and LabelsMargin are named
// alike everywhere. The labels of the rectangular families are drawn through DrawLabel, which
// leaves out a label that would cover one drawn before it where LabelsAvoidOverlaps says so.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "axes/VRXNumberFormat.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TComponent;
class TVRXChartCTAbstract;

// The boxes of the labels one drawing has placed, none overlapping another. They are kept in
// square cells of kCell pixels, each box in every cell it covers, so that a new box is tried
// only against the boxes of its own cells: placing n labels costs O(n), a cell holding no
// more boxes than fit beside each other in it.
class TVRXPlacedBoxes {
 public:
  static constexpr int kCell = 32;
  // Forgets every box.
  void Clear();
  // Whether `box` (right and bottom exclusive) overlaps no placed box; if so it is placed. A
  // box without pixels overlaps nothing and is not kept.
  bool Place(const TRect& box);
  // The boxes placed, in order, and how many Place refused since Clear.
  const std::vector<TRect>& Boxes() const { return boxes_; }
  size_t Refused() const { return refused_; }

 private:
  std::vector<TRect> boxes_;
  size_t refused_ = 0;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

// A chart type's value labels: look, switch, margin, offsets, density limit, number format.
class TVRXChartLabelSettings {
 public:
  // The label is made with `owner` (the chart type's owner) as its owner; `margin` is the
  // initial LabelsMargin. The setters report to `chartType` (Touch).
  TVRXChartLabelSettings(TVRXChartCTAbstract& chartType, TComponent* owner, int margin);
  ~TVRXChartLabelSettings();
  TVRXChartLabelSettings(const TVRXChartLabelSettings&) = delete;
  TVRXChartLabelSettings& operator=(const TVRXChartLabelSettings&) = delete;

  // Setters store without comparing, mark the chart type changed and repaint its chart.
  // Appearance of the value labels; the setter copies into the held label.
  TVRXChartLabel* Label() const { return label_.get(); }
  void SetLabel(const TVRXChartLabel* value);
  // Whether the labels are drawn (the round charts publish no switch: theirs always are).
  bool Show() const { return show_; }
  void SetShow(bool value);
  // Pixels added to the X and the Y of every label (LabelsXDeviation, LabelsYDeviation).
  int XDeviation() const { return xDeviation_; }
  void SetXDeviation(int value);
  int YDeviation() const { return yDeviation_; }
  void SetYDeviation(int value);
  // Pixels between an element and its label (LabelsMargin).
  int Margin() const { return margin_; }
  void SetMargin(int value);
  // Categories per pixel of the category axis above which the value labels, and the markers
  // drawn at the values, are left out (AutoHideDensity; 0, the default, never leaves them out).
  double AutoHideDensity() const { return autoHideDensity_; }
  void SetAutoHideDensity(double value);
  // Whether `categories` on `pixels` of the category axis stand denser than AutoHideDensity
  // (an axis without pixels is crowded by any category).
  bool Crowded(int64_t categories, int64_t pixels) const;
  // Whether the label's font draws smoothed glyphs, whose edges the transparency pass is to
  // keep (DrawTransparency's keepCoverage).
  bool SmoothText() const;

  // How the labels write their values (TVRXNumberFormat's pattern, LabelsFormat; empty
  // initially: FloatToStr's text, as value labels always read). An invalid pattern fails
  // with EConvertError and is not stored.
  const std::string& Format() const { return format_.Pattern(); }
  void SetFormat(const std::string& value);
  // A value label's text in that format, and a share's (0.31 of a whole reads "31 %"): with
  // `decimals` decimals where the format fixes none, as the round charts' labels write their
  // shares (TVRXNumberFormat::FormatShare). The label writes its values through Text.
  std::string Text(double value) const { return format_.FormatValue(value); }
  std::string ShareText(double fraction) const { return format_.FormatShare(fraction); }
  std::string ShareText(double fraction, int decimals) const {
    return format_.FormatShare(fraction, decimals);
  }

  // Whether a label whose box would overlap a label drawn before it in the same drawing is
  // left out (LabelsAvoidOverlaps; false initially: every label is drawn). Labels are placed
  // in drawing order, so the earlier one stays. Such labels also stay inside the picture.
  bool AvoidOverlaps() const { return avoidOverlaps_; }
  void SetAvoidOverlaps(bool value);
  // Starts the labels of one rendering: the boxes placed before are forgotten. Each pass of a
  // drawing (the white and the black work bitmap) starts its own, so both leave out the same
  // labels.
  void BeginLabels() const;
  // Draws `text` as Label()->Draw places it, unless AvoidOverlaps is on and its box (the
  // frame, and a wide edge's spill) overlaps one drawn since BeginLabels; whether it was drawn.
  // With AvoidOverlaps a box that would cross the canvas's clip rectangle is first moved
  // inside it, so the label stays whole.
  bool DrawLabel(TCanvas& canvas, std::string_view text, int x, int y, TVRXChartLableAlign align,
                 TVRXChartLableCentring centring) const;
  // The labels the latest rendering placed and left out (with AvoidOverlaps; none without).
  const TVRXPlacedBoxes& PlacedLabels() const { return placed_; }
  // The box Label()->Draw would fill for `text` at (x, y), right and bottom exclusive.
  TRect LabelBox(TCanvas& canvas, std::string_view text, int x, int y, TVRXChartLableAlign align,
                 TVRXChartLableCentring centring) const;

  // The label (its Assign), the switch, the offsets, the margin, the format, the density and
  // AvoidOverlaps of `source`; no change is reported.
  void Assign(const TVRXChartLabelSettings& source);

  // Into a family's element: the switch as `showName` (none when empty), then
  // "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin", and "LabelsFormat" where it is
  // not empty. The label is not written (each family writes it first, with its other
  // objects). "LabelsAvoidOverlaps" follows, only where it is on. The load reads straight
  // into the fields (missing values: 0 / false, an empty format), reporting no change; a
  // stored pattern that is none fails with EConvertError.
  void SaveStateToXML(const IVRXXmlNode& element, std::string_view showName) const;
  void LoadStateFromXML(const IVRXXmlNode& element, std::string_view showName);
  // "AutoHideDensity" (a double variant), which the families that publish it write last in
  // their element; a document without it reads 0.
  void SaveAutoHideDensityToXML(const IVRXXmlNode& element) const;
  void LoadAutoHideDensityFromXML(const IVRXXmlNode& element);

  // Declarations of the published properties for a family T whose LabelSettings() hands out
  // its settings, each called in the family's VRX_PUBLISHED block where the properties stand
  // in its order: LabelsXDeviation, LabelsYDeviation and LabelsMargin (with the family's
  // initial margin as default); the switch; the label.
  template <class T, class P>
  static void PublishOffsets(P& p, int margin) {
    p.Prop(
        "LabelsXDeviation", [](T& c) { return c.LabelSettings().XDeviation(); },
        [](T& c, int v) { c.LabelSettings().SetXDeviation(v); }, 0);
    p.Prop(
        "LabelsYDeviation", [](T& c) { return c.LabelSettings().YDeviation(); },
        [](T& c, int v) { c.LabelSettings().SetYDeviation(v); }, 0);
    p.Prop(
        "LabelsMargin", [](T& c) { return c.LabelSettings().Margin(); },
        [](T& c, int v) { c.LabelSettings().SetMargin(v); }, margin);
  }
  template <class T, class P>
  static void PublishShow(P& p, std::string name) {
    p.Prop(
        std::move(name), [](T& c) { return c.LabelSettings().Show(); },
        [](T& c, bool v) { c.LabelSettings().SetShow(v); }, true);
  }
  template <class T, class P>
  static void PublishLabel(P& p, std::string name) {
    p.Prop(std::move(name), [](T& c) { return c.LabelSettings().Label(); });
  }
  // LabelsFormat, after a family's earlier properties (AutoHideDensity the last of them).
  template <class T, class P>
  static void PublishFormat(P& p) {
    p.Prop(
        "LabelsFormat", [](T& c) { return c.LabelSettings().Format(); },
        [](T& c, const std::string& v) { c.LabelSettings().SetFormat(v); }, std::string());
  }
  // LabelsAvoidOverlaps, default false: after every other property of the family.
  template <class T, class P>
  static void PublishAvoidOverlaps(P& p) {
    p.Prop(
        "LabelsAvoidOverlaps", [](T& c) { return c.LabelSettings().AvoidOverlaps(); },
        [](T& c, bool v) { c.LabelSettings().SetAvoidOverlaps(v); }, false);
  }
  // AutoHideDensity, default 0: after the family's other properties but LabelsFormat.
  template <class T, class P>
  static void PublishAutoHideDensity(P& p) {
    p.Prop(
        "AutoHideDensity", [](T& c) { return c.LabelSettings().AutoHideDensity(); },
        [](T& c, double v) { c.LabelSettings().SetAutoHideDensity(v); }, 0.0);
  }

 private:
  TVRXChartCTAbstract& chartType_;
  std::unique_ptr<TVRXChartLabel> label_;
  bool show_ = true;
  int xDeviation_ = 0;
  int yDeviation_ = 0;
  int margin_;
  TVRXNumberFormat format_;
  double autoHideDensity_ = 0;
  bool avoidOverlaps_ = false;
  // The boxes of the rendering under way (AvoidOverlaps): scratch, not a setting.
  mutable TVRXPlacedBoxes placed_;
};

}  // namespace vrx
