#include "ChartTable.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx::cli {

namespace {

// A cell or name as a message shows it: its start, cut between characters, control bytes
// escaped (a NUL would end the message there).
std::string Quoted(std::string_view s) {
  constexpr size_t kShown = 40;
  size_t shown = std::min(s.size(), kShown);
  while (shown > 0 && shown < s.size() && (static_cast<unsigned char>(s[shown]) & 0xC0) == 0x80) --shown;
  std::string out = "'";
  out += EscapeControlChars(s.substr(0, shown));
  if (s.size() > shown) out += "...";
  out += "'";
  return out;
}

// The encoding a byte order mark announces that this reader does not take ("" for none).
std::string_view UnsupportedEncoding(std::string_view text) {
  if (text.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
      text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
    return "UTF-32";
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return "UTF-16";
  return "";
}

}  // namespace

// Collects libcsv's field and record callbacks into a ChartTable, checking each row as it
// ends. The first problem is kept; the caller stops feeding input once there is one.
class CsvTableBuilder {
 public:
  // `expectedRows` and `textSize` size the tables up front (large inputs would otherwise
  // spend much of their time growing them).
  CsvTableBuilder(const std::string& sourceName, size_t expectedRows, size_t textSize)
      : source_(sourceName), expectedRows_(expectedRows) {
    table_.text_.reserve(textSize);
  }

  static void OnField(void* data, size_t length, void* self) {
    static_cast<CsvTableBuilder*>(self)->Field(static_cast<const char*>(data), length);
  }
  static void OnRecord(int, void* self) { static_cast<CsvTableBuilder*>(self)->Record(); }

  void SetLine(int line) { line_ = line; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(int line, const std::string& what) {
    if (error_.empty()) error_ = source_ + ":" + std::to_string(line) + ": " + what;
  }
  bool SawHeader() const { return sawHeader_; }

  // A line without quotes and without a carriage return before its end, split here instead of
  // by libcsv, to the same fields: split at commas, blanks (space, tab) around each removed; a
  // line of blanks is no record.
  void PlainLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    size_t start = 0;
    while (!Failed()) {
      size_t comma = line.find(',', start);
      const size_t stop = comma == std::string_view::npos ? line.size() : comma;
      std::string_view field = line.substr(start, stop - start);
      const size_t first = field.find_first_not_of(" \t");
      field = first == std::string_view::npos ? std::string_view() : field.substr(first);
      field = field.substr(0, field.find_last_not_of(" \t") + 1);
      Field(field.empty() ? "" : field.data(), field.size());
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    Record();
  }
  ChartTable Take() { return std::move(table_); }

 private:
  void Field(const char* data, size_t length) {
    if (Failed()) return;
    std::string_view field(data == nullptr ? "" : data, data == nullptr ? 0 : length);
    if (fieldIndex_ == 0) {
      // A quoted first field may span lines: the record starts where the field did.
      int newlines = 0;
      for (char c : field) newlines += c == '\n';
      recordLine_ = line_ - newlines;
    }
    if (!sawHeader_) {
      if (fieldIndex_ == 0) {
        table_.corner_ = std::string(field);
      } else {
        table_.seriesNames_.emplace_back(field);
      }
    } else if (fieldIndex_ == 0) {
      table_.categories_.emplace_back(field);
      table_.lines_.push_back(recordLine_);
    } else if (fieldIndex_ <= table_.seriesNames_.size()) {
      AddCell(field, fieldIndex_ - 1);
    }
    ++fieldIndex_;
  }

  void AddCell(std::string_view field, size_t series) {
    ChartTable::CellData cell;
    if (!field.empty()) {
      const char* first = field.data();
      const char* last = first + field.size();
      // from_chars takes no leading '+'; a written plus sign is still a number.
      if (*first == '+' && field.size() > 1 && first[1] != '-') ++first;
      double value = 0.0;
      auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
      if (ec == std::errc::result_out_of_range ||
          (ec == std::errc() && end == last && !std::isfinite(value))) {
        Fail(recordLine_, "column '" + EscapeControlChars(table_.seriesNames_[series]) + "': " + Quoted(field) +
                              " is not a finite number");
        return;
      }
      if (ec != std::errc() || end != last) {
        Fail(recordLine_, "column '" + EscapeControlChars(table_.seriesNames_[series]) + "': " + Quoted(field) +
                              " is not a number");
        return;
      }
      cell.value = value;
      cell.offset = static_cast<uint32_t>(table_.text_.size());
      cell.length = static_cast<uint32_t>(field.size());
      table_.text_.append(field);
    }
    table_.cells_.push_back(cell);
  }

  void Record() {
    if (Failed()) return;
    const size_t found = fieldIndex_ == 0 ? 0 : fieldIndex_ - 1;
    fieldIndex_ = 0;
    if (!sawHeader_) {
      sawHeader_ = true;
      if (table_.seriesNames_.empty()) {
        Fail(recordLine_, "the header row names no series");
        return;
      }
      table_.categories_.reserve(expectedRows_);
      table_.lines_.reserve(expectedRows_);
      table_.cells_.reserve(expectedRows_ * table_.seriesNames_.size());
      return;
    }
    const size_t expected = table_.seriesNames_.size();
    if (found != expected) {
      Fail(recordLine_, "expected " + std::to_string(expected) + (expected == 1 ? " value" : " values") +
                            ", found " + std::to_string(found));
    }
  }

  std::string source_;
  size_t expectedRows_ = 0;
  ChartTable table_;
  bool sawHeader_ = false;
  size_t fieldIndex_ = 0;
  int line_ = 1;        // the line being fed
  int recordLine_ = 1;  // the line the current record starts on
  std::string error_;
};

namespace {

ChartTable Parse(std::string_view text, const std::string& sourceName, bool plainLinesByHand) {
  if (text.size() > kMaxInputBytes) {
    throw EReadError(sourceName + ": more than the input limit of " + std::to_string(kMaxInputBytes >> 20) +
                     " MiB");
  }
  if (const std::string_view encoding = UnsupportedEncoding(text); !encoding.empty()) {
    throw EReadError(sourceName + ": " + std::string(encoding) + " text is not supported; save the file as UTF-8");
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw EOutOfResources("CSV: out of memory");
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);

  const size_t lineEnds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  CsvTableBuilder builder(sourceName, lineEnds, text.size());
  // Fed a line at a time, so that each callback knows the line it is on. Plain lines (no
  // quotes, no stray carriage return) between records are split by hand: most data is plain,
  // and libcsv's character-by-character copy is the larger part of the time otherwise.
  int line = 1;
  size_t pos = 0;
  bool insideQuotes = false;  // libcsv is in a quoted field that spans lines
  while (pos < text.size() && !builder.Failed()) {
    size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    builder.SetLine(line);
    const std::string_view piece = text.substr(pos, end - pos);
    const size_t quotes = static_cast<size_t>(std::count(piece.begin(), piece.end(), '"'));
    const size_t cr = piece.find('\r');
    const bool plain = quotes == 0 && !insideQuotes &&
                       (cr == std::string_view::npos || (cr + 2 == piece.size() && piece.back() == '\n'));
    if (plainLinesByHand && plain) {
      builder.PlainLine(piece);
    } else {
      if (csv_parse(&parser, piece.data(), piece.size(), CsvTableBuilder::OnField, CsvTableBuilder::OnRecord,
                    &builder) != piece.size()) {
        builder.Fail(line, csv_error(&parser) == CSV_EPARSE ? "malformed quoted field"
                                                            : std::string(csv_strerror(csv_error(&parser))));
      }
      // Well-formed quoting pairs its quote marks, so an odd count leaves a field open.
      if (quotes % 2 == 1) insideQuotes = !insideQuotes;
    }
    pos = end;
    if (pos < text.size()) ++line;
  }
  if (!builder.Failed() &&
      csv_fini(&parser, CsvTableBuilder::OnField, CsvTableBuilder::OnRecord, &builder) != 0) {
    builder.Fail(line, "a quoted field is not closed");
  }
  if (builder.Failed()) throw EReadError(builder.Error());
  if (!builder.SawHeader()) throw EReadError(sourceName + ": the file is empty (no header row)");
  return builder.Take();
}

}  // namespace

ChartTable ParseCsv(std::string_view text, const std::string& sourceName) {
  return Parse(text, sourceName, true);
}

namespace detail {
ChartTable ParseCsvThroughLibcsvOnly(std::string_view text, const std::string& sourceName) {
  return Parse(text, sourceName, false);
}
}  // namespace detail

namespace {

std::string LimitText(size_t limit) {
  if (limit >= (size_t{1} << 20) && limit % (size_t{1} << 20) == 0)
    return std::to_string(limit >> 20) + " MiB (" + std::to_string(limit) + " bytes)";
  return std::to_string(limit) + " bytes";
}

}  // namespace

std::string ReadWholeFile(const std::string& fileName, size_t limit) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
  if (!file) throw EFOpenError(fileName + ": cannot open: " + std::strerror(errno));
  std::string bytes;
  // A regular file tells its size: one too large is refused unread, and the rest read at once.
  struct stat st {};
  const int fd = fileno(file.get());
  const bool known = fstat(fd, &st) == 0;
  // A device other than a terminal has no end to wait for (/dev/zero, /dev/urandom) or none
  // that a chart could come from: refused before any byte is read. Pipes and terminals are
  // read in chunks below, up to the limit.
  if (known && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && !::isatty(fd))
    throw EReadError(fileName + ": not a regular file (a " +
                     (S_ISCHR(st.st_mode) ? "character" : "block") + " device): give a file or a pipe");
  if (known && S_ISREG(st.st_mode)) {
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > limit)
      throw EReadError(fileName + ": the file has " + std::to_string(size) +
                       " bytes, more than the input limit of " + LimitText(limit));
    bytes.reserve(static_cast<size_t>(size));
  }
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (n > limit - bytes.size())
      throw EReadError(fileName + ": more than the input limit of " + LimitText(limit) + " to read");
    bytes.append(buffer, n);
  }
  if (std::ferror(file.get())) throw EReadError(fileName + ": cannot read: " + std::strerror(errno));
  return bytes;
}

ChartTable ReadCsvFile(const std::string& fileName) { return ParseCsv(ReadWholeFile(fileName), fileName); }

}  // namespace vrx::cli
