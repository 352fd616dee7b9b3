#pragma once
// A chart's data read from CSV text: a header row (a corner cell, then one name per series)
// and one row per category (its name, then one value per series). Cells keep their text
// beside the number, so that a later step can tell money, dates or labels apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::cli {

class ChartTable {
 public:
  const std::string& CornerCell() const { return corner_; }
  const std::vector<std::string>& SeriesNames() const { return seriesNames_; }
  const std::vector<std::string>& Categories() const { return categories_; }
  int SeriesCount() const { return static_cast<int>(seriesNames_.size()); }
  int RowCount() const { return static_cast<int>(categories_.size()); }

  // An empty cell (no text) has no value.
  bool HasValue(int row, int series) const { return Cell(row, series).length != 0; }
  // 0 for an empty cell.
  double Value(int row, int series) const { return Cell(row, series).value; }
  // The cell as written, surrounding blanks and quotes removed.
  std::string_view Text(int row, int series) const {
    const CellData& c = Cell(row, series);
    return std::string_view(text_).substr(c.offset, c.length);
  }
  // The line of the source on which the row starts (the header is line 1 unless blank lines
  // come first).
  int SourceLine(int row) const { return lines_[static_cast<size_t>(row)]; }

 private:
  friend class CsvTableBuilder;
  struct CellData {
    double value = 0.0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  const CellData& Cell(int row, int series) const {
    return cells_[static_cast<size_t>(row) * seriesNames_.size() + static_cast<size_t>(series)];
  }

  std::string corner_;
  std::vector<std::string> seriesNames_;
  std::vector<std::string> categories_;
  std::vector<int> lines_;
  std::vector<CellData> cells_;  // row-major
  std::string text_;             // every cell's text, one after the other
};

// Parses CSV text (comma separated, double quotes, CRLF or LF line ends, an optional UTF-8 byte
// order mark; blank lines are skipped). Numbers are read in the C form ("1234.5", "-1e3")
// whatever the process's decimal separator. A header without data rows gives a table without
// categories. Throws EReadError "<source>:<line>: <what is wrong>", the text it quotes with
// control bytes escaped; text that starts with a UTF-16 or UTF-32 byte order mark is refused
// as such ("<source>: UTF-16 text is not supported; save the file as UTF-8").
ChartTable ParseCsv(std::string_view text, const std::string& sourceName);
namespace detail {
// ParseCsv with every line going through libcsv, none split by hand: the reference that the
// shortcut for plain lines is tested against.
ChartTable ParseCsvThroughLibcsvOnly(std::string_view text, const std::string& sourceName);
}  // namespace detail

// Reads and parses a file; a file that cannot be read throws EFOpenError naming it.
ChartTable ReadCsvFile(const std::string& fileName);

// The most bytes an input file may have: 1 GiB (the CSV reader's offsets are 32-bit).
constexpr size_t kMaxInputBytes = size_t{1} << 30;

// The whole file as bytes; EFOpenError "<file>: cannot open: <reason>" when it cannot be read.
// A file of more than `limit` bytes is refused with EReadError naming the file and the limit:
// a regular file by its size, before anything is read; a pipe or a terminal as soon as more
// than the limit has come, without holding more than the limit. A device that is not a
// terminal (/dev/zero never ends) is refused unread: "<file>: not a regular file (...)".
std::string ReadWholeFile(const std::string& fileName, size_t limit = kMaxInputBytes);

}  // namespace vrx::cli
