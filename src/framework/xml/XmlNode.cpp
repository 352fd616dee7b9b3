/*
 * Builds, loads, walks and saves XML trees through handles that pair shared ownership of a pugixml
 * document with a raw pointer to one of its nodes. Loading caps the size, parses, then checks the
 * version, the single root and the nesting depth before handing out a handle; AddElement holds
 * growing trees to the same root and depth rules. Attribute writes check the name, turn the value
 * into text plus an optional kind and store both. ReadAttr reverses that, while the boolean and
 * integer reads look at the text alone. Navigation passes its results through XmlAccess::Make,
 * which turns a missing node into the null handle.
 */
#include "framework/xml/XmlNode.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlValueText_p.h"

namespace vrx {

// Owns the memory that the raw node pointers in handles refer to, so a handle must hold its
// shared_ptr for as long as it holds a node. The version is kept beside the tree because
// SaveToString writes its own declaration from it.
struct IVRXXmlNode::Document {
  pugi::xml_document xml;
  std::string version = "1.0";
  std::string source;  // where it was loaded from
};

// Friend of the handle class, through which the file-local functions reach its private constructor
// and Document type.
struct XmlAccess {
  using Document = IVRXXmlNode::Document;
  // An empty node gives a handle without a document, so a failed lookup neither keeps the tree
  // alive nor reports a source name. Conversely, a handle with a node has its document too, which
  // SaveToString relies on.
  static IVRXXmlNode Make(std::shared_ptr<Document> doc, pugi::xml_node node) {
    if (!node) return {};
    return IVRXXmlNode(std::move(doc), node.internal_object());
  }
  static const std::shared_ptr<Document>& Doc(const IVRXXmlNode& n) { return n.doc_; }
};

namespace {

// Suffix of the companion attribute that records a value's kind.
constexpr std::string_view kTypeSuffix = ".type";

pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Explicit ranges keep the answer independent of the locale, and the bytes of multi-byte UTF-8
// characters fall outside them.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// ASCII XML names without namespace prefixes.
bool IsValidName(std::string_view name) {
  // The empty test must come first: front() on an empty view is undefined.
  if (name.empty() || !IsNameStart(name.front())) return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

void CheckName(std::string_view name, const char* what) {
  if (!IsValidName(name))
    throw EXmlError("Invalid XML " + std::string(what) + " name \"" + std::string(name) + "\"");
}

bool EndsWithTypeSuffix(std::string_view name) {
  // The strict size comparison keeps the subtraction from wrapping on short names and demands at
  // least one character before the suffix: "a.type" matches, "type" does not.
  return name.size() > kTypeSuffix.size() && name.substr(name.size() - kTypeSuffix.size()) == kTypeSuffix;
}

// Without the suffix check, writing "x.type" would overwrite the kind recorded for "x". Only
// writes come through here, so reads may still look at a companion attribute.
void CheckAttrName(std::string_view name) {
  CheckName(name, "attribute");
  if (EndsWithTypeSuffix(name))
    throw EXmlError("The attribute name \"" + std::string(name) + "\" is reserved for value kinds");
}

// The child element `name` that `occurrence` others of that name precede.
pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name, int occurrence) {
  // `occurrence` counts down only on a name match, since it is the last operand of the &&. With
  // children A, B, A and occurrence 1, the first A lowers it to 0, B leaves it alone and the
  // second A is returned. A negative start would count away from zero, hence the early return.
  if (occurrence < 0) return {};
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name() && occurrence-- == 0) return c;
  return {};
}

// Compares views, so `name` need not be NUL-terminated. Among duplicate names the first one wins.
pugi::xml_attribute FindAttr(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return a;
  return {};
}

void SetAttr(pugi::xml_node node, std::string_view name, std::string_view text) {
  pugi::xml_attribute a = FindAttr(node, name);
  // pugixml takes NUL-terminated strings and copies them, so temporaries suffice. On a document
  // node it refuses the new attribute and hands back an empty one, on which set_value does
  // nothing: the write is dropped.
  if (!a) a = node.append_attribute(std::string(name).c_str());
  // pugixml keeps C strings: text is cut at an embedded NUL, which XML cannot carry anyway.
  a.set_value(std::string(text).c_str());
}

// Writes an attribute and its kind; a null kind removes a kind left from an earlier write.
void SetTypedAttr(pugi::xml_node node, std::string_view name, std::string_view text, const char* kind) {
  SetAttr(node, name, text);
  const std::string typeName = std::string(name) + std::string(kTypeSuffix);
  // A stale kind would change the next read: after a double is overwritten by the integer 3, a
  // leftover "double" would make ReadAttr return 3 as a double.
  if (kind)
    SetAttr(node, typeName, kind);
  else if (pugi::xml_attribute t = FindAttr(node, typeName))
    node.remove_attribute(t);
}

// pugixml delivers its output in pieces, which are appended to whatever `out` already holds;
// SaveToString puts the declaration there first.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Accepts digits, one dot, digits. "1.0" passes; "1", ".1" and "1." fail the dot tests, and
// "1.0.1" fails because only the first dot is excused from being a digit. SaveToString pastes the
// version unescaped into the declaration, so no quote may get through.
bool IsValidVersion(std::string_view v) {
  auto dot = v.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == v.size()) return false;
  for (size_t i = 0; i < v.size(); ++i)
    if (i != dot && !(v[i] >= '0' && v[i] <= '9')) return false;
  return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Where `offset` lies in `text`, as "line L, column C" (both from 1, columns in bytes).
std::string LineColumn(std::string_view text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Depth of the deepest element, walked without recursion; stops early past `limit`.
int MaxDepth(pugi::xml_node doc, int limit) {
  // `depth` is the level of `cur`, with the document's children at 1. Text nodes are visited as
  // well but do not raise `deepest`. For a root holding b and c, with d inside c, the walk goes 1,
  // 2, 2, 3 and returns 3.
  int depth = 0, deepest = 0;
  pugi::xml_node cur = doc.first_child();
  if (cur) depth = 1;
  while (cur) {
    if (cur.type() == pugi::node_element && depth > deepest) {
      deepest = depth;
      // Levels are entered one at a time, so an early stop returns exactly limit + 1, enough for
      // the caller's comparison.
      if (deepest > limit) return deepest;
    }
    if (pugi::xml_node child = cur.first_child()) {
      cur = child;
      ++depth;
      continue;
    }
    // Climbs to the nearest ancestor with an unvisited sibling. The document has no siblings, so
    // reaching it means the walk is finished; it must be tested here, before the loop climbs past
    // it.
    while (cur && !cur.next_sibling()) {
      cur = cur.parent();
      --depth;
      if (cur == doc) return deepest;
    }
    if (cur) cur = cur.next_sibling();
  }
  return deepest;
}

// The text of a variant and the kind recorded beside it (nullptr where the plain reading of
// the text gives the kind back: integers, booleans and strings that read as neither).
std::pair<std::string, const char*> EncodeVariant(const Variant& v) {
  switch (v.VarType()) {
    case varEmpty:
      // Empty and null variants share the same text as an empty string, so only the kind tells the
      // three apart.
      return {"", "empty"};
    case varNull:
      return {"", "null"};
    case varBoolean:
      return {xmltext::FormatBool(v.ToBoolean()), nullptr};
    case varInteger:
      return {xmltext::FormatInt64(v.ToInteger()), nullptr};
    case varInt64:
      // Tagged even for small values: an untagged 5 would be read back as a 32-bit integer.
      return {xmltext::FormatInt64(v.ToInt64()), "int64"};
    case varDouble:
      return {xmltext::FormatDouble(v.ToDouble()), "double"};
    case varCurrency:
      return {xmltext::FormatCurrencyTicks(v.ToCurrency().Raw()), "currency"};
    case varDate:
      return {xmltext::FormatDateTime(v.ToDateTime().Value()), "date"};
    case varString:
    default: {
      std::string text = v.ToString();
      // Tests against the 64-bit parser because DecodeVariant tries that range too: the string
      // "3000000000" needs its tag as much as "12" does. This must run before `text` is moved from
      // in the return.
      const bool lookalike = xmltext::ParseCanonicalInt64(text) || text == "true" || text == "false";
      return {std::move(text), lookalike ? "string" : nullptr};
    }
  }
}

// The variant for attribute text and its recorded kind (empty where none). Text that does not
// parse as its recorded kind comes back as a string, for the caller's conversion to judge.
Variant DecodeVariant(std::string_view text, std::string_view kind) {
  if (kind.empty()) {
    // The narrower type is tried first, so "5" becomes a 32-bit integer and "3000000000", which
    // does not fit, a 64-bit one.
    if (auto i = xmltext::ParseCanonicalInt32(text)) return Variant(*i);
    if (auto i = xmltext::ParseCanonicalInt64(text)) return Variant(*i);
    if (text == "true") return Variant(true);
    if (text == "false") return Variant(false);
    return Variant(text);
  }
  if (kind == "string") return Variant(text);
  if (kind == "empty") return Variant();
  if (kind == "null") return Variant::Null();
  if (kind == "double") {
    if (auto d = xmltext::ParseDouble(text)) return Variant(*d);
  } else if (kind == "int64") {
    if (auto i = xmltext::ParseCanonicalInt64(text)) return Variant(*i);
  } else if (kind == "currency") {
    if (auto c = xmltext::ParseCurrencyTicks(text)) return Variant(Currency::FromRaw(*c));
  } else if (kind == "date") {
    if (auto d = xmltext::ParseDateTime(text)) return Variant(TDateTime(*d));
  }
  // A kind not listed above also ends here, its text returned as a string.
  return Variant(text);
}

IVRXXmlNode Parse(std::string_view text, const std::string& sourceName) {
  const std::string where = "XML document " + Quoted(sourceName);
  // VRXLoadXmlDocument has its own size checks, but text passed in from memory is limited only by
  // this one.
  if (text.size() > kVRXXmlMaxDocumentBytes)
    throw EXmlError("Cannot load " + where + ": it is larger than the limit of " +
                    std::to_string(kVRXXmlMaxDocumentBytes) + " bytes");
  auto doc = std::make_shared<XmlAccess::Document>();
  // load_buffer works on its own copy, so `text` need not outlive the call. parse_default drops
  // the declaration; the extra flag keeps it as a node for the version check below.
  const pugi::xml_parse_result r =
      doc->xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
  if (!r) {
    std::string at = "offset " + std::to_string(r.offset);
    // The offset counts units of the buffer pugixml parsed. After conversion from another encoding
    // it no longer matches positions in `text`, so then only the bare offset is reported.
    if (r.encoding == pugi::encoding_utf8) at = LineColumn(text, static_cast<size_t>(r.offset)) + ", " + at;
    throw EXmlError("Cannot load " + where + ": " + r.description() + " at " + at);
  }
  // pugixml accepts several top-level elements, so the single root has to be enforced by counting.
  int roots = 0;
  for (pugi::xml_node c = doc->xml.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) ++roots;
    if (c.type() == pugi::node_declaration) {
      std::string_view v = c.attribute("version").value();
      if (!v.empty()) {
        if (!IsValidVersion(v)) throw EXmlError("Cannot load " + where + ": invalid XML version");
        doc->version = std::string(v);
      }
    }
  }
  if (roots != 1)
    throw EXmlError("Cannot load " + where + ": " +
                    (roots ? "more than one root element" : "no root element"));
  if (MaxDepth(doc->xml, kVRXXmlMaxDepth) > kVRXXmlMaxDepth)
    throw EXmlError("Cannot load " + where + ": elements are nested deeper than " +
                    std::to_string(kVRXXmlMaxDepth) + " levels");
  doc->source = sourceName;
  // Yields the document, not its root. A throw before this point releases the only owner, so no
  // document that failed a check reaches the caller.
  return XmlAccess::Make(doc, doc->xml);
}

}  // namespace

bool IVRXXmlNode::IsDocument() const { return node_ && Node(node_).type() == pugi::node_document; }

std::string IVRXXmlNode::Name() const {
  if (!node_ || IsDocument()) return {};
  return Node(node_).name();
}

IVRXXmlNode IVRXXmlNode::FindElement(std::string_view name, int occurrence) const {
  if (!node_) return {};
  return XmlAccess::Make(doc_, ChildElement(Node(node_), name, occurrence));
}

IVRXXmlNode IVRXXmlNode::AddElement(std::string_view name) const {
  // Tested before the name, so even an invalid name on the null element is ignored rather than
  // thrown on; the attribute writes keep the same order.
  if (!node_) return {};
  CheckName(name, "element");
  pugi::xml_node self = Node(node_);
  if (self.type() == pugi::node_document) {
    for (pugi::xml_node c = self.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element)
        throw EXmlError("An XML document holds one root element; cannot add \"" + std::string(name) + "\"");
  }
  // What is written must load again: the nesting limit holds for built documents too.
  int depth = 1;
  // Counts the new element plus its element ancestors. Below the root the result is 2; below an
  // element at level 256 it reaches 257 and throws. On a document the loop does not run, as the
  // new element is the root at level 1.
  for (pugi::xml_node p = self; p && p.type() == pugi::node_element; p = p.parent())
    if (++depth > kVRXXmlMaxDepth)
      throw EXmlError("Cannot add \"" + std::string(name) + "\": elements would nest deeper than " +
                      std::to_string(kVRXXmlMaxDepth) + " levels");
  return XmlAccess::Make(doc_, self.append_child(std::string(name).c_str()));
}

int IVRXXmlNode::ChildCount() const {
  if (!node_) return 0;
  // Counted in a wider type so that the clamp to INT_MAX acts before an int could overflow.
  long long n = 0;
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ++n;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

IVRXXmlNode IVRXXmlNode::FirstElement() const {
  if (!node_) return {};
  return XmlAccess::Make(doc_, Node(node_).find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }));
}

IVRXXmlNode IVRXXmlNode::NextElement() const {
  if (!node_ || IsDocument()) return {};
  pugi::xml_node c = Node(node_).next_sibling();
  while (c && c.type() != pugi::node_element) c = c.next_sibling();
  return XmlAccess::Make(doc_, c);
}

std::string IVRXXmlNode::Path() const {
  if (!node_ || IsDocument()) return {};
  std::vector<std::string> steps;
  // Collects steps from the element up to the root, stopping at the document node because it is no
  // element; the loop further down joins them in reverse.
  for (pugi::xml_node n = Node(node_); n && n.type() == pugi::node_element; n = n.parent()) {
    // The place among same-named siblings, where there are several.
    int before = 0, after = 0;
    for (pugi::xml_node s = n.previous_sibling(n.name()); s; s = s.previous_sibling(n.name())) ++before;
    // Only the first of several siblings needs this look ahead, since later ones already have
    // `before` above 0. Of three "ChartAxis" elements the first gets [1] and the second [2]; a
    // lone one gets no number.
    if (before == 0 && n.next_sibling(n.name())) after = 1;
    std::string step = n.name();
    if (before > 0 || after > 0) step += "[" + std::to_string(before + 1) + "]";
    steps.push_back(std::move(step));
  }
  std::string path;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

std::string IVRXXmlNode::SourceName() const { return doc_ ? doc_->source : std::string(); }

Variant IVRXXmlNode::ReadAttr(std::string_view name, const Variant& def) const {
  if (!node_) return def;
  pugi::xml_node self = Node(node_);
  pugi::xml_attribute a = FindAttr(self, name);
  if (!a) return def;
  pugi::xml_attribute kind = FindAttr(self, std::string(name) + std::string(kTypeSuffix));
  // A missing companion attribute yields an empty value, which DecodeVariant takes as untagged.
  // `def` covers only a missing attribute, not text that fails to parse.
  return DecodeVariant(a.value(), kind.value());
}

void IVRXXmlNode::WriteAttr(std::string_view name, const Variant& value) const {
  if (!node_) return;
  CheckAttrName(name);
  auto [text, kind] = EncodeVariant(value);
  SetTypedAttr(Node(node_), name, text, kind);
}

bool IVRXXmlNode::ReadBoolAttr(std::string_view name, bool def) const {
  if (!node_) return def;
  pugi::xml_attribute a = FindAttr(Node(node_), name);
  if (!a) return def;
  // The recorded kind is not consulted, so "true" that WriteAttr stored as a string still reads as
  // a boolean.
  return xmltext::ParseLenientBool(a.value()).value_or(def);
}

void IVRXXmlNode::WriteBoolAttr(std::string_view name, bool value) const {
  if (!node_) return;
  CheckAttrName(name);
  SetTypedAttr(Node(node_), name, xmltext::FormatBool(value), nullptr);
}

int IVRXXmlNode::ReadIntAttr(std::string_view name, int def) const {
  if (!node_) return def;
  pugi::xml_attribute a = FindAttr(Node(node_), name);
  if (!a) return def;
  return xmltext::ParseLenientInt32(a.value()).value_or(def);
}

void IVRXXmlNode::WriteIntAttr(std::string_view name, int value) const {
  if (!node_) return;
  CheckAttrName(name);
  SetTypedAttr(Node(node_), name, xmltext::FormatInt64(value), nullptr);
}

std::string IVRXXmlNode::SaveToString() const {
  // Unlike other calls on the null element this throws; returning empty text would let SaveToFile
  // leave an empty file behind.
  if (!node_) throw EXmlError("Cannot save a missing XML element");
  StringWriter w;
  w.out = "<?xml version=\"" + doc_->version + "\" encoding=\"UTF-8\"?>\n";
  pugi::xml_node self = Node(node_);
  auto print = [&](pugi::xml_node n) { n.print(w, "  ", pugi::format_indent, pugi::encoding_utf8, 0); };
  if (self.type() == pugi::node_document) {
    // Prints only the root, because a loaded tree also holds its parsed declaration, which would
    // otherwise appear a second time.
    for (pugi::xml_node c = self.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) print(c);
  } else {
    print(self);
  }
  // A member of a local is not moved implicitly; without std::move the whole text would be copied.
  return std::move(w.out);
}

void IVRXXmlNode::SaveToFile(const std::string& fileName) const {
  // Built before the file is opened, so a failure here does not truncate an existing file.
  const std::string text = SaveToString();
  std::FILE* f = std::fopen(fileName.c_str(), "wb");
  if (!f) throw EFCreateError("Cannot create file " + Quoted(fileName) + ". " + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Saved because fclose may overwrite errno. The close is checked as well: it flushes buffered
  // data, so an error such as a full disk may surface only there.
  const int writeErr = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed)
    throw EWriteError("Cannot write file " + Quoted(fileName) + ". " +
                      std::strerror(written ? errno : writeErr));
}

IVRXXmlNode VRXCreateXmlDocument(std::string_view rootName, std::string_view version,
                                 std::string_view encoding, IVRXXmlNameTable* /*nameTable*/) {
  CheckName(rootName, "element");
  if (!version.empty() && !IsValidVersion(version))
    throw EXmlError("Invalid XML version \"" + std::string(version) + "\"");
  // The encoding is checked but not stored, since output is UTF-8 whatever is passed.
  if (!encoding.empty() && !EqualsNoCase(encoding, "UTF-8") && !EqualsNoCase(encoding, "UTF8"))
    throw EXmlError("Unsupported XML encoding \"" + std::string(encoding) +
                    "\": documents are written as UTF-8");
  auto doc = std::make_shared<XmlAccess::Document>();
  if (!version.empty()) doc->version = std::string(version);
  doc->xml.append_child(std::string(rootName).c_str());
  // Yields the document; callers reach the root through FindElement or FirstElement.
  return XmlAccess::Make(doc, doc->xml);
}

IVRXXmlNode VRXLoadXmlDocumentFromString(std::string_view text, const std::string& sourceName) {
  return Parse(text, sourceName);
}

IVRXXmlNode VRXLoadXmlDocument(const std::string& fileName) {
  auto fail = [&](int err) -> EFOpenError {
    return EFOpenError("Cannot open file " + Quoted(fileName) + ". " + std::strerror(err));
  };
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (!f) throw fail(errno);
  // Closes the file on every way out, including the throws below.
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  struct stat st {};
  // Asks about the open descriptor rather than the path, so the answer concerns the very file
  // being read.
  if (fstat(fileno(f), &st) != 0) throw fail(errno);
  // On POSIX systems a directory can be opened for reading and fail only at the first read; this
  // reports it at once.
  if (S_ISDIR(st.st_mode)) throw fail(EISDIR);
  const std::string tooLarge = "Cannot load XML document " + Quoted(fileName) +
                               ": it is larger than the limit of " + std::to_string(kVRXXmlMaxDocumentBytes) +
                               " bytes";
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kVRXXmlMaxDocumentBytes)
    throw EXmlError(tooLarge);
  // Read in chunks: the size of a pipe or special file is not known up front.
  std::string text;
  char buf[65536];
  while (true) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    text.append(buf, n);
    // Checked after each chunk, so at most one buffer beyond the limit is held, even from an
    // endless stream or a file that grows while being read.
    if (text.size() > kVRXXmlMaxDocumentBytes) throw EXmlError(tooLarge);
    // A short count means end of file or an error; ferror below tells which. EIO stands in where
    // errno was left at 0.
    if (n < sizeof buf) break;
  }
  if (std::ferror(f)) throw fail(errno ? errno : EIO);
  return Parse(text, fileName);
}

}  // namespace vrx
