/*
 * Orders and names typed chart values and gives value lists their shared writing and repaint
 * rules; storage is left to a descendant. The writes here go through the virtual SetValues and
 * SetCount, and those end in RefreshParentCharts, which either tells the charts at once or, while
 * refreshHold_ is above zero, only sets refreshPending_. Code that raises the hold must lower it
 * on every way out, errors included, or the charts stay silent. Holds nest: an inner one leaves
 * the pending mark for the outermost to deliver.
 */
#include "data/VRXChartValuesBase.h"

#include <algorithm>
#include <climits>
#include <string>

#include "chartbase/VRXChartObserver.h"
#include "framework/controls/Controls.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartValueType, "cvtNumber", "cvtMoney", "cvtDate", "cvtLabel", "cvtUnknown");

// The published properties come before the defined "FValues", so Count and ValueType are
// in place when the values are read with the kind they call for.
VRX_PUBLISHED(TVRXChartValuesBase, TPersistent) {
  using T = TVRXChartValuesBase;
  p.Prop("Name", &T::GetName, &T::SetName, "");
  p.Prop("Caption", &T::Caption, &T::SetCaption, "");
  p.Prop("Count", &T::GetCount, &T::SetCount, 0);
  p.Prop("ValueType", &T::GetValueType, &T::SetValueType, cvtNumber);
}

std::string ChartValueTypeToStr(TVRXChartValueType type) {
  switch (type) {
    case cvtNumber:
      return "Number";
    case cvtMoney:
      return "Money";
    case cvtDate:
      return "Date(time)";
    case cvtLabel:
      return "Label";
    default:
      return "Custom";
  }
}

TVRXChartValueType StrToChartValueType(const std::string& text) {
  if (text == "Number") return cvtNumber;
  if (text == "Money") return cvtMoney;
  if (text == "Date(time)") return cvtDate;
  if (text == "Label") return cvtLabel;
  return cvtUnknown;
}

bool ChartValueTextIsBlank(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return true;
  if (const std::string* s = value.StringPtr()) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // blanks. An empty string passes too, since all_of is true of an empty range.
    return std::all_of(s->begin(), s->end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  }
  // Numbers, date-times and booleans always have some text.
  return false;
}

Variant ChartValueFillDefault(TVRXChartValueType type) {
  switch (type) {
    case cvtNumber:
    case cvtMoney:
      return Variant(0);
    case cvtLabel:
      // Not an empty variant, so the fill in SetCount later stops at it, yet it still counts as
      // blank in comparisons.
      return Variant(" ");
    default:
      // Null rather than empty: IsEmpty is what SetCount tests, and a filled place must no longer
      // pass it.
      return Variant::Null();
  }
}

namespace {

int Sign(int c) { return c > 0 ? 1 : (c < 0 ? -1 : 0); }

std::string TextOf(const Variant& v) {
  if (const std::string* s = v.StringPtr()) return *s;
  return v.ToString();
}

}  // namespace

// A result of 0 does not carry over from pair to pair: 1 and 2 both equal a blank, yet 1 orders
// before 2.
int CompareTypedChartValues(const Variant& a, const Variant& b, TVRXChartValueType type) {
  if (a.IsEmpty() || b.IsEmpty()) return 0;
  if (ChartValueTextIsBlank(a) || ChartValueTextIsBlank(b)) return 0;
  switch (type) {
    case cvtNumber:
    case cvtMoney: {
      // The common case of the extreme scans, doubles and integers, without the general
      // comparison (same answer: both are plain numbers, NaN is unordered).
      const TVarType ta = a.VarType(), tb = b.VarType();
      if ((ta == varDouble || ta == varInteger) && (tb == varDouble || tb == varInteger)) {
        const double da = a.ToDouble(), db = b.ToDouble();
        if (da > db) return 1;
        if (da < db) return -1;
        return 0;
      }
      // An unordered result is neither above nor below zero, so it falls through to 0.
      const std::partial_ordering c = Compare(a, b);
      if (c > 0) return 1;
      if (c < 0) return -1;
      return 0;
    }
    case cvtDate: {
      // Through the text, as the value would be typed in: a date-time variant goes out and
      // back with the current format settings; text that is no date-time throws EConvertError.
      const double da = StrToDateTime(TextOf(a)).Value();
      const double db = StrToDateTime(TextOf(b)).Value();
      if (da > db) return 1;
      if (da < db) return -1;
      return 0;
    }
    case cvtLabel: {
      // Two strings are compared in place; if either is something else, both go through TextOf,
      // which copies.
      if (const std::string* sa = a.StringPtr()) {
        if (const std::string* sb = b.StringPtr()) return Sign(CompareStr(*sa, *sb));
      }
      return Sign(CompareStr(TextOf(a), TextOf(b)));
    }
    default:
      return 0;
  }
}

TVRXChartValuesBase::TVRXChartValuesBase(TPersistent* owner) : TVRXChartPersistent(owner) {}

TVRXChartValuesBase::~TVRXChartValuesBase() = default;

Variant TVRXChartValuesBase::GetValues(int /*index*/) const {
  const TVRXChartValueType t = GetValueType();
  if (t == cvtNumber || t == cvtMoney) return Variant(0);
  return Variant();
}

void TVRXChartValuesBase::SetValues(int /*index*/, const Variant& /*value*/) { RefreshParentCharts(); }

template <class Values>
void TVRXChartValuesBase::SetEach(Values values) {
  // Tested before the narrowing below, which could otherwise turn a huge size into a wrong or
  // negative count.
  if (values.size() > static_cast<size_t>(INT_MAX))
    throw EOutOfResources("a value list cannot hold " + std::to_string(values.size()) + " values");
  const int n = static_cast<int>(values.size());
  ++refreshHold_;
  try {
    for (int i = 0; i < n; ++i) SetValues(i, Variant(values[static_cast<size_t>(i)]));
    // Writing grows a short list, so this mostly cuts: 3 values given to a list of 5 leave Count
    // at 5 until here.
    if (GetCount() != n) SetCount(n);
  } catch (...) {
    // What was written before the failure is on the list: the charts hear of it.
    --refreshHold_;
    if (refreshHold_ == 0 && refreshPending_) {
      refreshPending_ = false;
      RefreshParentCharts();
    }
    throw;
  }
  --refreshHold_;
  // Clearing the mark loses nothing under an outer hold, because the call below then sets it
  // again.
  refreshPending_ = false;
  RefreshParentCharts();
}

void TVRXChartValuesBase::SetValues(std::span<const double> values) { SetEach(values); }

void TVRXChartValuesBase::SetValues(std::span<const Variant> values) { SetEach(values); }

void TVRXChartValuesBase::Append(std::span<const Variant> values, int keep) {
  const int64_t count = GetCount();
  // Summed in 64 bits, so a full list plus a large span cannot overflow an int.
  const int64_t total = count + static_cast<int64_t>(values.size());
  // With 5 values held, 3 added and keep 4, total is 8 and drop 4: the old value at index 4 stays,
  // followed by the 3 new ones.
  const int64_t drop = keep > 0 && total > keep ? total - keep : 0;
  std::vector<Variant> kept;
  kept.reserve(static_cast<size_t>(total - drop));
  for (int64_t i = drop; i < count; ++i) kept.push_back(GetValues(static_cast<int>(i)));
  // When drop exceeds the old count, the oldest new values go as well: 2 held, 5 added and keep 3
  // give drop 4, so the first 2 new ones are skipped.
  for (size_t j = drop > count ? static_cast<size_t>(drop - count) : 0; j < values.size(); ++j) kept.push_back(values[j]);
  SetValues(std::span<const Variant>(kept));
}

void TVRXChartValuesBase::ReleaseTogether(std::span<TVRXChartValuesBase* const> lists) {
  std::vector<IVRXChartObserver*> charts;
  for (TVRXChartValuesBase* l : lists) {
    --l->refreshHold_;
    // A list still held elsewhere keeps its mark for that holder. This also covers a list given
    // twice, which was held twice and is released on its second turn.
    if (l->refreshHold_ > 0 || !l->refreshPending_) continue;
    l->refreshPending_ = false;
    for (IVRXChartObserver* c : l->parentCharts_)
      if (std::find(charts.begin(), charts.end(), c) == charts.end()) charts.push_back(c);
  }
  // Told only after every hold is released, so a chart that reacts by changing one of these lists
  // is not silenced by this group's hold.
  for (IVRXChartObserver* c : charts) c->DataChanged();
}

void TVRXChartValuesBase::SetCount(int /*value*/) {
  // The descendant has already resized; fill its trailing empty places, last first.
  ++refreshHold_;
  try {
    const Variant fill = ChartValueFillDefault(GetValueType());
    for (int i = GetCount() - 1; i >= 0; --i) {
      // Growing from 2 written values to 5 fills 4, 3 and 2, then stops at 1. Empty places further
      // down, below a written one, stay empty.
      if (!GetValues(i).IsEmpty()) break;
      SetValues(i, fill);
    }
  } catch (...) {
    --refreshHold_;
    refreshPending_ = false;
    throw;
  }
  --refreshHold_;
  // If nothing was filled, nothing is pending and no chart is told from here; a resize that only
  // cuts needs its own notice.
  if (refreshHold_ == 0 && refreshPending_) {
    refreshPending_ = false;
    RefreshParentCharts();
  }
}

void TVRXChartValuesBase::SetValueType(TVRXChartValueType /*value*/) { RefreshParentCharts(); }

void TVRXChartValuesBase::AddParentChart(TControl* control) {
  IVRXChartObserver* chart = ChartObserverOf(control);
  if (chart == nullptr || !chart->ShowsData()) return;
  if (std::find(parentCharts_.begin(), parentCharts_.end(), chart) != parentCharts_.end()) return;
  parentCharts_.push_back(chart);
}

// Unlike AddParentChart this does not ask ShowsData, so a chart that no longer shows data can
// still be taken off. One erase is enough, as adding refuses duplicates.
void TVRXChartValuesBase::RemoveParentChart(TControl* control) {
  IVRXChartObserver* chart = ChartObserverOf(control);
  if (chart == nullptr) return;
  auto it = std::find(parentCharts_.begin(), parentCharts_.end(), chart);
  if (it != parentCharts_.end()) parentCharts_.erase(it);
}

void TVRXChartValuesBase::RefreshParentCharts() {
  if (refreshHold_ > 0) {
    refreshPending_ = true;
    return;
  }
  // By index: a repaint may (in principle) change the list under us.
  for (size_t i = 0; i < parentCharts_.size(); ++i) {
    parentCharts_[i]->DataChanged();
  }
}

}  // namespace vrx
