#include "AtomicFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Options.h"
#include "framework/core/Exceptions.h"

namespace vrx::cli {

namespace {

// The temporary files of the writes in progress (one per thread that writes), for the signal
// handler, which may only use async-signal-safe calls: fixed buffers and lock-free flags. A
// write takes a free slot for as long as its file exists; the program never writes more files
// at once than there are slots (one per job at most).
constexpr int kTempSlots = kMaxJobs;
enum SlotState : int { kFree, kFilling, kRecorded };
struct TempSlot {
  std::atomic<int> state{kFree};
  char path[4096];
};
TempSlot gTemp[kTempSlots];

extern "C" void RemoveTempAndDie(int sig) {
  for (TempSlot& slot : gTemp)
    if (slot.state.load() == kRecorded) ::unlink(slot.path);
  // The handler was installed with SA_RESETHAND: the signal now takes its default course.
  ::raise(sig);
}

// Records the temporary file for the handler while it exists.
class TempFileRecord {
 public:
  explicit TempFileRecord(const std::string& path) {
    if (path.size() >= sizeof gTemp[0].path) return;
    for (TempSlot& slot : gTemp) {
      int expected = kFree;
      if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.state.store(kRecorded);
      slot_ = &slot;
      return;
    }
  }
  ~TempFileRecord() {
    if (slot_ != nullptr) slot_->state.store(kFree);
  }
  TempFileRecord(const TempFileRecord&) = delete;
  TempFileRecord& operator=(const TempFileRecord&) = delete;

 private:
  TempSlot* slot_ = nullptr;
};

// The process's umask, read without changing it where the system tells it (umask() can only
// be read by setting it, which would give files other threads create meanwhile the wrong mode).
mode_t ReadUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t NewFileMode() { return static_cast<mode_t>(0666 & ~ReadUmask()); }

}  // namespace

void WriteFileAtomically(const std::string& target,
                         const std::function<void(const std::string& tempPath)>& write) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const fs::path folder = path.parent_path();
  const std::string extension = path.extension().string();
  // A hidden name, so that a crash between create and rename leaves nothing that looks like
  // the output.
  std::string hidden = ".";
  hidden += path.filename().string();
  hidden += ".tmp-XXXXXX";
  hidden += extension;
  const std::string pattern = (folder / hidden).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    throw EFCreateError(target + ": cannot create a file in '" + where + "': " + std::strerror(errno));
  }
  const std::string tempPath(name.data());
  const TempFileRecord record(tempPath);

  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
  ::fchmod(fd, mode);
  ::close(fd);

  try {
    write(tempPath);
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
      throw EFCreateError(target + ": cannot write: " + std::strerror(errno));
    }
  } catch (...) {
    std::remove(tempPath.c_str());
    throw;
  }
}

void RemoveTemporaryFileOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTempAndDie;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace vrx::cli
