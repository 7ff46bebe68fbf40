/*
 * Forwards calls on the one facade object to the engine, CSkinImplement. A forwarding method
 * passes a lambda to withEngine, which asks GetIt for the engine, runs the lambda and then calls
 * ReleaseIt. Without an engine the caller gets the fallback named in that method, or nothing
 * happens in the void form. Load goes to CreateIt instead, since there may be no engine to take
 * yet. Arguments pass through unchanged, apart from a few fixed values that the engine's longer
 * signatures need.
 */
#include "skin/skin.h"

#include <QFileInfo>

#include "skin/skin_implement.h"

namespace OrvexSkin {

namespace {

// Takes the engine for one call and gives it back.
template <typename R, typename F>
R withEngine(R fallback, F&& call) {
  CSkinImplement* e = CSkinImplement::GetIt();
  // ReleaseIt is skipped here: it pairs with a GetIt that handed over an engine, not with one that
  // returned null.
  if (!e)
    return fallback;
  // The result is held in a local so that ReleaseIt runs before the return. R is deduced from the
  // fallback, not from the lambda, so the engine's answer is converted to that type: a fallback of
  // false makes it bool.
  R result = call(e);
  e->ReleaseIt();
  return result;
}

// The form for calls without a result. A lone lambda selects it; a fallback in front of the lambda
// selects the form above. The lambdas may capture by reference because both forms run them before
// returning.
template <typename F>
void withEngine(F&& call) {
  if (CSkinImplement* e = CSkinImplement::GetIt()) {
    call(e);
    e->ReleaseIt();
  }
}

}  // namespace

CSkin* CSkin::Instance() {
  // Built on the first call and destroyed at program exit, so callers must not delete the pointer.
  static CSkin instance;
  return &instance;
}

CSkin::~CSkin() = default;

// An empty path, a missing one and a plain file are turned away before the engine is involved.
// True therefore means that the folder exists and that CreateIt succeeded.
bool CSkin::Load(const QString& directory) {
  if (!QFileInfo(directory).isDir())
    return false;
  return CSkinImplement::CreateIt(QDir(directory));
}

// Releases nothing and leaves the engine alone; the result is the same whether or not one exists.
bool CSkin::Cleanup() { return true; }

QStringList CSkin::SupportSkinTypes() const {
  return withEngine(QStringList(), [&](CSkinImplement* e) { return e->SupportSkinTypes(); });
}

// False covers both a missing engine and a refusal by the engine, so a caller cannot tell the two
// apart from the result.
bool CSkin::ChangeSkin(QString name) {
  return withEngine(false, [&](CSkinImplement* e) { return e->ChangeSkin(name); });
}

QString CSkin::skinName() const {
  return withEngine(QString(), [&](CSkinImplement* e) { return e->skinName(); });
}

QStringList CSkin::SupportSkinStyles() const {
  return withEngine(QStringList(), [&](CSkinImplement* e) { return e->SupportSkinStyles(); });
}

bool CSkin::ChangeStyle(QString name) {
  return withEngine(false, [&](CSkinImplement* e) { return e->ChangeStyle(name); });
}

QString CSkin::styleName() const {
  return withEngine(QString(), [&](CSkinImplement* e) { return e->styleName(); });
}

// With no engine the widget is left as it is, and the void return gives the caller no sign of it.
void CSkin::setStyleSheet(QWidget* widget) {
  withEngine([&](CSkinImplement* e) { e->setStyleSheet(widget); });
}

void CSkin::unsetStyleSheet(QWidget* widget) {
  withEngine([&](CSkinImplement* e) { e->unsetStyleSheet(widget); });
}

// QCursor() is the standard arrow, so a widget given the fallback still shows a pointer.
QCursor CSkin::GetCursor(QString imageName, int hotX, int hotY) {
  return withEngine(QCursor(),
                    [&](CSkinImplement* e) { return e->GetCursor(imageName, hotX, hotY); });
}

// The fallback QColor is invalid, which isValid() reports; a real colour such as black could not
// be told from a skin's own.
QColor CSkin::GetColor(QString colorKey) {
  return withEngine(QColor(), [&](CSkinImplement* e) { return e->GetColor(colorKey); });
}

// A null pixmap is the fallback: isNull() detects it, and painting it draws nothing.
QPixmap CSkin::GetBitmap(QString imageName, int frameCount, int frameIndex, bool vertical,
                         bool fromResourceRoot) {
  return withEngine(QPixmap(), [&](CSkinImplement* e) {
    return e->GetBitmap(imageName, frameCount, frameIndex, vertical, fromResourceRoot);
  });
}

// QSizeF counts negative sizes as invalid, so isValid() separates this fallback from a size of 0
// by 0.
QSizeF CSkin::GetBitmapSize(QString imageName) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) { return e->GetBitmapSize(imageName); });
}

QIcon CSkin::GetIcon(QString imageName, bool fromResourceRoot) {
  return withEngine(QIcon(),
                    [&](CSkinImplement* e) { return e->GetIcon(imageName, fromResourceRoot); });
}

// QFont() is the application's default font. It is usable for text, but nothing in it shows that
// the skin was not consulted.
QFont CSkin::GetFont(QString fontKey, QPaintDevice* device) {
  return withEngine(QFont(), [&](CSkinImplement* e) { return e->GetFont(fontKey, device); });
}

bool CSkin::UseSkinFontFamily() {
  return withEngine(false, [](CSkinImplement* e) { return e->UseSkinFontFamily(); });
}

// A QRectF after the painter picks this overload and a QPointF picks one of the next two. Those
// are told apart by what follows the image name, a frame count or a source rectangle.
void CSkin::drawImage(QPainter& p, QRectF target, QString imageName, int frameCount, int frameIndex,
                      bool vertical, bool fromResourceRoot) {
  withEngine([&](CSkinImplement* e) {
    e->drawImage(p, target, imageName, frameCount, frameIndex, vertical, fromResourceRoot);
  });
}

void CSkin::drawImage(QPainter& p, QPointF topLeft, QString imageName, int frameCount,
                      int frameIndex, bool vertical, bool fromResourceRoot) {
  withEngine([&](CSkinImplement* e) {
    e->drawImage(p, topLeft, imageName, frameCount, frameIndex, vertical, fromResourceRoot);
  });
}

void CSkin::drawImage(QPainter& p, QPointF topLeft, QString imageName, QRectF source,
                      int frameCount, int frameIndex, bool vertical, bool fromResourceRoot) {
  withEngine([&](CSkinImplement* e) {
    e->drawImage(p, topLeft, imageName, source, frameCount, frameIndex, vertical, fromResourceRoot);
  });
}

// With a corner 10 wide and a target 100 wide, the target columns are 10, 80 and 10. A corner 60
// wide is cut to 50, which leaves 100 - 2 * 50 = 0 for the middle column, so that column is not
// drawn.
void CSkin::drawNineImage(QPainter& p, QRectF target, QSizeF corner, QString imageName,
                          int frameCount, int frameIndex, bool vertical, bool fromResourceRoot) {
  withEngine([&](CSkinImplement* e) {
    e->drawNineImage(p, target, corner, imageName, frameCount, frameIndex, vertical,
                     fromResourceRoot);
  });
}

void CSkin::drawTitleImage(QPainter& p, QRectF target, QString imageName, int frameCount,
                           int frameIndex, bool vertical, bool fromResourceRoot) {
  withEngine([&](CSkinImplement* e) {
    e->drawTitleImage(p, target, imageName, frameCount, frameIndex, vertical, fromResourceRoot);
  });
}

void CSkin::drawLine(QPainter& p, QString colorKey, QPointF p1, QPointF p2, Qt::PenStyle style,
                     double width) {
  withEngine([&](CSkinImplement* e) { e->drawLine(p, colorKey, p1, p2, style, width); });
}

void CSkin::drawLines(QPainter& p, QString colorKey, QVector<QPointF> points, Qt::PenStyle style,
                      double width) {
  withEngine([&](CSkinImplement* e) { e->drawLines(p, colorKey, points, style, width); });
}

// The three keys are all QStrings, so the compiler does not notice a swap; the order is line, top,
// bottom here and in the engine call.
void CSkin::fillLines(QPainter& p, QString lineKey, QString topKey, QString bottomKey,
                      QVector<QPointF> points, QRectF area, Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) {
    e->fillLines(p, lineKey, topKey, bottomKey, points, area, style, width);
  });
}

void CSkin::drawPath(QPainter& p, QString colorKey, QPainterPath path, Qt::PenStyle style,
                     double width) {
  withEngine([&](CSkinImplement* e) { e->drawPath(p, colorKey, path, style, width); });
}

void CSkin::fillPath(QPainter& p, QString colorKey, QPainterPath path) {
  withEngine([&](CSkinImplement* e) { e->fillPath(p, colorKey, path); });
}

void CSkin::drawPoint(QPainter& p, QPointF point, QString colorKey, double pointSize) {
  withEngine([&](CSkinImplement* e) { e->drawPoint(p, point, colorKey, pointSize); });
}

void CSkin::drawPointLines(QPainter& p, QString colorKey, QVector<QPointF> points,
                           double pointSize) {
  withEngine([&](CSkinImplement* e) { e->drawPointLines(p, colorKey, points, pointSize); });
}

void CSkin::drawRect(QPainter& p, QRectF rect, QString colorKey, Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) { e->drawRect(p, rect, colorKey, style, width); });
}

// A QString matches this overload exactly, although QColor can also be built from one. The string
// "red" therefore reaches the engine as a key and is not parsed as a colour name.
void CSkin::drawRoundRect(QPainter& p, QRectF rect, double radius, QString colorKey,
                          Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) { e->drawRoundRect(p, rect, radius, colorKey, style, width); });
}

// For a colour computed by the caller; no key is passed to the engine.
void CSkin::drawRoundRect(QPainter& p, QRectF rect, double radius, QColor color, Qt::PenStyle style,
                          double width) {
  withEngine([&](CSkinImplement* e) { e->drawRoundRect(p, rect, radius, color, style, width); });
}

void CSkin::fillRect(QPainter& p, QRectF rect, QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillRect(p, rect, colorKey); });
}

void CSkin::fillRectAlpha(QPainter& p, QRectF rect, QString colorKey, double opacity) {
  withEngine([&](CSkinImplement* e) { e->fillRectAlpha(p, rect, colorKey, opacity); });
}

void CSkin::fillRoundRect(QPainter& p, QRectF rect, double radius, QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillRoundRect(p, rect, radius, colorKey); });
}

void CSkin::fillRoundRect(QPainter& p, QRectF rect, double radius, QColor color) {
  withEngine([&](CSkinImplement* e) { e->fillRoundRect(p, rect, radius, color); });
}

// The closing 0 fixes the direction the engine would otherwise let a caller choose, and it is what
// makes the triangle point up.
void CSkin::fillTriangle(QPainter& p, QRectF rect, QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillTriangle(p, rect, colorKey, 0); });
}

void CSkin::gradientFill(QPainter& p, QRectF rect, QString firstKey, QString secondKey,
                         Qt::Orientation orientation, bool mirrored) {
  withEngine([&](CSkinImplement* e) {
    e->gradientFill(p, rect, firstKey, secondKey, orientation, mirrored);
  });
}

// Giving one QString and one QColor also selects this overload, since a QString converts to a
// QColor but not the reverse. The string is then read as a colour name, not as a skin key.
void CSkin::gradientFill(QPainter& p, QRectF rect, QColor first, QColor second,
                         Qt::Orientation orientation, bool mirrored) {
  withEngine(
      [&](CSkinImplement* e) { e->gradientFill(p, rect, first, second, orientation, mirrored); });
}

void CSkin::draw3DRect(QPainter& p, QRectF rect, QString topLeftKey, QString bottomRightKey) {
  withEngine([&](CSkinImplement* e) { e->draw3DRect(p, rect, topLeftKey, bottomRightKey); });
}

void CSkin::drawPie(QPainter& p, QRectF rect, double startAngle, double sweepLength,
                    QString colorKey, Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) {
    e->drawPie(p, rect, startAngle, sweepLength, colorKey, style, width);
  });
}

void CSkin::fillPie(QPainter& p, QRectF rect, double startAngle, double sweepLength,
                    QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillPie(p, rect, startAngle, sweepLength, colorKey); });
}

void CSkin::drawEllipse(QPainter& p, QRectF rect, QString colorKey, Qt::PenStyle style,
                        double width) {
  withEngine([&](CSkinImplement* e) { e->drawEllipse(p, rect, colorKey, style, width); });
}

void CSkin::drawEllipse(QPainter& p, QPointF centre, double rx, double ry, QString colorKey,
                        Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) { e->drawEllipse(p, centre, rx, ry, colorKey, style, width); });
}

void CSkin::fillEllipse(QPainter& p, QRectF rect, QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillEllipse(p, rect, colorKey); });
}

void CSkin::fillEllipse(QPainter& p, QPointF centre, double rx, double ry, QString colorKey) {
  withEngine([&](CSkinImplement* e) { e->fillEllipse(p, centre, rx, ry, colorKey); });
}

void CSkin::drawArc(QPainter& p, QRectF rect, double startAngle, double sweepLength,
                    QString colorKey, Qt::PenStyle style, double width) {
  withEngine([&](CSkinImplement* e) {
    e->drawArc(p, rect, startAngle, sweepLength, colorKey, style, width);
  });
}

void CSkin::drawCross(QPainter& p, QPointF point, QString colorKey, Qt::PenStyle style,
                      double width) {
  withEngine([&](CSkinImplement* e) { e->drawCross(p, point, colorKey, style, width); });
}

// No key, style or width is passed, so the look of this cross is the engine's choice.
void CSkin::drawCross(QPainter& p, QPointF point) {
  withEngine([&](CSkinImplement* e) { e->drawCross(p, point); });
}

// Takes a device and not a painter, so text can be measured before painting begins, for instance
// while a layout is worked out.
QSizeF CSkin::textSize(QPaintDevice* device, QString fontKey, QString text) {
  return withEngine(QSizeF(-1, -1),
                    [&](CSkinImplement* e) { return e->textSize(device, fontKey, text); });
}

// The colour key comes before the font key in the text and price forms that take both. Both are
// QStrings, so swapping them still compiles.
QSizeF CSkin::drawText(QPainter& p, QPointF point, double width, QString colorKey, QString fontKey,
                       QString text) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) {
    return e->drawText(p, point, width, colorKey, fontKey, text);
  });
}

// This form and the next both take five arguments. The third decides between them: a double is a
// width, a QString is a colour key.
QSizeF CSkin::drawText(QPainter& p, QPointF point, double width, QString fontKey, QString text) {
  return withEngine(QSizeF(-1, -1),
                    [&](CSkinImplement* e) { return e->drawText(p, point, width, fontKey, text); });
}

QSizeF CSkin::drawText(QPainter& p, QPointF point, QString colorKey, QString fontKey,
                       QString text) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) {
    return e->drawText(p, point, colorKey, fontKey, text);
  });
}

// With four arguments the first string is the font key; adding a colour key in front of it selects
// the form above.
QSizeF CSkin::drawText(QPainter& p, QPointF point, QString fontKey, QString text) {
  return withEngine(QSizeF(-1, -1),
                    [&](CSkinImplement* e) { return e->drawText(p, point, fontKey, text); });
}

// The flags are an int, as in QPainter::drawText, so that alignment and text flags can be
// combined, such as Qt::AlignRight | Qt::TextSingleLine.
QSizeF CSkin::drawText(QPainter& p, QRectF rect, int alignmentFlags, QString colorKey,
                       QString fontKey, QString text) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) {
    return e->drawText(p, rect, alignmentFlags, colorKey, fontKey, text);
  });
}

// The final false turns off the engine's leading plus sign, so a rise of 1.5 carries no sign. It
// sits next to percent, another bool, so their order matters.
QSizeF CSkin::drawPrice(QPainter& p, QPointF point, QString colorKey, QString fontKey, double value,
                        int decimals, double width, bool percent) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) {
    return e->drawPrice(p, point, colorKey, fontKey, value, decimals, width, percent, false);
  });
}

// There is no width here, because the rectangle bounds the text. When a call moves from the point
// form, width has to go and alignmentFlags has to come in after the rectangle.
QSizeF CSkin::drawPrice(QPainter& p, QRectF rect, int alignmentFlags, QString colorKey,
                        QString fontKey, double value, int decimals, bool percent) {
  return withEngine(QSizeF(-1, -1), [&](CSkinImplement* e) {
    return e->drawPrice(p, rect, alignmentFlags, colorKey, fontKey, value, decimals, percent,
                        false);
  });
}

}  // namespace OrvexSkin
