#pragma once
// The chart data table: the chart control's view of its series as one rectangular table of
// numbers. It holds no values of its own: rows are the entries of the series collection,
// columns value positions; a cell is value c of the list "X Values" of row r's series, column
// names come from "X Labels" of row 0's series, row names are the series' SeriesName. On top
// it keeps the overall highest and lowest value and a data-changed flag.
//
// Choices where the behaviour is open:
// - SetTableSize and SetRowsNames skip entries without a series.
// - A cell holding null (or blank text) reads 0 (the list's own rule for number lists); a
//   cell whose text is no number throws EConvertError.
// - Series that SetTableSize makes are owned by the table's owner component (the chart
//   control); with an owner that is no component the table keeps them itself.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chartbase/VRXChartPersistent.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Variant.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TComponent;
class TVRXChartBackground;
class TVRXChartLine;
class TVRXChartMarker;
class TVRXChartSeriesColl;
class TVRXChartSeriesCollectionItem;
class IVRXChartObserver;
class TVRXChartValues;
class TVRXChartValuesBase;
class TVRXCustomChartSeries;

enum TDataType : uint8_t { dtMoney, dtNumber };
// The direction in which Get3ParametersPointArr groups the table.
enum TVRXSeriesOrientType : uint8_t { sotRow, sotCol };

// Points of three variants each.
using TDynamicArray = std::vector<std::vector<Variant>>;

// The marker of an empty cell: counted as 0 by the stacked highest value, stored as 0.
inline constexpr int32_t EmptyID = 2147483647;

// The chart's data table: a row per series entry, a column per value, and their extremes.
class TVRXChartData : public TVRXChartPersistent {
 public:
  TVRXChartData(TPersistent* owner, TVRXChartSeriesColl* seriesColl);
  ~TVRXChartData() override;

  // Recomputes highest and lowest over every number and money list of every series (both
  // start at integer 0). Does not set the data-changed flag. Only number and money lists are
  // compared, so text that is no date never reaches the date comparison (which would throw).
  void Refresh();

  // The data-changed flag (not the base's changed flag).
  void SetChanged() { dataChanged_ = true; }
  bool IsChanged() override { return dataChanged_; }
  void NoChanged() override { dataChanged_ = false; }

  // Entries of the series collection (0 without one).
  int GetRowCount() const;
  int RowCount() const { return GetRowCount(); }
  // The largest number of values among the entries' series.
  int GetColCount() const;
  int ColCount() const { return GetColCount(); }

  // Value c of row r's "X Values" as a double; 0 outside the table or when the row's series
  // lacks the X lists. A row outside the collection throws EListError (the entry is fetched
  // first).
  double GetTableValue(int col, int row) const;
  // EmptyID becomes 0; widens highest/lowest; writes into "X Values" of row r's series when
  // the cell exists (which repaints that series' charts); then HighestOwnerRepaint.
  void SetTableValue(double value, int col, int row);
  void SetEmptyValue(int col, int row) { SetTableValue(EmptyID, col, row); }
  // Row r's "X Values" become exactly `values` (EmptyID stored as 0, as SetTableValue stores
  // it): value c at column c, and the list's Count their number, so the table may grow or
  // shrink. Highest and lowest are widened by each value as SetTableValue widens them; the
  // row's charts repaint once (the list's bulk write), then one HighestOwnerRepaint. A row
  // outside the collection, or whose series lacks the X lists, takes nothing but the
  // widening and the HighestOwnerRepaint. More values than a list holds throw
  // EOutOfResources (the extremes widened, the list as it was).
  void SetRowValues(int row, std::span<const double> values);
  // Live data: one new column. values[r] goes after the last value of row r's "X Values"
  // (EmptyID stored as 0; rows beyond `values` take nothing), `name` after the last of row 0's
  // "X Labels"; with `keep` > 0 every one of those lists then drops its oldest values so that
  // at most `keep` remain (a sliding window), otherwise the table grows. Highest and lowest
  // are widened by the new values (the drawing recomputes them anyway); the charts showing
  // the lists hear DataChanged once, then one HighestOwnerRepaint.
  void AppendColumn(std::span<const double> values, const std::string& name, int keep = 0);

  // Tells the owner ObjectChanged when it observes chart objects (the base's rule), with the
  // owner's observer looked up once per owner.
  void HighestOwnerRepaint() override;

  // Text of value c of row 0's "X Labels"; " " outside. EListError without entries.
  std::string GetColumnsNames(int col) const;
  void SetColumnsNames(int col, const std::string& text);
  void SetColumnsNames(int col, const char* text) { SetColumnsNames(col, std::string(text ? text : "")); }
  void SetColumnsNames(int col, double value);
  void SetColumnsNames(int col, Currency value);
  void SetColumnsNames(int col, TDateTime value);
  // These first copy every field of `settings` into the process-wide format settings, where
  // they stay, then convert.
  void SetColumnsNames(int col, double value, const TFormatSettings& settings);
  void SetColumnsNames(int col, Currency value, const TFormatSettings& settings);
  void SetColumnsNames(int col, TDateTime value, const TFormatSettings& settings);

  // The SeriesName of row r's series; "" outside or for an entry without series.
  std::string GetRowsNames(int row) const;
  void SetRowsNames(int row, const std::string& text);
  void SetRowsNames(int row, const char* text) { SetRowsNames(row, std::string(text ? text : "")); }
  void SetRowsNames(int row, double value);
  void SetRowsNames(int row, Currency value);
  void SetRowsNames(int row, TDateTime value);
  void SetRowsNames(int row, double value, const TFormatSettings& settings);
  void SetRowsNames(int row, Currency value, const TFormatSettings& settings);
  void SetRowsNames(int row, TDateTime value, const TFormatSettings& settings);

  // The entry's attribute objects; nullptr outside the table.
  TVRXChartBackground* GetRowFill(int row) const;
  TVRXChartMarker* GetRowMarker(int row) const;
  TVRXChartLine* GetRowsLines(int row) const;
  // For a row in range: the entry's SetLine (a copy), then HighestOwnerRepaint.
  void SetRowsLines(int row, const TVRXChartLine* line);

  // Adds series and entries up to `rows` (never removes any), then sets Count of every
  // entry's series to `columns`, then HighestOwnerRepaint.
  void SetTableSize(int columns, int rows);

  // With HighestForStacked: the sum over rows of each row's greatest cell (at least the
  // smallest positive double; EmptyID counts 0). Otherwise the highest as last computed.
  Variant GetHighestValue() const;
  Variant HighestValue() const { return GetHighestValue(); }
  Variant GetLowestValue() const { return lowest_; }
  Variant LowestValue() const { return lowest_; }

  TDataType ValuesType() const { return valuesType_; }
  // Stores; the value indicator becomes "" (numbers) or " " + CurrencyString (money); sets
  // the data-changed flag; no repaint.
  void SetValuesType(TDataType value);
  const std::string& ValIndicator() const { return valIndicator_; }

  bool HighestForStacked() const { return highestForStacked_; }
  // Nothing for the value held; otherwise store, HighestOwnerRepaint, set the data-changed
  // flag.
  void SetHighestForStacked(bool value);

  // Reverses the order of the columns, cells and column names, in the series themselves.
  void InvertedRecalculate();

  // Groups the table into points of three values (see the .cpp for the cases).
  void Get3ParametersPointArr(TVRXSeriesOrientType orient, TDynamicArray& out) const;

  TVRXChartSeriesColl* SeriesColl() const { return seriesColl_; }
  void SetSeriesColl(TVRXChartSeriesColl* value) { seriesColl_ = value; }
  TPersistent* OwnerComponent() const { return ownerComponent_; }

  // The table has no subtree in the state document.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix);
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

  // From another table: SetTableSize with this table's own size, then the other's highest,
  // lowest, values type, value indicator, owner component and series collection. Anything
  // else: the framework's assignment error.
  void Assign(const TPersistent* source) override;

 private:
  // Entry `row` (EListError outside the collection).
  TVRXChartSeriesCollectionItem* Entry(int row) const;
  // The entry of an in-range row, or nullptr.
  TVRXChartSeriesCollectionItem* EntryOrNull(int row) const;
  void SetColumnsNamesText(int col, const std::string& text);
  // Highest and lowest take `value` when it lies beyond them (the variant comparison).
  void Widen(double value);

  TVRXChartSeriesColl* seriesColl_;  // not owned
  TPersistent* ownerComponent_;
  Variant highest_ = Variant(0);
  Variant lowest_ = Variant(0);
  TDataType valuesType_ = dtNumber;
  std::string valIndicator_;
  bool highestForStacked_ = false;
  bool dataChanged_ = false;
  IVRXChartObserver* observer_ = nullptr;  // the owner's observer, looked up once
  TPersistent* observerOwner_ = nullptr;   // the owner it was looked up for
  // Series made by SetTableSize when the owner is no component (nobody else would free them).
  std::vector<std::unique_ptr<TVRXCustomChartSeries>> ownSeries_;
};

// One row of a data table read cell by cell, with exactly the results of the table's
// GetTableValue(col, row) and GetColumnsNames(col), for loops over every category: the
// row's lists (and row 0's labels) are looked up once instead of once per cell, and cells of
// the plain in-memory list are read in place. Anything outside the fast path (a row outside
// the collection, a series without the X lists, a column beyond the series' own values) goes
// through the table itself, errors included. The reader must not outlive a change of the
// table's series or lists.
class TVRXChartDataRow {
 public:
  TVRXChartDataRow(const TVRXChartData& data, int row);
  // GetTableValue(col, row).
  double Value(int col) const;
  // Value(col) for col = 0 .. count - 1 into out[0 .. count - 1].
  void Values(int count, double* out) const;
  // GetColumnsNames(col) (the names are row 0's whatever the reader's row).
  std::string Name(int col) const;

 private:
  double Cell(size_t col) const;

  const TVRXChartData* data_;
  int row_;
  const TVRXChartValuesBase* values_ = nullptr;  // the row's "X Values" when it has both lists
  const TVRXChartValues* memory_ = nullptr;      // the same, when it is the plain in-memory list
  int count_ = 0;                                // its own number of values
  const TVRXChartValuesBase* labels_ = nullptr;  // row 0's "X Labels" when it has both lists
  mutable int cols_ = -1;                        // the table's ColCount, taken when first needed
};

}  // namespace vrx
