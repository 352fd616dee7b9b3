/*
 * Each test starts from an emptied folder holding one small table. Run passes arguments to the
 * command line entry point and keeps both output streams for the test to inspect. Path, Write and
 * Files work on that same folder, so they need SetUp to have run first.
 */
#pragma once
// The program run in-process, on files in a folder of its own (one per test).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "support/TestSupport.h"

namespace vrx::cli {

class RunCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(vrx::test::OutputPath("cli")) /
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    csv_ = (dir_ / "sales.csv").string();
    std::ofstream(csv_) << "Month,North,South\nJan,1,2\nFeb,3,4\n";
  }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "vrxchart");
    std::vector<const char*> argv;
    // The pointers borrow from args, so the program name has to be inserted before this loop and
    // args left alone after it.
    for (const std::string& a : args) argv.push_back(a.c_str());
    // Emptied on each call, so a test sees the output of its latest run alone.
    out_.str("");
    err_.str("");
    return cli::Run(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Writes a file of the folder and gives its path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // A directory iterator promises no order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
  std::string csv_;
  std::ostringstream out_, err_;
};

}  // namespace vrx::cli
