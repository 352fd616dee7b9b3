#pragma once
// What the drawing of a scale break's line needs besides the break itself: the seed of the
// ragged line's jitter, so that the two renderings of one drawing agree. The line itself is
// TVRXChartScaleBreak::RenderBreak, defined in this unit.
#include <cstdint>
#include <optional>

namespace vrx {

// The seed of the ragged break line, on the calling thread (each drawing runs on one thread,
// and a chart drawn on another thread has a seed of its own). Unset (the default), every
// RenderBreak seeds its generator afresh from the clock, so every rendering looks different.
// Set, every RenderBreak on this thread seeds it with this value, so renderings of the same line
// are identical: a chart that renders its plot twice for one drawing (on a white and on a black
// work bitmap, which the transparency compositor compares) sets one seed for the whole drawing,
// and tests fix it.
void SetScaleBreakSeed(std::optional<uint32_t> seed);
std::optional<uint32_t> ScaleBreakSeed();
// A fresh seed from the clock.
uint32_t ClockScaleBreakSeed();

// Sets this thread's seed for a scope (one drawing of a chart) and restores the previous
// setting when it ends. Without an argument it takes a fresh clock seed.
class TScaleBreakSeedScope {
 public:
  TScaleBreakSeedScope() : TScaleBreakSeedScope(ClockScaleBreakSeed()) {}
  explicit TScaleBreakSeedScope(uint32_t seed) : previous_(ScaleBreakSeed()) { SetScaleBreakSeed(seed); }
  ~TScaleBreakSeedScope() { SetScaleBreakSeed(previous_); }
  TScaleBreakSeedScope(const TScaleBreakSeedScope&) = delete;
  TScaleBreakSeedScope& operator=(const TScaleBreakSeedScope&) = delete;

 private:
  std::optional<uint32_t> previous_;
};

}  // namespace vrx
