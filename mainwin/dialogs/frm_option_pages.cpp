// The options dialog's pages: their controls, labels and the signals that mark a sheet page as
// touched.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>

#include "mainwin/dialogs/frm_option.h"

namespace {

// Every label goes through here because the literals in this file are UTF-8.
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Items are added in order, and that index is what the handlers and the window use: for example,
// index 0 of cbo_KougoLine is "なし".
QComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items) {
  auto* c = new QComboBox(parent);
  for (const char* item : items) c->addItem(T(item));
  return c;
}

// Only the typed length is limited (three characters for the 0-100 fields), and the width is fixed
// at 60 pixels unless given.
QLineEdit* Field(QWidget* parent, int maxLength, int width = 60) {
  auto* f = new QLineEdit(parent);
  f->setMaxLength(maxLength);
  f->setFixedWidth(width);
  return f;
}

// The object list: rows of 25 pixels the dialog paints and answers clicks on.
class ObjectListBox : public QWidget {
 public:
  // Six rows of 25 pixels plus 2 give a height of 152 and a width of 256. The owner paints these
  // rows and keeps all of the list's state.
  ObjectListBox(TfrmOption* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
    setFixedSize(256, TfrmOption::kObjKinds * TfrmOption::kObjRowHeight + 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_owner->PaintObjectList(p);
  }
  // A press only stores the position; the release then selects the row at that stored position.
  void mousePressEvent(QMouseEvent* e) override {
    m_owner->pai_ObjCrMouseDown(int(e->position().x()), int(e->position().y()));
  }
  void mouseReleaseEvent(QMouseEvent*) override { m_owner->pai_ObjCrClick(); }
  // Qt delivers press, release, double-click and release, so a double click also selects the row.
  // The position is stored again before the double-click handler so that it tests this click's x.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    m_owner->pai_ObjCrMouseDown(int(e->position().x()), int(e->position().y()));
    m_owner->pai_ObjCrDblClick();
  }

 private:
  TfrmOption* m_owner;
};

// The band colour sample: a panel that answers a click.
class ClickPanel : public QLabel {
 public:
  ClickPanel(std::function<void()> onClick, QWidget* parent) : QLabel(parent), m_onClick(std::move(onClick)) {}

 protected:
  // Any mouse button starts the handler on press.
  void mousePressEvent(QMouseEvent*) override { m_onClick(); }

 private:
  std::function<void()> m_onClick;
};

}  // namespace

QWidget* TfrmOption::BuildBasicPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  // Puts a label in column 0 and the field, with an optional trailing note, in column 1, then
  // advances row. row is captured by reference, so rows added directly must advance it too.
  auto line = [&](const char* label, QWidget* field, const char* after = nullptr) {
    grid->addWidget(new QLabel(T(label), page), row, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(field);
    if (after) h->addWidget(new QLabel(T(after), page));
    h->addStretch();
    grid->addLayout(h, row++, 1);
  };
  cbo_GridSize = Combo(page, {"(なし)", "4", "6", "8", "10", "12", "14", "16"});
  line("グリッドサイズ", cbo_GridSize);
  txt_UndoSize = Field(page, 5);
  line("UNDOサイズ", txt_UndoSize, "KByte(次回起動時に反映）");
  txt_FitWidthMargin = Field(page, 3);
  line("列幅の自動調整余白(0-100)", txt_FitWidthMargin);
  txt_FitHeightMargin = Field(page, 3);
  line("行高さの自動調整余白(0-100)", txt_FitHeightMargin);
  cbo_PrnKind = Combo(page, {"独自印刷ダイアログ(22H2対応)", "共通印刷ダイアログ", "印刷ダイアログなし"});
  line("印刷方法", cbo_PrnKind);
  cbo_SimpleCalOn = Combo(page, {"OFF", "ON"});
  line("簡易集計", cbo_SimpleCalOn);
  cbo_DblFormatDig = Combo(page, {"０桁", "１桁", "２桁", "３桁", "４桁", "５桁"});
  line("集計時有効小数点桁数", cbo_DblFormatDig);

  chk_BkFileOn = new QCheckBox(T("自動バックアップファイル機能を使用する"), page);
  // Spans both columns, so row is advanced here by hand.
  grid->addWidget(chk_BkFileOn, row++, 0, 1, 2);
  txt_BkFileMax = Field(page, 3);
  line("保持数(10-200)", txt_BkFileMax);
  txt_BkFileOneMax = Field(page, 1);
  line("１ファイル保持数(1-9)", txt_BkFileOneMax);
  grid->addWidget(new QLabel(T("※保持したファイルはメニュー[ファイル]-[自動バックアップファイル読込]より読込めます。"), page),
                  row++, 0, 1, 2);

  chk_DefFont = new QCheckBox(T("初期フォント(次シート作成より有効)"), page);
  grid->addWidget(chk_DefFont, row++, 0, 1, 2);
  // Read-only and never passed to SetFieldEnabled: only cmd_DefFontClick writes its text.
  txt_DefFont = Field(page, 32, 200);
  txt_DefFont->setReadOnly(true);
  cmd_DefFont = new QPushButton(T("選択..."), page);
  auto* font = new QHBoxLayout;
  font->addWidget(txt_DefFont);
  font->addWidget(cmd_DefFont);
  font->addStretch();
  grid->addWidget(new QLabel(T("フォント名"), page), row, 0);
  grid->addLayout(font, row++, 1);

  // The interruption count is kept but not offered to the user.
  txt_MacLoopMax = Field(page, 8);
  // Still created so that the window can fill and read its value.
  txt_MacLoopMax->setVisible(false);
  grid->setRowStretch(row, 1);

  // clicked fires only on user clicks, not when the window calls setChecked. That is why FormShow
  // sets the backup enabling and the font button itself.
  connect(chk_BkFileOn, &QCheckBox::clicked, this, [this] { chk_BkFileOnClick(); });
  connect(chk_DefFont, &QCheckBox::clicked, this, [this] { chk_DefFontClick(); });
  connect(cmd_DefFont, &QPushButton::clicked, this, [this] { cmd_DefFontClick(); });
  return page;
}

QWidget* TfrmOption::BuildInOutPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* clip = new QGroupBox(T(" クリップボード操作 "), page);
  auto* cv = new QVBoxLayout(clip);
  chk_CpDblRetOnly = new QCheckBox(T("ダブルコーテーションでの囲みは改行のみ"), clip);
  chk_TabDblWarning =
      new QCheckBox(T("TAB区切テキストデータ貼付時、ダブルコーテーションを含む場合、警告メッセージを表示する"), clip);
  cv->addWidget(chk_CpDblRetOnly);
  cv->addWidget(chk_TabDblWarning);
  v->addWidget(clip);

  auto* io = new QGroupBox(T(" インポート・エクスポート "), page);
  auto* grid = new QGridLayout(io);
  int row = 0;
  chk_FileDblRetOnly = new QCheckBox(T("TAB区切のときダブルコーテーションでの囲みは改行のみ"), io);
  grid->addWidget(chk_FileDblRetOnly, row++, 0, 1, 3);
  grid->addWidget(new QLabel(T("インポート時の設定"), io), row++, 0, 1, 3);
  // The import combo has a leading auto-detect item, so the same encoding sits one index higher
  // here than in the export combo: UTF8 is 3 here and 2 below.
  cbo_ImpMoziCode = Combo(io, {"(自動判定)", "Shift-JIS", "UTF16", "UTF8"});
  grid->addWidget(new QLabel(T("文字コード"), io), row, 0);
  grid->addWidget(cbo_ImpMoziCode, row++, 1);
  grid->addWidget(new QLabel(T("エクスポート時の設定"), io), row++, 0, 1, 3);
  cbo_ImpExpMoziCode = Combo(io, {"Shift-JIS", "UTF16", "UTF8"});
  grid->addWidget(new QLabel(T("文字コード"), io), row, 0);
  grid->addWidget(cbo_ImpExpMoziCode, row++, 1);
  cbo_ExpRetKind = Combo(io, {"CR + LF", "CR", "LF"});
  grid->addWidget(new QLabel(T("改行"), io), row, 0);
  grid->addWidget(cbo_ExpRetKind, row++, 1);
  chk_ExpBom = new QCheckBox(T("UTF8,UTF16の場合、BOMを付ける"), io);
  grid->addWidget(chk_ExpBom, row++, 0, 1, 3);
  txt_XmlXRitu = Field(io, 4);
  txt_XmlYRitu = Field(io, 4);
  auto* ratio = new QHBoxLayout;
  ratio->addWidget(new QLabel(T("横"), io));
  ratio->addWidget(txt_XmlXRitu);
  ratio->addWidget(new QLabel(T("縦"), io));
  ratio->addWidget(txt_XmlYRitu);
  ratio->addStretch();
  grid->addWidget(new QLabel(T("XML縦横率(%)(50～150%)"), io), row, 0);
  grid->addLayout(ratio, row++, 1, 1, 2);
  v->addWidget(io);
  v->addStretch();
  return page;
}

QWidget* TfrmOption::BuildDesignPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  chk_FuncMarkOn = new QCheckBox(T("関数マークを表示する"), page);
  chk_CellRetView = new QCheckBox(T("改行マークを表示する"), page);
  v->addWidget(chk_FuncMarkOn);
  v->addWidget(chk_CellRetView);
  auto* grid = new QGridLayout;
  cbo_SelCurCrKind = Combo(page, {"薄い青", "濃いめの青", "黒"});
  cbo_FindCursor = Combo(page, {"なし", "太くする", "もっと太くする"});
  grid->addWidget(new QLabel(T("選択時のカーソル背景色"), page), 0, 0);
  grid->addWidget(cbo_SelCurCrKind, 0, 1);
  grid->addWidget(new QLabel(T("検索時のカーソルスタイル"), page), 1, 0);
  grid->addWidget(cbo_FindCursor, 1, 1);
  grid->setColumnStretch(2, 1);
  v->addLayout(grid);

  auto* objects = new QGroupBox(T("オブジェクト初期設定値"), page);
  auto* h = new QHBoxLayout(objects);
  // The list box gets this dialog as owner for painting and clicks, and the group box as parent.
  pai_ObjCr = new ObjectListBox(this, objects);
  h->addWidget(pai_ObjCr);
  auto* buttons = new QVBoxLayout;
  cmd_ObjIniPenCr = new QPushButton(T("ペン色変更..."), objects);
  cmd_ObjIniBackCr = new QPushButton(T("背景色変更..."), objects);
  // The item order thin, normal, thick matches width - 1.
  cbo_ObjIniPenKb = Combo(objects, {"細線", "普通", "太線"});
  cmd_ObjIniInit = new QPushButton(T("初期値に戻す"), objects);
  chk_ObjImgWaku = new QCheckBox(T("画像枠有無"), objects);
  buttons->addWidget(cmd_ObjIniPenCr);
  buttons->addWidget(cmd_ObjIniBackCr);
  buttons->addWidget(new QLabel(T("ペン太さ"), objects));
  buttons->addWidget(cbo_ObjIniPenKb);
  buttons->addWidget(cmd_ObjIniInit);
  buttons->addWidget(chk_ObjImgWaku);
  buttons->addStretch();
  h->addLayout(buttons);
  v->addWidget(objects);
  v->addStretch();

  connect(cmd_ObjIniPenCr, &QPushButton::clicked, this, [this] { cmd_ObjIniPenCrClick(); });
  connect(cmd_ObjIniBackCr, &QPushButton::clicked, this, [this] { cmd_ObjIniBackCrClick(); });
  // activated fires only on user choices, unlike the currentIndexChanged used on the sheet pages.
  connect(cbo_ObjIniPenKb, &QComboBox::activated, this, [this] { cbo_ObjIniPenKbChange(); });
  connect(cmd_ObjIniInit, &QPushButton::clicked, this, [this] { cmd_ObjIniInitClick(); });
  return page;
}

QWidget* TfrmOption::BuildSheetPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  grid->addWidget(new QLabel(T("　選択中のシートに対して設定します。"), page), row++, 0, 1, 4);
  chk_SheetCellOver = new QCheckBox(T("セル幅を超えて表示"), page);
  grid->addWidget(chk_SheetCellOver, row++, 0, 1, 4);
  cbo_SheetGridKind = Combo(page, {"標準", "なし", "薄い色"});
  grid->addWidget(new QLabel(T("グリッド種類"), page), row, 0);
  grid->addWidget(cbo_SheetGridKind, row++, 1);
  chk_LineCurUmu = new QCheckBox(T("カーソル横線の表示"), page);
  grid->addWidget(chk_LineCurUmu, row++, 0, 1, 4);
  cbo_LastLine = Combo(page, {"なし", "黒線", "黒点線", "緑色", "青色", "赤色"});
  grid->addWidget(new QLabel(T("最大行・最大列の線表示"), page), row, 0);
  grid->addWidget(cbo_LastLine, row++, 1);

  auto* band = new QGroupBox(T("交互に背景色を設定（※印字では反映されません。）"), page);
  auto* bg = new QGridLayout(band);
  cbo_KougoLine = Combo(band, {"なし", "１行", "２行", "３行", "４行", "５行", "６行"});
  bg->addWidget(new QLabel(T("行数"), band), 0, 0);
  bg->addWidget(cbo_KougoLine, 0, 1);
  // Seven items: indices 0 to 5 map to kBandColors, and index 6 (kBandItems) is the custom colour.
  cbo_KougoCR = Combo(band, {"デフォルト色(緑)", "薄緑", "黄色", "青色", "赤色", "灰色", "（カスタム）"});
  bg->addWidget(new QLabel(T("色"), band), 1, 0);
  bg->addWidget(cbo_KougoCR, 1, 1);
  // The panel calls pan_KougoCRClick on any press.
  pan_KougoCR = new ClickPanel([this] { pan_KougoCRClick(); }, band);
  pan_KougoCR->setText(T("色サンプル"));
  pan_KougoCR->setAlignment(Qt::AlignCenter);
  pan_KougoCR->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without auto-fill, the Window colour set by SetBandPanelColor would not be painted.
  pan_KougoCR->setAutoFillBackground(true);
  pan_KougoCR->setFixedSize(90, 24);
  bg->addWidget(pan_KougoCR, 1, 2);
  cbo_KougoStart = Combo(band, {"１行", "２行", "３行", "４行", "５行", "６行", "７行", "８行", "９行", "１０行",
                                "１１行", "１２行", "１３行", "１４行", "１５行"});
  bg->addWidget(new QLabel(T("開始行"), band), 2, 0);
  bg->addWidget(cbo_KougoStart, 2, 1);
  cbo_KougoColStart = Combo(band, {"１列", "２列", "３列", "４列", "５列", "６列"});
  bg->addWidget(new QLabel(T("開始列"), band), 3, 0);
  bg->addWidget(cbo_KougoColStart, 3, 1);
  bg->addWidget(new QLabel(T("※白色からの開始位置"), band), 4, 0, 1, 3);
  bg->setColumnStretch(3, 1);
  grid->addWidget(band, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);

  // currentIndexChanged also fires when the window sets the index, so the band enabling follows
  // filled values. cbo_KougoCRChange guards itself with m_quiet.
  connect(cbo_KougoLine, &QComboBox::currentIndexChanged, this, [this] { cbo_KougoLineChange(); });
  connect(cbo_KougoCR, &QComboBox::currentIndexChanged, this, [this] { cbo_KougoCRChange(); });
  return page;
}

QWidget* TfrmOption::BuildRecordPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  grid->addWidget(new QLabel(T("　選択中のシートに対して設定します。"), page), row++, 0, 1, 3);
  chk_RecTg = new QCheckBox(T("レコード定義を設定する"), page);
  grid->addWidget(chk_RecTg, row++, 0, 1, 3);
  txt_TgRecGyo = Field(page, 2);
  grid->addWidget(new QLabel(T("１レコードあたりの行数(1-99)"), page), row, 0);
  grid->addWidget(txt_TgRecGyo, row++, 1);
  // Item 0 means no field row; UpdateRecordEnabling then shows the start-row line.
  cbo_TgField = Combo(page, {"定義しない", "1行目", "2行目", "3行目", "4行目", "5行目", "6行目", "7行目", "8行目",
                             "9行目"});
  grid->addWidget(new QLabel(T("何行目をフィールドと定義する？"), page), row, 0);
  grid->addWidget(cbo_TgField, row++, 1);
  lbl_TgDataTopRow = new QLabel(T("フィールド定義しない場合のレコード開始行(1-99)"), page);
  txt_TgDataTopRow = Field(page, 2);
  grid->addWidget(lbl_TgDataTopRow, row, 0);
  grid->addWidget(txt_TgDataTopRow, row++, 1);
  chk_TgAutoCp = new QCheckBox(T("最終行自動コピー"), page);
  grid->addWidget(chk_TgAutoCp, row++, 0, 1, 3);
  // Left empty here for the window to fill; index 0 counts as no card sheet.
  cbo_FromCard = new QComboBox(page);
  cbo_FromCard->setMinimumWidth(200);
  grid->addWidget(new QLabel(T("カード連携先シート"), page), row, 0);
  grid->addWidget(cbo_FromCard, row, 1);
  grid->addWidget(new QLabel(T("（連携先はレコード定義してあること）"), page), row++, 2);
  chk_LinkCardOn = new QCheckBox(T("カードモード時、連携先データをリスト表示する"), page);
  grid->addWidget(chk_LinkCardOn, row++, 0, 1, 3);
  txt_LinkCardCol = Field(page, 2);
  grid->addWidget(new QLabel(T("リスト表示する列(1-99)"), page), row, 0);
  grid->addWidget(txt_LinkCardCol, row++, 1);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);

  // toggled also fires on setChecked, so the record enabling follows the values the window fills
  // in.
  connect(chk_RecTg, &QCheckBox::toggled, this, [this] { chk_RecTgClick(); });
  connect(cbo_TgField, &QComboBox::currentIndexChanged, this, [this] { cbo_TgFieldChange(); });
  connect(cbo_FromCard, &QComboBox::currentIndexChanged, this, [this] { cbo_FromCardChange(); });
  connect(chk_LinkCardOn, &QCheckBox::toggled, this, [this] { chk_LinkCardOnClick(); });
  return page;
}

void TfrmOption::ConnectMarks() {
  // Every control of a sheet page marks that page as touched; the window then stores the sheet's
  // settings and marks the book modified.
  auto view = [this] {
    // m_quiet is checked when the signal fires, not when it is connected, so filling before
    // FormShow leaves both marks false.
    if (!m_quiet) m_viewMark = true;
  };
  auto record = [this] {
    if (!m_quiet) m_recordMark = true;
  };
  for (QCheckBox* c : {chk_SheetCellOver, chk_LineCurUmu}) connect(c, &QCheckBox::toggled, this, view);
  // cbo_KougoCR also reaches here, but pan_KougoCRClick blocks its signals and sets the mark
  // itself.
  for (QComboBox* c : {cbo_SheetGridKind, cbo_LastLine, cbo_KougoLine, cbo_KougoCR, cbo_KougoStart, cbo_KougoColStart})
    connect(c, &QComboBox::currentIndexChanged, this, view);
  for (QCheckBox* c : {chk_RecTg, chk_TgAutoCp, chk_LinkCardOn}) connect(c, &QCheckBox::toggled, this, record);
  for (QComboBox* c : {cbo_TgField, cbo_FromCard}) connect(c, &QComboBox::currentIndexChanged, this, record);
  // textChanged fires on setText too. The reset to 1 in cbo_TgFieldChange happens only when not
  // quiet, so it marks the record page as the user's change.
  for (QLineEdit* f : {txt_TgRecGyo, txt_TgDataTopRow, txt_LinkCardCol}) connect(f, &QLineEdit::textChanged, this, record);
}
