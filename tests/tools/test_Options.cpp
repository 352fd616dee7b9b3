// Argument values: sizes, formats by extension, parts, chart type names, input kind.
#include <gtest/gtest.h>

#include "Options.h"

namespace vrx::cli {
namespace {

// Checks how argument text and input text are turned into values, by calling the parsing functions
// directly instead of running the program. Text that is not accepted must end in UsageError, while
// the input kind checks answer true or false. Sizes run as one parameterized test per SizeCase,
// and the other tests loop over small tables or call the functions one by one. Two tests also hold
// the full message, so a change of its wording has to be made here too.
struct SizeCase {
  const char* text;
  int width;  // 0: rejected
  int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase; without it a failing case is shown as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SizeArg : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeArg, ParsesOrRejects) {
  const SizeCase& c = GetParam();
  // 0 can mark a refusal because no accepted side is below 1; the height of such a case is not
  // looked at.
  if (c.width == 0) {
    EXPECT_THROW(ParsePictureSize(c.text), UsageError) << c.text;
    return;
  }
  const PictureSize s = ParsePictureSize(c.text);
  EXPECT_EQ(s.width, c.width);
  EXPECT_EQ(s.height, c.height);
}

// 16384 is the largest side accepted and 16385 the first refused. 99999999999 does not fit a
// 32-bit int, so it must be refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(Cases, SizeArg,
                         ::testing::Values(SizeCase{"800x600", 800, 600}, SizeCase{"1X1", 1, 1},
                                           SizeCase{"16384x16384", 16384, 16384}, SizeCase{"16385x10", 0, 0},
                                           SizeCase{"0x600", 0, 0}, SizeCase{"-5x600", 0, 0},
                                           SizeCase{"800", 0, 0}, SizeCase{"800x", 0, 0},
                                           SizeCase{"x600", 0, 0}, SizeCase{"800x600x2", 0, 0},
                                           SizeCase{" 800x600", 0, 0}, SizeCase{"8e2x600", 0, 0},
                                           SizeCase{"99999999999x1", 0, 0}, SizeCase{"", 0, 0}));

// The parameterized cases run as suite Cases/SizeArg, so this plain test can share the name
// without mixing fixtures.
TEST(SizeArg, MessageSaysWhatIsWrong) {
  try {
    ParsePictureSize("0x600");
    // Reached only when nothing was thrown; it ends the test as failed.
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "--size: '0x600' is out of range: each side must be 1 to 16384 pixels");
  }
}

// Only the last extension of the file name counts, in any case: a.png.txt is refused, and so is
// dir.png/a, whose dot belongs to the folder.
TEST(FormatArg, ExtensionPicksFormat) {
  const std::pair<const char*, PictureFormat> good[] = {{"a.png", PictureFormat::png},
                                                        {"dir.x/a.PNG", PictureFormat::png},
                                                        {"a.bmp", PictureFormat::bmp},
                                                        {"a.jpg", PictureFormat::jpeg},
                                                        {"a.Jpeg", PictureFormat::jpeg}};
  for (const auto& [name, format] : good) EXPECT_EQ(PictureFormatOf(name), format) << name;
  for (const char* name : {"a.gif", "a", "png", "a.png.txt", "dir.png/a"}) {
    EXPECT_THROW(PictureFormatOf(name), UsageError) << name;
  }
}

TEST(FormatArg, FormatByNameAndItsExtension) {
  const std::pair<const char*, PictureFormat> good[] = {{"png", PictureFormat::png},
                                                        {"BMP", PictureFormat::bmp},
                                                        {"jpg", PictureFormat::jpeg},
                                                        {"Jpeg", PictureFormat::jpeg}};
  for (const auto& [name, format] : good) EXPECT_EQ(ParsePictureFormat(name), format) << name;
  for (const char* name : {"gif", "", ".png", "png "}) EXPECT_THROW(ParsePictureFormat(name), UsageError) << name;
  // A folder's pictures are named so that their extension gives their format back.
  for (const PictureFormat f : {PictureFormat::png, PictureFormat::bmp, PictureFormat::jpeg})
    EXPECT_EQ(PictureFormatOf("a" + PictureExtension(f)), f);
}

TEST(JobsArg, OneToTheMostJobs) {
  EXPECT_EQ(CheckJobs(1), 1);
  EXPECT_EQ(CheckJobs(kMaxJobs), kMaxJobs);
  EXPECT_THROW(CheckJobs(0), UsageError);
  EXPECT_THROW(CheckJobs(-3), UsageError);
  EXPECT_THROW(CheckJobs(kMaxJobs + 1), UsageError);
  // Checked as a range, so the test holds whatever number of jobs is the default.
  EXPECT_GE(DefaultJobs(), 1);
  EXPECT_LE(DefaultJobs(), kMaxJobs);
}

TEST(PartArg, KnownParts) {
  EXPECT_EQ(ParseChartPart("chart"), ChartPart::chart);
  EXPECT_EQ(ParseChartPart("Plot"), ChartPart::plot);
  EXPECT_EQ(ParseChartPart("legend"), ChartPart::legend);
  EXPECT_THROW(ParseChartPart("title"), UsageError);
}

TEST(TypeArg, KnownNamesAnyCaseUnknownListsAll) {
  for (const std::string& name : ChartTypeNames()) EXPECT_EQ(ParseChartTypeName(name), name);
  EXPECT_EQ(ParseChartTypeName("Column3D"), "column3d");
  try {
    ParseChartTypeName("radar");
    FAIL();
  } catch (const UsageError& e) {
    // The names are compared in order, so a type added to the list or moved in it changes this
    // text.
    EXPECT_STREQ(
        e.what(),
        "--type: unknown chart type 'radar'; known types: line, column, bar, area, spline, column3d, "
        "bar3d, area3d, spline3d, pie, doughnut");
  }
}

// A byte order mark, line breaks and indentation may come before the keyword, but the keyword must
// be a whole word with more after it: "objects,A" is a table.
TEST(InputKind, ExtensionAndContent) {
  EXPECT_TRUE(HasCsvExtension("x/data.CSV"));
  EXPECT_FALSE(HasCsvExtension("data.csv.txt"));
  EXPECT_TRUE(LooksLikeFormText("object Chart1: TVRXChart\nend\n"));
  EXPECT_TRUE(LooksLikeFormText("\xEF\xBB\xBF\r\n  inherited Form1: TForm1\n"));
  EXPECT_FALSE(LooksLikeFormText("objects,A\nJan,1\n"));
  EXPECT_FALSE(LooksLikeFormText("object"));
  EXPECT_FALSE(LooksLikeFormText(""));
}

// In the third case the mark, outer blanks, empty lines and # lines go, while the space inside "a
// b.csv" stays. The list's folder is put before relative names only: a.csv in lists/all.txt gives
// lists/a.csv, and /abs/c.csv is kept.
TEST(InputList, OneNameALineRelativeToTheListsFolder) {
  struct Case {
    const char* list;
    const char* text;
    std::vector<std::string> inputs;
  } cases[] = {
      {"lists/all.txt", "a.csv\nsub/b.csv\n", {"lists/a.csv", "lists/sub/b.csv"}},
      {"lists/all.txt", "/abs/c.csv", {"/abs/c.csv"}},
      {"all.txt", "\xEF\xBB\xBF  a b.csv \t\r\n\r\n# note\n  #too\n\t\nc.csv", {"a b.csv", "c.csv"}},
      {"lists/all.txt", "# only comments\n\n", {}},
      {"all.txt", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInputList(c.text, c.list), c.inputs) << c.text;
}

}  // namespace
}  // namespace vrx::cli
