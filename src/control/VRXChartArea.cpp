#include "control/VRXChartArea.h"

#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Bitmap.h"
#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"

namespace vrx {

TVRXChartArea::TVRXChartArea(TPersistent* owner) : TVRXChartPersistent(owner), kept_(std::make_unique<TBitmap>()) {
  SetChangedFlag(true);
}

TVRXChartArea::~TVRXChartArea() { DetachChartType(); }

void TVRXChartArea::DetachChartType() {
  if (chartType_ == nullptr) return;
  chartType_->ClearAttachment();
  chartType_ = nullptr;
}

void TVRXChartArea::SetChartType(TVRXChartCTAbstract* value) {
  DetachChartType();
  chartType_ = value;
  if (chartType_ != nullptr) {
    chartType_->ResetMainOwner(Owner());
    chartType_->SetChartAreaRef(this);
  }
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartArea::SetMargin(int& field, int value) {
  if (field == value) return;
  field = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartArea::DrawChart(TCanvas& canvas, const TRect& r, TVRXChartData* data) {
  (void)data;
  bool render = ChangedFlag();
  if (chartType_ != nullptr && chartType_->IsChanged()) render = true;
  if (!render) {
    canvas.Draw(r.Left, r.Top, *kept_);
    return;
  }
  SetChangedFlag(true);
  // Wide margins or an inverted rectangle leave no plot: draw nothing, try again next pass.
  const int64_t pw = int64_t{r.Right} - r.Left - marginLeft_ - marginRight_;
  const int64_t ph = int64_t{r.Bottom} - r.Top - marginTop_ - marginBottom_;
  if (pw <= 0 || ph <= 0 || pw > TBitmap::kMaxSide || ph > TBitmap::kMaxSide) return;
  const int plotW = static_cast<int>(pw);
  const int plotH = static_cast<int>(ph);
  const int plotX = r.Left + marginLeft_;
  const int plotY = r.Top + marginTop_;

  TBitmap plot(plotW, plotH);
  kept_->SetSize(ClampToInt(int64_t{r.Right} - r.Left), ClampToInt(int64_t{r.Bottom} - r.Top));
  // Until the plot has a fill of its own it shows what lies below it.
  plot.Canvas()->CopyRect(Rect(0, 0, plotW, plotH), canvas, Bounds(plotX, plotY, plotW, plotH));
  plot.Canvas()->Pen()->SetColor(clBlack);
  plot.Canvas()->Pen()->SetWidth(1);
  plot.Canvas()->Pen()->SetStyle(psSolid);
  plot.Canvas()->Brush()->SetStyle(bsClear);
  plot.Canvas()->Rectangle(0, 0, plotW, plotH);
  if (chartType_ != nullptr) chartType_->Draw(&plot, canvas.ClipRect(), data, this);
  canvas.Draw(plotX, plotY, plot);
  kept_->Canvas()->CopyRect(Rect(0, 0, kept_->Width(), kept_->Height()), canvas,
                            Bounds(r.Left, r.Top, kept_->Width(), kept_->Height()));
  SetChangedFlag(false);
  if (chartType_ != nullptr) chartType_->NoChanged();
}

void TVRXChartArea::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVRXChartArea*>(source)) {
    marginLeft_ = other->marginLeft_;
    marginTop_ = other->marginTop_;
    marginBottom_ = other->marginBottom_;
    marginRight_ = other->marginRight_;
    chartType_ = other->chartType_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

void TVRXChartArea::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  node.AddElement("ChartArea" + suffix);
}

void TVRXChartArea::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  (void)node.FindElement("ChartArea" + suffix);
  SetChangedFlag(true);
}

}  // namespace vrx
