#include "charttypes/VRXChartColumnSizing.h"

#include <utility>

#include "charttypes/VRXChartTypes.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

TVRXChartColumnSizing::TVRXChartColumnSizing(TVRXChartCTAbstract& chartType, const TDefaults& defaults,
                                             std::function<void()> onStacking)
    : chartType_(chartType),
      onStacking_(std::move(onStacking)),
      transparency_(defaults.transparency),
      autoSizeValue_(defaults.autoSizeValue),
      customSize_(defaults.customSize) {}

void TVRXChartColumnSizing::SetTransparency(uint8_t value) { chartType_.Store(transparency_, value); }
void TVRXChartColumnSizing::SetAutoSize(bool value) { chartType_.Store(autoSize_, value); }
void TVRXChartColumnSizing::SetAutoSizeValue(int value) { chartType_.Store(autoSizeValue_, value); }
void TVRXChartColumnSizing::SetCustomSize(int value) { chartType_.Store(customSize_, value); }

void TVRXChartColumnSizing::SetStacked(bool value) {
  stacked_ = value;
  if (!value)
    fullStacked_ = false;
  else if (onStacking_)
    onStacking_();
  chartType_.Touch();
}

void TVRXChartColumnSizing::SetFullStacked(bool value) {
  fullStacked_ = value;
  if (value) {
    if (onStacking_) {
      SetStacked(true);
      onStacking_();
    } else {
      stacked_ = true;
    }
  }
  chartType_.Touch();
}

void TVRXChartColumnSizing::Assign(const TVRXChartColumnSizing& source) {
  SetTransparency(source.transparency_);
  autoSize_ = source.autoSize_;
  autoSizeValue_ = source.autoSizeValue_;
  customSize_ = source.customSize_;
}

void TVRXChartColumnSizing::SaveTransparencyToXML(const IVRXXmlNode& element) const {
  WriteIntProp(element, "ColumnsTransparency", transparency_);
}

void TVRXChartColumnSizing::LoadTransparencyFromXML(const IVRXXmlNode& element) {
  transparency_ = static_cast<uint8_t>(ReadIntProp(element, "ColumnsTransparency") & 0xFF);
}

void TVRXChartColumnSizing::SaveSizesToXML(const IVRXXmlNode& element) const {
  WriteBoolProp(element, "ColumnAutoSize", autoSize_);
  WriteIntProp(element, "ColumnAutoSizeValue", autoSizeValue_);
  WriteIntProp(element, "ColumnCustomSize", customSize_);
}

void TVRXChartColumnSizing::LoadSizesFromXML(const IVRXXmlNode& element) {
  autoSize_ = ReadBoolProp(element, "ColumnAutoSize");
  autoSizeValue_ = ReadIntProp(element, "ColumnAutoSizeValue");
  customSize_ = ReadIntProp(element, "ColumnCustomSize");
}

void TVRXChartColumnSizing::SaveStackingToXML(const IVRXXmlNode& element,
                                              std::string_view stackedName) const {
  WriteBoolProp(element, stackedName, stacked_);
  WriteBoolProp(element, "FullStacked", fullStacked_);
}

void TVRXChartColumnSizing::LoadStackingFromXML(const IVRXXmlNode& element, std::string_view stackedName) {
  stacked_ = ReadBoolProp(element, stackedName);
  fullStacked_ = ReadBoolProp(element, "FullStacked");
}

}  // namespace vrx
