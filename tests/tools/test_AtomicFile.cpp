// The atomic writer: the target appears only complete, a failure leaves the folder as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>
#include <sstream>
#include <stdexcept>

#include "AtomicFile.h"
#include "framework/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(test::OutputPath("atomic")) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  static void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every file name in the folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(AtomicFile, WritesThroughATempFileWithTheTargetsExtensionInTheSameFolder) {
  const fs::path target = dir_ / "out.png";
  std::string seen;
  WriteFileAtomically(target.string(), [&](const std::string& temp) {
    seen = temp;
    EXPECT_TRUE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(target));
    Put(temp, "picture");
  });
  EXPECT_EQ(fs::path(seen).parent_path(), dir_);
  EXPECT_EQ(fs::path(seen).extension(), ".png");
  EXPECT_EQ(Get(target), "picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IRGRP, 0u) << "a new picture is readable like any new file, not 0600";
}

TEST_F(AtomicFile, ReplacesAnExistingFileKeepingItsPermissions) {
  const fs::path target = dir_ / "out.xml";
  Put(target, "old");
  ::chmod(target.c_str(), 0640);
  WriteFileAtomically(target.string(), [&](const std::string& temp) { Put(temp, "new"); });
  EXPECT_EQ(Get(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.xml"});
}

TEST_F(AtomicFile, FailureMidWriteLeavesExistingFileAndNoTempFile) {
  const fs::path target = dir_ / "out.bmp";
  Put(target, "complete old picture");
  EXPECT_THROW(WriteFileAtomically(target.string(),
                                   [&](const std::string& temp) {
                                     Put(temp, "half");
                                     throw EWriteError("disk full");
                                   }),
               EWriteError);
  EXPECT_EQ(Get(target), "complete old picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"out.bmp"});
}

TEST_F(AtomicFile, FailureWithoutExistingFileLeavesNothing) {
  const fs::path target = dir_ / "out.jpg";
  EXPECT_THROW(WriteFileAtomically(target.string(),
                                   [](const std::string&) { throw std::runtime_error("no chart type"); }),
               std::runtime_error);
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFile, MissingFolderIsACreateErrorNamingTarget) {
  const std::string target = (dir_ / "no-such" / "out.png").string();
  bool called = false;
  try {
    WriteFileAtomically(target, [&](const std::string&) { called = true; });
    FAIL() << "accepted";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(target + ": cannot create a file in", 0), 0u) << e.what();
  }
  EXPECT_FALSE(called);
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFile, TargetThatIsAFolderFailsAtRenameAndCleansUp) {
  fs::create_directory(dir_ / "out.png");
  EXPECT_THROW(
      WriteFileAtomically((dir_ / "out.png").string(), [](const std::string& temp) { Put(temp, "x"); }),
      EFCreateError);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
  EXPECT_TRUE(fs::is_directory(dir_ / "out.png"));
}

// An interrupted run: the child process is ended by SIGTERM in the middle of writing.
TEST_F(AtomicFile, SignalMidWriteRemovesTempFile) {
  const fs::path target = dir_ / "out.png";
  Put(target, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporaryFileOnSignals();
    WriteFileAtomically(target.string(), [](const std::string& temp) {
      Put(temp, "half");
      ::raise(SIGTERM);
    });
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Get(target), "old");
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
}

// Several files written at once on threads, the process ended in the middle: every temporary
// file goes, not only the last one recorded.
TEST_F(AtomicFile, SignalDuringSeveralWritesRemovesEveryTempFile) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporaryFileOnSignals();
    constexpr int kWrites = 4;
    std::latch allOpen(kWrites);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWrites; ++i) {
      writers.emplace_back([&, i] {
        WriteFileAtomically((dir_ / ("out" + std::to_string(i) + ".png")).string(), [&](const std::string& temp) {
          Put(temp, "half");
          allOpen.arrive_and_wait();
          if (i == 0) ::raise(SIGTERM);
          for (;;) ::pause();  // until the signal ends the process
        });
      });
    }
    for (std::thread& w : writers) w.join();
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vrx::cli
