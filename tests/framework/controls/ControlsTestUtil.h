#pragma once
// Helpers of the control tests: a control that counts and logs its paints, and pixel reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/Application.h"
#include "framework/controls/Controls.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"

namespace vrx::test {

// Paints a filled rectangle of `Fill` over `FillRect` (when set) and logs its name per paint.
class TCountingControl : public TCustomControl {
 public:
  explicit TCountingControl(TComponent* owner = nullptr, std::vector<std::string>* log = nullptr)
      : TCustomControl(owner), log_(log) {}
  ~TCountingControl() override { NotifyDestroying(); }

  int paints = 0;
  TColor fill = clRed;
  TRect fillRect{};
  // Extra work inside Paint (invalidate, destroy, throw ...).
  std::function<void()> during;

  using TCustomControl::Canvas;

 protected:
  void Paint() override {
    ++paints;
    if (log_) log_->push_back(Name());
    if (!fillRect.IsEmpty()) {
      Canvas()->Brush()->SetColor(fill);
      Canvas()->FillRect(fillRect);
    }
    TCustomControl::Paint();
    if (during) during();
  }

 private:
  std::vector<std::string>* log_;
};

// The colour of surface pixel (x, y), read from its row.
inline TColor SurfacePixel(const TWinControl& c, int x, int y) {
  const TBitmap* s = c.Surface();
  const uint8_t* p = s->ScanLine(y) + static_cast<ptrdiff_t>(x) * s->BytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

// Runs every paint left in the queue, so that one test's leftovers never reach the next.
inline void DrainPaints() {
  for (int i = 0; i < 8 && Application().PendingPaints() > 0; ++i) Application().ProcessMessages();
}

}  // namespace vrx::test
