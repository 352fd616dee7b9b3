/*
 * Exercises memory, string and file streams through the interface they share: position, seeking,
 * plain transfers and whole-buffer transfers. Read and Write report how many bytes they moved,
 * while ReadBuffer and WriteBuffer turn a shortfall into an exception. File streams are held to
 * more detail, since their messages must carry the path and the system's reason. The file tests
 * write real files and depend on POSIX error texts.
 */
#include "framework/classes/Stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// Every byte value, zeros included, so nothing text-like survives by accident.
std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  // The explicit length 4 is needed because the literal starts with a zero byte, which would
  // otherwise end it at once. The total is 260 bytes, a number the seek checks rely on.
  s += std::string("\0\r\n\x1A", 4);
  return s;
}

TEST(MemoryStream, WritesReadsAndSeeksBinarySafe) {
  TMemoryStream m;
  const std::string bytes = AllBytes();
  m.WriteBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(m.Size(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(m.Position(), m.Size());
  EXPECT_EQ(m.Read(nullptr, 0), 0u);
  char tail[8];
  EXPECT_EQ(m.Read(tail, sizeof tail), 0u);  // at the end

  // 260 - 4 = 256. Reading four bytes then brings the position back to 260, so the later seek by
  // -260 lands exactly on 0.
  EXPECT_EQ(m.Seek(-4, soFromEnd), 256);
  char last[4];
  m.ReadBuffer(last, 4);
  EXPECT_EQ(std::string(last, 4), std::string("\0\r\n\x1A", 4));
  EXPECT_EQ(m.Seek(-260, soFromCurrent), 0);
  std::string back(bytes.size(), '?');
  m.ReadBuffer(back.data(), back.size());
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), bytes.size()), bytes);
}

TEST(MemoryStream, ShortReadIsAReadErrorAndNegativeSeekIsRefused) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[3];
  // Position 1 of three bytes leaves two to read.
  EXPECT_EQ(m.Read(buf, 3), 2u);  // a plain read returns what there is
  m.SetPosition(1);
  try {
    m.ReadBuffer(buf, 3);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_THROW(m.Seek(-1, soFromBeginning), EStreamError);
  // Three bytes minus four gives position -1, before the start.
  EXPECT_THROW(m.Seek(-4, soFromEnd), EStreamError);
}

TEST(MemoryStream, WritePastTheEndFillsWithZerosAndSetSizeClampsPosition) {
  TMemoryStream m;
  m.WriteBuffer("ab", 2);
  m.SetPosition(5);
  EXPECT_EQ(m.Size(), 2);  // seeking alone does not grow
  // Writing at position 5 after "ab" fills indexes 2 to 4 with zeros and puts z at index 5,
  // leaving the position at 6. Shrinking to 3 must then pull the position back to 3.
  m.WriteBuffer("z", 1);
  EXPECT_EQ(m.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 'z'}));
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  m.SetSize(4);
  EXPECT_EQ(m.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0}));
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

// A stream that takes only so many bytes, like a full disk.
struct TLimited : TMemoryStream {
  size_t room = 3;
  size_t Write(const void* buffer, size_t count) override {
    // With room for 3 and a request of 4, three bytes go through and room drops to 0. The returned
    // count is what lets WriteBuffer notice the shortfall.
    size_t n = std::min(count, room);
    room -= n;
    return TMemoryStream::Write(buffer, n);
  }
};

TEST(Stream, ShortWriteIsAWriteError) {
  TLimited s;
  try {
    s.WriteBuffer("abcd", 4);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

TEST(Stream, CopyFrom) {
  TStringStream src("0123456789");
  TMemoryStream dst;
  src.SetPosition(8);
  // The source stands at 8, yet a count of 0 rewinds it and copies all ten bytes.
  EXPECT_EQ(dst.CopyFrom(src, 0), 10);  // 0: the whole source from its beginning
  src.SetPosition(2);
  // A nonzero count copies from the source's current position: "234" from index 2, appended after
  // the first ten bytes, 13 in total.
  EXPECT_EQ(dst.CopyFrom(src, 3), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(dst.Memory()), 13), "0123456789234");
  src.SetPosition(8);
  // Only two bytes remain after position 8, so asking for five must fail.
  EXPECT_THROW(dst.CopyFrom(src, 5), EReadError);
}

TEST(StringStream, TextRoundTrip) {
  TStringStream s(std::string("a\0b", 3));
  EXPECT_EQ(s.ReadString(2), std::string("a\0", 2));
  // ReadString shortens the request to what is left instead of throwing. That puts the position at
  // the end, so the following WriteString appends.
  EXPECT_EQ(s.ReadString(100), "b");
  s.WriteString("cd");
  EXPECT_EQ(s.DataString(), std::string("a\0bcd", 5));
}

TEST(FileStream, FileRoundTripAndOpenModes) {
  const std::string path = test::OutputPath("stream_roundtrip.bin");
  const std::string bytes = AllBytes();
  {
    // The inner blocks limit each stream's lifetime, so one is gone before the file is opened in
    // another mode.
    TMemoryStream m;
    m.WriteBuffer(bytes.data(), bytes.size());
    m.SaveToFile(path);
  }
  TMemoryStream loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(std::string(static_cast<const char*>(loaded.Memory()), static_cast<size_t>(loaded.Size())),
            bytes);
  EXPECT_EQ(loaded.Position(), 0);
  {
    TFileStream f(path, fmOpenReadWrite);  // keeps the content
    EXPECT_EQ(f.Size(), static_cast<int64_t>(bytes.size()));
    f.Seek(0, soFromEnd);
    f.WriteBuffer("!", 1);
    // The file is 261 bytes long with the position at its end; cutting it to 10 must move the
    // position to 10 as well.
    f.SetSize(10);
    EXPECT_EQ(f.Position(), 10);
    f.SetPosition(1);
    char one;
    f.ReadBuffer(&one, 1);
    // AllBytes stores each of the first 256 values at its own index, so offset 1 holds 1.
    EXPECT_EQ(one, '\x01');
  }
  {
    TFileStream r(path, fmOpenRead | fmShareDenyNone);
    // A size of 10 on reopening shows that the earlier SetSize reached the file itself.
    EXPECT_EQ(r.Size(), 10);
    EXPECT_EQ(r.Write("x", 1), 0u);  // read-only
    EXPECT_THROW(r.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(r.FileName(), path);
  }
  { TFileStream c(path, fmCreate); }  // empties it
  TFileStream r(path, fmOpenRead);
  EXPECT_EQ(r.Size(), 0);
  std::remove(path.c_str());
}

struct OpenFailure {
  const char* what;
  std::string path;
  uint16_t mode;
  bool create;  // EFCreateError rather than EFOpenError
  std::string message;
};

class FileStreamFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(FileStreamFailure, NamesTheFileAndTheReason) {
  const auto& p = GetParam();
  try {
    TFileStream f(p.path, p.mode);
    FAIL() << p.what;
  } catch (const EFCreateError& e) {
    // Each handler checks the flag, so an exception of the wrong type fails even when its message
    // matches.
    EXPECT_TRUE(p.create) << e.Message();
    EXPECT_EQ(e.Message(), p.message);
  } catch (const EFOpenError& e) {
    EXPECT_FALSE(p.create) << e.Message();
    EXPECT_EQ(e.Message(), p.message);
  }
}

// The directory is absent too, so creating the file fails as well as opening it.
const std::string kMissing = "no-such-dir-vrx/none.bin";

// On POSIX systems a plain read-only open of a directory can succeed, so the Directory case holds
// the constructor to refusing one itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStreamFailure,
    ::testing::Values(
        OpenFailure{"Missing", kMissing, fmOpenRead, false,
                    "Cannot open file \"" + kMissing + "\". No such file or directory"},
        OpenFailure{"MissingForWrite", kMissing, fmOpenWrite, false,
                    "Cannot open file \"" + kMissing + "\". No such file or directory"},
        OpenFailure{"CreateInMissingDir", kMissing, fmCreate, true,
                    "Cannot create file \"" + kMissing + "\". No such file or directory"},
        OpenFailure{"Directory", ".", fmOpenRead, false, "Cannot open file \".\". Is a directory"},
        OpenFailure{"CreateOverDirectory", ".", fmCreate, true, "Cannot create file \".\". Is a directory"}),
    [](const auto& info) { return std::string(info.param.what); });

// A read or write that falls short names the file and the system's reason.
struct TransferFailure {
  const char* what;
  const char* path;  // nullptr: a file of four bytes the test writes
  uint16_t mode;
  bool writing;
  const char* reason;
};

class FileStreamTransferFailure : public ::testing::TestWithParam<TransferFailure> {};

TEST_P(FileStreamTransferFailure, NamesTheFileAndTheReason) {
  const auto& p = GetParam();
  // The case name goes into the file name, so the cases do not share a file.
  std::string path = p.path ? p.path : test::OutputPath(std::string("four-bytes-") + p.what + ".bin");
  if (!p.path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("four", f);
    std::fclose(f);
  }
  struct stat st {};
  // Skips the case where the system has no such device, as /dev/full is not present on every
  // platform.
  if (::stat(path.c_str(), &st) != 0) GTEST_SKIP() << path << " is not there";
  TFileStream f(path, p.mode);
  // Sixteen bytes against a four-byte file make the read fall short.
  char bytes[16] = {};
  try {
    if (p.writing)
      f.WriteBuffer(bytes, sizeof bytes);
    else
      f.ReadBuffer(bytes, sizeof bytes);
    FAIL() << p.what;
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), (p.writing ? "Cannot write file \"" : "Cannot read file \"") + path + "\". " + p.reason);
    // The exception must be an EWriteError exactly when the case writes; a failed read must not be
    // reported as one.
    EXPECT_EQ(dynamic_cast<const EWriteError*>(&e) != nullptr, p.writing);
  }
}

// Reaching the end of a file sets no system error, so that case expects a text of its own, while
// the others expect the system's wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStreamTransferFailure,
    ::testing::Values(
        TransferFailure{"FullDisk", "/dev/full", fmOpenWrite, true, "No space left on device"},
        TransferFailure{"WriteToAFileOpenForReading", nullptr, fmOpenRead, true, "Bad file descriptor"},
        TransferFailure{"ReadPastTheEnd", nullptr, fmOpenRead, false, "Unexpected end of file"},
        TransferFailure{"ReadFromAFileOpenForWriting", nullptr, fmOpenWrite, false, "Bad file descriptor"}),
    [](const auto& info) { return std::string(info.param.what); });

// A stream with no file behind it has no path or system reason to give, so the general message
// stays.
TEST(MemoryStream, AShortReadSaysSoWithoutAFile) {
  TStringStream s("ab");
  char bytes[4];
  try {
    s.ReadBuffer(bytes, sizeof bytes);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(MemoryStream, LoadFromMissingFileKeepsContent) {
  TStringStream s("keep");
  // The failed open must come before any change to the content, or the old text would be lost.
  EXPECT_THROW(s.LoadFromFile(kMissing), EFOpenError);
  EXPECT_EQ(s.DataString(), "keep");
}

}  // namespace
}  // namespace vrx
