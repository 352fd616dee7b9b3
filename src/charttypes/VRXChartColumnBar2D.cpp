/*
 * Supplies the orientation-free half of drawing flat columns and bars. A drawing pass begins with
 * BeginDraw and goes on if that returns true; it then takes cells or pile segments through
 * callbacks, with slot geometry from sizing_ and values moved through the scale break. FillCell
 * paints a cell at once, while TVRXCellRuns holds back one-pixel cells to merge them, so its
 * pending run must be flushed before anything is drawn on top. Saving and loading are split
 * between the label settings and the sizing object.
 */
#include "charttypes/VRXChartColumnBar2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// ---- Shared pieces ----

namespace colbar {

// Goes from axis position to the value shown by adding the width of the cut-out band. With
// positive limits 100 and 500, position 150 reads 550, while 100 and below read as they are. The
// negative side mirrors this: with -100 and -500, -150 reads -550.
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

// The opposite direction to AxisLabelValue: with positive limits 100 and 500, a value of 550 is
// drawn at 150, and the label function turns 150 back into 550. A change to one formula needs the
// same change in the other.
double ShiftedValue(const TVRXChartScaleBreak& brk, double v) {
  if (!brk.Enabled()) return v;
  const TVRXScaleBreakAppearance a = brk.Appearance();
  if (v > brk.PositiveHighLimit().ToDouble() && (a == sbaPositive || a == sbaBoth))
    v = v + brk.PositiveLowLimit().ToDouble() - brk.PositiveHighLimit().ToDouble();
  if (v < brk.NegativeHighLimit().ToDouble() && (a == sbaNegative || a == sbaBoth))
    v = v + brk.NegativeLowLimit().ToDouble() - brk.NegativeHighLimit().ToDouble();
  return v;
}

// The low limit alone is passed on because, with the band taken out, both of its edges fall on
// that one axis position.
void ForEachBreakLine(const TVRXChartScaleBreak& brk, const std::function<void(double limit)>& line) {
  if (!brk.Enabled()) return;
  const TVRXScaleBreakAppearance a = brk.Appearance();
  if (a == sbaPositive || a == sbaBoth) line(brk.PositiveLowLimit().ToDouble());
  if (a == sbaNegative || a == sbaBoth) line(brk.NegativeLowLimit().ToDouble());
}

// Needs both the fill and the line: a series lacking either paints nothing, not even the part it
// has.
void FillCell(TCanvas& canvas, TVRXChartData& data, int row, int left, int top, int right, int bottom) {
  TVRXChartBackground* fill = data.GetRowFill(row);
  TVRXChartLine* line = data.GetRowsLines(row);
  if (fill != nullptr && line != nullptr) fill->DrawRectangle(canvas, *line, left, top, right, bottom);
}

// known_ is not reset once set, so an object must not outlive a pass in which the series' fill or
// line, or the canvas's pen mode or brush, changes.
bool TVRXCellRuns::OneColour(int row) {
  if (known_ && knownRow_ == row) return knownOne_;
  known_ = true;
  knownRow_ = row;
  knownOne_ = OneColourOf(row);
  return knownOne_;
}

// Merging paints overlapping pixels once instead of several times, which gives the same result
// when the pen copies but not when it combines with what is there.
bool TVRXCellRuns::OneColourOf(int row) const {
  const TVRXChartBackground* fill = data_.GetRowFill(row);
  const TVRXChartLine* line = data_.GetRowsLines(row);
  if (fill == nullptr || line == nullptr || canvas_.Pen()->Mode() != pmCopy) return false;
  // A pen that shows paints the whole of a rectangle one pixel across (its outline, grown by
  // half a wide pen's width, covers it); without one a solid fill does.
  if (line->Style() != psClear) return true;
  // A pattern or a bitmap brush can put several colours in the cell, so such cells are painted
  // singly.
  return fill->Style() == cbsSolid && canvas_.Brush()->Bitmap() == nullptr;
}

void TVRXCellRuns::Fill(int row, int left, int top, int right, int bottom) {
  const int l = std::min(left, right), r = std::max(left, right);
  const int t = std::min(top, bottom), b = std::max(top, bottom);
  // 64-bit differences, since corners far apart could overflow an int.
  const int64_t w = int64_t{r} - l, h = int64_t{b} - t;
  if (!(w == 1 && h >= 1) && !(h == 1 && w >= 1)) {
    // The waiting run goes first, so that this cell still lands on top of the cells that came
    // before it.
    Flush();
    FillCell(canvas_, data_, row, left, top, right, bottom);
    return;
  }
  if (!OneColour(row)) {
    Flush();
    FillCell(canvas_, data_, row, left, top, right, bottom);
    return;
  }
  // A cell of one pixel by one pixel counts as vertical, so it can join a vertical run but not a
  // horizontal one.
  const TRun cell = w == 1 ? TRun{row, true, l, t, b} : TRun{row, false, t, l, r};
  // The upper end is exclusive, so touching spans join: a run 10 to 20 and a cell 20 to 35 become
  // 10 to 35. A cell starting at 21 begins a new run, because joining it would paint pixel 20,
  // which belongs to neither.
  if (run_ && run_->row == cell.row && run_->vertical == cell.vertical && run_->at == cell.at &&
      cell.lo <= run_->hi && run_->lo <= cell.hi) {
    run_->lo = std::min(run_->lo, cell.lo);
    run_->hi = std::max(run_->hi, cell.hi);
    return;
  }
  Flush();
  run_ = cell;
}

void TVRXCellRuns::Flush() {
  if (!run_) return;
  const TRun r = *run_;
  // Cleared before painting, so a later Flush, such as the destructor's, finds nothing to repeat.
  run_.reset();
  if (r.vertical)
    FillCell(canvas_, data_, r.row, r.at, r.lo, r.at + 1, r.hi);
  else
    FillCell(canvas_, data_, r.row, r.lo, r.at, r.hi, r.at + 1);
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
  // Both calls are made while the label settings, axis lines and sizing still exist; members are
  // destroyed after this body ends.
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
  // The column chart's category labels stand 2 pixels under its plot.
  use.categoryGap = 2;
  return use;
}

bool TVRXChartColumnBar2D::BeginDraw(const TVRXChartDrawContext& context) {
  // The qualified call runs the base version without dispatching back into the derived Draw. It
  // happens even when the result is false.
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
  const TVRXChartColumnSizing::TCells cells(data);
  std::vector<TVRXChartLine*> lines(static_cast<size_t>(r));
  // Looked up once per series, not again for every category.
  for (int j = 0; j < r; ++j) lines[static_cast<size_t>(j)] = data.GetRowsLines(j);
  sizing_.ForEachSlot(c, size, r, least, [&](int i, int centre, int64_t thickness) {
    for (int j = 0; j < r; ++j) {
      // The pen is set before the value is tested, so a skipped cell still leaves its series' pen
      // on the canvas.
      if (TVRXChartLine* line = lines[static_cast<size_t>(j)]) line->SetupCanvasPen(canvas.Pen());
      const double label = cells(i, j);
      const double v = colbar::ShiftedValue(brk, label);
      // Two comparisons instead of a test for inequality with 0, because NaN fails both and is
      // skipped too.
      if (v > 0 || v < 0) cell(TVRXSideBySideCell{i, j, centre, ClampToInt(thickness), label, v});
    }
  });
}

void TVRXChartColumnBar2D::ForEachPileSegment(TVRXChartData& data, const TVRXValueScale& scale, int size,
                                              const std::function<void(const TVRXPileSegment&)>& segment) const {
  sizing_.ForEachPileSegment(
      data, size,
      [&](const TVRXChartColumnSizing::TCells& cells, int col) {
        const std::optional<double> f = sizing_.PileFactor(cells, data.GetRowCount(), col, scale.Max());
        // A factor of 0, as from an axis maximum of 0, would flatten every segment to no height,
        // so the category is dropped. Without full stacking the factor is 1 and this does not
        // arise.
        return f && *f == 0 ? std::nullopt : f;
      },
      segment);
}

void TVRXChartColumnBar2D::DrawValueLabel(TCanvas& canvas, double value, int x, int y,
                                          TVRXChartLableAlign align, TVRXChartLableCentring centring) const {
  if (labelSettings_.Show())
    labelSettings_.DrawLabel(canvas, labelSettings_.Text(value), x, y, align, centring);
}

void TVRXChartColumnBar2D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  // Written on the node itself, while the other settings go into the child element; the load below
  // does not read it.
  WriteIntProp(node, xmltag::kChartType, kind_.chartTypeID);
  const IVRXXmlNode e = AddObjectElement(node, kind_.xmlTag, suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  sizing_.SaveTransparencyToXML(e);
  labelSettings_.SaveStateToXML(e, "ShowColumnsLabels");
  sizing_.SaveStackingToXML(e, kind_.stackedName);
  sizing_.SaveSizesToXML(e);
  labelSettings_.SaveAutoHideDensityToXML(e);
  sizing_.SaveShareToXML(e);
}

void TVRXChartColumnBar2D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, kind_.xmlTag, suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  sizing_.LoadTransparencyFromXML(e);
  labelSettings_.LoadStateFromXML(e, "ShowColumnsLabels");
  sizing_.LoadStackingFromXML(e, kind_.stackedName);
  sizing_.LoadSizesFromXML(e);
  labelSettings_.LoadAutoHideDensityFromXML(e);
  sizing_.LoadShareFromXML(e);
}

}  // namespace vrx
