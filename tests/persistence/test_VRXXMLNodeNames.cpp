/*
 * Checks how chart state is stored as XML elements: chart type ids with their tags, then single
 * properties, then integer lists. Tests write through the helpers to a document in memory, and
 * where the text form matters they save it, parse it again and read from the new tree. Others
 * parse hand-written XML to reach cases such as reordered list entries or text in a number's
 * place. The expectations keep two outcomes apart: a missing value reads as zero or a given
 * default, while text that is no number throws an error naming the element.
 */
#include "persistence/VRXXMLNodeNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

// The ordinal and the tag are spelled out as literals, so reordering the enum or renaming a tag
// fails here instead of silently changing what the names and numbers mean.
struct TypeIDCase {
  TChartTypeID id;
  int ordinal;
  const char* tag;
};

class ChartTypeIDs : public ::testing::TestWithParam<TypeIDCase> {};

TEST_P(ChartTypeIDs, OrdinalAndTag) {
  EXPECT_EQ(static_cast<int>(GetParam().id), GetParam().ordinal);
  EXPECT_EQ(ChartTypeTag(GetParam().id), GetParam().tag);
  EXPECT_TRUE(IsChartTypeID(GetParam().ordinal));
}

// The last argument names each test instance after its tag, which works because the tags are
// distinct and hold only letters and digits, as gtest requires of such names.
INSTANTIATE_TEST_SUITE_P(All, ChartTypeIDs,
                         ::testing::Values(TypeIDCase{ChartAreaLineID, 0, "AreaLine"},
                                           TypeIDCase{ChartAreaLine3DID, 1, "AreaLine3D"},
                                           TypeIDCase{ChartAreaSplineID, 2, "AreaSpline"},
                                           TypeIDCase{ChartAreaSpline3DID, 3, "AreaSpline3D"},
                                           TypeIDCase{ChartBarID, 4, "Bar"}, TypeIDCase{ChartBar3DID, 5, "Bar3D"},
                                           TypeIDCase{ChartColumnID, 6, "Column"},
                                           TypeIDCase{ChartColumn3DID, 7, "Column3D"},
                                           TypeIDCase{ChartPieID, 8, "Pie"},
                                           TypeIDCase{ChartDoughnutID, 9, "Doughnut"}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(XmlNames, OutsideTheRangeIsNoChartType) {
  EXPECT_FALSE(IsChartTypeID(-1));
  EXPECT_FALSE(IsChartTypeID(10));
  // Ten is one past ChartDoughnutID, the last id. The tag lookup must answer an id outside the
  // enum's named values with an empty text.
  EXPECT_EQ(ChartTypeTag(static_cast<TChartTypeID>(10)), "");
}

TEST(XmlNames, ElementIsTagPlusSuffix) {
  IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  EXPECT_EQ(XmlElementName(xmltag::kChartLine, "Edge"), "ChartLineEdge");
  IVRXXmlNode e = AddObjectElement(root, xmltag::kChartLine, "Edge");
  EXPECT_EQ(e.Name(), "ChartLineEdge");
  EXPECT_EQ(FindObjectElement(root, xmltag::kChartLine, "Edge"), e);
  // The whole name has to match: with an empty suffix the search is for "ChartLine", and
  // "ChartLineEdge" does not count as that.
  EXPECT_TRUE(FindObjectElement(root, xmltag::kChartLine, "").IsNull());
}

// Everything written must read back the same after a trip through the document's text.
IVRXXmlNode Reparse(const IVRXXmlNode& doc) {
  // The parsed document is a temporary here, so callers rely on the returned node staying usable
  // after that handle is gone.
  return VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
}

TEST(XmlNames, PropertyElementsRoundTrip) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  WriteIntProp(root, "Int", -42);
  // The top bit is set, so as an int32_t this is -16777211; the sign must survive the text form.
  WriteIntProp(root, "Color", static_cast<int32_t>(0xFF000005));  // a system colour
  // 2^40 does not fit an int, which sets up the saturating read below.
  WriteIntProp(root, "Wide", int64_t{1} << 40);
  WriteBoolProp(root, "Flag", true);
  // The ampersand and the quotes need escaping inside an attribute, so this fails if saving or
  // parsing skips that step.
  WriteStrProp(root, "Name", "Arial & \"Co\"");
  // Text made of digits must come back as the string it was, even though it looks like a number.
  WriteStrProp(root, "Digits", "123");
  WriteVariantProp(root, "Max", Variant(2.5));
  WriteIntAttrProp(root, "Width", 7);
  const IVRXXmlNode r = Reparse(doc);
  EXPECT_EQ(ReadIntProp(r, "Int"), -42);
  EXPECT_EQ(ReadIntProp(r, "Color"), static_cast<int32_t>(0xFF000005));
  EXPECT_EQ(ReadIntProp(r, "Wide"), INT_MAX);  // saturates into the int range
  EXPECT_TRUE(ReadBoolProp(r, "Flag"));
  EXPECT_EQ(ReadStrProp(r, "Name"), "Arial & \"Co\"");
  EXPECT_EQ(ReadStrProp(r, "Digits"), "123");
  EXPECT_EQ(ReadVariantProp(r, "Max").ToDouble(), 2.5);
  EXPECT_EQ(ReadIntAttrProp(r, "Width"), 7);
  EXPECT_EQ(r.FindElement("Int").Name(), "Int");
}

// Without an explicit default, an absent element and an element lacking its "value" read alike.
// The string form of that zero is "0", not an empty text, which callers of ReadStrProp must
// expect.
TEST(XmlNames, MissingValuesReadZero) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  root.AddElement("Empty");  // the element without its "value"
  for (const char* name : {"Absent", "Empty"}) {
    EXPECT_EQ(ReadIntProp(root, name), 0);
    EXPECT_FALSE(ReadBoolProp(root, name));
    EXPECT_EQ(ReadStrProp(root, name), "0");
    EXPECT_EQ(ReadVariantProp(root, name).ToInteger(), 0);
    EXPECT_EQ(ReadIntAttrProp(root, name), 0);
  }
  // From the null element, too.
  EXPECT_EQ(ReadIntProp(IVRXXmlNode(), "X"), 0);
}

// Properties written only where they differ from their default read a missing element as it.
TEST(XmlNames, AMissingOptionalValueReadsItsDefault) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  WriteBoolProp(root, "Off", false);
  WriteStrProp(root, "Blank", "");
  WriteIntProp(root, "One", 1);
  EXPECT_FALSE(HasProp(root, "Absent"));
  // The writer stores false like other values; leaving out a value that equals its default is up
  // to the caller.
  EXPECT_TRUE(HasProp(root, "Off"));
  EXPECT_TRUE(ReadBoolProp(root, "Absent", true));
  // A stored value wins over the default, even when it is false.
  EXPECT_FALSE(ReadBoolProp(root, "Off", true));
  EXPECT_EQ(ReadStrProp(root, "Absent", ""), "");
  // An empty string that was stored is a value too, so it must not be replaced by the default "x".
  EXPECT_EQ(ReadStrProp(root, "Blank", "x"), "");
  EXPECT_EQ(ReadIntProp(root, "Absent", 7), 7);
  EXPECT_EQ(ReadIntProp(root, "One", 7), 1);
  EXPECT_TRUE(ReadBoolProp(IVRXXmlNode(), "X", true));
}

TEST(XmlNames, ValueThatIsNoNumberFails) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  // Written as a string and read as an integer: present but unusable text throws, where a missing
  // element would have read 0.
  WriteStrProp(root, "Color", "red");
  EXPECT_THROW(ReadIntProp(root, "Color"), Exception);
}

TEST(XmlNames, ListsUseIPlusIndexChildren) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  WriteIntList(root, "GradientArray", {0xFF, 0x7F, 0});
  // An empty list still writes its element, so after the reload it has no children but is not
  // null.
  WriteIntList(root, "Explodes", {});
  EXPECT_EQ(XmlListItemName(0), "i0");
  EXPECT_EQ(XmlListItemName(12), "i12");
  const IVRXXmlNode r = Reparse(doc);
  IVRXXmlNode list = r.FindElement("GradientArray");
  ASSERT_EQ(list.ChildCount(), 3);
  EXPECT_EQ(ReadIntProp(list, "i1"), 0x7F);
  EXPECT_EQ(r.FindElement("Explodes").ChildCount(), 0);
  EXPECT_FALSE(r.FindElement("Explodes").IsNull());

  // Starts longer than the stored list, so the read has to shrink the vector from five entries to
  // three and not merely overwrite the front.
  std::vector<int32_t> v{9, 9, 9, 9, 9};
  ReadIntList(r, "GradientArray", v);
  EXPECT_EQ(v, (std::vector<int32_t>{0xFF, 0x7F, 0}));
  ReadIntList(r, "Explodes", v);
  EXPECT_TRUE(v.empty());
  v = {4};
  // A missing list empties the vector just as an empty one does; the old 4 does not survive.
  ReadIntList(r, "Missing", v);
  EXPECT_TRUE(v.empty());
}

TEST(XmlNames, ListEntriesWithoutValueReadZeroOrKeepTheCurrentValue) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  IVRXXmlNode list = root.AddElement("L");
  list.AddElement("i0");
  list.AddElement("i1");
  list.AddElement("i2").WriteAttr("value", Variant(3));
  // One current entry against three stored ones. By default i0 and i1, which have no value, read
  // 0. With currentAsDefault i0 keeps the 7, while i1 has no earlier entry to keep and becomes 0.
  std::vector<int32_t> v{7};
  ReadIntList(root, "L", v);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 3}));
  v = {7};
  ReadIntList(root, "L", v, /*currentAsDefault=*/true);
  EXPECT_EQ(v, (std::vector<int32_t>{7, 0, 3}));  // new entries start at 0
}


// A list is read in one pass over its children: entry k is the first child named "i"+k
// wherever it stands, other children count towards the length only.
TEST(XmlNames, ALongListReadsEachEntryFromTheFirstChildOfItsName) {
  constexpr int kEntries = 50'000;
  std::string text = "<Chart><L>";
  // Writes 49,997 entries, i49996 down to i0. The three children added after the loop bring the
  // count to kEntries.
  for (int k = kEntries - 4; k >= 0; --k)  // last entry first
    text += "<i" + std::to_string(k) + " value=\"" + std::to_string(k * 3 - 7) + "\"/>";
  // The second i5 loses to the first, whose value is 5 * 3 - 7 = 8. "i05" is not the name of entry
  // 5, and "x" names no entry, yet all three add to the length.
  text += "<i5 value=\"999\"/><i05 value=\"999\"/><x value=\"999\"/></L></Chart>";
  const IVRXXmlNode root = VRXLoadXmlDocumentFromString(text).FindElement("Chart");
  // Five entries too many, all 4: the read must cut the vector to the child count, and entries no
  // child names show up as 4.
  std::vector<int32_t> v(kEntries + 5, 4);
  ReadIntList(root, "L", v, /*currentAsDefault=*/true);
  ASSERT_EQ(v.size(), size_t{kEntries});
  for (int k = 0; k < kEntries - 3; ++k) ASSERT_EQ(v[static_cast<size_t>(k)], k * 3 - 7) << k;
  // No child names the last three entries: they keep the array's value.
  EXPECT_EQ(std::vector<int32_t>(v.end() - 3, v.end()), (std::vector<int32_t>{4, 4, 4}));
}

TEST(XmlNames, AListLongerThanTheLimitIsRefusedNamingTheFileAndElement) {
  std::string text = "<Chart><ChartBackground><GradientArray>";
  // The <= makes one child more than the limit. The children have no index in their name, but the
  // limit applies to the child count.
  for (int k = 0; k <= kMaxXmlListEntries; ++k) text += "<i/>";
  text += "</GradientArray></ChartBackground></Chart>";
  const IVRXXmlNode root = VRXLoadXmlDocumentFromString(text, "big.xml").FindElement("Chart");
  std::vector<int32_t> v{1, 2};
  try {
    ReadIntList(root.FindElement("ChartBackground"), "GradientArray", v);
    FAIL() << "accepted";
  } catch (const EXmlError& e) {
    EXPECT_EQ(e.Message(), "big.xml: element Chart/ChartBackground/GradientArray: a list of " +
                               std::to_string(kMaxXmlListEntries + 1) + " entries is longer than the limit of " +
                               std::to_string(kMaxXmlListEntries));
  }
  // The refusal comes before the vector is changed, so the caller keeps its old entries.
  EXPECT_EQ(v, (std::vector<int32_t>{1, 2}));
}

// A value that does not convert names the document's file and the element holding it.
struct WrongValueCase {
  const char* name;
  const char* xml;  // the document "state.xml"
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*read)(const IVRXXmlNode& chart);
  const char* message;
};

class XmlWrongValue : public ::testing::TestWithParam<WrongValueCase> {};

TEST_P(XmlWrongValue, NamesFileAndElement) {
  const IVRXXmlNode chart = VRXLoadXmlDocumentFromString(GetParam().xml, "state.xml").FindElement("Chart");
  try {
    GetParam().read(chart);
    FAIL() << "accepted";
  } catch (const Exception& e) {
    // The whole message is compared, so a change to its wording or to the path format has to be
    // made in the table too.
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

// The path numbers an element only where siblings share its name, counting from 1:
// FindElement("ChartAxis", 1) counts from 0 and is reported as ChartAxis[2]. In the overflow case
// 1e300 is typed as a double and converts from text, so it fails later, on the way to an integer,
// with a different message.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlWrongValue,
    ::testing::Values(
        WrongValueCase{"TextForAnInteger",
                       R"(<Chart><ChartArea><MarginLeft value="abc"/></ChartArea></Chart>)",
                       [](const IVRXXmlNode& c) { ReadIntProp(c.FindElement("ChartArea"), "MarginLeft"); },
                       "state.xml: element Chart/ChartArea/MarginLeft: 'abc' is not a valid floating point value"},
        WrongValueCase{"TheSecondOfTwoElements",
                       R"(<Chart><ChartAxis><Size value="1"/></ChartAxis><ChartAxis><Size value="1e999x"/></ChartAxis></Chart>)",
                       [](const IVRXXmlNode& c) { ReadIntProp(c.FindElement("ChartAxis", 1), "Size"); },
                       "state.xml: element Chart/ChartAxis[2]/Size: '1e999x' is not a valid floating point value"},
        WrongValueCase{"TooLargeADouble",
                       R"(<Chart><Angle value="1e300" value.type="double"/></Chart>)",
                       [](const IVRXXmlNode& c) { ReadIntProp(c, "Angle"); },
                       "state.xml: element Chart/Angle: Variant overflow: the value does not fit the target type"},
        WrongValueCase{"AListEntry",
                       R"(<Chart><GradientArray><i0 value="1"/><i1 value="red"/></GradientArray></Chart>)",
                       [](const IVRXXmlNode& c) {
                         std::vector<int32_t> v;
                         ReadIntList(c, "GradientArray", v);
                       },
                       "state.xml: element Chart/GradientArray/i1: 'red' is not a valid floating point value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlNames, TheElementOfADocumentMadeInMemoryIsNamedWithoutAFile) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  WriteStrProp(root, "Color", "red");
  // A document created in memory has no file name, so the place starts at "element" without the
  // "state.xml: " seen in the cases above.
  EXPECT_EQ(XmlElementPlace(root.FindElement("Color")), "element Chart/Color");
}

}  // namespace
}  // namespace vrx
