#pragma once
// How an area is filled: not at all, with a solid colour, with a horizontal gradient, or with
// a picture, stretched or tiled. Fills rectangles, outlined rectangles and polygons.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chartbase/VRXChartPersistent.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TPicture;
class TVRXChartLine;

enum TVRXChartBackgroundStyle : uint8_t { cbsNone, cbsGradient, cbsImageStretched, cbsImageTiled, cbsSolid };

// A fill: none, a solid colour, a gradient or a picture, for plots, boxes, columns and slices.
class TVRXChartBackground : public TVRXChartSeriesCollectionAttribute {
 public:
  static constexpr int kMinGradientLOD = 1;
  static constexpr int kMaxGradientLOD = 1000;

  // cbsNone, white solid colour, gradient white to grey with at most 50 bands, empty image.
  // Starts marked changed.
  explicit TVRXChartBackground(TPersistent* owner);
  ~TVRXChartBackground() override;

  // Each setter does nothing when given the value held; otherwise stores, marks the object
  // changed and repaints.
  TVRXChartBackgroundStyle Style() const { return style_; }
  void SetStyle(TVRXChartBackgroundStyle value);
  // The picture of the two image styles; owned. The setter copies.
  TPicture* Image() const { return image_.get(); }
  void SetImage(const TPicture* value);
  TColor SolidColor() const { return solidColor_; }
  void SetSolidColor(TColor value);
  // Colour at the left edge of the gradient, and the one it runs toward at the right.
  TColor GradientColorBegin() const { return gradientColorBegin_; }
  void SetGradientColorBegin(TColor value);
  TColor GradientColorEnd() const { return gradientColorEnd_; }
  void SetGradientColorEnd(TColor value);
  // Kept, copied and saved; gradients always run from left to right.
  int GradientAngle() const { return gradientAngle_; }
  void SetGradientAngle(int value);
  // Most colour bands a gradient uses; the setter clamps to 1 .. 1000.
  int GradientMaxLOD() const { return gradientMaxLOD_; }
  void SetGradientMaxLOD(int value);

  // The colour table of the last gradient drawn (one 0 entry after construction); saved in
  // the XML state.
  const std::vector<TColor>& GradientArray() const { return gradientArray_; }
  void SetGradientArray(std::vector<TColor> value) { gradientArray_ = std::move(value); }

  // From another background: every published property as it is (no clamping, no repaint);
  // the colour table is not copied.
  void Assign(const TPersistent* source) override;

  // Fills the rectangle. The canvas keeps the brush and pen settings made here (solid brush
  // or clear brush for cbsNone, clear pen).
  void DrawBackground(TCanvas& canvas, const TRect& rect);
  // DrawBackground, then the outline of the same rectangle in the line's pen, brush clear.
  void DrawRectangle(TCanvas& canvas, const TVRXChartLine& line, const TRect& rect);
  void DrawRectangle(TCanvas& canvas, const TVRXChartLine& line, int left, int top, int right, int bottom);
  // Fills the polygon (clipped to it, alternate rule) and outlines it in the caller's pen.
  // Afterwards the canvas has no clip region, whatever it had before.
  void DrawBackgroundReg(TCanvas& canvas, std::span<const TPoint> points);
  void DrawBackgroundReg(TCanvas& canvas, const std::vector<TPoint>& points) {
    DrawBackgroundReg(canvas, std::span<const TPoint>(points));
  }

  // Smallest x and y, largest x and y over the points (all 0 for none).
  static TRect GetBoundedRect(std::span<const TPoint> points);

  // Element "ChartBackground" + suffix: "Style", "SolidColor", "GradientColorBegin",
  // "GradientColorEnd", "GradientAngle", "GradientMaxLOD", then the list "GradientArray".
  // The picture is not stored. The load writes straight into the fields (no clamping).
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  void Changed();
  // Paints the gradient of a width x height area whose top-left is (left, top) straight onto
  // the canvas (the same pixels as drawing a gradient bitmap there), refilling the colour table.
  void DrawGradient(TCanvas& canvas, int left, int top, int64_t width, int64_t height);
  // Tiles the picture over the area, anchored at its top-left, as one opaque block.
  void DrawTiles(TCanvas& canvas, int left, int top, int64_t width, int64_t height);

  TVRXChartBackgroundStyle style_ = cbsNone;
  std::unique_ptr<TPicture> image_;
  TColor solidColor_ = clWhite;
  TColor gradientColorBegin_ = clWhite;
  TColor gradientColorEnd_ = clGray;
  int gradientAngle_ = 0;
  int gradientMaxLOD_ = 50;
  std::vector<TColor> gradientArray_{0};
};

}  // namespace vrx
