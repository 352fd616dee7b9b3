#pragma once
// The flat pie chart: one slice per series from its first value; slices can be pushed out from
// the centre (exploded) and each gets a grey leader line, the series' marker at its outer end
// and a value label beside it. What it shares with the doughnut is TVRXChartCTCircular's.
#include <cstddef>
#include <string_view>

#include "charttypes/VRXChartCTCircular.h"

namespace vrx {

// The flat pie: one slice per series (row) from its value in column 0; rows whose value is
// not above 0 get no slice, no leader line and no label. Records itself as ChartPieID ("Pie").
// Has no Assign of its own: assigning to it fails with the framework's assignment error.
class TVRXChartCTPie2D : public TVRXChartCTCircular {
 public:
  // Proportional true, ExplodeAutoScale false, explode list empty.
  explicit TVRXChartCTPie2D(TComponent* owner);
  ~TVRXChartCTPie2D() override;

  void SetProportional(bool value) { SetProportionalField(value); }
  void SetExplodeAutoScale(bool value) { SetExplodeAutoScaleField(value); }

  // Entry `index` becomes `value` (the list grows to index + 1 entries, new ones 0); changed
  // flag and repaint. Indices from kMaxExplodes on fail with EOutOfResources.
  void SetExplode(unsigned index, unsigned value) { SetExplodeEntry(index, value); }
  // The entry, or 0 beyond the end of the list.
  int GetExplode(unsigned index) const { return ExplodeEntry(index); }
  size_t ExplodeCount() const { return Explodes().size(); }

 protected:
  void DrawPieIn(TBitmap* bitmap, TVRXChartData* data, TRect r, const TRect& bounds) override;
  int RingCount(const TVRXChartData& /*data*/) const override { return 1; }
  TLabelNotation LabelNotation(const TVRXChartData& data) const override;
  TChartTypeID TypeID() const override { return ChartPieID; }
  std::string_view Tag() const override { return xmltag::kPie; }
};

}  // namespace vrx
