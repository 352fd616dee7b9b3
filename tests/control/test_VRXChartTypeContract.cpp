/*
 * Pins down what chart types take from their common base and how makers build them. A type on its
 * own starts without series or owner, draws nothing and stores nothing. Once attached to a chart,
 * a change in the type asks for a paint that comes with the next round of messages, so the tests
 * drain pending messages before they count paints. The maker test works on a table shared by the
 * whole program and has to leave it as it found it.
 */
#include "charttypes/VRXChartTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/ChartTestTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartSeries.h"
#include "framework/controls/Application.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::TFillChartType;

TEST(ChartTypeBaseTest, StartsDetachedAndUnchanged) {
  TVRXChartCTAbstract type(nullptr);
  EXPECT_EQ(type.Series(), nullptr);
  EXPECT_EQ(type.MainOwner(), nullptr);
  EXPECT_EQ(type.ChartArea(), nullptr);
  EXPECT_FALSE(type.IsChanged());
  EXPECT_EQ(type.getVRXPackage(), 1);
  type.HighestOwnerRepaint();  // reaches nobody
}

TEST(ChartTypeBaseTest, BaseDrawsAndStoresNothing) {
  TVRXChartCTAbstract type(nullptr);
  TBitmap bmp(4, 4);
  bmp.Canvas()->Brush()->SetColor(clYellow);
  bmp.Canvas()->FillRect(Rect(0, 0, 4, 4));
  // The bitmap is filled with yellow beforehand, so a base that painted its background would
  // change the pixel read next.
  type.DrawOn(&bmp, Rect(0, 0, 4, 4), nullptr, nullptr);
  EXPECT_EQ(bmp.Canvas()->Pixel(2, 2), clYellow);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  type.SaveStateToXML(doc.FindElement("Chart"), "");
  EXPECT_EQ(doc.FindElement("Chart").ChildCount(), 0);
  // Nothing is asserted here: the step passes when loading from a node without children returns
  // normally.
  type.LoadStateFromXML(doc.FindElement("Chart"), "");
}

TEST(ChartTypeBaseTest, SeriesReferenceIsStoredAndClearedOnDestruction) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 20, 20);
  chart.HandleNeeded();
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  Application().ProcessMessages();
  // Attaching the type marks it changed and asks for a paint. Both are cleared first, so the
  // checks below see only what SetSeries does.
  type.NoChanged();
  auto series = std::make_unique<TVRXChartSeries>(nullptr);
  type.SetSeries(series.get());
  EXPECT_EQ(type.Series(), series.get());
  EXPECT_FALSE(type.IsChanged());  // stored only
  EXPECT_FALSE(chart.PaintPending());
  TVRXChartSeries other(nullptr);
  type.SetSeries(&other);
  series.reset();  // no longer referred to: nothing happens
  EXPECT_EQ(type.Series(), &other);
  type.SetSeries(nullptr);
  EXPECT_EQ(type.Series(), nullptr);
  auto last = std::make_unique<TVRXChartSeries>(nullptr);
  type.SetSeries(last.get());
  last.reset();
  EXPECT_EQ(type.Series(), nullptr);
}

TEST(ChartTypeBaseTest, AttachedChangesInvalidateTheChart) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 20, 20);
  chart.HandleNeeded();
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  EXPECT_EQ(type.MainOwner(), &chart);
  Application().ProcessMessages();
  const int64_t before = chart.PaintCount();
  type.Touch();
  EXPECT_EQ(chart.PaintCount(), before);  // later, not now
  Application().ProcessMessages();
  EXPECT_EQ(chart.PaintCount(), before + 1);
}

TEST(ChartTypeBaseTest, PublishedProperties) {
  TVRXChartCTAbstract type(nullptr);
  const TClassInfo* info = ClassInfoOf(type);
  ASSERT_NE(info, nullptr);
  const TPropInfo* series = info->FindProperty("Series");
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->kind, TPropKind::Component);
  EXPECT_TRUE(series->HoldsDefault(type));
  const TPropInfo* about = info->FindProperty("About");
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(about->IsStored(type));
}

// The tag tells which maker built an object. NotifyDestroying is called in this destructor because
// the object is still a TNamedType there; in the base destructor it no longer is.
class TNamedType : public TVRXChartCTAbstract {
 public:
  explicit TNamedType(int tag) : TVRXChartCTAbstract(nullptr), tag(tag) {}
  ~TNamedType() override { NotifyDestroying(); }
  int tag;
};

// Gives -1 for null as well as for another class, so results can be compared without a null check.
// Makers in these tests must not use -1 as a tag.
int TagOf(const std::unique_ptr<TVRXChartCTAbstract>& made) {
  const auto* named = dynamic_cast<const TNamedType*>(made.get());
  return named != nullptr ? named->tag : -1;
}

// A class name made where it goes with the identifier recorded, the identifier's own kind
// everywhere else.
TEST(ChartTypeMakersTest, ClassNameGoesWithItsIdentifier) {
  // Kept so that the last line of the test can put it back. The checks in between are EXPECT, not
  // ASSERT, so a failing one doesn't skip that step.
  const TChartTypeMaker saved = ChartTypeMakerOf(ChartBarID);
  RegisterChartTypeMaker(ChartBarID, [] { return std::make_unique<TNamedType>(4); });
  RegisterChartTypeClassMaker(ChartBarID, "TNamedBar", [] { return std::make_unique<TNamedType>(40); });
  EXPECT_EQ(TagOf(MakeChartType(ChartBarID, "TNamedBar")), 40);
  EXPECT_EQ(TagOf(MakeChartType(ChartBarID, "")), 4);
  EXPECT_EQ(TagOf(MakeChartType(ChartBarID, "TNoSuchName")), 4);
  EXPECT_EQ(MakeChartType(12, "TNamedBar"), nullptr);
  // The name is recorded for ChartBarID alone, so under another identifier it must change nothing.
  // Comparing two tags works whatever kind is registered there.
  EXPECT_EQ(TagOf(MakeChartType(ChartBar3DID, "TNamedBar")), TagOf(MakeChartType(ChartBar3DID)));
  // A later maker replaces the earlier one; an empty one removes the name.
  RegisterChartTypeClassMaker(ChartBarID, "TNamedBar", [] { return std::make_unique<TNamedType>(41); });
  EXPECT_EQ(TagOf(MakeChartType(ChartBarID, "TNamedBar")), 41);
  RegisterChartTypeClassMaker(ChartBarID, "TNamedBar", nullptr);
  EXPECT_EQ(TagOf(MakeChartType(ChartBarID, "TNamedBar")), 4);
  // Identifiers outside 0 .. 9 register nothing.
  RegisterChartTypeClassMaker(10, "TNamedTen", [] { return std::make_unique<TNamedType>(10); });
  EXPECT_EQ(MakeChartType(10, "TNamedTen"), nullptr);
  RegisterChartTypeMaker(ChartBarID, saved);
}

}  // namespace
}  // namespace vrx
