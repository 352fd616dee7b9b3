#pragma once
// A chart type for the control tests: fills the plot bitmap inside its frame and records
// what it was given.
#include "control/VRXChartTypeContract.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::test {

class TFillChartType : public TVRXChartCTAbstract {
 public:
  explicit TFillChartType(TComponent* owner, TColor colour = clRed)
      : TVRXChartCTAbstract(owner), colour_(colour) {}
  ~TFillChartType() override { NotifyDestroying(); }
  void Draw(const TVRXChartDrawContext& context) override {
    TBitmap* bitmap = context.plot;
    ++draws;
    lastArea = context.area;
    lastRect = context.rect;
    lastSize = TSize{bitmap->Width(), bitmap->Height()};
    bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    bitmap->Canvas()->Brush()->SetColor(colour_);
    bitmap->Canvas()->FillRect(Rect(1, 1, bitmap->Width() - 1, bitmap->Height() - 1));
  }
  // A property change of the chart type itself.
  void Touch() {
    SetChangedFlag(true);
    HighestOwnerRepaint();
  }
  int draws = 0;
  TVRXChartArea* lastArea = nullptr;
  TRect lastRect;
  TSize lastSize;

 private:
  TColor colour_;
};

}  // namespace vrx::test
