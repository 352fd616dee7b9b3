// Loads arbitrary bytes as an XML state document and reads it the way chart objects do:
// elements by name, every element's children as a list (entries "i0", "i1", ..., of any
// length: the reader's own limit refuses a list too long, naming the file and the element),
// attributes of every kind. A document that loads must save to text that loads again with the
// same attribute values.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include <string_view>
#include <unordered_set>

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace {

constexpr const char* kNames[] = {"Chart", "ChartArea", "ChartLine", "Width", "a", "i0", "i1", "Style"};

// Reads from every element once, reached through the names above and through the walk over
// each element's children, and returns a digest of what was read, so that two documents can
// be compared. Each element is read as a list of its children too.
std::string Walk(const vrx::IVRXXmlNode& doc, const std::string& source) {
  std::string digest;
  std::deque<vrx::IVRXXmlNode> todo{doc};
  std::vector<int32_t> list;
  while (!todo.empty()) {
    vrx::IVRXXmlNode n = todo.front();
    todo.pop_front();
    digest += n.Name();
    digest += '|';
    for (const char* attr : {"value", "a"}) {
      vrx::Variant v = n.ReadAttr(attr, vrx::Variant());
      digest += std::to_string(v.VarType());
      if (const std::string* s = v.StringPtr()) digest += *s;
      digest += std::to_string(n.ReadIntAttr(attr, -7));
      digest += n.ReadBoolAttr(attr, false) ? 'T' : 'F';
    }
    digest += std::to_string(n.ChildCount());
    // Every child is visited once (the named ones are among them), and each child that has
    // children of its own is read as a list, as its parent's owner reads one (the first
    // child of a name: the one FindElement gives).
    std::unordered_set<std::string> read;
    for (vrx::IVRXXmlNode c = n.FirstElement(); !c.IsNull(); c = c.NextElement()) {
      todo.push_back(c);
      if (c.FirstElement().IsNull() || !read.insert(c.Name()).second) continue;
      try {
        vrx::ReadIntList(n, c.Name(), list);
        digest += 'L';
        for (int32_t v : list) digest += std::to_string(v) + ',';
      } catch (const vrx::Exception& e) {
        // A list beyond the limit, or an entry that is no integer: refused naming the file.
        if (std::string_view(e.what()).find(source) == std::string_view::npos) __builtin_trap();
        digest += 'E';
      }
    }
    for (const char* name : kNames) digest += n.FindElement(name).IsNull() ? '-' : '+';
  }
  return digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vrx::IVRXXmlNode doc;
  try {
    doc = vrx::VRXLoadXmlDocumentFromString(text, "fuzz.xml");
  } catch (const vrx::Exception&) {
    return 0;  // refused cleanly
  }
  const std::string first = Walk(doc, "fuzz.xml");
  const std::string saved = doc.SaveToString();
  vrx::IVRXXmlNode again;
  try {
    again = vrx::VRXLoadXmlDocumentFromString(saved, "saved.xml");
  } catch (const vrx::Exception&) {
    __builtin_trap();  // what we write must load
  }
  if (Walk(again, "saved.xml") != first) __builtin_trap();
  // Writing into what was read, and into missing elements, must hold too.
  doc.FindElement("Chart").AddElement("Extra").WriteAttr("value", vrx::Variant(0.1));
  doc.FindElement("Missing").FindElement("Deeper").WriteIntAttr("value", 1);
  return 0;
}
