#include "control/VRXChartLegend.h"

namespace vrx {

TVRXChartLegend::TVRXChartLegend(TPersistent* owner) : TVRXChartPersistent(owner) {}

TVRXChartLegend::~TVRXChartLegend() = default;

void TVRXChartLegend::SetShow(bool value) {
  show_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

TRect TVRXChartLegend::SpaceLeftAfter(const TRect& r, TVRXChartData* /*data*/) { return r; }

TRect TVRXChartLegend::Draw(TCanvas& /*canvas*/, const TRect& r, TVRXChartData* /*data*/, TRect& /*legendRect*/) {
  return r;
}

void TVRXChartLegend::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVRXChartLegend*>(source)) {
    show_ = other->show_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

void TVRXChartLegend::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = node.AddElement("ChartLegend" + suffix);
  e.AddElement("Show").WriteBoolAttr("value", show_);
}

void TVRXChartLegend::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = node.FindElement("ChartLegend" + suffix);
  show_ = e.FindElement("Show").ReadBoolAttr("value", false);
}

}  // namespace vrx
