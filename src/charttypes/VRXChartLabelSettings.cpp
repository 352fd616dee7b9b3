#include "charttypes/VRXChartLabelSettings.h"

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartTypes.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

TVRXChartLabelSettings::TVRXChartLabelSettings(TVRXChartCTAbstract& chartType, TComponent* owner, int margin)
    : chartType_(chartType), label_(std::make_unique<TVRXChartLabel>(owner)), margin_(margin) {
  label_->SetValueWriter([this](double value) { return Text(value); });
}

TVRXChartLabelSettings::~TVRXChartLabelSettings() = default;

void TVRXChartLabelSettings::SetLabel(const TVRXChartLabel* value) { chartType_.CopyInto(*label_, value); }
void TVRXChartLabelSettings::SetShow(bool value) { chartType_.Store(show_, value); }
void TVRXChartLabelSettings::SetXDeviation(int value) { chartType_.Store(xDeviation_, value); }
void TVRXChartLabelSettings::SetYDeviation(int value) { chartType_.Store(yDeviation_, value); }
void TVRXChartLabelSettings::SetMargin(int value) { chartType_.Store(margin_, value); }
void TVRXChartLabelSettings::SetFormat(const std::string& value) {
  format_ = TVRXNumberFormat(value);
  chartType_.Touch();
}
void TVRXChartLabelSettings::SetAutoHideDensity(double value) { chartType_.Store(autoHideDensity_, value); }

bool TVRXChartLabelSettings::Crowded(int64_t categories, int64_t pixels) const {
  // Not above 0 (NaN too): the switch is off.
  if (!(autoHideDensity_ > 0) || categories <= 0) return false;
  return pixels <= 0 || static_cast<double>(categories) > autoHideDensity_ * static_cast<double>(pixels);
}

bool TVRXChartLabelSettings::SmoothText() const { return label_->Font()->Antialiased(); }

void TVRXChartLabelSettings::Assign(const TVRXChartLabelSettings& source) {
  label_->Assign(source.label_.get());
  show_ = source.show_;
  xDeviation_ = source.xDeviation_;
  yDeviation_ = source.yDeviation_;
  margin_ = source.margin_;
  format_ = source.format_;
  autoHideDensity_ = source.autoHideDensity_;
}

void TVRXChartLabelSettings::SaveStateToXML(const IVRXXmlNode& element, std::string_view showName) const {
  if (!showName.empty()) WriteBoolProp(element, showName, show_);
  WriteIntProp(element, "LabelsYDeviation", yDeviation_);
  WriteIntProp(element, "LabelsXDeviation", xDeviation_);
  WriteIntProp(element, "LabelsMargin", margin_);
  if (!format_.Empty()) WriteStrProp(element, "LabelsFormat", format_.Pattern());
}

void TVRXChartLabelSettings::LoadStateFromXML(const IVRXXmlNode& element, std::string_view showName) {
  if (!showName.empty()) show_ = ReadBoolProp(element, showName);
  yDeviation_ = ReadIntProp(element, "LabelsYDeviation");
  xDeviation_ = ReadIntProp(element, "LabelsXDeviation");
  margin_ = ReadIntProp(element, "LabelsMargin");
  format_ = TVRXNumberFormat(ReadStrProp(element, "LabelsFormat", std::string()));
}

void TVRXChartLabelSettings::SaveAutoHideDensityToXML(const IVRXXmlNode& element) const {
  // Written only when set, so that the document of a chart that never hides anything is the one
  // written before the switch existed; a missing element reads as 0.
  if (autoHideDensity_ != 0) WriteVariantProp(element, "AutoHideDensity", Variant(autoHideDensity_));
}

void TVRXChartLabelSettings::LoadAutoHideDensityFromXML(const IVRXXmlNode& element) {
  autoHideDensity_ = ReadVariantProp(element, "AutoHideDensity").ToDouble();
}

}  // namespace vrx
