// A start form with its first book window in a temporary program folder, message boxes scripted
// and a stand-in for the sheet part of the book file (the sheet's name as a terminated text).
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "core/line.h"
#include "core/paths.h"
#include "mainwin/core/book_file.h"
#include "mainwin/core/core_util.h"
#include "mainwin/core/sheet_part_seam.h"
#include "mainwin/frm_data.h"
#include "mainwin/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace mainwin_test {

inline int g_failSave = 0;  // non-zero: the sheet part refuses to be written with this code

inline int NameSave(CMyDB& db, CMyFile& file) {
  if (g_failSave) return g_failSave;
  size_t n = (plat::StrLen(db.GetName()) + 1) * 2;
  return file.Write(db.GetName(), uint32_t(n)) == n ? int(n) : -1;
}

inline int NameLoad(CMyDB& db, CMyFile& file, int32_t length, std::u16string& message) {
  if (length < 2 || length > 200 || length % 2) {
    message = u"不正なファイルです。";
    return -1;
  }
  const uint8_t* d = file.ReadBlock(uint32_t(length));
  if (!d) return -1;
  std::u16string name(reinterpret_cast<const char16_t*>(d), size_t(length / 2 - 1));
  db.SetName(name.c_str());
  return length;
}

inline std::vector<char> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MainWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("kav_mainwin_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    plat::SetProgramFolderForTests(plat::FromUtf8(m_dir.string()));
    SetSheetPartCodec(NameSave, NameLoad);
    g_failSave = 0;
    m_prompt = std::make_unique<plat::ScriptedPrompt>();
    m_main = std::make_unique<TfrmMainKavEdit>(std::vector<std::u16string>{});
    m_main->FormShow();
    m_form = m_main->Window(0);
    ASSERT_NE(m_form, nullptr);
    m_form->resize(800, 500);
    QCoreApplication::processEvents();
  }

  void TearDown() override {
    m_main.reset();
    m_prompt.reset();
    SetSheetPartCodec(nullptr, nullptr);
    std::filesystem::remove_all(m_dir);
  }

  std::u16string Path(const std::string& name) const { return plat::FromUtf8((m_dir / name).string()); }

  // Writes a book of the given sheet names with the book file writer, then closes it.
  std::u16string MakeBookFile(const std::string& name, const std::vector<std::u16string>& sheets) {
    CMyMainCore& core = m_main->Core();
    int book = core.NewBook();
    BookInfo* b = core.GetBook(book);
    for (size_t i = 0; i < sheets.size(); ++i) {
      SheetInfo* info = mainwin_core::SheetAt(b->sheets, int(i));
      if (!info) {
        int index = core.CreateSheetDB(sheets[i].c_str());
        SheetInfo fresh;
        CMyMainCore::InitSheetInfo(index, sheets[i].c_str(), &fresh);
        b->sheets->SetLine(int(i), &fresh, sizeof fresh);
        info = mainwin_core::SheetAt(b->sheets, int(i));
      }
      plat::StrCopy(info->name, kSheetInfoNameUnits, sheets[i].c_str());
      core.GetSheetDB(info->sheetIndex)->SetName(sheets[i].c_str());
    }
    std::u16string path = Path(name);
    EXPECT_EQ(SaveBookFile(core, book, path), 0);
    core.CloseBook(book);
    return path;
  }

  // Requests the prompt saw, as texts.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> t;
    for (const plat::PromptRequest& r : m_prompt->Requests()) t.push_back(r.text);
    return t;
  }

  std::filesystem::path m_dir;
  std::unique_ptr<plat::ScriptedPrompt> m_prompt;
  std::unique_ptr<TfrmMainKavEdit> m_main;
  TfrmData* m_form = nullptr;
};

}  // namespace mainwin_test
