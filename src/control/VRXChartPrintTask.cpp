#include "control/VRXChartPrintTask.h"

#include <string>

#include "control/VRXChart.h"
#include "framework/graphics/Bitmap.h"
#include "framework/printing/PrintTaskPublished.h"
#include "framework/streaming/Published.h"

namespace vrx {

// The print library's classes are the declared bases of this one; they are named before it
// (the library leaves their registration to the layer that has streaming).
[[maybe_unused]] static const bool kPrintTaskClassesRegistered = (RegisterPrintTaskClasses(), true);

VRX_PUBLISHED(TVRXChartPrintTask, TVRXCustomImagePrintTask) {
  using T = TVRXChartPrintTask;
  p.Prop("Chart", &T::Chart, &T::SetChart);
  p.Prop(
       "About", [](T& t) { return t.About(); }, [](T& t, const std::string& v) { t.SetAbout(v); }, "")
      .Stored(false);
}

TVRXChartPrintTask::TVRXChartPrintTask(TComponent* owner)
    : TVRXCustomImagePrintTask(owner), targetPicture_(std::make_unique<TBitmap>()) {}

TVRXChartPrintTask::~TVRXChartPrintTask() {
  // The destruction protocol withdraws the removal notice from the chart (both directions)
  // while this task is whole; the reference is then only a pointer to forget.
  NotifyDestroying();
  chart_ = nullptr;
  targetPicture_.reset();
}

void TVRXChartPrintTask::SetChart(TVRXChart* value) {
  if (chart_ != nullptr) RemoveFreeNotification(chart_);
  // A control that is being destroyed may already have sent its removal notices: a reference
  // to it would never be cleared, so it is taken as none.
  if (value != nullptr && value->ComponentState().Contains(csDestroying)) value = nullptr;
  chart_ = value;
  if (chart_ != nullptr) FreeNotification(chart_);
}

void TVRXChartPrintTask::Notification(TComponent* component, TOperation operation) {
  TVRXCustomImagePrintTask::Notification(component, operation);
  if (operation == opRemove && component != nullptr && component == static_cast<TComponent*>(chart_))
    chart_ = nullptr;
}

void TVRXChartPrintTask::SetExpectedPictureSize() {
  if (chart_ == nullptr) return;
  // Both sides at once: width first on its own could pass through a size above the bitmap
  // limit (a tall picture becoming a wide one) although the control's own size is within it.
  targetPicture_->SetSize(chart_->Width(), chart_->Height());
}

void TVRXChartPrintTask::RenderTargetPicture() {
  if (chart_ == nullptr) return;
  targetPicture_->SetPixelFormat(PixelFormat());
  chart_->DrawTo(*targetPicture_->Canvas());
}

}  // namespace vrx
