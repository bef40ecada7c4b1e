// The book menu's recent files (kept by the settings object) and favourites (the list file
// "KavBookFavorite.dat", one book path a line). Both open a book through OpenBook with all its
// checks.
#include <QAction>
#include <QMenu>

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

using mainwin_core::Warn;

namespace {
constexpr char16_t kFavoriteFile[] = u"KavBookFavorite.dat";
constexpr int kFavoriteMax = 31;
// The fixed items of the favourites menu before the favourites: add, edit and a separator.
constexpr int kFavoriteFixedItems = 3;
constexpr int kFavoritePathChars = 260;

// Read and written at the same place, which falls back to the per-user folder when the program
// folder cannot be written.
std::u16string FavoritePath() { return AppFilePathForWrite(kFavoriteFile); }
}  // namespace

void TfrmData::BuildRecentMenus() {
  popBookHist = popBook->addMenu(QStringLiteral("最近開いたファイル(&H)"));
  popBookHist->setObjectName(QStringLiteral("popBookHist"));
  for (int tag = 0; tag < 5; ++tag) {
    QAction* item = popBookHist->addAction(QString());
    item->setObjectName(QStringLiteral("popMenuHistPath%1").arg(tag + 1));
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, tag] { popMenuHistPath1Click(tag); });
    popMenuHistPath[tag] = item;
  }
  connect(popBookHist, &QMenu::aboutToShow, this, &TfrmData::popBookHistClick);

  popBookFavorite = popBook->addMenu(QStringLiteral("お気に入り(&F)"));
  popBookFavorite->setObjectName(QStringLiteral("popBookFavorite"));
  popBookFavorite->addAction(QStringLiteral("追加(&A)"), this, &TfrmData::popBookFavoriteAddClick)
      ->setObjectName(QStringLiteral("popBookFavoriteAdd"));
  popBookFavorite->addAction(QStringLiteral("編集(&E)..."), this, &TfrmData::popBookFavoriteEditClick)
      ->setObjectName(QStringLiteral("popBookFavoriteEdit"));
  popBookFavorite->addSeparator();
  connect(popBookFavorite, &QMenu::aboutToShow, this, &TfrmData::popBookFavoriteClick);
}

void TfrmData::popBookHistClick() {
  CMyGlobal* g = m_main->Global();
  for (int tag = 0; tag < 5; ++tag) {
    const char16_t* path = g ? g->GetHistoryPath(tag) : u"";
    popMenuHistPath[tag]->setText(*path ? plat::ToQString(path) : QStringLiteral("（未選択）"));
  }
}

void TfrmData::popMenuHistPath1Click(int tag) {
  CMyGlobal* g = m_main->Global();
  // A copy: opening the book puts it first in the list, which moves the entries.
  const std::u16string path(g ? plat::View(g->GetHistoryPath(tag)) : std::u16string_view());
  if (path.empty()) {
    Warn(u"未設定のため開くことは出来ません。");
    return;
  }
  OpenBook(path.c_str());
}

void TfrmData::popBookFavoriteClick() { BuildFavoriteMenu(); }

void TfrmData::BuildFavoriteMenu() {
  if (m_favoriteBuilt) return;
  QList<QAction*> items = popBookFavorite->actions();
  for (int i = kFavoriteFixedItems; i < items.size(); ++i) {
    popBookFavorite->removeAction(items[i]);
    items[i]->deleteLater();
  }
  const std::u16string file = FavoritePath();
  if (file.empty() || FileExistKind(file) != 1) return;
  CMyLine list(1024);
  if (list.LoadFromFile(file) < 0) list.Clear();
  for (int i = 0; i < list.GetCount(); ++i) {
    QAction* item = popBookFavorite->addAction(plat::ToQString(list.GetString(i)));
    connect(item, &QAction::triggered, this, [this, item] { OpenFavorite(item); });
  }
  m_favoriteBuilt = 1;
}

void TfrmData::OpenFavorite(QAction* item) {
  const std::u16string path = item ? item->text().toStdU16String() : std::u16string();
  if (path.empty()) {
    Warn(u"パスの指定がありません。");
    return;
  }
  if (path.size() > size_t(kFavoritePathChars)) {
    Warn(u"パスが長すぎます。");
    return;
  }
  OpenBook(path.c_str());
}

void TfrmData::popBookFavoriteAddClick() {
  if (!m_book || m_book->path[0] == 0) {
    Warn(u"ファイルの指定がありません。");
    return;
  }
  const std::u16string file = FavoritePath();
  CMyLine list(1024);
  if (file.empty() || list.LoadFromFile(file) < 0) list.Clear();
  if (list.GetCount() >= kFavoriteMax) {
    Warn(u"指定可能な数を超えます。");
    return;
  }
  for (int i = 0; i < list.GetCount(); ++i) {
    if (plat::StrICmpAscii(list.GetString(i), m_book->path) == 0) {
      Warn(u"既に登録されています。");
      return;
    }
  }
  list.SetString(list.GetCount(), m_book->path);
  // A file that cannot be written is not reported.
  if (!file.empty()) list.SaveToFile(file);
  m_favoriteBuilt = 0;
}

void TfrmData::popBookFavoriteEditClick() {
  TfrmList dialog(this);
  dialog.SetTexts(u"お気に入り編集", u"お気に入りデータを編集します。", nullptr);
  dialog.SetButtonMode(1, 1, 0);
  dialog.LoadListFile(FavoritePath(), 0);
  RunDialog(dialog);
  m_favoriteBuilt = 0;
}
