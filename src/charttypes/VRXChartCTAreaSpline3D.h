#pragma once
// The area chart with depth and smooth edges: each series' row is a stack of layers, each
// the area under a Hermite spline through the values, one pixel deeper than the one in front.
// Frame, properties, labels and stacking are those of the straight form.
#include "charttypes/VRXChartCTAreaLine3D.h"

namespace vrx {

// The 3D area chart with smooth outlines: a spline through each series' values.
// Records itself as ChartAreaSpline3DID ("AreaSpline3D"); Indent3D starts at 10.
class TVRXChartCTAreaSpline3D : public TVRXChartCTArea3D {
 public:
  // Subdivisions per pair of neighbouring values and the tangent weight of the curve.
  static constexpr int kSplineSteps = 50;
  static constexpr double kSplineTension = 0.3;

  explicit TVRXChartCTAreaSpline3D(TComponent* owner);
  ~TVRXChartCTAreaSpline3D() override;

  // Row depth b = (D - (R - 1) * i) div R; row r at depth offset D - (r + 1) * b - r * i
  // (the first touching the back plane), i being RowIndent.
  void DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                     const TVRXValueScale& scale, bool showMarkers) override;

  // The floor's front strip height: Indent3D stacked, else
  // D - ((((D - (R - 1) * I) div R) * R) + (R - 1) * I) + 1; 0 without series.
  static int64_t StripHeight(int depth, int rows, int indent, bool stacked);
  // The gap between unstacked rows: RowGap, where the R - 1 gaps of Indent3D leave the rows
  // no depth (rows of a negative thickness draw nothing: 17 series at D = 100, Indent3D 10).
  static int64_t RowIndent(int depth, int rows, int indent);

 protected:
  TChartTypeID TypeID() const override { return ChartAreaSpline3DID; }
  std::string_view Tag() const override { return xmltag::kAreaSpline3D; }
  bool LeftPlaneBeforeGrid() const override { return true; }
  std::array<TPoint, 4> FloorOutlineShift() const override { return {{{0, -1}, {-1, -1}, {-1, 0}, {0, 0}}}; }
  void BeforeAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) override;
  void AfterAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) override;
  void DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t left, int64_t right,
                        int64_t baseY, int64_t lastY, TColor edge, bool edgeMarks) override;
  // Its layers are copied: a layer's pixels move with its points, which move alike but where a
  // coordinate rounds from (near) a half pixel.
  bool CopiesLayers() const override { return true; }
  void ShapeRoundings(const TLayerShape& shape, std::vector<double>& raw) const override;
  int64_t ShapeRounded(const TLayerShape& shape, size_t index, int64_t dx, int64_t dy) const override;

 private:
  // The corner marks of a layer: pixels at the right end of its base and of its last value
  // in `edge`, then (the canvas's lines, end pixels left out) a line along the base and one up
  // the right end in the layer's pen.
  static void EdgeMarks(TCanvas& canvas, std::span<const TPoint> q, int64_t right, int64_t baseY,
                        int64_t lastY, TColor edge);
};

}  // namespace vrx
