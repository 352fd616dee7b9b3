#include "control/VRXChartArea.h"

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "control/VRXChartTypeContract.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// The chart type is published by the chart control, which guards the reference with
// removal notices; the area's own reference is not a second way in.
VRX_PUBLISHED(TVRXChartArea, TPersistent) {
  using T = TVRXChartArea;
  p.Prop("ShowMarkers", &T::ShowMarkers, &T::SetShowMarkers, true);
  p.Prop("MajorGridVertical", &T::MajorGridVertical, &T::SetMajorGridVertical, true);
  p.Prop("MajorGridHorizontal", &T::MajorGridHorizontal, &T::SetMajorGridHorizontal, true);
  p.Prop("MajorGridLineVertical", &T::MajorGridLineVertical);
  p.Prop("MajorGridLineHorizontal", &T::MajorGridLineHorizontal);
  p.Prop("YAxis", &T::YAxis);
  p.Prop("Edge", &T::Edge);
  p.Prop("XAxis", &T::XAxis);
  p.Prop("Background", &T::Background);
  p.Prop("MarginLeft", &T::MarginLeft, &T::SetMarginLeft, 10);
  p.Prop("MarginTop", &T::MarginTop, &T::SetMarginTop, 10);
  p.Prop("MarginBottom", &T::MarginBottom, &T::SetMarginBottom, 10);
  p.Prop("MarginRight", &T::MarginRight, &T::SetMarginRight, 10);
  p.Prop("InnerIndentLeft", &T::InnerIndentLeft, &T::SetInnerIndentLeft, 20);
  p.Prop("InnerIndentRight", &T::InnerIndentRight, &T::SetInnerIndentRight, 20);
  p.Prop("InnerIndentTop", &T::InnerIndentTop, &T::SetInnerIndentTop, 20);
  p.Prop("InnerIndentBottom", &T::InnerIndentBottom, &T::SetInnerIndentBottom, 20);
  p.Prop("ShadowTransparency", &T::ShadowTransparency, &T::SetShadowTransparency, 255);
  p.ColorProp("ShadowColor", &T::ShadowColor, &T::SetShadowColor, clBlack);
  p.Prop("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth, 4);
  p.Prop("Shadow", &T::Shadow, &T::SetShadow, false);
}

TVRXChartArea::TVRXChartArea(TPersistent* owner) : TVRXChartPersistent(owner) {
  background_ = std::make_unique<TVRXChartBackground>(owner);
  majorGridLineVertical_ = std::make_unique<TVRXChartLine>(owner);
  majorGridLineHorizontal_ = std::make_unique<TVRXChartLine>(owner);
  xAxis_ = std::make_unique<TVRXChartXAxis>(owner);
  yAxis_ = std::make_unique<TVRXChartYAxis>(owner);
  edge_ = std::make_unique<TVRXChartLine>(owner);
  SetChangedFlag(true);
  kept_ = std::make_unique<TBitmap>();
  SetShowMarkers(true);
}

TVRXChartArea::~TVRXChartArea() {
  edge_.reset();
  background_.reset();
  majorGridLineVertical_.reset();
  majorGridLineHorizontal_.reset();
  xAxis_.reset();
  yAxis_.reset();
  // Has to come before the loaded type is freed: that type's destructor calls back into the area
  // it is attached to, and by now most of this area is gone.
  DetachChartType();
  loadedType_.reset();
  kept_.reset();
}

void TVRXChartArea::ObjectChanged() {
  // The flag comes before the repaint request, so that the pass it leads to renders instead of
  // returning the kept picture.
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartArea::SetMajorGridLineVertical(const TVRXChartLine* value) {
  // Handing the area its own part back changes nothing and costs no rendering; the other part
  // setters do the same.
  if (value == majorGridLineVertical_.get()) return;
  majorGridLineVertical_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::SetMajorGridLineHorizontal(const TVRXChartLine* value) {
  if (value == majorGridLineHorizontal_.get()) return;
  majorGridLineHorizontal_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::SetYAxis(const TVRXChartYAxis* value) {
  if (value == yAxis_.get()) return;
  yAxis_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::SetEdge(const TVRXChartLine* value) {
  if (value == edge_.get()) return;
  edge_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::SetXAxis(const TVRXChartAxis* value) {
  if (value == xAxis_.get()) return;
  xAxis_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::SetBackground(const TVRXChartBackground* value) {
  if (value == background_.get()) return;
  background_->Assign(value);
  ObjectChanged();
}

void TVRXChartArea::DetachChartType() {
  if (chartType_ == nullptr) return;
  // A reference copied from another area (Assign) is attached there, not here.
  if (chartType_->ChartArea() == this) chartType_->ClearAttachment();
  chartType_ = nullptr;
}

// Changes the reference without raising the flag or asking for a repaint, which is left to the
// callers. Afterwards loadedType_ is either empty or still the current chart type.
void TVRXChartArea::Attach(TVRXChartCTAbstract* value) {
  TVRXChartCTAbstract* const old = chartType_;
  DetachChartType();
  // A chart type this area made by loading goes when it stops being the chart type.
  std::unique_ptr<TVRXChartCTAbstract> dropped;
  // Moving the old type into a local delays its destruction to the end of the method, when the new
  // reference is in place and the old type has no link back. Attaching the same type again keeps
  // it alive and owned.
  if (loadedType_ != nullptr && loadedType_.get() == old && value != old) dropped = std::move(loadedType_);
  chartType_ = value;
  if (chartType_ != nullptr) {
    // The chart type reports to the chart, as the parts do; the area is recorded separately, so
    // the type can ask to be dropped.
    chartType_->ResetMainOwner(Owner());
    chartType_->SetChartAreaRef(this);
  }
}

void TVRXChartArea::SetChartType(TVRXChartCTAbstract* value) {
  Attach(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

// Tells the table whether its highest value is a single value or a stacked sum: 3 and 4 stacked at
// one position count as 7 rather than 4. The old setting is read first, so the axis is disturbed
// only when the answer really changed.
void TVRXChartArea::CheckStacked(TVRXChartData* data) {
  if (data == nullptr) return;
  const bool before = data->HighestForStacked();
  data->SetHighestForStacked(false);
  if (chartType_ != nullptr && chartType_->StacksHighestValue()) data->SetHighestForStacked(true);
  if (data->HighestForStacked() != before && yAxis_->AutoScale()) {
    // AutoScale ends as it began. What counts is going through the setter again now that the
    // table's highest value means something else.
    yAxis_->SetAutoScale(false);
    yAxis_->SetAutoScale(true);
  }
}

bool TVRXChartArea::NeedsRendering(const TRect& r, TVRXChartData* data) {
  // Every part is asked, so that composite parts fold their own parts' flags in.
  bool render = ChangedFlag();
  if (data != nullptr && data->IsChanged()) render = true;
  if (background_->IsChanged()) render = true;
  if (majorGridLineVertical_->IsChanged()) render = true;
  if (majorGridLineHorizontal_->IsChanged()) render = true;
  if (edge_->IsChanged()) render = true;
  if (xAxis_->IsChanged()) render = true;
  if (yAxis_->IsChanged()) render = true;
  if (chartType_ != nullptr && chartType_->IsChanged()) render = true;
  // A rectangle of another size (a resized control, an export) is rendered for its size
  // rather than served the picture kept for the old one.
  if (int64_t{kept_->Width()} != int64_t{r.Right} - r.Left ||
      int64_t{kept_->Height()} != int64_t{r.Bottom} - r.Top)
    render = true;
  return render;
}

TVRXChartArea::TAxisFitting TVRXChartArea::FitAxes(TVRXChartData* data) {
  TAxisFitting fit;
  // New data rescales an automatic axis (switching it off and on again recomputes it).
  if (data != nullptr && data->IsChanged() && yAxis_->AutoScale()) {
    yAxis_->SetAutoScale(false);
    yAxis_->SetAutoScale(true);
  }
  // Stacked piles make the data table's highest value a stacked sum.
  CheckStacked(data);
  // The scale break of an unstacked column or bar chart moves the axis limits by the band's
  // width, on a fixed scale: the automatic scale is switched off for this drawing.
  // A logarithmic axis draws no break, so nothing is moved for one.
  if (data != nullptr && yAxis_->ScaleBreak()->ProcessAutoAppearance(data) &&
      yAxis_->ScaleBreak()->Enabled() && !yAxis_->Logarithmic() && chartType_ != nullptr &&
      chartType_->LetsScaleBreakMoveLimits()) {
    const TVRXChartScaleBreak& brk = *yAxis_->ScaleBreak();
    fit.autoScaleBefore = yAxis_->AutoScale();
    fit.autoScaleSwitchedOff = true;
    yAxis_->SetAutoScale(false);
    // Limits near the 64-bit range move in doubles (ScaleSum) rather than overflow.
    if (!(yAxis_->GetMaxValue() > data->GetHighestValue()))
      yAxis_->SetMaxValue(ScaleSum(ScaleDifference(data->GetHighestValue(), brk.PositiveHighLimit()),
                                   brk.PositiveLowLimit()));
    if (!(ScaleDifference(Variant(0), yAxis_->GetMaxValue()) < data->GetLowestValue()))
      yAxis_->SetMinValue(
          ScaleSum(ScaleDifference(data->GetLowestValue(), brk.NegativeHighLimit()), brk.NegativeLowLimit()));
    yAxis_->SetMajorStep(Variant(10));
    yAxis_->SetMinorStep(Variant(5));
  }
  // What the drawing changes is put back afterwards (RestoreAxes).
  fit.stackedBefore = data != nullptr && data->HighestForStacked();
  fit.maxBefore = yAxis_->GetMaxValue().ToDouble();
  return fit;
}

void TVRXChartArea::RestoreAxes(const TAxisFitting& fit, TVRXChartData* data) {
  if (data != nullptr) data->SetHighestForStacked(fit.stackedBefore);
  yAxis_->SetMaxValue(Variant(fit.maxBefore));
  if (fit.autoScaleSwitchedOff) yAxis_->SetAutoScale(fit.autoScaleBefore);
}

void TVRXChartArea::ClearChangedFlags(TVRXChartData* data) {
  SetChangedFlag(false);
  if (data != nullptr) data->NoChanged();
  background_->NoChanged();
  edge_->NoChanged();
  majorGridLineHorizontal_->NoChanged();
  majorGridLineVertical_->NoChanged();
  xAxis_->NoChanged();
  yAxis_->NoChanged();
  if (chartType_ != nullptr) chartType_->NoChanged();
}

void TVRXChartArea::DrawChart(TCanvas& canvas, const TRect& given, TVRXChartData* data) {
  // Only what lands on the canvas is laid out and kept: no work bitmap is larger than the
  // picture, whatever rectangle the caller gives (the chart's own lie inside it).
  const TRect clip = canvas.ClipRect();
  const TRect r = Rect(std::max(given.Left, clip.Left), std::max(given.Top, clip.Top),
                       std::min(given.Right, clip.Right), std::min(given.Bottom, clip.Bottom));
  const bool render = NeedsRendering(r, data);
  if (render) SetChangedFlag(true);
  // Nothing changed: the kept rendering is painted again.
  if (!render) {
    canvas.Draw(r.Left, r.Top, *kept_);
    hitMap_.SetOrigin(SaturatingAdd(r.Left, marginLeft_), SaturatingAdd(r.Top, marginTop_));
    lastPlot_ = Bounds(hitMap_.OriginX(), hitMap_.OriginY(), lastPlot_.Width(), lastPlot_.Height());
    return;
  }
  hitMap_.Clear();
  lastPlot_ = TRect{};
  const TAxisFitting fit = FitAxes(data);
  // Wide margins or an inverted rectangle leave no plot: draw nothing, try again next pass.
  const int64_t pw = int64_t{r.Right} - r.Left - marginLeft_ - marginRight_;
  const int64_t ph = int64_t{r.Bottom} - r.Top - marginTop_ - marginBottom_;
  if (pw <= 0 || ph <= 0) {
    if (fit.autoScaleSwitchedOff) yAxis_->SetAutoScale(fit.autoScaleBefore);
    return;
  }
  const int plotW = ClampToInt(pw);
  const int plotH = ClampToInt(ph);
  const int plotX = SaturatingAdd(r.Left, marginLeft_);
  const int plotY = SaturatingAdd(r.Top, marginTop_);
  {
    TBitmap plot(plotW, plotH);
    // The plot: an unfilled one shows what lies below it; then the fill and the edge.
    if (background_->Style() == cbsNone)
      plot.Canvas()->CopyRect(Rect(0, 0, plotW, plotH), canvas, Bounds(plotX, plotY, plotW, plotH));
    background_->DrawBackground(*plot.Canvas(), Rect(0, 0, plotW, plotH));
    edge_->SetupCanvasPen(plot.Canvas()->Pen());
    plot.Canvas()->Brush()->SetStyle(bsClear);
    plot.Canvas()->Rectangle(0, 0, plotW, plotH);
    // A requested reversal of the categories is carried out on the data table, then cleared.
    if (yAxis_->InvertRequested()) {
      if (data != nullptr) data->InvertedRecalculate();
      yAxis_->ChangeInverted();
    }

    // The chart type draws from one context: the value scale is read once, from the fitted
    // axis, for the length the chart type's value axis gets; the elements drawn are recorded
    // for hit testing.
    hitMap_.SetOrigin(plotX, plotY);
    lastPlot_ = Bounds(plotX, plotY, plotW, plotH);
    if (chartType_ != nullptr) {
      TVRXChartDrawContext context = TVRXChartCTAbstract::MakeDrawContext(&plot, canvas.ClipRect(), data, this,
                                                                          chartType_->ValueAxisUse());
      context.hits = &hitMap_;
      chartType_->Draw(context);
      chartType_->SetHitMap(nullptr);
    }

    // The plot goes to its place with its drop shadow.
    canvas.Draw(plotX, plotY, plot);
  }
  if (shadow_ && shadowTransparency_ > 0) {
    // Every pixel of the shade is copied from the canvas: nothing to clear first.
    TBitmap shade;
    shade.SetSizeForOverwrite(clip.Width(), clip.Height(), pf24bit);
    shade.Canvas()->CopyRect(Rect(0, 0, clip.Width(), clip.Height()), canvas, clip);
    DrawRectangleShadow(SaturatingSub(plotX, clip.Left), SaturatingSub(plotY, clip.Top), plotW, plotH, shade,
                        shadowColor_, shadowDepth_, shadowTransparency_, shadow_);
    canvas.CopyRect(clip, *shade.Canvas(), Rect(0, 0, clip.Width(), clip.Height()));
  }
  // The result is kept for the next paint. Sized once the plot and the transparency pass's
  // bitmaps are dropped, it takes over their memory; every pixel is copied from the canvas,
  // so nothing is cleared first.
  kept_->SetSizeForOverwrite(ClampToInt(int64_t{r.Right} - r.Left), ClampToInt(int64_t{r.Bottom} - r.Top),
                             kept_->PixelFormat());
  kept_->Canvas()->CopyRect(Rect(0, 0, kept_->Width(), kept_->Height()), canvas,
                            Bounds(r.Left, r.Top, kept_->Width(), kept_->Height()));
  RestoreAxes(fit, data);
  ClearChangedFlags(data);
}

void TVRXChartArea::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVRXChartArea*>(source)) {
    marginLeft_ = other->marginLeft_;
    marginTop_ = other->marginTop_;
    marginBottom_ = other->marginBottom_;
    marginRight_ = other->marginRight_;
    background_->Assign(other->background_.get());
    // The reference is copied as it is, nothing is attached; a chart type attached here
    // before is detached, so that its destruction cannot later clear the copied reference.
    if (other->chartType_ != chartType_) {
      TVRXChartCTAbstract* const copied = other->chartType_;
      // Also destroys the old chart type if this area had made it by loading.
      Attach(nullptr);
      // Set directly, so the type goes on naming the other area as its own. DetachChartType relies
      // on that to leave the other area's attachment alone.
      chartType_ = copied;
    }
    majorGridVertical_ = other->majorGridVertical_;
    majorGridHorizontal_ = other->majorGridHorizontal_;
    majorGridLineVertical_->Assign(other->majorGridLineVertical_.get());
    majorGridLineHorizontal_->Assign(other->majorGridLineHorizontal_.get());
    xAxis_->Assign(other->xAxis_.get());
    yAxis_->Assign(other->yAxis_.get());
    verticalAxisLeft_ = other->verticalAxisLeft_;
    elementsTransparency_ = other->elementsTransparency_;
    elementsShowValue_ = other->elementsShowValue_;
    shadowColor_ = other->shadowColor_;
    shadowTransparency_ = other->shadowTransparency_;
    shadowDepth_ = other->shadowDepth_;
    shadow_ = other->shadow_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

void TVRXChartArea::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = AddObjectElement(node, xmltag::kChartArea, suffix);
  background_->SaveStateToXML(e, "");
  // The lines are saved by the same kind of object, so the suffix tells the vertical grid, the
  // horizontal grid and the edge apart; loading uses the same three.
  majorGridLineVertical_->SaveStateToXML(e, "MajorGridLineVertical");
  majorGridLineHorizontal_->SaveStateToXML(e, "MajorGridLineHorizontal");
  edge_->SaveStateToXML(e, "Edge");
  // The axes share one suffix and loading asks for them as 0 and 1, so the X axis has to be
  // written before the Y axis.
  xAxis_->SaveStateToXML(e, "");
  yAxis_->SaveStateToXML(e, "");
  WriteIntProp(e, "MarginLeft", marginLeft_);
  WriteIntProp(e, "MarginTop", marginTop_);
  WriteIntProp(e, "MarginBottom", marginBottom_);
  WriteIntProp(e, "MarginRight", marginRight_);
  WriteIntProp(e, "InnerIndentLeft", innerIndentLeft_);
  WriteIntProp(e, "InnerIndentRight", innerIndentRight_);
  WriteIntProp(e, "InnerIndentTop", innerIndentTop_);
  WriteIntProp(e, "InnerIndentBottom", innerIndentBottom_);
  WriteBoolProp(e, "MajorGridVertical", majorGridVertical_);
  WriteBoolProp(e, "MajorGridHorizontal", majorGridHorizontal_);
  WriteIntProp(e, "ShadowTransparency", shadowTransparency_);
  WriteIntProp(e, "ShadowColor", shadowColor_);
  WriteIntProp(e, "ShadowDepth", shadowDepth_);
  WriteBoolProp(e, "Shadow", shadow_);
  WriteBoolProp(e, "VerticalAxisLeftOrient", verticalAxisLeft_);
  WriteIntProp(e, "ElementsTransparency", elementsTransparency_);
  WriteIntProp(e, "ElementsShowValue", elementsShowValue_);
  WriteBoolProp(e, "ShowMarkers", showMarkers_);
  // Without a chart type the record is left out.
  if (chartType_ != nullptr) chartType_->SaveStateToXML(e, "");
}

void TVRXChartArea::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = FindObjectElement(node, xmltag::kChartArea, suffix);
  background_->LoadStateFromXML(e, "");
  majorGridLineVertical_->LoadStateFromXML(e, "MajorGridLineVertical");
  majorGridLineHorizontal_->LoadStateFromXML(e, "MajorGridLineHorizontal");
  edge_->LoadStateFromXML(e, "Edge");
  xAxis_->LoadStateFromXML(e, "", 0);
  yAxis_->LoadStateFromXML(e, "", 1);
  marginLeft_ = std::max(ReadIntProp(e, "MarginLeft"), 0);
  marginTop_ = std::max(ReadIntProp(e, "MarginTop"), 0);
  marginBottom_ = std::max(ReadIntProp(e, "MarginBottom"), 0);
  marginRight_ = std::max(ReadIntProp(e, "MarginRight"), 0);
  innerIndentLeft_ = std::max(ReadIntProp(e, "InnerIndentLeft"), 0);
  innerIndentRight_ = std::max(ReadIntProp(e, "InnerIndentRight"), 0);
  innerIndentTop_ = std::max(ReadIntProp(e, "InnerIndentTop"), 0);
  innerIndentBottom_ = std::max(ReadIntProp(e, "InnerIndentBottom"), 0);
  majorGridVertical_ = ReadBoolProp(e, "MajorGridVertical");
  majorGridHorizontal_ = ReadBoolProp(e, "MajorGridHorizontal");
  // Bytes keep their low eight bits, as a byte field would.
  shadowTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ShadowTransparency"));
  shadowColor_ = static_cast<TColor>(ReadIntProp(e, "ShadowColor"));
  shadowDepth_ = static_cast<uint8_t>(ReadIntProp(e, "ShadowDepth"));
  shadow_ = ReadBoolProp(e, "Shadow");
  verticalAxisLeft_ = ReadBoolProp(e, "VerticalAxisLeftOrient");
  elementsTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ElementsTransparency"));
  elementsShowValue_ = ReadIntProp(e, "ElementsShowValue");
  showMarkers_ = ReadBoolProp(e, "ShowMarkers");
  // The loaded chart type replaces the previous one, which is detached (so that it cannot
  // later detach the new one) but left to its owner.
  // A class named beside the identifier (the line chart's) is made where it goes with it.
  std::unique_ptr<TVRXChartCTAbstract> loaded =
      MakeChartType(ReadIntProp(e, xmltag::kChartType), ReadStrProp(e, xmltag::kChartTypeClass));
  if (loaded != nullptr) {
    loaded->LoadStateFromXML(e, "");
    TVRXChartCTAbstract* const fresh = loaded.get();
    Attach(fresh);
    loadedType_ = std::move(loaded);
  }
  SetChangedFlag(true);
}

}  // namespace vrx
