#include "AtomicFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx::cli {

namespace {

// The temporary file of the write in progress, for the signal handler (which may only use
// async-signal-safe calls, hence a fixed buffer).
char gTempPath[4096];
volatile std::sig_atomic_t gHaveTemp = 0;

extern "C" void RemoveTempAndDie(int sig) {
  if (gHaveTemp) ::unlink(gTempPath);
  // The handler was installed with SA_RESETHAND: the signal now takes its default course.
  ::raise(sig);
}

// Records the temporary file for the handler while it exists.
class TempFileRecord {
 public:
  explicit TempFileRecord(const std::string& path) {
    if (path.size() >= sizeof gTempPath) return;
    std::memcpy(gTempPath, path.c_str(), path.size() + 1);
    gHaveTemp = 1;
  }
  ~TempFileRecord() { gHaveTemp = 0; }
  TempFileRecord(const TempFileRecord&) = delete;
  TempFileRecord& operator=(const TempFileRecord&) = delete;
};

mode_t NewFileMode() {
  // umask can only be read by setting it; the program is single-threaded here.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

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
