/*
 * Implements byte streams on two kinds of storage: a growable vector in memory and a POSIX file
 * descriptor. The base class builds exact transfers, copying and size lookup on the virtual Read,
 * Write and Seek, which report a short transfer by their return value. ReadBuffer and WriteBuffer
 * turn such a short count into an exception, whose text comes from ShortTransferMessage. For files
 * that text depends on the errno kept by the last Read or Write, so it must be built before
 * another transfer resets it. Loading and saving memory streams goes through the same calls, with
 * a temporary file stream for named files.
 */
#include "framework/classes/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "framework/core/Exceptions.h"

namespace vrx {

// --- TStream ---

int64_t TStream::Size() {
  int64_t pos = Seek(0, soFromCurrent);
  int64_t end = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return end;
}

void TStream::SetSize(int64_t) { throw EStreamError("This stream cannot change its size"); }

void TStream::ReadBuffer(void* buffer, size_t count) {
  // Bytes moved before the shortfall stay consumed: the position is not put back when this throws.
  // A zero count never reaches Read, so the buffer pointer is not used then.
  if (count != 0 && Read(buffer, count) != count) throw EReadError(ShortTransferMessage(false));
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(ShortTransferMessage(true));
}

std::string TStream::ShortTransferMessage(bool writing) const {
  return writing ? "Stream write error" : "Stream read error";
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    // Size() leaves the position at 0, where the loop starts. An empty source leaves count at 0
    // and nothing is copied.
    count = source.Size();
  }
  if (count < 0) throw EReadError("Stream read error");
  constexpr size_t kChunk = 64 * 1024;
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, kChunk)));
  int64_t left = count;
  while (left > 0) {
    // A copy of 150000 bytes runs as 65536, 65536 and 18928. If a chunk fails, the chunks before
    // it are already in this stream.
    size_t n = static_cast<size_t>(std::min<int64_t>(left, kChunk));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= static_cast<int64_t>(n);
  }
  return count;
}

// --- TMemoryStream ---

size_t TMemoryStream::Read(void* buffer, size_t count) {
  int64_t size = Size();
  // Seek allows a position past the end; without this test, size - position_ would go negative and
  // turn into a huge size_t.
  if (position_ < 0 || position_ >= size || count == 0) return 0;
  size_t n = std::min(count, static_cast<size_t>(size - position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<int64_t>(n);
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (position_ < 0 || count == 0) return 0;
  auto pos = static_cast<size_t>(position_);
  // Refuses a count for which pos + count would wrap round; WriteBuffer reports the 0 as an
  // EWriteError.
  if (count > std::numeric_limits<size_t>::max() - pos) return 0;
  // With 3 bytes held and position 5, writing 2 bytes resizes to 7, and bytes 3 and 4 become zero.
  if (pos + count > data_.size()) data_.resize(pos + count);
  std::memcpy(data_.data() + pos, buffer, count);
  position_ += static_cast<int64_t>(count);
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? position_ : Size();
  // A position before the start is refused: it would address nothing.
  if (offset < 0 && base + offset < 0) throw EStreamError("Stream seek before the beginning");
  position_ = base + offset;
  return position_;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EStreamError("Stream size cannot be negative");
  data_.resize(static_cast<size_t>(newSize));
  if (position_ > newSize) position_ = newSize;
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  int64_t size = stream.Size();
  // Reads into a separate vector and swaps only after success, so a failed read leaves the old
  // content in place.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  stream.ReadBuffer(bytes.data(), bytes.size());
  data_.swap(bytes);
  position_ = 0;
}

// Writes the whole content whatever position_ is, starting at the target's current position.
void TMemoryStream::SaveToStream(TStream& stream) const { stream.WriteBuffer(data_.data(), data_.size()); }

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// --- TStringStream ---

TStringStream::TStringStream(const std::string& data) { data_.assign(data.begin(), data.end()); }

std::string TStringStream::DataString() const { return std::string(data_.begin(), data_.end()); }

std::string TStringStream::ReadString(size_t count) {
  // Limits the string to what is left before reading: size 10, position 7 and count 5 give 3
  // bytes, and a position past the end gives an empty string.
  std::string s(std::min<int64_t>(static_cast<int64_t>(count), std::max<int64_t>(0, Size() - position_)),
                '\0');
  s.resize(Read(s.data(), s.size()));
  return s;
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
  // fmCreate spans several bits, so all of them must match. It is tested first because its low two
  // bits are 0, which would otherwise select reading.
  if ((mode & fmCreate) == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    return;
  }
  int flags = O_CLOEXEC;
  // The mask drops the share flags: fmOpenRead | fmShareDenyWrite is 0x0020, which leaves 0 and
  // opens read-only.
  switch (mode & 0x0003) {
    case fmOpenWrite:
      flags |= O_WRONLY;
      break;
    case fmOpenReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  fd_ = ::open(fileName.c_str(), flags);
  if (fd_ < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
  // A directory opens for reading on this system but holds no bytes: refuse it here.
  struct stat st {};
  // The descriptor is closed by hand because a destructor does not run for an object whose
  // constructor throws.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(EISDIR));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

size_t TFileStream::Read(void* buffer, size_t count) {
  lastError_ = 0;
  size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, count - done);
    // A signal may interrupt the call before any byte moves, so it is retried. A short read also
    // continues the loop; only end of file or a real error ends it early.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  lastError_ = 0;
  size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string TFileStream::ShortTransferMessage(bool writing) const {
  // A read that meets the end has no error of the system's; a write always has one.
  const std::string reason = lastError_ != 0 ? std::strerror(lastError_)
                             : writing       ? "Nothing was written"
                                             : "Unexpected end of file";
  return std::string(writing ? "Cannot write file \"" : "Cannot read file \"") + fileName_ + "\". " + reason;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) throw EStreamError("Cannot seek in file \"" + fileName_ + "\". " + std::strerror(errno));
  return static_cast<int64_t>(pos);
}

int64_t TFileStream::Size() {
  // fstat gives the size without moving the file position; the seeking version is the fallback.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return TStream::Size();
  return static_cast<int64_t>(st.st_size);
}

void TFileStream::SetSize(int64_t newSize) {
  // A negative size skips ftruncate, so errno says nothing about it and EINVAL supplies the
  // reason.
  if (newSize < 0 || ::ftruncate(fd_, static_cast<off_t>(newSize)) != 0)
    throw EStreamError("Cannot resize file \"" + fileName_ + "\". " +
                       std::strerror(newSize < 0 ? EINVAL : errno));
  // ftruncate does not move the file offset; left past the new end, the next write would leave a
  // gap of zeros.
  if (Position() > newSize) Seek(0, soFromEnd);
}

}  // namespace vrx
