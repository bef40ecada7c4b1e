// CMyBitmap: drawing through the canvas and pictures from the system clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "objects/core/bitmap.h"
#include "objects/core/obj_texts.h"
#include "objects/dib_image.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

void CMyBitmap::Draw(plat::Canvas& dc, int x, int y, int width, int height) const {
  if (m_picture.empty() || width <= 0 || height <= 0) return;
  // Only the part of the rectangle that lies on the image is stretched: a huge rectangle costs
  // no more than the image itself.
  QRect target(x, y, width, height);
  QRect visible = target.intersected(dc.Bounds());
  if (visible.isEmpty()) return;
  QImage image = objdib::ToImage(m_picture);
  if (image.isNull()) return;
  if (!dc.IsRaster()) {
    // A printer gets the picture once at its own size and scales it itself.
    dc.StretchImage(plat::Rect{x, y, x + width, y + height}, image);
    return;
  }
  double fx = double(image.width()) / width, fy = double(image.height()) / height;
  QRect source(int((visible.left() - x) * fx), int((visible.top() - y) * fy),
               std::max(1, int(visible.width() * fx + 0.999)), std::max(1, int(visible.height() * fy + 0.999)));
  source = source.intersected(image.rect());
  if (source.isEmpty()) return;
  // A plain stretch without smoothing, as the device's default stretch mode draws it.
  QImage part = image.copy(source).scaled(visible.width(), visible.height(), Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
  dc.BitBlt(visible.left(), visible.top(), visible.width(), visible.height(), part, 0, 0);
}

int CMyBitmap::PasteFromClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasImage()) {
    plat::Beep();
    return 0;
  }
  QImage image = clipboard->image();
  if (image.isNull()) {
    plat::Beep();
    return 0;
  }
  // Whatever depth the clipboard offers, the picture is taken as 24 bits a pixel, the depth the
  // resample works on.
  std::vector<uint8_t> block = objdib::From24Bit(image);
  if (block.empty() || !SetBlock(std::move(block))) {
    plat::ShowMessage(objmsg::kClipNoMemory, plat::kCaptionError, plat::PromptIcon::Warning);
    return 0;
  }
  return 1;
}
