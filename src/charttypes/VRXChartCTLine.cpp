#include "charttypes/VRXChartCTLine.h"

#include <memory>

#include "appearance/VRXChartLine.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTLine, TVRXChartRectangular2DCT) {}

namespace {

[[maybe_unused]] const bool kLineMaker = RegisterChartTypeClassMaker(
    ChartAreaLineID, "TVRXChartCTLine", [] { return std::make_unique<TVRXChartCTLine>(nullptr); });

}  // namespace

TVRXChartCTLine::TVRXChartCTLine(TComponent* owner) : TVRXChartRectangular2DCT(owner) {}

TVRXChartCTLine::~TVRXChartCTLine() { NotifyDestroying(); }

void TVRXChartCTLine::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  TVRXChartRectangular2DCT::SaveStateToXML(node, suffix);
  WriteStrProp(node, xmltag::kChartTypeClass, ClassName());
}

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
