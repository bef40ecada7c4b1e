// The one ordered list of the options in "KavEd.ini". The order of the keys is the file format: a
// reader meeting a key it does not expect gives every later key its default. LoadIni and SaveIni
// walk the same list, so the two can never disagree.
#pragma once
#include <string>
#include <string_view>

#include "core/ini.h"

// Reads each key in turn into the value it is given.
struct OptionReader {
  static constexpr bool kReading = true;
  CMyIni& ini;
  void Bool(std::u16string_view key, bool def, bool& value) { value = ini.GetBool(key, def); }
  void Int(std::u16string_view key, int def, int32_t& value) { value = ini.GetInt(key, def); }
  void Colour(std::u16string_view key, uint32_t def, uint32_t& value) {
    value = static_cast<uint32_t>(ini.GetInt(key, static_cast<int>(def)));
  }
  void Text(std::u16string_view key, std::u16string_view def, int max, std::u16string& value) {
    value = ini.GetString(key, def, max);
  }
};

// Writes each key in turn with the value it is given.
struct OptionWriter {
  static constexpr bool kReading = false;
  CMyIni& ini;
  void Bool(std::u16string_view key, bool, bool& value) { ini.WriteBool(key, value); }
  void Int(std::u16string_view key, int, int32_t& value) { ini.WriteInt(key, value); }
  void Colour(std::u16string_view key, uint32_t, uint32_t& value) {
    ini.WriteInt(key, static_cast<int>(value));
  }
  void Text(std::u16string_view key, std::u16string_view, int, std::u16string& value) {
    ini.WriteString(key, value);
  }
};
