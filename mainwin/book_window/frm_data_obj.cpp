// The book window's drawing objects: binding the controller to the shown sheet, the object layer's
// part of a grid press, object-selection mode, placing new objects and pictures, and the settings
// dialog of the selected object.
#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "core/db.h"
#include "core/global.h"
#include "core/paths.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/start/frm_main.h"
#include "objects/core/bitmap.h"
#include "objects/core/obj_temp.h"
#include "objects/core/obj_texts.h"
#include "objects/obj_setup.h"
#include "dialogs/memo_dialog.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {
void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

// Adds a picture copy as an image object at the cursor cell. A copy above the size the book file
// carries, or one the object layer refuses (limits), belongs to no one and is deleted. True when
// the object was added.
bool AddPictureAtCursor(CMyObjSyori& syori, const CMyKavDraw& view, const std::u16string& copy) {
  if (plat::FileSize(copy) > objlimits::kMaxPictureBytes) {
    Warn(u"ファイルサイズが大きすぎます。");
    plat::DeleteFile(copy);
    return false;
  }
  if (syori.AddImage(copy, view.GetCursorColLeft(), view.GetCursorRowTop()) != 0) {
    plat::DeleteFile(copy);
    return false;
  }
  return true;
}

std::u16string UpperExtension(const std::u16string& path) {
  return plat::ToQString(std::u16string(GetExtPart(path))).toUpper().toStdU16String();
}
}  // namespace

CMyObjSyori& TfrmData::ObjectController() { return m_objLayer->Syori(); }

void TfrmData::ApplyObjectOptions() {
  CMyGlobal* g = m_main->Global();
  if (!g || !m_objLayer) return;
  CMyObjSyori& syori = ObjectController();
  syori.SetGridSnap(g->GetGridSize());
  for (int slot = 0; slot <= 5; ++slot) {
    syori.SetKindDefaults(slot, g->GetObjPenColor(slot), g->GetObjBackColor(slot), g->GetObjPenWidth(slot));
  }
  syori.SetKindDefaults(99, 0, 0, g->GetObjImgWaku());
}

void TfrmData::SyncObjectList() {
  SheetInfo* info = m_book ? mainwin_core::SheetAt(m_book->sheets, m_currentTab) : nullptr;
  ObjectController().SetList(info ? info->objects : nullptr);
}

int TfrmData::EnsureObjectList() {
  SheetInfo* info = m_book ? mainwin_core::SheetAt(m_book->sheets, m_currentTab) : nullptr;
  if (!info) {
    Warn(u"シートを選択してください。");
    return -1;
  }
  if (!info->objects) info->objects = new CMyObjList();
  ObjectController().SetList(info->objects);
  return 0;
}

bool TfrmData::ObjectMouseDown(int x, int y, int shift) {
  CMyObjSyori& syori = ObjectController();
  if (syori.IsCreating()) {
    CommitEdit();
    syori.MouseDown(x, y, shift);
    return true;
  }
  if (syori.MouseDown(x, y, shift)) Redraw(0);
  if (!syori.IsDragging()) return false;
  // The press belongs to an object now; an open edit would otherwise stay over the moved object.
  CommitEdit();
  return true;
}

void TfrmData::BuildObjectButton(QToolBar* bar) {
  tb_ObjSel = new QToolButton(bar);
  tb_ObjSel->setObjectName(QStringLiteral("tb_ObjSel"));
  tb_ObjSel->setText(QStringLiteral("オブジェクト選択"));
  tb_ObjSel->setToolTip(QStringLiteral("オブジェクト選択"));
  tb_ObjSel->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  tb_ObjSel->setCheckable(true);
  tb_ObjSel->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(tb_ObjSel);
  connect(tb_ObjSel, &QToolButton::clicked, this, &TfrmData::tb_ObjSelClick);
}

void TfrmData::tb_ObjSelClick() {
  CommitEdit();
  SyncObjectList();
  CMyObjSyori& syori = ObjectController();
  if (syori.CountObjects() > 0) {
    syori.SetSelectMode(tb_ObjSel->isChecked() ? 1 : 0);
    return;
  }
  tb_ObjSel->setChecked(false);
  syori.SetSelectMode(0);
  Warn(u"選択するオブジェクトはありません。");
}

uint8_t TfrmData::ConvertBmpToJpeg(const std::u16string& bmpPath, const std::u16string& jpegPath, int quality) {
  std::string bytes;
  QImage image;
  if (!plat::ReadWholeFile(bmpPath, bytes) ||
      !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP")) {
    Warn(u"BMP画像の読込に失敗しました。");
    return 0;
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPG", quality) ||
      !plat::WriteFileAtomic(jpegPath, jpeg.constData(), size_t(jpeg.size()))) {
    Warn(u"JPG画像の書込に失敗しました。画質を落として保存して下さい。");
    return 0;
  }
  return 1;
}

void TfrmData::PlaceObject(int kind, int subKind, const char16_t* path, int type) {
  if (EnsureObjectList() != 0) return;
  CMyObjSyori& syori = ObjectController();
  if (kind != kObjImage) {
    syori.SetCreateKind(kind, subKind, type);
    return;
  }
  std::u16string source = path ? std::u16string(path) : std::u16string();
  if (source.empty()) {
    FileKindDialog dialog;
    dialog.kind = plat::FileDialogKind::Picture;
    dialog.save = false;
    dialog.captions = {QStringLiteral("すべて")};
    dialog.patterns = {QStringLiteral("*.jpg *.jpeg *.bmp")};
    const QString chosen = ChooseKindPath(dialog);
    if (chosen.isEmpty()) return;
    source = chosen.toStdU16String();
  }
  const std::u16string ext = UpperExtension(source);
  if (ext != u"BMP" && ext != u"JPG" && ext != u"JPEG") {
    Warn(u"使用できない画像です。");
    return;
  }
  // The copy's name is a fresh file of the program's private picture folder, so no other user can
  // foresee or plant it.
  const std::u16string copy = objtemp::MakePictureFileName();
  if (ext == u"BMP") {
    if (copy.empty() || !ConvertBmpToJpeg(source, copy, 80)) {
      if (!copy.empty()) plat::DeleteFile(copy);
      return;
    }
  } else {
    std::string bytes;
    if (copy.empty() || !plat::ReadWholeFile(source, bytes) ||
        !plat::WriteFileAtomic(copy, bytes.data(), bytes.size())) {
      if (!copy.empty()) plat::DeleteFile(copy);
      Warn(u"画像のコピーに失敗しました。");
      return;
    }
  }
  if (!AddPictureAtCursor(syori, m_grid->View(), copy)) return;
  SetModifiedMark(1);
  Redraw(0);
}

void TfrmData::PasteClipboardImage() {
  if (!m_grid || EnsureObjectList() != 0) return;
  bool saved = false;
  std::u16string bmp;
  {
    CMyBitmap bitmap;
    // The reader beeps or shows its message itself when there is no picture to take.
    if (bitmap.PasteFromClipboard() != 1) return;
    // Both temporaries are fresh files of the program's private picture folder, never a
    // foreseeable name in the shared temporary folder.
    bmp = objtemp::MakePictureFileName(u".bmp");
    saved = !bmp.empty() && bitmap.SaveFile(bmp) >= 0;
  }
  if (!saved) {
    if (!bmp.empty()) plat::DeleteFile(bmp);
    plat::Beep();
    return;
  }
  const std::u16string jpeg = objtemp::MakePictureFileName();
  const bool converted = !jpeg.empty() && ConvertBmpToJpeg(bmp, jpeg, 80);
  plat::DeleteFile(bmp);
  if (!converted) {
    if (jpeg.empty()) plat::Beep();
    else plat::DeleteFile(jpeg);
    return;
  }
  if (!AddPictureAtCursor(ObjectController(), m_grid->View(), jpeg)) return;
  SetModifiedMark(1);
  Redraw(0);
}

namespace {
// Where a dialog opened for the window point (x, y) goes: right of the point, kept inside the
// screen; the bottom is corrected only when asked.
QPoint DialogPlace(QWidget* window, QWidget* grid, int x, int y, QSize dialog, QSize screen, int margin,
                   bool fitBottom) {
  const QPoint origin = grid->mapTo(window, QPoint(0, 0));
  const QRect frame = window->frameGeometry(), inner = window->geometry();
  const int frameWidth = inner.left() - frame.left();
  const int caption = inner.top() - frame.top();
  int left = x + frame.left() + frameWidth + origin.x() + margin;
  if (left + dialog.width() > screen.width()) left = std::max(0, screen.width() - dialog.width() - 10);
  int top = y + frame.top() + origin.y() + caption;
  if (fitBottom && top + dialog.height() + caption + 20 > screen.height()) {
    top = std::max(0, screen.height() - dialog.height() - caption - 20);
  }
  return {left, top};
}
}  // namespace

// The one selected object for the set-up and text commands; null after the message.
static CMyObj* SingleSelected(CMyObjSyori& syori) {
  const int n = syori.CountSelected();
  if (n > 1) {
    Warn(u"１つのオブジェクトを選択してください。");
    return nullptr;
  }
  CMyObj* o = n == 1 ? syori.GetFirstSelected() : nullptr;
  if (!o) Warn(u"オブジェクトを選択してください。");
  return o;
}

void TfrmData::OpenObjectSetup(int x, int y) {
  SyncObjectList();
  CMyObj* o = SingleSelected(ObjectController());
  if (!o) return;
  TfrmObjSetup dialog(this, m_main ? m_main->Global() : nullptr);
  if (x == -1) {
    x = o->GetScreenX(1);
    y = o->GetScreenY(1);
  }
  dialog.move(DialogPlace(this, pai_Grid, x, y, dialog.sizeHint(), {m_screenWidth, m_screenHeight}, 40, true));
  dialog.LoadObject(o);
  RunDialog(dialog);
  if (dialog.GetOkResult()) {
    SetModifiedMark(1);
    Redraw(0);
  }
}

void TfrmData::EditObjectText(int x, int y) {
  SyncObjectList();
  CMyObj* o = SingleSelected(ObjectController());
  if (!o) return;
  if (!ObjectTakesText(o->GetKind())) {
    Warn(u"テキスト入力出来ないオブジェクトです。");
    return;
  }
  TfrmMemo dialog(this);
  if (x == -1) {
    x = o->GetScreenX(1);
    y = o->GetScreenY(1);
  }
  const QPoint at = pai_Grid->mapToGlobal(QPoint(x, y));
  int left = at.x();
  if (left + dialog.sizeHint().width() > m_screenWidth) {
    left = std::max(0, m_screenWidth - dialog.sizeHint().width() - 10);
  }
  dialog.move(left, at.y());
  dialog.txt_Memo->setPlainText(plat::ToQString(o->GetText()));
  dialog.txt_Memo->selectAll();
  RunDialog(dialog);
  if (dialog.GetResult()) {
    o->SetText(dialog.GetText());
    SetModifiedMark(1);
  }
  Redraw(0);
}

bool TfrmData::ObjectClipboardKey(char16_t key) {
  SyncObjectList();
  CMyObjSyori& syori = ObjectController();
  switch (key) {
    case 1:
    case 3:
      if (syori.CountSelected() > 0) {
        syori.CopySelected();
        // The objects are the newest copy now: a cell range marked on this sheet is forgotten.
        if (m_db && m_db->HasCopyMark()) DropCopySource(1);
        return true;
      }
      syori.ClearCopy();
      return false;
    case 22: {
      if (!syori.HasCopy()) return false;
      if (EnsureObjectList() != 0) return true;
      // Pasted objects land at the cursor cell, so a copy can go to another place or sheet.
      CMyKavDraw& view = m_grid->View();
      syori.PasteAt(view.GetCursorColLeft(), view.GetCursorRowTop());
      SetModifiedMark(1);
      Redraw(0);
      return true;
    }
    case 24: syori.ClearCopy(); return false;
    default: return false;
  }
}
