/*
 * Turns live components and persistent objects into form text and back, and gives single
 * properties a path such as "Font.Size". Writing walks registered class information into a node
 * tree and prints it. Reading parses the text to the same tree, checks it, and in the functions
 * that fill an existing target rehearses it on a scratch instance where one can be created.
 * Component references wait in a fix-up list until the whole tree is read, because a name may come
 * before the component it means. The one state shared between calls is the global finder, guarded
 * by a mutex.
 */
#include "framework/streaming/FormStream.h"

#include <map>
#include <mutex>

#include "framework/classes/Collection.h"
#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Picture.h"

namespace vrx {

using form::TItemNode;
using form::TObjectNode;
using form::TPropertyNode;
using form::TTextPos;
using form::TValue;
using form::TValueKind;

namespace {

// A function-local static is built on first use, so the finder can be set from another file's
// static initialiser without depending on initialisation order. GlobalFinder works the same way,
// but its reference must be used only while this mutex is held.
std::mutex& GlobalFinderMutex() {
  static std::mutex m;
  return m;
}
TFindGlobalComponent& GlobalFinder() {
  static TFindGlobalComponent f;
  return f;
}

TComponent* FindGlobal(std::string_view path) {
  TFindGlobalComponent f;
  {
    // The finder is copied under the lock and called after it is released. A finder that itself
    // calls SetFindGlobalComponent would otherwise deadlock, as std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(GlobalFinderMutex());
    f = GlobalFinder();
  }
  return f ? f(path) : nullptr;
}

std::string ClassNameOf(const TPersistent& obj) { return obj.ClassName(); }

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Splits "A.B.C" at its dots.
std::vector<std::string> SplitPath(std::string_view path) {
  // The result has at least one part: an empty path gives one empty string, and "A..B" gives "A",
  // "" and "B". Callers rely on this when they use parts[0] or parts.back() unchecked.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    parts.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// ---------------------------------------------------------------------------------------------
// Writing

class FormWriter {
 public:
  // The root may be null, as when WriteObjectToText writes an object that has no form around it.
  explicit FormWriter(const TComponent* root) : root_(root) {}

  // The node is built depth first: the component's own properties, then its named children one
  // level deeper. The depth limit is the one FormReader uses, so text is not nested beyond what
  // can be read back.
  TObjectNode Component(const TComponent& c, int depth) {
    if (depth > form::kMaxNesting) throw EWriteError("components nested too deeply");
    TObjectNode node;
    node.name = c.Name();
    node.className = ClassNameOf(c);
    Properties(c, "", node.properties, depth);
    for (int i = 0; i < c.ComponentCount(); ++i) {
      const TComponent* child = c.Components(i);
      // Skipping an unnamed child also drops everything it owns, since the recursion never enters
      // it.
      if (child->Name().empty()) continue;  // an internal part of its owner
      node.children.push_back(Component(*child, depth + 1));
    }
    return node;
  }

  // `reference`, when given, is what a new holder has in obj's place: scalars equal to its
  // values are left out instead of those holding their declared defaults.
  void Properties(const TPersistent& obj, const std::string& prefix, std::vector<TPropertyNode>& out, int depth,
                  const TPersistent* reference = nullptr) {
    // Object graphs with cycles (a getter leading back up) end here instead of in a crash.
    if (depth > form::kMaxNesting) throw EWriteError("objects nested too deeply below '" + prefix + "'");
    // An object without class information still gets as far as DefineProperties below, so it can
    // write the properties it defines itself.
    if (const TClassInfo* info = ClassInfoOf(obj)) {
      for (const TPropInfo* p : info->Properties()) {
        if (!p->IsStored(obj)) continue;
        std::string name = prefix + p->name;
        switch (p->kind) {
          case TPropKind::Object: {
            TPersistent* sub = p->getObject(obj);
            if (!sub) break;
            // The reference moves down in step with the object, so "Font.Size" is compared with
            // the Size of the reference holder's Font.
            const TPersistent* subReference = reference ? p->getObject(*reference) : nullptr;
            // These two own the fresh holder that subReference points into. They are declared
            // outside the if so that it lives until the recursive call below has finished.
            std::unique_ptr<TComponent> newComponent;
            std::unique_ptr<TPersistent> newObject;
            // A fresh instance is a fair measure only if it has the object's own class. When the
            // names differ, info would create something else, so the comparison falls back to the
            // declared defaults.
            if (!subReference && p->compareWithNew && form::SameText(info->Name(), ClassNameOf(obj))) {
              if (info->IsComponentClass()) {
                newComponent.reset(info->CreateComponent(nullptr));
                if (newComponent) subReference = p->getObject(*newComponent);
              } else if ((newObject = info->CreateObject())) {
                subReference = p->getObject(*newObject);
              }
            }
            // Sub-objects are flattened: with prefix "" and name "Font", the Size inside becomes
            // "Font.Size" in the same list as its holder's properties.
            Properties(*sub, name + ".", out, depth + 1, subReference);
            break;
          }
          case TPropKind::Collection: {
            auto* coll = dynamic_cast<TCollection*>(p->getObject(obj));
            if (!coll) break;
            TValue v = TValue::MakeCollection();
            // Items start with an empty prefix, as their names are relative to the item, and
            // without a reference, so their scalars are measured against declared defaults.
            for (int i = 0; i < coll->Count(); ++i) {
              TItemNode item;
              Properties(*coll->Items(i), "", item.properties, depth + 1);
              v.collection.push_back(std::move(item));
            }
            out.push_back(TPropertyNode{name, {}, std::move(v)});
            break;
          }
          case TPropKind::Component: {
            // What is written is a path to the component, not its content. A null reference is
            // left out, like the other empty cases in this switch.
            auto* ref = dynamic_cast<TComponent*>(p->getObject(obj));
            if (!ref) break;
            out.push_back(TPropertyNode{name, {}, TValue::MakeIdent(ReferencePath(*ref, name))});
            break;
          }
          case TPropKind::Event: {
            // The handler's name, when it has one; a callable alone has nothing to write.
            TValue v = p->get(obj);
            if (v.text.empty()) break;
            if (!IsValidIdent(v.text))
              throw EWriteError("property '" + name + "': handler name " + Quoted(v.text) +
                                " is not an identifier");
            out.push_back(TPropertyNode{name, {}, std::move(v)});
            break;
          }
          case TPropKind::Picture: {
            auto* pic = dynamic_cast<TPicture*>(p->getObject(obj));
            if (!pic || !pic->Graphic()) break;
            // The picture goes out as one binary value under the made-up name "Data". No property
            // of that name needs to be registered: FormReader::Property catches the suffix and
            // hands the bytes to Picture.
            TMemoryStream stream;
            pic->SaveToStream(stream);
            const auto& bytes = stream.Bytes();
            out.push_back(TPropertyNode{
                name + ".Data", {}, TValue::MakeBinary(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()))});
            break;
          }
          default: {
            TValue v = p->get(obj);
            // With a matching reference the declared default plays no part. If the default is 0, a
            // new holder starts with 5 and this object holds 0, the 0 is written, because a reader
            // would otherwise keep the 5. The values are compared in printed form, so two that
            // print alike count as equal.
            if (reference && ClassInfoOf(*reference) == info) {
              if (form::PrintValue(v) == form::PrintValue(p->get(*reference))) break;
            } else if (p->HoldsDefault(obj)) {
              break;
            }
            out.push_back(TPropertyNode{name, {}, std::move(v)});
            break;
          }
        }
      }
    }
    // Properties that a class defines in code are collected after the registered ones and get the
    // same prefix, so those of a sub-object also come out with dotted names. The casts are needed
    // because DefineProperties serves reading as well and is not const.
    TWriter writer(const_cast<TComponent*>(root_));
    const_cast<TPersistent&>(obj).DefineProperties(&writer);
    for (TPropertyNode& n : writer.TakeProperties()) {
      n.name = prefix + n.name;
      out.push_back(std::move(n));
    }
  }

 private:
  // The name path of a component from the root down ("Child.Grandchild"), the root's own
  // name for the root; a component outside the tree is named from its top owner down
  // ("OtherForm.Series1"), for the global finder to resolve.
  std::string ReferencePath(const TComponent& c, const std::string& prop) const {
    // The chain is gathered from the component upwards and stops short of the root, then joined in
    // reverse. With root Form1 owning Panel1 owning Button1, it holds Button1 and Panel1 and gives
    // "Panel1.Button1". If the root is never met, the walk ends at the top owner, whose name then
    // leads the path.
    std::vector<const TComponent*> chain;
    if (&c == root_) {
      chain.push_back(&c);
    } else {
      for (const TComponent* at = &c; at && at != root_; at = at->Owner()) chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      // One unnamed link is enough to make the path impossible to follow, so writing stops here
      // and no broken reference is stored.
      if ((*it)->Name().empty())
        throw EWriteError("property '" + prop + "' refers to an unnamed " + ClassNameOf(**it));
      if (!path.empty()) path += '.';
      path += (*it)->Name();
    }
    return path;
  }

  const TComponent* root_;
};

// ---------------------------------------------------------------------------------------------
// Reading

[[noreturn]] void Fail(TTextPos pos, const std::string& message) { form::ThrowReadError(pos, message); }

// Handler names of one read, looked up in the root whose form it is, then through the hook.
// The dry run and the real read share one, so that each name is asked for once.
class MethodFinder {
 public:
  // The hook is kept by reference, so the function passed in has to outlive this finder. The root
  // may be null; then the hook alone is asked.
  MethodFinder(TComponent* root, const TFindMethod& hook) : root_(root), hook_(hook) {}

  TMethod Find(const std::string& name) {
    // The cache key has its ASCII letters lowered, so "OnClick" and "onclick" share one entry. The
    // lookups themselves get the spelling that came first.
    std::string key = name;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (auto it = found_.find(key); it != found_.end()) return it->second;
    TMethod m = root_ ? root_->FindMethod(name) : TMethod();
    if (m.IsEmpty() && hook_) m = hook_(root_, name);
    // Empty results are stored too. Without that, a name nobody knows would go to the hook again
    // in the second pass.
    found_.emplace(std::move(key), m);
    return m;
  }

 private:
  TComponent* root_;
  const TFindMethod& hook_;
  std::map<std::string, TMethod> found_;
};

// One instance serves one read: Root or Object is called once, since the fix-ups and the list of
// loaded components are not cleared afterwards. Values are set while the tree is walked, and
// Finish then connects the references and ends the loading state.
class FormReader {
 public:
  FormReader(TComponent* root, MethodFinder& methods) : root_(root), reader_(root), methods_(methods) {}

  void Root(const TObjectNode& node, TComponent& root) {
    // The comparison is exact, so a name that differs only in case is still applied. A refusal by
    // SetName is reported at the position of the node.
    if (!node.name.empty() && root.Name() != node.name) {
      try {
        root.SetName(node.name);
      } catch (const Exception& e) {
        Fail(node.pos, e.Message());
      }
    }
    // Resolve compares the first part of a path with this name, so it has to be set before Finish
    // runs.
    rootName_ = node.name.empty() ? root.Name() : node.name;
    Component(node, root, 0);
    Finish();
  }

  void Object(const TObjectNode& node, TPersistent& obj) {
    if (!node.children.empty()) Fail(node.children.front().pos, "a persistent object has no child objects");
    Properties(obj, node.properties, 0);
    Finish();
  }

 private:
  // A collection item on the way from a component down to a fix-up's object. Items may be
  // freed before the fix-ups run (a collection given twice, a setter that trims one), so
  // each is looked up again by its ID, outermost first, before the fix-up is used.
  struct Anchor {
    TCollection* collection;
    TCollectionItem* item;
    int id;
  };
  // A component reference waiting for the end of the read. The object is not owned, so it is valid
  // only as long as the items in the anchors are. The position is kept for errors that appear long
  // after the value was parsed.
  struct Fixup {
    TPersistent* object;
    const TPropInfo* info;
    std::string target;
    TTextPos pos;
    std::vector<Anchor> anchors;
  };

  static bool StillThere(const Fixup& f) {
    // The order matters: an inner collection may belong to an outer item, so its pointer is
    // touched only after the outer item was found again. Comparing the pointer as well as looking
    // up the ID rules out a different item that now answers to the same ID.
    for (const Anchor& a : f.anchors)
      if (a.collection->FindItemID(a.id) != a.item) return false;
    return true;
  }

  // References are set first, while the components still count as reading. Then the reading flag
  // is cleared on all of them before the first Loaded call, so a Loaded that looks at another
  // component of the form does not find it still reading.
  void Finish() {
    for (const Fixup& f : fixups_) {
      if (!StillThere(f)) continue;  // its item is gone, and the reference with it
      TComponent* c = Resolve(f.target);
      if (!c)
        Fail(f.pos, "unresolved reference " + Quoted(f.target) + " (property " + Quoted(f.info->name) + " of " +
                        ClassNameOf(*f.object) + ")");
      // The type is checked before the setter gets the component, and the message names both the
      // class found and the type wanted.
      if (!f.info->accepts(c))
        Fail(f.pos, Quoted(f.target) + " is a " + ClassNameOf(*c) + ", which property " + Quoted(f.info->name) +
                        " of " + ClassNameOf(*f.object) + " does not take (" + f.info->typeName + ")");
      Call(f.pos, *f.object, f.info, [&] { f.info->setComponent(*f.object, c); });
    }
    for (TComponent* c : loaded_) c->SetReading(false);
    for (TComponent* c : loaded_) c->Loaded();
  }

  // Looks below the root first and asks the global finder only if that fails. In a root named
  // Form1, "Panel1.Button1" starts at part 0 and "Form1.Panel1" at part 1, while "Form1" alone is
  // the root. Without a root, as for plain objects, the global finder is the only source.
  TComponent* Resolve(const std::string& target) const {
    if (root_) {
      std::vector<std::string> parts = SplitPath(target);
      size_t i = 0;
      if (form::SameText(parts[0], rootName_)) {
        if (parts.size() == 1) return root_;
        // "Root.Child" names a child of the root too, unless the root owns a namesake.
        if (!root_->FindComponent(parts[0])) i = 1;
      }
      TComponent* at = root_;
      // A part that is not found makes the pointer null and ends the loop, so a partly matching
      // path never yields the component it got to.
      for (; i < parts.size() && at; ++i) at = at->FindComponent(parts[i]);
      if (at) return at;
    }
    return FindGlobal(target);
  }

  void Component(const TObjectNode& node, TComponent& comp, int depth) {
    if (depth > form::kMaxNesting) Fail(node.pos, "components nested too deeply");
    // Both flags are set before the first property, so setters can tell a read from an ordinary
    // change.
    comp.SetLoading(true);
    comp.SetReading(true);
    // A component enters the list before its children do, so Finish calls Loaded on parents first.
    loaded_.push_back(&comp);
    Properties(comp, node.properties, depth);
    for (const TObjectNode& child : node.children) {
      // A named child that exists already is read into, not replaced. An unnamed one cannot be
      // matched, so it is created anew.
      TComponent* existing = child.name.empty() ? nullptr : comp.FindComponent(child.name);
      TComponent* target = existing;
      if (existing) {
        if (!form::SameText(ClassNameOf(*existing), child.className))
          Fail(child.pos, Quoted(child.name) + " is a " + ClassNameOf(*existing) + ", the text makes it a " +
                              child.className);
      } else {
        const TClassInfo* info = FindClassInfo(child.className);
        if (!info) throw EClassNotFound(form::AtPos(child.pos, "class " + child.className + " not found"));
        if (!info->IsComponentClass()) Fail(child.pos, "class " + child.className + " is not a component");
        try {
          target = info->CreateComponent(&comp);
          if (!target) Fail(child.pos, "class " + child.className + " cannot be created");
          // The name is set before the child's properties are read. A name that is refused becomes
          // a read error at the child's position.
          if (!child.name.empty()) target->SetName(child.name);
        } catch (const EReadError&) {
          throw;
        } catch (const Exception& e) {
          Fail(child.pos, e.Message());
        }
      }
      Component(child, *target, depth + 1);
    }
  }

  void Properties(TPersistent& obj, const std::vector<TPropertyNode>& props, int depth) {
    for (const TPropertyNode& p : props) Property(obj, p, depth);
  }

  // Runs a getter, setter or lookup and turns what it throws into a read error that names the
  // property and class. A value mismatch carries its own, more exact position, for instance inside
  // a set or list; other exceptions get the position passed in.
  template <class F>
  void Call(TTextPos pos, const TPersistent& obj, const TPropInfo* info, F&& f) {
    try {
      f();
    } catch (const TValueMismatch& m) {
      Fail(m.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(obj) + ": " + m.message);
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      Fail(pos, "property " + Quoted(info->name) + " of " + ClassNameOf(obj) + ": " + e.Message());
    }
  }

  [[noreturn]] void Unknown(const TPropertyNode& p, const std::string& name, const TPersistent& obj) {
    Fail(p.pos, "unknown property " + Quoted(name) + " of " + ClassNameOf(obj));
  }

  // Follows the dotted name down to the object that holds the last part, then acts on the kind of
  // that property. For "Font.Size" the loop runs once and moves to the Font object, and Size is
  // set on it; a name without dots skips the loop.
  void Property(TPersistent& obj, const TPropertyNode& p, int depth) {
    std::vector<std::string> parts = SplitPath(p.name);
    TPersistent* cur = &obj;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      const TClassInfo* ci = ClassInfoOf(*cur);
      const TPropInfo* info = ci ? ci->FindProperty(parts[i]) : nullptr;
      if (!info) Unknown(p, parts[i], *cur);
      // Catches "Picture.Data" style names while the picture property is the last but one part.
      // Going on would fail, since a picture has no registered sub-properties to walk into.
      if (info->kind == TPropKind::Picture && i + 2 == parts.size() && form::SameText(parts[i + 1], "Data")) {
        Picture(*cur, info, p);
        return;
      }
      if (info->kind != TPropKind::Object)
        Fail(p.pos, "property " + Quoted(parts[i]) + " of " + ClassNameOf(*cur) + " has no sub-properties");
      TPersistent* sub = info->getObject(*cur);
      if (!sub) Fail(p.pos, "property " + Quoted(parts[i]) + " of " + ClassNameOf(*cur) + " holds no object");
      cur = sub;
    }
    const std::string& last = parts.back();
    const TClassInfo* ci = ClassInfoOf(*cur);
    const TPropInfo* info = ci ? ci->FindProperty(last) : nullptr;
    // A name that is not registered may still be one the class defines in code. Registered
    // properties are looked up first, so they win over a defined one of the same name.
    if (!info) {
      bool taken = false;
      Call(p.value.pos, *cur, nullptr, [&] { taken = reader_.ReadDefined(*cur, last, p.value); }, last);
      if (!taken) Unknown(p, last, *cur);
      return;
    }
    const TValue& v = p.value;
    switch (info->kind) {
      case TPropKind::Object:
        Fail(p.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) + " is an object; set its properties (" +
                        info->name + ".Name = ...)");
      case TPropKind::Picture:
        Fail(p.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) + " is a picture; write " +
                        info->name + ".Data = { ... }");
      case TPropKind::Collection: {
        if (v.kind != TValueKind::Collection)
          Fail(v.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) + ": expected a collection, found " +
                          std::string(form::KindName(v.kind)));
        auto* coll = dynamic_cast<TCollection*>(info->getObject(*cur));
        if (!coll) Fail(p.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) + " holds no collection");
        Collection(*coll, v, depth);
        return;
      }
      case TPropKind::Component: {
        if (v.kind != TValueKind::Ident)
          Fail(v.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) +
                          ": expected a component name, found " + std::string(form::KindName(v.kind)));
        if (!info->setComponent) Fail(p.pos, "property " + Quoted(info->name) + " is read-only");
        // Clearing needs no lookup and is done at once. A name has to wait, as its component may
        // come later in the text; the current anchors are copied with it, because the member list
        // changes as soon as this item is done.
        if (form::SameText(v.text, "nil")) {
          Call(v.pos, *cur, info, [&] { info->setComponent(*cur, nullptr); });
        } else {
          fixups_.push_back(Fixup{cur, info, v.text, v.pos, anchors_});
        }
        return;
      }
      case TPropKind::Event: {
        if (!info->setEvent) Fail(p.pos, "property " + Quoted(info->name) + " is read-only");
        std::string name;
        TMethod method;
        // The lookup runs inside Call too, so a value that is no handler name, or an exception
        // from the hook, is reported with the property and its position.
        Call(v.pos, *cur, info, [&] {
          name = detail::HandlerNameOf(v);
          if (!name.empty()) method = methods_.Find(name);
        });
        // An unknown handler is no error: the setter gets the name with an empty method, so the
        // name is not lost. The type can be checked only when a method was found.
        if (!method.IsEmpty() && method.Type() != *info->eventType)
          Fail(v.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(*cur) + ": handler " +
                          Quoted(name) + " is a " + EventTypeName(method.Type()) + ", not a " +
                          info->typeName);
        Call(v.pos, *cur, info, [&] { info->setEvent(*cur, name, method); });
        return;
      }
      default:
        if (!info->set) Fail(p.pos, "property " + Quoted(info->name) + " is read-only");
        Call(v.pos, *cur, info, [&] { info->set(*cur, v); });
        return;
    }
  }

  // The same error wrapping for defined properties, which have no TPropInfo.
  template <class F>
  void Call(TTextPos pos, const TPersistent& obj, std::nullptr_t, F&& f, const std::string& name) {
    try {
      f();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      Fail(pos, "property " + Quoted(name) + " of " + ClassNameOf(obj) + ": " + e.Message());
    }
  }

  // The text replaces the content: existing items are cleared and new ones added in text order.
  // The catch block exists to pair BeginUpdate with EndUpdate when an item fails, as nothing else
  // would close the update.
  void Collection(TCollection& coll, const TValue& v, int depth) {
    if (depth > form::kMaxNesting) Fail(v.pos, "collections nested too deeply");
    coll.BeginUpdate();
    try {
      coll.Clear();
      for (const TItemNode& item : v.collection) {
        TCollectionItem* it = coll.Add();
        // The item has to be on the list before its properties are read, so that a reference
        // inside it records the item it depends on.
        anchors_.push_back(Anchor{&coll, it, it->ID()});
        Properties(*it, item.properties, depth + 1);
        anchors_.pop_back();
      }
    } catch (...) {
      coll.EndUpdate();
      throw;
    }
    coll.EndUpdate();
  }

  void Picture(TPersistent& holder, const TPropInfo* info, const TPropertyNode& p) {
    const TValue& v = p.value;
    if (v.kind != TValueKind::Binary)
      Fail(v.pos, "property " + Quoted(info->name + ".Data") + " of " + ClassNameOf(holder) +
                      ": expected binary data, found " + std::string(form::KindName(v.kind)));
    auto* pic = dynamic_cast<TPicture*>(info->getObject(holder));
    if (!pic) Fail(p.pos, "property " + Quoted(info->name) + " of " + ClassNameOf(holder) + " holds no picture");
    Call(v.pos, holder, info, [&] {
      TMemoryStream stream;
      stream.WriteBuffer(v.text.data(), v.text.size());
      // Writing leaves the position behind the last byte. Without going back to 0 the picture
      // would find nothing to load.
      stream.SetPosition(0);
      pic->LoadFromStream(stream);
    });
  }

  TComponent* root_;
  std::string rootName_;
  TReader reader_;
  MethodFinder& methods_;
  // Filled in text order and worked off in the same order by Finish.
  std::vector<Fixup> fixups_;
  std::vector<Anchor> anchors_;  // the items being read, outermost first
  // Not owned. Holds the root and every component below it that this read went through, whether
  // created or found.
  std::vector<TComponent*> loaded_;
};

// Before anything is read into a live root: components the text names that exist already
// must be of the class the text gives, as they would be read into.
void CheckExisting(const TObjectNode& node, const TComponent& comp) {
  // Only looks and changes nothing, so it can run on the live root. Children that do not exist yet
  // are skipped with all they contain, since they will be created with the class the text gives.
  for (const TObjectNode& child : node.children) {
    if (child.name.empty()) continue;
    const TComponent* existing = comp.FindComponent(child.name);
    if (!existing) continue;
    if (!form::SameText(ClassNameOf(*existing), child.className))
      Fail(child.pos, Quoted(child.name) + " is a " + ClassNameOf(*existing) + ", the text makes it a " + child.className);
    CheckExisting(child, *existing);
  }
}

// A mismatch stops the read before any property is touched. Class names are compared without
// regard to case, as for children.
void CheckRootClass(const TObjectNode& node, const TPersistent& target) {
  if (!form::SameText(node.className, ClassNameOf(target)))
    Fail(node.pos, "the text holds a " + node.className + ", not a " + ClassNameOf(target));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void SetFindGlobalComponent(TFindGlobalComponent finder) {
  // Waits for a copy in progress in FindGlobal, but not for a finder that is already running
  // there. An empty function turns the global lookup off.
  std::lock_guard<std::mutex> lock(GlobalFinderMutex());
  GlobalFinder() = std::move(finder);
}

TObjectNode WriteComponentToNode(const TComponent& root) {
  RegisterFrameworkClasses();
  return FormWriter(&root).Component(root, 0);
}

std::string WriteComponentToText(const TComponent& root) { return form::PrintForm(WriteComponentToNode(root)); }

// The checks that need the live root come first, then the dry run, and only then is the root
// changed. Bad text is therefore mostly found while the root still has its old content.
void ReadComponentFromText(std::string_view text, TComponent& root, const TFindMethod& findMethod) {
  RegisterFrameworkClasses();
  TObjectNode node = form::ParseForm(text);
  CheckRootClass(node, root);
  if (!node.name.empty() && !IsValidIdent(node.name)) Fail(node.pos, Quoted(node.name) + " is not a valid component name");
  // The scratch root has no owner, so a clash with a sibling's name would not show in the dry run.
  // The root itself may of course keep its own name.
  if (root.Owner() && !node.name.empty()) {
    const TComponent* namesake = root.Owner()->FindComponent(node.name);
    if (namesake && namesake != &root) Fail(node.pos, "a component named " + Quoted(node.name) + " already exists");
  }
  CheckExisting(node, root);
  const TClassInfo* info = FindClassInfo(node.className);
  if (!info || !info->IsComponentClass() || !info->CanCreate())
    Fail(node.pos, "class " + node.className + " is not registered as a component class");
  // Handlers are the target's, also in the dry run: a scratch root has none registered.
  MethodFinder methods(&root, findMethod);
  {
    // The dry run: everything the text asks for, on a scratch root of the same class.
    std::unique_ptr<TComponent> scratch(info->CreateComponent(nullptr));
    FormReader(scratch.get(), methods).Root(node, *scratch);
  }
  FormReader(&root, methods).Root(node, root);
}

std::unique_ptr<TComponent> CreateComponentFromText(std::string_view text, const TFindMethod& findMethod) {
  RegisterFrameworkClasses();
  TObjectNode node = form::ParseForm(text);
  const TClassInfo* info = FindClassInfo(node.className);
  if (!info) throw EClassNotFound(form::AtPos(node.pos, "class " + node.className + " not found"));
  if (!info->IsComponentClass() || !info->CanCreate())
    Fail(node.pos, "class " + node.className + " is not registered as a component class");
  // No dry run is needed for a new root: if reading fails, the unique_ptr destroys the half-read
  // component and the caller gets nothing but the exception.
  std::unique_ptr<TComponent> root(info->CreateComponent(nullptr));
  MethodFinder methods(root.get(), findMethod);
  FormReader(root.get(), methods).Root(node, *root);
  return root;
}

void WriteComponentToStream(TStream& stream, const TComponent& root) {
  std::string text = WriteComponentToText(root);
  // The text is written without a length or end mark, which is why ReadComponentFromStream reads
  // up to the end of the stream.
  stream.WriteBuffer(text.data(), text.size());
}

void ReadComponentFromStream(TStream& stream, TComponent& root, const TFindMethod& findMethod) {
  std::string text;
  char buf[65536];
  // Takes everything from the current position until Read returns 0. Data that follows the form in
  // the same stream would become part of the text, so the form has to come last.
  for (;;) {
    size_t n = stream.Read(buf, sizeof buf);
    if (n == 0) break;
    text.append(buf, n);
  }
  ReadComponentFromText(text, root, findMethod);
}

std::string WriteObjectToText(const TPersistent& object) {
  RegisterFrameworkClasses();
  TObjectNode node;
  // The node's name stays empty, as a plain object has none; the class name is what
  // ReadObjectFromText checks. With a null root, references are written from their top owner down.
  node.className = ClassNameOf(object);
  FormWriter(nullptr).Properties(object, "", node.properties, 0);
  return form::PrintForm(node);
}

void ReadObjectFromText(std::string_view text, TPersistent& object, const TFindMethod& findMethod) {
  RegisterFrameworkClasses();
  TObjectNode node = form::ParseForm(text);
  CheckRootClass(node, object);
  const TClassInfo* info = ClassInfoOf(object);
  // There is no root to search for handlers, so names are resolved through the caller's hook
  // alone.
  MethodFinder methods(nullptr, findMethod);
  // The dry run takes place only if the registered class is exactly the object's own and can be
  // created. Otherwise the text is read straight into the object, and an error may leave it partly
  // changed.
  if (info && form::SameText(info->Name(), ClassNameOf(object))) {
    if (std::unique_ptr<TPersistent> scratch = info->CreateObject())
      FormReader(nullptr, methods).Object(node, *scratch);
  }
  FormReader(nullptr, methods).Object(node, object);
}

// ---------------------------------------------------------------------------------------------
// Properties by path

namespace {

// "Items[3]" -> name "Items", index 3; -1 without an index.
bool SplitIndex(const std::string& part, std::string& name, int& index) {
  index = -1;
  size_t open = part.find('[');
  if (open == std::string::npos) {
    name = part;
    return true;
  }
  // Needs a closing bracket at the very end and at least one character between the two. "Items[3]"
  // has length 8 and its bracket at 5, so 7 > 7 is false and it passes; "Items[]" has length 7, so
  // 7 > 6 rejects it.
  if (part.back() != ']' || open + 2 > part.size() - 1) return false;
  name = part.substr(0, open);
  std::string digits = part.substr(open + 1, part.size() - open - 2);
  // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot overflow.
  if (digits.empty() || digits.size() > 9) return false;
  index = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Any step that fails gives an empty reference, not an exception; GetText and SetText throw later
// when they find no info. The result points into the object graph without owning it, so it must
// not be used after the object, or an item on the path, is gone.
TPropertyRef FindProperty(TPersistent& object, std::string_view path) {
  RegisterFrameworkClasses();
  TPropertyRef ref;
  if (path.empty()) return ref;
  std::vector<std::string> parts = SplitPath(path);
  TPersistent* cur = &object;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name;
    int index = -1;
    if (!SplitIndex(parts[i], name, index)) return {};
    const TClassInfo* ci = ClassInfoOf(*cur);
    const TPropInfo* info = ci ? ci->FindProperty(name) : nullptr;
    if (!info) return {};
    bool lastPart = i + 1 == parts.size();
    if (index >= 0) {
      // An index picks an item, which is an object and not a property, so "Items[3]" cannot end a
      // path while "Items[3].Name" can.
      if (info->kind != TPropKind::Collection || lastPart) return {};
      auto* coll = dynamic_cast<TCollection*>(info->getObject(*cur));
      if (!coll || index >= coll->Count()) return {};
      // The item takes the place of the current object, and the next part is looked up on it.
      cur = coll->Items(index);
      continue;
    }
    if (lastPart) {
      ref.object = cur;
      ref.info = info;
      ref.path = std::string(path);
      return ref;
    }
    if (info->kind != TPropKind::Object) return {};
    cur = info->getObject(*cur);
    if (!cur) return {};
  }
  return {};
}

std::string TPropertyRef::GetText() const {
  if (!info) throw EConvertError("no such property");
  switch (info->kind) {
    // Strings come back as they are, without the quoting of the text format; SetText takes them in
    // the same raw form.
    case TPropKind::String: return info->get(*object).text;
    case TPropKind::Object: {
      TPersistent* sub = info->getObject(*object);
      // This and the other bracketed results are for display. SetText refuses objects, collections
      // and pictures.
      return sub ? "(" + ClassNameOf(*sub) + ")" : "(nil)";
    }
    case TPropKind::Collection: {
      auto* coll = dynamic_cast<TCollection*>(info->getObject(*object));
      int n = coll ? coll->Count() : 0;
      return "<" + std::to_string(n) + (n == 1 ? " item>" : " items>");
    }
    case TPropKind::Picture: {
      auto* pic = dynamic_cast<TPicture*>(info->getObject(*object));
      return pic && pic->Graphic() ? "(" + ClassNameOf(*pic->Graphic()) + ")" : "(empty)";
    }
    case TPropKind::Component: {
      auto* c = dynamic_cast<TComponent*>(info->getObject(*object));
      // Gives the bare name, not a path, so a component that is not a direct child of the root may
      // not be found when this text is passed back to SetText.
      return c ? c->Name() : "";
    }
    default: return form::PrintValue(info->get(*object));
  }
}

void TPropertyRef::SetText(std::string_view text, const TComponent* root) const {
  if (!info) throw EConvertError("no such property");
  // Gives errors the full path as the caller wrote it. Value mismatches and parse errors are
  // brought into the same form at the end; other exceptions from a setter pass through unchanged.
  auto fail = [&](const std::string& why) -> void { throw EConvertError("property " + Quoted(path) + ": " + why); };
  try {
    switch (info->kind) {
      case TPropKind::String:
        if (!info->set) fail("read-only");
        info->set(*object, TValue::MakeString(std::string(text)));
        return;
      case TPropKind::Component: {
        if (!info->setComponent) fail("read-only");
        if (text.empty() || form::SameText(text, "nil")) {
          info->setComponent(*object, nullptr);
          return;
        }
        TComponent* c = nullptr;
        if (root) {
          // The root answers to its own name, and other names are followed as a path below it.
          // "Form1.Panel1" is thus looked for as a child named Form1 first and then goes to the
          // global finder.
          if (form::SameText(text, root->Name())) {
            c = const_cast<TComponent*>(root);
          } else {
            const TComponent* at = root;
            // Once a part is missing the pointer stays null for the rest of the path.
            for (const std::string& part : SplitPath(text)) at = at ? at->FindComponent(part) : nullptr;
            c = const_cast<TComponent*>(at);
          }
        }
        if (!c) c = FindGlobal(text);
        if (!c) fail("no component named " + Quoted(text));
        if (!info->accepts(c)) fail(Quoted(text) + " is a " + ClassNameOf(*c) + ", not a " + info->typeName);
        info->setComponent(*object, c);
        return;
      }
      case TPropKind::Event: {
        if (!info->setEvent) fail("read-only");
        // Empty text is treated as "nil", which clears the handler. Parsing it as a value would be
        // an error instead.
        const std::string name =
            detail::HandlerNameOf(text.empty() ? TValue::MakeIdent("nil") : form::ParseValue(text));
        // Without a root, or when the root has no such method, the name is set with an empty
        // method, as in FormReader. Only a method that was found can fail the type check.
        TMethod method = root && !name.empty() ? root->FindMethod(name) : TMethod();
        if (!method.IsEmpty() && method.Type() != *info->eventType)
          fail("handler " + Quoted(name) + " is a " + EventTypeName(method.Type()) + ", not a " +
               info->typeName);
        info->setEvent(*object, name, method);
        return;
      }
      case TPropKind::Object:
      case TPropKind::Collection:
      case TPropKind::Picture: fail("a " + std::string(PropKindName(info->kind)) + " is not set from text"); return;
      default: {
        if (!info->set) fail("read-only");
        TValue v = form::ParseValue(text);
        info->set(*object, v);
        return;
      }
    }
  } catch (const TValueMismatch& m) {
    // The position in the mismatch is left out, as it refers to the short value text and not to a
    // form.
    fail(m.message);
  } catch (const EReadError& e) {
    fail(e.Message());
  }
}

namespace {

void CollectPaths(const TPersistent& obj, const std::string& prefix, std::vector<std::string>& out, int depth) {
  // Cyclic objects end the descent quietly here, where the writer throws: a list of paths is still
  // useful when cut off at the limit.
  if (depth > form::kMaxNesting) return;
  const TClassInfo* ci = ClassInfoOf(obj);
  if (!ci) return;
  for (const TPropInfo* p : ci->Properties()) {
    if (p->kind == TPropKind::Object) {
      // An object property is not listed itself but gives way to its contents, such as
      // "Font.Size". If it holds no object, nothing below it appears, so the list depends on the
      // present state of the object.
      if (TPersistent* sub = p->getObject(obj)) CollectPaths(*sub, prefix + p->name + ".", out, depth + 1);
    } else {
      // Collections are listed by name without entering their items, so indexed paths that
      // FindProperty accepts are not in the result.
      out.push_back(prefix + p->name);
    }
  }
}

}  // namespace

std::vector<std::string> PropertyPaths(const TPersistent& object) {
  RegisterFrameworkClasses();
  std::vector<std::string> out;
  CollectPaths(object, "", out, 0);
  return out;
}

}  // namespace vrx
