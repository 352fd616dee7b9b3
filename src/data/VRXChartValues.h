#pragma once
// The in-memory value list: a dynamic array of variants of one declared kind, stored in form
// streams as the defined property "FValues" with float, currency, date or string items.
//
// The values are kept compact rather than as variants: eight payload bytes and one kind byte
// a value (a double, an integer, a currency, a date-time, or a string of up to eight bytes
// inside the payload), longer strings in a side table. Reading gives back the variant written,
// kind and bits alike.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/VRXChartValuesBase.h"

namespace vrx {

class TReader;
class TWriter;

// A value list in memory: numbers, money, dates or texts by index, with bulk writes.
class TVRXChartValues : public TVRXChartValuesBase {
 public:
  explicit TVRXChartValues(TPersistent* owner);
  ~TVRXChartValues() override;

  // The most values a list holds (about 600 MB of cells): a larger Count or index, as a
  // damaged form may give, throws EOutOfResources instead of exhausting the memory.
  static constexpr int kMaxCount = 1 << 26;

  // The kind's default (0 for numbers and money, "" for labels, null otherwise) outside
  // 0..Count-1; the stored value inside (an unwritten place reads empty), except that number
  // and money lists read blank text as 0.
  Variant GetValues(int index) const override;
  // A negative index is ignored. Writing beyond the end grows the list with empty places;
  // the value is stored as given (no conversion to the kind), then the parent charts repaint.
  // A list that cannot grow that far (kMaxCount) throws EOutOfResources and stays as it was.
  void SetValues(int index, const Variant& value) override;
  // The base's bulk writes (the list becomes exactly the values given, one repaint at the
  // end), without a call per value.
  void SetValues(std::span<const double> values) override;
  void SetValues(std::span<const Variant> values) override;
  // Stores the new values at the end and moves the kept ones to the front: no value is
  // converted and the charts hear of it once. A list that cannot grow that far throws
  // EOutOfResources and stays as it was.
  void Append(std::span<const Variant> values, int keep = 0) override;
  using TVRXChartValuesBase::Append;
  int GetCount() const override { return static_cast<int>(kinds_.size()); }
  // Resizes (a negative count empties the list), then the base's trailing fill.
  void SetCount(int value) override;
  TVRXChartValueType GetValueType() const override { return valueType_; }
  // Stores the kind, then repaints; stored values stay as they are.
  void SetValueType(TVRXChartValueType value) override;

  // "FValues": one list with an item per value, typed by the declared kind. A null value of
  // a number, money or date list is written as the identifier Null (those items have no
  // null) and read back as null, so a date list grown by SetCount can still be saved.
  void DefineProperties(TFiler* filer) override;

  // The stored values, each read back as the variant written (an unwritten place is empty).
  class ValueView {
   public:
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = Variant;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = Variant;
      iterator() = default;
      iterator(const TVRXChartValues* list, size_t index) : list_(list), index_(index) {}
      Variant operator*() const { return list_->StoredAt(index_); }
      iterator& operator++() {
        ++index_;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++index_;
        return before;
      }
      bool operator==(const iterator& other) const { return index_ == other.index_; }

     private:
      const TVRXChartValues* list_ = nullptr;
      size_t index_ = 0;
    };

    explicit ValueView(const TVRXChartValues* list) : list_(list) {}
    size_t size() const { return list_->kinds_.size(); }
    bool empty() const { return list_->kinds_.empty(); }
    Variant operator[](size_t index) const { return list_->StoredAt(index); }
    iterator begin() const { return iterator(list_, 0); }
    iterator end() const { return iterator(list_, size()); }

   private:
    const TVRXChartValues* list_;
  };
  ValueView Values() const { return ValueView(this); }

  // For scans over large tables without a variant per value: whether the value stored at
  // `index` (inside the list) is a double, and that double.
  bool HoldsDouble(size_t index) const { return kinds_[index] == kDouble; }
  double StoredDouble(size_t index) const { return std::bit_cast<double>(payload_[index]); }
  // Values first .. first + count - 1 (inside the list) as numbers into out[0 .. count - 1]:
  // a double as it is, blank text (and empty and null) as 0, anything else through the
  // variant's ToDouble (text that is no number throws EConvertError).
  void StoredNumbers(size_t first, size_t count, double* out) const;
  // The value stored at `index` (inside the list), as the variant written.
  Variant StoredAt(size_t index) const;
  // Whether the value stored at `index` (inside the list) reads as blank text
  // (ChartValueTextIsBlank), without making its variant.
  bool StoredIsBlank(size_t index) const;

  // Bytes the list's storage holds (capacity of its arrays and side table), for measuring.
  size_t StorageBytes() const;

 private:
  // What a cell holds; strings of up to eight bytes are kShortString + their length, inside
  // the payload.
  enum Kind : uint8_t {
    kEmpty,
    kNull,
    kBool,
    kInt32,
    kInt64,
    kDouble,
    kCurrency,
    kDate,
    kLongString,  // the payload is the index of the string in longStrings_
    kShortString,
  };
  static constexpr size_t kShortMax = 8;

  void Resize(size_t size);
  // Stores `value` at `index` (inside the list), releasing what the place held.
  void Store(size_t index, const Variant& value);
  // Frees the string of a kLongString place, which becomes empty.
  void ReleaseLongString(size_t index);
  void ReadValues(TReader& reader);
  void WriteValues(TWriter& writer) const;

  std::vector<uint64_t> payload_;  // the value's bits (a short string's bytes, a long one's index)
  std::vector<uint8_t> kinds_;   // a Kind per value; its size is the list's Count
  std::vector<std::string> longStrings_;  // strings longer than kShortMax, by payload index
  std::vector<uint32_t> freeLongStrings_;  // places of longStrings_ no value uses
  TVRXChartValueType valueType_ = cvtNumber;
};

}  // namespace vrx
