#pragma once
// Form streams: a component tree (a root and the components it owns, recursively) or a lone
// persistent object written as form text and read back, and published properties reached by
// their dotted path. The text is described in docs/form-format.md.
//
// Reading is all or nothing: the text is parsed and read into fresh objects first, so that a
// failure (EReadError with line and column) leaves the target as it was and nothing behind.
// Only then is it read into the target, where every owned component named in the text is read
// into when it exists already and made through the class registry otherwise; component
// references are resolved after the whole tree is read (forward references are fine) and
// Loaded() runs on every component read, in reading order.
//
// Events name their handlers (`OnClick = Form1ChartClick`). The reader asks the root being
// read for the name (TComponent::FindMethod), then the find-method hook given to the read,
// if any; a name that neither knows is kept without a callable, so that a program that only
// shows a form reads designer-made files and writes the names back. A handler found with
// another event type than the property's is an error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/classes/Component.h"
#include "framework/classes/Persistent.h"
#include "framework/streaming/Filer.h"
#include "framework/streaming/FormText.h"
#include "framework/streaming/Published.h"

namespace vrx {

class TStream;

// Resolves a handler name that the root does not know (root is null for a lone object);
// returns an empty TMethod when it knows none either. Asked at most once per name and read.
using TFindMethod = std::function<TMethod(TComponent* root, std::string_view name)>;

// ---- Component trees ----

// The tree as form text ("object Name: TClass ... end"). Owned components without a name are
// internal parts of their owner and are not written. Throws EWriteError for a reference to an
// unnamed component or a value without a spelling.
std::string WriteComponentToText(const TComponent& root);
form::TObjectNode WriteComponentToNode(const TComponent& root);
// Reads a tree into `root`, whose class must be the one the text names and registered (the
// dry run needs a scratch instance). Sets the root's name from the text.
void ReadComponentFromText(std::string_view text, TComponent& root, const TFindMethod& findMethod = {});
// A new root of the class the text names, owned by the caller.
std::unique_ptr<TComponent> CreateComponentFromText(std::string_view text,
                                                    const TFindMethod& findMethod = {});

void WriteComponentToStream(TStream& stream, const TComponent& root);
void ReadComponentFromStream(TStream& stream, TComponent& root, const TFindMethod& findMethod = {});

// ---- Lone persistent objects ----

// "object TClass ... end" with the object's published and defined properties.
std::string WriteObjectToText(const TPersistent& object);
// Reads such a text into `object` (whose class the text must name). When the class can be
// made (registered with a factory) the text is tried on a scratch object first, so that a
// failure leaves `object` unchanged.
void ReadObjectFromText(std::string_view text, TPersistent& object, const TFindMethod& findMethod = {});

// Resolves references that leave the tree being read (a name the tree does not hold), e.g.
// "OtherForm.Series1"; returns null when it knows none. Empty by default.
using TFindGlobalComponent = std::function<TComponent*(std::string_view path)>;
void SetFindGlobalComponent(TFindGlobalComponent finder);

// ---- Properties by path ----

// A published property reached from an object by a path such as "Legend.Font.Name" or
// "SeriesObjects[0].Line.Color" (collection items by index). Empty when there is none.
struct TPropertyRef {
  TPersistent* object = nullptr;  // the object that holds the property
  const TPropInfo* info = nullptr;
  std::string path;

  explicit operator bool() const { return info != nullptr; }
  // Strings as they are; every other scalar as in form text (clRed, [fsBold], 1.5, True);
  // a reference as its name ("" for none); an event as its handler's name ("" for none);
  // objects as "(TFont)"; collections as "<3 items>".
  std::string GetText() const;
  // The reverse of GetText for scalars, references (resolved among `root`'s components) and
  // events (handlers looked up in `root`, the name kept alone when it has none); throws
  // EConvertError naming the property on text it cannot take.
  void SetText(std::string_view text, const TComponent* root = nullptr) const;
};

TPropertyRef FindProperty(TPersistent& object, std::string_view path);
// Every path below `object` that leads to a scalar, reference, collection or picture, nested
// objects expanded ("Legend.Font.Name"); collections are listed but not entered.
std::vector<std::string> PropertyPaths(const TPersistent& object);

}  // namespace vrx
