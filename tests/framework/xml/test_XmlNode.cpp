// Documents, elements and typed attributes of the XML node library.
#include "framework/xml/XmlNode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// Reads without translating line ends, which the exact comparison of saved text depends on. A file
// that can't be opened gives an empty string, so callers that need the file have to check for
// that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// next statement runs.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `f`, expecting an exception of type E whose message holds every one of `parts`.
template <typename E, typename F>
void ExpectThrowWith(F&& f, std::initializer_list<std::string> parts) {
  // ADD_FAILURE records the failure without throwing, so it isn't mistaken for the expected
  // exception. Exceptions of other types pass through to GoogleTest and fail the test there.
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    // The message is printed for each part that isn't found, so a failure shows what was said
    // instead.
    for (const std::string& p : parts) EXPECT_NE(e.Message().find(p), std::string::npos) << e.Message();
  }
}

TEST(XmlNode, DocumentFindsItsRootByName) {
  IVRXXmlNode doc = VRXCreateXmlDocument("ChartA", "1.0", "", nullptr);
  EXPECT_TRUE(doc.IsDocument());
  // Only the root element counts as a child of the document.
  EXPECT_EQ(doc.ChildCount(), 1);
  IVRXXmlNode root = doc.FindElement("ChartA");
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(root.Name(), "ChartA");
  EXPECT_FALSE(root.IsDocument());
  EXPECT_EQ(root, doc->FindElement("ChartA"));
  // A name that is merely the beginning of the root's name must not match.
  EXPECT_TRUE(doc.FindElement("Chart").IsNull());
  EXPECT_TRUE(doc.FindElement("xml").IsNull());  // the declaration is no element
  // An XML document has exactly one root, so adding another to the document handle throws instead
  // of producing text that the loader would refuse.
  EXPECT_THROW(doc.AddElement("Second"), EXmlError);
}

TEST(XmlNode, MissingElementReadsAsEmptyElement) {
  IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  // With a child present, the lookup below has something to pass over.
  root.AddElement("Present").WriteIntAttr("value", 5);
  IVRXXmlNode missing = root.FindElement("ChartLineEdge");
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.ChildCount(), 0);
  EXPECT_EQ(missing.ReadIntAttr("value", 0), 0);
  EXPECT_EQ(missing.ReadIntAttr("value", 42), 42);
  EXPECT_TRUE(missing.ReadBoolAttr("value", true));
  // The first lookup already gives a null handle, and the second is made on that handle. Code that
  // reads nested settings relies on this to fall back to defaults.
  EXPECT_TRUE(missing.FindElement("Width").FindElement("i0").IsNull());
  EXPECT_EQ(missing.Name(), "");
  // Writes into it go nowhere and do not touch the document.
  const std::string before = root.SaveToString();
  // The root is saved before and after these writes, because a changed document is the one effect
  // that the null handle itself couldn't show.
  missing.WriteIntAttr("value", 7);
  missing.WriteBoolAttr("value", true);
  EXPECT_TRUE(missing.AddElement("Child").IsNull());
  EXPECT_EQ(missing.ReadIntAttr("value", 0), 0);
  EXPECT_EQ(root.SaveToString(), before);
  // There is no element to form a document from, so this throws rather than returning an empty
  // string that could be taken for a saved document.
  EXPECT_THROW(missing.SaveToString(), EXmlError);
  // An element without the attribute reads the default too.
  EXPECT_EQ(root.FindElement("Present").ReadIntAttr("other", -1), -1);
  EXPECT_EQ(IVRXXmlNode().ChildCount(), 0);
}

TEST(XmlNode, ListElementsByIndexRoundTrip) {
  const int entries[] = {0xFF0000, 0x00FF00, 0x0000FF};
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode list = doc.FindElement("Chart").AddElement("GradientArray");
  // Each entry is named after its index, which is how the loop after loading finds it again
  // without relying on position.
  for (int k = 0; k < 3; ++k) list.AddElement("i" + std::to_string(k)).WriteIntAttr("value", entries[k]);
  doc.FindElement("Chart").AddElement("Explodes");  // an empty list

  IVRXXmlNode back = VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
  IVRXXmlNode l = back.FindElement("GradientArray");
  ASSERT_EQ(l.ChildCount(), 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(l.FindElement("i" + std::to_string(k)).ReadIntAttr("value", 0), entries[k]);
  EXPECT_TRUE(l.FindElement("i3").IsNull());
  // Both an empty and a missing list have no children, so the count must be read together with
  // IsNull to tell them apart.
  EXPECT_EQ(back.FindElement("Explodes").ChildCount(), 0);
  EXPECT_FALSE(back.FindElement("Explodes").IsNull());
}

TEST(XmlNode, ChildCountCountsElementsOnly) {
  IVRXXmlNode root =
      VRXLoadXmlDocumentFromString("<R>text<!-- c --><a/> more <b><c/></b><![CDATA[x]]><a/></R>")
          .FindElement("R");
  // Of the seven child nodes, three are elements: a, b and a. The nested c belongs to b's count.
  EXPECT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.FindElement("b").ChildCount(), 1);
}

TEST(XmlNode, AWalkOverTheChildrenVisitsElementsOnlyInOrder) {
  const IVRXXmlNode doc =
      VRXLoadXmlDocumentFromString("<R>text<!-- c --><a/> more <b><c/></b><![CDATA[x]]><a/></R>", "walk.xml");
  std::string names;
  // The walk ends when NextElement gives a null handle. Text, the comment and CDATA between the
  // elements are skipped, and c isn't visited because the walk stays on one level, hence "aba".
  for (IVRXXmlNode e = doc.FindElement("R").FirstElement(); !e.IsNull(); e = e.NextElement()) names += e.Name();
  EXPECT_EQ(names, "aba");
  EXPECT_TRUE(doc.FindElement("R").NextElement().IsNull());  // the root has no siblings
  EXPECT_TRUE(IVRXXmlNode().FirstElement().IsNull());
  // Where an element is, for messages.
  const IVRXXmlNode second = doc.FindElement("R").FindElement("a", 1);
  // The lookup index starts at 0 but the number in a path starts at 1, so index 1 appears as a[2].
  EXPECT_EQ(second.Path(), "R/a[2]");
  // b is the only one of its name under R, and c under b, so neither step carries a number.
  EXPECT_EQ(doc.FindElement("R").FindElement("b").FirstElement().Path(), "R/b/c");
  EXPECT_EQ(second.SourceName(), "walk.xml");
  // A document that was built rather than loaded has no source, so its name is empty.
  EXPECT_EQ(VRXCreateXmlDocument("R").FindElement("R").SourceName(), "");
  EXPECT_EQ(IVRXXmlNode().Path(), "");
}

TEST(XmlNode, FindElementGivesTheFirstOfItsName) {
  IVRXXmlNode root = VRXCreateXmlDocument("R").FindElement("R");
  // Elements with equal names are kept side by side in the order they were added; the lookup
  // without an index returns the first.
  root.AddElement("x").WriteIntAttr("value", 1);
  root.AddElement("x").WriteIntAttr("value", 2);
  EXPECT_EQ(root.FindElement("x").ReadIntAttr("value", 0), 1);
  EXPECT_EQ(root.ChildCount(), 2);
}

TEST(XmlNode, IntAndBoolAttributes) {
  IVRXXmlNode e = VRXCreateXmlDocument("R").FindElement("R");
  // Includes both ends of the int range, where a conversion through a narrower or unsigned type
  // would go wrong.
  for (int v : {0, -1, 255, INT_MIN, INT_MAX}) {
    e.WriteIntAttr("value", v);
    EXPECT_EQ(e.ReadIntAttr("value", 99), v);
  }
  e.WriteBoolAttr("flag", true);
  // Reading with the opposite default proves that the stored text was understood.
  EXPECT_TRUE(e.ReadBoolAttr("flag", false));
  e.WriteBoolAttr("flag", false);
  EXPECT_FALSE(e.ReadBoolAttr("flag", true));
  EXPECT_NE(e.SaveToString().find("flag=\"false\""), std::string::npos);

  // Text that is not of the asked kind reads as the default.
  IVRXXmlNode r =
      VRXLoadXmlDocumentFromString(R"(<R i1=" 12 " i2="1.5" i3="99999999999" b1="True" b2="1" b3="no"/>)")
          .FindElement("R");
  // The accepted and refused forms of integer text: outer blanks are fine, a fraction is not, and
  // 99999999999 doesn't fit an int, so it gives the default instead of being clamped.
  EXPECT_EQ(r.ReadIntAttr("i1", 0), 12);
  EXPECT_EQ(r.ReadIntAttr("i2", -1), -1);
  EXPECT_EQ(r.ReadIntAttr("i3", -1), -1);
  // Booleans are read more loosely than they are written: "True" and "1" are both true, while
  // saving writes lower-case words.
  EXPECT_TRUE(r.ReadBoolAttr("b1", false));
  EXPECT_TRUE(r.ReadBoolAttr("b2", false));
  EXPECT_TRUE(r.ReadBoolAttr("b3", true));
  EXPECT_FALSE(r.ReadBoolAttr("b3", false));
}

TEST(XmlNode, NamesAreCheckedOnWrite) {
  IVRXXmlNode e = VRXCreateXmlDocument("R").FindElement("R");
  // The same list is tried on elements, attributes and roots, since each has its own way in.
  // Lookups don't throw for these names, because no element can carry them.
  for (const char* bad : {"", "1a", "a b", "a<b", "ns:a", "\xC3\xA9"}) {
    EXPECT_THROW(e.AddElement(bad), EXmlError) << bad;
    EXPECT_THROW(e.WriteIntAttr(bad, 1), EXmlError) << bad;
    EXPECT_THROW(VRXCreateXmlDocument(bad), EXmlError) << bad;
    EXPECT_TRUE(e.FindElement(bad).IsNull());
  }
  // The ending is reserved in effect: WriteAttr stores the kind of `value` under `value.type`, so
  // writing that name directly would change how `value` is read.
  EXPECT_THROW(e.WriteIntAttr("value.type", 1), EXmlError);
  EXPECT_NO_THROW(e.AddElement("_a-b.c9"));
  EXPECT_THROW(VRXCreateXmlDocument("R", "1.0", "ISO-8859-1"), EXmlError);
  // Written unchecked, this version would close the declaration and open an element of its own.
  EXPECT_THROW(VRXCreateXmlDocument("R", "1.0\"?><x", ""), EXmlError);
  EXPECT_NO_THROW(VRXCreateXmlDocument("R", "1.0", "utf-8"));
}

TEST(XmlNode, SavedTextIsIndentedWithDeclaration) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode area = doc.FindElement("Chart").AddElement("ChartArea");
  area.AddElement("ChartLineEdge").AddElement("Width").WriteIntAttr("value", 2);
  const std::string path = test::OutputPath("xml_indented.xml");
  doc.SaveToFile(path);
  // Compared in full because saved files are read back and compared as text: a change of
  // indentation, line ends or the blank before "/>" would change every saved document.
  EXPECT_EQ(ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Chart>\n"
            "  <ChartArea>\n"
            "    <ChartLineEdge>\n"
            "      <Width value=\"2\" />\n"
            "    </ChartLineEdge>\n"
            "  </ChartArea>\n"
            "</Chart>\n");
  // An element saves as the root of a document of its own.
  EXPECT_EQ(area.FindElement("ChartLineEdge").SaveToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ChartLineEdge>\n"
            "  <Width value=\"2\" />\n"
            "</ChartLineEdge>\n");
  IVRXXmlNode back = VRXLoadXmlDocument(path);
  EXPECT_EQ(back.FindElement("Chart")
                .FindElement("ChartArea")
                .FindElement("ChartLineEdge")
                .FindElement("Width")
                .ReadIntAttr("value", 0),
            2);
  // Saving what was loaded gives the same bytes, so repeated load and save cycles don't let the
  // whitespace grow.
  EXPECT_EQ(back.SaveToString(), ReadFile(path));
}

TEST(XmlNode, ElementHandleKeepsTheDocumentAlive) {
  // Must be declared before the inner block: at its end the document handle and the temporary root
  // handle are gone, and this is the last handle left.
  IVRXXmlNode width;
  {
    IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
    width = doc.FindElement("Chart").AddElement("Width");
  }
  width.WriteIntAttr("value", 3);
  EXPECT_EQ(width.ReadIntAttr("value", 0), 3);
  IVRXXmlNode copy = width;
  // The write goes through the copy and the read through the original, which shows that both refer
  // to one element.
  copy.WriteIntAttr("value", 4);
  EXPECT_EQ(width.ReadIntAttr("value", 0), 4);
}

TEST(XmlNode, LoadsOtherEncodingsByByteOrderMark) {
  // "<R a="é"/>" in UTF-16 little-endian with a BOM.
  const std::string utf8 = "<R a=\"\xC3\xA9\"/>";
  // These two bytes are the UTF-16 little-endian byte order mark. The text has no declaration, so
  // the mark is what tells the loader the encoding.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<R a=\"")) utf16 += {c, '\0'};
  // U+00E9 as one 16-bit unit, low byte first. It is outside ASCII, so a loader that merely
  // dropped the zero bytes would leave a lone E9, which isn't valid UTF-8.
  utf16 += {'\xE9', '\0'};
  for (char c : std::string("\"/>")) utf16 += {c, '\0'};
  IVRXXmlNode doc = VRXLoadXmlDocumentFromString(utf16);
  EXPECT_NE(doc.SaveToString().find("a=\"\xC3\xA9\""), std::string::npos);
}

// ---- Variant attributes ----

// Same kind and the same stored bits (a double's sign of zero included).
void ExpectSameValue(const Variant& got, const Variant& want, const std::string& what) {
  // A fatal check, so the getters below aren't called on a value of another kind. It leaves just
  // this helper; the calling test goes on.
  ASSERT_EQ(got.VarType(), want.VarType()) << what;
  switch (want.VarType()) {
    case varDouble:
      // Comparing as doubles would treat 0.0 and -0.0 as equal and hide a lost sign. The 64 bits
      // also reveal an error in the last digit of 0.1 or 1/3.
      EXPECT_EQ(std::bit_cast<uint64_t>(got.ToDouble()), std::bit_cast<uint64_t>(want.ToDouble())) << what;
      break;
    case varDate:
      EXPECT_EQ(std::bit_cast<uint64_t>(got.ToDateTime().Value()),
                std::bit_cast<uint64_t>(want.ToDateTime().Value()))
          << what;
      break;
    case varString:
      EXPECT_EQ(*got.StringPtr(), *want.StringPtr()) << what;
      break;
    // These kinds carry no value, so the comparison of kinds above says it all.
    case varEmpty:
    case varNull:
      break;
    default:
      EXPECT_TRUE(got.Identical(want)) << what;
  }
}

// The name becomes the last part of the test name, so it must be unique in the table and hold no
// characters that GoogleTest refuses there.
struct VariantCase {
  const char* name;
  Variant value;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// Many entries look like another kind and must not turn into it: an int64 of 5 fits an int, and
// "12", "true" and "007" are strings. "9223372036854775808" is one above the int64 maximum. Tabs
// and line ends must be escaped on saving, since an XML parser turns them into blanks in
// attributes. The UTF-8 literal is split before its "e", which would otherwise be read as another
// digit of the hex escape.
const VariantCase kVariantCases[] = {
    {"int0", Variant(0)},
    {"intNeg", Variant(-1)},
    {"intMin", Variant(INT_MIN)},
    {"intMax", Variant(INT_MAX)},
    {"int64Min", Variant(std::numeric_limits<int64_t>::min())},
    {"int64Max", Variant(std::numeric_limits<int64_t>::max())},
    {"int64Small", Variant(int64_t{5})},
    {"dblTenth", Variant(0.1)},
    {"dblTiny", Variant(1e-300)},
    {"dblDenormal", Variant(5e-324)},
    {"dblThird", Variant(1.0 / 3.0)},
    {"dblNegZero", Variant(-0.0)},
    {"dblLarge", Variant(1e300)},
    {"dblMax", Variant(std::numeric_limits<double>::max())},
    {"dblWhole", Variant(12.0)},
    {"dblInf", Variant(-std::numeric_limits<double>::infinity())},
    {"curr", Variant(Currency::FromRaw(123456))},
    {"currNeg", Variant(Currency::FromRaw(-5))},
    {"currMin", Variant(Currency::FromRaw(std::numeric_limits<int64_t>::min()))},
    {"dateDay", Variant(EncodeDate(2024, 2, 29))},
    {"dateTime", Variant(EncodeDateTime(2023, 3, 15, 13, 45, 30, 250))},
    {"dateBefore", Variant(TDateTime(-1.25))},
    {"dateOdd", Variant(TDateTime(45000.123456789))},
    {"dateZero", Variant(TDateTime(0.0))},
    {"boolTrue", Variant(true)},
    {"boolFalse", Variant(false)},
    {"strLeadingZeros", Variant("007")},
    {"strEmpty", Variant("")},
    {"strExponent", Variant("1e5")},
    {"strBlankNumber", Variant(" 12")},
    {"strNumber", Variant("12")},
    {"strNegNumber", Variant("-5")},
    {"strHugeNumber", Variant("9223372036854775808")},
    {"strDecimal", Variant("0.5")},
    {"strTrueCap", Variant("True")},
    {"strTrue", Variant("true")},
    {"strFalse", Variant("false")},
    {"strDate", Variant("2023-03-15")},
    {"strQuotes", Variant("say \"hi\" & 'bye'")},
    {"strMarkup", Variant("<a>&amp;</a>")},
    {"strUtf8", Variant("Gr\xC3\xB6\xC3\x9F"
                        "e \xE2\x82\xAC \xF0\x9F\x93\x88")},
    {"strControls", Variant("line\nbreak\ttab\r\nend")},
    {"strSpaces", Variant("  spaced  ")},
    {"empty", Variant()},
    {"null", Variant::Null()},
};

class XmlNodeVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(XmlNodeVariant, RoundTripsThroughSavedText) {
  const VariantCase& c = GetParam();
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("MaxValue");
  // A double leaves a kind attribute beside its value. If the second write didn't replace or
  // remove it, an int written next would come back as a double.
  e.WriteAttr("value", Variant(3.5));  // overwritten: its kind must not linger
  e.WriteAttr("value", c.value);
  // Checked before saving as well, so a failure tells whether the attribute or the saved text is
  // at fault. No case in the table has the value -99, so a read that falls back to the default is
  // noticed.
  ExpectSameValue(e.ReadAttr("value", Variant(-99)), c.value, "in memory");
  const std::string text = doc.SaveToString();
  const Variant back = VRXLoadXmlDocumentFromString(text)
                           .FindElement("Chart")
                           .FindElement("MaxValue")
                           .ReadAttr("value", Variant(-99));
  // The saved text is passed as the failure message, which shows how the value was written when it
  // doesn't come back.
  ExpectSameValue(back, c.value, text);
  // The caller's conversions give the written value back.
  if (c.value.VarType() == varString) {
    EXPECT_EQ(back.ToString(), c.value.ToString());
  }
  // For whole-number kinds the caller's conversion is checked too, since code that reads settings
  // will mostly call ToInt64 and not look at the kind.
  if (c.value.IsOrdinal()) {
    EXPECT_EQ(back.ToInt64(), c.value.ToInt64());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, XmlNodeVariant, ::testing::ValuesIn(kVariantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlNode, PlainKindsNeedNoKindAttribute) {
  IVRXXmlNode e = VRXCreateXmlDocument("R").FindElement("R");
  // The first three read back correctly from their form alone. The double and the string "12"
  // don't: 0.25 would come back as text and "12" as an int, so these two get a `.type` attribute.
  e.WriteAttr("i", Variant(-12));
  e.WriteAttr("b", Variant(true));
  e.WriteAttr("s", Variant("Tahoma"));
  e.WriteAttr("d", Variant(0.25));
  e.WriteAttr("n", Variant("12"));
  const std::string text = e.SaveToString();
  // The whole element is matched, so an unneeded kind attribute on i, b or s would break the
  // match. The attributes stand in the order they were written, each kind right after its value.
  EXPECT_NE(text.find(R"(<R i="-12" b="true" s="Tahoma" d="0.25" d.type="double" n="12" n.type="string" />)"),
            std::string::npos)
      << text;
  // Writing an int over the double has to remove the old `d.type`, otherwise the 7 would still be
  // read as a double.
  e.WriteAttr("d", Variant(7));
  EXPECT_EQ(e.SaveToString().find("d.type"), std::string::npos);
  // A missing attribute gives the default as it is.
  ExpectSameValue(e.ReadAttr("missing", Variant(0)), Variant(0), "default");
  // The default comes back with its own kind, here a string, and isn't converted to anything.
  ExpectSameValue(e.ReadAttr("missing", Variant("x")), Variant("x"), "default");
}

TEST(XmlNode, TextWithoutKindReadsByItsForm) {
  IVRXXmlNode e =
      VRXLoadXmlDocumentFromString(
          R"(<R a="12" b="99999999999" c="false" d="1.5" e="007" f="x" g="oops" g.type="double" h="3" h.type="mystery"/>)")
          .FindElement("R");
  // Whole numbers take the smallest kind that holds them: 12 is an int, while 99999999999 is above
  // 2147483647 and becomes an int64.
  ExpectSameValue(e.ReadAttr("a", Variant()), Variant(12), "a");
  ExpectSameValue(e.ReadAttr("b", Variant()), Variant(int64_t{99999999999}), "b");
  ExpectSameValue(e.ReadAttr("c", Variant()), Variant(false), "c");
  // Without a recorded kind a decimal stays text, because a written double carries its kind. "007"
  // stays text as well, since reading it as 7 would lose the zeros.
  ExpectSameValue(e.ReadAttr("d", Variant()), Variant("1.5"), "d");
  ExpectSameValue(e.ReadAttr("e", Variant()), Variant("007"), "e");
  ExpectSameValue(e.ReadAttr("f", Variant()), Variant("x"), "f");
  // Text that does not fit its recorded kind is handed over as text.
  ExpectSameValue(e.ReadAttr("g", Variant()), Variant("oops"), "g");
  // "3" alone would read as an int, but an unknown kind means its form can't be relied on, so the
  // text is returned unchanged.
  ExpectSameValue(e.ReadAttr("h", Variant()), Variant("3"), "h");
}

// Format settings of the process do not reach the attribute text.
class XmlNodeFormatSettings : public ::testing::Test {
 protected:
  // The format settings are shared by the whole process. TearDown also runs after a failed
  // assertion, so a changed separator can't leak into later tests.
  void TearDown() override { ResetFormatSettings(); }
};

TEST_F(XmlNodeFormatSettings, DocumentsLoadUnderOtherDecimalSeparator) {
  const Variant values[] = {Variant(0.5), Variant(-1234567.25), Variant(Currency::FromRaw(15000)),
                            Variant(EncodeDateTime(2023, 3, 15, 13, 45, 30, 250)), Variant(1.0 / 3.0)};
  // Two passes: the first writes with a comma and reads with a point, the second the other way
  // round. Each direction could fail by itself.
  for (char writeSep : {',', '.'}) {
    FormatSettings().DecimalSeparator = writeSep;
    // The thousands separator takes the other character, so the two differ at each step, as they
    // do in real regional settings.
    FormatSettings().ThousandSeparator = writeSep == ',' ? '.' : ',';
    IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
    IVRXXmlNode root = doc.FindElement("Chart");
    for (size_t k = 0; k < std::size(values); ++k)
      root.AddElement("i" + std::to_string(k)).WriteAttr("value", values[k]);
    const std::string text = doc.SaveToString();
    // The first value is 0.5, so its text must hold a point even in the pass where the process
    // uses a comma.
    EXPECT_NE(text.find("value=\"0.5\""), std::string::npos) << text;
    EXPECT_EQ(text.find("0,5"), std::string::npos) << text;

    // Switched between saving and loading, as when a document written on one machine is opened on
    // another with different settings.
    FormatSettings().DecimalSeparator = writeSep == ',' ? '.' : ',';
    FormatSettings().ThousandSeparator = writeSep;
    IVRXXmlNode back = VRXLoadXmlDocumentFromString(text).FindElement("Chart");
    for (size_t k = 0; k < std::size(values); ++k)
      ExpectSameValue(back.FindElement("i" + std::to_string(k)).ReadAttr("value", Variant()), values[k],
                      text);
    EXPECT_EQ(back.FindElement("i0").ReadAttr("value", Variant()).ToDouble(), 0.5);
  }
}

// The name is used for the file on disk as well as for the test, so two cases must not share one.
struct BadDocument {
  const char* name;
  std::string text;
  std::string reason;  // a part of the message
};

// Keeps failure output readable: without it GoogleTest would dump the bytes of the struct.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class XmlNodeBadDocument : public ::testing::TestWithParam<BadDocument> {};

TEST_P(XmlNodeBadDocument, ThrowsNamingFileAndReason) {
  const BadDocument& c = GetParam();
  const std::string path = test::OutputPath(std::string("xml_bad_") + c.name + ".xml");
  WriteFile(path, c.text);
  // Callers see the message alone, so it has to name where the text came from as well as what is
  // wrong with it: the path here, the given source name below.
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocument(path); }, {path, c.reason});
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocumentFromString(c.text, "state.xml"); },
                             {"state.xml", c.reason});
}

// Gives properly closed markup, so the depth is the one thing that a loader can object to.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<a>";
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

// Covers empty input, a wrong end tag, input that stops inside an attribute, an unquoted value,
// two roots, no root and too much nesting. Nested(257) goes one level past the limit of 256 named
// in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlNodeBadDocument,
    ::testing::Values(BadDocument{"empty", "", "No document element"},
                      BadDocument{"unclosed", "<Chart>\n  <ChartArea>\n</Chart>", "line 3, column"},
                      BadDocument{"truncated", "<Chart><A value=\"1", "offset"},
                      BadDocument{"badattr", "<Chart a=1/>", "attribute"},
                      BadDocument{"twoRoots", "<A/><B/>", "more than one root element"},
                      BadDocument{"textOnly", "just text", "No document element found at line 1, column 10"},
                      BadDocument{"tooDeep", Nested(kVRXXmlMaxDepth + 1), "nested deeper than 256"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlNode, NestingUpToTheLimitLoadsAndBuilds) {
  IVRXXmlNode doc = VRXLoadXmlDocumentFromString(Nested(kVRXXmlMaxDepth));
  EXPECT_EQ(doc.FindElement("a").FindElement("a").ChildCount(), 1);
  // A built document keeps to the same limit, so that what is saved loads again.
  IVRXXmlNode built = VRXCreateXmlDocument("a");
  IVRXXmlNode e = built.FindElement("a");
  // The root is level 1, so the loop starts at 2 and leaves `e` at the deepest level allowed. One
  // more child is refused.
  for (int level = 2; level <= kVRXXmlMaxDepth; ++level) e = e.AddElement("a");
  EXPECT_THROW(e.AddElement("a"), EXmlError);
  // Saving after the refused call shows that the document is still complete and within what the
  // loader accepts.
  EXPECT_EQ(VRXLoadXmlDocumentFromString(built.SaveToString()).SaveToString(), built.SaveToString());
}

// The fuzz seeds run here as well: each loads, or is refused with the library's error, and a
// loaded one saves to text that loads to the same text again.
TEST(XmlNode, FuzzSeedsLoadOrRefuseCleanly) {
  const std::string dir = test::DataPath("../../fuzz/corpus/xml");
  for (const char* name : {"chart.xml", "kinds.xml", "nested.xml", "utf16.xml"}) {
    const std::string text = ReadFile(dir + "/" + name);
    // A missing seed file reads as an empty string. Stopping here reports that plainly, rather
    // than as a parse error.
    ASSERT_FALSE(text.empty()) << name;
    // All four seeds named above have to load, since an exception here would end the test as
    // failed.
    const std::string saved = VRXLoadXmlDocumentFromString(text, name).SaveToString();
    // The saved text is compared with its own reload and not with the seed, whose encoding and
    // layout may differ from what saving produces.
    EXPECT_EQ(VRXLoadXmlDocumentFromString(saved).SaveToString(), saved) << name;
  }
  IVRXXmlNode axis = VRXLoadXmlDocument(dir + "/chart.xml")
                         .FindElement("Chart")
                         .FindElement("ChartArea")
                         .FindElement("ChartAxis");
  EXPECT_EQ(axis.FindElement("MaxValue").ReadAttr("value", Variant()).ToDouble(), 0.25);
  // The default is 1, so an empty result must come from a stored empty value; a missing attribute
  // would give the default.
  EXPECT_TRUE(axis.FindElement("MinValue").ReadAttr("value", Variant(1)).IsEmpty());
}

TEST(XmlNode, UnreadableFilesThrowOpenError) {
  const std::string missing = test::OutputPath("xml_no_such_file.xml");
  // Makes sure that the open fails because the file isn't there, whatever an earlier run left
  // behind.
  std::remove(missing.c_str());
  ExpectThrowWith<EFOpenError>([&] { VRXLoadXmlDocument(missing); }, {missing, "No such file"});
  // Creating the directory may fail because it exists already, and that is fine: the load needs a
  // directory at this path, not a new one.
  const std::string dir = test::OutputPath("xml_a_directory");
  ::mkdir(dir.c_str(), 0755);
  ExpectThrowWith<EFOpenError>([&] { VRXLoadXmlDocument(dir); }, {dir, "directory"});
  // Saving into a directory that doesn't exist reports a creation error, so callers can tell it
  // from a failed open.
  ExpectThrowWith<EFCreateError>([&] { VRXCreateXmlDocument("R").SaveToFile(dir + "/no/such/dir.xml"); },
                                 {"dir.xml"});
}

TEST(XmlNode, TooLargeFilesAreRefusedBeforeReading) {
  const std::string path = test::OutputPath("xml_too_large.xml");
  WriteFile(path, "<R/>");
  // Grows the file to the limit plus one byte. The added part is a hole, so the test doesn't have
  // to write that much data.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kVRXXmlMaxDocumentBytes) + 1), 0);  // sparse
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocument(path); }, {path, "larger than the limit"});
  std::remove(path.c_str());
  // The string loader applies the same limit to the length of the text.
  const std::string big(kVRXXmlMaxDocumentBytes + 1, ' ');
  EXPECT_THROW(VRXLoadXmlDocumentFromString(big), EXmlError);
}

// Several objects of one class save into one element under the same name; each finds its own.
TEST(XmlNode, FindElementReachesLaterElementsOfTheSameName) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  root.AddElement("ChartAxis").WriteIntAttr("value", 1);
  // Stands between the two so that position and index differ: the second ChartAxis is the third
  // child but has index 1, because the index counts elements of the asked name.
  root.AddElement("Other");
  root.AddElement("ChartAxis").WriteIntAttr("value", 2);
  IVRXXmlNode back = VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
  EXPECT_EQ(back.FindElement("ChartAxis").ReadIntAttr("value", 0), 1);
  EXPECT_EQ(back.FindElement("ChartAxis", 0).ReadIntAttr("value", 0), 1);
  EXPECT_EQ(back.FindElement("ChartAxis", 1).ReadIntAttr("value", 0), 2);
  // An index past the last match gives a null handle, so callers can count up until they get one.
  // A negative index is treated the same way and doesn't fall back to the first element.
  EXPECT_TRUE(back.FindElement("ChartAxis", 2).IsNull());
  EXPECT_TRUE(back.FindElement("ChartAxis", -1).IsNull());
}

}  // namespace
}  // namespace vrx
