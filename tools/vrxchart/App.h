#pragma once
// The vrxchart program as a function, so that its units can be tested in-process: parses the
// arguments, runs the subcommand, reports on the streams and returns the exit status
// (0 success, 1 bad input or a failed run, 2 wrong arguments).
#include <ostream>

namespace vrx::cli {

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vrx::cli
