// Links against the installed library through its one umbrella header and draws with it: a
// chart with a title on a white background, rendered into a bitmap. Succeeds when the picture
// holds more than the background.
#include <iostream>

#include <vrxchart/vrxchart.h>

int main() {
  using namespace vrx;
  TComponent form(nullptr);
  auto* chart = new TVRXChart(&form);
  chart->Background()->SetStyle(cbsSolid);
  chart->Background()->SetSolidColor(clWhite);
  chart->TitleBox()->SetText("consumer");
  TBitmap bmp(160, 120);
  chart->DrawTo(*bmp.Canvas());
  int drawn = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) drawn += bmp.Canvas()->Pixel(x, y) != clWhite;
  std::cout << drawn << " pixels drawn\n";
  return drawn > 0 ? 0 : 1;
}
