/*
 * Saves properties as child elements and reads them back through one shared path. A write adds the
 * named element and sets its value attribute. A read finds that element and asks for the attribute
 * with a default, so an absent element needs no test of its own. Integer reads convert to 64 bits
 * first, gain the element's place in any conversion error, and only then are clamped to int. Lists
 * are built in a copy that replaces the caller's array as the last step.
 */
#include "persistence/VRXXMLNodeNames.h"

#include <array>
#include <optional>

#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"

namespace vrx {

namespace {

// Runs a conversion of an element's value; its error is given the element's place.
template <class F>
auto InElement(const IVRXXmlNode& element, F&& convert) {
  // Only the two conversion errors are caught, and each is thrown again as its own type, so a
  // caller's catch clauses still match; other exceptions pass unchanged.
  try {
    return convert();
  } catch (const EConvertError& e) {
    throw EConvertError(XmlElementPlace(element) + ": " + e.what());
  } catch (const EVariantError& e) {
    throw EVariantError(XmlElementPlace(element) + ": " + e.what());
  }
}

// The attribute is read inside the wrapper too, so an error raised there also names the element.
int64_t ValueAsInt64(const IVRXXmlNode& element, const Variant& def) {
  return InElement(element, [&] { return element.ReadAttr(kXmlValueAttr, def).ToInt64(); });
}

// k for the list item name "i" + k (the decimal form XmlListItemName writes, nothing else).
std::optional<size_t> ListItemIndex(std::string_view name) {
  // At least one digit is needed, and at most eleven are taken, so the sum below fits a 64-bit
  // size_t. "i0" passes, while "i07" is refused because XmlListItemName never writes it.
  if (name.size() < 2 || name.size() > 12 || name[0] != 'i' || (name[1] == '0' && name.size() > 2))
    return std::nullopt;
  size_t k = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    k = k * 10 + static_cast<size_t>(c - '0');
  }
  return k;
}

}  // namespace

std::string XmlElementPlace(const IVRXXmlNode& element) {
  const std::string source = element.SourceName();
  return (source.empty() ? "" : source + ": ") + "element " + element.Path();
}

// The tags stand in the order of the TChartTypeID ordinals, so a new type needs its tag at the
// matching position.
std::string_view ChartTypeTag(TChartTypeID id) {
  static constexpr std::array<std::string_view, kChartTypeIDCount> kTags = {
      xmltag::kAreaLine, xmltag::kAreaLine3D, xmltag::kAreaSpline, xmltag::kAreaSpline3D, xmltag::kBar,
      xmltag::kBar3D,    xmltag::kColumn,     xmltag::kColumn3D,   xmltag::kPie,          xmltag::kDoughnut};
  // The enumeration is stored in a byte and can hold values such as 10 or 200, so the range is
  // checked before the table is indexed.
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
  // Clamping changes only a value outside the int range: 2147483648 becomes 2147483647, differs,
  // and takes the 64-bit branch.
  if (value == ClampToInt(value)) {
    e.WriteAttr(kXmlValueAttr, Variant(static_cast<int32_t>(value)));
  } else {
    e.WriteAttr(kXmlValueAttr, Variant(value));
  }
}

int ReadIntProp(const IVRXXmlNode& node, std::string_view name) { return ReadIntProp(node, name, 0); }

int ReadIntProp(const IVRXXmlNode& node, std::string_view name, int missing) {
  // Clamping follows the 64-bit conversion, so a stored 3000000000 reads as 2147483647 instead of
  // being cut to its low bits.
  return ClampToInt(ValueAsInt64(node.FindElement(name), Variant(missing)));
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

// ListItemIndex parses this form back, so the two must change together.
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
  // The child count sets the size, not the highest index: with only "i0" and "i5" the list has two
  // entries and "i5" is skipped.
  const int count = list.ChildCount();
  if (count > kMaxXmlListEntries)
    throw EXmlError(XmlElementPlace(list) + ": a list of " + std::to_string(count) +
                    " entries is longer than the limit of " + std::to_string(kMaxXmlListEntries));
  // Read into a copy first, so that a value that fails to convert leaves the array as it was.
  std::vector<int32_t> result = values;
  result.resize(static_cast<size_t>(count), 0);
  // One walk over the children: entry k is the first child named "i"+k. Entries no child
  // names keep the array's value or read 0.
  std::vector<bool> read(result.size(), false);
  for (IVRXXmlNode item = list.FirstElement(); !item.IsNull(); item = item.NextElement()) {
    const std::optional<size_t> k = ListItemIndex(item.Name());
    // Foreign names, indexes past the end and repeats are passed over; the mark in `read` makes
    // the first of two equal names win.
    if (!k || *k >= result.size() || read[*k]) continue;
    read[*k] = true;
    // This default serves a child that is present but has no value; entries without a child are
    // settled after the loop.
    const Variant def = currentAsDefault ? Variant(result[*k]) : Variant(0);
    result[*k] = ClampToInt(ValueAsInt64(item, def));
  }
  if (!currentAsDefault) {
    // Entries no child named still hold the caller's old numbers from the copy, so they are
    // cleared here.
    for (size_t k = 0; k < result.size(); ++k)
      if (!read[k]) result[k] = 0;
  }
  // The caller's array changes only here, after everything that can fail to convert.
  values = std::move(result);
}

}  // namespace vrx
