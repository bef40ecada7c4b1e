/*
 * Builds the compiled-code dialog and fills it from a CMyCompile. The constant pool goes into one
 * list, and a five-column grid gets a header row followed by the rows codeview::MakeRow produces
 * for the code lines. The constructor only lays out the widgets. ShowCompiled clears and refills
 * them on every call, reading the compiler's lists without changing them.
 */
#include "macrotool/code_view_form.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "macrotool/core/code_view.h"
#include "macrotool/core/compile.h"
#include "platform/ui/qstring_text.h"

namespace {


QListWidget* MonoList(QWidget* owner) {
  auto* list = new QListWidget(owner);
  // The font is requested by family name at a 12-pixel size, and the list keeps whatever family Qt
  // resolves that name to.
  QFont font(plat::ToQString(u"ＭＳ ゴシック"));
  font.setPixelSize(12);
  list->setFont(font);
  return list;
}

}  // namespace

TfrmDebug::TfrmDebug(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"デバッグ"));
  resize(931, 336);
  lst_Header = MonoList(this);
  lst_Header->setObjectName(QStringLiteral("lst_Header"));
  lst_Header->setFixedSize(313, 43);
  lst_Hen = MonoList(this);
  lst_Hen->setObjectName(QStringLiteral("lst_Hen"));
  gri_Main = new QTableWidget(this);
  gri_Main->setObjectName(QStringLiteral("gri_Main"));
  gri_Main->setColumnCount(5);
  gri_Main->horizontalHeader()->hide();
  gri_Main->verticalHeader()->hide();
  gri_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[5] = {40, 40, 44, 295, 263};
  for (int c = 0; c < 5; ++c) gri_Main->setColumnWidth(c, widths[c]);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(lst_Hen);
  splitter->addWidget(gri_Main);
  // The two sizes add up to the dialog's width of 931, which gives the constant list 176 pixels
  // and the grid the rest.
  splitter->setSizes({176, 931 - 176});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lst_Header);
  layout->addWidget(splitter, 1);
}

int TfrmDebug::ShowCompiled(int mode, const CMyCompile& compiler) {
  lst_Hen->clear();
  for (const std::u16string& line : codeview::ConstPoolLines(compiler.GetConstPool())) lst_Hen->addItem(plat::ToQString(line));

  const std::vector<MacroCodeLine>& lines = compiler.GetCodeLines();
  // The header row, one row per code line and an empty row at the end.
  gri_Main->setRowCount(mode == 0 ? static_cast<int>(lines.size()) + 2 : 1);
  // The headers go into row 0 before the mode check, so a non-zero mode still shows them. In mode
  // 0, 3 code lines give 5 rows: lines fill rows 1 to 3 and row 4 stays empty.
  const char16_t* headers[5] = {u"No", u"行番号", u"data_max", u"data", u"内容"};
  for (int c = 0; c < 5; ++c) gri_Main->setItem(0, c, new QTableWidgetItem(plat::ToQString(headers[c])));
  if (mode != 0) return 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const CodeViewRow row = codeview::MakeRow(i, lines[i]);
    const std::u16string* cells[5] = {&row.no, &row.lineNo, &row.dataMax, &row.data, &row.words};
    for (int c = 0; c < 5; ++c) gri_Main->setItem(i + 1, c, new QTableWidgetItem(plat::ToQString(*cells[c])));
  }
  return 0;
}
