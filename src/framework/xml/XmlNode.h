#pragma once
// The XML node library the chart objects keep their state in: documents and elements behind
// one reference-counted handle, with typed attribute reads and writes over pugixml.
//
// Conventions:
// - Names (elements, attributes) are ASCII XML names; text values are UTF-8.
// - A handle is cheap to copy and shares its node; the document lives while any handle to it
//   or to one of its elements lives. Handles are not thread-safe.
// - FindElement never fails: where there is no such element it yields the null element, on
//   which reads give their defaults, ChildCount is 0, FindElement and AddElement yield the
//   null element again, and writes are discarded.
// - Attribute text does not depend on the process's format settings (see WriteAttr).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Variant.h"

namespace pugi {
struct xml_node_struct;
}

namespace vrx {

// Name tables of other XML libraries intern names; this one needs none. The type exists so
// that document creation has its usual shape; pass nullptr.
class IVRXXmlNameTable {};

// Documents above this size are refused before they are parsed.
constexpr std::size_t kVRXXmlMaxDocumentBytes = std::size_t{64} << 20;
// Documents with elements nested deeper than this (the root being level 1) are refused.
constexpr int kVRXXmlMaxDepth = 256;

// A handle to an XML document or element, with typed attribute reads and writes.
class IVRXXmlNode {
 public:
  // The null element.
  IVRXXmlNode() = default;

  // Lets callers write node->FindElement(...) as with an interface pointer.
  const IVRXXmlNode* operator->() const { return this; }

  // True for the null element (what FindElement yields for a missing element).
  bool IsNull() const { return node_ == nullptr; }
  bool IsDocument() const;
  // The element's name; empty for a document and for the null element.
  std::string Name() const;

  // The first child element named `name`, or with `occurrence` n the one after n others of
  // that name (several objects of one class may save into one element under the same name).
  // On a document that is the root element, where the root has that name. The null element
  // where there is none.
  IVRXXmlNode FindElement(std::string_view name, int occurrence = 0) const;
  // Appends a new element `name` as the last child and yields it. A document already holding
  // its root element takes no second one, and no element goes deeper than kVRXXmlMaxDepth
  // (both EXmlError). On the null element: the null element.
  IVRXXmlNode AddElement(std::string_view name) const;
  // The number of child elements (text, comments and other nodes are not counted).
  int ChildCount() const;
  // The first child element, and the next element after this one among its parent's
  // children: a walk over every child in one pass, where FindElement would look from the
  // first child again for each. The null element where there is none.
  IVRXXmlNode FirstElement() const;
  IVRXXmlNode NextElement() const;

  // Where the element is, for messages: the element names from the root down
  // ("Chart/ChartArea/MarginLeft"), each one that has siblings of its name numbered from 1
  // ("ChartAxis[2]"). Empty for a document and the null element.
  std::string Path() const;
  // The file the document was loaded from (the source name for text loaded from memory);
  // empty for a document made here and for the null element.
  std::string SourceName() const;

  // Variant attributes. The text is plain for integers ("-12"), booleans ("true", "false") and
  // strings; doubles, 64-bit integers, currency, date-times, empty and null variants, and
  // strings whose text would read as an integer or boolean, carry their kind in a companion
  // attribute `name`.type ("double", "int64", "currency", "date", "empty", "null", "string").
  // ReadAttr gives the kind written (integer, boolean, string, ...) and `def` where the
  // attribute is missing. Attribute names ending in ".type" are reserved for this.
  Variant ReadAttr(std::string_view name, const Variant& def) const;
  void WriteAttr(std::string_view name, const Variant& value) const;

  // Booleans as "true"/"false". A read accepts any letter case and integers (non-zero is
  // true); other text gives `def`.
  bool ReadBoolAttr(std::string_view name, bool def) const;
  void WriteBoolAttr(std::string_view name, bool value) const;

  // Integers as decimal text. A read accepts blanks around the number and a '+'; text that is
  // no 32-bit integer gives `def`.
  int ReadIntAttr(std::string_view name, int def) const;
  void WriteIntAttr(std::string_view name, int value) const;

  // The document (or the element as the root of a document of its own) as indented UTF-8
  // XML text with a declaration. SaveToFile throws EFCreateError when the file cannot be
  // written; both throw EXmlError on the null element.
  std::string SaveToString() const;
  void SaveToFile(const std::string& fileName) const;

  // Same node of the same document.
  friend bool operator==(const IVRXXmlNode& a, const IVRXXmlNode& b) { return a.node_ == b.node_; }

 private:
  struct Document;
  IVRXXmlNode(std::shared_ptr<Document> doc, pugi::xml_node_struct* node)
      : doc_(std::move(doc)), node_(node) {}
  friend struct XmlAccess;

  std::shared_ptr<Document> doc_;
  pugi::xml_node_struct* node_ = nullptr;
};

// A new document holding the root element `rootName`. `version` goes into the declaration
// ("1.0" where empty); `encoding` must be empty or "UTF-8" (documents are written as UTF-8),
// else EXmlError. The name table is not used.
IVRXXmlNode VRXCreateXmlDocument(std::string_view rootName, std::string_view version = "1.0",
                                 std::string_view encoding = "", IVRXXmlNameTable* nameTable = nullptr);

// The document parsed from a file (UTF-8, or another encoding announced by a byte-order
// mark). An unreadable file throws EFOpenError; malformed XML, a missing root element, a
// file above kVRXXmlMaxDocumentBytes or nesting above kVRXXmlMaxDepth throw EXmlError. Each
// message names the file and, for parse errors, the parser's reason and where it was found.
IVRXXmlNode VRXLoadXmlDocument(const std::string& fileName);

// The same from text in memory; `sourceName` stands for the file name in messages.
IVRXXmlNode VRXLoadXmlDocumentFromString(std::string_view text, const std::string& sourceName = "<memory>");

}  // namespace vrx
