#pragma once
// The flat column chart: one slot per category along the X axis, one column per series in
// every slot (side by side, or piled with ColumnsStacked, scaled to the Y maximum with
// FullStacked), blended into the plot semi-transparently. Unstacked columns honour the Y
// axis's scale break: values beyond the band move down by its width, the break line is drawn
// across the plot, and the Y labels show the real values.
#include "charttypes/VRXChartColumnBar2D.h"

namespace vrx {

class TCanvas;

// The flat column chart: vertical columns per category, side by side or stacked.
class TVRXChartCTColumn : public TVRXChartColumnBar2D {
 public:
  // ColumnsLabels, YLine, XLine (with this component's owner as theirs), the initial values
  // (ColumnCustomSize 40), then SetColumnsStacked(false), which leaves the chart type marked
  // changed.
  explicit TVRXChartCTColumn(TComponent* owner);
  ~TVRXChartCTColumn() override;

  // One pile per category. Switching it off also switches FullStacked off.
  bool ColumnsStacked() const { return Sizing().Stacked(); }
  void SetColumnsStacked(bool value) { Sizing().SetStacked(value); }

  // From another column chart: labels, switches, sizes, margins, deviations, transparency
  // (through its setter) and the two lines' settings; not ColumnsStacked or FullStacked. Any
  // other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The flat chart frame (grids on the slot borders, Y labels in whole numbers through the
  // scale break, X ticks and labels on the slots) with the columns blended in.
  void Draw(const TVRXChartDrawContext& context) override;

  // The columns of all series side by side, onto one canvas; left .. bottom are the plot's
  // edges. Draws the scale break's lines after the columns.
  void DrawColumns(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                   const TVRXValueScale& scale, bool showMarkers);
  // One pile per category: negative values downward from 0 first, then positive ones upward.
  // No markers, no scale break; showMarkers is not used.
  void DrawColumnsStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                          const TVRXValueScale& scale, bool showMarkers);

  // State document: "ChartType" 6, the element "Column" + suffix, the switch "ColumnsStacked"
  // (the layout is the base's).
};

}  // namespace vrx
