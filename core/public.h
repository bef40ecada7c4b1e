// The editor's utility object, one for the whole program: Japanese era dates, typed-date
// normalisation and parsing, date arithmetic, the date and list steps of the series fill, number
// tests and texts, sub-strings, character-form conversion and splitting and joining texts.
// Results live in buffers of the object: copy one before the next call that writes the same buffer.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One row of the era table.
struct EraEntry {
  int32_t fromYear = 0;
  int32_t toYear = 0;
  int32_t fromMonth = 1;
  int32_t fromDay = 1;
  char16_t initial[3] = {};
  char16_t name[11] = {};
};

class CMyPublic {
 public:
  // Indexes of the six int16 parts of a date-time value.
  enum { kYear, kMonth, kDay, kHour, kMinute, kSecond, kPartCount };
  // Operations of DateCalc.
  enum { kValidate = 0, kNow = 1, kToday = 2, kAddDays = 3, kAddMonths = 4, kWeekday = 5 };
  // Kinds of ChgStr.
  enum { kUpper = 1, kLower = 2, kFullWidth = 3, kHalfWidth = 4, kHiragana = 5, kKatakana = 6 };

  CMyPublic();
  ~CMyPublic();
  CMyPublic(const CMyPublic&) = delete;
  CMyPublic& operator=(const CMyPublic&) = delete;

  // Work buffer of at least 2n + 10 bytes; keep grows it keeping its text. 0, or -1 no memory.
  int EnsureWork(int n, int keep);

  // Dates.
  const char16_t* EraToWestern(const char16_t* text);
  const char16_t* NormalizeDate(const char16_t* text);
  int ParseDateTime(const char16_t* text, int16_t* parts);
  int DateCalc(int operation, int16_t* parts, int number);
  bool IsDate(const char16_t* text);
  bool ParseShortDate(const char16_t* text, int remember);
  double GetDateValue() const { return m_dateValue; }
  void SetDateFormat(const char16_t* format);
  const char16_t* GetDateFormat() const { return m_dateFormat; }
  const char16_t* NextDateInSeries(const char16_t* first, const char16_t* second);
  const char16_t* NextInList(const char16_t* first, const char16_t* second, const char16_t* list,
                             int width, int count);

  // Numbers.
  static bool IsNumber(const char16_t* text);
  const char16_t* FloatToText(double value);

  // Texts.
  const char16_t* SubString(const char16_t* text, int start, int length);
  const char16_t* ChgStr(const char16_t* text, int kind);
  const char16_t* UnionStr(const char16_t* text, char16_t separator, int skipEmpty, int restart);
  int GetDivCount(const char16_t* text, char16_t separator, int mode);
  const char16_t* GetDiv(int n, const char16_t* text, char16_t separator, int mode);

  const EraEntry& Era(int i) const { return m_eras[i]; }
  int EraCount() const { return m_eraCount; }

 private:
  // [start, end) of each piece of text split by the separator rule of GetDivCount.
  static std::vector<std::pair<size_t, size_t>> Split(const char16_t* text, char16_t separator,
                                                       int mode);
  const char16_t* CopyToWork(const char16_t* text, size_t length);

  char16_t m_eraResult[24] = {};
  char16_t m_dateResult[24] = {};
  int32_t m_eraCount = 5;
  EraEntry m_eras[9];
  char16_t m_textResult[32] = {};
  std::u16string m_listResult;
  double m_dateValue = 0;
  char16_t m_dateFormat[32] = {};
  char16_t m_empty[1] = {};
  int32_t m_workCapacity = 0;  // bytes
  char16_t* m_work = nullptr;
};
