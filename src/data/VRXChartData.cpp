#include "data/VRXChartData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <string_view>

#include "appearance/VRXChartBackground.h"
#include "chartbase/VRXChartObserver.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartSource.h"
#include "data/VRXChartValues.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TDataType, "dtMoney", "dtNumber");
VRX_ENUM_NAMES(TVRXSeriesOrientType, "sotRow", "sotCol");

// The read-only properties (extremes, counts, indicator) are computed and have no setter
// for a stream to call; the table is not published by the chart either.
VRX_PUBLISHED(TVRXChartData, TPersistent) {
  using T = TVRXChartData;
  p.Prop("ValuesType", &T::ValuesType, &T::SetValuesType, dtNumber);
  p.Prop("HighestForStacked", &T::HighestForStacked, &T::SetHighestForStacked, false);
}

namespace {

// The lists "X Values" and "X Labels" of a series when it holds both (the X source's
// compatibility test), found in one walk: every cell read goes through here.
struct XLists {
  TVRXChartValuesBase* values = nullptr;
  TVRXChartValuesBase* labels = nullptr;
};

// `name` is the literal `text`, compared with the length known here (no call per name).
template <size_t N>
bool NameIs(const std::string& name, const char (&text)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), text, N - 1) == 0;
}

constexpr char kXValuesText[] = "X Values";
constexpr char kXLabelsText[] = "X Labels";

XLists XListsOf(const TVRXCustomChartSeries* series) {
  static_assert(std::string_view(kXValuesText) == std::string_view(kXValuesName));
  static_assert(std::string_view(kXLabelsText) == std::string_view(kXLabelsName));
  XLists found;
  if (series == nullptr) return found;
  const TVRXChartValuesColl* coll = series->ChartValuesCollection();
  const int n = coll->Count();
  for (int i = 0; i < n && (found.values == nullptr || found.labels == nullptr); ++i) {
    TVRXChartValuesBase* list = coll->Items(i)->ChartValues();
    if (list == nullptr) continue;
    const std::string& name = list->GetName();
    if (found.values == nullptr && NameIs(name, kXValuesText)) {
      found.values = list;
    } else if (found.labels == nullptr && NameIs(name, kXLabelsText)) {
      found.labels = list;
    }
  }
  if (found.values == nullptr || found.labels == nullptr) return {};
  return found;
}

TVRXChartValuesBase* XValuesOf(const TVRXCustomChartSeries* series) { return XListsOf(series).values; }
TVRXChartValuesBase* XLabelsOf(const TVRXCustomChartSeries* series) { return XListsOf(series).labels; }

// A cell as a double: blank (empty, null, blank text) reads 0, text that is no number throws
// EConvertError.
double CellValue(const Variant& v) {
  if (ChartValueTextIsBlank(v)) return 0.0;
  return v.ToDouble();
}

bool IsPlainNumber(const Variant& v) {
  const TVarType t = v.VarType();
  return t == varDouble || t == varInteger;
}

// A component name not yet taken among `owner`'s components.
std::string FreeSeriesName(const TComponent* owner) {
  for (int i = owner->ComponentCount() + 1;; ++i) {
    std::string name = "Series" + std::to_string(i);
    if (owner->FindComponent(name) == nullptr) return name;
  }
}

}  // namespace

TVRXChartData::TVRXChartData(TPersistent* owner, TVRXChartSeriesColl* seriesColl)
    : TVRXChartPersistent(owner), seriesColl_(seriesColl), ownerComponent_(owner) {
  SetValuesType(dtNumber);
}

TVRXChartData::~TVRXChartData() = default;

TVRXChartSeriesCollectionItem* TVRXChartData::Entry(int row) const {
  if (seriesColl_ == nullptr) throw EListError("List index out of bounds (" + std::to_string(row) + ")");
  return seriesColl_->Items(row);
}

TVRXChartSeriesCollectionItem* TVRXChartData::EntryOrNull(int row) const {
  if (seriesColl_ == nullptr || row < 0 || row >= seriesColl_->Count()) return nullptr;
  return seriesColl_->Items(row);
}

void TVRXChartData::Refresh() {
  highest_ = Variant(0);
  lowest_ = Variant(0);
  if (seriesColl_ == nullptr) return;
  const Variant zero(0);
  bool numericExtremes = true;  // both extremes are doubles or integers, mirrored here
  double highD = 0.0;
  double lowD = 0.0;
  const int rows = seriesColl_->Count();
  for (int r = 0; r < rows; ++r) {
    const TVRXCustomChartSeries* series = seriesColl_->Items(r)->Series();
    if (series == nullptr) continue;
    const TVRXChartValuesColl* lists = series->ChartValuesCollection();
    for (int l = 0; l < lists->Count(); ++l) {
      const TVRXChartValuesBase* list = lists->Items(l)->ChartValues();
      if (list == nullptr) continue;
      const TVRXChartValueType kind = list->GetValueType();
      if (kind != cvtNumber && kind != cvtMoney) continue;
      // In-memory lists are read in place (what GetValues gives: the stored value, blank
      // text as 0); other list classes through GetValues.
      const auto* memory = dynamic_cast<const TVRXChartValues*>(list);
      const int n = list->GetCount();
      Variant copy;
      // Plain numbers against plain-number extremes: the typed comparison's answer, without
      // asking the variants again for every comparison.
      const auto widen = [&](const Variant& v, double d) {
        if (d > highD) {
          highest_ = v;
          highD = d;
        }
        if (d < lowD) {
          lowest_ = v;
          lowD = d;
        }
      };
      for (int i = 0; i < n; ++i) {
        const Variant* v;
        if (memory != nullptr) {
          const auto at = static_cast<size_t>(i);
          if (numericExtremes && memory->HoldsDouble(at)) {
            const double d = memory->StoredDouble(at);
            if (d > highD || d < lowD) widen(Variant(d), d);
            continue;
          }
          if (memory->StoredIsBlank(at)) {
            v = &zero;
          } else {
            copy = memory->StoredAt(at);
            v = &copy;
          }
        } else {
          copy = list->GetValues(i);
          v = &copy;
        }
        const TVarType t = v->VarType();
        if (numericExtremes && (t == varDouble || t == varInteger)) {
          widen(*v, v->ToDouble());
          continue;
        }
        if (CompareTypedChartValues(*v, highest_, kind) > 0) highest_ = *v;
        if (CompareTypedChartValues(*v, lowest_, kind) < 0) lowest_ = *v;
        numericExtremes = IsPlainNumber(highest_) && IsPlainNumber(lowest_);
        if (numericExtremes) {
          highD = highest_.ToDouble();
          lowD = lowest_.ToDouble();
        }
      }
    }
  }
}

int TVRXChartData::GetRowCount() const { return seriesColl_ != nullptr ? seriesColl_->Count() : 0; }

int TVRXChartData::GetColCount() const {
  return seriesColl_ != nullptr ? seriesColl_->GetMaxNumberOfValues() : 0;
}

double TVRXChartData::GetTableValue(int col, int row) const {
  const TVRXChartSeriesCollectionItem* entry = Entry(row);
  const TVRXChartValuesBase* values = XValuesOf(entry->Series());
  if (values == nullptr || col < 0) return 0.0;
  // A column inside the series' own list is inside the table; only beyond it is the table's
  // width (a walk over every row) needed.
  if (col < values->GetCount() || col < GetColCount()) return CellValue(values->GetValues(col));
  return 0.0;
}

inline void TVRXChartData::Widen(double value) {
  // Against a plain-number extreme the variant comparison is the double one (NaN unordered).
  if (const double* h = highest_.DoublePtr()) {
    if (value > *h) highest_ = Variant(value);
  } else if (const Variant v(value); v > highest_) {
    highest_ = v;
  }
  if (const double* l = lowest_.DoublePtr()) {
    if (value < *l) lowest_ = Variant(value);
  } else if (const Variant v(value); v < lowest_) {
    lowest_ = v;
  }
}

void TVRXChartData::SetTableValue(double value, int col, int row) {
  if (value == static_cast<double>(EmptyID)) value = 0.0;
  Widen(value);
  if (TVRXChartSeriesCollectionItem* entry = EntryOrNull(row); entry != nullptr && col >= 0) {
    if (TVRXChartValuesBase* values = XValuesOf(entry->Series())) {
      // A column inside the series' own list is inside the table; only beyond it is the
      // table's width (a walk over every row) needed.
      if (col < values->GetCount() || col < GetColCount()) values->SetValues(col, Variant(value));
    }
  }
  HighestOwnerRepaint();
}

void TVRXChartData::SetRowValues(int row, std::span<const double> values) {
  // EmptyID is stored as 0, as SetTableValue stores it.
  std::vector<double> copy;
  std::span<const double> cells = values;
  if (std::find(values.begin(), values.end(), static_cast<double>(EmptyID)) != values.end()) {
    copy.assign(values.begin(), values.end());
    std::replace(copy.begin(), copy.end(), static_cast<double>(EmptyID), 0.0);
    cells = copy;
  }
  TVRXChartValuesBase* list = nullptr;
  if (TVRXChartSeriesCollectionItem* entry = EntryOrNull(row)) list = XValuesOf(entry->Series());
  // Value by value as SetTableValue widens; once both extremes are plain doubles that is the
  // running maximum and minimum.
  size_t i = 0;
  for (; i < cells.size() && (highest_.DoublePtr() == nullptr || lowest_.DoublePtr() == nullptr); ++i) Widen(cells[i]);
  if (i < cells.size()) {
    double high = *highest_.DoublePtr(), low = *lowest_.DoublePtr();
    const double high0 = high, low0 = low;
    for (; i < cells.size(); ++i) {
      const double v = cells[i];
      if (v > high) high = v;
      if (v < low) low = v;
    }
    if (high != high0) highest_ = Variant(high);
    if (low != low0) lowest_ = Variant(low);
  }
  if (list != nullptr) list->SetValues(cells);
  HighestOwnerRepaint();
}

void TVRXChartData::AppendColumn(std::span<const double> values, const std::string& name, int keep) {
  std::vector<TVRXChartValuesBase*> lists;
  std::vector<double> cells;
  const int rows = std::min<int64_t>(GetRowCount(), static_cast<int64_t>(values.size()));
  for (int r = 0; r < rows; ++r) {
    const double v = values[static_cast<size_t>(r)];
    Widen(v == static_cast<double>(EmptyID) ? 0.0 : v);
    if (TVRXChartSeriesCollectionItem* entry = EntryOrNull(r)) {
      if (TVRXChartValuesBase* list = XValuesOf(entry->Series())) {
        lists.push_back(list);
        cells.push_back(v == static_cast<double>(EmptyID) ? 0.0 : v);
      }
    }
  }
  TVRXChartValuesBase* labels = nullptr;
  if (TVRXChartSeriesCollectionItem* entry = EntryOrNull(0)) labels = XLabelsOf(entry->Series());
  std::vector<TVRXChartValuesBase*> all = lists;
  if (labels != nullptr && std::find(all.begin(), all.end(), labels) == all.end()) all.push_back(labels);
  TVRXChartValuesBase::ChangeTogether(all, [&] {
    for (size_t i = 0; i < lists.size(); ++i) lists[i]->Append(Variant(cells[i]), keep);
    if (labels != nullptr) labels->Append(Variant(name), keep);
  });
  HighestOwnerRepaint();
}

void TVRXChartData::HighestOwnerRepaint() {
  // The cast to the owner's observer is the dearest step of a cell write: taken once. The
  // table belongs to its owner, the chart, so the observer lives as long as the table does.
  if (observer_ == nullptr || observerOwner_ != Owner()) {
    observer_ = ChartObserverOf(Owner());
    observerOwner_ = observer_ != nullptr ? Owner() : nullptr;
  }
  if (observer_ != nullptr) observer_->ObjectChanged();
}

std::string TVRXChartData::GetColumnsNames(int col) const {
  const TVRXChartSeriesCollectionItem* entry = Entry(0);
  const TVRXChartValuesBase* labels = XLabelsOf(entry->Series());
  if (labels != nullptr && col >= 0 && col < GetColCount()) return labels->GetValues(col).ToString();
  return " ";
}

void TVRXChartData::SetColumnsNamesText(int col, const std::string& text) {
  if (col < 0 || col >= GetColCount()) return;
  const TVRXChartSeriesCollectionItem* entry = EntryOrNull(0);
  if (entry == nullptr || entry->Series() == nullptr) return;
  if (TVRXChartValuesBase* labels = XLabelsOf(entry->Series())) labels->SetValues(col, Variant(text));
  HighestOwnerRepaint();
}

void TVRXChartData::SetColumnsNames(int col, const std::string& text) { SetColumnsNamesText(col, text); }
void TVRXChartData::SetColumnsNames(int col, double value) { SetColumnsNamesText(col, FloatToStr(value)); }
void TVRXChartData::SetColumnsNames(int col, Currency value) { SetColumnsNamesText(col, CurrToStr(value)); }
void TVRXChartData::SetColumnsNames(int col, TDateTime value) {
  SetColumnsNamesText(col, DateTimeToStr(value));
}

void TVRXChartData::SetColumnsNames(int col, double value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetColumnsNames(col, value);
}
void TVRXChartData::SetColumnsNames(int col, Currency value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetColumnsNames(col, value);
}
void TVRXChartData::SetColumnsNames(int col, TDateTime value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetColumnsNames(col, value);
}

std::string TVRXChartData::GetRowsNames(int row) const {
  const TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  if (entry == nullptr || entry->Series() == nullptr) return "";
  return entry->Series()->SeriesName();
}

void TVRXChartData::SetRowsNames(int row, const std::string& text) {
  TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  if (entry == nullptr || entry->Series() == nullptr) return;
  entry->Series()->SetSeriesName(text);
  HighestOwnerRepaint();
}

void TVRXChartData::SetRowsNames(int row, double value) { SetRowsNames(row, FloatToStr(value)); }
void TVRXChartData::SetRowsNames(int row, Currency value) { SetRowsNames(row, CurrToStr(value)); }
void TVRXChartData::SetRowsNames(int row, TDateTime value) { SetRowsNames(row, DateTimeToStr(value)); }

void TVRXChartData::SetRowsNames(int row, double value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetRowsNames(row, value);
}
void TVRXChartData::SetRowsNames(int row, Currency value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetRowsNames(row, value);
}
void TVRXChartData::SetRowsNames(int row, TDateTime value, const TFormatSettings& settings) {
  FormatSettings() = settings;
  SetRowsNames(row, value);
}

TVRXChartBackground* TVRXChartData::GetRowFill(int row) const {
  const TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  return entry != nullptr ? entry->Fill() : nullptr;
}

TVRXChartMarker* TVRXChartData::GetRowMarker(int row) const {
  const TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  return entry != nullptr ? entry->Marker() : nullptr;
}

TVRXChartLine* TVRXChartData::GetRowsLines(int row) const {
  const TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  return entry != nullptr ? entry->Line() : nullptr;
}

void TVRXChartData::SetRowsLines(int row, const TVRXChartLine* line) {
  TVRXChartSeriesCollectionItem* entry = EntryOrNull(row);
  if (entry == nullptr) return;
  entry->SetLine(line);
  HighestOwnerRepaint();
}

void TVRXChartData::SetTableSize(int columns, int rows) {
  if (seriesColl_ != nullptr) {
    auto* owner = dynamic_cast<TComponent*>(ownerComponent_);
    for (int r = seriesColl_->Count(); r < rows; ++r) {
      TVRXCustomChartSeries* series = new TVRXChartSeries(owner);
      if (owner != nullptr) {
        // Named, so that a form holding the chart can refer to it (and writes it).
        series->SetName(FreeSeriesName(owner));
      } else {
        ownSeries_.emplace_back(series);
      }
      TVRXXChartSource source(nullptr);
      source.MakeSeriesCompatible(series);
      seriesColl_->Add()->SetSeries(series);
    }
    for (int r = 0; r < seriesColl_->Count(); ++r) {
      if (TVRXCustomChartSeries* series = seriesColl_->Items(r)->Series()) series->SetCount(columns);
    }
  }
  HighestOwnerRepaint();
}

Variant TVRXChartData::GetHighestValue() const {
  if (!highestForStacked_) return highest_;
  const int rows = GetRowCount();
  const int cols = GetColCount();
  double sum = 0.0;
  for (int r = 0; r < rows; ++r) {
    double m = std::numeric_limits<double>::denorm_min();
    for (int c = 0; c < cols; ++c) {
      double v = GetTableValue(c, r);
      if (v == static_cast<double>(EmptyID)) v = 0.0;
      if (v > m) m = v;
    }
    sum += m;
  }
  return Variant(sum);
}

void TVRXChartData::SetValuesType(TDataType value) {
  valuesType_ = value;
  valIndicator_ = value == dtMoney ? " " + FormatSettings().CurrencyString : std::string();
  dataChanged_ = true;
}

void TVRXChartData::SetHighestForStacked(bool value) {
  if (value == highestForStacked_) return;
  highestForStacked_ = value;
  HighestOwnerRepaint();
  dataChanged_ = true;
}

void TVRXChartData::InvertedRecalculate() {
  const int rows = GetRowCount();
  const int cols = GetColCount();
  for (int r = 0; r < rows; ++r) {
    for (int j = 0; j < cols / 2; ++j) {
      const double a = GetTableValue(j, r);
      const double b = GetTableValue(cols - 1 - j, r);
      SetTableValue(b, j, r);
      SetTableValue(a, cols - 1 - j, r);
    }
  }
  for (int j = 0; j < cols / 2; ++j) {
    const std::string a = GetColumnsNames(j);
    const std::string b = GetColumnsNames(cols - 1 - j);
    SetColumnsNames(j, b);
    SetColumnsNames(cols - 1 - j, a);
  }
}

// Points of three values, grouped by orientation. N is the number of parameter positions
// (rows for sotRow, columns for sotCol), M the number of positions the points run over
// (columns for sotRow, rows for sotCol), v(k) the cell at parameter k of the current position:
//   N < 2            no points
//   N = 2            M points (i, v(0), v(1))
//   N = 3            M points (v(0), v(1), v(2))
//   N multiple of 3  M * N/3 points (v(3g), v(3g+1), v(3g+2))
//   N even           M * N/2 points (g*M + i, v(2g), v(2g+1))
//   N odd            M * N/2 points (v(0), v(2g+1), v(2g+2))
// Point g*M + i belongs to group g and position i; the integers are integer variants.
void TVRXChartData::Get3ParametersPointArr(TVRXSeriesOrientType orient, TDynamicArray& out) const {
  const int rows = GetRowCount();
  const int cols = GetColCount();
  const int n = orient == sotRow ? rows : cols;
  const int m = orient == sotRow ? cols : rows;
  auto v = [&](int k, int i) {
    return Variant(orient == sotCol ? GetTableValue(k, i) : GetTableValue(i, k));
  };
  out.clear();
  if (n < 2) return;
  int groups = 1;
  if (n == 2 || n == 3) {
    groups = 1;
  } else if (n % 3 == 0) {
    groups = n / 3;
  } else {
    groups = n / 2;
  }
  out.assign(static_cast<size_t>(groups) * static_cast<size_t>(m), std::vector<Variant>(3));
  for (int g = 0; g < groups; ++g) {
    for (int i = 0; i < m; ++i) {
      const int index = g * m + i;
      std::vector<Variant>& p = out[static_cast<size_t>(index)];
      if (n == 2) {
        p[0] = Variant(i);
        p[1] = v(0, i);
        p[2] = v(1, i);
      } else if (n == 3) {
        p[0] = v(0, i);
        p[1] = v(1, i);
        p[2] = v(2, i);
      } else if (n % 3 == 0) {
        p[0] = v(3 * g, i);
        p[1] = v(3 * g + 1, i);
        p[2] = v(3 * g + 2, i);
      } else if (n % 2 == 0) {
        p[0] = Variant(index);
        p[1] = v(2 * g, i);
        p[2] = v(2 * g + 1, i);
      } else {
        p[0] = v(0, i);
        p[1] = v(2 * g + 1, i);
        p[2] = v(2 * g + 2, i);
      }
    }
  }
}

void TVRXChartData::SaveStateToXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartData::LoadStateFromXML(const IVRXXmlNode& /*node*/, const std::string& /*suffix*/) {}

void TVRXChartData::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TVRXChartData*>(source)) {
    SetTableSize(GetColCount(), GetRowCount());
    highest_ = other->highest_;
    lowest_ = other->lowest_;
    valuesType_ = other->valuesType_;
    valIndicator_ = other->valIndicator_;
    ownerComponent_ = other->ownerComponent_;
    seriesColl_ = other->seriesColl_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

TVRXChartDataRow::TVRXChartDataRow(const TVRXChartData& data, int row) : data_(&data), row_(row) {
  const TVRXChartSeriesColl* coll = data.SeriesColl();
  if (coll == nullptr || coll->Count() == 0) return;
  if (row >= 0 && row < coll->Count()) {
    values_ = XListsOf(coll->Items(row)->Series()).values;
    if (values_ != nullptr) {
      count_ = values_->GetCount();
      // The plain list's GetValues hands out its stored cell (blank text as 0, which Cell
      // does too): read in place instead of making each variant.
      if (typeid(*values_) == typeid(TVRXChartValues)) memory_ = static_cast<const TVRXChartValues*>(values_);
    }
  }
  labels_ = XListsOf(coll->Items(0)->Series()).labels;
}

// CellValue of a stored cell; doubles and blanks are told apart without a variant.
inline double TVRXChartDataRow::Cell(size_t col) const {
  if (memory_->HoldsDouble(col)) return memory_->StoredDouble(col);
  if (memory_->StoredIsBlank(col)) return 0.0;
  return memory_->StoredAt(col).ToDouble();
}

double TVRXChartDataRow::Value(int col) const {
  if (values_ == nullptr || col < 0 || col >= count_) return data_->GetTableValue(col, row_);
  if (memory_ != nullptr) return Cell(static_cast<size_t>(col));
  return CellValue(values_->GetValues(col));
}

void TVRXChartDataRow::Values(int count, double* out) const {
  int c = 0;
  if (memory_ != nullptr && count > 0) {
    c = std::min(count, count_);
    memory_->StoredNumbers(0, static_cast<size_t>(c), out);
  }
  for (; c < count; ++c) out[c] = Value(c);
}

std::string TVRXChartDataRow::Name(int col) const {
  if (labels_ == nullptr || col < 0 || col >= labels_->GetCount()) return data_->GetColumnsNames(col);
  if (cols_ < 0) cols_ = data_->GetColCount();
  if (col >= cols_) return " ";
  return labels_->GetValues(col).ToString();
}

}  // namespace vrx
