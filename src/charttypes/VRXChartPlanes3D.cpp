#include "charttypes/VRXChartPlanes3D.h"

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/VRXChartTypes.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

TVRXChartPlanes3D::TVRXChartPlanes3D(TVRXChartCTAbstract& chartType, TComponent* owner)
    : chartType_(chartType),
      leftLine_(std::make_unique<TVRXChartLine>(owner)),
      backLine_(std::make_unique<TVRXChartLine>(owner)),
      bottomLine_(std::make_unique<TVRXChartLine>(owner)),
      leftFill_(std::make_unique<TVRXChartBackground>(owner)),
      bottomFill_(std::make_unique<TVRXChartBackground>(owner)),
      backFill_(std::make_unique<TVRXChartBackground>(owner)) {}

TVRXChartPlanes3D::~TVRXChartPlanes3D() = default;

void TVRXChartPlanes3D::SetDepth(int value) { chartType_.Store(depth_, value); }
void TVRXChartPlanes3D::SetLeftLine(const TVRXChartLine* value) { chartType_.CopyInto(*leftLine_, value); }
void TVRXChartPlanes3D::SetBackLine(const TVRXChartLine* value) { chartType_.CopyInto(*backLine_, value); }
void TVRXChartPlanes3D::SetBottomLine(const TVRXChartLine* value) {
  chartType_.CopyInto(*bottomLine_, value);
}
void TVRXChartPlanes3D::SetLeftFill(const TVRXChartBackground* value) {
  chartType_.CopyInto(*leftFill_, value);
}
void TVRXChartPlanes3D::SetBottomFill(const TVRXChartBackground* value) {
  chartType_.CopyInto(*bottomFill_, value);
}
void TVRXChartPlanes3D::SetBackFill(const TVRXChartBackground* value) {
  chartType_.CopyInto(*backFill_, value);
}

void TVRXChartPlanes3D::Assign(const TVRXChartPlanes3D& source) {
  depth_ = source.depth_;
  leftLine_->Assign(source.leftLine_.get());
  backLine_->Assign(source.backLine_.get());
  bottomLine_->Assign(source.bottomLine_.get());
  leftFill_->Assign(source.leftFill_.get());
  bottomFill_->Assign(source.bottomFill_.get());
}

void TVRXChartPlanes3D::SaveStateToXML(const IVRXXmlNode& element) const {
  leftLine_->SaveStateToXML(element, "LeftPlaneLine");
  bottomLine_->SaveStateToXML(element, "BottomPlaneLine");
  bottomFill_->SaveStateToXML(element, "BottomPlaneFill");
  leftFill_->SaveStateToXML(element, "LeftPlaneFill");
}

void TVRXChartPlanes3D::LoadStateFromXML(const IVRXXmlNode& element) {
  leftLine_->LoadStateFromXML(element, "LeftPlaneLine");
  bottomLine_->LoadStateFromXML(element, "BottomPlaneLine");
  bottomFill_->LoadStateFromXML(element, "BottomPlaneFill");
  leftFill_->LoadStateFromXML(element, "LeftPlaneFill");
}

void TVRXChartPlanes3D::LoadDepthFromXML(const IVRXXmlNode& element) {
  depth_ = ReadIntProp(element, "ChartDepth");
}

}  // namespace vrx
