#pragma once
// The flat area chart with smooth edges: each series' area lies between a Hermite spline
// through its values and the zero line. Everything else (properties, frame, stacking, labels,
// state document) is that of the straight area chart.
#include "charttypes/VRXChartCTAreaLine.h"

namespace vrx {

// The flat area chart with smooth outlines: a spline through each series' values.
// Records itself as ChartAreaSplineID ("AreaSpline").
class TVRXChartCTAreaSpline : public TVRXChartCTArea2D {
 public:
  // Subdivisions per pair of neighbouring values and the tangent weight of the curve.
  static constexpr int kSplineSteps = 50;
  static constexpr double kSplineTension = 0.3;

  explicit TVRXChartCTAreaSpline(TComponent* owner);
  ~TVRXChartCTAreaSpline() override;

  // From another spline area chart: labels, switches, margins and deviations, stacking and
  // the two lines' settings. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

 protected:
  TChartTypeID TypeID() const override { return ChartAreaSplineID; }
  std::string_view Tag() const override { return xmltag::kAreaSpline; }
  // HermitSplineExtArea through the value points down to baseY; leaves the pen style solid.
  void DrawSeriesArea(TCanvas& canvas, std::span<const TPoint> points, int left, int right,
                      int baseY) override;
  TOutlineCurve OutlineCurve() const override { return {kSplineSteps, kSplineTension}; }
};

}  // namespace vrx
