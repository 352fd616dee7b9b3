#pragma once
// The in-memory value list: a dynamic array of variants of one declared kind, stored in form
// streams as the defined property "FValues" with float, currency, date or string items.
#include <vector>

#include "data/VRXChartValuesBase.h"

namespace vrx {

class TReader;
class TWriter;

class TVRXChartValues : public TVRXChartValuesBase {
 public:
  explicit TVRXChartValues(TPersistent* owner);

  // The most values a list holds (about 2.7 GB of variants): a larger Count or index, as a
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
  int GetCount() const override { return static_cast<int>(values_.size()); }
  // Resizes (a negative count empties the list), then the base's trailing fill.
  void SetCount(int value) override;
  TVRXChartValueType GetValueType() const override { return valueType_; }
  // Stores the kind, then repaints; stored values stay as they are.
  void SetValueType(TVRXChartValueType value) override;

  // "FValues": one list with an item per value, typed by the declared kind. A null value of
  // a number, money or date list is written as the identifier Null (those items have no
  // null) and read back as null, so a date list grown by SetCount can still be saved.
  void DefineProperties(TFiler* filer) override;

  // The stored values (for reading without copies).
  const std::vector<Variant>& Values() const { return values_; }

 private:
  void ReadValues(TReader& reader);
  void WriteValues(TWriter& writer) const;

  std::vector<Variant> values_;
  TVRXChartValueType valueType_ = cvtNumber;
};

}  // namespace vrx
