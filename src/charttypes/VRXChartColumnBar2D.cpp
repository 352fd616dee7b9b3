#include "charttypes/VRXChartColumnBar2D.h"

#include <cmath>
#include <optional>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Canvas.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// ---- Shared pieces ----

namespace colbar {

double AxisLabelValue(const TVRXChartScaleBreak& brk, double v, bool stacked) {
  if (!stacked && brk.Enabled()) {
    const TVRXScaleBreakAppearance a = brk.Appearance();
    if (v > brk.PositiveLowLimit().ToDouble() && (a == sbaPositive || a == sbaBoth))
      v = v + brk.PositiveHighLimit().ToDouble() - brk.PositiveLowLimit().ToDouble();
    if (v < brk.NegativeLowLimit().ToDouble() && (a == sbaNegative || a == sbaBoth))
      v = v + brk.NegativeHighLimit().ToDouble() - brk.NegativeLowLimit().ToDouble();
  }
  return v;
}

double ShiftedValue(const TVRXChartScaleBreak& brk, double v) {
  if (!brk.Enabled()) return v;
  const TVRXScaleBreakAppearance a = brk.Appearance();
  if (v > brk.PositiveHighLimit().ToDouble() && (a == sbaPositive || a == sbaBoth))
    v = v + brk.PositiveLowLimit().ToDouble() - brk.PositiveHighLimit().ToDouble();
  if (v < brk.NegativeHighLimit().ToDouble() && (a == sbaNegative || a == sbaBoth))
    v = v + brk.NegativeLowLimit().ToDouble() - brk.NegativeHighLimit().ToDouble();
  return v;
}

void ForEachBreakLine(const TVRXChartScaleBreak& brk, const std::function<void(double limit)>& line) {
  if (!brk.Enabled()) return;
  const TVRXScaleBreakAppearance a = brk.Appearance();
  if (a == sbaPositive || a == sbaBoth) line(brk.PositiveLowLimit().ToDouble());
  if (a == sbaNegative || a == sbaBoth) line(brk.NegativeLowLimit().ToDouble());
}

void FillCell(TCanvas& canvas, TVRXChartData& data, int row, int left, int top, int right, int bottom) {
  TVRXChartBackground* fill = data.GetRowFill(row);
  TVRXChartLine* line = data.GetRowsLines(row);
  if (fill != nullptr && line != nullptr) fill->DrawRectangle(canvas, *line, left, top, right, bottom);
}

}  // namespace colbar

// ---- TVRXChartColumnBar2D ----

TVRXChartColumnBar2D::TVRXChartColumnBar2D(TComponent* owner, const TVRXColumnBarKind& kind)
    : TVRXChartCTAbstract(owner),
      kind_(kind),
      labelSettings_(*this, owner, 4),
      axisLines_(*this, owner),
      sizing_(*this, TVRXChartColumnSizing::TDefaults{150, 10, kind.customSize}) {
  SetOwnedParts({labelSettings_.Label(), axisLines_.YLine(), axisLines_.XLine()});
}

TVRXChartColumnBar2D::~TVRXChartColumnBar2D() {
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartColumnBar2D::AssignColumnBar(const TVRXChartColumnBar2D& source) {
  labelSettings_.Assign(source.labelSettings_);
  sizing_.Assign(source.sizing_);
  axisLines_.Assign(source.axisLines_);
}

TVRXValueAxisUse TVRXChartColumnBar2D::ValueAxisUse() const {
  TVRXValueAxisUse use;
  use.alongWidth = kind_.chartTypeID == ChartBarID;
  use.percent = FullStackedPiles();
  return use;
}

bool TVRXChartColumnBar2D::BeginDraw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  return context.Complete() && context.scale.Break() != nullptr;
}

void TVRXChartColumnBar2D::ForEachSideBySideCell(
    TCanvas& canvas, TVRXChartData& data, const TVRXChartScaleBreak& brk, int size,
    const std::function<void(const TVRXSideBySideCell&)>& cell) const {
  const int c = data.GetColCount();
  const int r = data.GetRowCount();
  if (c <= 0 || r <= 0) return;
  // A side-by-side bar covers one row more than its thickness.
  const int least = kind_.chartTypeID == ChartBarID ? 0 : 1;
  sizing_.ForEachSlot(c, size, r, least, [&](int i, int centre, int64_t thickness) {
    for (int j = 0; j < r; ++j) {
      if (TVRXChartLine* line = data.GetRowsLines(j)) line->SetupCanvasPen(canvas.Pen());
      const double label = TVRXChartColumnSizing::CellValue(data, i, j);
      const double v = colbar::ShiftedValue(brk, label);
      if (v > 0 || v < 0) cell(TVRXSideBySideCell{i, j, centre, ClampToInt(thickness), label, v});
    }
  });
}

void TVRXChartColumnBar2D::ForEachPileSegment(TVRXChartData& data, const TVRXValueScale& scale, int size,
                                              const std::function<void(const TVRXPileSegment&)>& segment) const {
  sizing_.ForEachPileSegment(
      data, size,
      [&](int col) {
        const std::optional<double> f = sizing_.PileFactor(data, col, scale.Max());
        return f && *f == 0 ? std::nullopt : f;
      },
      segment);
}

void TVRXChartColumnBar2D::DrawValueLabel(TCanvas& canvas, double value, int x, int y,
                                          TVRXChartLableAlign align, TVRXChartLableCentring centring) const {
  if (labelSettings_.Show())
    labelSettings_.Label()->Draw(canvas, labelSettings_.Text(value), x, y, align, centring);
}

void TVRXChartColumnBar2D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, kind_.chartTypeID);
  const IVRXXmlNode e = AddObjectElement(node, kind_.xmlTag, suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  sizing_.SaveTransparencyToXML(e);
  labelSettings_.SaveStateToXML(e, "ShowColumnsLabels");
  sizing_.SaveStackingToXML(e, kind_.stackedName);
  sizing_.SaveSizesToXML(e);
  labelSettings_.SaveAutoHideDensityToXML(e);
}

void TVRXChartColumnBar2D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, kind_.xmlTag, suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  sizing_.LoadTransparencyFromXML(e);
  labelSettings_.LoadStateFromXML(e, "ShowColumnsLabels");
  sizing_.LoadStackingFromXML(e, kind_.stackedName);
  sizing_.LoadSizesFromXML(e);
  labelSettings_.LoadAutoHideDensityFromXML(e);
}

}  // namespace vrx
