// TfrmPreview: set-up, page layout, the commands and closing.
#include "objects/preview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "objects/core/obj_math.h"
#include "objects/obj_syori.h"
#include "objects/page_setup.h"
#include "objects/preview_pane.h"
#include "objects/print.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

namespace {
// Pixel thickness of the top and left strips that hold the margin handles. The corner spacer has
// the same size so the strips line up with the page.
constexpr int kStrip = 17;

// Shrinks second, then first (never below 0) until inside pixels are left of the paper.
void BoundPair(int paper, int inside, int* first, int* second) {
  // Example: paper 1000, inside 20, first 990, second 20. The excess is 1010 - 980 = 30, so second
  // drops to 0 and first to 980, leaving exactly 20. If paper is smaller than inside, both become
  // 0.
  int excess = *first + *second - std::max(0, paper - inside);
  if (excess <= 0) return;
  int cut = std::min(excess, *second);
  *second -= cut;
  *first = std::max(0, *first - (excess - cut));
}

void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }
}  // namespace

// Made on the first call without an owner widget and returned on every later call. It starts at
// page 1.
CMyPrint* TfrmPreview::Printer() {
  static CMyPrint* printer = nullptr;
  if (!printer) {
    printer = new CMyPrint(nullptr);
    printer->SetInitialPage(1);
  }
  return printer;
}

TfrmPreview::TfrmPreview(QWidget* owner, CMyGlobal* options) : QDialog(owner), m_options(options) {
  setWindowTitle(QStringLiteral("プレビュー"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Ensures the printer exists before LoadDefaultPrinter at the end of the constructor.
  Printer();
  auto* top = new QHBoxLayout;
  top->addWidget(cmd_Prev = new QPushButton(QStringLiteral("前"), this));
  top->addWidget(cmd_Next = new QPushButton(QStringLiteral("次"), this));
  top->addWidget(cmd_Print = new QPushButton(QStringLiteral("印刷"), this));
  top->addWidget(cmd_PrintSet = new QPushButton(QStringLiteral("プリンタ設定..."), this));
  top->addWidget(cmd_PageSet = new QPushButton(QStringLiteral("ページ設定..."), this));
  top->addWidget(cmd_Close = new QPushButton(QStringLiteral("閉じる"), this));
  top->addWidget(chk_ScrFit = new QCheckBox(QStringLiteral("用紙を画面に合わす"), this));
  top->addWidget(chk_MarginLine = new QCheckBox(QStringLiteral("余白線表示"), this));
  top->addStretch();
  chk_ScrFit->setChecked(true);
  chk_MarginLine->setChecked(true);
  // Turning off autoDefault keeps any of these buttons from becoming the one Enter presses.
  for (QPushButton* b : {cmd_Prev, cmd_Next, cmd_Print, cmd_PrintSet, cmd_PageSet, cmd_Close}) b->setAutoDefault(false);

  // Each strip reports only the coordinate along its own axis. Strip 0 is the top strip and 1 the
  // left, as StripMouse expects.
  pai_ChgSizeTop = new PreviewPane(this, [this](QPainter& p) { PaintTopStrip(p); },
                                   [this](int what, int x, int) { StripMouse(0, what, x); });
  pai_ChgSizeLeft = new PreviewPane(this, [this](QPainter& p) { PaintLeftStrip(p); },
                                    [this](int what, int, int y) { StripMouse(1, what, y); });
  pai_Page = new PreviewPane(this, [this](QPainter& p) { PaintPage(p); },
                             [this](int what, int x, int y) { PageMouse(what, x, y); });
  pai_ChgSizeTop->setFixedHeight(kStrip);
  pai_ChgSizeLeft->setFixedWidth(kStrip);
  pai_ChgSizeTop->setMouseTracking(true);
  pai_ChgSizeLeft->setMouseTracking(true);
  scr_Right = new QScrollBar(Qt::Vertical, this);
  scr_Bottom = new QScrollBar(Qt::Horizontal, this);
  StatusBar1 = new QLabel(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  grid->addItem(new QSpacerItem(kStrip, kStrip), 0, 0);
  grid->addWidget(pai_ChgSizeTop, 0, 1);
  grid->addWidget(pai_ChgSizeLeft, 1, 0);
  grid->addWidget(pai_Page, 1, 1);
  grid->addWidget(scr_Right, 1, 2);
  grid->addWidget(scr_Bottom, 2, 0, 1, 2);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addLayout(top);
  all->addLayout(grid, 1);
  all->addWidget(StatusBar1);

  connect(cmd_Prev, &QPushButton::clicked, this, [this] { cmd_PrevClick(); });
  connect(cmd_Next, &QPushButton::clicked, this, [this] { cmd_NextClick(); });
  connect(cmd_Print, &QPushButton::clicked, this, [this] { cmd_PrintClick(); });
  connect(cmd_PrintSet, &QPushButton::clicked, this, [this] { cmd_PrintSetClick(); });
  connect(cmd_PageSet, &QPushButton::clicked, this, [this] { cmd_PageSetClick(); });
  connect(cmd_Close, &QPushButton::clicked, this, [this] { close(); });
  connect(chk_ScrFit, &QCheckBox::clicked, this, [this] { chk_ScrFitClick(); });
  connect(chk_MarginLine, &QCheckBox::clicked, this, [this] { chk_MarginLineClick(); });
  for (QScrollBar* bar : {scr_Right, scr_Bottom})
    connect(bar, &QScrollBar::valueChanged, this, [this] { RepaintAll(); });

  setMinimumSize(500, 400);
  resize(800, 600);
  // Form index 1 selects this window's entry in the options: maximized, or else the stored
  // rectangle.
  if (m_options) {
    if (m_options->GetWinMax(1)) {
      setWindowState(Qt::WindowMaximized);
    } else {
      m_options->ApplyFormRect(1, [this](int32_t l, int32_t t, int32_t w, int32_t h) { setGeometry(l, t, w, h); });
    }
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, 96 DPI is assumed. The factors are screen pixels per 1/100 mm, so 96 DPI
  // gives 96/2540 ≈ 0.0378. A non-positive DPI becomes 1 so the factors stay positive.
  double dpiX = screen ? screen->logicalDotsPerInchX() : 96, dpiY = screen ? screen->logicalDotsPerInchY() : 96;
  m_unitsX = (dpiX > 0 ? dpiX : 1) / 2540.0;
  m_unitsY = (dpiY > 0 ? dpiY : 1) / 2540.0;
  Printer()->LoadDefaultPrinter(this, true);
}

// The destructor, closeEvent and done all call FormClose. Its m_closed guard makes only the first
// call take effect.
TfrmPreview::~TfrmPreview() { FormClose(); }

// Fixes one moment for the date and time tokens, as a date, a long time and a short time.
void TfrmPreview::PrepareDateTokens() {
  QDateTime now = QDateTime::currentDateTime();
  m_date = now.toString(QStringLiteral("yyyy/MM/dd")).toStdU16String();
  m_time = now.toString(QStringLiteral("hh:mm:ss")).toStdU16String();
  m_timeShort = now.toString(QStringLiteral("hh:mm")).toStdU16String();
}

SheetInfo* TfrmPreview::Sheet() const {
  return mainwin_core::SheetAt(m_sheets, m_sheetIndex);
}

// Refuses a missing list, an index out of range or an item too short for a SheetInfo, and then
// keeps the previous sheet. A stored scale of 0 reads as 100 %. A printerNo of 0 means the default
// printer; any other value means the numbered entry in printers.
void TfrmPreview::SetSheet(int index, CMyLine* sheets, CMyLine* printers) {
  if (!sheets || index < 0 || index >= sheets->GetCount() || sheets->GetLineLen(index) < int(sizeof(SheetInfo)))
    return;
  m_sheetIndex = index;
  m_sheets = sheets;
  m_printers = printers;
  const SheetPrintSettings& p = Sheet()->print;
  m_printScale = p.scale == 0 ? 1.0 : p.scale / 100.0;
  for (int i = 0; i < 4; ++i) m_marginUnits[i] = p.margins[i];
  if (p.printerNo != 0) {
    Printer()->LoadFromList(p.printerNo, printers);
  } else {
    Printer()->LoadDefaultPrinter(this, false);
  }
}

// Margins in 1/100 mm are scaled by the unit factors and truncated. Header and footer heights add
// to the top and bottom only when their band is on, and negative heights count as 0. For example,
// a 1500 top margin plus a 1000 header at 0.0378 gives Trunc(94.5) = 94.
void TfrmPreview::GetCellAreaMargins(double unitsY, double unitsX, int paperWidth, int paperHeight, double yScale,
                                     int* l, int* t, int* r, int* b) const {
  const SheetInfo* s = Sheet();
  int header = s && s->print.headerOn ? s->print.headerHeight : 0;
  int footer = s && s->print.footerOn ? s->print.footerHeight : 0;
  *l = Trunc(m_marginUnits[0] * unitsX);
  *r = Trunc(m_marginUnits[2] * unitsX);
  *t = Trunc((double(m_marginUnits[1]) + std::max(0, header)) * unitsY);
  *b = Trunc((double(m_marginUnits[3]) + std::max(0, footer)) * unitsY);
  // Margins and bands so wide that no row fits would give pages with nothing on them: the
  // bottom, then the top gives way until one default row (at the print scale) fits, and at least
  // a pixel of width stays.
  CMyDB* db = m_prn.GetDB();
  // The default row height times the print scale, rounded up and at least 1. With no database it
  // is 1 pixel.
  int row = std::max(1, int(std::ceil((db ? db->GetDefaultRowHeight() : 1) * yScale)));
  BoundPair(paperHeight, row, t, b);
  BoundPair(paperWidth, 1, l, r);
}

// Rebuilds the pixel margins and the renderer's page for the current paper and scale, then
// recounts the pages. With keepPage false the view returns to page 1; either way the page is
// clamped to the new count.
void TfrmPreview::Layout(bool keepPage) {
  m_marginPixels[0] = Trunc(m_marginUnits[0] * m_unitsX);
  m_marginPixels[2] = Trunc(m_marginUnits[2] * m_unitsX);
  m_marginPixels[1] = Trunc(m_marginUnits[1] * m_unitsY);
  m_marginPixels[3] = Trunc(m_marginUnits[3] * m_unitsY);
  int l, t, r, b;
  GetCellAreaMargins(m_unitsY, m_unitsX, m_width, m_height, m_printScale, &l, &t, &r, &b);
  m_prn.SetPage(nullptr, nullptr, m_width, m_height, l, t, r, b, m_printScale, m_printScale);
  const SheetInfo* s = Sheet();
  if (s) m_prn.SetTitleRows(s->print.repeatFirst, s->print.repeatLast);
  CountAllPages();
  if (!keepPage) m_page = 1;
  if (m_page > m_pageCount) m_page = m_pageCount;
}

// cards = ceil(records / records per card): 7 records at 3 per card give (7 - 1) / 3 + 1 = 3. The
// product is taken in 64 bits and clamped to 1..INT32_MAX, so there is always at least one page.
void TfrmPreview::CountAllPages() {
  m_across = m_prn.CountColumnBands();
  m_down = m_prn.CountRowPages();
  int cards = (m_recordCount - 1) / m_recordsPerCard + 1;
  int64_t count = int64_t(m_across) * m_down * cards;
  m_pageCount = int(std::clamp<int64_t>(count, 1, INT32_MAX));
}

void TfrmPreview::PreparePages(CMyDB* sheet, CMyObjSyori* objects, int cardPagingOff) {
  // Starts from A4 in 1/100 mm unless GetPaperSize reports another size.
  int w = 21000, h = 29700;
  Printer()->GetPaperSize(&w, &h);
  m_width = Trunc(w * m_unitsX);
  m_height = Trunc(h * m_unitsY);
  // The old canvas is released before its image is replaced, and a new one is made on the new
  // image.
  m_canvas.reset();
  m_image = plat::MakeBackBuffer(std::max(1, m_width), std::max(1, m_height));
  // When the page-sized buffer cannot be made, a screen-sized image is used after the warning.
  if (m_image.isNull()) {
    Warn(u"用紙の作成に失敗しました。");
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize size = screen ? screen->size() : QSize(800, 600);
    m_width = size.width(), m_height = size.height();
    m_image = plat::MakeBackBuffer(m_width, m_height);
  }
  m_canvas = std::make_unique<plat::Canvas>(m_image);
  m_marginPixels[0] = Trunc(m_marginUnits[0] * m_unitsX);
  int l, t, r, b;
  GetCellAreaMargins(m_unitsY, m_unitsX, m_width, m_height, m_printScale, &l, &t, &r, &b);
  m_prn.SetPage(sheet, objects, m_width, m_height, l, t, r, b, m_printScale, m_printScale);
  // Card paging needs a card-mode sheet and cardPagingOff 0. The top record is noted so FormClose
  // can restore it. A null sheet, as passed from cmd_PrintSetClick, keeps the previous card
  // settings.
  if (sheet) {
    m_cardPaging = sheet->IsCardMode() && cardPagingOff == 0;
    if (m_cardPaging) {
      m_recordsPerCard = std::max(1, sheet->GetRecordsPerCard());
      m_recordCount = std::max(1, sheet->GetCardRecordCount());
      m_cardTopAtOpen = sheet->GetCardTopRecord();
    } else {
      m_recordsPerCard = m_recordCount = 1;
    }
  }
  Layout(false);
  // Box states from the options take over, and the handler runs only when one differs. The
  // margin-line flag is set directly because the page is drawn afterwards anyway.
  if (m_options) {
    if (chk_MarginLine->isChecked() != m_options->GetPrnMarginLine()) {
      chk_MarginLine->setChecked(m_options->GetPrnMarginLine());
      m_marginLines = chk_MarginLine->isChecked();
    }
    if (chk_ScrFit->isChecked() != m_options->GetPrnScrFit()) {
      chk_ScrFit->setChecked(m_options->GetPrnScrFit());
      chk_ScrFitClick();
    }
  }
  if (chk_ScrFit->isChecked()) FitToWindow();
  UpdateStatus();
  ShowCurrentPage();
  SetScrollRanges();
  RepaintAll();
}

void TfrmPreview::ShowCurrentPage() {
  // Font factor 1 with the screen's vertical units, drawn on the page image at screen resolution.
  if (m_canvas) DrawPage(*m_canvas, m_page, 1.0, m_unitsY, true);
}

void TfrmPreview::Relayout() {
  // Does nothing until PreparePages has made a canvas. It keeps the current page, clamped to the
  // new count.
  if (!m_canvas) return;
  Layout(true);
  ShowCurrentPage();
  UpdateStatus();
  SetScrollRanges();
  RepaintAll();
}

void TfrmPreview::UpdateStatus() {
  StatusBar1->setText(QString::asprintf("ページ：%d/%d - 横:%d 縦:%d", m_page, m_pageCount, m_across, m_down));
  // Each button is enabled only when a page exists in its direction.
  cmd_Prev->setEnabled(m_pageCount > 1 && m_page > 1);
  cmd_Next->setEnabled(m_pageCount > 1 && m_page < m_pageCount);
}

void TfrmPreview::cmd_PrevClick() {
  if (m_page <= 1) return;
  --m_page;
  ShowCurrentPage();
  UpdateStatus();
  RepaintAll();
}

void TfrmPreview::cmd_NextClick() {
  if (m_page >= m_pageCount) return;
  ++m_page;
  ShowCurrentPage();
  UpdateStatus();
  RepaintAll();
}

void TfrmPreview::chk_MarginLineClick() {
  m_marginLines = chk_MarginLine->isChecked();
  Relayout();
}

void TfrmPreview::cmd_PrintClick() {
  PrintPages(m_printScale);
  // When the sheet check fails, the preview stops before the renderer is set back to the page
  // image.
  if (m_sheetCheck && !m_sheetCheck()) {
    Warn(u"DB情報の取得に失敗");
    return;
  }
  // The renderer goes back to the page image.
  int l, t, r, b;
  GetCellAreaMargins(m_unitsY, m_unitsX, m_width, m_height, m_printScale, &l, &t, &r, &b);
  m_prn.SetPage(nullptr, nullptr, m_width, m_height, l, t, r, b, m_printScale, m_printScale);
  Relayout();
}

void TfrmPreview::SavePrinterSetting() {
  SheetInfo* s = Sheet();
  if (!s) return;
  // A positive returned number becomes the sheet's printerNo; otherwise the old number stays.
  int n = Printer()->SaveToList(s->print.printerNo, m_printers);
  if (n > 0) s->print.printerNo = n;
}

void TfrmPreview::cmd_PrintSetClick() {
  // A cancelled printer dialog changes nothing. Otherwise the paper may have changed, so the page
  // image is rebuilt with null sheet and objects, and the view returns to the top-left.
  if (!Printer()->PrinterSetup(this, 1)) return;
  SavePrinterSetting();
  PreparePages(nullptr, nullptr, 1);
  m_changed = 1;
  scr_Right->setValue(0);
  scr_Bottom->setValue(0);
  SetScrollRanges();
  RepaintAll();
}

void TfrmPreview::cmd_PageSetClick() {
  SheetInfo* s = Sheet();
  if (!s) {
    Warn(u"シート情報が存在しません。");
    return;
  }
  TfrmPrintOption dialog(this);
  // The vertical factor lets the dialog turn a font's pixel height into 1/100 mm.
  dialog.SetPixelsPerUnit(m_unitsY);
  dialog.LoadFrom(s->print);
  CMyPrint::RunDialog(dialog);
  // Only Ok (result 1) writes settings back. The new scale reaches the renderer before Relayout
  // recounts the pages.
  if (dialog.GetResult() == 0) return;
  dialog.StoreTo(&s->print);
  m_printScale = s->print.scale / 100.0;
  m_prn.SetScale(m_printScale, m_printScale);
  m_changed = 1;
  Relayout();
}

void TfrmPreview::StoreSettings() {
  SheetInfo* s = Sheet();
  if (!s) return;
  // The scale goes back as a percentage (0.75 becomes 75), and 0 becomes 100.
  s->print.scale = int(std::lround(m_printScale * 100));
  if (s->print.scale == 0) s->print.scale = 100;
  for (int i = 0; i < 4; ++i) s->print.margins[i] = m_marginUnits[i];
}

// The first call saves the sheet settings, the check boxes and the window state. It then restores
// the card sheet's top record and frees the page image.
void TfrmPreview::FormClose() {
  if (m_closed) return;
  m_closed = true;
  StoreSettings();
  if (m_options) {
    m_options->SetPrnScrFit(chk_ScrFit->isChecked());
    m_options->SetPrnMarginLine(chk_MarginLine->isChecked());
    // A maximized window sets only the flag, a normal one saves its rectangle, and a minimized one
    // saves neither.
    if (isMaximized()) {
      m_options->SetWinMax(1, true);
    } else if (!isMinimized()) {
      m_options->SetFormRect(1, x(), y(), width(), height());
    }
  }
  if (m_cardPaging && m_prn.GetDB()) m_prn.GetDB()->SetCardTopRecord(m_cardTopAtOpen);
  m_canvas.reset();
  m_image = QImage();
}

void TfrmPreview::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

// Settings are saved however the dialog ends, whether through done, closing or destruction.
void TfrmPreview::done(int result) {
  FormClose();
  QDialog::done(result);
}
