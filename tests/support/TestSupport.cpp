/*
 * Builds the paths of test input and output, and reports whether the build makes outside tools
 * mandatory.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace vrx::test {

std::string DataPath(const std::string& name) { return std::string(VRX_TEST_DATA_DIR) + "/" + name; }

std::string OutputPath(const std::string& name) {
  const char* env = std::getenv("VRX_TEST_OUTPUT_DIR");
  // An empty variable counts as unset and falls back to the built-in folder.
  std::filesystem::path dir = env && *env ? env : VRX_TEST_OUTPUT_DIR;
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

bool TestToolsRequired() {
#if defined(VRX_REQUIRE_TEST_TOOLS) && VRX_REQUIRE_TEST_TOOLS
  return true;
#else
  return false;
#endif
}

}  // namespace vrx::test
