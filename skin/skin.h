/*
 * Declares a singleton whose methods choose a skin and style, look up colours, fonts and images by
 * name, and paint with them on a QPainter that the caller supplies. The engine has to be created
 * first, normally through Load, for the rest to have an effect. After that a name from
 * SupportSkinTypes goes to ChangeSkin, and then one from SupportSkinStyles goes to ChangeStyle.
 */
#pragma once
// The skin facade: the public entry through which libraries draw with skin
// colours, fonts and images and switch skins. It keeps no state: each call
// takes the engine (CSkinImplement::GetIt), forwards, and gives it back.
// Without an engine every call returns a safe default and draws nothing.
// GUI thread only.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QVector>

#include "skin/skin_global.h"

namespace OrvexSkin {

// Declares no signals of its own, so a change of skin is not announced through this object;
// whoever switches the skin has to see to repainting.
class SKIN_EXPORT CSkin : public QObject {
  Q_OBJECT
 public:
  // Not null even before Load, because the facade and the engine are created separately.
  static CSkin* Instance();
  ~CSkin() override;

  // Creates the engine over `directory` when it names an existing folder.
  bool Load(const QString& directory);
  // May be called at any time, with or without an engine.
  bool Cleanup();

  QStringList SupportSkinTypes() const;
  bool ChangeSkin(QString name);
  QString skinName() const;
  // These are the styles of the current skin, so read the list again after ChangeSkin succeeds; a
  // name kept from another skin may not exist in this one.
  QStringList SupportSkinStyles() const;
  bool ChangeStyle(QString name);
  QString styleName() const;
  void setStyleSheet(QWidget* widget);
  void unsetStyleSheet(QWidget* widget);

  QCursor GetCursor(QString imageName, int hotX, int hotY);
  // The lookups and drawing calls are not const, unlike the list and name queries, so they cannot
  // be made through a pointer to const CSkin.
  QColor GetColor(QString colorKey);
  // The defaults, one frame with index 0, stand for an undivided image. With frameCount 3 the
  // indexes run from 0 to 2, so index 1 is the middle frame.
  QPixmap GetBitmap(QString imageName, int frameCount = 1, int frameIndex = 0,
                    bool vertical = false, bool fromResourceRoot = false);
  QSizeF GetBitmapSize(QString imageName);
  QIcon GetIcon(QString imageName, bool fromResourceRoot = false);
  QFont GetFont(QString fontKey, QPaintDevice* device);
  // The application font in the family of the skin's "Default" font.
  bool UseSkinFontFamily();

  void drawImage(QPainter& p, QRectF target, QString imageName, int frameCount = 1,
                 int frameIndex = 0, bool vertical = false, bool fromResourceRoot = false);
  void drawImage(QPainter& p, QPointF topLeft, QString imageName, int frameCount = 1,
                 int frameIndex = 0, bool vertical = false, bool fromResourceRoot = false);
  // The source rectangle comes before the frame arguments and has no default; leaving it out
  // selects the overload above.
  void drawImage(QPainter& p, QPointF topLeft, QString imageName, QRectF source,
                 int frameCount = 1, int frameIndex = 0, bool vertical = false,
                 bool fromResourceRoot = false);
  // One corner size serves all four corners. It is applied in image pixels to the source and in
  // painter units to the target, so corners keep their natural size while one unit equals one
  // pixel.
  void drawNineImage(QPainter& p, QRectF target, QSizeF corner, QString imageName,
                     int frameCount = 1, int frameIndex = 0, bool vertical = false,
                     bool fromResourceRoot = false);
  void drawTitleImage(QPainter& p, QRectF target, QString imageName, int frameCount = 1,
                      int frameIndex = 0, bool vertical = false, bool fromResourceRoot = false);

  void drawLine(QPainter& p, QString colorKey, QPointF p1, QPointF p2,
                Qt::PenStyle style = Qt::SolidLine, double width = 1);
  // QVector is implicitly shared, so passing the points by value does not copy them.
  void drawLines(QPainter& p, QString colorKey, QVector<QPointF> points,
                 Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillLines(QPainter& p, QString lineKey, QString topKey, QString bottomKey,
                 QVector<QPointF> points, QRectF area, Qt::PenStyle style = Qt::SolidLine,
                 double width = 1);
  void drawPath(QPainter& p, QString colorKey, QPainterPath path,
                Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillPath(QPainter& p, QString colorKey, QPainterPath path);
  // Unlike the width of the line calls, pointSize has no default and must be given.
  void drawPoint(QPainter& p, QPointF point, QString colorKey, double pointSize);
  void drawPointLines(QPainter& p, QString colorKey, QVector<QPointF> points, double pointSize);
  void drawRect(QPainter& p, QRectF rect, QString colorKey, Qt::PenStyle style = Qt::SolidLine,
                double width = 1);
  void drawRoundRect(QPainter& p, QRectF rect, double radius, QString colorKey,
                     Qt::PenStyle style = Qt::SolidLine, double width = 1);
  // Takes a finished colour in place of a key, for colours that the skin does not define.
  void drawRoundRect(QPainter& p, QRectF rect, double radius, QColor color,
                     Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillRect(QPainter& p, QRectF rect, QString colorKey);
  void fillRectAlpha(QPainter& p, QRectF rect, QString colorKey, double opacity);
  void fillRoundRect(QPainter& p, QRectF rect, double radius, QString colorKey);
  void fillRoundRect(QPainter& p, QRectF rect, double radius, QColor color);
  // Always points up.
  void fillTriangle(QPainter& p, QRectF rect, QString colorKey);
  // Neither orientation nor mirrored has a default, so both are spelled out at the call.
  void gradientFill(QPainter& p, QRectF rect, QString firstKey, QString secondKey,
                    Qt::Orientation orientation, bool mirrored);
  void gradientFill(QPainter& p, QRectF rect, QColor first, QColor second,
                    Qt::Orientation orientation, bool mirrored);
  void draw3DRect(QPainter& p, QRectF rect, QString topLeftKey, QString bottomRightKey);
  void drawPie(QPainter& p, QRectF rect, double startAngle, double sweepLength, QString colorKey,
               Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillPie(QPainter& p, QRectF rect, double startAngle, double sweepLength, QString colorKey);
  void drawEllipse(QPainter& p, QRectF rect, QString colorKey,
                   Qt::PenStyle style = Qt::SolidLine, double width = 1);
  // Told from the form above by its QPointF; the two radii are half the width and height that a
  // bounding rectangle would have.
  void drawEllipse(QPainter& p, QPointF centre, double rx, double ry, QString colorKey,
                   Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillEllipse(QPainter& p, QRectF rect, QString colorKey);
  void fillEllipse(QPainter& p, QPointF centre, double rx, double ry, QString colorKey);
  void drawArc(QPainter& p, QRectF rect, double startAngle, double sweepLength, QString colorKey,
               Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawCross(QPainter& p, QPointF point, QString colorKey,
                 Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawCross(QPainter& p, QPointF point);

  // Text forms; without an engine they return (-1, -1).
  QSizeF textSize(QPaintDevice* device, QString fontKey, QString text);
  // The point forms take no alignment flags; alignment needs the rectangle form below.
  QSizeF drawText(QPainter& p, QPointF point, double width, QString colorKey, QString fontKey,
                  QString text);
  QSizeF drawText(QPainter& p, QPointF point, double width, QString fontKey, QString text);
  QSizeF drawText(QPainter& p, QPointF point, QString colorKey, QString fontKey, QString text);
  QSizeF drawText(QPainter& p, QPointF point, QString fontKey, QString text);
  QSizeF drawText(QPainter& p, QRectF rect, int alignmentFlags, QString colorKey,
                  QString fontKey, QString text);
  // Never with a leading plus sign.
  QSizeF drawPrice(QPainter& p, QPointF point, QString colorKey, QString fontKey, double value,
                   int decimals, double width, bool percent);
  QSizeF drawPrice(QPainter& p, QRectF rect, int alignmentFlags, QString colorKey,
                   QString fontKey, double value, int decimals, bool percent);

 private:
  // Private, so that Instance is the one place where the object is built.
  CSkin() = default;
};

}  // namespace OrvexSkin
