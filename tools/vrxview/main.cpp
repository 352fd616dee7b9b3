// vrxview: shows a control in a window, to look at the paint cycle on a real display.
//
//   vrxview [--size WxH] [--snapshot FILE.png]
//
// The window shows a demo control; a click changes its colours, resizing the window repaints
// it at the new size. With --snapshot the first frame is written to FILE.png and the program
// ends (useful under xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "framework/controls/Application.h"
#include "framework/controls/VRXControls.h"
#include "framework/controls/WindowHost.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/imaging/PngImage.h"

namespace {

using namespace vrx;

class TDemoControl : public TVRXCustomControl {
 public:
  explicit TDemoControl(TComponent* owner) : TVRXCustomControl(owner) {
    SetColor(clWhite);
    OnClick = [this](TObject*) {
      accent_ = accent_ == clNavy ? clMaroon : clNavy;
      Invalidate();
    };
  }
  ~TDemoControl() override { NotifyDestroying(); }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    c->Brush()->SetColor(clSilver);
    c->FrameRect(r);
    c->Pen()->SetColor(accent_);
    c->Pen()->SetWidth(3);
    c->MoveTo(10, r.Bottom - 10);
    c->LineTo(r.Right / 2, 40);
    c->LineTo(r.Right - 10, r.Bottom - 10);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(clYellow);
    c->Ellipse(20, 40, 20 + r.Width() / 4, 40 + r.Height() / 3);
    c->Brush()->SetColor(clAqua);
    c->Pie(r.Right - 20 - r.Width() / 4, 40, r.Right - 20, 40 + r.Height() / 3, r.Right, 40, r.Right - 20,
           40 + r.Height());
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(accent_);
    c->Font()->SetSize(12);
    c->TextOut(10, 10,
               "VRX view " + std::to_string(Width()) + " x " + std::to_string(Height()) + ", paint " +
                   std::to_string(PaintCount() + 1));
    TVRXCustomControl::Paint();
  }

 private:
  TColor accent_ = clNavy;
};

bool ParseSize(const std::string& s, int* w, int* h) {
  return std::sscanf(s.c_str(), "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 320, height = 200;
  std::string snapshot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], &width, &height)) {
      ++i;
    } else if (a == "--snapshot" && i + 1 < argc) {
      snapshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: vrxview [--size WxH] [--snapshot FILE.png]\n");
      return 2;
    }
  }
  try {
    TDemoControl control(nullptr);
    control.SetBounds(0, 0, width, height);
    TWindowHost host(&control, "VRX view");
    if (!snapshot.empty()) {
      Application().ProcessMessages();
      TBitmap frame = host.WindowPixels();
      TPngImage png;
      png.Assign(&frame);
      png.SaveToFile(snapshot);
      return 0;
    }
    Application().Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrxview: %s\n", e.what());
    return 1;
  }
}
