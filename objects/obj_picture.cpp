// CMyObj: the pictures of image objects: loading through a BMP display copy, fitting, drawing.
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "core/paths.h"
#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "objects/core/obj_temp.h"
#include "objects/dib_image.h"
#include "objects/draw_util.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

namespace {
enum class PictureFormat { Unknown, Bmp, Jpeg };

// The largest JPEG file decoded: larger ones are no sheet's picture.
constexpr long long kMaxJpegBytes = 64ll << 20;

// The grey box that stands for a picture not shown.
void PlaceholderBox(plat::Canvas& dc, int x, int y, int width, int height) {
  dc.SelectPen(plat::PenStyle::Solid, 1, 0xC8C8C8);
  dc.SelectBrush(0xFFFFFF);
  dc.Rectangle({x, y, x + width, y + height});
}

// The format by the file's first bytes, whatever its name says.
PictureFormat SniffFormat(const std::u16string& path) {
  plat::File f;
  uint8_t head[3] = {};
  if (!f.Open(path, plat::File::ForRead) || f.Read(head, 3) != 3) return PictureFormat::Unknown;
  if (head[0] == 'B' && head[1] == 'M') return PictureFormat::Bmp;
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return PictureFormat::Jpeg;
  return PictureFormat::Unknown;
}
}  // namespace

int CMyObj::ConvertJpeg(const std::u16string& source, const std::u16string& target, int maxSide) {
  // Read through the platform's reader, which opens nothing but a regular file and never waits
  // on a FIFO or a device a book may name.
  std::string bytes;
  if (!plat::ReadWholeFile(source, bytes, kMaxJpegBytes)) return -1;
  QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) return -1;
  int w = image.width(), h = image.height();
  double scale = 0.1;
  if (h < w && w > 0) {
    scale = double(maxSide) / w;
  } else if (h > 0) {
    scale = double(maxSide) / h;
  }
  scale = std::min(1.0, std::max(0.1, scale));
  int nw = std::max(1, Trunc(w * scale)), nh = std::max(1, Trunc(h * scale));
  if (nw != w || nh != h) image = image.scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  CMyBitmap copy;
  if (!copy.SetBlock(objdib::From24Bit(image))) return -1;
  return copy.SaveFile(target) == 0 ? 0 : -1;
}

int CMyObj::MakeDisplayCopy(const std::u16string& path, const std::u16string& target, int maxSide) {
  int side = maxSide == 0 ? 2000 : maxSide == -1 ? std::min(GetDeviceWidth(), GetDeviceHeight()) : maxSide;
  return ConvertJpeg(path, target, side);
}

int CMyObj::LoadPicture(int maxSide, int fit) {
  std::u16string path = GetText();
  if (path.empty()) return -1;
  if (m_picture) {
    m_picture->Clear();
  } else {
    m_picture = std::make_unique<CMyBitmap>();
  }
  m_imageSerial = ++s.pictureCounter;
  // A copy of ours that a cleaner of the temporary folder took is written again from its bytes.
  RestorePictureCopy();
  int result = -1;
  if (path.size() >= 5) {
    switch (SniffFormat(path)) {
      case PictureFormat::Bmp: result = m_picture->LoadFile(path); break;
      case PictureFormat::Jpeg: {
        // The display copy goes to this process's private picture folder, so two copies of the
        // program never decode into each other's files; it is removed once its pixels are held.
        if (!objtemp::RemakePictureFolder()) break;
        std::u16string copy = objtemp::PictureFolder() + u"img" + plat::Format("%03d", m_imageSerial) + u".bmp";
        if (MakeDisplayCopy(path, copy, maxSide) == 0) result = m_picture->LoadFile(copy);
        plat::DeleteFile(copy);
        break;
      }
      case PictureFormat::Unknown: break;
    }
  }
  m_pictureFailed = result != 0;
  if (result != 0) {
    // The object stays without a picture (and keeps its path, so the next save still carries
    // the picture); it is drawn as a placeholder, in its frame, until its path changes.
    m_imageSerial = 0;
    m_picture->Clear();
    return 0;
  }
  if (fit == 1) {
    int w = GetDeviceWidth(), h = GetDeviceHeight();
    if (w > 0 && h > 0) m_picture->Resize(w, h);
  } else {
    a.x1 = s.viewX.scrollStart + 100;
    a.y1 = s.viewY.scrollStart + 100;
    a.x2 = a.x1 + m_picture->GetWidth();
    a.y2 = a.y1 + m_picture->GetHeight();
  }
  Normalize();
  return 0;
}

void CMyObj::DrawImage(plat::Canvas& dc, int x, int y, int width, int height) {
  // A picture that failed was reported when it failed; later drawings neither try again nor
  // report it again.
  if ((!m_picture || m_imageSerial == 0) && !m_pictureFailed && LoadPicture(0, 1) != 0) return;
  if (m_imageSerial != 0) {
    m_picture->Draw(dc, x, y, width, height);
  } else {
    PlaceholderBox(dc, x, y, width, height);
  }
  if (a.frameStyle == 1) {
    dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), a.penColor);
    objdraw::DrawFrame(dc, x, y, x + width, y + height);
  }
  m_placeholderDrawn = 0;
}

void CMyObj::DrawImagePlaceholder(plat::Canvas& dc, int x, int y, int width, int height) {
  PlaceholderBox(dc, x, y, width, height);
  m_placeholderDrawn = 1;
}
