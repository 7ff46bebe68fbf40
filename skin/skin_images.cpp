// Image, pixmap, icon and cursor lookups and the image drawing forms.
#include "skin/skin_implement.h"

#include <QImageReader>

#include <cmath>

namespace OrvexSkin {

namespace {

// Resource-rooted names keep their ":/" so they never share an entry with
// a skin image of the same relative name.
QString nameKey(const QString& imageName, bool fromResourceRoot) {
  return fromResourceRoot ? QStringLiteral(":/") + imageName : imageName;
}

// The drawing forms pass QSize(-1, -1) to ask for the natural size, and a zero width or height
// counts as no request too.
bool validSize(const QSize& size) { return size.width() > 0 && size.height() > 0; }

// The requested size is part of the key because a scaled copy is cached for each size: "a.png" at
// 32 by 16 becomes "a.png@32x16". Without a usable size the bare name stands for the unscaled
// image.
QString imageKey(const QString& imageName, const QSize& size, bool fromResourceRoot) {
  const QString name = nameKey(imageName, fromResourceRoot);
  if (!validSize(size))
    return name;
  return QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
}

// An index outside the strip gives a default-constructed T, which is a null image or pixmap here,
// so callers need no range check of their own.
template <typename T>
T frameAt(const QVector<T>& frames, int index) {
  return index >= 0 && index < frames.size() ? frames.at(index) : T();
}

// Frame i of a strip: its offset along the strip and the frame size.
QRect frameRect(int index, const QSize& frame, bool vertical) {
  // With 16 by 16 frames, index 2 starts at x = 32 in a horizontal strip and at y = 32 in a
  // vertical one.
  return vertical ? QRect(QPoint(0, index * frame.height()), frame)
                  : QRect(QPoint(index * frame.width(), 0), frame);
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Turns a logical target into device pixels, so images are decoded at the resolution they are
// shown in. A 20 by 10 target on a device with ratio 1.5 asks for 30 by 15. A painter without a
// device counts as ratio 1.
QSize pixelSize(const QPainter& p, const QRectF& target) {
  const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  return QSize(roundHalfUp(target.width() * ratio), roundHalfUp(target.height() * ratio));
}

}  // namespace

// Names are simply appended, so resourceRoot_ must end in a slash, as LoadSkin and resetSkin see
// to.
QString CSkinImplement::imagePath(const QString& imageName, bool fromResourceRoot) const {
  return (fromResourceRoot ? QStringLiteral(":/") : resourceRoot_) + imageName;
}

// A failed read is cached like a good one, as a null pixmap or a list of null frames, so a missing
// file is not tried again until resetSkin empties the caches.
QPixmap CSkinImplement::GetBitmap(const QString& imageName, int frameCount, int frameIndex,
                                  bool vertical, bool fromResourceRoot) {
  const QString key = nameKey(imageName, fromResourceRoot);
  QImageReader reader;
  // The format comes from the file's content, so an image whose suffix does not match its data
  // still loads.
  reader.setDecideFormatFromContent(true);
  if (frameCount < 2) {
    auto it = pixmapCache_.find(key);
    if (it == pixmapCache_.end()) {
      reader.setFileName(imagePath(imageName, fromResourceRoot));
      it = pixmapCache_.insert(key, QPixmap::fromImageReader(&reader));
    }
    return it.value();
  }
  auto& cache = vertical ? vPixmapFrames_ : hPixmapFrames_;
  auto it = cache.find(key);
  if (it == cache.end()) {
    reader.setFileName(imagePath(imageName, fromResourceRoot));
    // The size comes from the image header and is invalid when the file cannot be read; the frames
    // computed from it then come out as null pixmaps.
    const QSize whole = reader.size();
    const QImage image = reader.read();
    // The division drops the remainder: a strip 100 wide with 3 frames gives frames 33 wide and
    // leaves the last column unused.
    const QSize frame = vertical ? QSize(whole.width(), whole.height() / frameCount)
                                 : QSize(whole.width() / frameCount, whole.height());
    QVector<QPixmap> frames;
    for (int i = 0; i < frameCount; ++i) {
      QPixmap pixmap(frame);
      // A null pixmap cannot be painted on. It is still appended, so the list keeps one entry per
      // frame.
      if (!pixmap.isNull()) {
        // A new pixmap has undefined content, which would show through the transparent parts of
        // the frame.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.drawImage(QPoint(0, 0), image, frameRect(i, frame, vertical));
      }
      frames.append(pixmap);
    }
    it = cache.insert(key, frames);
  }
  return frameAt(it.value(), frameIndex);
}

// Reads the header only and caches nothing. A file that cannot be read gives (-1, -1).
QSizeF CSkinImplement::GetBitmapSize(const QString& imageName) const {
  QImageReader reader(resourceRoot_ + imageName);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  return size.isValid() ? QSizeF(size) : QSizeF(-1, -1);
}

QIcon CSkinImplement::GetIcon(const QString& imageName, bool fromResourceRoot) {
  const QString key = nameKey(imageName, fromResourceRoot);
  auto it = iconCache_.find(key);
  if (it == iconCache_.end())
    it = iconCache_.insert(key, QIcon(imagePath(imageName, fromResourceRoot)));
  return it.value();
}

// Cursors come from the skin root only, so the plain name is enough as key. The hot spot is stored
// inside the cached cursor.
QCursor CSkinImplement::GetCursor(const QString& imageName, int hotX, int hotY) {
  auto it = cursorCache_.find(imageName);
  if (it == cursorCache_.end()) {
    QImageReader reader(resourceRoot_ + imageName);
    reader.setDecideFormatFromContent(true);
    it = cursorCache_.insert(imageName, QCursor(QPixmap::fromImageReader(&reader), hotX, hotY));
  }
  return it.value();
}

// The size is that of one frame, so a strip is compared with the size of all its frames together:
// 16 by 16 with 4 horizontal frames expects 64 by 16.
QImage CSkinImplement::readImage(const QString& path, const QSize& size, int frameCount,
                                 bool vertical) const {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (validSize(size)) {
    QSize expected = size;
    if (frameCount >= 2)
      expected = vertical ? QSize(size.width(), size.height() * frameCount)
                          : QSize(size.width() * frameCount, size.height());
    // A strip that already has the expected size is read as it is; any other is scaled as a whole
    // during reading, so that the frames can be cut at exact multiples.
    if (frameCount < 2 || reader.size() != expected)
      reader.setScaledSize(expected);
  }
  return reader.read();
}

QImage CSkinImplement::GetImage(const QString& imageName, const QSize& size, int frameCount,
                                int frameIndex, bool vertical, bool fromResourceRoot) {
  const QString key = imageKey(imageName, size, fromResourceRoot);
  const QString path = imagePath(imageName, fromResourceRoot);
  if (frameCount < 2) {
    auto it = imageCache_.find(key);
    // A count of 1 is passed on because any count below 2 means the whole image, and the size then
    // applies to all of it.
    if (it == imageCache_.end())
      it = imageCache_.insert(key, readImage(path, size, 1, vertical));
    return it.value();
  }
  // Orientation selects the map instead of entering the key, so the same name can be cut both
  // ways.
  auto& cache = vertical ? vImageFrames_ : hImageFrames_;
  auto it = cache.find(key);
  if (it == cache.end()) {
    const QImage image = readImage(path, size, frameCount, vertical);
    // Without a requested size the frames split the image evenly.
    QSize frame = size;
    if (!validSize(frame))
      frame = vertical ? QSize(image.width(), image.height() / frameCount)
                       : QSize(image.width() / frameCount, image.height());
    QVector<QImage> frames;
    // When the read failed, the list is filled with null images, which also remembers the failure.
    for (int i = 0; i < frameCount; ++i)
      frames.append(image.isNull() ? QImage() : image.copy(frameRect(i, frame, vertical)));
    it = cache.insert(key, frames);
  }
  return frameAt(it.value(), frameIndex);
}

void CSkinImplement::drawImage(QPainter& p, const QRectF& target, const QString& imageName,
                               int frameCount, int frameIndex, bool vertical,
                               bool fromResourceRoot) {
  // The image is fetched at the target's device size, so drawing needs little or no further
  // scaling. A target that rounds to zero pixels falls back to the natural size.
  const QImage image = GetImage(imageName, pixelSize(p, target), frameCount, frameIndex,
                                vertical, fromResourceRoot);
  p.drawImage(target, image, QRectF(0, 0, image.width(), image.height()));
}

void CSkinImplement::drawImage(QPainter& p, const QPointF& topLeft, const QString& imageName,
                               int frameCount, int frameIndex, bool vertical,
                               bool fromResourceRoot) {
  p.drawImage(topLeft, GetImage(imageName, QSize(-1, -1), frameCount, frameIndex, vertical,
                                fromResourceRoot));
}

void CSkinImplement::drawImage(QPainter& p, const QPointF& topLeft, const QString& imageName,
                               const QRectF& source, int frameCount, int frameIndex,
                               bool vertical, bool fromResourceRoot) {
  // The source rectangle is measured in the chosen frame, not in the strip.
  p.drawImage(topLeft, GetImage(imageName, QSize(-1, -1), frameCount, frameIndex, vertical,
                                fromResourceRoot),
              source);
}

void CSkinImplement::drawTitleImage(QPainter& p, const QRectF& target,
                                    const QString& imageName, int frameCount, int frameIndex,
                                    bool vertical, bool fromResourceRoot) {
  const QImage image =
      GetImage(imageName, QSize(-1, -1), frameCount, frameIndex, vertical, fromResourceRoot);
  // The image becomes a texture brush, so it repeats across the target instead of stretching, and
  // the pattern starts at the painter's brush origin, not at the target's corner.
  if (!image.isNull())
    p.fillRect(target, QBrush(image));
}

void CSkinImplement::drawIcon(QPainter& p, const QRectF& target, const QString& imageName) {
  const QIcon icon = GetIcon(imageName, false);
  // Both edges are rounded, not the origin and the width, so that neighbouring targets meet
  // without a gap. With x = 1.4 and width 10.2 the edges round to 1 and 12; the second point of a
  // QRect is inclusive, hence the -1, and the icon covers pixels 1 to 11.
  const QRect pixels(QPoint(qRound(target.x()), qRound(target.y())),
                     QPoint(qRound(target.x() + target.width()) - 1,
                            qRound(target.y() + target.height()) - 1));
  icon.paint(&p, pixels, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

}  // namespace OrvexSkin
