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

// Gives each test an emptied folder, so that a listing of it shows any leftover beside the target.
// The names of parameterized tests contain a '/', so their folders are nested, one per case.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(test::OutputPath("atomic")) /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the caller's next step, even when that step is a throw or a signal.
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
    // Names starting with a dot are listed too, which matters because the temporary names start
    // with one.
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
    // The temporary file exists before the callback runs, while the target's name is still free.
    EXPECT_TRUE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(target));
    Put(temp, "picture");
  });
  // A rename replaces its target in one step only within one file system, hence the same folder.
  EXPECT_EQ(fs::path(seen).parent_path(), dir_);
  EXPECT_EQ(fs::path(seen).extension(), ".png");
  EXPECT_EQ(Get(target), "picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // This relies on the umask of the test run: under 022 a new file gets 0644, under 077 it would
  // get 0600 and the check would fail.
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
  // The mask drops the file type bits. 0640 is neither a private 0600 nor the usual 0644, so the
  // mode has to come from the old file.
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

TEST_F(AtomicFile, AWritersErrorNamesTheTargetNotTheTemporaryFile) {
  const fs::path target = dir_ / "out.png";
  try {
    WriteFileAtomically(target.string(), [](const std::string& temp) {
      // The callback only knows the temporary path; the writer has to put the target's path in its
      // place and keep the rest of the message and the exception type.
      throw EWriteError("Cannot write file \"" + temp + "\". No space left on device");
    });
    FAIL() << "accepted";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Cannot write file \"" + target.string() + "\". No space left on device");
  }
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFile, FailureWithoutExistingFileLeavesNothing) {
  const fs::path target = dir_ / "out.jpg";
  // Cleanup does not depend on the library's own exception classes: a standard exception passes
  // through with its type kept.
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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(e.what()).rfind(target + ": cannot create a file in", 0), 0u) << e.what();
  }
  // The failure comes while creating the temporary file, before any drawing work is spent.
  EXPECT_FALSE(called);
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFile, TargetThatIsAFolderFailsAtRenameAndCleansUp) {
  fs::create_directory(dir_ / "out.png");
  // The callback succeeds here; a file cannot be renamed over a folder, so the temporary file has
  // to be removed after a complete write as well.
  EXPECT_THROW(
      WriteFileAtomically((dir_ / "out.png").string(), [](const std::string& temp) { Put(temp, "x"); }),
      EFCreateError);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.png"});
  EXPECT_TRUE(fs::is_directory(dir_ / "out.png"));
}

// What the output name stands for before the write, other than a regular file: the name is
// replaced by a new picture with a new file's permissions, and what it pointed at is left alone.
struct NonRegularTarget {
  const char* name;
  // A plain function pointer, so the lambdas given below cannot capture anything and get their
  // paths as arguments.
  void (*make)(const fs::path& target, const fs::path& dir);
};

class AtomicFileOverNonRegular : public AtomicFile, public ::testing::WithParamInterface<NonRegularTarget> {};

TEST_P(AtomicFileOverNonRegular, GetsANewFilesPermissions) {
  const fs::path target = dir_ / "out.png";
  GetParam().make(target, dir_);
  // Fixes the expected mode whatever the caller's setting: 0666 without 022 is 0644. The umask
  // belongs to the whole process, so it is put back right after the write.
  const mode_t mask = ::umask(022);
  WriteFileAtomically(target.string(), [&](const std::string& temp) { Put(temp, "picture"); });
  ::umask(mask);
  struct stat st {};
  // lstat examines the name itself; stat would follow a link that was left in place and describe
  // the file behind it.
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(Get(target), "picture");
  if (fs::exists(dir_ / "other.png")) {
    EXPECT_EQ(Get(dir_ / "other.png"), "other");
  }
  // The device behind the link must still be a device, not a regular file put in its place.
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AtomicFileOverNonRegular,
    ::testing::Values(NonRegularTarget{"LinkToADevice",
                                       [](const fs::path& target, const fs::path&) {
                                         fs::create_symlink("/dev/null", target);
                                       }},
                      NonRegularTarget{"LinkToAWorldWritableFile",
                                       [](const fs::path& target, const fs::path& dir) {
                                         // The mode is set separately because the umask limits it
                                         // at creation. Copying this 0666 through the link would
                                         // fail the 0644 check.
                                         std::ofstream(dir / "other.png", std::ios::binary) << "other";
                                         ::chmod((dir / "other.png").c_str(), 0666);
                                         fs::create_symlink("other.png", target);
                                       }},
                      NonRegularTarget{"DanglingLink",
                                       [](const fs::path& target, const fs::path&) {
                                         // A relative link is resolved in its own folder, where
                                         // nothing has this name, so the target looks absent
                                         // although the link exists.
                                         fs::create_symlink("nowhere.png", target);
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// Output names up to the longest a folder takes: the temporary name beside them stays within
// that length too (the target's name shortened, at a character boundary, before the extension
// goes).
struct LongName {
  const char* name;
  std::string file;
  std::string tempEnd;  // the target's extension where it fits, after the mark ".tmp-XXXXXX"
};

class AtomicFileLongName : public AtomicFile, public ::testing::WithParamInterface<LongName> {};

TEST_P(AtomicFileLongName, WritesThroughAShortEnoughTempFile) {
  const std::string& file = GetParam().file;
  ASSERT_LE(file.size(), 255u);
  const fs::path target = dir_ / file;
  std::string seen;
  WriteFileAtomically(target.string(), [&](const std::string& temp) {
    seen = fs::path(temp).filename().string();
    Put(temp, "picture");
  });
  EXPECT_LE(seen.size(), 255u);
  EXPECT_EQ(seen.front(), '.');
  const std::string& end = GetParam().tempEnd;
  // 11 is the length of ".tmp-" plus six characters. The check also keeps the subtractions below
  // from wrapping around, and asks for at least one character before the mark.
  ASSERT_GT(seen.size(), end.size() + 11);
  EXPECT_EQ(seen.substr(seen.size() - end.size()), end);
  EXPECT_EQ(seen.substr(seen.size() - end.size() - 11, 5), ".tmp-");
  // Cut between characters: the only bytes above ASCII in these names are whole "é"s.
  size_t high = 0, pairs = 0;
  // A whole "é" adds two high bytes and one pair. A cut through one would leave a lone first byte,
  // for example 121 high bytes against 60 pairs.
  for (size_t i = 0; i < seen.size(); ++i) {
    high += static_cast<unsigned char>(seen[i]) >= 0x80;
    pairs += seen.compare(i, 2, "\xC3\xA9") == 0;
  }
  EXPECT_EQ(high, 2 * pairs);
  EXPECT_EQ(Get(target), "picture");
  EXPECT_EQ(Files(), std::vector<std::string>{file});
}

// The names take 251 + 4 = 255, 2 * 125 + 4 = 254 and 2 + 253 = 255 bytes. The last one's
// extension alone is 254 bytes, which leaves no room for the 11-byte mark, so its temporary name
// ends with the mark.
INSTANTIATE_TEST_SUITE_P(
    Names, AtomicFileLongName,
    ::testing::Values(LongName{"Ascii", std::string(251, 'a') + ".png", ".png"},
                      LongName{"TwoByteCharacters", [] {
                                 std::string s;
                                 for (int i = 0; i < 125; ++i) s += "\xC3\xA9";
                                 return s + ".png";
                               }(),
                               ".png"},
                      LongName{"LongExtension", "x." + std::string(253, 'e'), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An interrupted run: the child process is ended by SIGTERM in the middle of writing.
TEST_F(AtomicFile, SignalMidWriteRemovesTempFile) {
  const fs::path target = dir_ / "out.png";
  Put(target, "old");
  // The signal ends the process that raises it, so the write happens in a child and the parent
  // checks what is left.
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
  // Waiting also ensures that the child's cleanup is over before the folder is read.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must die of the signal itself; a handler that cleaned up and then exited with a
  // status would fail here.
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
    // Holds back the signal until all four temporary files exist and have content; without it some
    // writes might not have started.
    std::latch allOpen(kWrites);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWrites; ++i) {
      writers.emplace_back([&, i] {
        WriteFileAtomically((dir_ / ("out" + std::to_string(i) + ".png")).string(), [&](const std::string& temp) {
          Put(temp, "half");
          allOpen.arrive_and_wait();
          if (i == 0) ::raise(SIGTERM);
          // Keeps the other writes open, so that none finishes and renames its file. pause returns
          // once a handler has run, hence the loop.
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
  // No callback returned, so no target may appear either.
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vrx::cli
