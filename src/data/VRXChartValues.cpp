/*
 * Stores a list of variants compactly and hands them out according to the list's value type. Two
 * parallel arrays hold eight payload bytes and one kind byte per place; a string too long for the
 * payload lives in a side table, and the payload is its slot number there. Store encodes a value
 * and StoredAt decodes it, while Resize keeps both arrays equally long and returns the slots of
 * places it cuts off. The public setters go through these and then repaint the charts; streaming
 * reads and writes items in the form the value type asks for.
 */
#include "data/VRXChartValues.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "framework/core/Exceptions.h"
#include "framework/streaming/Filer.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartValues, TVRXChartValuesBase) {}

namespace {

// Written by WriteValues and recognised by ReadValues, so changing it would make existing streams
// unreadable.
constexpr const char* kNullItem = "Null";

[[noreturn]] void CannotHold(size_t size) {
  throw EOutOfResources("a value list cannot hold " + std::to_string(size) + " values");
}

void CheckSize(size_t size) {
  if (size > static_cast<size_t>(TVRXChartValues::kMaxCount))
    throw EOutOfResources("a value list holds at most " + std::to_string(TVRXChartValues::kMaxCount) +
                          " values, not " + std::to_string(size));
}

// The cast matters where plain char is signed: bytes from 0x80 up, as in UTF-8 text, would be
// negative there and pass for blanks.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

TVRXChartValues::TVRXChartValues(TPersistent* owner) : TVRXChartValuesBase(owner) {}

TVRXChartValues::~TVRXChartValues() = default;

void TVRXChartValues::Resize(size_t size) {
  CheckSize(size);
  const size_t old = kinds_.size();
  if (size == old) return;
  if (size < old && !longStrings_.empty()) {
    // Must run before the arrays shrink, while the places to be cut still name their slots.
    for (size_t i = size; i < old; ++i) {
      if (kinds_[i] == kLongString) ReleaseLongString(i);
    }
  }
  try {
    payload_.resize(size, 0);
    try {
      kinds_.resize(size, kEmpty);
    } catch (...) {
      // Cutting the first array back needs no memory, so this cannot fail in its turn.
      payload_.resize(old);  // both arrays keep the list's length
      throw;
    }
  } catch (const std::bad_alloc&) {
    CannotHold(size);
  } catch (const std::length_error&) {
    CannotHold(size);
  }
}

void TVRXChartValues::ReleaseLongString(size_t index) {
  const auto slot = static_cast<uint32_t>(payload_[index]);
  freeLongStrings_.push_back(slot);  // first: should it fail, the place is as it was
  // Swapping with a fresh string frees the buffer, which clear() could keep. The slot itself stays
  // in the table, because removing it would shift the slot numbers other places hold.
  std::string().swap(longStrings_[slot]);
  kinds_[index] = kEmpty;
}

// Encodes one value into an existing place; the caller has sized the list and does the repainting.
inline void TVRXChartValues::Store(size_t index, const Variant& value) {
  uint64_t payload = 0;
  Kind kind;
  if (const double* d = value.DoublePtr()) {
    payload = std::bit_cast<uint64_t>(*d);
    kind = kDouble;
  } else if (const std::string* s = value.StringPtr()) {
    if (s->size() <= kShortMax) {
      std::memcpy(&payload, s->data(), s->size());
      // The length is carried by the kind: a string of n bytes gets kShortString + n, so an empty
      // one is kShortString itself. The unused payload bytes stay zero.
      kind = static_cast<Kind>(kShortString + s->size());
    } else {
      // Reserve the free place before releasing the old one: a failure leaves the cell as it was.
      uint32_t slot;
      if (!freeLongStrings_.empty()) {
        slot = freeLongStrings_.back();
        // The copy comes before the pop, so if copying runs out of memory the slot is still listed
        // as free.
        longStrings_[slot] = *s;
        freeLongStrings_.pop_back();
      } else {
        // Slot numbers are kept as 32-bit values in the free list, so the table may not outgrow
        // them.
        if (longStrings_.size() >= UINT32_MAX) CannotHold(longStrings_.size() + 1);
        longStrings_.push_back(*s);
        slot = static_cast<uint32_t>(longStrings_.size() - 1);
      }
      // Replacing one long string by another moves the place to a new slot. If it held slot 0 of a
      // one-slot table, the new text goes to slot 1, and slot 0 becomes free for the next long
      // string.
      if (kinds_[index] == kLongString) ReleaseLongString(index);
      payload_[index] = slot;
      kinds_[index] = kLongString;
      return;
    }
  } else {
    switch (value.VarType()) {
      case varEmpty:
        kind = kEmpty;
        break;
      case varNull:
        kind = kNull;
        break;
      case varBoolean:
        payload = value.ToBoolean() ? 1 : 0;
        kind = kBool;
        break;
      case varInteger:
        // Going through the unsigned type keeps the upper half clear: -1 is stored as
        // 0x00000000FFFFFFFF, and StoredAt narrows it back to -1.
        payload = static_cast<uint32_t>(value.ToInteger());
        kind = kInt32;
        break;
      case varInt64:
        payload = static_cast<uint64_t>(value.ToInt64());
        kind = kInt64;
        break;
      case varCurrency:
        payload = static_cast<uint64_t>(value.ToCurrency().Raw());
        kind = kCurrency;
        break;
      case varDate:
        payload = std::bit_cast<uint64_t>(value.ToDateTime().Value());
        kind = kDate;
        break;
      default:
        throw EVariantError("a value list cannot hold a variant of type " + VarTypeName(value.VarType()));
    }
  }
  // Reached only when payload and kind are settled, so an unsupported variant type has thrown by
  // now with the place untouched.
  if (kinds_[index] == kLongString) ReleaseLongString(index);
  payload_[index] = payload;
  kinds_[index] = kind;
}

// The inverse of Store; the index is not checked here.
Variant TVRXChartValues::StoredAt(size_t index) const {
  const uint64_t p = payload_[index];
  const uint8_t kind = kinds_[index];
  switch (kind) {
    case kEmpty:
      return Variant();
    case kNull:
      return Variant::Null();
    case kBool:
      return Variant(p != 0);
    case kInt32:
      return Variant(static_cast<int32_t>(static_cast<uint32_t>(p)));
    case kInt64:
      return Variant(static_cast<int64_t>(p));
    case kDouble:
      return Variant(std::bit_cast<double>(p));
    case kCurrency:
      return Variant(Currency::FromRaw(static_cast<int64_t>(p)));
    case kDate:
      return Variant(TDateTime(std::bit_cast<double>(p)));
    case kLongString:
      return Variant(longStrings_[static_cast<size_t>(p)]);
    // Kinds from kShortString up encode a length, recovered by subtraction; the cap keeps it
    // within the local buffer.
    default: {
      char bytes[kShortMax];
      std::memcpy(bytes, &p, kShortMax);
      return Variant(std::string(bytes, std::min<size_t>(kind - kShortString, kShortMax)));
    }
  }
}

// Blank means empty, Null, or a string with nothing above the space character, the empty string
// included. A stored number 0 is not blank.
bool TVRXChartValues::StoredIsBlank(size_t index) const {
  const uint8_t kind = kinds_[index];
  if (kind == kEmpty || kind == kNull) return true;
  if (kind == kLongString) {
    const std::string& s = longStrings_[static_cast<size_t>(payload_[index])];
    return std::all_of(s.begin(), s.end(), IsBlankByte);
  }
  if (kind >= kShortString) {
    char bytes[kShortMax];
    std::memcpy(bytes, &payload_[index], kShortMax);
    return std::all_of(bytes, bytes + std::min<size_t>(kind - kShortString, kShortMax), IsBlankByte);
  }
  // Numbers, date-times and booleans always have some text.
  return false;
}

// Copies a range that must lie inside the list. Doubles are taken straight from the payload
// without building a variant; blanks become 0.0 and other values are converted.
void TVRXChartValues::StoredNumbers(size_t first, size_t count, double* out) const {
  const uint8_t* kinds = kinds_.data() + first;
  const uint64_t* payload = payload_.data() + first;
  for (size_t i = 0; i < count; ++i) {
    if (kinds[i] == kDouble) {
      out[i] = std::bit_cast<double>(payload[i]);
    } else {
      out[i] = StoredIsBlank(first + i) ? 0.0 : StoredAt(first + i).ToDouble();
    }
  }
}

size_t TVRXChartValues::StorageBytes() const {
  size_t bytes = payload_.capacity() * sizeof(uint64_t) + kinds_.capacity() +
                 longStrings_.capacity() * sizeof(std::string) + freeLongStrings_.capacity() * sizeof(uint32_t);
  // The capacity of an empty string is what fits inside the object itself, so only strings above
  // it are charged for a separate buffer, plus one byte for the terminator.
  const size_t inline_capacity = std::string().capacity();
  for (const std::string& s : longStrings_) {
    if (s.capacity() > inline_capacity) bytes += s.capacity() + 1;  // a buffer of its own
  }
  return bytes;
}

// In a number or money list, blanks and indexes outside the list both read as 0: with three
// values, index 5 gives 0. Outside a label list the answer is an empty string, and for the
// remaining types Null.
Variant TVRXChartValues::GetValues(int index) const {
  const bool numeric = valueType_ == cvtNumber || valueType_ == cvtMoney;
  if (index >= 0 && index < GetCount()) {
    const auto i = static_cast<size_t>(index);
    if (kinds_[i] == kDouble) return Variant(StoredDouble(i));
    if (numeric && StoredIsBlank(i)) return Variant(0);
    return StoredAt(i);
  }
  if (numeric) return Variant(0);
  if (valueType_ == cvtLabel) return Variant("");
  return Variant::Null();
}

void TVRXChartValues::SetValues(int index, const Variant& value) {
  if (index < 0) return;
  const size_t i = static_cast<size_t>(index);
  // Writing past the end grows the list and leaves the gap empty: index 5 in a list of two gives
  // six places, with 2 to 4 empty.
  if (i >= kinds_.size()) Resize(i + 1);
  Store(i, value);
  RefreshParentCharts();
}

void TVRXChartValues::SetValues(std::span<const double> values) {
  const size_t n = values.size();
  Resize(n);  // the only step that can fail, and it leaves the list as it was
  if (n > 0) {
    // A double's payload is its own bit pattern, so the whole block can be copied at once.
    std::memcpy(payload_.data(), values.data(), n * sizeof(double));
    std::fill(kinds_.begin(), kinds_.end(), static_cast<uint8_t>(kDouble));
  }
  // Every place now holds a double: no long string is left.
  longStrings_.clear();
  // Has to go together with the table: a slot number left here would be handed out by Store and
  // point past the emptied table.
  freeLongStrings_.clear();
  RefreshParentCharts();
}

void TVRXChartValues::SetValues(std::span<const Variant> values) {
  const size_t n = values.size();
  Resize(n);
  try {
    for (size_t i = 0; i < n; ++i) Store(i, values[i]);
  } catch (...) {
    RefreshParentCharts();  // for the values written before the failure
    throw;
  }
  RefreshParentCharts();
}

// Adds values at the end and, for a positive keep, leaves only the last keep of them. With 2 old
// values, 10 new ones and keep 4, drop is 8: both old values go (dropOld 2) and 6 new ones are
// never stored (skip 6). The list grows to 6 for a moment, then loses its first 2 and ends with 4.
void TVRXChartValues::Append(std::span<const Variant> values, int keep) {
  const size_t count = kinds_.size(), n = values.size();
  const size_t total = count + n;
  const size_t drop = keep > 0 && total > static_cast<size_t>(keep) ? total - static_cast<size_t>(keep) : 0;
  const size_t dropOld = std::min(drop, count);
  const size_t skip = drop - dropOld;  // new values that would leave the window at once
  Resize(total - skip);  // the only step that can fail, and it leaves the list as it was
  for (size_t j = skip; j < n; ++j) Store(count + j - skip, values[j]);
  if (dropOld > 0) {
    if (!longStrings_.empty()) {
      // Erasing the places alone would lose their slot numbers, and the slots could never be
      // reused.
      for (size_t i = 0; i < dropOld; ++i)
        if (kinds_[i] == kLongString) ReleaseLongString(i);
    }
    // A long string's payload is its index in the side table, which moving keeps.
    payload_.erase(payload_.begin(), payload_.begin() + static_cast<std::ptrdiff_t>(dropOld));
    kinds_.erase(kinds_.begin(), kinds_.begin() + static_cast<std::ptrdiff_t>(dropOld));
  }
  RefreshParentCharts();
}

void TVRXChartValues::SetCount(int value) {
  Resize(value > 0 ? static_cast<size_t>(value) : 0);
  // The base's trailing fill, without a call per place: a number or money list reads every
  // place as something (blank as 0), so only the other kinds fill their trailing empty places
  // with the kind's default, and one repaint follows when any was filled.
  if (valueType_ == cvtNumber || valueType_ == cvtMoney) return;
  const Variant fill = ChartValueFillDefault(valueType_);
  // Ends at the first of the trailing empty places; empty ones further forward stay. In a label
  // list holding text, empty, text, SetCount(5) fills places 3 and 4 and leaves place 1 empty.
  size_t i = kinds_.size();
  while (i > 0 && kinds_[i - 1] == kEmpty) --i;
  if (i == kinds_.size()) return;
  // One place is encoded and its raw payload and kind are copied to the rest. This relies on the
  // default not being a long string, since two places must not share a slot.
  Store(i, fill);
  std::fill(payload_.begin() + static_cast<std::ptrdiff_t>(i) + 1, payload_.end(), payload_[i]);
  std::fill(kinds_.begin() + static_cast<std::ptrdiff_t>(i) + 1, kinds_.end(), kinds_[i]);
  RefreshParentCharts();
}

void TVRXChartValues::SetValueType(TVRXChartValueType value) {
  // The stored values are not converted; only their reading changes. A blank text, returned as it
  // is by a label list, reads as 0 once the type is cvtNumber.
  valueType_ = value;
  RefreshParentCharts();
}

void TVRXChartValues::DefineProperties(TFiler* filer) {
  TVRXChartValuesBase::DefineProperties(filer);
  // The last argument says whether there is anything to write, so an empty list leaves no
  // "FValues" in the stream.
  filer->DefineProperty(
      "FValues", [this](TReader& r) { ReadValues(r); }, [this](TWriter& w) { WriteValues(w); },
      !kinds_.empty());
}

// The form of each item follows the value type, not the stored kind. ReadValues chooses by the
// type as well, so the type must be in place before the items are read.
void TVRXChartValues::WriteValues(TWriter& w) const {
  w.WriteListBegin();
  for (size_t i = 0; i < kinds_.size(); ++i) {
    const bool null = kinds_[i] == kNull;
    switch (valueType_) {
      case cvtNumber:
        if (null) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteFloat(HoldsDouble(i) ? StoredDouble(i) : StoredAt(i).ToDouble());
        }
        break;
      case cvtMoney:
        if (null) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteCurrency(StoredAt(i).ToCurrency());
        }
        break;
      case cvtDate:
        if (null) {
          w.WriteIdent(kNullItem);
        } else {
          w.WriteDate(StoredAt(i).ToDateTime());
        }
        break;
      default:
        w.WriteString(StoredAt(i).ToString());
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
    // In label and unknown lists an item is always a string, so the identifier for Null is looked
    // for in the other types only.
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
    // Also cuts a longer list: with five old values and two items in the stream, the first item
    // shrinks the list to one place and the second grows it to two.
    Resize(i + 1);
    Store(i, v);
    ++i;
  }
  r.ReadListEnd();
}

}  // namespace vrx
