#pragma once
// Value labels: the small framed text boxes chart types put beside points, columns, bars and
// slices. The caller names a point and which corner (or centre) of the box lies there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "chartbase/VRXChartPersistent.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TFont;

// Which corner of the box the given point is.
enum TVRXChartLableAlign : uint8_t { claLeftTop, claLeftBottom, claRightTop, claRightBottom };
// Centring of the box on the point.
enum TVRXChartLableCentring : uint8_t { clcNone, clcHorizontal, clcVertical, clcHorzVert };
// The side on which pie and doughnut charts place their labels.
enum TVRXChartLabelAlign : uint8_t { claRightSide, claLeftSide, claSmart };

// The look of value labels: the framed text box a chart type puts at a point, column, bar or slice.
class TVRXChartLabel : public TVRXChartPersistent {
 public:
  // Background (draws nothing), edge (width 1, black, solid) and font, each with `owner` as
  // theirs; Indent 2; ShowBackground true.
  explicit TVRXChartLabel(TPersistent* owner);
  ~TVRXChartLabel() override;

  // Inner margin between frame and text, in pixels. Setters do nothing when given the value
  // held; otherwise they store, set the changed flag and ask for a repaint.
  int Indent() const { return indent_; }
  void SetIndent(int value);
  // Whether the background and frame are drawn.
  bool ShowBackground() const { return showBackground_; }
  void SetShowBackground(bool value);
  // The owned objects. Each setter copies `value` in (unless it is the held object), sets
  // the changed flag and asks for a repaint.
  TVRXChartLine* Edge() const { return edge_.get(); }
  void SetEdge(const TVRXChartLine* value);
  TVRXChartFont* Font() const { return font_.get(); }
  void SetFont(const TFont* value);
  TVRXChartBackground* Background() const { return background_.get(); }
  void SetBackground(const TVRXChartBackground* value);

  // The owner of the label, its background and its edge (the font keeps its own). Reports
  // nothing. Chart types call it when they are attached to a chart.
  void ResetOwner(TPersistent* owner) override;

  // From another label: Indent, ShowBackground, background, edge and font. Any other source
  // fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The background's and the edge's flags fold into the label's own; the font's do not.
  bool IsChanged() override;
  void NoChanged() override;

  // The top-left corner of a box for a text `textWidth` x `textHeight` pixels with inner
  // margin `indent`, placed at (x, y) by corner and centring. Centring applies only where it
  // makes sense for the corner: clcHorzVert with claLeftTop; clcHorizontal with claLeftTop or
  // claLeftBottom; clcVertical with claLeftTop or claRightTop. Saturates at the int range.
  static TPoint PlaceBox(int textWidth, int textHeight, int indent, int x, int y, TVRXChartLableAlign align,
                         TVRXChartLableCentring centring);

  // A value as this label writes it: FloatToStr's text, unless the part that owns the label
  // gives it its number format (the chart types' value-label settings do). The writer is the
  // owner's setting: Assign does not copy it, and it is not saved.
  std::string ValueText(double value) const;
  void SetValueWriter(std::function<std::string(double)> writer) { valueWriter_ = std::move(writer); }

  // Draws `text` in a box placed by PlaceBox: with ShowBackground, the background and the
  // edge over (left, top) .. (left + w + 2i + 1, top + h + 2i); then the text at
  // (left + i, top + i) on a clear brush. The canvas keeps the label's font, the clear brush
  // and, after a background, the edge's pen.
  void Draw(TCanvas& canvas, std::string_view text, int x, int y, TVRXChartLableAlign align,
            TVRXChartLableCentring centring);

  // Element "ChartLabel" + suffix: font ("ChartFont"), edge ("ChartLine"), background
  // ("ChartBackground"), then "ShowBackground" and "Indent". The load writes straight into
  // the fields; missing values read 0 / false.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartLine> edge_;
  std::unique_ptr<TVRXChartFont> font_;
  int indent_ = 2;
  bool showBackground_ = true;
  std::function<std::string(double)> valueWriter_;
};

}  // namespace vrx
