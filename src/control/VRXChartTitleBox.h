#pragma once
// The chart's title: a framed, filled box with one line of text and an optional icon, set
// against one side of the chart's rectangle. Drawing it also tells the chart how much of the
// rectangle is left for the legend and the plot.
#include <cstdint>
#include <memory>
#include <string>

#include "chartbase/VRXChartPersistent.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TPicture;
class TVRXChartBackground;
class TVRXChartFont;
class TVRXChartLine;

// Side of the box, and place of the icon beside the text. The last member keeps its
// historical spelling: state documents and form streams use the ordinals and this name.
enum TVRXChartAlignment : uint8_t { caTop, caBottom, caLeft, caRigth };

// The chart's title: a line of text, an optional icon, in a framed box at one side of the chart.
class TVRXChartTitleBox : public TVRXChartPersistent {
 public:
  explicit TVRXChartTitleBox(TPersistent* owner);
  ~TVRXChartTitleBox() override;

  // The title. Its setter only stores: a new text shows at the next paint.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value) { text_ = value; }

  TVRXChartFont* Font() const { return font_.get(); }
  void SetFont(const TVRXChartFont* value);
  TVRXChartAlignment Alignment() const { return alignment_; }
  void SetAlignment(TVRXChartAlignment value);
  TVRXChartBackground* Background() const { return background_.get(); }
  void SetBackground(const TVRXChartBackground* value);
  TVRXChartLine* Edge() const { return edge_.get(); }
  void SetEdge(const TVRXChartLine* value);
  TPicture* Icon() const { return icon_.get(); }
  void SetIcon(const TPicture* value);
  // Gap between the chart rectangle's side and the box.
  int MarginEdge() const { return marginEdge_; }
  void SetMarginEdge(int value);
  // Gap between the box and what follows it.
  int MarginChart() const { return marginChart_; }
  void SetMarginChart(int value);
  // Gap between icon and text (counted also without an icon).
  int IconMargin() const { return iconMargin_; }
  void SetIconMargin(int value);
  TVRXChartAlignment IconAlignment() const { return iconAlignment_; }
  void SetIconAlignment(TVRXChartAlignment value);
  // Space inside the frame.
  int InnerIndentLeft() const { return innerIndentLeft_; }
  void SetInnerIndentLeft(int value);
  int InnerIndentRight() const { return innerIndentRight_; }
  void SetInnerIndentRight(int value);
  int InnerIndentTop() const { return innerIndentTop_; }
  void SetInnerIndentTop(int value);
  int InnerIndentBottom() const { return innerIndentBottom_; }
  void SetInnerIndentBottom(int value);

  // Draws the box inside `r` and returns the rectangle left for the rest of the chart.
  TRect Draw(TCanvas& canvas, const TRect& r);
  // The box the last Draw drew (for hit testing); empty before the first.
  const TRect& LastBox() const { return lastBox_; }
  // Draws the icon at (x, y) with the pixels of colour `transparent` showing the canvas.
  void DrawIconTrnsp(TCanvas& canvas, int x, int y, TColor transparent);

  void Assign(const TPersistent* source) override;
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  void Changed(bool moves);

  std::string text_;
  std::unique_ptr<TVRXChartFont> font_;
  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartLine> edge_;
  std::unique_ptr<TPicture> icon_;
  TVRXChartAlignment alignment_ = caBottom;
  int marginEdge_ = 5;
  int marginChart_ = 5;
  int iconMargin_ = 5;
  TVRXChartAlignment iconAlignment_ = caLeft;
  int innerIndentLeft_ = 4;
  int innerIndentRight_ = 4;
  int innerIndentTop_ = 4;
  int innerIndentBottom_ = 4;
  TRect lastBox_{};  // the last drawn box
};

}  // namespace vrx
