#pragma once
// The collection of named value lists a series holds: one list per item, made from the
// value-list class the collection was given; every change repaints the series' charts.
#include <cstdint>
#include <memory>
#include <string>

#include "data/VRXChartValuesBase.h"
#include "framework/classes/VRXBase.h"

namespace vrx {

class TComponent;

// How a series stores its lists; only cvtMemory (TVRXChartValues) exists.
enum TVRXChartValuesType : uint8_t { cvtMemory, cvtDB, cvtXML };

// One named value list of a series.
class TVRXChartValuesCollectionItem : public TCollectionItem {
 public:
  // Inside a TVRXChartValuesColl the item makes its list from the collection's value-list
  // class, owned by the collection's owner (the series); elsewhere it has no list.
  explicit TVRXChartValuesCollectionItem(TCollection* collection);
  ~TVRXChartValuesCollectionItem() override;

  // The owned list, or nullptr.
  TVRXChartValuesBase* ChartValues() const { return values_.get(); }
  // Copies into the owned list: value lists define no copy, so this fails with the
  // framework's assignment error.
  void SetChartValues(const TVRXChartValuesBase* value);

 private:
  std::unique_ptr<TVRXChartValuesBase> values_;
};

// A series' value lists, found by name ("X Values", "X Labels").
class TVRXChartValuesColl : public TVRXCollection {
 public:
  // `owner` is the series (or null); `valuesClass` makes the list of each new item.
  TVRXChartValuesColl(TComponent* owner, TVRXObjectClass valuesClass);

  TVRXObjectClass ValuesClass() const { return valuesClass_; }

  TVRXChartValuesCollectionItem* Items(int index) const {
    return static_cast<TVRXChartValuesCollectionItem*>(TCollection::Items(index));
  }
  TVRXChartValuesCollectionItem* GetItem(int index) const { return Items(index); }
  // The framework's item copy (fails: items define none), then RefreshParentChart.
  void SetItem(int index, const TVRXChartValuesCollectionItem* item);

  // The first item whose list is named exactly `name` (case-sensitive); nullptr for none.
  TVRXChartValuesCollectionItem* GetItemByName(const std::string& name) const;
  int ItemIndexByName(const std::string& name) const;
  bool Contains(const std::string& name) const { return ItemIndexByName(name) >= 0; }
  // The list of that name, or nullptr (a shortcut of GetItemByName()->ChartValues()).
  TVRXChartValuesBase* ValuesByName(const std::string& name) const;
  // The framework's item copy into the item of that name (fails like SetItem); nothing when
  // there is none.
  void SetItemByName(const std::string& name, const TVRXChartValuesCollectionItem* item);

  // The largest Count among the lists; 0 for none.
  int GetNumberOfValues() const;
  // Sets every list's Count; afterwards each of the series' charts gets its loading-data flag
  // back as it was, which repaints those not loading data.
  void SetNumberOfValues(int value);

  // The framework's add, then RefreshParentChart.
  TVRXChartValuesCollectionItem* Add();
  // The framework's delete, then RefreshParentChart.
  void Delete(int index);

  TVRXChartValuesType ChartValuesType() const { return chartValuesType_; }
  // Stores the kind only (nothing else is implemented), then RefreshParentChart.
  void SetChartValuesType(TVRXChartValuesType value);

  // Repaints the series' charts when the owner is a series.
  void RefreshParentChart();

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TVRXObjectClass valuesClass_;
  TVRXChartValuesType chartValuesType_ = cvtMemory;
};

}  // namespace vrx
