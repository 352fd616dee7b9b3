#include "charttypes/VRXChartColumnBar2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charttypes/ColBarTestUtil.h"

namespace vrx {
namespace {

// Cells painted through TVRXCellRuns come out as each painted by FillCell in turn, whatever
// their series' pen and fill and however they stand: the runs it joins are only those that
// paint the same pixels.
struct Cell {
  int row, left, top, right, bottom;
};
struct RunsCase {
  const char* name;
  TPenStyle pen;
  int penWidth;
  TVRXChartBackgroundStyle fill;
  std::vector<Cell> cells;
};

class CellRuns : public testing::TestWithParam<RunsCase> {};

TEST_P(CellRuns, PaintWhatTheirCellsPaint) {
  const RunsCase& c = GetParam();
  TVRXChart chart{nullptr};
  test::FillTable(chart, {{1}, {1}});
  for (int r = 0; r < 2; ++r) {
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(r);
    entry->Line()->SetColor(r == 0 ? clRed : clBlue);
    entry->Line()->SetStyle(c.pen);
    entry->Line()->SetWidth(c.penWidth);
    entry->Fill()->SetStyle(c.fill);
    entry->Fill()->SetSolidColor(r == 0 ? clGreen : clYellow);
    entry->Fill()->SetGradientColorEnd(clBlack);
  }
  TBitmap one = test::WhiteBitmap(60, 40), joined = test::WhiteBitmap(60, 40);
  for (const Cell& cell : c.cells)
    colbar::FillCell(*one.Canvas(), *chart.Data(), cell.row, cell.left, cell.top, cell.right, cell.bottom);
  {
    colbar::TVRXCellRuns runs(*joined.Canvas(), *chart.Data());
    for (const Cell& cell : c.cells) runs.Fill(cell.row, cell.left, cell.top, cell.right, cell.bottom);
  }
  EXPECT_EQ(test::DifferingPixels(one, joined), 0);
  TBitmap white = test::WhiteBitmap(60, 40);
  if (c.fill != cbsNone || c.pen != psClear) {
    EXPECT_GT(test::DifferingPixels(one, white), 0);
  }
}

// Columns one pixel wide rising from row 30 (to rows 5 .. 20), and bars one pixel high, a
// shorter one after a longer in each row.
const std::vector<Cell> kColumns = {{0, 10, 20, 11, 31}, {0, 10, 5, 11, 31}, {0, 10, 12, 11, 31},
                                    {0, 11, 8, 12, 31},  {0, 11, 25, 12, 31}, {0, 12, 18, 13, 31}};
const std::vector<Cell> kBars = {{0, 5, 10, 50, 11}, {0, 5, 10, 30, 11}, {0, 5, 11, 20, 12}, {0, 5, 11, 40, 12},
                                 {0, 5, 11, 25, 12}};

INSTANTIATE_TEST_SUITE_P(
    PensFillsAndPlaces, CellRuns,
    testing::Values(
        RunsCase{"solid_pen_columns", psSolid, 1, cbsSolid, kColumns},
        RunsCase{"solid_pen_bars", psSolid, 1, cbsSolid, kBars},
        RunsCase{"dotted_pen", psDot, 1, cbsSolid, kColumns},
        RunsCase{"clear_pen_solid_fill", psClear, 1, cbsSolid, kColumns},
        RunsCase{"clear_pen_gradient", psClear, 1, cbsGradient, kColumns},
        RunsCase{"clear_pen_no_fill", psClear, 1, cbsNone, kColumns},
        RunsCase{"wide_pen", psSolid, 3, cbsSolid, kColumns},
        RunsCase{"two_pixel_pen", psSolid, 2, cbsSolid, {{0, 10, 2, 11, 12}, {0, 10, 10, 11, 20}}},
        // A gradient runs along a bar: a bar over part of a longer one is not one with it.
        RunsCase{"clear_pen_gradient_bars", psClear, 1, cbsGradient, kBars},
        RunsCase{"gradient_under_a_pen", psSolid, 1, cbsGradient, kColumns},
        // Apart in one column (hanging and rising from different rows), and two series in
        // turn in one column: the later paints over the earlier.
        RunsCase{"apart", psSolid, 1, cbsSolid, {{0, 10, 2, 11, 6}, {0, 10, 20, 11, 31}, {0, 10, 8, 11, 12}}},
        RunsCase{"two_series", psSolid, 1, cbsSolid,
                 {{0, 10, 5, 11, 31}, {1, 10, 15, 11, 31}, {0, 10, 10, 11, 31}, {1, 10, 25, 11, 31}}},
        // Wide cells between thin ones, reversed edges, a single pixel.
        RunsCase{"mixed", psSolid, 1, cbsSolid,
                 {{0, 10, 5, 11, 31}, {0, 8, 10, 14, 31}, {0, 10, 2, 11, 31}, {0, 11, 31, 10, 3},
                  {0, 20, 20, 21, 21}}}),
    [](const testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
