#pragma once
// The gap search of the scale break: the largest ratios between neighbouring values of a
// table's cells, on each side of zero, where a band is worth cutting out of the scale.
#include <cstddef>
#include <span>

namespace vrx {

// What the automatic appearance reads from the data: the largest ratio between neighbouring
// values of the sorted cells on the negative and on the positive side, the index where each
// is found, and the sorted values at and before those indexes (the limits are placed 1 %
// inside them). `cells` counts the cells; without any the rest is zero.
struct TVRXScaleBreakGaps {
  size_t cells = 0;
  double negRatio = 0;
  size_t negIdx = 0;
  double posRatio = 0;
  size_t posIdx = 0;
  double negAt = 0, negBefore = 0;  // a[negIdx], a[negIdx - 1] (0 when negIdx is 0)
  double posAt = 0, posBefore = 0;  // a[posIdx], a[posIdx - 1] (0 when posIdx is 0)
};

// The gap scan over `values`, with the result of sorting them (ascending, -0.0 before 0.0,
// NaN last, where the scan never picks it) and walking the sorted cells pair by pair. Large
// inputs are grouped instead of sorted where that gives the same answer.
TVRXScaleBreakGaps VRXScanScaleBreakGaps(std::span<const double> values);

}  // namespace vrx
