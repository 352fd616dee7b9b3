#pragma once
// The bar chart with depth: the column 3D chart on its side. Categories are slots stacked
// upwards along the vertical axis (the first at the bottom), values run along the horizontal
// axis (scale, font, ticks and scale break of the chart area's Y axis). Each series is a box
// from 0 to its value, side by side within its slot, one row per series with MultiRow, or
// piled with Stacked / FullStacked, inside a frame of back plane, floor (along the plot's
// bottom edge) and the zero wall (the plane standing at the value 0), blended into the plot
// semi-transparently.
#include <cstdint>

#include "charttypes/VRXChartSolid3D.h"

namespace vrx {

class TCanvas;

// The 3D bar chart: horizontal boxes per category, side by side, in rows or stacked.
class TVRXChartCTBar3D : public TVRXChartSolid3D {
 public:
  // The owned objects (with this component's owner as theirs) of the shared base; ChartDepth,
  // MultiRow, MultiRowIndent and ShadedBoxes through their setters. MultiRow has no coupling:
  // on a stacked chart it draws multi-row bars, while the data table's extremes follow Stacked.
  explicit TVRXChartCTBar3D(TComponent* owner);
  ~TVRXChartCTBar3D() override;

  // From another bar 3D chart: everything but MultiRow, MultiRowIndent, Stacked, FullStacked
  // and BackPlaneFill. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The frame, the bars left of 0 behind the zero wall, the bars right of 0 in front of it.
  void Draw(const TVRXChartDrawContext& context) override;

  // The bar routines, each onto one canvas; top, bottom, left, right are the plot's edges
  // (Y0, Y1, X0, X1; note the order).
  void DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                const TVRXValueScale& scale, bool showMarkers);
  void DrawBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                        const TVRXValueScale& scale, bool showMarkers);
  void DrawMultiRowBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                        const TVRXValueScale& scale, bool showMarkers);
  void DrawMultiRowBarsNegative(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left,
                                int right, const TVRXValueScale& scale, bool showMarkers);
  // Flat layers from the back (depth D) to the front; no markers, no scale break. A
  // full-stacked category whose values sum to 0 draws nothing.
  void DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                       const TVRXValueScale& scale, bool showMarkers);
 private:
  void DrawForm(TSolidForm form, bool negative, TCanvas& canvas, TVRXChartData* data, const TRect& plot,
                const TVRXValueScale& scale, bool showMarkers) override;
  void DrawSingleRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                     const TVRXValueScale& scale, bool showMarkers, bool negative);
  void DrawMultiRow(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                    const TVRXValueScale& scale, bool showMarkers, bool negative);
};

}  // namespace vrx
