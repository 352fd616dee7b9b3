/*
 * Gives chart types their shared base: a series reference, a changed flag, the link to the chart
 * area and repainting through the main owner. Drawing and state storage are empty here, so a
 * renderer that overrides neither draws and stores nothing. The series is referenced, not owned;
 * free notification clears the reference when the series goes.
 */
#include "charttypes/VRXChartTypes.h"

#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartSeries.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTAbstract, TComponent) {
  using T = TVRXChartCTAbstract;
  p.Prop("Series", &T::Series, &T::SetSeries);
  p.Prop("About", [](T& c) { return c.About(); }, [](T& c, const std::string& v) { c.SetAbout(v); }, "")
      .Stored(false);
}

TVRXChartCTAbstract::TVRXChartCTAbstract(TComponent* owner) : TVRXCustomComponent(owner) {}

TVRXChartCTAbstract::~TVRXChartCTAbstract() {
  NotifyDestroying();
  // Without this the area would keep pointing at a destroyed chart type.
  RemoveFromChartArea();
}

void TVRXChartCTAbstract::SetSeries(TVRXChartSeries* value) {
  // Unregistering comes before registering, so setting the same series again leaves it registered;
  // null only drops the reference.
  if (series_ != nullptr) RemoveFreeNotification(series_);
  series_ = value;
  if (series_ != nullptr) FreeNotification(series_);
}

void TVRXChartCTAbstract::Notification(TComponent* component, TOperation operation) {
  TVRXCustomComponent::Notification(component, operation);
  if (operation == opRemove && series_ != nullptr && component == static_cast<TComponent*>(series_))
    series_ = nullptr;
}

void TVRXChartCTAbstract::ResetMainOwner(TPersistent* mainOwner) { mainOwner_ = mainOwner; }

bool TVRXChartCTAbstract::IsChanged() { return changed_; }

void TVRXChartCTAbstract::NoChanged() { changed_ = false; }

void TVRXChartCTAbstract::Draw(TBitmap* /*bitmap*/, const TRect& /*rect*/, TVRXChartData* /*data*/,
                               TVRXChartPersistent* /*owner*/) {}

void TVRXChartCTAbstract::SaveStateToXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartCTAbstract::LoadStateFromXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartCTAbstract::HighestOwnerRepaint() {
  // The cast yields null for no owner or one that is not a chart, and nothing is repainted.
  if (auto* chart = dynamic_cast<TVRXCustomChart*>(mainOwner_)) chart->Invalidate();
}

void TVRXChartCTAbstract::RemoveFromChartArea() {
  if (chartArea_ != nullptr) chartArea_->SetChartType(nullptr);
}

}  // namespace vrx
