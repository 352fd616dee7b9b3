/*
 * Holds one list's values in memory and moves them to and from form streams. SetValues, SetCount
 * and ReadValues all size the array through Resize, so an oversized list fails the same way from
 * each. valueType_ decides the defaults and picks the item format in both stream directions, so it
 * must be set before the items are read.
 */
#include "data/VRXChartValues.h"

#include <new>
#include <stdexcept>
#include <string>

#include "framework/core/Exceptions.h"
#include "framework/streaming/Filer.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartValues, TVRXChartValuesBase) {}

namespace {

constexpr const char* kNullItem = "Null";

void Resize(std::vector<Variant>& values, size_t size) {
  // Tested before any allocation; exactly kMaxCount (67108864) values still pass.
  if (size > static_cast<size_t>(TVRXChartValues::kMaxCount))
    throw EOutOfResources("a value list holds at most " + std::to_string(TVRXChartValues::kMaxCount) +
                          " values, not " + std::to_string(size));
  try {
    values.resize(size);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("a value list cannot hold " + std::to_string(size) + " values");
  } catch (const std::length_error&) {
    throw EOutOfResources("a value list cannot hold " + std::to_string(size) + " values");
  }
}

}  // namespace

TVRXChartValues::TVRXChartValues(TPersistent* owner) : TVRXChartValuesBase(owner) {}

Variant TVRXChartValues::GetValues(int index) const {
  const bool numeric = valueType_ == cvtNumber || valueType_ == cvtMoney;
  if (index >= 0 && index < GetCount()) {
    const Variant& v = values_[static_cast<size_t>(index)];
    // Only the returned copy becomes 0: values_ keeps the blank, which Values() and WriteValues
    // still see.
    if (numeric && ChartValueTextIsBlank(v)) return Variant(0);
    return v;
  }
  if (numeric) return Variant(0);
  if (valueType_ == cvtLabel) return Variant("");
  return Variant::Null();
}

void TVRXChartValues::SetValues(int index, const Variant& value) {
  if (index < 0) return;
  const size_t i = static_cast<size_t>(index);
  // Writing index 5 into a list of 2 resizes it to 6 and leaves places 2 to 4 empty, since no fill
  // runs here.
  if (i >= values_.size()) Resize(values_, i + 1);
  values_[i] = value;
  RefreshParentCharts();
}

void TVRXChartValues::SetCount(int value) {
  Resize(values_, value > 0 ? static_cast<size_t>(value) : 0);
  // The base fill asks GetValues from the last index down: a label list of 2 written places grown
  // to 5 gets blanks at 4, 3 and 2. In number and money lists GetValues already answers 0 for an
  // empty place, so the fill stops at once and the new places stay empty in values_.
  TVRXChartValuesBase::SetCount(value);
}

void TVRXChartValues::SetValueType(TVRXChartValueType value) {
  valueType_ = value;
  RefreshParentCharts();
}

void TVRXChartValues::DefineProperties(TFiler* filer) {
  TVRXChartValuesBase::DefineProperties(filer);
  filer->DefineProperty(
      "FValues", [this](TReader& r) { ReadValues(r); }, [this](TWriter& w) { WriteValues(w); },
      !values_.empty());
}

void TVRXChartValues::WriteValues(TWriter& w) const {
  w.WriteListBegin();
  for (const Variant& v : values_) {
    switch (valueType_) {
      case cvtNumber:
        if (v.IsNull()) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteFloat(v.ToDouble());
        }
        break;
      case cvtMoney:
        if (v.IsNull()) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteCurrency(v.ToCurrency());
        }
        break;
      case cvtDate:
        if (v.IsNull()) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteDate(v.ToDateTime());
        }
        break;
      // Label and unknown lists have no Null identifier: a null goes out as its text and comes
      // back as a string.
      default:
        w.WriteString(v.ToString());
        break;
    }
  }
  w.WriteListEnd();
}

void TVRXChartValues::ReadValues(TReader& r) {
  // Item i lands at index i and the list ends with exactly the items read; an empty list in
  // the stream leaves the values alone. No repaint while reading.
  r.ReadListBegin();
  size_t i = 0;
  while (!r.EndOfList()) {
    Variant v;
    if (valueType_ != cvtLabel && valueType_ != cvtUnknown && r.NextValue() == form::TValueKind::Ident) {
      const std::string ident = r.ReadIdent();
      if (ident != kNullItem)
        throw EReadError("'" + ident + "' is no value of a " + ChartValueTypeToStr(valueType_) + " list");
      v = Variant::Null();
    } else {
      switch (valueType_) {
        case cvtNumber:
          v = Variant(r.ReadFloat());
          break;
        case cvtMoney:
          v = Variant(r.ReadCurrency());
          break;
        case cvtDate:
          v = Variant(r.ReadDate());
          break;
        default:
          v = Variant(r.ReadString());
          break;
      }
    }
    // If Count was read as 5 before, the first item cuts the list to 1 and later items grow it
    // again, so nothing from the earlier fill survives.
    Resize(values_, i + 1);
    values_[i] = std::move(v);
    ++i;
  }
  r.ReadListEnd();
}

}  // namespace vrx
