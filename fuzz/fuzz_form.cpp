// Reads arbitrary text as a form into a tree of small classes with every property kind. The
// reader must either succeed or throw EReadError (never crash, hang or leak), and whatever it
// reads must write out and read back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/classes/Collection.h"
#include "framework/classes/Component.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Filer.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"

namespace vrx::fuzzform {

// The ordinals run 0, 1, 2, and the name list in VRX_ENUM_NAMES below has to keep the same order.
enum TFuzzKind : uint8_t { fkA, fkB, fkC };
using TFuzzKinds = TSet<TFuzzKind>;

// A nested object that itself holds an object, so that a node's Line.Pen takes the reader two
// levels down.
class TFuzzLine : public TPersistent {
 public:
  int Width() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  TPen* Pen() const { return pen_.get(); }

 private:
  int width_ = 1;
  std::unique_ptr<TPen> pen_ = std::make_unique<TPen>();
};

// A collection entry that mixes a plain value, a nested object and a reference to another
// component.
class TFuzzItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  std::string Text() const { return text_; }
  void SetText(const std::string& v) { text_ = v; }
  TFuzzLine* Line() const { return line_.get(); }
  TComponent* Link() const { return link_; }
  void SetLink(TComponent* v) { link_ = v; }  // the tree outlives its items' links here

 private:
  std::string text_;
  std::unique_ptr<TFuzzLine> line_ = std::make_unique<TFuzzLine>();
  TComponent* link_ = nullptr;
};

// The component under test. Its published properties cover the simple kinds, nested objects, a
// collection and a reference, while FValues goes through hand-written read and write code.
class TFuzzNode : public TComponent {
 public:
  explicit TFuzzNode(TComponent* owner)
      : TComponent(owner), items_(std::make_unique<TCollectionOf<TFuzzItem>>(ItemClassOf<TFuzzItem>, this)) {}
  // This has to run in this destructor: the members are still alive and virtual calls still reach
  // the overrides here, which is no longer so once the base destructor has started.
  ~TFuzzNode() override { NotifyDestroying(); }

  int I() const { return i_; }
  void SetI(int v) { i_ = v; }
  int64_t L() const { return l_; }
  void SetL(int64_t v) { l_ = v; }
  bool B() const { return b_; }
  void SetB(bool v) { b_ = v; }
  TFuzzKind K() const { return k_; }
  void SetK(TFuzzKind v) { k_ = v; }
  TFuzzKinds S() const { return s_; }
  void SetS(TFuzzKinds v) { s_ = v; }
  double F() const { return f_; }
  void SetF(double v) { f_ = v; }
  Currency C() const { return c_; }
  void SetC(Currency v) { c_ = v; }
  TDateTime D() const { return d_; }
  void SetD(TDateTime v) { d_ = v; }
  std::string Str() const { return str_; }
  void SetStr(const std::string& v) { str_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor v) { color_ = v; }
  TFuzzLine* Line() const { return line_.get(); }
  TFont* Font() const { return font_.get(); }
  TCollection* Items() const { return items_.get(); }
  TFuzzNode* Ref() const { return ref_; }
  // The request on the old node is withdrawn before the new one is made, so notifications follow
  // the current reference only. Either side may be null, which is how a reference is cleared.
  void SetRef(TFuzzNode* v) {
    if (ref_) RemoveFreeNotification(ref_);
    ref_ = v;
    if (ref_) FreeNotification(ref_);
  }

  // FValues has no getter or setter, so the two lambdas carry it between the stream and values_.
  // The last argument reports whether there is anything to write: an empty list gives false.
  void DefineProperties(TFiler* filer) override {
    TComponent::DefineProperties(filer);
    filer->DefineProperty(
        "FValues",
        [this](TReader& r) {
          r.ReadListBegin();
          while (!r.EndOfList()) {
            // The kind is looked at before the value is consumed, so that a currency, date or
            // string keeps its own type in the variant and is written back as that type.
            // Everything else is left to ReadFloat, and what it accepts is kept as a double.
            switch (r.NextValue()) {
              case form::TValueKind::Currency: values_.emplace_back(r.ReadCurrency()); break;
              case form::TValueKind::Date: values_.emplace_back(r.ReadDate()); break;
              case form::TValueKind::String: values_.emplace_back(r.ReadString()); break;
              default: values_.emplace_back(r.ReadFloat()); break;
            }
          }
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          // A variant holds exactly one alternative, so one of the four tests matches for each
          // entry and the list keeps its length and order.
          for (const auto& v : values_) {
            if (auto* x = std::get_if<double>(&v)) w.WriteFloat(*x);
            if (auto* x = std::get_if<Currency>(&v)) w.WriteCurrency(*x);
            if (auto* x = std::get_if<TDateTime>(&v)) w.WriteDate(*x);
            if (auto* x = std::get_if<std::string>(&v)) w.WriteString(*x);
          }
          w.WriteListEnd();
        },
        !values_.empty());
  }

 protected:
  // Without this, ref_ would dangle after the referenced node is destroyed. Other components and
  // other operations leave it alone.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == ref_) ref_ = nullptr;
  }

 private:
  int i_ = 0;
  int64_t l_ = 0;
  bool b_ = false;
  TFuzzKind k_ = fkA;
  TFuzzKinds s_;
  double f_ = 0.0;
  Currency c_;
  TDateTime d_;
  std::string str_;
  TColor color_ = clWhite;
  // Line, Font and Items exist from construction on, because their properties have no setter and
  // can only be filled in place.
  std::unique_ptr<TFuzzLine> line_ = std::make_unique<TFuzzLine>();
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
  std::unique_ptr<TCollectionOf<TFuzzItem>> items_;
  TFuzzNode* ref_ = nullptr;
  // Values of mixed type in the order they were read; the order matters because the round trip
  // compares text.
  std::vector<std::variant<double, Currency, TDateTime, std::string>> values_;
};

VRX_ENUM_NAMES(TFuzzKind, "fkA", "fkB", "fkC");

VRX_PUBLISHED(TFuzzLine, TPersistent) {
  p.Prop("Width", &TFuzzLine::Width, &TFuzzLine::SetWidth, 1);
  p.Prop("Pen", &TFuzzLine::Pen);
}

VRX_PUBLISHED(TFuzzItem, TCollectionItem) {
  p.Prop("Text", &TFuzzItem::Text, &TFuzzItem::SetText, "");
  p.Prop("Line", &TFuzzItem::Line);
  p.Prop("Link", &TFuzzItem::Link, &TFuzzItem::SetLink);
}

// The defaults named here equal the member initializers, for example fkA for K and clWhite for
// Color, so a property that the text does not mention leaves a new node at its stated default. The
// two places must change together.
VRX_PUBLISHED(TFuzzNode, TComponent) {
  p.Prop("I", &TFuzzNode::I, &TFuzzNode::SetI, 0);
  p.Prop("L", &TFuzzNode::L, &TFuzzNode::SetL, 0);
  p.Prop("B", &TFuzzNode::B, &TFuzzNode::SetB, false);
  p.Prop("K", &TFuzzNode::K, &TFuzzNode::SetK, fkA);
  p.Prop("S", &TFuzzNode::S, &TFuzzNode::SetS, TFuzzKinds{});
  p.Prop("F", &TFuzzNode::F, &TFuzzNode::SetF, 0.0);
  p.Prop("C", &TFuzzNode::C, &TFuzzNode::SetC, Currency());
  p.Prop("D", &TFuzzNode::D, &TFuzzNode::SetD, TDateTime());
  p.Prop("Str", &TFuzzNode::Str, &TFuzzNode::SetStr, "");
  p.ColorProp("Color", &TFuzzNode::Color, &TFuzzNode::SetColor, clWhite);
  p.Prop("Line", &TFuzzNode::Line).CompareWithNew();
  p.Prop("Font", &TFuzzNode::Font);
  p.Prop("Items", &TFuzzNode::Items);
  p.Prop("Ref", &TFuzzNode::Ref, &TFuzzNode::SetRef);
}

}  // namespace vrx::fuzzform

// Only EReadError counts as a refusal. Any other exception from the first read leaves the function
// uncaught and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs above 65,536 bytes are skipped to bound the time of one run; exactly 65,536 bytes are
  // still read.
  if (size > (size_t{1} << 16)) return 0;
  // The length is passed explicitly because the fuzzer's bytes carry no terminating zero.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<vrx::TComponent> root;
  try {
    root = vrx::CreateComponentFromText(text);
  } catch (const vrx::EReadError&) {
    return 0;
  }
  // What was read must survive a round trip unchanged.
  std::string once = vrx::WriteComponentToText(*root);
  // This read stands outside the try block on purpose: text that the writer produced must load, so
  // an EReadError here has to surface. The comparison is between two written texts, not with the
  // input, whose layout may differ from the writer's.
  std::unique_ptr<vrx::TComponent> again = vrx::CreateComponentFromText(once);
  if (vrx::WriteComponentToText(*again) != once) std::abort();
  // The same through an existing root, which tries a scratch copy first.
  vrx::ReadComponentFromText(once, *again);
  return 0;
}
