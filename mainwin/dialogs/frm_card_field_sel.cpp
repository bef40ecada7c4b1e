// The card-field dialog: the data sheet's fields listed, the chosen ones written as references.
#include "mainwin/dialogs/frm_card_field_sel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "core/db.h"
#include "mainwin/dialogs/field_items.h"
#include "platform/base/prompt.h"

// Builds the dialog's controls and layout; Setup must be called before the dialog is shown so that
// the field list, the cursor cell and the card sheet are set.
TfrmCardFieldSel::TfrmCardFieldSel(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("カードフィールド設定"));
  lst_Main = new QListWidget(this);
  // MultiSelection makes each click toggle an item; cmd_OkClick places the selected fields in list
  // order, not in the order they were clicked.
  lst_Main->setSelectionMode(QAbstractItemView::MultiSelection);
  chk_Label = new QCheckBox(QStringLiteral("表題も作成"), this);
  txt_RecRow = new QLineEdit(this);
  // Three characters at most; cmd_OkClick reads the text as a record offset, and empty or
  // non-numeric text counts as 0, which writes references without an offset.
  txt_RecRow->setMaxLength(3);
  txt_RecRow->setFixedWidth(48);
  auto* direction = new QGroupBox(QStringLiteral("設置方向"), this);
  rdo_DirTate = new QRadioButton(QStringLiteral("縦"), direction);
  rdo_DirYoko = new QRadioButton(QStringLiteral("横"), direction);
  rdo_DirTate->setChecked(true);
  auto* directions = new QHBoxLayout(direction);
  directions->addWidget(rdo_DirTate);
  directions->addWidget(rdo_DirYoko);
  cmd_Ok = new QPushButton(QStringLiteral("設定(&S)"), this);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);

  auto* recRow = new QHBoxLayout;
  recRow->addWidget(new QLabel(QStringLiteral("レコード相対位置"), this));
  recRow->addWidget(txt_RecRow);
  recRow->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(lst_Main, 1);
  outer->addWidget(chk_Label);
  outer->addLayout(recRow);
  outer->addWidget(direction);
  outer->addLayout(buttons);
  resize(260, 380);

  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  // A double-click places the current selection exactly as the set button does.
  connect(lst_Main, &QListWidget::itemDoubleClicked, this, [this] { lst_MainDblClick(); });
}

// The list shows field names only when the data sheet exists and has a field row; otherwise each
// reference uses the item's position plus one instead of its text, and the title box is cleared
// and disabled because there is no name to write.
void TfrmCardFieldSel::Setup(int column, int row, CMyDB* data, CMyDB* card) {
  m_column = column;
  m_row = row;
  m_card = card;
  m_byName = data && data->GetFieldRow() >= 0;
  lst_Main->clear();
  lst_Main->addItems(field_items::List(data, m_byName));
  if (!m_byName) {
    chk_Label->setChecked(false);
    chk_Label->setEnabled(false);
  }
}

void TfrmCardFieldSel::cmd_OkClick() {
  bool number = false;
  int n = txt_RecRow->text().toInt(&number);
  if (!number) n = 0;
  const bool down = rdo_DirTate->isChecked();
  // A checked title box counts only when the list holds field names.
  const bool label = m_byName && chk_Label->isChecked();
  int column = m_column, row = m_row, placed = 0;
  bool refused = false;
  for (int i = 0; i < lst_Main->count() && m_card; ++i) {
    if (!lst_Main->item(i)->isSelected()) continue;
    const QString name = m_byName ? lst_Main->item(i)->text() : QString::number(i + 1);
    // For the field "価格" with offset 2 this gives "${価格,2}", and with offset 0 it gives "${価格}";
    // any nonzero offset, negative too, is written.
    const QString ref = n != 0 ? QStringLiteral("${%1,%2}").arg(name).arg(n) : QStringLiteral("${%1}").arg(name);
    int result = 0;
    if (label) {
      // With titles, the name goes in the current cell and the reference goes beside it: vertical
      // puts it one column to the right and the next field one row down, horizontal puts it one
      // row below and the next field one column to the right. From (3,5) going down, the cells are
      // (3,5) and (4,5), then (3,6) and (4,6).
      result = m_card->SetCellText(column, row, name.toStdU16String().c_str(), 0);
      if (result >= 0) {
        result = m_card->SetCellText(down ? column + 1 : column, down ? row : row + 1,
                                     ref.toStdU16String().c_str(), 0);
      }
    } else {
      result = m_card->SetCellText(column, row, ref.toStdU16String().c_str(), 0);
    }
    // A cell the sheet refuses ends the placing; what was placed stays and is shown.
    if (result < 0) {
      CMyDB::ShowStoreError(result);
      refused = true;
      break;
    }
    ++placed;
    if (down) ++row;
    else ++column;
  }
  // After a refusal the store error has already been shown, so no second message appears; with no
  // selection or no card sheet, the user is asked to choose. In both cases the dialog stays open.
  if (placed == 0) {
    if (!refused) plat::ShowMessage(u"選択してください。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  // This is reached even when a later cell was refused, provided at least one field was placed, so
  // the caller sees 1 and the placed cells remain.
  m_result = 1;
  accept();
}

void TfrmCardFieldSel::cmd_CancelClick() {
  m_result = 0;
  reject();
}
