#include "AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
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
// Constant-initialised: left to a start-up routine, clearing the flags would touch each of the
// 256 pages the slots span at every start of the program.
constinit TempSlot gTemp[kTempSlots];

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

// The mode the output gets: an existing regular file's own. Anything else the name stands for
// (a link, a device, a pipe) is replaced by a new file, which takes the mode of one: a link to
// /dev/null must not make the picture world-writable.
mode_t OutputMode(const std::string& target) {
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  return NewFileMode();
}

constexpr std::string_view kTempMark = ".tmp-XXXXXX";

// The temporary file's name: hidden ("."), then the target's name, the mark and the target's
// extension, so that a crash between create and rename leaves nothing that looks like the
// output. Kept within the longest name the folder takes: the target's name is shortened
// first (at a character boundary), then the extension dropped.
std::string TempName(const std::string& fileName, std::string& extension, size_t maxName) {
  const size_t room = maxName > 1 + kTempMark.size() ? maxName - 1 - kTempMark.size() : 0;
  if (extension.size() > room) extension.clear();
  size_t keep = std::min(fileName.size(), room - extension.size());
  // Not into the middle of a UTF-8 sequence.
  while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  std::string name = ".";
  name.append(fileName, 0, keep);
  name += kTempMark;
  name += extension;
  return name;
}

size_t MaxNameLength(const std::filesystem::path& folder) {
  const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : size_t{NAME_MAX};
}

// The written bytes on the disk before the rename makes them the output: a crash afterwards
// leaves the new file whole, never an empty one in the old one's place.
void FlushToDisk(const std::string& path, const std::string& target) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EWriteError(target + ": cannot write: " + std::strerror(errno));
  const int synced = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (synced != 0) throw EWriteError(target + ": cannot write: " + std::strerror(err));
}

// A writer's stream error names the file it wrote, the temporary one, which means nothing to
// whoever asked for `target`: the same error, naming the target instead.
[[noreturn]] void RethrowNamingTarget(const EStreamError& e, const std::string& tempPath, const std::string& target) {
  std::string message = e.what();
  if (message.find(tempPath) == std::string::npos) throw;
  for (size_t at = message.find(tempPath); at != std::string::npos; at = message.find(tempPath, at + target.size()))
    message.replace(at, tempPath.size(), target);
  if (dynamic_cast<const EFCreateError*>(&e)) throw EFCreateError(message);
  if (dynamic_cast<const EFOpenError*>(&e)) throw EFOpenError(message);
  if (dynamic_cast<const EReadError*>(&e)) throw EReadError(message);
  if (dynamic_cast<const EWriteError*>(&e)) throw EWriteError(message);
  throw EStreamError(message);
}

}  // namespace

void WriteFileAtomically(const std::string& target,
                         const std::function<void(const std::string& tempPath)>& write) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const fs::path folder = path.parent_path();
  std::string extension = path.extension().string();
  const std::string pattern =
      (folder / TempName(path.filename().string(), extension, MaxNameLength(folder))).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    throw EFCreateError(target + ": cannot create a file in '" + where + "': " + std::strerror(errno));
  }
  const std::string tempPath(name.data());
  const TempFileRecord record(tempPath);

  ::fchmod(fd, OutputMode(target));
  ::close(fd);

  try {
    write(tempPath);
    FlushToDisk(tempPath, target);
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
      throw EFCreateError(target + ": cannot write: " + std::strerror(errno));
    }
  } catch (const EStreamError& e) {
    std::remove(tempPath.c_str());
    RethrowNamingTarget(e, tempPath, target);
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

void WriteTextAtomically(const std::string& target, const std::string& text) {
  WriteFileAtomically(target, [&](const std::string& temp) {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw EWriteError(temp + ": cannot write");
  });
}

}  // namespace vrx::cli
