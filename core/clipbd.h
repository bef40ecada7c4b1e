// CMyClipBD: the delimited-text buffer through which macros put cell ranges on the clipboard and
// read clipboard text back field by field. A writer builds one text line by line (fields joined by
// a separator, quoted when needed); a reader cuts a copy of the clipboard text into fields and
// lines. Each half has its own settings; failures are codes, the last one kept with a message.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class CMyClipBD {
 public:
  CMyClipBD();
  ~CMyClipBD();
  CMyClipBD(const CMyClipBD&) = delete;
  CMyClipBD& operator=(const CMyClipBD&) = delete;

  // ---- settings: selector 0 reading, other values writing, -1 writing then copied to reading ----
  void SetSizeLimit(int selector, int32_t characters);  // below 1: no limit
  void SetQuoteChar(int selector, const char16_t* text);
  void SetQuoteMode(int selector, int32_t mode);        // QuoteMode 0..3, else 2
  void SetSeparator(int selector, const char16_t* text);
  char16_t GetSeparator(int selector) const { return m_separator[Index(selector)]; }
  char16_t GetQuoteChar(int selector) const { return m_quoteChar[Index(selector)]; }
  int32_t GetQuoteMode(int selector) const { return m_quoteMode[Index(selector)]; }
  int32_t GetSizeLimit(int selector) const { return m_sizeLimit[Index(selector)]; }
  int32_t GetError() const { return m_error; }
  const char16_t* GetMessage() const { return m_message.c_str(); }
  int32_t GetClipTextLength() const { return m_clipLength; }

  // ---- writing (clipbd_write.cpp) ----
  int BeginText(int32_t expected);
  int AddField(const char16_t* text);
  int EndLine(const char16_t* text);
  int MeasureField(const char16_t* text);
  int SetToClipboard();
  int SetText(const char16_t* text);
  bool HasBuiltText() const { return m_hasBuild; }
  // The text built so far (the empty text when none).
  const char16_t* GetBuiltText() const;

  // ---- reading (clipbd_read.cpp) ----
  int LoadFromClipboard(uint8_t tabsToBlanks);
  const char16_t* NextField();
  bool IsEnd() const { return m_delimiter == 0; }
  bool IsLineEnd();
  int GetDelimiterKind() const;
  // Line breaks inside the last field read, and its length (a line break counting 2).
  int32_t GetFieldLineBreaks() const { return m_lineBreaks; }
  int32_t GetFieldLength() const { return m_fieldLength; }
  const char16_t* GetClipText();
  void FreeClipText();

  static constexpr int32_t kDefaultSizeLimit = 5000000;

 private:
  static int Index(int selector) { return selector == 0 ? 0 : 1; }
  void Fail(int32_t code, const std::u16string& message);
  void FailLimit(int32_t limit);
  int ReserveBuild(int32_t n);
  int PutField(bool write, const char16_t* text);
  int QuotedFieldLength(const char16_t* p) const;

  // writing
  bool m_hasBuild = false;
  int32_t m_buildCapacity = 0;
  std::u16string m_build;  // the text being built
  int32_t m_fieldsOnLine = 0;
  // reading
  bool m_hasClip = false;
  std::u16string m_clip;  // the loaded clipboard text; fields are cut off in place
  size_t m_readPos = 0;
  int32_t m_clipLength = 0;
  int32_t m_lineBreaks = 0;
  int32_t m_fieldLength = 0;
  char16_t m_delimiter = 0;  // 0 end of text, separator, TAB, CR, LF; 1 after a line end was taken
  std::u16string m_field;    // unquoted copy of the last quoted field
  // settings: [0] reading, [1] writing
  std::array<char16_t, 2> m_quoteChar{u'"', u'"'};
  std::array<int32_t, 2> m_quoteMode{2, 2};
  std::array<char16_t, 2> m_separator{u'\t', u'\t'};
  std::array<int32_t, 2> m_sizeLimit{kDefaultSizeLimit, kDefaultSizeLimit};
  int32_t m_error = 0;
  std::u16string m_message;
};
