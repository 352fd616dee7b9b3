/*
 * Supplies what chart types have in common, and the registry that creates them. DrawOn tells the
 * data about stacking, gathers bitmap, area, axes and value scale into a draw context and passes
 * it to Draw. Change tracking covers the type and its registered parts together: Touch or a
 * changed part raises the flag, and NoChanged clears both. The registry maps an identifier, or a
 * class name with its identifier, to a maker function; a single mutex guards both tables.
 */
#include "control/VRXChartTypeContract.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "chartbase/VRXChartPersistent.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTAbstract, TComponent) {
  using T = TVRXChartCTAbstract;
  p.Prop("Series", &T::Series, &T::SetSeries);
  p.Prop(
       "About", [](T& c) { return c.About(); }, [](T& c, const std::string& v) { c.SetAbout(v); }, "")
      .Stored(false);
}

TVRXChartCTAbstract::TVRXChartCTAbstract(TComponent* owner) : TVRXCustomComponent(owner) {}

// The list holds plain pointers to parts that no longer exist, so it is emptied before the chart
// area is told: a call back into ResetMainOwner or NoChanged then walks nothing.
TVRXChartCTAbstract::~TVRXChartCTAbstract() {
  // The descendants have freed their parts by now.
  ownedParts_.clear();
  NotifyDestroying();
  RemoveFromChartArea();
}

TVRXLegendEntries TVRXChartCTAbstract::LegendEntries(const TVRXChartData* data) { return RowLegendEntries(data); }

// The series is referenced, not owned. The old one's notice is withdrawn before the pointer is
// overwritten, and the new one's lets Notification clear the reference when that series is
// removed.
void TVRXChartCTAbstract::SetSeries(TVRXChartSeries* value) {
  if (series_ != nullptr) RemoveFreeNotification(series_);
  series_ = value;
  if (series_ != nullptr) FreeNotification(series_);
}

void TVRXChartCTAbstract::Notification(TComponent* component, TOperation operation) {
  TVRXCustomComponent::Notification(component, operation);
  if (operation == opRemove && series_ != nullptr && component == static_cast<TComponent*>(series_))
    series_ = nullptr;
}

void TVRXChartCTAbstract::ResetMainOwner(TPersistent* mainOwner) {
  mainOwner_ = mainOwner;
  for (TVRXChartPersistent* part : ownedParts_) part->ResetOwner(mainOwner);
}

// A part's change is latched into changed_, so the answer stays true until NoChanged, even if the
// part's own flag is cleared in the meantime.
bool TVRXChartCTAbstract::IsChanged() {
  for (TVRXChartPersistent* part : ownedParts_) {
    if (part->IsChanged()) changed_ = true;
  }
  return changed_;
}

void TVRXChartCTAbstract::NoChanged() {
  changed_ = false;
  // The parts must be cleared as well, or the next IsChanged would raise the flag again from them.
  for (TVRXChartPersistent* part : ownedParts_) part->NoChanged();
}

void TVRXChartCTAbstract::Draw(const TVRXChartDrawContext& context) { hits_ = context.hits; }

TVRXChartDrawContext TVRXChartCTAbstract::MakeDrawContext(TBitmap* bitmap, const TRect& rect,
                                                          TVRXChartData* data, TVRXChartArea* area,
                                                          const TVRXValueAxisUse& use) {
  TVRXChartDrawContext context;
  context.plot = bitmap;
  context.rect = rect;
  context.area = area;
  context.data = data;
  // Without an area, the axes and the scale keep the context's initial values, so a Draw that
  // reads them has to allow for that.
  if (area != nullptr) {
    const TVRXChartYAxis& axis = *area->YAxis();
    context.yAxis = area->YAxis();
    context.xAxis = area->XAxis();
    // Only a scale that follows the length has the labels measured for it.
    const int length =
        bitmap != nullptr && axis.ScaleFollowsLength() ? ValueAxisLength(*bitmap, *area, data, use) : 0;
    context.scale = TVRXValueScale(axis, length, use);
  }
  return context;
}

void TVRXChartCTAbstract::DrawOn(TBitmap* bitmap, const TRect& rect, TVRXChartData* data, TVRXChartArea* area) {
  // The data learns whether this type stacks before the context and its scale are built. A null
  // argument skips this step only; Draw is called regardless.
  if (data != nullptr && bitmap != nullptr && area != nullptr) data->SetHighestForStacked(StacksHighestValue());
  Draw(MakeDrawContext(bitmap, rect, data, area, ValueAxisUse()));
}

// Works out the pixels left for the value axis by taking edges, indents, the category labels' room
// and the depth off the plot's size. The sums are 64-bit so that extreme settings do not overflow
// on the way.
int ValueAxisLength(const TBitmap& plot, const TVRXChartArea& area, const TVRXChartData* data,
                    const TVRXValueAxisUse& use) {
  const int64_t e = area.Edge()->Width();
  // Measured on a canvas of its own, so that the plot's keeps its font.
  TBitmap scratch(1, 1);
  TCanvas& canvas = *scratch.Canvas();
  canvas.SetFont(area.XAxis()->Font());
  int64_t length;
  // A value axis along the width gives up room for the widest column name and the ticks. With a
  // plot 400 wide, edge 1, indents of 10, names 50 wide and ticks of 5, that is 400 - 2 - 20 - 2 -
  // 50 - 9 = 317 before depth.
  if (use.alongWidth) {
    int64_t names = 0;
    if (data != nullptr)
      for (int j = 0, n = data->GetColCount(); j < n; ++j)
        names = std::max<int64_t>(names, canvas.TextWidth(data->GetColumnsNames(j)));
    const int64_t ticks = int64_t{area.XAxis()->MajorTickSize()} + 4;
    length =
        int64_t{plot.Width()} - 2 * e - area.InnerIndentLeft() - area.InnerIndentRight() - 2 - names - ticks;
  } else {
    const int64_t labels = int64_t{canvas.TextHeight("1")} + use.categoryGap;
    length = int64_t{plot.Height()} - 2 * e - area.InnerIndentTop() - area.InnerIndentBottom() - 2 - labels;
  }
  // The floor of 1 keeps a plot with no room left distinct from the 0 that MakeDrawContext passes
  // when no length was measured.
  return ClampToInt(
      std::max<int64_t>(1, length - FittedDepth(use.depth, use.depthShare, plot.Width(), plot.Height())));
}

void TVRXChartCTAbstract::SaveStateToXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartCTAbstract::LoadStateFromXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartCTAbstract::HighestOwnerRepaint() {
  if (IVRXChartObserver* chart = ChartObserverOf(mainOwner_)) chart->ObjectChanged();
}

void TVRXChartCTAbstract::Touch() {
  // The flag is raised before the chart is notified, so a chart that asks IsChanged in response
  // already sees it.
  changed_ = true;
  HighestOwnerRepaint();
}

void TVRXChartCTAbstract::RemoveFromChartArea() {
  if (chartArea_ != nullptr) chartArea_->SetChartType(nullptr);
}

namespace {

struct TChartTypeMakers {
  std::mutex lock;
  std::array<TChartTypeMaker, kChartTypeIDCount> makers;
  // Class name -> the identifier the class records and its maker.
  std::unordered_map<std::string, std::pair<int, TChartTypeMaker>> classMakers;
};

// Made on first use, so that registrations from other units' static initialisers find it.
TChartTypeMakers& Makers() {
  static TChartTypeMakers* makers = new TChartTypeMakers;  // lives to the end of the process
  return *makers;
}

}  // namespace

// Always answers true, even for an identifier it ignores, so a static initialiser can hold the
// result. A later registration for the same identifier replaces the earlier one.
bool RegisterChartTypeMaker(int id, TChartTypeMaker maker) {
  if (!IsChartTypeID(id)) return true;
  TChartTypeMakers& m = Makers();
  std::lock_guard<std::mutex> guard(m.lock);
  m.makers[static_cast<size_t>(id)] = std::move(maker);
  return true;
}

TChartTypeMaker ChartTypeMakerOf(int id) {
  if (!IsChartTypeID(id)) return nullptr;
  TChartTypeMakers& m = Makers();
  std::lock_guard<std::mutex> guard(m.lock);
  // The maker is copied out under the lock, so MakeChartType runs it with the mutex free and a
  // maker may itself use the registry without deadlocking.
  return m.makers[static_cast<size_t>(id)];
}

std::unique_ptr<TVRXChartCTAbstract> MakeChartType(int id) {
  const TChartTypeMaker maker = ChartTypeMakerOf(id);
  return maker ? maker() : nullptr;
}

bool RegisterChartTypeClassMaker(int id, const std::string& className, TChartTypeMaker maker) {
  if (!IsChartTypeID(id)) return true;
  TChartTypeMakers& m = Makers();
  std::lock_guard<std::mutex> guard(m.lock);
  // An empty maker withdraws the class name. A name has one entry, so registering it under another
  // identifier replaces the first.
  if (maker) {
    m.classMakers[className] = {id, std::move(maker)};
  } else {
    m.classMakers.erase(className);
  }
  return true;
}

std::unique_ptr<TVRXChartCTAbstract> MakeChartType(int id, std::string_view className) {
  TChartTypeMaker maker;
  {
    TChartTypeMakers& m = Makers();
    std::lock_guard<std::mutex> guard(m.lock);
    const auto it = m.classMakers.find(std::string(className));
    // Name and identifier must both match: a class recorded under 2 but requested with 3 falls
    // back to the general maker for 3.
    if (it != m.classMakers.end() && it->second.first == id) maker = it->second.second;
  }
  return maker ? maker() : MakeChartType(id);
}

}  // namespace vrx
