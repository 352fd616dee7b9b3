#pragma once
// The flat bar chart: the column chart on its side. Categories are slots stacked upward from
// the bottom of the plot, values run to the right along the bottom axis (whose scale, font and
// ticks are the chart area's Y axis object; the categories take the X axis object's font and
// ticks). Each series draws a horizontal bar per slot, or with BarsStacked one pile per slot;
// unstacked bars honour the scale break, drawn as a vertical line.
#include "charttypes/VRXChartColumnBar2D.h"

namespace vrx {

class TCanvas;

// The flat bar chart: horizontal bars per category, side by side or stacked.
class TVRXChartCTBar : public TVRXChartColumnBar2D {
 public:
  // ColumnsLabels, YLine, XLine (with this component's owner as theirs), then the initial
  // values (ColumnCustomSize 30), stored as fields (not marked changed).
  explicit TVRXChartCTBar(TComponent* owner);
  ~TVRXChartCTBar() override;

  // One pile per category. Switching it off also switches FullStacked off.
  bool BarsStacked() const { return Sizing().Stacked(); }
  void SetBarsStacked(bool value) { Sizing().SetStacked(value); }

  // From another bar chart: labels, switches, sizes, margins, deviations, transparency
  // (through its setter), BarsStacked and the two lines' settings; not FullStacked. Any other
  // source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The horizontal frame (category labels on the left, value labels under the plot, grids on
  // the slot borders and at the value steps) with the bars blended in.
  void Draw(const TVRXChartDrawContext& context) override;

  // The bars of all series side by side in every slot, the first series lowest; then the
  // scale break's lines. Note the order of the edges: top and bottom first.
  void DrawBars(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                const TVRXValueScale& scale, bool showMarkers);
  // One pile per category: negative values leftward from 0 first, then positive ones
  // rightward. No markers, no scale break; showMarkers is not used.
  void DrawBarsStacked(TCanvas& canvas, TVRXChartData* data, int top, int bottom, int left, int right,
                       const TVRXValueScale& scale, bool showMarkers);

  // State document: "ChartType" 4, the element "Bar" + suffix, the switch "BarsStacked" (the
  // layout is the base's).
};

}  // namespace vrx
