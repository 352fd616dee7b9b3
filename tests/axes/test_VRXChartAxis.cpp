/*
 * Pins down the behaviour of the chart's category and value axes: rounding to steps, mapping
 * values to pixels, guarded setters, copying, XML state, form streams and label texts. Most tests
 * build an axis with no owner, or with a counting observer as owner, change it, and read back the
 * stored value, the value as read, the changed flag and the number of repaint requests. Tests of
 * automatic scales go through a small chart whose data table they fill first and then hand to the
 * axis. Flag and counter are cleared just before the step under test, since set-up calls may raise
 * them. The number format settings are shared by the whole process, so tests that depend on the
 * decimal separator set it themselves.
 */
#include "axes/VRXChartAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "support/CountingObserver.h"

namespace vrx {
namespace {

// A chart whose data table holds one row of the given values, extremes computed.
std::unique_ptr<test::DataChart> ChartWithValues(const std::vector<double>& values) {
  // Callers keep the returned chart in a local for as long as an axis refers to its data, because
  // SetData is handed a bare pointer to the chart's table.
  auto chart = std::make_unique<test::DataChart>(nullptr);
  TVRXChartData* data = chart->Data();
  // One column per value and one row, so the cell address below is column first, then row.
  data->SetTableSize(static_cast<int>(values.size()), 1);
  for (size_t c = 0; c < values.size(); ++c) data->SetTableValue(values[c], static_cast<int>(c), 0);
  // Has to follow the loop: the extremes that an automatic scale reads must cover the cells just
  // written.
  data->Refresh();
  return chart;
}

// ---- SmartRoundUp / SmartRoundDown ----

struct RoundCase {
  // May be fractional: 1 is taken off and the result rounded before the search for a multiple
  // starts.
  double value;
  // Rounded to an integer before use. Its sign has no effect, and a step that rounds to 0 turns
  // both functions into plain rounding.
  double step;
  // The first multiple of the step above round(value - 1), so a whole value that is itself a
  // multiple is kept: 100 by 10 gives 100.
  int64_t up;
  // The first multiple of the step below round(value - 1), which lies lower than a plain floor: 91
  // by 10 starts from 90, skips it and gives 80.
  int64_t down;
};

class SmartRoundTest : public ::testing::TestWithParam<RoundCase> {};

// The inputs are doubles, yet both results must be integers, of the 32-bit kind as long as they
// fit it.
TEST_P(SmartRoundTest, GivesTheMultipleAsAnInteger) {
  const RoundCase& c = GetParam();
  const Variant up = SmartRoundUp(Variant(c.value), Variant(c.step));
  const Variant down = SmartRoundDown(Variant(c.value), Variant(c.step));
  EXPECT_EQ(up.ToInt64(), c.up);
  EXPECT_EQ(down.ToInt64(), c.down);
  // Comparing the converted numbers says nothing about the kind the variant holds, so the kind is
  // checked by itself.
  EXPECT_EQ(up.VarType(), varInteger);
  EXPECT_EQ(down.VarType(), varInteger);
}

// Traced for 101 by 10: 101 - 1 is 100, the next multiple above it is 110 and the next below it is
// 90. For 1234.5 the start is 1233.5, which rounds to the even 1234, giving 1240 and 1230. For 0
// the start is -1, giving 0 and -10.
INSTANTIATE_TEST_SUITE_P(Table, SmartRoundTest,
                         ::testing::Values(RoundCase{100, 10, 100, 90}, RoundCase{101, 10, 110, 90},
                                           RoundCase{91, 10, 100, 80}, RoundCase{0, 10, 0, -10},
                                           RoundCase{10.4, 10, 10, 0},
                                           // 10.5 - 1 = 9.5 rounds to the even 10, so up is 20.
                                           RoundCase{10.5, 10, 20, 0}, RoundCase{-15, 10, -10, -20},
                                           RoundCase{1234.5, 10, 1240, 1230},
                                           // The sign of the step does not matter.
                                           RoundCase{101, -10, 110, 90},
                                           // A step rounding to 0 gives the rounded value.
                                           RoundCase{42.6, 0, 43, 43}, RoundCase{42.4, 0.4, 42, 42}));

// Compares the functions with a plain search that moves by one until it meets a multiple. It
// covers values on both sides of 0 and a negative step, where the sign of a remainder could
// mislead a computed answer.
TEST(SmartRound, MatchesTheSteppingLoopForSmallIntegers) {
  for (int step : {1, 3, 7, 10, -4}) {
    for (int value = -60; value <= 60; ++value) {
      // Both searches start one below the value and move before they test. The first candidate
      // upwards is therefore the value itself and the first downwards is value - 2, so value - 1
      // is passed over even when it is a multiple.
      int64_t up = value - 1, down = value - 1;
      do ++up;
      while (up % step != 0);
      do --down;
      while (down % step != 0);
      // An assertion that ends the test, so a wrong formula reports its first mismatch and not
      // hundreds of them.
      ASSERT_EQ(SmartRoundUp(Variant(value), Variant(step)).ToInt64(), up) << value << " " << step;
      ASSERT_EQ(SmartRoundDown(Variant(value), Variant(step)).ToInt64(), down) << value << " " << step;
    }
  }
}

// A search by single steps would run practically without end for such inputs, so the result has to
// be computed. The exact numbers are left open; what is required is an integer kind and a lower
// result not above the upper one.
TEST(SmartRound, HugeAndNonFiniteValuesReturnAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {1e308, -1e308, inf, -inf, std::nan("")}) {
    for (double s : {10.0, 1e300, -inf}) {
      const Variant up = SmartRoundUp(Variant(v), Variant(s));
      const Variant down = SmartRoundDown(Variant(v), Variant(s));
      EXPECT_TRUE(up.IsOrdinal());
      EXPECT_TRUE(down.IsOrdinal());
      EXPECT_LE(down.ToInt64(), up.ToInt64());
    }
  }
  // Beyond 32 bits the result is a 64-bit integer.
  EXPECT_EQ(SmartRoundUp(Variant(5e9), Variant(10)).VarType(), varInt64);
  // 5e9 is already a multiple of 10 and comes back unchanged. It lies above 2147483647, the
  // largest 32-bit integer, which is why the kind widens.
  EXPECT_EQ(SmartRoundUp(Variant(5e9), Variant(10)).ToInt64(), 5000000000);
}

// The conversion error reaches the caller; text is not quietly read as 0.
TEST(SmartRound, TextThatIsNoNumberFails) {
  EXPECT_THROW(SmartRoundUp(Variant("abc"), Variant(10)), EConvertError);
}

// ---- CalcPosFromBottom ----

struct PosCase {
  // Pixels available for the whole range, so the maximum maps to exactly this number.
  int height;
  // Not limited to the axis range: values outside it are mapped along the same straight line.
  double value;
  // Pixels above the bottom, negative below it: height times the value's share of the range,
  // rounded with halves to even and held within the limits of int.
  int expected;
};

class CalcPosTest : public ::testing::TestWithParam<PosCase> {};

// The range starts at the minimum as read, 0, and not at the stored -100. With the stored one, 50
// on a height of 200 would land at 150 and not at 100.
TEST_P(CalcPosTest, MapsFromZeroToTheMaximum) {
  TVRXChartYAxis axis(nullptr);  // minimum reads 0, maximum 100
  const PosCase& c = GetParam();
  EXPECT_EQ(axis.CalcPosFromBottom(c.height, c.value), c.expected);
}

// Beyond the range the line simply continues: -10 of 100 on 200 pixels is -20 and 150 is 300.
// Results too large for int stop at its limits, as converting such a double directly would be
// undefined, and a value that is no number maps to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CalcPosTest,
    ::testing::Values(PosCase{200, 50, 100}, PosCase{3, 50, 2} /* 1.5 -> 2 */,
                      PosCase{5, 50, 2} /* 2.5 -> 2 */, PosCase{200, 0, 0}, PosCase{200, 100, 200},
                      PosCase{200, -10, -20}, PosCase{200, 150, 300},
                      PosCase{200, 1e300, std::numeric_limits<int>::max()},
                      PosCase{200, -std::numeric_limits<double>::infinity(), std::numeric_limits<int>::min()},
                      PosCase{200, std::nan(""), 0}));

// A range of 0 would mean a division by zero, so 1 stands in for it: 0.5 on a height of 10 gives
// 5, and 2 gives 20.
TEST(CalcPos, AnEmptyRangeMapsThroughOne) {
  TVRXChartYAxis axis(nullptr);
  axis.SetMaxValue(Variant(0));  // above the stored minimum -100, so accepted; range 0 - 0
  ASSERT_EQ(axis.GetMaxValue().ToInt64(), 0);
  EXPECT_EQ(axis.CalcPosFromBottom(10, 0.5), 5);
  EXPECT_EQ(axis.CalcPosFromBottom(10, 2), 20);
}

// ---- Y axis values ----

TEST(YAxis, InitialState) {
  // The expectations below are also the values that form streams leave out for the Y axis, so
  // changing a default here affects what stored forms mean.
  TVRXChartYAxis y(nullptr);
  TVRXChartAxis x(nullptr);
  // The two classes differ at birth: the Y axis starts with its changed flag raised, the plain
  // axis does not. Tests that look at the flag therefore call NoChanged first.
  EXPECT_TRUE(y.IsChanged());
  EXPECT_FALSE(x.IsChanged());
  // The initial values type differs between the two classes as well. Tests that copy or load it
  // pick the other value, so that a real transfer can be told from an untouched default.
  EXPECT_EQ(x.ValuesType(), avtDateTime);
  EXPECT_EQ(y.ValuesType(), avtFloat);
  EXPECT_EQ(y.MajorTick(), ttOutside);
  EXPECT_EQ(y.MinorTick(), ttOutside);
  EXPECT_EQ(y.MajorTickSize(), 2);
  EXPECT_EQ(y.MinorTickSize(), 2);
  EXPECT_TRUE(y.StoredMaxValue().Identical(Variant(100)));
  EXPECT_TRUE(y.StoredMinValue().Identical(Variant(-100)));
  EXPECT_TRUE(y.GetMajorStep().Identical(Variant(10)));
  EXPECT_TRUE(y.GetMinorStep().Identical(Variant(5)));
  EXPECT_FALSE(y.AutoScale());
  EXPECT_FALSE(y.ChartStacked());
  EXPECT_FALSE(y.InvertRequested());
  EXPECT_EQ(y.Data(), nullptr);
  ASSERT_NE(y.ScaleBreak(), nullptr);
  // Sub-objects report to the axis's owner.
  test::CountingObserver owner;
  TVRXChartYAxis owned(&owner);
  EXPECT_EQ(owned.ScaleBreak()->Owner(), &owner);
  EXPECT_EQ(owned.AxisLine()->Owner(), &owner);
  EXPECT_EQ(owned.Font()->Owner(), &owner);
  EXPECT_EQ(owner.objectChanged, 0);  // construction asks for no repaint
}

// The setter stores the minimum, but without AutoScale or UseMinValue the getter answers 0, and
// the pixel mapping follows the getter.
TEST(YAxis, MinimumReadsZeroWithoutAutoScale) {
  TVRXChartYAxis axis(nullptr);
  axis.SetMinValue(Variant(-50));
  EXPECT_TRUE(axis.StoredMinValue().Identical(Variant(-50)));
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(0)));
  EXPECT_EQ(axis.CalcPosFromBottom(100, 0), 0);
}

// Under AutoScale two sets of numbers live side by side: the getters return the extremes of the
// data, while the stored values hold a rounded scale. Here 1234.5 goes up to 1240, the minimum
// becomes its mirror image and the step is a tenth, 124.
TEST(YAxis, AutoScaleReadsTheDataAndStoresTheRoundedScale) {
  auto chart = ChartWithValues({-20, 5, 1234.5});
  TVRXChartYAxis axis(nullptr);
  axis.SetData(chart->Data());
  axis.SetAutoScale(true);
  EXPECT_EQ(axis.GetMaxValue().ToDouble(), 1234.5);
  EXPECT_EQ(axis.GetMinValue().ToDouble(), -20);
  EXPECT_TRUE(axis.StoredMaxValue().Identical(Variant(1240)));
  EXPECT_TRUE(axis.StoredMinValue().Identical(Variant(-1240)));
  EXPECT_TRUE(axis.GetMajorStep().Identical(Variant(124)));
  // The mapping uses the data extremes: -20 sits on the bottom and 1234.5 at the top. Had it used
  // the stored -1240, the value -20 would land far above the bottom.
  EXPECT_EQ(axis.CalcPosFromBottom(1254, -20), 0);
  EXPECT_EQ(axis.CalcPosFromBottom(1254, 1234.5), 1254);
  // Off again: the rounded maximum becomes the maximum, the minimum reads 0.
  axis.SetAutoScale(false);
  // The stored scale outlives the switch, so turning AutoScale off does not bring back the initial
  // 100.
  EXPECT_TRUE(axis.GetMaxValue().Identical(Variant(1240)));
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(0)));
}

// With no data attached the switch itself still counts as a change, raising the flag and asking
// for one repaint, while the stored scale, the step and the values read stay at their defaults.
TEST(YAxis, AutoScaleWithoutDataSkipsTheRescale) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.NoChanged();
  axis.SetAutoScale(true);
  EXPECT_TRUE(axis.AutoScale());
  EXPECT_TRUE(axis.StoredMaxValue().Identical(Variant(100)));
  EXPECT_TRUE(axis.StoredMinValue().Identical(Variant(-100)));
  EXPECT_TRUE(axis.GetMajorStep().Identical(Variant(10)));
  EXPECT_TRUE(axis.GetMaxValue().Identical(Variant(100)));
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(0)));
  EXPECT_TRUE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);
}

// Setting AutoScale to the value it already has must return before the rescale, or a stored scale
// would be recomputed by a call that changes nothing.
TEST(YAxis, AutoScaleWithTheSameValueDoesNothing) {
  auto chart = ChartWithValues({1234.5});
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.SetData(chart->Data());
  axis.SetAutoScale(true);
  axis.NoChanged();
  owner.objectChanged = 0;
  // The 7 serves as a marker: a rescale of this data would put 1240 in its place.
  axis.LoadStoredMaxValue(Variant(7));  // would be recomputed by a rescale
  // Cleared once more because storing the marker may itself raise the flag or notify the owner.
  owner.objectChanged = 0;
  axis.NoChanged();
  axis.SetAutoScale(true);
  EXPECT_TRUE(axis.StoredMaxValue().Identical(Variant(7)));
  EXPECT_FALSE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 0);
}

// An enabled scale break changes how the two signals go together: the owner is still asked to
// repaint, but the axis does not mark itself as changed.
TEST(YAxis, AutoScaleLeavesTheFlagAloneWhileTheScaleBreakIsEnabled) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.ScaleBreak()->SetEnabled(true);
  // Enabling the break comes first and its traces are wiped here, so that what is counted
  // afterwards stems from SetAutoScale.
  axis.NoChanged();
  owner.objectChanged = 0;
  axis.SetAutoScale(true);
  EXPECT_FALSE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);
}

// A refused or equal value must leave no trace, and an accepted one must raise the flag and ask
// for exactly one repaint. The steps run on one axis in order and build on each other.
TEST(YAxis, GuardedSetters) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.NoChanged();
  struct Step {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*apply)(TVRXChartYAxis&);
    // Stands for both signals at once: the changed flag and a repaint count of 1, or neither of
    // them.
    bool accepted;
  };
  // The order carries meaning: \"min at max\" is refused at 50 because \"max 50\" was accepted
  // before it. A maximum must lie strictly above the stored minimum, a minimum strictly below the
  // maximum, and null is refused. Equality goes by number and not by kind, so 10.0 counts as the
  // 10 already there. Handing the axis its own break or font changes nothing.
  const Step steps[] = {
      {"max equal", [](TVRXChartYAxis& a) { a.SetMaxValue(Variant(100)); }, false},
      {"max below min", [](TVRXChartYAxis& a) { a.SetMaxValue(Variant(-150)); }, false},
      {"max at min", [](TVRXChartYAxis& a) { a.SetMaxValue(Variant(-100)); }, false},
      {"max null", [](TVRXChartYAxis& a) { a.SetMaxValue(Variant::Null()); }, false},
      {"max 50", [](TVRXChartYAxis& a) { a.SetMaxValue(Variant(50)); }, true},
      {"min at max", [](TVRXChartYAxis& a) { a.SetMinValue(Variant(50)); }, false},
      {"min equal", [](TVRXChartYAxis& a) { a.SetMinValue(Variant(-100)); }, false},
      {"min -10", [](TVRXChartYAxis& a) { a.SetMinValue(Variant(-10)); }, true},
      {"major equal", [](TVRXChartYAxis& a) { a.SetMajorStep(Variant(10.0)); }, false},
      {"major 0", [](TVRXChartYAxis& a) { a.SetMajorStep(Variant(0)); }, true},
      {"minor 2", [](TVRXChartYAxis& a) { a.SetMinorStep(Variant(2)); }, true},
      {"tick equal", [](TVRXChartYAxis& a) { a.SetMajorTick(ttOutside); }, false},
      {"tick cross", [](TVRXChartYAxis& a) { a.SetMinorTick(ttCross); }, true},
      {"size equal", [](TVRXChartYAxis& a) { a.SetMajorTickSize(2); }, false},
      {"size 4", [](TVRXChartYAxis& a) { a.SetMinorTickSize(4); }, true},
      {"type date", [](TVRXChartYAxis& a) { a.SetValuesType(avtDateTime); }, true},
      {"break same", [](TVRXChartYAxis& a) { a.SetScaleBreak(a.ScaleBreak()); }, false},
      {"font same", [](TVRXChartYAxis& a) { a.SetFont(a.Font()); }, false},
  };
  for (const Step& s : steps) {
    // Both signals are cleared for each step, so an accepted step cannot lend its flag or count to
    // the next one.
    owner.objectChanged = 0;
    axis.NoChanged();
    s.apply(axis);
    EXPECT_EQ(axis.IsChanged(), s.accepted) << s.what;
    EXPECT_EQ(owner.objectChanged, s.accepted ? 1 : 0) << s.what;
  }
  // The refused steps left no value behind: what remains is the accepted 50 and -10.
  EXPECT_TRUE(axis.StoredMaxValue().Identical(Variant(50)));
  EXPECT_TRUE(axis.StoredMinValue().Identical(Variant(-10)));
  EXPECT_TRUE(axis.GetMajorStep().Identical(Variant(1)));  // a stored 0 reads 1
  // The substitution of 1 for 0 happens on reading, so the stored 0 is kept and can be saved as it
  // was set.
  EXPECT_TRUE(axis.StoredMajorStep().Identical(Variant(0)));
}

// These two changes mark the axis but leave the repaint to others: the owner's count stays at 0
// through the whole test, construction included.
TEST(YAxis, StackedAndInversionSetTheFlagWithoutRepaint) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.NoChanged();
  axis.SetChartStacked(false);
  EXPECT_FALSE(axis.IsChanged());
  axis.SetChartStacked(true);
  EXPECT_TRUE(axis.ChartStacked());
  EXPECT_TRUE(axis.IsChanged());
  axis.NoChanged();
  // A toggle without an argument, so each call is a change: the first sets the request, the second
  // takes it back.
  axis.ChangeInverted();
  EXPECT_TRUE(axis.InvertRequested());
  EXPECT_TRUE(axis.IsChanged());
  axis.ChangeInverted();
  EXPECT_FALSE(axis.InvertRequested());
  EXPECT_EQ(owner.objectChanged, 0);
}

// The axis counts as changed when its scale break has changed, and NoChanged clears both flags.
// Clearing just the axis's own would leave it reported as changed for as long as the break's flag
// stood.
TEST(YAxis, TheScaleBreakFlagFoldsIntoTheAxis) {
  TVRXChartYAxis axis(nullptr);
  axis.NoChanged();
  EXPECT_FALSE(axis.ScaleBreak()->IsChanged());
  axis.ScaleBreak()->SetColor(clBlack);
  EXPECT_TRUE(axis.IsChanged());
  axis.NoChanged();
  EXPECT_FALSE(axis.IsChanged());
  EXPECT_FALSE(axis.ScaleBreak()->IsChanged());
}

// The settings are copied and the object stays the same, so pointers obtained from ScaleBreak
// remain valid and the caller keeps ownership of the one passed in, here a local.
TEST(YAxis, SetScaleBreakCopiesIntoTheHeldOne) {
  TVRXChartYAxis axis(nullptr);
  TVRXChartScaleBreak other(nullptr);
  other.SetEnabled(true);
  other.SetSpacing(6);
  TVRXChartScaleBreak* held = axis.ScaleBreak();
  axis.SetScaleBreak(&other);
  EXPECT_EQ(axis.ScaleBreak(), held);
  EXPECT_TRUE(held->Enabled());
  EXPECT_EQ(held->Spacing(), 6);
}

// ---- Copying ----

TEST(Axis, AssignCopiesTicksLineAndFontButNotTheValuesType) {
  TVRXChartAxis src(nullptr), dst(nullptr);
  // Every setting on the source differs from its default, as an equal value in the target would
  // prove nothing about the copy.
  src.SetMajorTick(ttInside);
  src.SetMinorTick(ttNone);
  src.SetMajorTickSize(7);
  src.SetMinorTickSize(9);
  // Set away from the default so that the check on the target shows that the plain axis leaves the
  // values type out of Assign.
  src.SetValuesType(avtFloat);
  src.AxisLine()->SetWidth(3);
  src.Font()->SetSize(17);
  dst.Assign(&src);
  EXPECT_EQ(dst.MajorTick(), ttInside);
  EXPECT_EQ(dst.MinorTick(), ttNone);
  EXPECT_EQ(dst.MajorTickSize(), 7);
  EXPECT_EQ(dst.MinorTickSize(), 9);
  EXPECT_EQ(dst.AxisLine()->Width(), 3);
  EXPECT_EQ(dst.Font()->Size(), 17);
  EXPECT_EQ(dst.ValuesType(), avtDateTime);
  // An object of an unrelated class is refused with an exception and not silently ignored.
  TVRXChartLine foreign(nullptr);
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
}

// Unlike the plain axis, the Y axis does copy its values type, along with the stored scale and
// AutoScale. The scale break stays out, even when it is enabled on the source.
TEST(YAxis, AssignCopiesTheStoredScaleButNotTheScaleBreak) {
  test::CountingObserver owner;
  TVRXChartYAxis src(nullptr), dst(&owner);
  // The maximum is raised first: each setter checks against the other value stored at that moment,
  // here the initial -100.
  src.SetMaxValue(Variant(500.5));
  src.SetMinValue(Variant(-7));
  src.SetMajorStep(Variant(25));
  src.SetMinorStep(Variant(5.5));
  src.SetValuesType(avtDateTime);
  src.SetAutoScale(true);  // no data: nothing recomputed
  src.SetMajorTickSize(6);
  src.ScaleBreak()->SetEnabled(true);
  dst.Assign(&src);
  EXPECT_TRUE(dst.StoredMaxValue().Identical(Variant(500.5)));
  EXPECT_TRUE(dst.StoredMinValue().Identical(Variant(-7)));
  EXPECT_TRUE(dst.StoredMajorStep().Identical(Variant(25)));
  EXPECT_TRUE(dst.GetMinorStep().Identical(Variant(5.5)));
  EXPECT_EQ(dst.ValuesType(), avtDateTime);
  EXPECT_TRUE(dst.AutoScale());
  EXPECT_EQ(dst.MajorTickSize(), 6);
  EXPECT_FALSE(dst.ScaleBreak()->Enabled());
  // However many fields are taken over, the owner is asked for a repaint once.
  EXPECT_EQ(owner.objectChanged, 1);
  // From a plain axis only the axis part is taken.
  TVRXChartAxis plain(nullptr);
  plain.SetMajorTickSize(11);
  dst.Assign(&plain);
  EXPECT_EQ(dst.MajorTickSize(), 11);
  // The scale copied earlier survives, since a plain axis has none to give.
  EXPECT_TRUE(dst.StoredMaxValue().Identical(Variant(500.5)));
}

// ---- XML state ----

TEST(AxisXml, BothAxesRoundTripThroughOneElementName) {
  // Both axes write an element of the same name under one parent, so they can be told apart just
  // by position. The saving order, X and then Y, fixes the index each one has to be loaded with.
  TVRXChartAxis x(nullptr);
  TVRXChartYAxis y(nullptr);
  x.SetMajorTick(ttCross);
  x.SetMinorTickSize(5);
  x.SetValuesType(avtFloat);
  x.AxisLine()->SetColor(clRed);
  y.SetMajorTick(ttInside);
  y.SetMajorTickSize(8);
  y.SetValuesType(avtDateTime);
  y.SetMaxValue(Variant(1234.5));
  y.SetMinValue(Variant(-40));
  // A currency amount is used because its kind, and not just its number, has to survive the trip
  // through text.
  y.SetMajorStep(Variant(Currency::FromDouble(12.5)));
  y.SetMinorStep(Variant(3));
  y.AxisLine()->SetWidth(4);
  y.Font()->SetName("DejaVu Serif");

  const IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  const IVRXXmlNode area = doc.FindElement("Chart").AddElement("ChartArea");
  x.SaveStateToXML(area, "");
  y.SaveStateToXML(area, "");
  EXPECT_EQ(area.ChildCount(), 2);

  // Goes through the document's text and not the node tree in memory, so that writing and parsing
  // of the values are covered too.
  const IVRXXmlNode loaded = VRXLoadXmlDocumentFromString(doc.SaveToString());
  const IVRXXmlNode areaBack = loaded.FindElement("Chart").FindElement("ChartArea");
  TVRXChartAxis x2(nullptr);
  TVRXChartYAxis y2(nullptr);
  x2.LoadStateFromXML(areaBack, "", 0);
  // Index 1 picks the second element of that name, which is the Y axis. With 0 it would read the X
  // axis's ticks and find no scale there.
  y2.LoadStateFromXML(areaBack, "", 1);
  EXPECT_EQ(x2.MajorTick(), ttCross);
  EXPECT_EQ(x2.MinorTickSize(), 5);
  EXPECT_EQ(x2.ValuesType(), avtFloat);
  EXPECT_EQ(x2.AxisLine()->Color(), clRed);
  EXPECT_EQ(y2.MajorTick(), ttInside);
  EXPECT_EQ(y2.MajorTickSize(), 8);
  EXPECT_EQ(y2.ValuesType(), avtDateTime);
  EXPECT_TRUE(y2.StoredMaxValue().Identical(Variant(1234.5)));
  EXPECT_TRUE(y2.StoredMinValue().Identical(Variant(-40)));
  EXPECT_TRUE(y2.StoredMajorStep().Identical(Variant(Currency::FromDouble(12.5))));
  EXPECT_TRUE(y2.GetMinorStep().Identical(Variant(3)));
  EXPECT_EQ(y2.AxisLine()->Width(), 4);
  EXPECT_EQ(y2.Font()->Name(), "DejaVu Serif");
  // The load stores without checks or repaint requests.
  EXPECT_TRUE(y2.IsChanged());  // from construction
}

// The suffix is appended to the element's name. The count of 12 is the line, the font and the ten
// names listed below, so anything added to a default axis's element fails here and shows that
// stored documents would change.
TEST(AxisXml, ElementShapeAndOrder) {
  TVRXChartYAxis y(nullptr);
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  const IVRXXmlNode e = y.SaveStateToXML(doc.FindElement("Root"), "Suffix");
  EXPECT_EQ(e.Name(), "ChartAxisSuffix");
  EXPECT_EQ(e.ChildCount(), 12);
  EXPECT_FALSE(e.FindElement("ChartLine").IsNull());
  EXPECT_FALSE(e.FindElement("ChartFont").IsNull());
  for (const char* name : {"MajorTick", "MinorTick", "MajorTickSize", "MinorTickSize", "ValuesType",
                           "MaxValue", "MinValue", "MajorStep", "MinorStep", "UseMinValue"})
    EXPECT_FALSE(e.FindElement(name).IsNull()) << name;
  // The attribute comes back as an integer and not as text, so the variant's kind is kept in the
  // document.
  EXPECT_EQ(e.FindElement("MaxValue").ReadAttr("value", Variant()).VarType(), varInteger);
}

// An absent element is no error and does not keep the current settings: they are overwritten with
// zeros, and the enumerations become their member of ordinal 0.
TEST(AxisXml, MissingValuesReadZero) {
  TVRXChartYAxis y(nullptr);
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  y.LoadStateFromXML(doc.FindElement("Root"), "", 0);
  EXPECT_EQ(y.MajorTick(), ttInside);  // ordinal 0
  EXPECT_EQ(y.MajorTickSize(), 0);
  EXPECT_EQ(y.ValuesType(), avtDateTime);
  // A maximum equal to the minimum is a pair the setters would refuse, so the load stores its
  // values without their check.
  EXPECT_TRUE(y.StoredMaxValue().Identical(Variant(0)));
  EXPECT_TRUE(y.StoredMinValue().Identical(Variant(0)));
  // A second element that is not there reads the same.
  TVRXChartYAxis y2(nullptr);
  y2.LoadStateFromXML(doc.FindElement("Root"), "", 1);
  EXPECT_EQ(y2.MinorTickSize(), 0);
}

// ---- Form streams ----

TEST(AxisForm, TheXAxisKeepsAvtFloat) {
  TVRXChartAxis x(nullptr);
  // The plain axis writes its values type even at the initial value, while the Y axis leaves its
  // own default out. The text is therefore explicit about which of the two types is meant.
  x.SetValuesType(avtFloat);
  const std::string text = WriteObjectToText(x);
  EXPECT_NE(text.find("ValuesType = avtFloat"), std::string::npos) << text;
  TVRXChartAxis back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_EQ(back.ValuesType(), avtFloat);
  // The initial value is written too.
  EXPECT_NE(WriteObjectToText(TVRXChartAxis(nullptr)).find("ValuesType = avtDateTime"), std::string::npos);
}

TEST(AxisForm, TheYAxisWritesOnlyWhatDiffersAndKeepsVariantKinds) {
  TVRXChartYAxis fresh(nullptr);
  // Searching the whole text for the names works because a fresh axis has none of them to write.
  const std::string initial = WriteObjectToText(fresh);
  for (const char* name :
       {"ValuesType", "MaxValue", "MinValue", "MajorStep", "MinorStep", "AutoScale", "MajorTick"})
    EXPECT_EQ(initial.find(name), std::string::npos) << name << "\n" << initial;

  TVRXChartYAxis y(nullptr);
  // The minimum has to go down first: with the initial -100 still stored, a maximum of -150 would
  // be refused.
  y.SetMinValue(Variant(-300.25));
  y.SetMaxValue(Variant(-150));  // a pair a checked load in this order would refuse
  y.SetMinorStep(Variant(2.5));
  y.SetValuesType(avtDateTime);
  y.ScaleBreak()->SetSpacing(5);
  const std::string text = WriteObjectToText(y);
  TVRXChartYAxis back(nullptr);
  // Reading stores the values unchecked. Were MaxValue = -150 checked while the minimum still
  // stood at -100, it would be dropped.
  ReadObjectFromText(text, back);
  EXPECT_TRUE(back.StoredMaxValue().Identical(Variant(-150))) << text;
  EXPECT_TRUE(back.StoredMinValue().Identical(Variant(-300.25))) << text;
  EXPECT_TRUE(back.GetMinorStep().Identical(Variant(2.5)));
  EXPECT_EQ(back.ValuesType(), avtDateTime);
  EXPECT_EQ(back.ScaleBreak()->Spacing(), 5);
}

// The form of the text decides the variant's kind: bare digits give a number and quotes give a
// string. A dotted path reaches a property of a sub-object.
TEST(AxisForm, VariantPropertiesBySetText) {
  TVRXChartYAxis y(nullptr);
  FindProperty(y, "MaxValue").SetText("12.5");
  EXPECT_TRUE(y.StoredMaxValue().Identical(Variant(12.5)));
  EXPECT_EQ(FindProperty(y, "MaxValue").GetText(), "12.5");
  FindProperty(y, "MajorStep").SetText("'text'");
  // The property accepts any variant kind, so a step can hold text; its content is not checked at
  // this point.
  EXPECT_TRUE(y.StoredMajorStep().Identical(Variant("text")));
  FindProperty(y, "ScaleBreak.PositiveLowLimit").SetText("50");
  EXPECT_TRUE(y.ScaleBreak()->PositiveLowLimit().Identical(Variant(50)));
  EXPECT_THROW(FindProperty(y, "MinValue").SetText("clRed"), EConvertError);
  // The failed conversion happens before anything is stored, so the old value remains.
  EXPECT_TRUE(y.StoredMinValue().Identical(Variant(-100)));
}

// An unquoted word that is no known value cannot become a variant. The reader reports it as a read
// error and leaves the property as it was.
TEST(AxisForm, AValueOfNoVariantKindFailsTheRead) {
  TVRXChartYAxis y(nullptr);
  EXPECT_THROW(ReadObjectFromText("object TVRXChartYAxis\n  MaxValue = Foo\nend\n", y), EReadError);
  EXPECT_TRUE(y.StoredMaxValue().Identical(Variant(100)));
}

// ---- Label texts ----

struct DecimalsCase {
  // The lowest tick, the distance between ticks and the largest magnitude on the scale, which
  // limits how many decimals are still significant.
  double first, step, largest;
  // The first tick can call for more decimals than the step: -0.47 by 1 needs 2, because each tick
  // carries the .47 or .53 along.
  int decimals;
};

class AxisLabelDecimalsTest : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(AxisLabelDecimalsTest, EnoughForEveryTick) {
  const DecimalsCase& c = GetParam();
  EXPECT_EQ(AxisLabelDecimals(c.first, c.step, c.largest), c.decimals) << c.first << " by " << c.step;
}

// The last digit of the first tick or of the step decides: 0.00007 by 0.0001 needs 5, while 0 by
// 0.5 needs 1. Values as large as 1e20 and values that are no number get 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisLabelDecimalsTest,
    ::testing::Values(DecimalsCase{0, 10, 100, 0}, DecimalsCase{0, 0.5, 2, 1}, DecimalsCase{-0.47, 1, 0.53, 2},
                      DecimalsCase{-6.5, 2, 13.5, 1}, DecimalsCase{0.00007, 0.0001, 0.00047, 5},
                      DecimalsCase{-150, 15, 150, 0}, DecimalsCase{0, 0.1, 1, 1}, DecimalsCase{1e20, 1e19, 2e20, 0},
                      // A third has 15 decimals; next to 10 only 13 of them are significant.
                      DecimalsCase{1.0 / 3, 1, 10.4, 13},
                      DecimalsCase{std::numeric_limits<double>::quiet_NaN(), 1, 1, 0}));

struct FormatCase {
  double value;
  // An upper limit and not a fixed width: trailing zeros go, so 2.0 with one decimal reads \"2\".
  int decimals;
  const char* text;
};

class FormatAxisValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAxisValueTest, ShowsTheValueAtThatPrecision) {
  const FormatCase& c = GetParam();
  // Set here because the separator is process-wide and would otherwise depend on the environment
  // or on another test.
  FormatSettings().DecimalSeparator = '.';
  EXPECT_EQ(FormatAxisValue(c.value, c.decimals), c.text) << c.value;
}

// Several values are computed the way ticks are, start plus a multiple of the step, so they carry
// binary residues that the rounding must hide. A result that rounds to 0 loses its minus sign, as
// -0.004 with two decimals does, and a very large value switches to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatAxisValueTest,
    ::testing::Values(FormatCase{0.5, 1, "0.5"}, FormatCase{2.0, 1, "2"}, FormatCase{1.5, 1, "1.5"},
                      FormatCase{-0.47 + 1, 2, "0.53"}, FormatCase{-6.5 + 5 * 2, 1, "3.5"},
                      FormatCase{0.00007 + 4 * 0.0001, 5, "0.00047"}, FormatCase{0.0003, 4, "0.0003"},
                      // The residue of -0.3 + 3 * 0.1 and a negative zero both read 0.
                      FormatCase{-0.3 + 3 * 0.1, 1, "0"}, FormatCase{-0.0, 0, "0"},
                      FormatCase{-0.004, 2, "0"}, FormatCase{1234, 0, "1234"}, FormatCase{-150, 0, "-150"},
                      // Rounded to the scale's precision, halves to even, as whole labels were.
                      FormatCase{980.9, 0, "981"}, FormatCase{12.5, 0, "12"}, FormatCase{1e20, 0, "1E20"}));

TEST(FormatAxisValue, UsesTheDecimalSeparator) {
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(FormatAxisValue(-6.5, 1), "-6,5");
  // Put back for the tests that follow. A failed EXPECT does not end the test, so this line is
  // reached after a mismatch as well.
  FormatSettings().DecimalSeparator = '.';
}

struct PercentCase {
  // Becomes part of the generated test's name, which is why it holds letters and no spaces.
  const char* name;
  // In units of the data, not in percent; the maximum is what reads as 100 %.
  double min, max, step;
  // The step as a rounded share of the maximum: 16 of 156.8 is 10.2 % and becomes 10, while 20 of
  // 80 is exactly 25.
  double stepPercent;
  std::vector<const char*> texts;  // from the lowest tick up
};

class PercentTicksTest : public ::testing::TestWithParam<PercentCase> {};

// Ticks are numbered from 0 at the lowest up to count at the maximum, and Text and Value take that
// number.
TEST_P(PercentTicksTest, TheMaximumReadsHundred) {
  const PercentCase& c = GetParam();
  FormatSettings().DecimalSeparator = '.';
  const std::optional<TVRXPercentTicks> t = FullStackedPercentTicks(c.min, c.max, c.step);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->stepPercent, c.stepPercent);
  // The count is the number of steps, one less than the number of ticks. This has to end the test
  // on a mismatch, since the loop below indexes the expected texts by tick number.
  ASSERT_EQ(t->count + 1, static_cast<int>(c.texts.size()));
  for (int k = 0; k <= t->count; ++k) EXPECT_EQ(t->Text(k), c.texts[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(t->Value(t->count), c.max);  // 100 % is where the piles end
}

// In the case \"Negative\" the step is 20 %, and the first multiple of 20 not below -45 is -40,
// which makes eight labels up to 100 %. In \"OneStep\" a step of 400 on a maximum of 50 would be
// 800 % and is held at 100.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentTicksTest,
    ::testing::Values(
        // The gallery's share of month: maximum 156.8 by 16, about 10 % a step.
        PercentCase{"Automatic", 0, 156.8, 16, 10,
                    {"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}},
        // Steps that divide the maximum roundly keep their places: 0, 20, .. 80 for 0 .. 80.
        PercentCase{"Quarters", 0, 80, 20, 25, {"0 %", "25 %", "50 %", "75 %", "100 %"}},
        PercentCase{"Fortieths", 0, 100, 2.5, 2.5, {"0 %", "2.5 %", "5 %", "7.5 %", "10 %", "12.5 %", "15 %",
                                                     "17.5 %", "20 %", "22.5 %", "25 %", "27.5 %", "30 %",
                                                     "32.5 %", "35 %", "37.5 %", "40 %", "42.5 %", "45 %",
                                                     "47.5 %", "50 %", "52.5 %", "55 %", "57.5 %", "60 %",
                                                     "62.5 %", "65 %", "67.5 %", "70 %", "72.5 %", "75 %",
                                                     "77.5 %", "80 %", "82.5 %", "85 %", "87.5 %", "90 %",
                                                     "92.5 %", "95 %", "97.5 %", "100 %"}},
        // Below 0 from the first round percentage not below the minimum.
        PercentCase{"Negative", -45, 100, 20, 20, {"-40 %", "-20 %", "0 %", "20 %", "40 %", "60 %", "80 %", "100 %"}},
        // A step beyond the maximum: 0 and 100 %.
        PercentCase{"OneStep", 0, 50, 400, 100, {"0 %", "100 %"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A percentage needs a maximum above 0 to stand for 100 %, a step that is not 0, and numbers
// throughout. Otherwise the result is empty, and callers must test it before use.
TEST(PercentTicks, NoneWhereNoPercentageIsRead) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(FullStackedPercentTicks(0, 0, 10).has_value());
  EXPECT_FALSE(FullStackedPercentTicks(-10, -5, 1).has_value());
  EXPECT_FALSE(FullStackedPercentTicks(0, 100, 0).has_value());
  EXPECT_FALSE(FullStackedPercentTicks(nan, 100, 10).has_value());
  // A minimum far below the maximum keeps a bounded number of ticks, the top ones.
  const std::optional<TVRXPercentTicks> far = FullStackedPercentTicks(-1e300, 1, 1);
  ASSERT_TRUE(far.has_value());
  // Steps of the full maximum from -1e300 upwards would give a count far beyond int, so there is a
  // cap, and the ticks dropped are those at the low end.
  EXPECT_LE(far->count, 100000);
  EXPECT_EQ(far->Text(far->count), "100 %");
}

// ---- The automatic step of data below 0 ----

// Data and its mirror image get mirrored scales: the step from the side farther from 0.
struct MirrorCase {
  const char* name;
  // The test builds the negated copy itself, so one list covers both directions.
  std::vector<double> values;
  // An integer, because the step is compared as an integer variant; fractional steps have a test
  // of their own further down.
  int step;
};

class AutoScaleMirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// Turning all signs must leave the step alone and swap the extremes with their signs turned. A
// step taken from the maximum alone would fail for data that lies mostly below 0.
TEST_P(AutoScaleMirrorTest, MirroredDataMirroredScale) {
  const MirrorCase& c = GetParam();
  std::vector<double> mirrored;
  for (double v : c.values) mirrored.push_back(-v);
  auto data = ChartWithValues(c.values);
  auto mirror = ChartWithValues(mirrored);
  TVRXChartYAxis axis(nullptr), other(nullptr);
  axis.SetData(data->Data());
  other.SetData(mirror->Data());
  axis.SetAutoScale(true);
  other.SetAutoScale(true);
  EXPECT_TRUE(axis.GetMajorStep().Identical(Variant(c.step)));
  EXPECT_TRUE(other.GetMajorStep().Identical(Variant(c.step)));
  EXPECT_EQ(axis.GetMaxValue().ToDouble(), -other.GetMinValue().ToDouble());
  EXPECT_EQ(axis.GetMinValue().ToDouble(), -other.GetMaxValue().ToDouble());
}

// The farther side sets the step: -150 gives 15, and with -20 and 10 it is the 20 that counts,
// giving 2. Negating the zeros yields negative zeros, which compare equal to 0.
INSTANTIATE_TEST_SUITE_P(Table, AutoScaleMirrorTest,
                         ::testing::Values(MirrorCase{"BelowZero", {-150, -80, -3, -42}, 15},
                                           MirrorCase{"MostlyBelowZero", {-20, 10}, 2},
                                           MirrorCase{"Fraction", {-3.7, -1}, 1},
                                           // Every value 0: the step of 0 reads 1, the scale 0 .. 0.
                                           MirrorCase{"AllZero", {0, 0, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Data wholly below 0 is scaled up to 0 and not to its own largest value, -3, and both the stored
// and the read maximum say so. With the largest magnitude at 150, the step is 15.
TEST(YAxis, AutoScaleBelowZeroStoresTheMirroredMinimum) {
  auto chart = ChartWithValues({-150, -80, -3});
  TVRXChartYAxis axis(nullptr);
  axis.SetData(chart->Data());
  axis.SetAutoScale(true);
  EXPECT_TRUE(axis.StoredMaxValue().Identical(Variant(0)));
  EXPECT_TRUE(axis.StoredMinValue().Identical(Variant(-150)));
  EXPECT_TRUE(axis.StoredMajorStep().Identical(Variant(15)));
  EXPECT_EQ(axis.GetMinValue().ToDouble(), -150);
  EXPECT_EQ(axis.GetMaxValue().ToDouble(), 0);
}

// Data below 1 in magnitude is scaled as its copy times a power of ten between 10 and 100
// would be, so that the step is not rounded to 0 (one tick for the whole range); its mirror
// image steps alike.
TEST(YAxis, AutoScaleOfDataBelowOneStepsInItsOwnDecimals) {
  struct Case {
    std::vector<double> values;
    // The stored scale and step expected for the values as listed; for the negated copy the step
    // alone is compared.
    double max, min, step;
  };
  // Traced for 0.0005: times 100000 it is 50, whose step is 5, and scaled back that is 0.00005. In
  // the last case -0.47 becomes 47 and rounds up to 50, so the minimum is -0.5 and the step 0.05,
  // while the maximum stays at 0.2.
  for (const Case& c : {Case{{0.00007, 0.0003, 0.0005, 0.0002}, 0.0005, -0.0005, 0.00005},
                        Case{{0.1, 0.02}, 0.1, -0.1, 0.01}, Case{{0.7, 0.25}, 0.7, -0.7, 0.07},
                        Case{{-0.47, 0.2}, 0.2, -0.5, 0.05}}) {
    for (double sign : {1.0, -1.0}) {
      std::vector<double> values;
      for (double v : c.values) values.push_back(sign * v);
      auto chart = ChartWithValues(values);
      TVRXChartYAxis axis(nullptr);
      axis.SetData(chart->Data());
      axis.SetAutoScale(true);
      // Scaling by a power of ten and back leaves binary residues, hence a tolerance. At 1e-15 it
      // is still far smaller than the smallest step expected here.
      EXPECT_NEAR(axis.GetMajorStep().ToDouble(), c.step, 1e-15) << c.values[0] << " sign " << sign;
      // Negated data does not simply swap these two: a series wholly below 0 stores a maximum of
      // 0, so the listed values would not apply.
      if (sign > 0) {
        EXPECT_NEAR(axis.StoredMaxValue().ToDouble(), c.max, 1e-15) << c.values[0];
        EXPECT_NEAR(axis.StoredMinValue().ToDouble(), c.min, 1e-15) << c.values[0];
      }
    }
  }
}

// ---- A minimum set by hand ----

TEST(YAxis, UseMinValueReadsTheStoredMinimum) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  EXPECT_FALSE(axis.UseMinValue());
  // Moves the maximum to 0 so that the range becomes 160 once the minimum is honoured, one pixel
  // per unit on the height used below.
  axis.SetMaxValue(Variant(0));
  axis.SetMinValue(Variant(-160));
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(0)));  // as before, unless asked
  axis.NoChanged();
  owner.objectChanged = 0;
  axis.SetUseMinValue(true);
  EXPECT_TRUE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);
  axis.NoChanged();
  axis.SetUseMinValue(true);  // the same value: nothing
  EXPECT_FALSE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(-160)));
  // With the switch on, the bottom is the stored minimum: -160 maps to 0, -80 to the middle and 0
  // to the top.
  EXPECT_EQ(axis.CalcPosFromBottom(160, -160), 0);
  EXPECT_EQ(axis.CalcPosFromBottom(160, -80), 80);
  EXPECT_EQ(axis.CalcPosFromBottom(160, 0), 160);
  // The setters' checks still hold: a minimum not below the maximum is ignored.
  axis.SetMinValue(Variant(10));
  // The 10 is not below the maximum of 0, so the setter left the -160 in place.
  EXPECT_TRUE(axis.GetMinValue().Identical(Variant(-160)));
  // With AutoScale the data decide.
  auto chart = ChartWithValues({-20, 30});
  axis.SetData(chart->Data());
  axis.SetAutoScale(true);
  // AutoScale takes precedence: the minimum comes from the data even though UseMinValue is still
  // on and -160 had been stored by hand.
  EXPECT_EQ(axis.GetMinValue().ToDouble(), -20);
}

TEST(YAxis, UseMinValueIsCopiedSavedAndStreamed) {
  TVRXChartYAxis src(nullptr);
  src.SetUseMinValue(true);
  TVRXChartYAxis copy(nullptr);
  copy.Assign(&src);
  EXPECT_TRUE(copy.UseMinValue());

  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  src.SaveStateToXML(doc.FindElement("Root"), "");
  TVRXChartYAxis loaded(nullptr);
  loaded.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Root"), "", 0);
  EXPECT_TRUE(loaded.UseMinValue());
  // A document without the element reads false.
  TVRXChartYAxis old(nullptr);
  // Switched on first, so that the false read below must come from the load and not from a fresh
  // object.
  old.SetUseMinValue(true);
  old.LoadStateFromXML(
      VRXLoadXmlDocumentFromString("<Root><ChartAxis><MinValue value=\"-5\"/></ChartAxis></Root>").FindElement("Root"),
      "", 0);
  EXPECT_FALSE(old.UseMinValue());

  // A form stream leaves the default out and reads True back.
  EXPECT_EQ(WriteObjectToText(TVRXChartYAxis(nullptr)).find("UseMinValue"), std::string::npos);
  const std::string text = WriteObjectToText(src);
  EXPECT_NE(text.find("UseMinValue = True"), std::string::npos) << text;
  TVRXChartYAxis back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_TRUE(back.UseMinValue());
}

// ScaleMode, IncludeZero, LabelFormat and Logarithmic: defaults that draw as before, copied,
// saved only where set (a document of a chart that never sets them is as it was), streamed.
TEST(YAxis, TheReadingPropertiesAreCopiedSavedAndStreamed) {
  // The defaults matter beyond this test: they are what a document or form without these entries
  // is read as.
  TVRXChartYAxis fresh(nullptr);
  EXPECT_EQ(fresh.ScaleMode(), smRule);
  EXPECT_TRUE(fresh.IncludeZero());
  EXPECT_EQ(fresh.LabelFormat(), "");
  EXPECT_FALSE(fresh.Logarithmic());

  TVRXChartYAxis src(nullptr);
  src.SetScaleMode(smNice);
  src.SetIncludeZero(false);
  src.SetLabelFormat("${,.2}");
  src.SetLogarithmic(true);
  TVRXChartYAxis copy(nullptr);
  copy.Assign(&src);
  EXPECT_EQ(copy.ScaleMode(), smNice);
  EXPECT_FALSE(copy.IncludeZero());
  // Asks the parsed format and not the stored text, so a copy that took the string without its
  // format would fail.
  EXPECT_EQ(copy.NumberFormat().Pattern(), "${,.2}");
  EXPECT_TRUE(copy.Logarithmic());

  const char* const names[] = {"ScaleMode", "IncludeZero", "LabelFormat", "Logarithmic"};
  const IVRXXmlNode plain = VRXCreateXmlDocument("Root");
  const IVRXXmlNode e = fresh.SaveStateToXML(plain.FindElement("Root"), "");
  // Left out at their defaults, unlike the ten basic entries, which are written even for a fresh
  // axis.
  for (const char* name : names) EXPECT_TRUE(e.FindElement(name).IsNull()) << name;
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  src.SaveStateToXML(doc.FindElement("Root"), "");
  TVRXChartYAxis loaded(nullptr);
  loaded.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Root"), "", 0);
  EXPECT_EQ(loaded.ScaleMode(), smNice);
  EXPECT_FALSE(loaded.IncludeZero());
  EXPECT_EQ(loaded.LabelFormat(), "${,.2}");
  EXPECT_TRUE(loaded.Logarithmic());
  // A document without the elements reads the defaults.
  copy.LoadStateFromXML(
      VRXLoadXmlDocumentFromString("<Root><ChartAxis><MinValue value=\"-5\"/></ChartAxis></Root>")
          .FindElement("Root"),
      "", 0);
  // The copy held the opposite settings before this load, so the defaults seen here were written
  // by it.
  EXPECT_EQ(copy.ScaleMode(), smRule);
  EXPECT_TRUE(copy.IncludeZero());
  EXPECT_EQ(copy.LabelFormat(), "");
  EXPECT_FALSE(copy.Logarithmic());

  const std::string none = WriteObjectToText(fresh);
  for (const char* name : names) EXPECT_EQ(none.find(name), std::string::npos) << name;
  const std::string text = WriteObjectToText(src);
  for (const char* line :
       {"ScaleMode = smNice", "IncludeZero = False", "LabelFormat = '${,.2}'", "Logarithmic = True"})
    EXPECT_NE(text.find(line), std::string::npos) << text;
  TVRXChartYAxis back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_EQ(back.ScaleMode(), smNice);
  EXPECT_FALSE(back.IncludeZero());
  EXPECT_EQ(back.LabelFormat(), "${,.2}");
  EXPECT_TRUE(back.Logarithmic());
}

// A pattern is parsed before anything is stored, so a refused one leaves the old text, the flag
// and the repaint count as they were.
TEST(YAxis, ALabelFormatThatIsNoPatternIsRefused) {
  test::CountingObserver owner;
  TVRXChartYAxis axis(&owner);
  axis.SetLabelFormat(",");
  axis.NoChanged();
  // Taken after the valid pattern was set, as that call may have asked for a repaint of its own.
  const int repaints = owner.objectChanged;
  EXPECT_THROW(axis.SetLabelFormat("{,"), EConvertError);
  EXPECT_EQ(axis.LabelFormat(), ",");
  EXPECT_FALSE(axis.IsChanged());
  axis.SetLabelFormat(",");  // the same pattern again does nothing
  EXPECT_EQ(owner.objectChanged, repaints);
  // A bad pattern in a document makes the load fail with the same exception and is not replaced by
  // the default.
  EXPECT_THROW(axis.LoadStateFromXML(VRXLoadXmlDocumentFromString(
                                         "<Root><ChartAxis><LabelFormat value=\"{,\"/></ChartAxis></Root>")
                                         .FindElement("Root"),
                                     "", 0),
               EConvertError);
}

// The pixel mapping of CalcPosFromBottom follows a logarithmic axis.
TEST(CalcPos, FollowsALogarithmicAxis) {
  // 1 to 1000 spans three decades, so 300 pixels give 100 to each and the value 100 lands at 200.
  // The range is that of the data although AutoScale is off: with the initial maximum of 100 it
  // would land at 300.
  auto chart = ChartWithValues({1, 1000});
  TVRXChartYAxis axis(nullptr);
  axis.SetData(chart->Data());
  axis.SetLogarithmic(true);
  EXPECT_EQ(axis.CalcPosFromBottom(300, 1), 0);
  EXPECT_EQ(axis.CalcPosFromBottom(300, 100), 200);
  // A value below 0 has no logarithm and is placed on the bottom.
  EXPECT_EQ(axis.CalcPosFromBottom(300, -1), 0);
}

// ---- Date categories ----

TEST(XAxis, DateCategoriesIsGuardedCopiedAndOnlyTheCategoryAxisHasIt) {
  test::CountingObserver owner;
  TVRXChartXAxis axis(&owner);
  EXPECT_FALSE(axis.DateCategories());
  axis.NoChanged();
  axis.SetDateCategories(true);
  EXPECT_TRUE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);
  axis.NoChanged();
  axis.SetDateCategories(true);  // the same value: nothing
  EXPECT_FALSE(axis.IsChanged());
  EXPECT_EQ(owner.objectChanged, 1);

  TVRXChartXAxis copy(nullptr);
  copy.Assign(&axis);
  EXPECT_TRUE(copy.DateCategories());
  // From a plain axis the axis part only.
  TVRXChartAxis plain(nullptr);
  plain.SetMajorTickSize(7);
  copy.Assign(&plain);
  // Still on, although the source has no such setting: copying from a plain axis leaves it alone
  // and does not reset it.
  EXPECT_TRUE(copy.DateCategories());
  EXPECT_EQ(copy.MajorTickSize(), 7);

  // Published right after the axis part; the value axis has no such property.
  const auto& props = ClassInfoOf(axis)->Properties();
  const auto date = std::find_if(props.begin(), props.end(), [](const auto& p) { return p->name == "DateCategories"; });
  ASSERT_NE(date, props.end());
  // Needed before the element in front of the found one is looked at.
  ASSERT_NE(date, props.begin());
  EXPECT_EQ((*(date - 1))->name, "ValuesType");
  EXPECT_EQ(ClassInfoOf(TVRXChartYAxis(nullptr))->FindProperty("DateCategories"), nullptr);
}

TEST(XAxis, DateCategoriesIsSavedOnlyWhenOnAndStreamed) {
  // Builds a new document on each call, so that two saved texts can be compared as a whole.
  const auto saved = [](const TVRXChartXAxis& a) {
    const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
    a.SaveStateToXML(doc.FindElement("Root"), "");
    return doc.SaveToString();
  };
  // Off: the element of a plain axis, as documents have always been.
  TVRXChartXAxis off(nullptr);
  TVRXChartAxis plain(nullptr);
  const IVRXXmlNode plainDoc = VRXCreateXmlDocument("Root");
  plain.SaveStateToXML(plainDoc.FindElement("Root"), "");
  // Comparing the complete text catches an added element as well as a changed order or attribute.
  EXPECT_EQ(saved(off), plainDoc.SaveToString());

  TVRXChartXAxis on(nullptr);
  on.SetDateCategories(true);
  const std::string onText = saved(on);
  // Exactly one child more than a plain axis writes: the new entry comes on top and displaces
  // nothing.
  EXPECT_EQ(VRXLoadXmlDocumentFromString(onText).FindElement("Root").FindElement("ChartAxis").ChildCount(),
            plainDoc.FindElement("Root").FindElement("ChartAxis").ChildCount() + 1);
  EXPECT_GT(onText.find("<DateCategories value=\"true\""), onText.find("<ValuesType"));
  TVRXChartXAxis loaded(nullptr);
  loaded.LoadStateFromXML(VRXLoadXmlDocumentFromString(saved(on)).FindElement("Root"), "", 0);
  EXPECT_TRUE(loaded.DateCategories());
  // A document without the element reads false.
  loaded.LoadStateFromXML(VRXLoadXmlDocumentFromString(saved(off)).FindElement("Root"), "", 0);
  // The object had been switched on by the load before, so a missing element really does reset it.
  EXPECT_FALSE(loaded.DateCategories());

  EXPECT_EQ(WriteObjectToText(off).find("DateCategories"), std::string::npos);
  const std::string text = WriteObjectToText(on);
  EXPECT_NE(text.find("DateCategories = True"), std::string::npos) << text;
  TVRXChartXAxis back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_TRUE(back.DateCategories());
}

// ---- The X axis's label settings ----

// ---- The X axis's label settings ----

TEST(XAxis, LabelSettingsStartOffAndFollowTheAxisPartInPublishedOrder) {
  TVRXChartXAxis axis(nullptr);
  EXPECT_FALSE(axis.LabelThinning());
  EXPECT_EQ(axis.LabelAngle(), la0);
  // Appended after the axis's own properties and DateCategories.
  const std::vector<std::string> paths = PropertyPaths(axis);
  // A name that is not found gives the size of the list and not -1, so a missing property has to
  // be ruled out before positions are compared.
  const auto at = [&](const std::string& name) {
    return std::find(paths.begin(), paths.end(), name) - paths.begin();
  };
  ASSERT_LT(at("LabelAngle"), static_cast<std::ptrdiff_t>(paths.size()));
  // Together these fix the order DateCategories, LabelThinning, LabelAngle, with the last one
  // closing the list.
  EXPECT_EQ(at("LabelThinning") + 1, at("LabelAngle"));
  EXPECT_EQ(at("DateCategories") + 1, at("LabelThinning"));
  EXPECT_EQ(at("LabelAngle") + 1, static_cast<std::ptrdiff_t>(paths.size()));
}

TEST(XAxis, LabelSettersAreGuarded) {
  test::CountingObserver owner;
  TVRXChartXAxis axis(&owner);
  struct Step {
    const char* what;
    void (*apply)(TVRXChartXAxis&);
    bool accepted;
  };
  // The \"same\" steps rely on their place: each comes before the step that moves its setting away
  // from the default.
  const Step steps[] = {
      {"thinning same", [](TVRXChartXAxis& a) { a.SetLabelThinning(false); }, false},
      {"thinning on", [](TVRXChartXAxis& a) { a.SetLabelThinning(true); }, true},
      {"angle same", [](TVRXChartXAxis& a) { a.SetLabelAngle(la0); }, false},
      {"angle 45", [](TVRXChartXAxis& a) { a.SetLabelAngle(la45); }, true},
      {"angle auto", [](TVRXChartXAxis& a) { a.SetLabelAngle(laAuto); }, true},
  };
  for (const Step& s : steps) {
    owner.objectChanged = 0;
    axis.NoChanged();
    s.apply(axis);
    EXPECT_EQ(axis.IsChanged(), s.accepted) << s.what;
    EXPECT_EQ(owner.objectChanged, s.accepted ? 1 : 0) << s.what;
  }
}

TEST(XAxis, LabelSettingsAreCopiedSavedAndStreamed) {
  TVRXChartXAxis src(nullptr);
  src.SetLabelThinning(true);
  src.SetLabelAngle(la90);
  src.SetMajorTickSize(7);
  TVRXChartXAxis copy(nullptr);
  copy.Assign(&src);
  EXPECT_TRUE(copy.LabelThinning());
  EXPECT_EQ(copy.LabelAngle(), la90);
  EXPECT_EQ(copy.MajorTickSize(), 7);
  // From a plain axis only the axis part.
  TVRXChartAxis plain(nullptr);
  // The plain axis brings its default tick size of 2, which replaces the 7 copied before. That
  // shows the axis part was taken while the label settings stayed.
  copy.Assign(&plain);
  EXPECT_TRUE(copy.LabelThinning());
  EXPECT_EQ(copy.MajorTickSize(), 2);

  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  src.SaveStateToXML(doc.FindElement("Root"), "");
  TVRXChartXAxis loaded(nullptr);
  loaded.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Root"), "", 0);
  EXPECT_TRUE(loaded.LabelThinning());
  EXPECT_EQ(loaded.LabelAngle(), la90);

  const std::string text = WriteObjectToText(src);
  EXPECT_NE(text.find("LabelThinning = True"), std::string::npos) << text;
  // The angle is written by its enumeration name, so the names, and not just the order of the
  // members, are part of the stored format.
  EXPECT_NE(text.find("LabelAngle = la90"), std::string::npos) << text;
  TVRXChartXAxis back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_TRUE(back.LabelThinning());
  EXPECT_EQ(back.LabelAngle(), la90);
}

// The defaults leave both out of form streams and state documents, so that stored ones stay
// as they were; documents without them, or with an angle this library does not know, read
// the defaults.
TEST(XAxis, DefaultLabelSettingsAreWrittenNowhere) {
  const TVRXChartXAxis fresh(nullptr);
  const std::string text = WriteObjectToText(fresh);
  EXPECT_EQ(text.find("LabelThinning"), std::string::npos) << text;
  EXPECT_EQ(text.find("LabelAngle"), std::string::npos) << text;
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  const IVRXXmlNode e = fresh.SaveStateToXML(doc.FindElement("Root"), "");
  EXPECT_TRUE(e.FindElement("LabelThinning").IsNull());
  EXPECT_TRUE(e.FindElement("LabelAngle").IsNull());

  // Besides a document that lacks both entries, the angles 9 and -1 lie beyond either end of the
  // known ones. Such a number must not reach the enumeration unchecked.
  for (const char* xml : {"<Root><ChartAxis><MajorTickSize value=\"3\"/></ChartAxis></Root>",
                          "<Root><ChartAxis><LabelAngle value=\"9\"/></ChartAxis></Root>",
                          "<Root><ChartAxis><LabelAngle value=\"-1\"/></ChartAxis></Root>"}) {
    TVRXChartXAxis old(nullptr);
    // Both settings start away from their defaults, so the values checked below must have been
    // written by the load.
    old.SetLabelThinning(true);
    old.SetLabelAngle(la45);
    old.LoadStateFromXML(VRXLoadXmlDocumentFromString(xml).FindElement("Root"), "", 0);
    EXPECT_FALSE(old.LabelThinning()) << xml;
    EXPECT_EQ(old.LabelAngle(), la0) << xml;
  }
}

}  // namespace
}  // namespace vrx
