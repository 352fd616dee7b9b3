#pragma once
// Shared helpers of the test binaries: where test data lives and where output goes.
#include <string>

namespace vrx::test {

// Folder of checked-in test data (tests/data).
std::string DataPath(const std::string& name);
// Folder for files a test writes (inside the build tree); created on demand.
std::string OutputPath(const std::string& name);

// Whether the build requires the outside tools some tests use (VRX_REQUIRE_TEST_TOOLS, on in
// CI): there a missing tool fails the test instead of skipping it.
bool TestToolsRequired();

}  // namespace vrx::test
