/*
 * Lists the .mkp files of the program's data folder by the titles read from them and previews the
 * chosen one. Selecting a row loads that file into a CMyPathData, which PreviewBox paints into a
 * back buffer through pai_ToolPaint. m_files holds the file names row for row with the list. Ok
 * keeps the full path and sets m_nResult to 1, Cancel sets it to 0. When the dialog finishes,
 * FormClose drops the preview and the names, while m_filePath stays readable.
 */
#include "objects/sel_kigo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/paths.h"
#include "objects/core/obj_texts.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace {
// Preview grid: 16 x 16 shapes, 4 a row at a pitch of 20 from (2, 2), at most 20 rows.
constexpr int kCell = 16, kPitch = 20, kPerRow = 4, kRows = 20, kOrigin = 2;

class PreviewBox : public QWidget {
 public:
  explicit PreviewBox(TfrmSelKigo* owner) : QWidget(owner), m_owner(owner) {
    // 2 * 2 + 20 * 4 gives 84 wide, 2 * 2 + 20 * 20 gives 404 high.
    setFixedSize(kOrigin * 2 + kPitch * kPerRow, kOrigin * 2 + kPitch * kRows);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QImage image = plat::MakeBackBuffer(width(), height());
    // With no preview loaded, the buffer is drawn as made.
    m_owner->pai_ToolPaint(image);
    QPainter(this).drawImage(0, 0, image);
  }

 private:
  TfrmSelKigo* m_owner;
};

bool EndsWithMkp(const std::u16string& name) { return plat::StrICmpAscii(GetExtPart(name), u"mkp") == 0; }
}  // namespace

TfrmSelKigo::TfrmSelKigo(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"記号選択"));
  lbl_Sample = new QLabel(plat::ToQString(u"サンプル"), this);
  pai_Tool = new PreviewBox(this);
  lbl_Select = new QLabel(plat::ToQString(u"選択"), this);
  lst_Select = new QListWidget(this);
  cmd_Ok = new QPushButton(plat::ToQString(u"Ok(&O)"), this);
  cmd_Cancel = new QPushButton(plat::ToQString(u"キャンセル(&C)"), this);

  auto* left = new QVBoxLayout;
  left->addWidget(lbl_Sample);
  left->addWidget(pai_Tool);
  auto* right = new QVBoxLayout;
  right->addWidget(lbl_Select);
  right->addWidget(lst_Select);
  auto* frame = new QHBoxLayout;
  frame->addLayout(left);
  frame->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(frame);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border

  // itemClicked reloads a row clicked again, which does not change the current row.
  connect(lst_Select, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
  connect(lst_Select, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmSelKigo::cmd_OkClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TfrmSelKigo::cmd_CancelClick);
  connect(this, &QDialog::finished, this, [this] { FormClose(); });
  // Runs last, because FillList fills lst_Select, which must exist by then.
  FormCreate();
}

TfrmSelKigo::~TfrmSelKigo() = default;

void TfrmSelKigo::FormCreate() {
  m_nResult = 0;
  m_preview = std::make_unique<CMyPathData>();
  FillList();
}

void TfrmSelKigo::FillList() {
  m_files.clear();
  lst_Select->clear();
  std::u16string folder = plat::ProgramFolder() + u"data/";
  for (const std::u16string& name : plat::ListFolder(folder)) {
    // Names too long and files whose title cannot be read are skipped in both lists, so a row's
    // index is its file's index.
    if (!EndsWithMkp(name) || name.size() > size_t(objlimits::kMkpFileNameChars)) continue;
    std::u16string title;
    if (!ReadTitle(folder + name, title)) continue;
    m_files.push_back(name);
    lst_Select->addItem(plat::ToQString(title));
  }
}

void TfrmSelKigo::ShowSelected() {
  int row = lst_Select->currentRow();
  // The row is -1 with nothing chosen; after FormClose the preview is null.
  if (row < 0 || row >= int(m_files.size()) || !m_preview) return;
  m_preview->Load(plat::ProgramFolder() + u"data/" + m_files[size_t(row)]);
  pai_Tool->update();
}

void TfrmSelKigo::pai_ToolPaint(QImage& image) {
  if (!m_preview) return;
  plat::Canvas dc(image);
  int count = m_preview->GetCount();
  // At most 4 * 20 = 80 shapes; shape 5 sits at column 1, row 1, at (22, 22).
  for (int i = 0; i < count && i < kPerRow * kRows; ++i)
    m_preview->Draw(dc, i, kOrigin + (i % kPerRow) * kPitch, kOrigin + (i / kPerRow) * kPitch, kCell, kCell);
}

void TfrmSelKigo::cmd_OkClick() {
  int row = lst_Select->currentRow();
  // With nothing chosen, a warning is shown and the dialog stays open.
  if (row < 0 || row >= int(m_files.size())) {
    plat::ShowMessage(objmsg::kChooseOne, plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  m_filePath = plat::ProgramFolder() + u"data/" + m_files[size_t(row)];
  m_nResult = 1;
  accept();
}

void TfrmSelKigo::cmd_CancelClick() {
  m_nResult = 0;
  reject();
}

void TfrmSelKigo::FormClose() {
  m_preview.reset();
  m_files.clear();
}
