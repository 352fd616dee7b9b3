/*
 * Supplies the curved form of the flat area chart: it registers a factory for the type and
 * replaces the base's copying and area drawing, leaving the remaining work to the base class.
 */
#include "charttypes/VRXChartCTAreaSpline.h"

#include "appearance/VRXChartUtilsSolid.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTAreaSpline, TVRXChartCTArea2D) {}

namespace {

// The constant exists for its initialiser, which registers the factory while the program's static
// objects are set up.
[[maybe_unused]] const bool kAreaSplineMaker = RegisterChartTypeMaker(
    ChartAreaSplineID, [] { return std::make_unique<TVRXChartCTAreaSpline>(nullptr); });

}  // namespace

TVRXChartCTAreaSpline::TVRXChartCTAreaSpline(TComponent* owner) : TVRXChartCTArea2D(owner) {}

TVRXChartCTAreaSpline::~TVRXChartCTAreaSpline() { NotifyDestroying(); }

void TVRXChartCTAreaSpline::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartCTAreaSpline*>(source)) {
    AssignArea(*src);
    return;
  }
  TVRXChartCTArea2D::Assign(source);
}

void TVRXChartCTAreaSpline::DrawSeriesArea(TCanvas& canvas, std::span<const TPoint> points, int /*left*/,
                                           int /*right*/, int baseY) {
  HermitSplineExtArea(canvas, points, kSplineSteps, kSplineTension, baseY);
}

}  // namespace vrx
