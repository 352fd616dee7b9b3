#pragma once
// The chart-type contract: a component that draws a chart's data into the plot bitmap, is
// attached to a chart through the chart area, reports its changes to that chart, and is
// detached when either side goes away. It lives beside the chart area, which drives it: the
// area fits the axes, builds one draw context and hands it to Draw; the renderers in
// charttypes/ implement the contract and register their makers here.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "axes/VRXValueScale.h"
#include "chartbase/VRXChartObserver.h"
#include "control/VRXLegendEntries.h"
#include "framework/classes/VRXBase.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TBitmap;
class TVRXChartArea;
class TVRXChartAxis;
class TVRXChartXAxis;
class TVRXChartData;
class TVRXChartPersistent;
class TVRXChartSeries;
class TVRXChartYAxis;
class TVRXHitMap;

// What one Draw works from, built by the chart area after it has fitted the axes: the plot
// bitmap to draw into, the caller's rectangle (renderers size everything from the bitmap), the
// chart area with its settings, the data table, and the value scale of this drawing, read
// once from the fitted Y axis. Pointers may be null for a chart type drawn without a chart
// area or data (the renderers then draw nothing).
struct TVRXChartDrawContext {
  TBitmap* plot = nullptr;          // the framed and filled plot bitmap
  TRect rect{};                     // the caller's rectangle
  TVRXChartArea* area = nullptr;    // the chart area drawing
  TVRXChartData* data = nullptr;    // the data table
  TVRXChartYAxis* yAxis = nullptr;  // the fitted value axis (the area's), for its ticks and font
  TVRXChartXAxis* xAxis = nullptr;  // the category axis (the area's)
  TVRXValueScale scale;             // the value-to-pixel mapping of this drawing
  // Where the drawing records its elements for hit testing (control/VRXHitTest.h), in the
  // plot bitmap's coordinates; null records nothing.
  TVRXHitMap* hits = nullptr;

  // Whether there is a plot, a chart area and a data table to draw from.
  bool Complete() const { return plot != nullptr && area != nullptr && data != nullptr; }
};

// The base of every chart type: how a chart's series are drawn into its plot, and its state.
// A chart type observes the chart objects it owns only to pass their changes on to its chart.
class TVRXChartCTAbstract : public TVRXCustomComponent, public IVRXChartObserver {
 public:
  explicit TVRXChartCTAbstract(TComponent* owner);
  // Detaches from the chart area first, so that the chart no longer refers to it.
  ~TVRXChartCTAbstract() override;

  // Stored only (no changed flag, no repaint); cleared when the series is destroyed.
  TVRXChartSeries* Series() const { return series_; }
  void SetSeries(TVRXChartSeries* value);

  // Points the chart type and its owned parts at the chart it reports to.
  virtual void ResetMainOwner(TPersistent* mainOwner);
  // The own changed flag, raised if any owned part reports a change (every part is asked, in
  // order, so each updates its own flag).
  virtual bool IsChanged();
  // Clears the own flag, then each owned part's.
  virtual void NoChanged();
  // Draws into the context's plot bitmap. The base draws nothing.
  virtual void Draw(const TVRXChartDrawContext& context);
  // Draws this chart type on its own, outside the chart area's pass (tests, benchmarks, a
  // picture of the plot alone): the data table's stacked switch is set from
  // StacksHighestValue, as the area's fitting sets it, and the value scale is read from the
  // area's Y axis as it stands; the automatic scale is not refreshed. Any argument may be null.
  void DrawOn(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartArea* area);
  // The context DrawOn hands to Draw: its value scale is the area's Y axis's, picked, where
  // the axis's scale follows the length (ScaleFollowsLength), for ValueAxisLength of `use`.
  static TVRXChartDrawContext MakeDrawContext(TBitmap* bitmap, const TRect& rect, TVRXChartData* data,
                                              TVRXChartArea* area, const TVRXValueAxisUse& use = {});
  // The base keeps no state document.
  virtual void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  virtual void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

  // What the chart area asks of a chart type's kind before it renders. The stacked forms of
  // the column, bar and area charts answer their stacking switch in the first (the data
  // table's highest value is then a stacked sum); the unstacked column and bar charts, 2D and
  // 3D, answer true in the second (the scale break may then move the Y axis's limits). The
  // base answers false to both.
  virtual bool StacksHighestValue() const { return false; }
  virtual bool LetsScaleBreakMoveLimits() const { return false; }
  // What the chart's legend lists while this chart type is attached: the base lists every row
  // of the table (RowLegendEntries). The entries may point into the chart type and the table;
  // they are used before either changes again.
  virtual TVRXLegendEntries LegendEntries(const TVRXChartData* data);
  // How the values lie on the value axis, for the scale the area picks (the nice and the
  // logarithmic scales): along the plot's width (the bar charts), grown from 0 (columns,
  // bars, areas; a line chart's points are not), read in percent (full-stacked piles), and
  // the depth a 3D frame takes from the axis's length. The base: a vertical axis, values
  // grown from 0, no percent, no depth.
  virtual TVRXValueAxisUse ValueAxisUse() const { return {}; }

  // Invalidates the chart this chart type is attached to; without one nothing happens.
  void HighestOwnerRepaint();
  // An owned object's change: HighestOwnerRepaint.
  void ObjectChanged() override { HighestOwnerRepaint(); }

  // What every setter of a chart type and of its shared parts ends in: the changed flag
  // raised and a repaint asked of the chart.
  void Touch();
  // A scalar setter: stores without comparing, then Touch.
  template <class V>
  void Store(V& field, V value) {
    field = value;
    Touch();
  }
  // An object-valued setter: copies `value` into the held object (there is nothing to copy
  // when it is that object), then Touch.
  template <class P>
  void CopyInto(P& held, const P* value) {
    if (value != &held) held.Assign(value);
    Touch();
  }
  // The hit map of the Draw in progress (the context's, kept by the base Draw, or set by a
  // chart type that does not call it; the chart area clears it after the Draw); null when
  // the drawing records nothing.
  TVRXHitMap* HitMap() const { return hits_; }
  void SetHitMap(TVRXHitMap* hits) { hits_ = hits; }
  // Asks the chart area (if any) to drop this chart type.
  void RemoveFromChartArea();

  // The attachment, managed by the chart area.
  TPersistent* MainOwner() const { return mainOwner_; }
  TVRXChartArea* ChartArea() const { return chartArea_; }
  void SetChartAreaRef(TVRXChartArea* value) { chartArea_ = value; }
  // Forgets chart area and main owner directly (no ResetMainOwner): owned objects keep
  // reporting where they did until the next attachment re-points them.
  void ClearAttachment() {
    chartArea_ = nullptr;
    mainOwner_ = nullptr;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void SetChangedFlag(bool value) { changed_ = value; }
  bool ChangedFlag() const { return changed_; }
  // The appearance objects a concrete chart type owns (labels, axis lines, ...), in the order
  // IsChanged asks them; set once by the constructor. The chart type keeps ownership.
  void SetOwnedParts(std::initializer_list<TVRXChartPersistent*> parts) { ownedParts_.assign(parts); }

 private:
  std::vector<TVRXChartPersistent*> ownedParts_;
  TVRXChartSeries* series_ = nullptr;
  bool changed_ = false;
  TPersistent* mainOwner_ = nullptr;
  TVRXChartArea* chartArea_ = nullptr;
  TVRXHitMap* hits_ = nullptr;
};

// The length of the value axis in `plot` as the chart area knows it before a chart type
// lays out (the scale is picked once, before the layout, which measures the labels of the
// picked ticks): the plot bitmap's height, or its width for a horizontal axis, less the
// edge and the inner indents on both sides and the frame's pixel at each end; less the
// category labels across the axis (one line of the category axis's font and the gap
// `use.categoryGap` under a vertical axis; the widest category name and the category ticks'
// room beside a horizontal one); less the depth (FittedDepth of `use.depth` and
// `use.depthShare` in the plot). The frames may come out a few pixels apart from this
// (the column chart keeps a smaller gap, turned labels take their boxes): ticks picked
// 40 to 90 pixels apart move by as little. At least 1.
int ValueAxisLength(const TBitmap& plot, const TVRXChartArea& area, const TVRXChartData* data,
                    const TVRXValueAxisUse& use);

// Chart types by the identifier they record in state documents (0 .. 9, persistence/
// VRXXMLNodeNames): each concrete unit registers a maker for its identifier, and the chart
// area's state load makes the recorded kind through it.
using TChartTypeMaker = std::function<std::unique_ptr<TVRXChartCTAbstract>()>;
// Returns true, so that a unit can register from a static initialiser. A later maker for the
// same identifier replaces the earlier one; identifiers outside 0 .. 9 are ignored.
bool RegisterChartTypeMaker(int id, TChartTypeMaker maker);
// The maker registered for the identifier (empty for none).
TChartTypeMaker ChartTypeMakerOf(int id);
// A new chart type without owner of that identifier; null outside 0 .. 9 or when none is
// registered.
std::unique_ptr<TVRXChartCTAbstract> MakeChartType(int id);

// Chart types that share another kind's identifier (the line chart records the 2D area
// chart's 0) register a maker under their class name as well, which they write beside the
// identifier (xmltag::kChartTypeClass). A later maker for the same name replaces the earlier
// one; an empty maker removes the name.
bool RegisterChartTypeClassMaker(int id, const std::string& className, TChartTypeMaker maker);
// What a state document's record makes: the class registered under `className` when it was
// registered for this identifier, otherwise MakeChartType(id) (an unknown or missing class
// name, or one that goes with another identifier, reads as the identifier alone).
std::unique_ptr<TVRXChartCTAbstract> MakeChartType(int id, std::string_view className);

}  // namespace vrx
