#pragma once
// The legend: one entry per series of the data table (a small square filled and framed like
// the series, then its name), in a framed, filled box against a side or corner of the
// rectangle the title box leaves, or at an absolute position. The chart asks it first how
// much room it takes, then, after the chart area, to draw itself on top. Each call that takes
// the data table lists its rows; the chart hands the entries its chart type draws instead
// (TVRXChartCTAbstract::LegendEntries), and those are laid out, wrapped and drawn alike.
//
// With Wrap the legend fits the room it is given: a legend too long for one row (top and
// bottom placements) or one column (left and right) flows into more of them, up to MaxShare
// percent of the room's height (width at the sides); when that is not enough its font shrinks
// a point at a time down to MinFontSize, and at that floor it shows the entries that fit and
// a last entry "+N more". A name wider than the room is cut with an ellipsis. Without Wrap the
// legend is one row or one column however long, as it always was.
#include <algorithm>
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

// The legend: an entry per series in a box at a side, a corner or a position, fitted to its room.
class TVRXChartLegend : public TVRXChartPersistent {
 public:
  static constexpr int kDefaultMinFontSize = 6;
  static constexpr int kDefaultMaxShare = 33;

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
  void SetMarginEdge(int value) { Set(marginEdge_, std::max(value, 0), true); }
  int MarginChart() const { return marginChart_; }
  void SetMarginChart(int value) { Set(marginChart_, std::max(value, 0), true); }
  bool HorizontalListing() const { return horizontalListing_; }
  void SetHorizontalListing(bool value) { Set(horizontalListing_, value, true); }
  int SpaceBtwLines() const { return spaceBtwLines_; }
  void SetSpaceBtwLines(int value) { Set(spaceBtwLines_, std::max(value, 0), true); }
  int IconSize() const { return iconSize_; }
  void SetIconSize(int value) { Set(iconSize_, std::max(value, 0), false); }
  int InnerIndentLeft() const { return innerIndentLeft_; }
  void SetInnerIndentLeft(int value) { Set(innerIndentLeft_, std::max(value, 0), false); }
  int InnerIndentRight() const { return innerIndentRight_; }
  void SetInnerIndentRight(int value) { Set(innerIndentRight_, std::max(value, 0), false); }
  int InnerIndentTop() const { return innerIndentTop_; }
  void SetInnerIndentTop(int value) { Set(innerIndentTop_, std::max(value, 0), false); }
  int InnerIndentBottom() const { return innerIndentBottom_; }
  void SetInnerIndentBottom(int value) { Set(innerIndentBottom_, std::max(value, 0), false); }
  int SpaceAfterIcon() const { return spaceAfterIcon_; }
  void SetSpaceAfterIcon(int value) { Set(spaceAfterIcon_, std::max(value, 0), false); }
  TVRXLegendAlignment Alignment() const { return alignment_; }
  void SetAlignment(TVRXLegendAlignment value) { Set(alignment_, value, true); }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value) { Set(wrap_, value, true); }
  // Points; a font already at or below it is never shrunk. Values below 1 read as 1.
  int MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(int value) { Set(minFontSize_, value, true); }
  // Percent of the room a wrapped legend may take across its band (1 to 100; others clamp).
  int MaxShare() const { return maxShare_; }
  void SetMaxShare(int value) { Set(maxShare_, value, true); }

  // The part of `r` the legend leaves for the chart area. A wrapped legend in a corner takes
  // only its top or bottom band: it may be as wide as the room.
  TRect SpaceLeftAfter(const TRect& r, TVRXChartData* data);
  TRect SpaceLeftAfter(const TRect& r, const TVRXLegendEntries& entries);
  // Draws the legend inside `r`; `legendRect` receives the legend box (left as it was when
  // the legend is hidden, or wrapped into a room where not even "+N more" fits). Returns `r`,
  // which no caller uses.
  TRect Draw(TCanvas& canvas, const TRect& r, TVRXChartData* data, TRect& legendRect);
  TRect Draw(TCanvas& canvas, const TRect& r, const TVRXLegendEntries& entries, TRect& legendRect);
  // The entries' boxes as the last Draw placed them (for hit testing): each entry's cell, its
  // square and its name, on the canvas, with its index in the entry list (-1 for "+N more").
  // Empty when that Draw drew no legend.
  struct TEntryBox {
    TRect box;
    int entry = -1;
  };
  const std::vector<TEntryBox>& EntryBoxes() const { return entryBoxes_; }

  // The legend box's width and height (LW x LH) for the entries, laid out in one row
  // or column as Draw does without Wrap (there is no room to fit here); 64-bit, since many long
  // names add up past what a bitmap holds. Show and Wrap are not asked.
  struct TBoxSize {
    int64_t width = 0;
    int64_t height = 0;
  };
  TBoxSize BoxSize(TVRXChartData* data);
  TBoxSize BoxSize(const TVRXLegendEntries& entries);
  // Draws the legend box of BoxSize with its top-left corner at (x, y): the pixels Draw gives
  // the box at its own placement without Wrap, whatever the alignment. Show is not asked; only
  // the part of the box on the canvas is drawn.
  void DrawAt(TCanvas& canvas, int x, int y, TVRXChartData* data);
  void DrawAt(TCanvas& canvas, int x, int y, const TVRXLegendEntries& entries);

  // From another legend: every published value, edge, font and background, without marking.
  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  // One entry as drawn: its index in the entry list, its cell's top-left corner inside the box,
  // the text's size and, for a name cut short or the "+N more" entry (row -1, no square), the
  // text itself.
  struct Placed {
    int row = -1;
    int64_t x = 0;
    int64_t y = 0;
    TSize text{};
    bool ownText = false;
    std::string label;
  };
  struct Measure {
    int64_t width = 0;
    int64_t height = 0;
    int fontSize = 0;    // points the names are drawn at; 0: the legend's font as it is
    bool empty = false;  // a wrapped legend that has no room at all: neither drawn nor placed
    std::vector<Placed> entries;
  };
  class Fitter;
  template <class V>
  void Set(V& field, V value, bool moves) {
    field = value;
    if (moves) SetChangedFlag(true);
    HighestOwnerRepaint();
  }
  // The legend in one row (horizontal) or one column.
  Measure MeasureLegend(const TVRXLegendEntries& entries, bool horizontal);
  // The legend as it is drawn into `r`: MeasureLegend without Wrap, fitted to `r` with it.
  Measure LayoutIn(const TRect& r, const TVRXLegendEntries& entries);
  // The box of measure `m` drawn with its top-left corner at (lx, ly).
  void DrawBox(TCanvas& canvas, int64_t lx, int64_t ly, const Measure& m, const TVRXLegendEntries& entries);

  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartLine> edge_;
  std::unique_ptr<TVRXChartFont> font_;
  std::unique_ptr<TBitmap> scratch_;  // measuring canvas, reused
  std::vector<TEntryBox> entryBoxes_;  // the last Draw's entries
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
  bool wrap_ = false;
  int minFontSize_ = kDefaultMinFontSize;
  int maxShare_ = kDefaultMaxShare;
};

}  // namespace vrx
