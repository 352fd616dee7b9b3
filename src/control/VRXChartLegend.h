#pragma once
// The legend: one entry per series of the data table, placed against a side or corner of
// the rectangle the title box leaves. The chart asks it first how much room it takes, then,
// after the chart area, to draw itself on top.
#include <cstdint>
#include <string>

#include "data/VRXChartPersistent.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TVRXChartData;

enum TVRXLegendAlignment : uint8_t {
  laTop,
  laTopRight,
  laTopLeft,
  laBottom,
  laBottomLeft,
  laBottomRight,
  laLeft,
  laRight,
  laAbsolute
};

class TVRXChartLegend : public TVRXChartPersistent {
 public:
  explicit TVRXChartLegend(TPersistent* owner);
  ~TVRXChartLegend() override;

  bool Show() const { return show_; }
  void SetShow(bool value);

  // The part of `r` the legend leaves for the chart area.
  TRect SpaceLeftAfter(const TRect& r, TVRXChartData* data);
  // Draws the legend inside `r`; `legendRect` receives the legend box (left as it was when
  // nothing is drawn). The returned rectangle is `r`.
  TRect Draw(TCanvas& canvas, const TRect& r, TVRXChartData* data, TRect& legendRect);

  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  bool show_ = true;
};

}  // namespace vrx
