// A start form with its first book window in a temporary program folder, message boxes scripted
// and a switch that makes writing the sheet part of the book file fail.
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
#include "book/book_file.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/font_choice.h"

namespace mainwin_test {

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
    m_prompt = std::make_unique<plat::ScriptedPrompt>();
    m_main = std::make_unique<TfrmMainKavEdit>(std::vector<std::u16string>{});
    m_main->FormShow();
    m_form = m_main->Window(0);
    ASSERT_NE(m_form, nullptr);
    m_form->resize(800, 500);
    QCoreApplication::processEvents();
  }

  void TearDown() override {
    plat::SetFontAnswer(nullptr);  // a test that answered the font dialog leaves it to the next
    m_main.reset();
    m_prompt.reset();
    std::filesystem::remove_all(m_dir);
  }

  // The program started again in the same folder, after its windows were closed.
  void Restart() {
    m_main.reset();
    m_main = std::make_unique<TfrmMainKavEdit>(std::vector<std::u16string>{});
    m_main->FormShow();
    m_form = m_main->Window(0);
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
