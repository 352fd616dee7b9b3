#include "persistence/VRXXMLNodeNames.h"

#include <array>

#include "framework/core/Math.h"

namespace vrx {

std::string_view ChartTypeTag(TChartTypeID id) {
  static constexpr std::array<std::string_view, kChartTypeIDCount> kTags = {
      xmltag::kAreaLine, xmltag::kAreaLine3D, xmltag::kAreaSpline, xmltag::kAreaSpline3D, xmltag::kBar,
      xmltag::kBar3D,    xmltag::kColumn,     xmltag::kColumn3D,   xmltag::kPie,          xmltag::kDoughnut};
  const int i = static_cast<int>(id);
  return IsChartTypeID(i) ? kTags[static_cast<size_t>(i)] : std::string_view();
}

std::string XmlElementName(std::string_view tag, std::string_view suffix) {
  std::string name;
  name.reserve(tag.size() + suffix.size());
  name.append(tag).append(suffix);
  return name;
}

IVRXXmlNode AddObjectElement(const IVRXXmlNode& node, std::string_view tag, std::string_view suffix) {
  return node.AddElement(XmlElementName(tag, suffix));
}

IVRXXmlNode FindObjectElement(const IVRXXmlNode& node, std::string_view tag, std::string_view suffix) {
  return node.FindElement(XmlElementName(tag, suffix));
}

void WriteIntProp(const IVRXXmlNode& node, std::string_view name, int64_t value) {
  // Values that fit 32 bits are written as plain integers, the kind every reader expects.
  const IVRXXmlNode e = node.AddElement(name);
  if (value == ClampToInt(value)) {
    e.WriteAttr(kXmlValueAttr, Variant(static_cast<int32_t>(value)));
  } else {
    e.WriteAttr(kXmlValueAttr, Variant(value));
  }
}

int ReadIntProp(const IVRXXmlNode& node, std::string_view name) { return ReadIntProp(node, name, 0); }

int ReadIntProp(const IVRXXmlNode& node, std::string_view name, int missing) {
  return ClampToInt(node.FindElement(name).ReadAttr(kXmlValueAttr, Variant(missing)).ToInt64());
}

bool HasProp(const IVRXXmlNode& node, std::string_view name) { return !node.FindElement(name).IsNull(); }

bool ReadBoolProp(const IVRXXmlNode& node, std::string_view name, bool missing) {
  return node.FindElement(name).ReadBoolAttr(kXmlValueAttr, missing);
}

std::string ReadStrProp(const IVRXXmlNode& node, std::string_view name, const std::string& missing) {
  return node.FindElement(name).ReadAttr(kXmlValueAttr, Variant(missing)).ToString();
}

void WriteBoolProp(const IVRXXmlNode& node, std::string_view name, bool value) {
  node.AddElement(name).WriteBoolAttr(kXmlValueAttr, value);
}

bool ReadBoolProp(const IVRXXmlNode& node, std::string_view name) {
  return node.FindElement(name).ReadBoolAttr(kXmlValueAttr, false);
}

void WriteStrProp(const IVRXXmlNode& node, std::string_view name, const std::string& value) {
  node.AddElement(name).WriteAttr(kXmlValueAttr, Variant(value));
}

std::string ReadStrProp(const IVRXXmlNode& node, std::string_view name) {
  return node.FindElement(name).ReadAttr(kXmlValueAttr, Variant(0)).ToString();
}

void WriteVariantProp(const IVRXXmlNode& node, std::string_view name, const Variant& value) {
  node.AddElement(name).WriteAttr(kXmlValueAttr, value);
}

Variant ReadVariantProp(const IVRXXmlNode& node, std::string_view name) {
  return node.FindElement(name).ReadAttr(kXmlValueAttr, Variant(0));
}

void WriteIntAttrProp(const IVRXXmlNode& node, std::string_view name, int value) {
  node.AddElement(name).WriteIntAttr(kXmlValueAttr, value);
}

int ReadIntAttrProp(const IVRXXmlNode& node, std::string_view name) {
  return node.FindElement(name).ReadIntAttr(kXmlValueAttr, 0);
}

std::string XmlListItemName(size_t index) {
  std::string name = "i";
  name += std::to_string(index);
  return name;
}

void WriteIntList(const IVRXXmlNode& node, std::string_view name, const std::vector<int32_t>& values) {
  const IVRXXmlNode list = node.AddElement(name);
  for (size_t k = 0; k < values.size(); ++k) {
    list.AddElement(XmlListItemName(k)).WriteAttr(kXmlValueAttr, Variant(values[k]));
  }
}

void ReadIntList(const IVRXXmlNode& node, std::string_view name, std::vector<int32_t>& values,
                 bool currentAsDefault) {
  const IVRXXmlNode list = node.FindElement(name);
  const int count = list.ChildCount();
  // Read into a copy first, so that a value that fails to convert leaves the array as it was.
  std::vector<int32_t> result = values;
  result.resize(static_cast<size_t>(count > 0 ? count : 0), 0);
  for (size_t k = 0; k < result.size(); ++k) {
    const Variant def = currentAsDefault ? Variant(result[k]) : Variant(0);
    result[k] = ClampToInt(list.FindElement(XmlListItemName(k)).ReadAttr(kXmlValueAttr, def).ToInt64());
  }
  values = std::move(result);
}

}  // namespace vrx
