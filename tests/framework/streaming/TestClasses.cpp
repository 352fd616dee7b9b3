/*
 * Connects the streaming tests' classes to the property system and holds their larger method
 * bodies. The declarations tie names to getters, setters and defaults, which reading, writing and
 * access by path then use. TTestValues adds typed items and raw bytes through reader and writer
 * callbacks, and its published Kind decides how the items are read. TTestComponent builds its
 * nested objects, drops its partner when that is removed, and records what it saw in Loaded().
 */
#include "TestClasses.h"

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/Published.h"

namespace vrx::streamtest {

// Names stand in the order of the enumerators, because the position is the value: "tkFirst" is at
// index 1. A new enumerator needs its name at the same place.
VRX_ENUM_NAMES(TTestKind, "tkNone", "tkFirst", "tkSecond");
VRX_ENUM_NAMES(TTestFlag, "tfRed", "tfGreen", "tfBlue");
VRX_ENUM_NAMES(TTestValueKind, "tvNumber", "tvMoney", "tvDate", "tvLabel", "tvMixed");

// Named before the declarations below take the name.
[[maybe_unused]] static const bool kValueEventNamed =
    (RegisterEventTypeName(typeid(TTestValueEvent), "TTestValueEvent"), true);

VRX_PUBLISHED(TTestLine, TPersistent) {
  // Declared defaults repeat the member initialisers in the class. If the two drift apart, a new
  // object no longer holds its default.
  p.ColorProp("Color", &TTestLine::Color, &TTestLine::SetColor, clBlack);
  p.Prop("Width", &TTestLine::Width, &TTestLine::SetWidth, 1);
  p.Prop("Pen", &TTestLine::Pen);
  p.Prop("OnChange", &TTestLine::OnChange);
}

// The reader of FValues below consults this property for its items, so a kind other than tvNumber
// must be set before the list is read.
VRX_PUBLISHED(TTestValues, TPersistent) { p.Prop("Kind", &TTestValues::Kind, &TTestValues::SetKind, tvNumber); }

VRX_PUBLISHED(TTestItem, TCollectionItem) {
  p.Prop("Caption", &TTestItem::Caption, &TTestItem::SetCaption, "");
  p.Prop("Weight", &TTestItem::Weight, &TTestItem::SetWeight, 0.0);
  p.Prop("Line", &TTestItem::Line);
  p.Prop("Link", &TTestItem::Link, &TTestItem::SetLink);
}

VRX_PUBLISHED(TTestComponent, TComponent) {
  p.Prop("Count", &TTestComponent::Count, &TTestComponent::SetCount, 0);
  p.Prop("Big", &TTestComponent::Big, &TTestComponent::SetBig, 0);
  p.Prop("Enabled", &TTestComponent::Enabled, &TTestComponent::SetEnabled, true);
  p.Prop("Kind", &TTestComponent::Kind, &TTestComponent::SetKind, tkNone);
  p.Prop("Flags", &TTestComponent::Flags, &TTestComponent::SetFlags, TTestFlags{});
  p.Prop("Ratio", &TTestComponent::Ratio, &TTestComponent::SetRatio, 0.0);
  p.Prop("Price", &TTestComponent::Price, &TTestComponent::SetPrice, Currency());
  p.Prop("When", &TTestComponent::When, &TTestComponent::SetWhen, TDateTime());
  p.Prop("Caption", &TTestComponent::Caption, &TTestComponent::SetCaption, "");
  p.ColorProp("Color", &TTestComponent::Color, &TTestComponent::SetColor, clBtnFace);
  p.Prop("Secret", &TTestComponent::Secret, &TTestComponent::SetSecret, "").Stored(false);
  p.Prop("Line", &TTestComponent::Line);
  // A new Frame has width 5 and a grey pen, while TTestLine declares 1 as its default width, so
  // the declared defaults do not describe an untouched Frame.
  p.Prop("Frame", &TTestComponent::Frame).CompareWithNew();
  p.Prop("Font", &TTestComponent::Font);
  p.Prop("Items", &TTestComponent::Items);
  p.Prop("Picture", &TTestComponent::Picture);
  p.Prop("Values", &TTestComponent::Values);
  p.Prop("Partner", &TTestComponent::Partner, &TTestComponent::SetPartner);
  p.Prop("OnChange", &TTestComponent::OnChange);
  p.Prop("OnValue", &TTestComponent::OnValue).Unpublished();
}

VRX_PUBLISHED(TTestDerived, TTestComponent) {
  p.Prop("Count", &TTestDerived::Count, &TTestDerived::SetCount, 5);
  p.Publish("OnValue");
  p.Prop("Extra", &TTestDerived::Extra, &TTestDerived::SetExtra, 7);
  // Halving drops the odd unit: with Extra at 9, Half is 4, and reading that back would set Extra
  // to 8. The predicate therefore keeps Half out of the text for odd values.
  p.Prop(
       "Half", [](const TTestDerived& d) { return d.Extra() / 2; },
       [](TTestDerived& d, int v) { d.SetExtra(v * 2); })
      .Stored(&TTestDerived::ExtraIsEven);
}

TTestComponent::TTestComponent(TComponent* owner)
    : TComponent(owner),
      line_(std::make_unique<TTestLine>()),
      frame_(std::make_unique<TTestLine>()),
      font_(std::make_unique<TFont>()),
      items_(std::make_unique<TTestItems>(this)),
      picture_(std::make_unique<TPicture>()),
      values_(std::make_unique<TTestValues>()) {
  frame_->SetWidth(5);
  frame_->Pen()->SetColor(clGray);
}

TTestComponent::~TTestComponent() { NotifyDestroying(); }

void TTestComponent::SetPartner(TTestComponent* v) {
  // The old partner must be released before the pointer is overwritten. The new registration is
  // what lets Notification() clear partner_ when that component goes away; null just clears the
  // link.
  if (partner_) RemoveFreeNotification(partner_);
  partner_ = v;
  if (partner_) FreeNotification(partner_);
}

void TTestComponent::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  if (op == opRemove && c == partner_) partner_ = nullptr;
}

void TTestComponent::Loaded() {
  // The state is recorded before the inherited call, so the fields show what held on entry.
  ++loadedCalls;
  loadingDuringLoaded = ComponentState().Contains(csLoading);
  partnerAtLoaded = partner_;
  TComponent::Loaded();
}

// One list; each item's kind follows the declared kind, or its own kind in a mixed list.
void TTestValues::DefineProperties(TFiler* filer) {
  TPersistent::DefineProperties(filer);
  filer->DefineProperty(
      "FValues",
      [this](TReader& r) {
        r.ReadListBegin();
        while (!r.EndOfList()) {
          TTestValueKind k = kind_;
          if (k == tvMixed) {
            // NextValue() looks at the kind without consuming the value, so the matching read
            // below still gets it. In a mixed list, 1.5 becomes a double, 2.25c a Currency and 'x'
            // a string.
            switch (r.NextValue()) {
              case form::TValueKind::Currency: k = tvMoney; break;
              case form::TValueKind::Date: k = tvDate; break;
              case form::TValueKind::String: k = tvLabel; break;
              default: k = tvNumber; break;
            }
          }
          switch (k) {
            case tvMoney: items_.emplace_back(r.ReadCurrency()); break;
            case tvDate: items_.emplace_back(r.ReadDate()); break;
            case tvLabel: {
              std::string s = r.ReadString();
              if (s == "bad") throw EConvertError("'bad' is no label");  // positioned by the reader
              items_.emplace_back(std::move(s));
              break;
            }
            default: items_.emplace_back(r.ReadFloat()); break;
          }
        }
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (const Item& item : items_) {
          // An item holds one alternative, so one of these four tests succeeds. The form it is
          // written in is what a mixed list later recognises it by.
          if (auto* d = std::get_if<double>(&item)) w.WriteFloat(*d);
          if (auto* c = std::get_if<Currency>(&item)) w.WriteCurrency(*c);
          if (auto* t = std::get_if<TDateTime>(&item)) w.WriteDate(*t);
          if (auto* s = std::get_if<std::string>(&item)) w.WriteString(*s);
        }
        w.WriteListEnd();
      },
      !items_.empty());
  filer->DefineBinaryProperty(
      "Blob",
      [this](TStream& s) {
        // The buffer must have its full size first, since ReadBuffer() fills existing bytes.
        blob_.resize(static_cast<size_t>(s.Size()));
        s.ReadBuffer(blob_.data(), blob_.size());
      },
      [this](TStream& s) { s.WriteBuffer(blob_.data(), blob_.size()); }, !blob_.empty());
}

}  // namespace vrx::streamtest
