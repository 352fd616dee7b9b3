#pragma once
// Small classes of the streaming tests' own: every property kind, a collection, a custom list
// property with typed items, component references and events.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/classes/Collection.h"
#include "framework/classes/Component.h"
#include "framework/classes/Event.h"
#include "framework/core/Currency.h"
#include "framework/core/Exceptions.h"
#include "framework/core/DateTime.h"
#include "framework/core/Set.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Filer.h"

namespace vrx::streamtest {

enum TTestKind : uint8_t { tkNone, tkFirst, tkSecond };
enum TTestFlag : uint8_t { tfRed, tfGreen, tfBlue };
using TTestFlags = TSet<TTestFlag>;
// An event type of another signature than TNotifyEvent's.
using TTestValueEvent = std::function<void(TObject* sender, int value)>;

// A nested object with a nested object of its own.
class TTestLine : public TPersistent {
 public:
  TTestLine() : pen_(std::make_unique<TPen>()) {}
  TColor Color() const { return color_; }
  void SetColor(TColor v) { color_ = v; }
  int Width() const { return width_; }
  void SetWidth(int v) {
    if (v < 0) throw EConvertError("a width is never negative");
    width_ = v;
  }
  TPen* Pen() const { return pen_.get(); }
  TEvent<TNotifyEvent> OnChange;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  std::unique_ptr<TPen> pen_;
};

// A value list of the kind a chart series keeps: typed items under one custom property.
enum TTestValueKind : uint8_t { tvNumber, tvMoney, tvDate, tvLabel, tvMixed };
class TTestValues : public TPersistent {
 public:
  using Item = std::variant<double, Currency, TDateTime, std::string>;
  TTestValueKind Kind() const { return kind_; }
  void SetKind(TTestValueKind v) { kind_ = v; }
  std::vector<Item>& Items() { return items_; }
  const std::vector<Item>& Items() const { return items_; }
  // Raw bytes under a binary defined property.
  std::string& Blob() { return blob_; }
  void DefineProperties(TFiler* filer) override;

 private:
  std::string blob_;
  TTestValueKind kind_ = tvNumber;
  std::vector<Item> items_;
};

class TTestItem : public TCollectionItem {
 public:
  explicit TTestItem(TCollection* c) : TCollectionItem(c), line_(std::make_unique<TTestLine>()) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  double Weight() const { return weight_; }
  void SetWeight(double v) { weight_ = v; }
  TTestLine* Line() const { return line_.get(); }
  TComponent* Link() const { return link_; }
  // Items cannot hear removal notices; the test keeps the linked component alive.
  void SetLink(TComponent* v) { link_ = v; }

 private:
  std::string caption_;
  double weight_ = 0.0;
  std::unique_ptr<TTestLine> line_;
  TComponent* link_ = nullptr;
};

class TTestItems : public TCollectionOf<TTestItem> {
 public:
  explicit TTestItems(TPersistent* owner) : TCollectionOf<TTestItem>(ItemClassOf<TTestItem>, owner) {}
};

class TTestComponent : public TComponent {
 public:
  explicit TTestComponent(TComponent* owner);
  ~TTestComponent() override;

  int Count() const { return count_; }
  void SetCount(int v) { count_ = v; }
  int64_t Big() const { return big_; }
  void SetBig(int64_t v) { big_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  TTestKind Kind() const { return kind_; }
  void SetKind(TTestKind v) { kind_ = v; }
  TTestFlags Flags() const { return flags_; }
  void SetFlags(TTestFlags v) { flags_ = v; }
  double Ratio() const { return ratio_; }
  void SetRatio(double v) { ratio_ = v; }
  Currency Price() const { return price_; }
  void SetPrice(Currency v) { price_ = v; }
  TDateTime When() const { return when_; }
  void SetWhen(TDateTime v) { when_ = v; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor v) { color_ = v; }
  std::string Secret() const { return secret_; }
  void SetSecret(const std::string& v) { secret_ = v; }
  TTestLine* Line() const { return line_.get(); }
  // Made with a width and pen colour of its own (5, clGray), not TTestLine's.
  TTestLine* Frame() const { return frame_.get(); }
  TFont* Font() const { return font_.get(); }
  TTestItems* Items() const { return items_.get(); }
  TPicture* Picture() const { return picture_.get(); }
  TTestValues* Values() const { return values_.get(); }
  TTestComponent* Partner() const { return partner_; }
  void SetPartner(TTestComponent* v);

  // Published.
  TEvent<TNotifyEvent> OnChange;
  // Declared unpublished; TTestDerived publishes it again.
  TEvent<TTestValueEvent> OnValue;
  // What a user's action would do: run the events.
  void Change() {
    if (OnChange) OnChange(this);
  }
  void Value(int v) {
    if (OnValue) OnValue(this, v);
  }

  void Loaded() override;
  // What Loaded() saw: how often it ran, whether csLoading was set and the partner resolved.
  int loadedCalls = 0;
  bool loadingDuringLoaded = false;
  TTestComponent* partnerAtLoaded = nullptr;

 protected:
  void Notification(TComponent* c, TOperation op) override;

 private:
  int count_ = 0;
  int64_t big_ = 0;
  bool enabled_ = true;
  TTestKind kind_ = tkNone;
  TTestFlags flags_;
  double ratio_ = 0.0;
  Currency price_;
  TDateTime when_;
  std::string caption_;
  TColor color_ = clBtnFace;
  std::string secret_;
  std::unique_ptr<TTestLine> line_;
  std::unique_ptr<TTestLine> frame_;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TTestItems> items_;
  std::unique_ptr<TPicture> picture_;
  std::unique_ptr<TTestValues> values_;
  TTestComponent* partner_ = nullptr;
};

// A second component class that derives from the first, adds properties and starts with
// another Count, which it redeclares with that default.
class TTestDerived : public TTestComponent {
 public:
  explicit TTestDerived(TComponent* owner) : TTestComponent(owner) { SetCount(5); }
  ~TTestDerived() override { NotifyDestroying(); }
  int Extra() const { return extra_; }
  void SetExtra(int v) { extra_ = v; }
  bool ExtraIsEven() const { return extra_ % 2 == 0; }

 private:
  int extra_ = 7;
};

}  // namespace vrx::streamtest
