/*
 * Holds the depth of a chart's 3D planes and the lines and fills that draw them, on behalf of the
 * chart type that owns the settings. The setters go through that chart type's Store and CopyInto,
 * while assigning and loading write straight to the fields. For one drawing, a TFitted object
 * swaps the depth for one fitted to the plot bitmap and puts the old one back when destroyed.
 */
#include "charttypes/VRXChartPlanes3D.h"

#include <algorithm>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXValueScale.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Bitmap.h"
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
// Clamped before it is stored: 140 is kept as 100, -5 as 0.
void TVRXChartPlanes3D::SetDepthShare(int value) { chartType_.Store(depthShare_, std::clamp(value, 0, 100)); }

// The member depth_ takes the set depth before the body overwrites it, and the fit starts from
// that saved value. The write bypasses Store, so fitting is not recorded as a change of settings.
TVRXChartPlanes3D::TFitted::TFitted(TVRXChartPlanes3D& planes, const TBitmap& plot)
    : planes_(planes), depth_(planes.depth_) {
  planes.depth_ = FittedDepth(depth_, planes.depthShare_, plot.Width(), plot.Height());
}

// Restores on every way out of the scope. A depth set while this object lives is lost here, and
// nested ones must end in reverse order.
TVRXChartPlanes3D::TFitted::~TFitted() { planes_.depth_ = depth_; }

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
  depthShare_ = source.depthShare_;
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
  // Zero is left out, and a missing element loads as 0.
  if (depthShare_ != 0) WriteIntProp(element, "DepthShare", depthShare_);
}

void TVRXChartPlanes3D::LoadStateFromXML(const IVRXXmlNode& element) {
  leftLine_->LoadStateFromXML(element, "LeftPlaneLine");
  bottomLine_->LoadStateFromXML(element, "BottomPlaneLine");
  bottomFill_->LoadStateFromXML(element, "BottomPlaneFill");
  leftFill_->LoadStateFromXML(element, "LeftPlaneFill");
  // Loading bypasses SetDepthShare, so the 0 to 100 range is enforced again here.
  depthShare_ = std::clamp(ReadIntProp(element, "DepthShare"), 0, 100);
}

// LoadStateFromXML does not read the depth, so a caller that needs it calls this as well.
void TVRXChartPlanes3D::LoadDepthFromXML(const IVRXXmlNode& element) {
  depth_ = ReadIntProp(element, "ChartDepth");
}

}  // namespace vrx
