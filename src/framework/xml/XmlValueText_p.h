#pragma once
// Text forms of attribute values. Every form here is fixed, C-locale text: a document
// reads back the same whatever the process's format settings were when it was written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::xmltext {

// "-12", "0", "2147483647": the one canonical decimal form (no sign on zero, no leading
// zeros, no blanks, no '+'). Text in any other form is not taken for a number by ParseCanonical*.
std::string FormatInt64(int64_t v);
std::optional<int64_t> ParseCanonicalInt64(std::string_view s);
std::optional<int32_t> ParseCanonicalInt32(std::string_view s);

// A lenient integer for the typed integer reads: blanks around it, a leading '+' or '-',
// leading zeros. Out of range or anything else gives nothing.
std::optional<int32_t> ParseLenientInt32(std::string_view s);

// Shortest text that reads back as the same double, bit for bit ("0.1", "1e-300", "-0",
// "0.3333333333333333", "inf", "nan").
std::string FormatDouble(double v);
std::optional<double> ParseDouble(std::string_view s);

// Currency as its exact count of ten-thousandths: "-12.3456", "7.5", "0".
std::string FormatCurrencyTicks(int64_t ticks);
std::optional<int64_t> ParseCurrencyTicks(std::string_view s);

// Date-times (days since 1899-12-30, the fraction being the time of day) as
// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DDTHH:MM:SS.mmm" where that form reads
// back as exactly the same double; any other value as its shortest number text.
std::string FormatDateTime(double days);
std::optional<double> ParseDateTime(std::string_view s);

// "true"/"false" as written; reads also accept any letter case and integers (non-zero is true).
inline const char* FormatBool(bool b) { return b ? "true" : "false"; }
std::optional<bool> ParseLenientBool(std::string_view s);

}  // namespace vrx::xmltext
