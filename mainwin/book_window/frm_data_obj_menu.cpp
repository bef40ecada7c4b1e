// The pop-up menu of drawing objects (order, picture proportions, text, settings) and the object
// palette's cells.
#include <QAction>
#include <QMenu>

#include "core/db.h"
#include "core/global.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/tool_palette.h"

// Builds the drawing-object pop-up menu. Both order items share one handler, with tag 2 for
// bring-to-front and -2 for send-to-back. Hooking aboutToShow to popObjMenuPopup means the items'
// enabled state is worked out again from the current selection each time the menu opens.
void TfrmData::BuildObjectMenu() {
  popObjMenu = new QMenu(this);
  popObjMenu->setObjectName(QStringLiteral("popObjMenu"));
  auto item = [&](const char* text, const char* name) {
    QAction* a = popObjMenu->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromUtf8(name));
    return a;
  };
  mnusObjZTop = item("最前面に移動", "mnusObjZTop");
  mnusObjZBack = item("最背面へ移動", "mnusObjZBack");
  mnusImgFitSize = item("画像の縦横の比率調整", "mnusImgFitSize");
  mnusObjText = item("テキスト入力(&T)...", "mnusObjText");
  mnusObjSetup = item("設定(&S)...", "mnusObjSetup");
  connect(mnusObjZTop, &QAction::triggered, this, [this] { mnusObjZTopClick(2); });
  connect(mnusObjZBack, &QAction::triggered, this, [this] { mnusObjZTopClick(-2); });
  connect(mnusImgFitSize, &QAction::triggered, this, &TfrmData::mnusImgFitSizeClick);
  connect(mnusObjText, &QAction::triggered, this, &TfrmData::mnusObjTextClick);
  connect(mnusObjSetup, &QAction::triggered, this, &TfrmData::mnusObjSetupClick);
  connect(popObjMenu, &QMenu::aboutToShow, this, &TfrmData::popObjMenuPopup);
}

// Enabling depends only on the count of selected objects and on the kind of the first one. The
// picture-proportion item needs that first object to be an image. The text and settings items are
// disabled as soon as two or more objects are selected.
void TfrmData::popObjMenuPopup() {
  SyncObjectList();
  CMyObjSyori& syori = ObjectController();
  const int n = syori.CountSelected();
  CMyObj* first = n > 0 ? syori.GetFirstSelected() : nullptr;
  const int kind = first ? first->GetKind() : 0;
  mnusImgFitSize->setEnabled(kind == kObjImage);
  mnusObjText->setEnabled(ObjectTakesText(kind) && n <= 1);
  mnusObjSetup->setEnabled(n <= 1);
  mnusObjZTop->setEnabled(true);
  mnusObjZBack->setEnabled(true);
}

void TfrmData::mnusObjZTopClick(int tag) {
  SyncObjectList();
  // The list beeps itself when the object cannot move further.
  if (ObjectController().CountSelected() > 0) SetModifiedMark(1);
  ObjectController().ChangeOrder(tag);
  Redraw(0);
}

void TfrmData::mnusImgFitSizeClick() {
  SyncObjectList();
  // The fitted picture is bounded by 70% of the screen. For example, a 1920×1080 screen gives a
  // limit of 1344×756. Only a zero result from FitImage marks the book changed and redraws.
  if (ObjectController().FitImage(0, int(m_screenWidth * 0.7), int(m_screenHeight * 0.7)) == 0) {
    SetModifiedMark(1);
    Redraw(0);
  }
}

// The order matters here. Both copy sources are dropped before PlaceObject runs. The book is then
// marked modified even when placing fails or is cancelled.
void TfrmData::ArmObject(int kind, int subKind, int type) {
  // A new object forgets the internal cell copy and the object copy buffer.
  DropCopySource(0);
  ObjectController().ClearCopy();
  PlaceObject(kind, subKind, nullptr, type);
  if (m_db) m_db->SetModified();
}

void TfrmData::ObjectPaletteClick(int col, int row) {
  struct Arm {
    int kind, sub, type;
  };
  // The table is indexed [row - 2][col]. Each entry gives the kind, sub-kind and type that are
  // handed on to ArmObject.
  static constexpr Arm kCells[4][4] = {
      {{kObjTextBox, kSubKindTextLabel, 0}, {kObjCallout, 0, 0}, {kObjButton, 0, 0}, {kObjImage, 0, 0}},
      {{kObjTextBox, 0, 1}, {kObjTextBox, 1, 1}, {kObjTextBox, 0, 0}, {kObjTextBox, 1, 0}},
      {{kObjLine, 11, 0}, {kObjLine, 10, 0}, {kObjLine, 21, 0}, {kObjLine, 20, 0}},
      {{kObjBlockArrow, 0, 11}, {kObjBlockArrow, 0, 10}, {kObjLine, 0, 1}, {kObjLine, 0, 0}},
  };
  // Only palette rows 2 to 5 arm an object; clicks on any other row do nothing. For example, row 3
  // with col 1 picks kCells[1][1], which is a text box with sub-kind 1 and type 1.
  if (row >= 2 && row <= 5) {
    const Arm& a = kCells[row - 2][col];
    ArmObject(a.kind, a.sub, a.type);
  }
}
