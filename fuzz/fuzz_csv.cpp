// Reads arbitrary bytes as a CSV table twice: through the reader's shortcut for plain lines and
// through libcsv alone. Both must give the same table, or fail with the same message.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ChartTable.h"
#include "framework/core/Exceptions.h"

namespace {

using vrx::cli::ChartTable;

struct Outcome {
  std::optional<ChartTable> table;
  std::string error;
};

template <typename Parse>
Outcome Read(Parse parse, std::string_view text) {
  Outcome out;
  try {
    out.table = parse(text, std::string("fuzz.csv"));
  } catch (const vrx::Exception& e) {
    out.error = e.what();
  }
  return out;
}

// The same number, bit for bit (two NaNs of one sign count as one).
bool SameNumber(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameTable(const ChartTable& a, const ChartTable& b) {
  if (a.CornerCell() != b.CornerCell() || a.SeriesNames() != b.SeriesNames() ||
      a.Categories() != b.Categories())
    return false;
  for (int row = 0; row < a.RowCount(); ++row) {
    if (a.SourceLine(row) != b.SourceLine(row)) return false;
    for (int s = 0; s < a.SeriesCount(); ++s) {
      if (a.HasValue(row, s) != b.HasValue(row, s) || a.Text(row, s) != b.Text(row, s) ||
          !SameNumber(a.Value(row, s), b.Value(row, s)))
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome fast = Read(vrx::cli::ParseCsv, text);
  const Outcome plain = Read(vrx::cli::detail::ParseCsvThroughLibcsvOnly, text);
  if (fast.table.has_value() != plain.table.has_value()) std::abort();
  if (fast.table ? !SameTable(*fast.table, *plain.table) : fast.error != plain.error) std::abort();
  return 0;
}
