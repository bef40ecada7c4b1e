// A book window whose program folder holds a copy of the built macro tool, with helpers that
// compile macro sources through it and read the files macros and their menus use.
#pragma once
#include <unistd.h>

#include <QApplication>
#include <QStatusBar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book_window_list_file.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "mainwin_fixture.h"

namespace mainwin_test {

class MacroWindowTest : public MainWinTest {
 protected:
  void SetUp() override {
    // The tool beside the test programs, found before the program folder moves to the fixture's.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const std::filesystem::path tool = std::filesystem::path(self).parent_path().parent_path() / "bin" / "KavMacro";
    MainWinTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    std::filesystem::copy_file(tool, m_dir / "KavMacro");
    std::filesystem::create_directories(m_dir / "build");
    m_form->SetMacroDialogRunner([this](QDialog& d) {
      if (m_runner) m_runner(d);
    });
  }

  // Writes a macro source (UTF-16 with its mark) and compiles it into build/<name>.kmc.
  void Compile(const std::string& name, const std::u16string& source, int expectExit = 0) {
    const std::u16string path = Path(name + ".kms");
    std::u16string text = u"\uFEFF" + source;
    std::ofstream(m_dir / (name + ".kms"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
    int exitCode = -1;
    ASSERT_EQ(RunKavMacro({path, plat::FromUtf8(name)}, &exitCode), 0);
    ASSERT_EQ(exitCode, expectExit) << name;
  }

  std::string FileBytes(const std::filesystem::path& p) {
    std::vector<char> b = Bytes(p);
    return {b.begin(), b.end()};
  }
  static std::string Units(const std::u16string& t) {
    return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2);
  }
  std::u16string Cell(int col, int row) {
    CMyDB* db = m_form->CurrentDB();
    db->FlushRecord();
    if (!db->BeginRead(col, row, 0)) return u"";
    return std::u16string(plat::View(db->ReadDisplayText(1)));
  }
  CMyGlobal& G() { return *m_main->Global(); }

  std::function<void(QDialog&)> m_runner;
};

}  // namespace mainwin_test
