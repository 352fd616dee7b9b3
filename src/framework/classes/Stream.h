#pragma once
// Byte streams: the abstract TStream, memory, file and string streams. Binary-safe: every
// operation moves raw bytes, nothing is translated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vrx {

enum TSeekOrigin : uint8_t {
  soFromBeginning,
  soFromCurrent,
  soFromEnd,
  soBeginning = soFromBeginning,
  soCurrent = soFromCurrent,
  soEnd = soFromEnd,
};

// A stream of bytes to read, write and seek in (memory, file or string).
class TStream {
 public:
  virtual ~TStream() = default;

  // Moves up to `count` bytes; returns how many were moved (0 at the end).
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Moves the position; returns the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t position) { Seek(position, soFromBeginning); }
  // The default finds the end by seeking and comes back.
  virtual int64_t Size();
  // The default cannot resize: EStreamError.
  virtual void SetSize(int64_t newSize);

  // Exactly `count` bytes or EReadError (ShortTransferMessage says why).
  void ReadBuffer(void* buffer, size_t count);
  // Exactly `count` bytes or EWriteError (ShortTransferMessage says why).
  void WriteBuffer(const void* buffer, size_t count);
  // Copies `count` bytes from `source`'s position on; count 0 copies the whole source from its
  // beginning. Returns the number of bytes copied; a short source is an EReadError.
  int64_t CopyFrom(TStream& source, int64_t count);

 protected:
  // The message for a Read or Write that moved fewer bytes than asked, just after it:
  // "Stream read error" / "Stream write error" here; a stream that knows more says where and
  // why.
  virtual std::string ShortTransferMessage(bool writing) const;
};

// A stream over a growable block of memory. Seeking past the end is allowed; a write there
// fills the gap with zero bytes.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  // Grows with zero bytes or cuts the tail; a position past the new end moves to the end.
  void SetSize(int64_t newSize) override;

  // The bytes, Size() of them (nullptr-safe to index only below Size()).
  void* Memory() { return data_.data(); }
  const void* Memory() const { return data_.data(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }
  void Clear();

  // Replaces the content by the whole of `stream` (from its beginning); position 0 after.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // EFOpenError / EFCreateError when the file cannot be opened or made.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

 protected:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
};

// A memory stream with its content as text.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(const std::string& data = std::string());
  std::string DataString() const;
  void WriteString(const std::string& s) { WriteBuffer(s.data(), s.size()); }
  // Up to `count` bytes from the position on.
  std::string ReadString(size_t count);
};

// Open modes of TFileStream: one access mode, or fmCreate; share flags are accepted and
// have no effect here.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
// Creates the file, or empties an existing one; opened for reading and writing.
constexpr uint16_t fmCreate = 0xFF00;

// A stream over a file. fmOpenWrite and fmOpenReadWrite keep the existing content.
// Failures: EFOpenError `Cannot open file "X". <reason>`, EFCreateError
// `Cannot create file "X". <reason>`; ReadBuffer and WriteBuffer throw EReadError
// `Cannot read file "X". <reason>` and EWriteError `Cannot write file "X". <reason>` (the
// system's reason, "No space left on device", or "Unexpected end of file").
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t newSize) override;

  const std::string& FileName() const { return fileName_; }

 protected:
  std::string ShortTransferMessage(bool writing) const override;

 private:
  std::string fileName_;
  int fd_ = -1;
  int lastError_ = 0;  // errno of the last Read or Write that failed, 0 after one that did not
};

}  // namespace vrx
