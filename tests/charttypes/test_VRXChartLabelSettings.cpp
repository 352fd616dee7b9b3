// The value-label format every rectangular family publishes as LabelsFormat: the label writes
// its values through it, and it is copied, saved where set and streamed.
#include "charttypes/VRXChartLabelSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTLine.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

// Hands out a factory instead of an object, because one test run needs four separate instances of
// T: the original, a copy, one loaded from XML and one read from a form stream.
template <class T>
std::function<std::unique_ptr<TVRXChartCTAbstract>()> Maker() {
  return [] { return std::make_unique<T>(nullptr); };
}

struct Family {
  const char* name;
  // The settings accessor casts down to the type that make creates, so the two must come from the
  // same T. Of fills both from one template argument, which keeps that true.
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  std::function<TVRXChartLabelSettings&(TVRXChartCTAbstract&)> settings;
};

template <class T>
Family Of(const char* name) {
  return {name, Maker<T>(), [](TVRXChartCTAbstract& c) -> TVRXChartLabelSettings& {
            return static_cast<T&>(c).LabelSettings();
          }};
}

class LabelsFormat : public ::testing::TestWithParam<Family> {};

// The steps build on each other: first the state without a format, then the format "s" set on the
// original, then three ways of carrying that "s" over to a fresh instance.
TEST_P(LabelsFormat, WritesTheValuesAndTravelsWithTheChartType) {
  const Family& f = GetParam();
  const auto type = f.make();
  TVRXChartLabelSettings& labels = f.settings(*type);
  EXPECT_EQ(labels.Label()->ValueText(2500000), "2500000");
  // A new chart type writes no format into a form stream or a state document.
  EXPECT_EQ(WriteObjectToText(*type).find("LabelsFormat"), std::string::npos);
  const IVRXXmlNode plain = VRXCreateXmlDocument("Root");
  type->SaveStateToXML(plain.FindElement("Root"), "");
  EXPECT_EQ(plain.SaveToString().find("LabelsFormat"), std::string::npos);

  ASSERT_TRUE(FindProperty(*type, "LabelsFormat"));
  // Set by property name and text, the way a streamed form does it, so the published name is
  // tested along with the setter.
  FindProperty(*type, "LabelsFormat").SetText("s", nullptr);
  EXPECT_EQ(labels.Format(), "s");
  // The suffix stands for a power of a thousand: 2500000 / 1000000 gives 2.5M. The label must give
  // the same text, since it writes through these settings.
  EXPECT_EQ(labels.Text(2500000), "2.5M");
  EXPECT_EQ(labels.Label()->ValueText(2500000), "2.5M");
  EXPECT_EQ(labels.ShareText(0.25), "25 %");
  // A format that cannot be parsed throws and must leave the earlier one in place, which the next
  // line checks.
  EXPECT_THROW(labels.SetFormat("{"), EConvertError);
  EXPECT_EQ(labels.Format(), "s");

  const auto copy = f.make();
  copy->Assign(type.get());
  EXPECT_EQ(f.settings(*copy).Format(), "s");
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  type->SaveStateToXML(doc.FindElement("Root"), "");
  const auto loaded = f.make();
  // The document goes through its string form and is parsed again, so only what was really written
  // out can reach the loaded object.
  loaded->LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Root"), "");
  // Checked through the label's text rather than the format string, so the loaded format must also
  // be in use: 41500 / 1000 gives 41.5k.
  EXPECT_EQ(f.settings(*loaded).Label()->ValueText(41500), "41.5k");
  const auto streamed = f.make();
  ReadObjectFromText(WriteObjectToText(*type), *streamed);
  EXPECT_EQ(f.settings(*streamed).Format(), "s");
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Families, LabelsFormat,
                         ::testing::Values(Of<TVRXChartCTLine>("Line"), Of<TVRXChartCTAreaLine>("Area"),
                                           Of<TVRXChartCTAreaLine3D>("Area3D"),
                                           Of<TVRXChartCTColumn>("Column"), Of<TVRXChartCTBar>("Bar"),
                                           Of<TVRXChartCTColumn3D>("Column3D"),
                                           Of<TVRXChartCTBar3D>("Bar3D")),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
