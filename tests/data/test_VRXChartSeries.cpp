/*
 * Tests a series from three sides: the value lists it holds, the charts it is tied to, and its way
 * through text form streams. A chart added to a series is passed on to the lists held at that
 * moment, and either side may be destroyed first. The form tests build a form, write it, read it
 * into a new one and compare the two value by value; another loads a stored form and checks cells,
 * extremes and references resolved by name.
 */
#include "data/VRXChartSeries.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataTestUtil.h"
#include "data/VRXChartSource.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

TEST(Series, AFreshSeriesHoldsXValuesThenXLabels) {
  TVRXChartSeries s(nullptr);
  EXPECT_EQ(s.GetCount(), 0);
  TVRXChartValuesColl* c = s.ChartValuesCollection();
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->Items(0)->ChartValues()->GetName(), "X Values");
  EXPECT_EQ(c->Items(0)->ChartValues()->GetValueType(), cvtNumber);
  EXPECT_EQ(c->Items(1)->ChartValues()->GetName(), "X Labels");
  EXPECT_EQ(c->Items(1)->ChartValues()->GetValueType(), cvtLabel);
  EXPECT_EQ(c->Items(1)->ChartValues()->Caption(), "X Labels");
  // The series has a type of its own, apart from the types of its lists.
  EXPECT_EQ(s.GetChartValuesType(), cvtMemory);
  // Checks only how the text begins, so whatever follows is free to change.
  EXPECT_EQ(s.About().rfind("VRX Chart", 0), 0u);
}

TEST(Series, CountIsTheLongestListAndSetCountSetsEveryList) {
  TVRXChartSeries s(nullptr);
  // Writing at index 4 makes this list five long while the X Values stay empty.
  test::List(s, "X Labels")->SetValues(4, Variant("e"));
  EXPECT_EQ(s.GetCount(), 5);
  // Works both ways: the labels are cut from five to two and the X Values grow from none to two.
  s.SetCount(2);
  EXPECT_EQ(test::List(s, "X Values")->GetCount(), 2);
  EXPECT_EQ(test::List(s, "X Labels")->GetCount(), 2);
}

TEST(Series, AFailedCopyKeepsTheLists) {
  TVRXChartSeries a(nullptr), b(nullptr);
  test::Fill(test::List(a, "X Values"), {Variant(1), Variant(2)});
  // The source still has its two default lists, and that makes the copy fail. The error has to
  // come before this series' lists are touched, as the checks below show.
  EXPECT_THROW(a.Assign(&b), EConvertError);
  ASSERT_EQ(a.ChartValuesCollection()->Count(), 2);
  EXPECT_EQ(test::List(a, "X Values")->GetCount(), 2);
  // A source without lists copies: this series is left without lists.
  b.ChartValuesCollection()->Clear();
  a.Assign(&b);
  EXPECT_EQ(a.ChartValuesCollection()->Count(), 0);
  // An object of another class is refused too.
  TVRXXChartSource notASeries(nullptr);
  EXPECT_THROW(a.Assign(&notASeries), EConvertError);
}

TEST(Series, ChartsAreListedOnceAndHandedToTheListsHeldThen) {
  auto chart = test::MakePaintingChart();
  // Declared after the chart, so the series is destroyed first here; the next test takes the other
  // order.
  TVRXChartSeries s(nullptr);
  s.AddParentChart(chart.get());
  // Adding the same chart again or adding null changes nothing, so a single removal is enough
  // later.
  s.AddParentChart(chart.get());
  s.AddParentChart(nullptr);
  ASSERT_EQ(s.ParentCharts().size(), 1u);
  EXPECT_EQ(test::List(s, "X Values")->ParentCharts().size(), 1u);
  // A list added afterwards does not know the chart.
  TVRXChartValuesBase* late = s.ChartValuesCollection()->Add()->ChartValues();
  EXPECT_TRUE(late->ParentCharts().empty());
  s.RemoveParentChart(chart.get());
  EXPECT_TRUE(s.ParentCharts().empty());
  EXPECT_TRUE(test::List(s, "X Values")->ParentCharts().empty());
  s.RemoveParentChart(chart.get());  // not listed: ignored
}

TEST(Series, DestroyingTheChartFirstLeavesNothingBehind) {
  // Has no owner and lives outside the inner block, so it outlasts the chart that shows it.
  TVRXChartSeries s(nullptr);
  {
    auto chart = test::MakePaintingChart();
    test::Show(*chart, &s);
    ASSERT_EQ(s.ParentCharts().size(), 1u);
  }
  EXPECT_TRUE(s.ParentCharts().empty());
  EXPECT_TRUE(test::List(s, "X Values")->ParentCharts().empty());
  // A chart pointer left in the list would be used here after the chart is gone.
  test::List(s, "X Values")->SetValues(0, Variant(1));  // no chart to repaint
}

TEST(Series, RefreshParentChartsIgnoresTheLoadingFlag) {
  auto chart = test::MakePaintingChart();
  TVRXChartSeries s(nullptr);
  s.AddParentChart(chart.get());
  chart->SetIsLoadingData(true);
  // Counted after the flag is set, so the one extra paint can only come from the refresh.
  const int64_t n = chart->PaintCount();
  s.RefreshParentCharts();
  EXPECT_EQ(chart->PaintCount(), n + 1);
  chart->SetIsLoadingData(false);
}

// ---- Form streams ----

// A form with a chart showing two series with number, money, date and label lists.
std::unique_ptr<TComponent> MakeForm() {
  // The form owns the chart and both series, so they are freed with it and can be found by name.
  auto form = std::make_unique<TComponent>(nullptr);
  form->SetName("Form1");
  auto* chart = new TVRXChart(form.get());
  chart->SetName("Chart1");
  auto* s1 = new TVRXChartSeries(form.get());
  s1->SetName("Series1");
  s1->SetSeriesName("Sales");
  auto* s2 = new TVRXChartSeries(form.get());
  s2->SetName("Series2");
  // The quotes test that the text format escapes them.
  s2->SetSeriesName("Costs 'Q1'");
  // Hard cases for a number written as text: 0.1 has no exact binary form, -0.0 must keep its
  // sign, and 1e-300 is very small.
  test::Fill(test::List(*s1, "X Values"), {Variant(0.1), Variant(-0.0), Variant(1e-300)});
  // The second label holds a two-byte UTF-8 letter, and the third is a single blank that must not
  // be trimmed.
  test::Fill(test::List(*s1, "X Labels"), {Variant("Jan"), Variant("F\xC3\xA9v"), Variant(" ")});
  EnsureChartValuesExist(s1, "Budget", cvtMoney);
  // Raw amounts are ten-thousandths: 1.2345, then -0.0001, the smallest step below zero, then
  // zero.
  test::Fill(test::List(*s1, "Budget"), {Variant(Currency::FromRaw(12345)), Variant(Currency::FromRaw(-1)),
                                         Variant(Currency::FromRaw(0))});
  EnsureChartValuesExist(s2, "Due", cvtDate);
  // The fraction is the time of day: .75 is 18:00, while a third of a day has no exact binary
  // form.
  test::Fill(test::List(*s2, "Due"), {Variant(TDateTime(45292.75)), Variant(TDateTime(1.0 / 3.0))});
  // A currency and an integer in a number list; they are compared as doubles afterwards, so only
  // their value has to survive.
  test::Fill(test::List(*s2, "X Values"), {Variant(Currency::FromRaw(5)), Variant(2)});
  test::Fill(test::List(*s2, "X Labels"), {Variant("a"), Variant("b")});
  test::Show(*chart, s1);
  test::Show(*chart, s2);
  // The first series is shown twice, giving three entries for two series. Both entries must lead
  // back to one series that lists the chart once.
  test::Show(*chart, s1);
  return form;
}

void ExpectSameSeries(const TVRXCustomChartSeries& a, const TVRXCustomChartSeries& b) {
  EXPECT_EQ(a.SeriesName(), b.SeriesName());
  const TVRXChartValuesColl* ca = a.ChartValuesCollection();
  const TVRXChartValuesColl* cb = b.ChartValuesCollection();
  // A failed ASSERT leaves only this function, so it guards the indexing below but does not stop
  // the caller.
  ASSERT_EQ(ca->Count(), cb->Count());
  for (int i = 0; i < ca->Count(); ++i) {
    const auto* la = static_cast<const TVRXChartValues*>(ca->Items(i)->ChartValues());
    const auto* lb = static_cast<const TVRXChartValues*>(cb->Items(i)->ChartValues());
    EXPECT_EQ(la->GetName(), lb->GetName());
    EXPECT_EQ(la->Caption(), lb->Caption());
    EXPECT_EQ(la->GetValueType(), lb->GetValueType());
    ASSERT_EQ(la->GetCount(), lb->GetCount()) << la->GetName();
    for (int k = 0; k < la->GetCount(); ++k) {
      const Variant va = la->GetValues(k);
      const Variant vb = lb->GetValues(k);
      // The comparison depends on the list type. Numbers and dates are compared by their bits,
      // because == takes -0.0 and 0.0 as equal; money is compared by its raw integer.
      switch (la->GetValueType()) {
        case cvtNumber:
          EXPECT_EQ(std::bit_cast<uint64_t>(va.ToDouble()), std::bit_cast<uint64_t>(vb.ToDouble()));
          break;
        case cvtMoney:
          EXPECT_EQ(va.ToCurrency().Raw(), vb.ToCurrency().Raw());
          break;
        case cvtDate:
          EXPECT_EQ(std::bit_cast<uint64_t>(va.ToDateTime().Value()),
                    std::bit_cast<uint64_t>(vb.ToDateTime().Value()));
          break;
        default:
          EXPECT_TRUE(va.Identical(vb)) << va.ToString() << " / " << vb.ToString();
      }
    }
  }
}

void ExpectSameForm(const TComponent& a, const TComponent& b) {
  const auto* ca = dynamic_cast<const TVRXChart*>(a.FindComponent("Chart1"));
  const auto* cb = dynamic_cast<const TVRXChart*>(b.FindComponent("Chart1"));
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  ASSERT_EQ(ca->SeriesObjects()->Count(), cb->SeriesObjects()->Count());
  for (int i = 0; i < ca->SeriesObjects()->Count(); ++i) {
    const TVRXCustomChartSeries* sa = ca->SeriesObjects()->Items(i)->Series();
    const TVRXCustomChartSeries* sb = cb->SeriesObjects()->Items(i)->Series();
    // Null would mean that the entry's reference was not resolved when read.
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sa->Name(), sb->Name());
    EXPECT_EQ(sb->Owner(), &b);
    ExpectSameSeries(*sa, *sb);
    // The series read back knows the chart read back.
    ASSERT_EQ(sb->ParentCharts().size(), 1u);
    EXPECT_EQ(sb->ParentCharts()[0], cb);
  }
}

TEST(SeriesForm, AChartWithSeriesIsWrittenAndReadBackEqual) {
  auto form = MakeForm();
  const std::string text = WriteComponentToText(*form);
  // An entry is written with the component name of its series, not with a copy of the series.
  EXPECT_NE(text.find("Series = Series2"), std::string::npos) << text;
  auto back = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text, *back);
  ExpectSameForm(*form, *back);
  // Writing the form again must give the same text, which also covers properties the comparison
  // above does not look at.
  EXPECT_EQ(WriteComponentToText(*back), text);
}

TEST(SeriesForm, RowsMadeBySetTableSizeAreWrittenWithTheChart) {
  auto form = std::make_unique<TComponent>(nullptr);
  form->SetName("Form1");
  auto* chart = new TVRXChart(form.get());
  chart->SetName("Chart1");
  // These series belong to the chart and get no names here, unlike those of MakeForm, which the
  // form owns.
  chart->Data()->SetTableSize(2, 2);
  // Value 4.5 at column 1, row 1.
  chart->Data()->SetTableValue(4.5, 1, 1);
  chart->Data()->SetColumnsNames(0, "first");
  const std::string text = WriteComponentToText(*form);
  auto back = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text, *back);
  TVRXChartData* data = dynamic_cast<TVRXChart*>(back->FindComponent("Chart1"))->Data();
  ASSERT_EQ(data->GetRowCount(), 2);
  EXPECT_EQ(data->GetTableValue(1, 1), 4.5);
  EXPECT_EQ(data->GetColumnsNames(0), "first");
}

TEST(SeriesForm, AFormFileOfAChartWithSeriesLoads) {
  std::ifstream in(test::DataPath("forms/chart_with_series.txt"));
  ASSERT_TRUE(in) << test::DataPath("forms/chart_with_series.txt");
  std::stringstream text;
  text << in.rdbuf();
  auto form = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text.str(), *form);
  auto* chart = dynamic_cast<TVRXChart*>(form->FindComponent("Chart1"));
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->SeriesObjects()->Count(), 2);
  TVRXChartData* data = chart->Data();
  ASSERT_EQ(data->GetRowCount(), 2);
  ASSERT_EQ(data->GetColCount(), 4);
  // Laid out by row and then column, while GetTableValue takes the column first.
  const double cells[2][4] = {{3, -2, 5, 1.25}, {12.5, 0, 7, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(data->GetTableValue(c, r), cells[r][c]) << c << "," << r;
  EXPECT_EQ(data->GetColumnsNames(1), "Feb");
  EXPECT_EQ(data->GetRowsNames(1), "Costs");
  // Works out the extremes from the loaded lists; 12.5 comes from the second row and -2 from the
  // first.
  data->Refresh();
  EXPECT_EQ(data->GetHighestValue().ToDouble(), 12.5);
  EXPECT_EQ(data->GetLowestValue().ToDouble(), -2);
  auto* due = test::List(*chart->SeriesObjects()->Items(1)->Series(), "Due");
  ASSERT_NE(due, nullptr);
  EXPECT_EQ(due->GetValues(0).VarType(), varDate);
  // Noon on 1 January 2024; the missing second date stays null and does not turn into day 0.
  EXPECT_EQ(due->GetValues(0).ToDateTime().Value(), 45292.5);
  EXPECT_TRUE(due->GetValues(1).IsNull());
  // A source made through the class registry, its series reference resolved by name.
  auto* source = dynamic_cast<TVRXXYChartSource*>(form->FindComponent("Source1"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Series(), chart->SeriesObjects()->Items(1)->Series());
  EXPECT_EQ(source->YValues(), nullptr);
  EXPECT_EQ(source->XValues()->GetValueType(), cvtMoney);
  // Destroying the series clears the entry that named it and the source's reference.
  delete chart->SeriesObjects()->Items(1)->Series();
  // The entry itself goes, from two to one, and is not kept as an entry without series.
  EXPECT_EQ(chart->SeriesObjects()->Count(), 1);
  EXPECT_EQ(source->Series(), nullptr);
}

}  // namespace
}  // namespace vrx
