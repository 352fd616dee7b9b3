#pragma once
// A chart type for the control tests: fills the plot bitmap inside its frame and records
// what it was given.
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::test {

class TFillChartType : public TVRXChartCTAbstract {
 public:
  explicit TFillChartType(TComponent* owner, TColor colour = clRed)
      : TVRXChartCTAbstract(owner), colour_(colour) {}
  ~TFillChartType() override { NotifyDestroying(); }
  void Draw(TBitmap* bitmap, const TRect& rect, TVRXChartData* /*data*/,
            TVRXChartPersistent* owner) override {
    ++draws;
    lastOwner = owner;
    lastRect = rect;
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
  TVRXChartPersistent* lastOwner = nullptr;
  TRect lastRect;
  TSize lastSize;

 private:
  TColor colour_;
};

}  // namespace vrx::test
