// CMyIni: reading and writing of the options file.
#include "core/ini.h"

#include "platform/base/number.h"

int CMyIni::OpenRead(const std::u16string& path) {
  int rc = m_file.Open(path, 0, kMoziUtf16LE);
  if (rc != 0) {
    // With state -1 every later Get call returns its default.
    m_readState = -1;
    return rc;
  }
  m_readState = 1;
  m_file.DetectCharCode(nullptr);  // skips a mark, rewinds otherwise
  return 0;
}

std::u16string CMyIni::GetString(std::u16string_view key, std::u16string_view def, int maxLength) {
  // A new line is read only when none waits; any ReadLine result but 2 ends reading with state 0.
  if (m_readState == 1) m_readState = m_file.ReadLine(1) == 2 ? 2 : 0;
  // A line whose key differs keeps waiting, so each later key is compared with that same line.
  if (m_readState != 2 || key != m_file.GetLineField(0)) return std::u16string(def);
  m_readState = 1;
  std::u16string_view value = m_file.GetLineField(1);
  // The line is used up even when its value is too long and the default is returned.
  if (maxLength < 0 || value.size() > size_t(maxLength)) return std::u16string(def);
  return std::u16string(value);
}

int CMyIni::GetInt(std::u16string_view key, int def) {
  std::u16string v = GetString(key, u"", 10);
  return v.empty() ? def : plat::WToI(v);
}

bool CMyIni::GetBool(std::u16string_view key, bool def) {
  std::u16string v = GetString(key, u"", 5);
  // Only the first character decides.
  if (!v.empty() && v[0] == u'T') return true;
  if (!v.empty() && v[0] == u'F') return false;
  return def;
}

int CMyIni::OpenWrite(const std::u16string& path) {
  // The writer replaces the old options only with a complete file, so a failed save keeps them.
  int rc = m_file.Open(path, 1, kMoziUtf16LE);
  if (rc != 0) return rc;
  m_writing = true;
  m_file.WriteBom();
  return 0;
}

void CMyIni::WriteString(std::u16string_view key, std::u16string_view value) {
  m_file.WriteField(key);
  m_file.WriteField(value);
  m_file.WriteNewLine();
}

void CMyIni::WriteInt(std::u16string_view key, int value) { WriteString(key, plat::IntToText(value)); }

void CMyIni::WriteBool(std::u16string_view key, bool value) { WriteString(key, value ? u"T" : u"F"); }

int CMyIni::Close() {
  m_readState = 0;
  // Closing after reading returns the file's own close result.
  if (!m_writing) return m_file.Close();
  m_writing = false;
  // On a write error the new content is discarded, leaving the old file unchanged.
  if (m_file.ErrorFlag() != 0) {
    m_file.Discard();
    return -16;
  }
  return m_file.Close() == 0 ? 0 : -16;
}
