// Documents, elements and typed attributes of the XML node library.
#include "framework/xml/XmlNode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "framework/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// Binary mode on both sides keeps line ends as they are on disk, so saved documents can be
// compared byte for byte. The stream state isn't checked: a file that can't be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before a test
// opens the path again. Text already in the file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `f`, expecting an exception of type E whose message holds every one of `parts`.
template <typename E, typename F>
void ExpectThrowWith(F&& f, std::initializer_list<std::string> parts) {
  // An exception of another type isn't caught here; it leaves the helper and GoogleTest reports it
  // as a failure of the running test.
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    // Each part is searched for separately and the failures are non-fatal, so one run shows every
    // part that is missing, along with the full message.
    for (const std::string& p : parts) EXPECT_NE(e.Message().find(p), std::string::npos) << e.Message();
  }
}

TEST(XmlNode, DocumentFindsItsRootByName) {
  IVRXXmlNode doc = VRXCreateXmlDocument("ChartA", "1.0", "", nullptr);
  EXPECT_TRUE(doc.IsDocument());
  // The root is the one child counted; the declaration that saving writes isn't part of the count.
  EXPECT_EQ(doc.ChildCount(), 1);
  IVRXXmlNode root = doc.FindElement("ChartA");
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(root.Name(), "ChartA");
  EXPECT_FALSE(root.IsDocument());
  // Two separate lookups, one through the arrow operator, give handles that compare equal because
  // they stand for the same element.
  EXPECT_EQ(root, doc->FindElement("ChartA"));
  // "Chart" is a prefix of "ChartA", so this fails if names are matched by anything less than
  // their full length.
  EXPECT_TRUE(doc.FindElement("Chart").IsNull());
  EXPECT_TRUE(doc.FindElement("xml").IsNull());  // the declaration is no element
  EXPECT_THROW(doc.AddElement("Second"), EXmlError);
}

TEST(XmlNode, MissingElementReadsAsEmptyElement) {
  IVRXXmlNode root = VRXCreateXmlDocument("Chart").FindElement("Chart");
  // Gives the root a child, so the lookup below misses because of the name and not because there
  // is nothing to search.
  root.AddElement("Present").WriteIntAttr("value", 5);
  IVRXXmlNode missing = root.FindElement("ChartLineEdge");
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.ChildCount(), 0);
  EXPECT_EQ(missing.ReadIntAttr("value", 0), 0);
  EXPECT_EQ(missing.ReadIntAttr("value", 42), 42);
  EXPECT_TRUE(missing.ReadBoolAttr("value", true));
  // A lookup on a null handle gives another null handle, which lets callers read nested values in
  // one chain without testing each step.
  EXPECT_TRUE(missing.FindElement("Width").FindElement("i0").IsNull());
  EXPECT_EQ(missing.Name(), "");
  // Writes into it go nowhere and do not touch the document.
  const std::string before = root.SaveToString();
  missing.WriteIntAttr("value", 7);
  missing.WriteBoolAttr("value", true);
  EXPECT_TRUE(missing.AddElement("Child").IsNull());
  EXPECT_EQ(missing.ReadIntAttr("value", 0), 0);
  EXPECT_EQ(root.SaveToString(), before);
  // Saving is where a null handle stops being tolerated: reads give defaults and writes are
  // dropped, but there is no element to write out.
  EXPECT_THROW(missing.SaveToString(), EXmlError);
  // An element without the attribute reads the default too.
  EXPECT_EQ(root.FindElement("Present").ReadIntAttr("other", -1), -1);
  EXPECT_EQ(IVRXXmlNode().ChildCount(), 0);
}

TEST(XmlNode, ListElementsByIndexRoundTrip) {
  const int entries[] = {0xFF0000, 0x00FF00, 0x0000FF};
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode list = doc.FindElement("Chart").AddElement("GradientArray");
  // The index is part of the element name (i0, i1, i2), so an entry can be found again by name
  // alone. The values are large, for example 0xFF0000 is 16711680, and distinct, so swapped
  // entries show up.
  for (int k = 0; k < 3; ++k) list.AddElement("i" + std::to_string(k)).WriteIntAttr("value", entries[k]);
  doc.FindElement("Chart").AddElement("Explodes");  // an empty list

  IVRXXmlNode back = VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
  IVRXXmlNode l = back.FindElement("GradientArray");
  ASSERT_EQ(l.ChildCount(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(l.FindElement("i" + std::to_string(k)).ReadIntAttr("value", 0), entries[k]);
  EXPECT_TRUE(l.FindElement("i3").IsNull());
  // A count of 0 is also what a missing element gives. The IsNull check that follows is what tells
  // a stored empty list from one that isn't there.
  EXPECT_EQ(back.FindElement("Explodes").ChildCount(), 0);
  EXPECT_FALSE(back.FindElement("Explodes").IsNull());
}

TEST(XmlNode, ChildCountCountsElementsOnly) {
  IVRXXmlNode root =
      VRXLoadXmlDocumentFromString("<R>text<!-- c --><a/> more <b><c/></b><![CDATA[x]]><a/></R>").FindElement("R");
  // The element children are a, b and a. Text, the comment and the CDATA section don't count, and
  // c counts for its parent b.
  EXPECT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.FindElement("b").ChildCount(), 1);
}

TEST(XmlNode, FindElementGivesTheFirstOfItsName) {
  IVRXXmlNode root = VRXCreateXmlDocument("R").FindElement("R");
  // Adding a name that already exists appends another element instead of reusing the first. Both
  // stay in the count, and the plain lookup reads 1, not 2.
  root.AddElement("x").WriteIntAttr("value", 1);
  root.AddElement("x").WriteIntAttr("value", 2);
  EXPECT_EQ(root.FindElement("x").ReadIntAttr("value", 0), 1);
  EXPECT_EQ(root.ChildCount(), 2);
}

TEST(XmlNode, IntAndBoolAttributes) {
  IVRXXmlNode e = VRXCreateXmlDocument("R").FindElement("R");
  // Covers zero, the sign and both ends of the int range. The default of 99 isn't in the list, so
  // a failed read can't pass as a good one.
  for (int v : {0, -1, 255, INT_MIN, INT_MAX}) {
    e.WriteIntAttr("value", v);
    EXPECT_EQ(e.ReadIntAttr("value", 99), v);
  }
  e.WriteBoolAttr("flag", true);
  // The default is the opposite of the stored flag, here and below, so getting the default back
  // would fail the check.
  EXPECT_TRUE(e.ReadBoolAttr("flag", false));
  e.WriteBoolAttr("flag", false);
  EXPECT_FALSE(e.ReadBoolAttr("flag", true));
  EXPECT_NE(e.SaveToString().find("flag=\"false\""), std::string::npos);

  // Text that is not of the asked kind reads as the default.
  IVRXXmlNode r = VRXLoadXmlDocumentFromString(R"(<R i1=" 12 " i2="1.5" i3="99999999999" b1="True" b2="1" b3="no"/>)")
                      .FindElement("R");
  // Blanks around a number are accepted. "1.5" isn't an integer, and 99999999999 is above INT_MAX
  // (2147483647), so both give the default rather than a cut or wrapped value.
  EXPECT_EQ(r.ReadIntAttr("i1", 0), 12);
  EXPECT_EQ(r.ReadIntAttr("i2", -1), -1);
  EXPECT_EQ(r.ReadIntAttr("i3", -1), -1);
  EXPECT_TRUE(r.ReadBoolAttr("b1", false));
  EXPECT_TRUE(r.ReadBoolAttr("b2", false));
  // "no" is not taken as a boolean. Asking twice with opposite defaults shows that the answer
  // comes from the default and not from the text.
  EXPECT_TRUE(r.ReadBoolAttr("b3", true));
  EXPECT_FALSE(r.ReadBoolAttr("b3", false));
}

TEST(XmlNode, NamesAreCheckedOnWrite) {
  IVRXXmlNode e = VRXCreateXmlDocument("R").FindElement("R");
  // One example for each rule: empty, leading digit, blank, markup character, namespace colon and
  // a non-ASCII letter. Writing such a name throws, while looking it up just finds nothing.
  for (const char* bad : {"", "1a", "a b", "a<b", "ns:a", "\xC3\xA9"}) {
    EXPECT_THROW(e.AddElement(bad), EXmlError) << bad;
    EXPECT_THROW(e.WriteIntAttr(bad, 1), EXmlError) << bad;
    EXPECT_THROW(VRXCreateXmlDocument(bad), EXmlError) << bad;
    EXPECT_TRUE(e.FindElement(bad).IsNull());
  }
  // The dot is accepted in the element name below, yet this attribute name is refused. WriteAttr
  // keeps the kind of an attribute `d` in `d.type`, so a caller's own `value.type` would collide
  // with the kind of `value`.
  EXPECT_THROW(e.WriteIntAttr("value.type", 1), EXmlError);
  EXPECT_NO_THROW(e.AddElement("_a-b.c9"));
  EXPECT_THROW(VRXCreateXmlDocument("R", "1.0", "ISO-8859-1"), EXmlError);
  // A quote in the version would end the quoted value in the declaration and let the rest become
  // markup. The encoding is checked too: UTF-8 is accepted in lower case, ISO-8859-1 is not.
  EXPECT_THROW(VRXCreateXmlDocument("R", "1.0\"?><x", ""), EXmlError);
  EXPECT_NO_THROW(VRXCreateXmlDocument("R", "1.0", "utf-8"));
}

TEST(XmlNode, SavedTextIsIndentedWithDeclaration) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode area = doc.FindElement("Chart").AddElement("ChartArea");
  // AddElement returns the new element, so each call in the chain goes one level deeper.
  area.AddElement("ChartLineEdge").AddElement("Width").WriteIntAttr("value", 2);
  const std::string path = test::OutputPath("xml_indented.xml");
  doc.SaveToFile(path);
  // The whole layout is fixed here: two blanks per level, a blank before the closing slash, a
  // final line end, and UTF-8 in the declaration although the encoding was passed as an empty
  // string.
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
  EXPECT_EQ(back.FindElement("Chart").FindElement("ChartArea").FindElement("ChartLineEdge").FindElement("Width")
                .ReadIntAttr("value", 0),
            2);
  // Loading and saving again must not change a byte. This would fail if the indentation were kept
  // as text and then indented once more.
  EXPECT_EQ(back.SaveToString(), ReadFile(path));
}

TEST(XmlNode, ElementHandleKeepsTheDocumentAlive) {
  // Declared outside the block so that it outlives `doc`. The writes below work only if the
  // element handle itself holds on to the document.
  IVRXXmlNode width;
  {
    IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
    width = doc.FindElement("Chart").AddElement("Width");
  }
  width.WriteIntAttr("value", 3);
  EXPECT_EQ(width.ReadIntAttr("value", 0), 3);
  // Copying a handle gives a second reference to the same element, not a second element, so the 4
  // written through the copy is read through `width`.
  IVRXXmlNode copy = width;
  copy.WriteIntAttr("value", 4);
  EXPECT_EQ(width.ReadIntAttr("value", 0), 4);
}

TEST(XmlNode, LoadsOtherEncodingsByByteOrderMark) {
  // "<R a="é"/>" in UTF-16 little-endian with a BOM.
  const std::string utf8 = "<R a=\"\xC3\xA9\"/>";
  std::string utf16 = "\xFF\xFE";
  // An ASCII character in UTF-16 little-endian is its own byte followed by a zero byte. The braces
  // append both, including the zero that would end a C string.
  for (char c : std::string("<R a=\"")) utf16 += {c, '\0'};
  // The letter is U+00E9, so its low byte E9 comes first and the zero high byte second.
  utf16 += {'\xE9', '\0'};
  for (char c : std::string("\"/>")) utf16 += {c, '\0'};
  IVRXXmlNode doc = VRXLoadXmlDocumentFromString(utf16);
  // Saving writes UTF-8 whatever the input was, so the single unit 00E9 comes out as the two bytes
  // C3 A9.
  EXPECT_NE(doc.SaveToString().find("a=\"\xC3\xA9\""), std::string::npos);
}

// The name goes into both the output file name and the GoogleTest case name, so it has to be
// unique and made of letters, digits or underscores.
struct BadDocument {
  const char* name;
  std::string text;
  std::string reason;  // a part of the message
};

// GoogleTest finds this overload by argument type and prints the short name in place of the raw
// bytes of the struct.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.name; }

class XmlNodeBadDocument : public ::testing::TestWithParam<BadDocument> {};

TEST_P(XmlNodeBadDocument, ThrowsNamingFileAndReason) {
  const BadDocument& c = GetParam();
  const std::string path = test::OutputPath(std::string("xml_bad_") + c.name + ".xml");
  WriteFile(path, c.text);
  // The same text goes through both loaders. From a file the message must hold the path; from a
  // string it must hold the source name given by the caller.
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocument(path); }, {path, c.reason});
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocumentFromString(c.text, "state.xml"); }, {"state.xml", c.reason});
}

// Builds `depth` elements, each inside the one before: Nested(2) is "<a><a></a></a>".
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<a>";
  for (int i = 0; i < depth; ++i) s += "</a>";
  return s;
}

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

TEST(XmlNode, NestingUpToTheLimitLoads) {
  IVRXXmlNode doc = VRXLoadXmlDocumentFromString(Nested(kVRXXmlMaxDepth));
  EXPECT_EQ(doc.FindElement("a").FindElement("a").ChildCount(), 1);
}

TEST(XmlNode, UnreadableFilesThrowOpenError) {
  const std::string missing = test::OutputPath("xml_no_such_file.xml");
  // A file left by an earlier run would make the load fail for another reason, or not at all.
  std::remove(missing.c_str());
  ExpectThrowWith<EFOpenError>([&] { VRXLoadXmlDocument(missing); }, {missing, "No such file"});
  // The result of mkdir is ignored because the directory may remain from an earlier run, which
  // serves just as well.
  const std::string dir = test::OutputPath("xml_a_directory");
  ::mkdir(dir.c_str(), 0755);
  ExpectThrowWith<EFOpenError>([&] { VRXLoadXmlDocument(dir); }, {dir, "directory"});
  // The parent directories don't exist, so the file can't be created. That is reported with a
  // different exception type than a failed open for reading.
  ExpectThrowWith<EFCreateError>([&] { VRXCreateXmlDocument("R").SaveToFile(dir + "/no/such/dir.xml"); },
                                 {"dir.xml"});
}

TEST(XmlNode, TooLargeFilesAreRefusedBeforeReading) {
  const std::string path = test::OutputPath("xml_too_large.xml");
  WriteFile(path, "<R/>");
  // Extending the file by truncate sets its size to one byte over the limit without writing that
  // much data.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kVRXXmlMaxDocumentBytes) + 1), 0);  // sparse
  ExpectThrowWith<EXmlError>([&] { VRXLoadXmlDocument(path); }, {path, "larger than the limit"});
  std::remove(path.c_str());
  // Text passed in memory has the same size limit, again exceeded by one byte.
  const std::string big(kVRXXmlMaxDocumentBytes + 1, ' ');
  EXPECT_THROW(VRXLoadXmlDocumentFromString(big), EXmlError);
}

}  // namespace
}  // namespace vrx
