#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "core/file.h"
#include "file_test_util.h"

using filetest::MakeTempDir;
using filetest::ReadBytes;
using filetest::Utf16Bytes;
using filetest::WriteBytes;

namespace {

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += char(b);
  return s;
}

std::string RecordBytes(uint16_t tag, const std::string& data, uint32_t length) {
  std::string h = Bytes({tag & 0xFF, tag >> 8, 0, 0, int(length & 0xFF), int((length >> 8) & 0xFF),
                         int((length >> 16) & 0xFF), int(length >> 24)});
  return h + data;
}

std::string RecordBytes(uint16_t tag, const std::string& data) { return RecordBytes(tag, data, data.size()); }

const std::string kHeaderKV = Bytes({'K', 0, 'V', 0, 0, 0, 0, 0, 119, 0, 0, 0});

class TaggedFile : public ::testing::Test {
 protected:
  std::u16string dir = MakeTempDir();
  std::u16string path = dir + u"t.kav";

  // Opens a reader on the given bytes, past the 12-byte header when it is there.
  void OpenOn(CMyFile& f, const std::string& bytes, bool skipHeader = true) {
    WriteBytes(path, bytes);
    ASSERT_EQ(f.Open(path, 0), 0);
    if (skipHeader) {
      uint8_t h[12];
      ASSERT_EQ(f.Read(h, 12), 12u);
    }
  }
};

TEST_F(TaggedFile, WritesExactHeadersRecordsAndTextRecords) {
  CMyFile f;
  ASSERT_EQ(f.Open(path, 1), 0);
  EXPECT_EQ(f.WriteHeader(u"KV", 119), 12u);
  EXPECT_EQ(f.WriteRecord(0x0114, "abc", 3), 11u);
  EXPECT_EQ(f.WriteRecord(7, nullptr, 0), 8u);
  EXPECT_EQ(f.WriteTextRecord(30, u""), 10u);
  EXPECT_EQ(f.WriteTextRecord(31, u"表a"), 14u);
  EXPECT_EQ(f.RunningTotal(), 12u + 11 + 8 + 10 + 14);
  EXPECT_EQ(f.Close(), 0);
  std::string want = kHeaderKV + RecordBytes(0x0114, "abc") + RecordBytes(7, "") +
                     RecordBytes(30, Bytes({0, 0})) + RecordBytes(31, Utf16Bytes(u"表a") + Bytes({0, 0}));
  EXPECT_EQ(ReadBytes(path), want);
}

TEST_F(TaggedFile, SectionLengthIsPatchedAndMissingWritesAreDetected) {
  CMyFile f;
  ASSERT_EQ(f.Open(path, 1), 0);
  f.WriteHeader(u"DB", 1);
  uint32_t offset = 0;
  EXPECT_EQ(f.BeginSection(50, offset), 8u);
  EXPECT_EQ(offset, 12u);
  std::string content(100, 'x');
  f.Write(content.data(), 100);
  EXPECT_EQ(f.EndSection(50, 100, offset), 8u);
  EXPECT_EQ(f.WriteRecord(0, nullptr, 0), 8u);  // writing goes on at the end
  f.Close();
  EXPECT_EQ(ReadBytes(path), Bytes({'D', 0, 'B', 0, 0, 0, 0, 0, 1, 0, 0, 0}) + RecordBytes(50, content) +
                                 RecordBytes(0, ""));

  ASSERT_EQ(f.Open(path, 1), 0);
  f.BeginSection(50, offset);
  f.Write("ab", 2);
  f.WriteUncounted("c", 1);
  EXPECT_EQ(f.EndSection(50, 3, offset), 0u);
  f.Close();
}

TEST_F(TaggedFile, ReadsRecordsByTagAndLength) {
  std::string file = kHeaderKV + RecordBytes(5, std::string(40, 'r')) + RecordBytes(6, "") +
                     RecordBytes(9, "zz");
  CMyFile f;
  OpenOn(f, file);
  EXPECT_EQ(f.ReadRecord(5, 56), nullptr);  // the stored length differs: header consumed
  uint8_t data[40];
  EXPECT_EQ(f.Read(data, 40), 40u);
  const uint8_t* empty = f.ReadRecord(6, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(reinterpret_cast<const char16_t*>(empty)[0], u'\0');
  EXPECT_EQ(f.ReadRecord(8, 0), nullptr);  // other tag: the header stays consumed
  EXPECT_EQ(f.Read(data, 2), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 2), "zz");
  EXPECT_EQ(f.ReadRecord(9, 0), nullptr);  // end of the file
  EXPECT_EQ(f.ErrorCode(), 0);
  f.Close();

  OpenOn(f, file);
  const uint8_t* r = f.ReadRecord(5, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), 40), std::string(40, 'r'));
}

TEST_F(TaggedFile, HeaderOnlyFileEndsWithoutError) {
  CMyFile f;
  OpenOn(f, kHeaderKV);
  EXPECT_EQ(f.ReadRecord(20, 0), nullptr);
  EXPECT_EQ(f.ErrorFlag(), 0u);
  EXPECT_EQ(f.ErrorCode(), 0);
}

TEST_F(TaggedFile, TruncatedAndCorruptedRecordsGiveCodes) {
  struct Case {
    const char* what;
    std::string body;
    int code;
  } cases[] = {
      {"data cut short", RecordBytes(5, "abc", 10), -4},
      {"length far beyond the file", RecordBytes(5, "abc", 0xFFFFFFF0u), -4},
      {"header cut in the middle", Bytes({5, 0, 0}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyFile f;
    OpenOn(f, kHeaderKV + c.body);
    EXPECT_EQ(f.ReadRecord(5, 0), nullptr);
    EXPECT_EQ(f.ErrorCode(), c.code);
    EXPECT_EQ(f.ReadRecord(5, 0), nullptr);  // and nothing more afterwards
  }
  CMyFile f;
  OpenOn(f, kHeaderKV + "ab");
  EXPECT_EQ(f.ReadBlock(3), nullptr);
  EXPECT_EQ(f.ErrorCode(), -4);
  EXPECT_EQ(f.ErrorFlag(), 1u);
  f.Close();
  EXPECT_EQ(f.ReadBlock(1), nullptr);  // closed: the platform call fails
  EXPECT_EQ(f.ErrorCode(), -5);
}

TEST_F(TaggedFile, ReadBlockOfZeroIsAnEmptyTextAndBufferIsReused) {
  CMyFile f;
  OpenOn(f, kHeaderKV + "0123456789");
  const uint8_t* a = f.ReadBlock(6);
  ASSERT_NE(a, nullptr);
  const uint8_t* b = f.ReadBlock(0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
}

TEST_F(TaggedFile, TextRecordChecks) {
  struct Case {
    std::u16string text;
    int limit, check;
    bool passes;
  } cases[] = {
      {u"abcd", 3, 1, true},      {u"abcde", 3, 1, false},     {u"ab\t", 3, 1, false},
      {u"ab\r\nc", 9, 2, true},   {u"ab\nc", 9, 2, false},     {u"ab\r\nc", 9, 1, false},
      {u"a\tb\x01", 0, 0, true},  {u"a\tb", 0, 1, false},       {u"long text", 0, 1, true},
      {u"", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.text));
    CMyFile f;
    OpenOn(f, kHeaderKV + RecordBytes(30, Utf16Bytes(c.text) + Bytes({0, 0})));
    const char16_t* got = f.ReadTextRecord(30, c.limit, c.check);
    EXPECT_EQ(got != nullptr, c.passes);
    if (got) { EXPECT_EQ(std::u16string(got), c.text); }
  }
}

TEST_F(TaggedFile, TextRecordWithoutTerminatorStopsAtItsData) {
  // A damaged record lacks its zero unit; older, longer data in the reused buffer must not show.
  CMyFile f;
  OpenOn(f, kHeaderKV + RecordBytes(30, Utf16Bytes(u"abcdefgh") + Bytes({0, 0})) +
                RecordBytes(30, Utf16Bytes(u"xy")) + RecordBytes(30, "q"));
  ASSERT_NE(f.ReadTextRecord(30, 0, 0), nullptr);
  const char16_t* t = f.ReadTextRecord(30, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t), u"xy");
  t = f.ReadTextRecord(30, 0, 0);  // odd length
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t).size(), 1u);
}

TEST_F(TaggedFile, OpenStates) {
  CMyFile f;
  EXPECT_EQ(f.Open(dir + u"missing.kav", 0), -1);
  EXPECT_EQ(f.ErrorCode(), -1);
  EXPECT_EQ(f.ErrorFlag(), 1u);
  EXPECT_EQ(f.Message(), u"ファイルオープンに失敗しました。");
  EXPECT_EQ(f.Open(path, 3), -1);
  EXPECT_EQ(f.Message(), u"");

  ASSERT_EQ(f.Open(path, 1), 0);
  EXPECT_EQ(f.ErrorFlag(), 0u);
  EXPECT_EQ(f.Open(path, 1), -2);
  EXPECT_EQ(f.ErrorCode(), -1);
  EXPECT_EQ(f.Message(), u"既に開かれています。");
  EXPECT_EQ(f.Write("ok", 2), 2u);  // the first file is still open
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadBytes(path), "ok");

  // Another writer cannot have the file while it is open for writing.
  ASSERT_EQ(f.Open(path, 2), 0);
  CMyFile other;
  EXPECT_EQ(other.Open(path, 1), -1);
  f.Close();
  EXPECT_EQ(f.Write("x", 1), 0u);
  EXPECT_EQ(f.ErrorCode(), -13);
  EXPECT_EQ(f.WriteUncounted("x", 1), 0u);
  EXPECT_EQ(f.ErrorCode(), -14);
  EXPECT_EQ(f.WriteHeader(u"KV", 1), 0u);
  EXPECT_EQ(f.ErrorCode(), -6);
  EXPECT_EQ(f.WriteRecord(1, "a", 1), 0u);
  EXPECT_EQ(f.ErrorCode(), -7);
  EXPECT_EQ(f.WriteTextRecord(1, u"a"), 0u);
  EXPECT_EQ(f.ErrorCode(), -9);
  uint32_t off;
  EXPECT_EQ(f.BeginSection(1, off), 0u);
  EXPECT_EQ(f.ErrorCode(), -11);
  EXPECT_EQ(f.EndSection(1, 0, 0), 0u);
  EXPECT_EQ(f.ErrorCode(), -12);
  uint8_t b;
  EXPECT_EQ(f.Read(&b, 1), 0u);
  EXPECT_EQ(f.ErrorCode(), -2);
}

// Records are written and read through 256 KiB buffers: records that straddle a buffer's end, a
// record larger than the buffer, a section patched after buffered records, and a text
// detection in the middle of a read must all see the file's true bytes and positions.
TEST_F(TaggedFile, RecordsAcrossTheBufferEdgesRoundTrip) {
  const std::vector<size_t> sizes = {100, 262144 - 8 - 12 - 108 - 5, 10, 262144, 300000, 3, 70000, 262135};
  std::vector<std::string> data;
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::string d(sizes[i], '\0');
    for (size_t k = 0; k < d.size(); ++k) d[k] = char((k * 7 + i * 13) & 0xFF);
    data.push_back(d);
  }
  CMyFile w;
  ASSERT_EQ(w.Open(path, 1), 0);
  ASSERT_EQ(w.WriteHeader(u"KV", 119), 12u);
  uint32_t offset = 0;
  ASSERT_EQ(w.BeginSection(40, offset), 8u);
  uint32_t inside = 0;
  for (size_t i = 0; i < data.size(); ++i) inside += w.WriteRecord(uint16_t(i + 1), data[i].data(), uint32_t(data[i].size()));
  EXPECT_EQ(w.EndSection(40, inside, offset), 8u);
  ASSERT_EQ(w.WriteTextRecord(99, u"END"), 16u);
  ASSERT_TRUE(w.Flush());
  ASSERT_EQ(w.Close(), 0);

  std::string want = kHeaderKV + RecordBytes(40, "", inside);
  for (size_t i = 0; i < data.size(); ++i) want += RecordBytes(uint16_t(i + 1), data[i]);
  want += RecordBytes(99, Utf16Bytes(u"END") + Bytes({0, 0}));
  ASSERT_EQ(ReadBytes(path), want);

  CMyFile r;
  OpenOn(r, want);
  uint8_t section[8];
  ASSERT_EQ(r.Read(section, 8), 8u);  // a section's header only: its records follow
  for (size_t i = 0; i < data.size(); ++i) {
    SCOPED_TRACE(i);
    const uint8_t* got = r.ReadRecord(uint16_t(i + 1), int32_t(data[i].size()));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got), data[i].size()), data[i]);
  }
  const char16_t* end = r.ReadTextRecord(99, 0, 0);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::u16string(end), u"END");
  EXPECT_EQ(r.ReadRecord(99, 0), nullptr);  // the end of the file
  EXPECT_EQ(r.ErrorCode(), 0);
  r.Close();

  // A length beyond the file's end is refused before anything is read, wherever the buffer is.
  CMyFile t;
  OpenOn(t, want.substr(0, want.size() - 3));
  ASSERT_EQ(t.Read(section, 8), 8u);
  for (size_t i = 0; i < data.size(); ++i) ASSERT_NE(t.ReadRecord(uint16_t(i + 1), 0), nullptr);
  EXPECT_EQ(t.ReadRecord(99, 0), nullptr);
  EXPECT_EQ(t.ErrorCode(), -4);
  t.Close();

  // Detection goes back to the start of the file however much was read ahead.
  CMyFile d;
  OpenOn(d, std::string("\xEF\xBB\xBF") + std::string(300000, 'a'), false);
  uint8_t b[10];
  ASSERT_EQ(d.Read(b, 10), 10u);
  EXPECT_EQ(d.DetectCharCode(), kMoziUtf8);
  ASSERT_EQ(d.Read(b, 2), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 2), "aa");
}

// A reader that read a run ahead of what it could take steps back over the rest, from the
// read-ahead buffer as from a large read that went straight to the caller.
TEST_F(TaggedFile, PutBackReadsTheBytesAgain) {
  std::string bytes(600000, '\0');
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = char((k * 31 + k / 7) & 0xFF);
  CMyFile f;
  OpenOn(f, bytes, false);
  std::vector<uint8_t> run(400000);
  const struct {
    uint32_t read, back;
  } steps[] = {{10, 4}, {100, 0}, {400000, 399000}, {300000, 1}, {5, 5}, {400000, 12345}};
  size_t at = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(at);
    const uint32_t want = uint32_t(std::min<size_t>(s.read, bytes.size() - at));
    ASSERT_EQ(f.Read(run.data(), s.read), want);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(run.data()), want), bytes.substr(at, want));
    ASSERT_TRUE(f.PutBack(s.back));
    at += want - s.back;
  }
  // What is left is what the last put-back gave back: an exact record read still sees its end.
  EXPECT_EQ(f.ReadBlock(uint32_t(bytes.size() - at + 1)), nullptr);
  EXPECT_EQ(f.ErrorCode(), -4);
  CMyFile g;
  OpenOn(g, bytes, false);
  ASSERT_EQ(g.Read(run.data(), 1000), 1000u);
  ASSERT_TRUE(g.PutBack(1000));
  const uint8_t* again = g.ReadBlock(uint32_t(bytes.size()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again), bytes.size()), bytes);
}

// Buffered records reach the disk only later: a write that then fails is still reported.
TEST_F(TaggedFile, AFailedBufferedWriteFailsFlushAndClose) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  CMyFile f;
  int opened = f.Open(path, 1);
  bool wrote = opened == 0 && f.WriteHeader(u"KV", 119) == 12u && f.WriteRecord(1, std::string(100, 'x').data(), 100) == 108u;
  const bool flushed = opened == 0 && f.Flush();
  const int closed = f.Close();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  ASSERT_EQ(opened, 0);
  EXPECT_TRUE(wrote);  // still in the buffer
  EXPECT_FALSE(flushed);
  EXPECT_LT(closed, 0);
  EXPECT_EQ(f.ErrorFlag(), 1u);
}

}  // namespace
