// Loads arbitrary bytes as an XML state document and reads it the way chart objects do:
// elements by name, list entries "i0", "i1", ... up to ChildCount, attributes of every kind.
// A document that loads must save to text that loads again with the same attribute values.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "framework/core/Exceptions.h"
#include "framework/xml/XmlNode.h"

namespace {

constexpr const char* kNames[] = {"Chart", "ChartArea", "ChartLine", "Width", "a", "i0", "i1", "Style"};

// Reads from every element reachable by the names above (a bounded number of them) and
// returns a digest of what was read, so that two documents can be compared.
std::string Walk(const vrx::IVRXXmlNode& doc) {
  std::string digest;
  std::deque<vrx::IVRXXmlNode> todo{doc};
  int budget = 2000;
  while (!todo.empty() && budget-- > 0) {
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
    const int count = n.ChildCount();
    digest += std::to_string(count);
    for (int k = 0; k < count && k < 16; ++k) todo.push_back(n.FindElement("i" + std::to_string(k)));
    for (const char* name : kNames) {
      vrx::IVRXXmlNode c = n.FindElement(name);
      if (!c.IsNull()) todo.push_back(c);
    }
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
  const std::string first = Walk(doc);
  const std::string saved = doc.SaveToString();
  vrx::IVRXXmlNode again;
  try {
    again = vrx::VRXLoadXmlDocumentFromString(saved, "saved.xml");
  } catch (const vrx::Exception&) {
    __builtin_trap();  // what we write must load
  }
  if (Walk(again) != first) __builtin_trap();
  // Writing into what was read, and into missing elements, must hold too.
  doc.FindElement("Chart").AddElement("Extra").WriteAttr("value", vrx::Variant(0.1));
  doc.FindElement("Missing").FindElement("Deeper").WriteIntAttr("value", 1);
  return 0;
}
