// A chart drawn straight into an SDL2 streaming texture: lock, draw, unlock, present; one new
// point per series each frame, the oldest dropped.
//   embed_sdl [FRAMES]
// After the last frame it reads the window back and checks that it shows the chart's picture,
// then prints "FRAMES frames, window matches the chart".
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <vrxchart/vrxchart.h>

using namespace vrx;

namespace {

constexpr int kWidth = 640, kHeight = 400, kSeries = 3, kWindow = 200;

double Sample(int s, int i) { return (6 + 2 * s) * std::sin(i * 0.05 * (s + 1)) + 10 * s; }

int Fail(const std::string& what) {
  std::cerr << "embed_sdl: " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("VRX Chart in SDL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  // ARGB8888 is blue, green, red, alpha in memory on a little-endian machine: poBGRA.
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (texture == nullptr) return Fail(SDL_GetError());

  int status = 0;
  try {
    TComponent form(nullptr);
    auto* chart = new TVRXChart(&form);
    chart->Background()->SetStyle(cbsSolid);
    chart->Background()->SetSolidColor(clWhite);
    chart->TitleBox()->SetText("Live data");
    auto* line = new TVRXChartCTLine(&form);
    chart->SetChartType(line);
    chart->ChartArea()->SetShowMarkers(false);
    chart->ChartArea()->YAxis()->SetAutoScale(true);
    chart->ChartArea()->YAxis()->SetScaleMode(smNice);     // round ticks as the data move
    chart->ChartArea()->XAxis()->SetLabelThinning(true);   // 200 categories: every n-th name
    line->LabelSettings().SetShow(false);
    TVRXChartData& data = *chart->Data();
    data.SetTableSize(kWindow, kSeries);
    const TColor colours[kSeries] = {RGB(70, 130, 180), RGB(240, 150, 60), RGB(60, 160, 90)};
    for (int s = 0; s < kSeries; ++s) {
      data.SetRowsNames(s, "Sensor " + std::to_string(s + 1));
      chart->SeriesObjects()->Items(s)->Line()->SetColor(colours[s]);
      for (int i = 0; i < kWindow; ++i) data.SetTableValue(Sample(s, i), i, s);
    }
    for (int i = 0; i < kWindow; ++i) data.SetColumnsNames(i, std::to_string(i));

    for (int f = 0; f < frames; ++f) {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) f = frames;
      const int i = kWindow + f;
      double column[kSeries];
      for (int s = 0; s < kSeries; ++s) column[s] = Sample(s, i);
      data.AppendColumn(column, std::to_string(i), kWindow);  // one repaint notice for all series

      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) throw EInvalidOperation(SDL_GetError());
      chart->DrawToBuffer(pixels, kWidth, kHeight, pitch, poBGRA);
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }

    // The window against the same picture drawn into plain memory.
    std::vector<uint8_t> shown(kWidth * kHeight * 4), expected(kWidth * kHeight * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), kWidth * 4) != 0)
      throw EInvalidOperation(SDL_GetError());
    chart->DrawToBuffer(expected.data(), kWidth, kHeight, kWidth * 4, poBGRA);
    if (std::memcmp(shown.data(), expected.data(), shown.size()) != 0) {
      status = Fail("the window does not show the chart's picture");
    } else {
      std::cout << frames << " frames, window matches the chart\n";
    }
  } catch (const Exception& e) {
    status = Fail(e.Message());
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
