#pragma once
// The plot part of a chart: the rectangle the legend leaves free. It refers to the attached
// chart type, lays out and frames the plot bitmap, lets the chart type draw into it, and
// keeps the finished rendering to paint again while nothing is marked changed.
#include <memory>
#include <string>

#include "data/VRXChartPersistent.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartCTAbstract;
class TVRXChartData;

class TVRXChartArea : public TVRXChartPersistent {
 public:
  explicit TVRXChartArea(TPersistent* owner);
  ~TVRXChartArea() override;

  // The attached chart type (not owned); nullptr for none.
  TVRXChartCTAbstract* ChartType() const { return chartType_; }
  // Detaches the old chart type, attaches `value` (re-pointing it at this area's chart),
  // marks the area changed and asks for a repaint, also when `value` is already attached.
  void SetChartType(TVRXChartCTAbstract* value);
  // The next DrawChart renders afresh.
  void SetChanged() { SetChangedFlag(true); }

  // Pixels between the chart-area rectangle and the plot rectangle. Setters compare first.
  int MarginLeft() const { return marginLeft_; }
  void SetMarginLeft(int value) { SetMargin(marginLeft_, value); }
  int MarginTop() const { return marginTop_; }
  void SetMarginTop(int value) { SetMargin(marginTop_, value); }
  int MarginBottom() const { return marginBottom_; }
  void SetMarginBottom(int value) { SetMargin(marginBottom_, value); }
  int MarginRight() const { return marginRight_; }
  void SetMarginRight(int value) { SetMargin(marginRight_, value); }

  // Renders the plot into `r` of the canvas (or paints the kept rendering when nothing
  // changed since the last one).
  void DrawChart(TCanvas& canvas, const TRect& r, TVRXChartData* data);

  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

  // The kept rendering (empty before the first one).
  const TBitmap& KeptPicture() const { return *kept_; }

 private:
  void SetMargin(int& field, int value);
  void DetachChartType();

  TVRXChartCTAbstract* chartType_ = nullptr;
  std::unique_ptr<TBitmap> kept_;
  int marginLeft_ = 10;
  int marginTop_ = 10;
  int marginBottom_ = 10;
  int marginRight_ = 10;
};

}  // namespace vrx
