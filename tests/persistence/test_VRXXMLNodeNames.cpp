#include "persistence/VRXXMLNodeNames.h"

#include <gtest/gtest.h>

#include <climits>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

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
  EXPECT_EQ(ChartTypeTag(static_cast<TChartTypeID>(10)), "");
}

TEST(XmlNames, ElementIsTagPlusSuffix) {
  IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  EXPECT_EQ(XmlElementName(xmltag::kChartLine, "Edge"), "ChartLineEdge");
  IVRXXmlNode e = AddObjectElement(root, xmltag::kChartLine, "Edge");
  EXPECT_EQ(e.Name(), "ChartLineEdge");
  EXPECT_EQ(FindObjectElement(root, xmltag::kChartLine, "Edge"), e);
  EXPECT_TRUE(FindObjectElement(root, xmltag::kChartLine, "").IsNull());
}

// Everything written must read back the same after a trip through the document's text.
IVRXXmlNode Reparse(const IVRXXmlNode& doc) {
  return VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
}

TEST(XmlNames, PropertyElementsRoundTrip) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  WriteIntProp(root, "Int", -42);
  WriteIntProp(root, "Color", static_cast<int32_t>(0xFF000005));  // a system colour
  WriteIntProp(root, "Wide", int64_t{1} << 40);
  WriteBoolProp(root, "Flag", true);
  WriteStrProp(root, "Name", "Arial & \"Co\"");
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
  EXPECT_TRUE(HasProp(root, "Off"));
  EXPECT_TRUE(ReadBoolProp(root, "Absent", true));
  EXPECT_FALSE(ReadBoolProp(root, "Off", true));
  EXPECT_EQ(ReadStrProp(root, "Absent", ""), "");
  EXPECT_EQ(ReadStrProp(root, "Blank", "x"), "");
  EXPECT_EQ(ReadIntProp(root, "Absent", 7), 7);
  EXPECT_EQ(ReadIntProp(root, "One", 7), 1);
  EXPECT_TRUE(ReadBoolProp(IVRXXmlNode(), "X", true));
}

TEST(XmlNames, ValueThatIsNoNumberFails) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  WriteStrProp(root, "Color", "red");
  EXPECT_THROW(ReadIntProp(root, "Color"), Exception);
}

TEST(XmlNames, ListsUseIPlusIndexChildren) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  WriteIntList(root, "GradientArray", {0xFF, 0x7F, 0});
  WriteIntList(root, "Explodes", {});
  EXPECT_EQ(XmlListItemName(0), "i0");
  EXPECT_EQ(XmlListItemName(12), "i12");
  const IVRXXmlNode r = Reparse(doc);
  IVRXXmlNode list = r.FindElement("GradientArray");
  ASSERT_EQ(list.ChildCount(), 3);
  EXPECT_EQ(ReadIntProp(list, "i1"), 0x7F);
  EXPECT_EQ(r.FindElement("Explodes").ChildCount(), 0);
  EXPECT_FALSE(r.FindElement("Explodes").IsNull());

  std::vector<int32_t> v{9, 9, 9, 9, 9};
  ReadIntList(r, "GradientArray", v);
  EXPECT_EQ(v, (std::vector<int32_t>{0xFF, 0x7F, 0}));
  ReadIntList(r, "Explodes", v);
  EXPECT_TRUE(v.empty());
  v = {4};
  ReadIntList(r, "Missing", v);
  EXPECT_TRUE(v.empty());
}

TEST(XmlNames, ListEntriesWithoutValueReadZeroOrKeepTheCurrentValue) {
  const IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  IVRXXmlNode list = root.AddElement("L");
  list.AddElement("i0");
  list.AddElement("i1");
  list.AddElement("i2").WriteAttr("value", Variant(3));
  std::vector<int32_t> v{7};
  ReadIntList(root, "L", v);
  EXPECT_EQ(v, (std::vector<int32_t>{0, 0, 3}));
  v = {7};
  ReadIntList(root, "L", v, /*currentAsDefault=*/true);
  EXPECT_EQ(v, (std::vector<int32_t>{7, 0, 3}));  // new entries start at 0
}

}  // namespace
}  // namespace vrx
