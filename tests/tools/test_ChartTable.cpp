// The CSV reader: a table of accepted inputs with what they read as, and a table of rejected
// inputs with the message each gives.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "ChartTable.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx::cli {
namespace {

struct GoodCase {
  const char* name;
  std::string text;
  std::vector<std::string> series;
  std::vector<std::string> categories;
  // Cells row by row; "" is an empty cell, otherwise the expected text (whose value is checked
  // against `values`).
  std::vector<std::string> cells;
  std::vector<double> values;  // same order as `cells`, 0 for empty
  std::vector<int> lines;      // source line of each row
};

// Case names for gtest (its default prints a struct's raw bytes, padding included).
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class CsvGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(CsvGood, ReadsTable) {
  const GoodCase& c = GetParam();
  const ChartTable t = ParseCsv(c.text, "data.csv");
  EXPECT_EQ(t.SeriesNames(), c.series);
  EXPECT_EQ(t.Categories(), c.categories);
  ASSERT_EQ(static_cast<size_t>(t.RowCount() * t.SeriesCount()), c.cells.size());
  for (int r = 0; r < t.RowCount(); ++r) {
    EXPECT_EQ(t.SourceLine(r), c.lines[static_cast<size_t>(r)]) << "row " << r;
    for (int s = 0; s < t.SeriesCount(); ++s) {
      const size_t i = static_cast<size_t>(r * t.SeriesCount() + s);
      EXPECT_EQ(t.Text(r, s), c.cells[i]) << "row " << r << " series " << s;
      EXPECT_EQ(t.HasValue(r, s), !c.cells[i].empty()) << "row " << r << " series " << s;
      EXPECT_DOUBLE_EQ(t.Value(r, s), c.values[i]) << "row " << r << " series " << s;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvGood,
    ::testing::Values(
        GoodCase{"plain",
                 "Month,North,South\nJan,1,2\nFeb,3.5,-4\n",
                 {"North", "South"},
                 {"Jan", "Feb"},
                 {"1", "2", "3.5", "-4"},
                 {1, 2, 3.5, -4},
                 {2, 3}},
        GoodCase{"crlf and no final line end",
                 "M,A\r\nJan,1\r\nFeb,2",
                 {"A"},
                 {"Jan", "Feb"},
                 {"1", "2"},
                 {1, 2},
                 {2, 3}},
        GoodCase{"byte order mark", "\xEF\xBB\xBFM,A\nJan,7\n", {"A"}, {"Jan"}, {"7"}, {7}, {2}},
        GoodCase{"quoted fields with comma, quote and line break",
                 "M,\"North, East\",\"Say \"\"hi\"\"\"\n\"Jan\n2024\",1,2\nFeb,\"3\",4\n",
                 {"North, East", "Say \"hi\""},
                 {"Jan\n2024", "Feb"},
                 {"1", "2", "3", "4"},
                 {1, 2, 3, 4},
                 {2, 4}},
        GoodCase{"empty cells and blanks around numbers",
                 "M,A,B\nJan,,  2.5 \nFeb,1e3,\n",
                 {"A", "B"},
                 {"Jan", "Feb"},
                 {"", "2.5", "1e3", ""},
                 {0, 2.5, 1000, 0},
                 {2, 3}},
        GoodCase{"blank lines skipped, lines still counted",
                 "\nM,A\n\nJan,1\n\n\nFeb,+2\n",
                 {"A"},
                 {"Jan", "Feb"},
                 {"1", "+2"},
                 {1, 2},
                 {4, 7}},
        GoodCase{"header only: no categories", "M,A,B\n", {"A", "B"}, {}, {}, {}, {}},
        GoodCase{"empty series name kept", "M,,B\nJan,1,2\n", {"", "B"}, {"Jan"}, {"1", "2"}, {1, 2}, {2}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

struct BadCase {
  std::string text;
  const char* message;  // the whole message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class CsvBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(CsvBad, RejectsWithFileLineAndReason) {
  try {
    ParseCsv(GetParam().text, "data.csv");
    FAIL() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBad,
    ::testing::Values(
        BadCase{"", "data.csv: the file is empty (no header row)"},
        BadCase{"\xEF\xBB\xBF\n\r\n", "data.csv: the file is empty (no header row)"},
        BadCase{"Month\nJan\n", "data.csv:1: the header row names no series"},
        BadCase{"M,A,B,C\nJan,1,2,3\nFeb,1,2,3\nMar,1,2\n", "data.csv:4: expected 3 values, found 2"},
        BadCase{"M,A\nJan,1,2\n", "data.csv:2: expected 1 value, found 2"},
        BadCase{"M,A\nJan\n", "data.csv:2: expected 1 value, found 0"},
        BadCase{"M,North,South\nJan,1,abc\n", "data.csv:2: column 'South': 'abc' is not a number"},
        BadCase{"M,A\nJan,\"1,5\"\n", "data.csv:2: column 'A': '1,5' is not a number"},
        BadCase{"M,A\nJan,12kg\n", "data.csv:2: column 'A': '12kg' is not a number"},
        BadCase{"M,A\nJan,inf\n", "data.csv:2: column 'A': 'inf' is not a finite number"},
        BadCase{"M,A\nJan,1e999\n", "data.csv:2: column 'A': '1e999' is not a finite number"},
        BadCase{"M,A\nJan,1\nFeb,\"2\"x\n", "data.csv:3: malformed quoted field"},
        BadCase{"M,A\nJan,1\nFeb,\"2\n", "data.csv:3: a quoted field is not closed"},
        // A row's line is where it starts, also after a quoted line break.
        BadCase{"M,A\n\"Ja\nn\",x\n", "data.csv:2: column 'A': 'x' is not a number"},
        // Control bytes of the input are escaped: a NUL would end the message there.
        BadCase{std::string("M,A\nJan,1\0x\n", 12), "data.csv:2: column 'A': '1\\x00x' is not a number"},
        BadCase{std::string("M,A\0B\nJan,x\n", 12), "data.csv:2: column 'A\\x00B': 'x' is not a number"},
        BadCase{"M,A\nJan,\"\x1B[2J\tx\"\n", "data.csv:2: column 'A': '\\x1B[2J\\tx' is not a number"},
        // A long cell is shown by its start, cut between characters.
        BadCase{"M,A\nJan,x" + [] {
                  std::string s;
                  for (int i = 0; i < 25; ++i) s += "\xC3\xA9";
                  return s;
                }() + "\n",
                "data.csv:2: column 'A': 'x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9...' is not a number"},
        // Text in another encoding, told by its byte order mark.
        BadCase{std::string("\xFF\xFEM\0,\0A\0\n\0", 10), "data.csv: UTF-16 text is not supported; save the file as UTF-8"},
        BadCase{std::string("\xFE\xFF\0M\0,\0A\0\n", 10), "data.csv: UTF-16 text is not supported; save the file as UTF-8"},
        BadCase{std::string("\xFF\xFE\0\0M\0\0\0", 8), "data.csv: UTF-32 text is not supported; save the file as UTF-8"}));

// Everything a table holds, as text, or the error it gives.
std::string Describe(std::string_view text, ChartTable (*parse)(std::string_view, const std::string&)) {
  try {
    const ChartTable t = parse(text, "d.csv");
    std::ostringstream out;
    out << "corner[" << t.CornerCell() << "]";
    for (const std::string& n : t.SeriesNames()) out << " series[" << n << "]";
    for (int r = 0; r < t.RowCount(); ++r) {
      out << "\n" << t.SourceLine(r) << " [" << t.Categories()[static_cast<size_t>(r)] << "]";
      for (int s = 0; s < t.SeriesCount(); ++s) {
        out << " " << t.Text(r, s) << "=";
        if (t.HasValue(r, s)) {
          out << t.Value(r, s);
        } else {
          out << "-";
        }
      }
    }
    return out.str();
  } catch (const EReadError& e) {
    return std::string("error: ") + e.what();
  }
}

// Plain lines are split without libcsv; quoted ones, and anything odd, go through it. Both
// must read every input alike.
TEST(CsvPlainLines, ReadLikeLibcsv) {
  const std::string texts[] = {
      "Month,North,South\nJan,1,2\nFeb,3.5,-4\n",
      "M,A\r\nJan,1\r\nFeb,2",
      "\xEF\xBB\xBFM,A\nJan,7\n",
      "M,\"North, East\",B\n\"Jan\n2024\",1,2\nFeb,\"3\",4\nMar,5,6\n",
      "M,A,B\nJan,,  2.5 \nFeb,1e3,\n\t,\t\n",
      "\n  \nM,A\n \t \nJan,1\n\r\n\nFeb,+2\n",
      "M,A\rJan,1\rFeb,2\r",
      "M,A\nJan,1\r2\n",
      "M,A\n\"Jan\",1\nFeb,\"2\nMar\",3\nApr,4\n",
      "M,A\nJan,1\nFeb,\"2\"x\nMar,3\n",
      "M,A\nJan,1\nFeb,\"2\n",
      "M,A,B\nJan,1\n",
      "M,A\nJan,1,2\n",
      "M,A\nJan,abc\n",
      "Month\nJan\n",
      "",
      "M,A\n\"Ja\nn\",x\n",
      "M,A\nJan, 1 , \n",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(Describe(text, ParseCsv), Describe(text, detail::ParseCsvThroughLibcsvOnly)) << text;
  }
}

// Generated inputs mixing every feature line by line (fixed seed: the same texts every run).
TEST(CsvPlainLines, ReadLikeLibcsvOnGeneratedInputs) {
  uint32_t x = 12345;
  const auto next = [&x](uint32_t n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  // Mostly numbers (plain, blank-padded, quoted, empty); the last three are no numbers.
  const char* const pieces[] = {"1",     "-2.5", " 3 ",     "",         "\"4\"",     "\"5.5\"",
                                "\t7\t", "8e1",  "\"5,5\"", "\"x\ny\"", "\"a\"\"b\""};
  const char* const ends[] = {"\n", "\r\n", "\n\n", "\r", "\n \n"};
  int read = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = "M,A,B\n";
    const uint32_t lines = 1 + next(6);
    for (uint32_t l = 0; l < lines; ++l) {
      text += next(4) == 0 ? "\"Cat\"" : "Cat";
      const uint32_t fields = next(8) == 0 ? 1 + next(3) : 2;  // now and then a wrong count
      for (uint32_t f = 0; f < fields; ++f) {
        text += ',';
        // Those come up one time in twenty.
        const uint32_t n = sizeof pieces / sizeof *pieces;
        text += pieces[next(20) == 0 ? n - 1 - next(3) : next(n - 3)];
      }
      text += ends[next(sizeof ends / sizeof *ends)];
    }
    const std::string described = Describe(text, ParseCsv);
    ASSERT_EQ(described, Describe(text, detail::ParseCsvThroughLibcsvOnly)) << text;
    read += described.rfind("error:", 0) != 0;
  }
  EXPECT_GT(read, 100) << "most generated inputs are valid tables";
}

// Numbers are read in the C form whatever the program's decimal separator is.
TEST(CsvNumbers, IgnoreTheDecimalSeparator) {
  TFormatSettings& fs = FormatSettings();
  const char saved = fs.DecimalSeparator;
  fs.DecimalSeparator = ',';
  const char* oldLocale = std::setlocale(LC_NUMERIC, nullptr);
  const std::string savedLocale = oldLocale ? oldLocale : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed; harmless otherwise
  const ChartTable t = ParseCsv("M,A\nJan,1.25\n", "data.csv");
  std::setlocale(LC_NUMERIC, savedLocale.c_str());
  fs.DecimalSeparator = saved;
  EXPECT_DOUBLE_EQ(t.Value(0, 0), 1.25);
}

TEST(CsvFile, MissingFileNamesIt) {
  try {
    ReadCsvFile("no-such-dir/none.csv");
    FAIL() << "accepted";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "no-such-dir/none.csv: cannot open: No such file or directory");
  }
}

}  // namespace
}  // namespace vrx::cli
