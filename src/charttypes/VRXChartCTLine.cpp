#include "charttypes/VRXChartCTLine.h"

#include "appearance/VRXChartLine.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTLine, TVRXChartRectangular2DCT) {}

TVRXChartCTLine::TVRXChartCTLine(TComponent* owner) : TVRXChartRectangular2DCT(owner) {}

TVRXChartCTLine::~TVRXChartCTLine() { NotifyDestroying(); }

void TVRXChartCTLine::DrawChartElements(TCanvas& canvas, TVRXChartData* data, int row,
                                        const TVRXChartPoints& points, int /*left*/, int /*right*/,
                                        int /*top*/, int /*bottom*/) {
  if (data == nullptr) return;
  if (const TVRXChartLine* line = data->GetRowsLines(row)) line->SetupCanvasPen(canvas.Pen());
  // Dense data (many points per pixel column) are cheap here: the canvas paints a column's
  // run of points as one vertical run.
  canvas.Polyline(points);
}

}  // namespace vrx
