#pragma once
// The plot part of a chart: the rectangle the legend leaves free. It owns the axes, the grid
// lines, the edge and the plot fill, holds the settings the chart types read, refers to the
// attached chart type, and renders: it frames the plot bitmap, lets the chart type draw into
// it, places it, casts its drop shadow, and keeps the finished rendering to paint again while
// nothing is marked changed.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "chartbase/VRXChartPersistent.h"
#include "control/VRXHitTest.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartAxis;
class TVRXChartBackground;
class TVRXChartCTAbstract;
class TVRXChartData;
class TVRXChartLine;
class TVRXChartXAxis;
class TVRXChartYAxis;

// The plot part of a chart: axes, grids, edge, fill, margins, shadow and the chart type.
class TVRXChartArea : public TVRXChartPersistent {
 public:
  // The sub-objects get this area's owner (the chart control) as theirs.
  explicit TVRXChartArea(TPersistent* owner);
  ~TVRXChartArea() override;

  // Every setter below compares first: the value held (for objects, the very object held)
  // does nothing; otherwise it stores (objects: Assign), marks the area changed and repaints.
  bool ShowMarkers() const { return showMarkers_; }
  void SetShowMarkers(bool value) { SetGuarded(showMarkers_, value); }
  bool MajorGridVertical() const { return majorGridVertical_; }
  void SetMajorGridVertical(bool value) { SetGuarded(majorGridVertical_, value); }
  bool MajorGridHorizontal() const { return majorGridHorizontal_; }
  void SetMajorGridHorizontal(bool value) { SetGuarded(majorGridHorizontal_, value); }
  TVRXChartLine* MajorGridLineVertical() const { return majorGridLineVertical_.get(); }
  void SetMajorGridLineVertical(const TVRXChartLine* value);
  TVRXChartLine* MajorGridLineHorizontal() const { return majorGridLineHorizontal_.get(); }
  void SetMajorGridLineHorizontal(const TVRXChartLine* value);
  TVRXChartYAxis* YAxis() const { return yAxis_.get(); }
  void SetYAxis(const TVRXChartYAxis* value);
  TVRXChartLine* Edge() const { return edge_.get(); }
  void SetEdge(const TVRXChartLine* value);
  TVRXChartXAxis* XAxis() const { return xAxis_.get(); }
  void SetXAxis(const TVRXChartAxis* value);
  TVRXChartBackground* Background() const { return background_.get(); }
  void SetBackground(const TVRXChartBackground* value);
  // Pixels between the chart-area rectangle and the plot rectangle. Margins and indents are
  // never below 0: a value below is taken as 0 when set or loaded (docs/status.md).
  int MarginLeft() const { return marginLeft_; }
  void SetMarginLeft(int value) { SetGuarded(marginLeft_, std::max(value, 0)); }
  int MarginTop() const { return marginTop_; }
  void SetMarginTop(int value) { SetGuarded(marginTop_, std::max(value, 0)); }
  int MarginBottom() const { return marginBottom_; }
  void SetMarginBottom(int value) { SetGuarded(marginBottom_, std::max(value, 0)); }
  int MarginRight() const { return marginRight_; }
  void SetMarginRight(int value) { SetGuarded(marginRight_, std::max(value, 0)); }
  // Space inside the plot rectangle, read by the chart types.
  int InnerIndentLeft() const { return innerIndentLeft_; }
  void SetInnerIndentLeft(int value) { SetGuarded(innerIndentLeft_, std::max(value, 0)); }
  int InnerIndentRight() const { return innerIndentRight_; }
  void SetInnerIndentRight(int value) { SetGuarded(innerIndentRight_, std::max(value, 0)); }
  int InnerIndentTop() const { return innerIndentTop_; }
  void SetInnerIndentTop(int value) { SetGuarded(innerIndentTop_, std::max(value, 0)); }
  int InnerIndentBottom() const { return innerIndentBottom_; }
  void SetInnerIndentBottom(int value) { SetGuarded(innerIndentBottom_, std::max(value, 0)); }
  // Opacity of the drop shadow (0 draws none), its colour and offset (at most 20).
  uint8_t ShadowTransparency() const { return shadowTransparency_; }
  void SetShadowTransparency(uint8_t value) { SetGuarded(shadowTransparency_, value); }
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor value) { SetGuarded(shadowColor_, value); }
  uint8_t ShadowDepth() const { return shadowDepth_; }
  void SetShadowDepth(uint8_t value) { SetGuarded(shadowDepth_, value > 20 ? uint8_t{20} : value); }
  bool Shadow() const { return shadow_; }
  void SetShadow(bool value) { SetGuarded(shadow_, value); }

  // Stored, copied and saved only.
  bool VerticalAxisLeftOrient() const { return verticalAxisLeft_; }
  uint8_t ElementsTransparency() const { return elementsTransparency_; }
  int ElementsShowValue() const { return elementsShowValue_; }

  // The attached chart type; nullptr for none. Not owned, except one made by a state load.
  TVRXChartCTAbstract* ChartType() const { return chartType_; }
  // Detaches the old chart type, attaches `value` (re-pointing it at this area's chart),
  // marks the area changed and asks for a repaint, also when `value` is already attached. A
  // chart type the area made while loading is freed once it is replaced.
  void SetChartType(TVRXChartCTAbstract* value);
  // The next DrawChart renders afresh.
  void SetChanged() { SetChangedFlag(true); }

  // Sets the data table's stacked switch from the chart type; rescales when it flips.
  void CheckStacked(TVRXChartData* data);
  // Renders the plot into `r` of the canvas, or paints the kept rendering when nothing
  // changed since the last one.
  void DrawChart(TCanvas& canvas, const TRect& r, TVRXChartData* data);

  // From another chart area: margins, background, the chart-type reference as it is (nothing
  // attached; a chart type attached here before is detached), grid switches and lines, axes,
  // the stored-only values and the shadow settings. No mark, no repaint.
  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  // Reads the values straight into the fields, then makes a new chart type of the recorded
  // identifier ("ChartType", 0 when missing), lets it load itself from this element, and
  // attaches it in place of the previous one (which is detached, not freed). The area owns
  // the new chart type. Marks the area changed; asks for no repaint.
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

  // The kept rendering (empty before the first one).
  const TBitmap& KeptPicture() const { return *kept_; }
  // The elements of the last rendering and where its plot lay on the canvas (the kept
  // rendering painted again at another place moves them along); hpPlot and the axes' strips
  // as the chart type laid them out.
  const TVRXHitMap& HitMap() const { return hitMap_; }
  // The plot rectangle of the last DrawChart on its canvas (empty when there was no plot).
  const TRect& LastPlotRect() const { return lastPlot_; }

 private:
  template <class V>
  void SetGuarded(V& field, V value) {
    if (field == value) return;
    field = value;
    SetChangedFlag(true);
    HighestOwnerRepaint();
  }
  void ObjectChanged();
  void DetachChartType();

  // The steps of DrawChart. What the fitting changed on the axes and the data table for one
  // drawing, to be put back after it.
  struct TAxisFitting {
    bool autoScaleBefore = false;       // AutoScale before the scale break switched it off
    bool autoScaleSwitchedOff = false;  // whether the scale break switched it off
    bool stackedBefore = false;         // the data table's stacked switch after fitting
    double maxBefore = 0;               // the axis maximum after fitting
  };
  // Whether anything changed since the kept rendering (every part is asked).
  bool NeedsRendering(const TRect& r, TVRXChartData* data);
  // Fits the Y axis to the data for this drawing: the automatic scale, the stacked highest
  // value, the limits moved by the scale break.
  TAxisFitting FitAxes(TVRXChartData* data);
  void RestoreAxes(const TAxisFitting& fit, TVRXChartData* data);
  void ClearChangedFlags(TVRXChartData* data);

  void Attach(TVRXChartCTAbstract* value);

  TVRXChartCTAbstract* chartType_ = nullptr;
  std::unique_ptr<TVRXChartCTAbstract> loadedType_;  // the chart type a state load made
  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartLine> majorGridLineVertical_;
  std::unique_ptr<TVRXChartLine> majorGridLineHorizontal_;
  std::unique_ptr<TVRXChartXAxis> xAxis_;
  std::unique_ptr<TVRXChartYAxis> yAxis_;
  std::unique_ptr<TVRXChartLine> edge_;
  std::unique_ptr<TBitmap> kept_;
  TVRXHitMap hitMap_;
  TRect lastPlot_{};
  bool showMarkers_ = false;
  bool majorGridVertical_ = true;
  bool majorGridHorizontal_ = true;
  int marginLeft_ = 10;
  int marginTop_ = 10;
  int marginBottom_ = 10;
  int marginRight_ = 10;
  int innerIndentLeft_ = 20;
  int innerIndentRight_ = 20;
  int innerIndentTop_ = 20;
  int innerIndentBottom_ = 20;
  uint8_t shadowTransparency_ = 255;
  TColor shadowColor_ = clBlack;
  uint8_t shadowDepth_ = 4;
  bool shadow_ = false;
  bool verticalAxisLeft_ = false;
  uint8_t elementsTransparency_ = 0;
  int elementsShowValue_ = 0;
};

}  // namespace vrx
