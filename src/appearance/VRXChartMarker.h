#pragma once
// The symbol put on a data point: a filled square, circle, triangle, diamond or star of a
// given half-extent, or a custom picture centred on the point.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chartbase/VRXChartPersistent.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TPicture;

enum TVRXChartMarkerTypes : uint8_t {
  cmtNone,
  cmtCustomImage,
  cmtSquare,
  cmtTriangle,
  cmtCircle,
  cmtDiamond,
  cmtFourPointStar,
  cmtFivePointStar,
  cmtSixPointStar,
  cmtSevenPointStar
};

// The symbol at a data point (square, circle, triangle, diamond, star or a picture) and its size.
class TVRXChartMarker : public TVRXChartSeriesCollectionAttribute {
 public:
  // Black square of size 6, empty custom image.
  explicit TVRXChartMarker(TPersistent* owner);
  ~TVRXChartMarker() override;

  // Fill colour of the symbol.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  // Drawn by cmtCustomImage, centred on the point; owned. The setter copies.
  TPicture* CustomImage() const { return customImage_.get(); }
  void SetCustomImage(const TPicture* value);
  // Half the symbol's extent: it reaches Size pixels from the centre in each direction.
  int Size() const { return size_; }
  void SetSize(int value);
  TVRXChartMarkerTypes Style() const { return style_; }
  void SetStyle(TVRXChartMarkerTypes value);

  // From another marker: colour, picture, size and style (no repaint).
  void Assign(const TPersistent* source) override;

  // Draws the symbol centred on the pixel (x, y). Filled styles leave the canvas with a solid
  // brush in Color and a clear pen.
  void Draw(TCanvas& canvas, int x, int y);

  // The corners of the polygon styles, in drawing order (empty for the other styles); the six-
  // point star gives its two triangles one after the other (three points each).
  static std::vector<TPoint> PolygonPoints(TVRXChartMarkerTypes style, int x, int y, int size);

  // Element "ChartMarker" + suffix: "Color", "Size", "Style". The picture is not stored.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  TColor color_ = clBlack;
  std::unique_ptr<TPicture> customImage_;
  int size_ = 6;
  TVRXChartMarkerTypes style_ = cmtSquare;
};

}  // namespace vrx
