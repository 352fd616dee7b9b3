#pragma once
// The names of the chart's XML state and the helpers every SaveStateToXML/LoadStateFromXML
// uses, so that each class writes its subtree in the same shape:
//  - one element per object, named tag + suffix (no separator);
//  - one child element per property, holding its value in the attribute "value";
//  - integer arrays as an element with one child "i0", "i1", ... per entry.
// Reads never fail on a missing element or attribute: they give 0 (false, "0" for text),
// the same value whatever the constructor had set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Variant.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

// How a chart type records itself in the chart area's element ("ChartType"). The ordinals are
// part of saved documents: never reorder.
enum TChartTypeID : uint8_t {
  ChartAreaLineID,      // 0: 2D area with straight edges; also the line chart (told apart by
                        //    xmltag::kChartTypeClass)
  ChartAreaLine3DID,    // 1
  ChartAreaSplineID,    // 2
  ChartAreaSpline3DID,  // 3
  ChartBarID,           // 4
  ChartBar3DID,         // 5
  ChartColumnID,        // 6
  ChartColumn3DID,      // 7
  ChartPieID,           // 8
  ChartDoughnutID,      // 9
};
constexpr int kChartTypeIDCount = 10;

// True for the ordinals 0 .. 9 (a document may hold anything).
constexpr bool IsChartTypeID(int64_t ordinal) { return ordinal >= 0 && ordinal < kChartTypeIDCount; }
// The element tag of a chart type's own subtree ("AreaLine", ..., "Doughnut"); "" outside the range.
std::string_view ChartTypeTag(TChartTypeID id);

// Class tags: the element of an object is tag + suffix.
namespace xmltag {
inline constexpr std::string_view kChart = "Chart";
inline constexpr std::string_view kChartArea = "ChartArea";
inline constexpr std::string_view kChartLegend = "ChartLegend";
inline constexpr std::string_view kChartTitleBox = "ChartTitleBox";
inline constexpr std::string_view kChartLine = "ChartLine";
inline constexpr std::string_view kChartBackground = "ChartBackground";
inline constexpr std::string_view kChartMarker = "ChartMarker";
inline constexpr std::string_view kChartFont = "ChartFont";
inline constexpr std::string_view kChartLabel = "ChartLabel";
inline constexpr std::string_view kChartAxis = "ChartAxis";
// The property element through which the chart area records its chart type's identifier.
inline constexpr std::string_view kChartType = "ChartType";
// Beside it, from a chart type that has no identifier of its own and records another kind's
// (the line chart records the 2D area chart's): its class name, so that a reader that knows
// the class makes it, and one that does not makes the identifier's kind.
inline constexpr std::string_view kChartTypeClass = "ChartTypeClass";
// Chart-type tags (also reachable by identifier through ChartTypeTag).
inline constexpr std::string_view kAreaLine = "AreaLine";
inline constexpr std::string_view kAreaLine3D = "AreaLine3D";
inline constexpr std::string_view kAreaSpline = "AreaSpline";
inline constexpr std::string_view kAreaSpline3D = "AreaSpline3D";
inline constexpr std::string_view kBar = "Bar";
inline constexpr std::string_view kBar3D = "Bar3D";
inline constexpr std::string_view kColumn = "Column";
inline constexpr std::string_view kColumn3D = "Column3D";
inline constexpr std::string_view kPie = "Pie";
inline constexpr std::string_view kDoughnut = "Doughnut";
}  // namespace xmltag

// The attribute that holds a property element's value.
inline constexpr std::string_view kXmlValueAttr = "value";

// tag + suffix.
std::string XmlElementName(std::string_view tag, std::string_view suffix);
// Save: appends the object's element (tag + suffix) to `node` and yields it.
IVRXXmlNode AddObjectElement(const IVRXXmlNode& node, std::string_view tag, std::string_view suffix);
// Load: the object's element in `node`; the null element (all reads give 0) where missing.
IVRXXmlNode FindObjectElement(const IVRXXmlNode& node, std::string_view tag, std::string_view suffix);

// ---- Property elements: <Name value="..."/> inside the object's element ----
// Integers, bytes, colours and enumeration ordinals go through the variant attribute (WriteAttr)
// and read back with default 0, converted to an integer. A value that does not convert (text
// that is no number) throws the variant's conversion error, its message led by the place of
// the element (XmlElementPlace); values outside the int range saturate.
void WriteIntProp(const IVRXXmlNode& node, std::string_view name, int64_t value);
int ReadIntProp(const IVRXXmlNode& node, std::string_view name);
// As above, with `missing` where the element or its value is absent: for a property added
// after documents without it were written, whose default is not 0.
int ReadIntProp(const IVRXXmlNode& node, std::string_view name, int missing);
// Booleans through WriteBoolAttr / ReadBoolAttr (default false).
void WriteBoolProp(const IVRXXmlNode& node, std::string_view name, bool value);
bool ReadBoolProp(const IVRXXmlNode& node, std::string_view name);
// Text through WriteAttr; a missing value reads as the integer 0 and so as the text "0".
void WriteStrProp(const IVRXXmlNode& node, std::string_view name, const std::string& value);
std::string ReadStrProp(const IVRXXmlNode& node, std::string_view name);
// Variants unchanged (default: the integer 0).
void WriteVariantProp(const IVRXXmlNode& node, std::string_view name, const Variant& value);
Variant ReadVariantProp(const IVRXXmlNode& node, std::string_view name);
// Properties added after documents were stored are written only where they differ from their
// default, and a missing element reads as that default (`missing`): the document of a chart
// that never sets one is as it was, and an older document reads as it drew. HasProp tells
// whether the element is there (the integers' form stands above).
bool HasProp(const IVRXXmlNode& node, std::string_view name);
bool ReadBoolProp(const IVRXXmlNode& node, std::string_view name, bool missing);
std::string ReadStrProp(const IVRXXmlNode& node, std::string_view name, const std::string& missing);
// The plain integer attribute pair (WriteIntAttr / ReadIntAttr, default 0), for the few
// properties recorded that way (a line's width).
void WriteIntAttrProp(const IVRXXmlNode& node, std::string_view name, int value);
int ReadIntAttrProp(const IVRXXmlNode& node, std::string_view name);

// ---- List elements: <Name><i0 value="..."/><i1 value="..."/>...</Name> ----
// A list element holds at most this many children (a pie's longest explode list); a longer
// one is refused on reading.
inline constexpr int kMaxXmlListEntries = 1 << 20;
// "i" + decimal index.
std::string XmlListItemName(size_t index);
void WriteIntList(const IVRXXmlNode& node, std::string_view name, const std::vector<int32_t>& values);
// Resizes `values` to the list element's child count (kept entries keep their value, new ones
// are 0; a missing list empties the array), then reads entry k from the first child named
// "i"+k, all in one pass over the children. With `currentAsDefault` a missing entry keeps the
// array's value, otherwise it reads 0. A list of more than kMaxXmlListEntries children throws
// EXmlError naming the file and the element; a value that does not convert fails as
// ReadIntProp's. Either way `values` is left as it was.
void ReadIntList(const IVRXXmlNode& node, std::string_view name, std::vector<int32_t>& values,
                 bool currentAsDefault = false);

// "<file>: element <path>" for messages about an element of a loaded document
// ("state.xml: element Chart/ChartArea/MarginLeft"); "element <path>" for one made in memory.
std::string XmlElementPlace(const IVRXXmlNode& element);

}  // namespace vrx
