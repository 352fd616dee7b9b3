#pragma once
// The legend: one entry per series of the data table (a small square filled and framed like
// the series, then its name), in a framed, filled box against a side or corner of the
// rectangle the title box leaves, or at an absolute position. The chart asks it first how
// much room it takes, then, after the chart area, to draw itself on top. Each call that takes
// the data table lists its rows; the chart hands the entries its chart type draws instead
// (TVRXChartCTAbstract::LegendEntries).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chartbase/VRXChartPersistent.h"
#include "control/VRXLegendEntries.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartBackground;
class TVRXChartData;
class TVRXChartFont;
class TVRXChartLine;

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
  // Font, edge and background get the legend's owner (the chart control) as theirs.
  explicit TVRXChartLegend(TPersistent* owner);
  ~TVRXChartLegend() override;

  // Every setter stores (objects: Assign), marks the legend changed where the layout moves,
  // and repaints; none compares with the value held.
  bool Show() const { return show_; }
  void SetShow(bool value) { Set(show_, value, true); }
  int AbsoluteX() const { return absoluteX_; }
  void SetAbsoluteX(int value) { Set(absoluteX_, value, true); }
  int AbsoluteY() const { return absoluteY_; }
  void SetAbsoluteY(int value) { Set(absoluteY_, value, true); }
  // True: the legend takes no room and is drawn over the chart area.
  bool Overlap() const { return overlap_; }
  void SetOverlap(bool value) { Set(overlap_, value, true); }
  TVRXChartBackground* Background() const { return background_.get(); }
  void SetBackground(const TVRXChartBackground* value);
  TVRXChartLine* Edge() const { return edge_.get(); }
  void SetEdge(const TVRXChartLine* value);
  TVRXChartFont* Font() const { return font_.get(); }
  void SetFont(const TVRXChartFont* value);
  int MarginEdge() const { return marginEdge_; }
  void SetMarginEdge(int value) { Set(marginEdge_, value, true); }
  int MarginChart() const { return marginChart_; }
  void SetMarginChart(int value) { Set(marginChart_, value, true); }
  bool HorizontalListing() const { return horizontalListing_; }
  void SetHorizontalListing(bool value) { Set(horizontalListing_, value, true); }
  int SpaceBtwLines() const { return spaceBtwLines_; }
  void SetSpaceBtwLines(int value) { Set(spaceBtwLines_, value, true); }
  int IconSize() const { return iconSize_; }
  void SetIconSize(int value) { Set(iconSize_, value, false); }
  int InnerIndentLeft() const { return innerIndentLeft_; }
  void SetInnerIndentLeft(int value) { Set(innerIndentLeft_, value, false); }
  int InnerIndentRight() const { return innerIndentRight_; }
  void SetInnerIndentRight(int value) { Set(innerIndentRight_, value, false); }
  int InnerIndentTop() const { return innerIndentTop_; }
  void SetInnerIndentTop(int value) { Set(innerIndentTop_, value, false); }
  int InnerIndentBottom() const { return innerIndentBottom_; }
  void SetInnerIndentBottom(int value) { Set(innerIndentBottom_, value, false); }
  int SpaceAfterIcon() const { return spaceAfterIcon_; }
  void SetSpaceAfterIcon(int value) { Set(spaceAfterIcon_, value, false); }
  TVRXLegendAlignment Alignment() const { return alignment_; }
  void SetAlignment(TVRXLegendAlignment value) { Set(alignment_, value, true); }

  // The part of `r` the legend leaves for the chart area.
  TRect SpaceLeftAfter(const TRect& r, TVRXChartData* data);
  TRect SpaceLeftAfter(const TRect& r, const TVRXLegendEntries& entries);
  // Draws the legend inside `r`; `legendRect` receives the legend box (left as it was when
  // the legend is hidden). Returns `r`, which no caller uses.
  TRect Draw(TCanvas& canvas, const TRect& r, TVRXChartData* data, TRect& legendRect);
  TRect Draw(TCanvas& canvas, const TRect& r, const TVRXLegendEntries& entries, TRect& legendRect);

  // The legend box's width and height (LW x LH) for the data table's rows, as Draw lays it
  // out; 64-bit, since many long names add up past what a bitmap holds. Show is not asked.
  struct TBoxSize {
    int64_t width = 0;
    int64_t height = 0;
  };
  TBoxSize BoxSize(TVRXChartData* data);
  TBoxSize BoxSize(const TVRXLegendEntries& entries);
  // Draws the legend box with its top-left corner at (x, y): the pixels Draw gives the box at
  // its own placement, whatever the alignment. Show is not asked; only the part of the box on
  // the canvas is drawn.
  void DrawAt(TCanvas& canvas, int x, int y, TVRXChartData* data);
  void DrawAt(TCanvas& canvas, int x, int y, const TVRXLegendEntries& entries);

  // From another legend: every published value, edge, font and background, without marking.
  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  struct Measure {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<TSize> names;  // text size of each entry's name
  };
  template <class V>
  void Set(V& field, V value, bool moves) {
    field = value;
    if (moves) SetChangedFlag(true);
    HighestOwnerRepaint();
  }
  Measure MeasureLegend(const TVRXLegendEntries& entries);
  // The box of measure `m` drawn with its top-left corner at (lx, ly).
  void DrawBox(TCanvas& canvas, int64_t lx, int64_t ly, const Measure& m, const TVRXLegendEntries& entries);

  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartLine> edge_;
  std::unique_ptr<TVRXChartFont> font_;
  std::unique_ptr<TBitmap> scratch_;  // measuring canvas, reused
  bool show_ = true;
  int absoluteX_ = 0;
  int absoluteY_ = 0;
  bool overlap_ = false;
  int marginEdge_ = 5;
  int marginChart_ = 5;
  bool horizontalListing_ = true;
  int spaceBtwLines_ = 5;
  int iconSize_ = 6;
  int innerIndentLeft_ = 4;
  int innerIndentRight_ = 4;
  int innerIndentTop_ = 4;
  int innerIndentBottom_ = 4;
  int spaceAfterIcon_ = 2;
  TVRXLegendAlignment alignment_ = laTop;
};

}  // namespace vrx
