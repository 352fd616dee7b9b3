#pragma once
// The chart print task: a non-visual component that prints a chart control through the print
// library's image task. Both hooks of the image task are answered with the chart's own
// drawing pipeline at the control's pixel size, so a printout shows what the screen shows;
// placing and scaling the picture on the page is the print library's business.
#include <cstdint>
#include <memory>

#include "framework/printing/PrintTask.h"

namespace vrx {

class TBitmap;
class TVRXChart;

// Prints a chart control to a PDF page, drawn at the control's size.
class TVRXChartPrintTask : public TVRXCustomImagePrintTask {
 public:
  // The print library's task with the same owner, then an empty target picture.
  explicit TVRXChartPrintTask(TComponent* owner);
  ~TVRXChartPrintTask() override;

  // The chart control printed (not owned); nullptr for none. Setting it moves the removal
  // notice from the previous control to the new one; nothing is rendered or repainted. A
  // control already being destroyed is taken as none.
  TVRXChart* Chart() const { return chart_; }
  void SetChart(TVRXChart* value);

  // The maker's component identification: answers true.
  uint8_t getVRXPackage() const override { return true; }

 protected:
  // A removal of the current chart control clears the reference (the control is going away,
  // so it is not called again).
  void Notification(TComponent* component, TOperation operation) override;
  // The target picture takes the chart control's Width and Height; without a chart nothing
  // changes.
  void SetExpectedPictureSize() override;
  // The target picture takes the image task's PixelFormat, then the chart draws itself on
  // the picture's canvas (DrawTo); without a chart nothing changes.
  void RenderTargetPicture() override;
  // The owned picture the print library prints; never null.
  TBitmap* TargetPicture() override { return targetPicture_.get(); }

 private:
  std::unique_ptr<TBitmap> targetPicture_;
  TVRXChart* chart_ = nullptr;
};

}  // namespace vrx
