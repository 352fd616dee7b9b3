#pragma once
// The doughnut: concentric rings, one per category (data-table column), the outermost for
// column 0, each ring divided among the series (rows) in proportion to their values in that
// column. Rendering, leader lines, markers, labels, the explode list and the state document are
// the pie's (TVRXChartCTCircular); the explode list counts the drawn slices of all rings.
// With more than one ring, the leader lines, markers and labels are drawn after every slice.
// Records itself as ChartDoughnutID ("Doughnut"). Has no Assign of its own: assigning to it
// fails with the framework's assignment error.
#include <string_view>

#include "charttypes/VRXChartCTCircular.h"

namespace vrx {

// The doughnut chart: a ring per category, divided among the series.
class TVRXChartCTDoughnut : public TVRXChartCTCircular {
 public:
  // Proportional and ExplodeAutoScale true (neither is published: only the state document
  // sets them), explode list empty, ThisExplode and ThisExplodeIndex 0.
  explicit TVRXChartCTDoughnut(TComponent* owner);
  ~TVRXChartCTDoughnut() override;

  // Kept in the state document, used by nothing else.
  int ThisExplode() const { return thisExplode_; }
  int ThisExplodeIndex() const { return thisExplodeIndex_; }
  // The explode list as loaded (entry n pushes out the n-th drawn slice).
  size_t ExplodeCount() const { return Explodes().size(); }
  int ExplodeAt(size_t n) const { return ExplodeEntry(n); }

  // Width of each ring for a pie rectangle r (after squaring) and `columns` categories:
  // Trunc(((r.Right - r.Left) / 2) / (columns + 1)).
  static int RingWidth(const TRect& r, int columns);

 protected:
  void DrawPieIn(TBitmap* bitmap, TVRXChartData* data, TRect r, const TRect& bounds) override;
  int RingCount(const TVRXChartData& data) const override;
  TLabelNotation LabelNotation(const TVRXChartData& data) const override;
  TChartTypeID TypeID() const override { return ChartDoughnutID; }
  std::string_view Tag() const override { return xmltag::kDoughnut; }
  // "ThisExplode", "ThisExplodeIndex".
  void SaveExtra(const IVRXXmlNode& element) const override;
  void LoadExtra(const IVRXXmlNode& element) override;

 private:
  int thisExplode_ = 0;
  int thisExplodeIndex_ = 0;
};

}  // namespace vrx
