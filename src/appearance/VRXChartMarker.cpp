/*
 * Draws the symbol that marks a data point, either a filled shape or a custom picture, centred on
 * a given position. Draw deals with pictures and unknown styles first, then sets brush and pen and
 * paints a rectangle, an ellipse or the outline from PolygonPoints. Size is the distance from the
 * centre to the shape's outer bounds, so a shape spans about twice that. Coordinates saturate at
 * the int range instead of wrapping.
 */
#include "appearance/VRXChartMarker.h"

#include <span>

#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartMarkerTypes, "cmtNone", "cmtCustomImage", "cmtSquare", "cmtTriangle", "cmtCircle",
               "cmtDiamond", "cmtFourPointStar", "cmtFivePointStar", "cmtSixPointStar", "cmtSevenPointStar");

VRX_PUBLISHED(TVRXChartMarker, TPersistent) {
  p.ColorProp("Color", &TVRXChartMarker::Color, &TVRXChartMarker::SetColor, clBlack);
  p.Prop("CustomImage", &TVRXChartMarker::CustomImage);
  p.Prop("Size", &TVRXChartMarker::Size, &TVRXChartMarker::SetSize, 6);
  p.Prop("Style", &TVRXChartMarker::Style, &TVRXChartMarker::SetStyle, cmtSquare);
}

TVRXChartMarker::TVRXChartMarker(TPersistent* owner)
    : TVRXChartSeriesCollectionAttribute(owner), customImage_(std::make_unique<TPicture>()) {}

TVRXChartMarker::~TVRXChartMarker() = default;

void TVRXChartMarker::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  HighestOwnerRepaint();
}

void TVRXChartMarker::SetCustomImage(const TPicture* value) {
  if (value == customImage_.get()) return;
  // Copies into the picture the marker already owns, so the pointer given out by CustomImage stays
  // valid.
  customImage_->Assign(value);
  HighestOwnerRepaint();
}

void TVRXChartMarker::SetSize(int value) {
  if (value == size_) return;
  size_ = value;
  HighestOwnerRepaint();
}

void TVRXChartMarker::SetStyle(TVRXChartMarkerTypes value) {
  if (value == style_) return;
  style_ = value;
  HighestOwnerRepaint();
}

void TVRXChartMarker::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartMarker*>(source)) {
    // Writes the fields directly and so asks for no repaint, unlike the setters.
    color_ = src->color_;
    customImage_->Assign(src->customImage_.get());
    size_ = src->size_;
    style_ = src->style_;
    return;
  }
  TVRXChartSeriesCollectionAttribute::Assign(source);
}

namespace {

// x + a·s/d rounded halves-to-even, the fraction exact in floating point; saturating.
int At(int c, int a, int s, int d) {
  // With s = 5 and d = 2, centre 10 gives 12.5, rounded to 12, and centre 11 gives 13.5, rounded
  // to 14. Mirrored points stay symmetrical about the centre, but their reach can differ by a
  // pixel between even and odd centres.
  return RoundToInt(static_cast<double>(c) + static_cast<double>(a) * static_cast<double>(s) / d);
}

// c + k·s as an exact integer, saturating at the int range.
int Off(int c, int k, int s) { return ClampToInt(int64_t{c} + int64_t{k} * s); }

}  // namespace

// y grows downward, so the first point, (x, y - s), is the top. Apart from the six-point star,
// each list is one closed outline running clockwise on screen. Square and circle have no list here
// and give an empty result.
std::vector<TPoint> TVRXChartMarker::PolygonPoints(TVRXChartMarkerTypes style, int x, int y, int s) {
  switch (style) {
    case cmtTriangle:
      // Centre (100, 100) and s = 6 give (100, 94), (106, 106) and (94, 106).
      return {{x, Off(y, -1, s)}, {Off(x, 1, s), Off(y, 1, s)}, {Off(x, -1, s), Off(y, 1, s)}};
    case cmtDiamond:
      return {{x, Off(y, -1, s)}, {Off(x, 1, s), y}, {x, Off(y, 1, s)}, {Off(x, -1, s), y}};
    case cmtFourPointStar:
      // Tips at distance s alternate with inner corners at a third of it: for s = 6 around (100,
      // 100), (100, 94) is followed by (102, 98) and (106, 100).
      return {{x, Off(y, -1, s)},          {At(x, 1, s, 3), At(y, -1, s, 3)}, {Off(x, 1, s), y},
              {At(x, 1, s, 3), At(y, 1, s, 3)}, {x, Off(y, 1, s)},          {At(x, -1, s, 3), At(y, 1, s, 3)},
              {Off(x, -1, s), y},          {At(x, -1, s, 3), At(y, -1, s, 3)}};
    case cmtFivePointStar:
      return {{x, Off(y, -1, s)},
              {At(x, 1, s, 3), At(y, -1, s, 2)},
              {Off(x, 1, s), At(y, -1, s, 2)},
              {At(x, 1, s, 2), y},
              {At(x, 2, s, 3), At(y, 2, s, 3)},
              {x, At(y, 1, s, 3)},
              {At(x, -2, s, 3), At(y, 2, s, 3)},
              {At(x, -1, s, 2), y},
              {Off(x, -1, s), At(y, -1, s, 2)},
              {At(x, -1, s, 3), At(y, -1, s, 2)}};
    case cmtSixPointStar:
      // Two triangles in sequence, not one outline. For s = 6 around (100, 100) the first points
      // up, (100, 94), (104, 103), (96, 103), and the second down, (100, 106), (104, 97), (96,
      // 97). Draw slices the list after the third point, so this grouping must stay.
      return {{x, Off(y, -1, s)},
              {At(x, 2, s, 3), At(y, 1, s, 2)},
              {At(x, -2, s, 3), At(y, 1, s, 2)},
              {x, Off(y, 1, s)},
              {At(x, 2, s, 3), At(y, -1, s, 2)},
              {At(x, -2, s, 3), At(y, -1, s, 2)}};
    case cmtSevenPointStar:
      // Seven tips alternate with seven inner corners. Apart from the top one the tips stop at
      // three quarters of s: with s = 8 around (100, 100) the next tip is (106, 96) and the lowest
      // two lie at y = 106.
      return {{x, Off(y, -1, s)},
              {At(x, 1, s, 4), At(y, -1, s, 4)},
              {At(x, 3, s, 4), At(y, -1, s, 2)},
              {At(x, 1, s, 2), y},
              {At(x, 3, s, 4), At(y, 1, s, 2)},
              {At(x, 1, s, 4), At(y, 1, s, 4)},
              {At(x, 1, s, 2), At(y, 3, s, 4)},
              {x, At(y, 1, s, 2)},
              {At(x, -1, s, 2), At(y, 3, s, 4)},
              {At(x, -1, s, 4), At(y, 1, s, 4)},
              {At(x, -3, s, 4), At(y, 1, s, 2)},
              {At(x, -1, s, 2), y},
              {At(x, -3, s, 4), At(y, -1, s, 2)},
              {At(x, -1, s, 4), At(y, -1, s, 4)}};
    default:
      return {};
  }
}

void TVRXChartMarker::Draw(TCanvas& canvas, int x, int y) {
  const int s = size_;
  // These cases return before the brush and pen are touched, so the canvas settings below apply to
  // the built-in shapes alone.
  switch (style_) {
    case cmtNone:
      return;
    case cmtCustomImage: {
      // The held graphic is drawn as it is (a PNG keeps its alpha); an empty picture draws
      // nothing. The picture is not converted in place.
      const TGraphic* g = customImage_->Graphic();
      if (g == nullptr || g->Empty()) return;
      // Centred by half the picture's own dimensions; Size plays no part. A picture 17 wide at x =
      // 100 starts at 92.
      canvas.Draw(SaturatingSub(x, g->Width() / 2), SaturatingSub(y, g->Height() / 2), *g);
      return;
    }
    default:
      break;
  }
  if (style_ > cmtSevenPointStar) return;  // an ordinal from a document that names no symbol
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color_);
  // A clear pen leaves just the fill, without an outline. Brush and pen are not restored
  // afterwards.
  canvas.Pen()->SetStyle(psClear);
  switch (style_) {
    case cmtSquare:
      // For x = 100 and s = 6 the horizontal bounds are 94 and 107. The extra 1 goes to the right
      // and bottom alone and is added with saturation too.
      canvas.Rectangle(Off(x, -1, s), Off(y, -1, s), SaturatingAdd(Off(x, 1, s), 1), SaturatingAdd(Off(y, 1, s), 1));
      break;
    case cmtCircle:
      // Same bounds as the square, so both symbols have equal extent.
      canvas.Ellipse(Off(x, -1, s), Off(y, -1, s), SaturatingAdd(Off(x, 1, s), 1), SaturatingAdd(Off(y, 1, s), 1));
      break;
    case cmtSixPointStar: {
      // Passed as one polygon, the outline would run on from the first triangle into the second.
      // The points are kept in a local because both spans refer to its storage.
      const std::vector<TPoint> pts = PolygonPoints(style_, x, y, s);
      canvas.Polygon(std::span<const TPoint>(pts.data(), 3));
      canvas.Polygon(std::span<const TPoint>(pts.data() + 3, 3));
      break;
    }
    default:
      canvas.Polygon(PolygonPoints(style_, x, y, s));
      break;
  }
}

void TVRXChartMarker::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartMarker, suffix);
  // The custom picture is not written, so after a load a cmtCustomImage marker shows the picture
  // it already holds.
  WriteIntProp(e, "Color", color_);
  WriteIntProp(e, "Size", size_);
  WriteIntProp(e, "Style", style_);
}

void TVRXChartMarker::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kChartMarker, suffix);
  // All three values are read before any is stored, so a failed conversion leaves the marker as it
  // was.
  const TColor color = ReadIntProp(e, "Color");
  const int size = ReadIntProp(e, "Size");
  const int style = ReadIntProp(e, "Style");
  color_ = color;
  size_ = size;
  // The ordinal is kept as read (its low byte); Draw ignores one that names no symbol.
  style_ = static_cast<TVRXChartMarkerTypes>(static_cast<uint8_t>(style));
}

}  // namespace vrx
