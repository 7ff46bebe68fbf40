#pragma once
// The one skin engine of the process. It owns the skins loaded from the skin
// folder, knows the current skin and style, answers keyed lookups (colours,
// fonts, images, icons, cursors, configuration flags) from the packages with
// caches, draws through keyed primitives, and is the application style.
//
// Lifetime: CreateIt parks the engine on the application object (property
// "__Skin_Implement__") and installs it as the application style, which
// then owns it. GetIt/ReleaseIt count uses atomically; everything else runs
// on the GUI thread without locks. Lookups never fail loudly: unknown keys
// give an invalid colour, the default font or a null image.

#include <QAtomicInt>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QStyleOption>
#include <QVector>

#include <utility>

#include "skin/base_style.h"
#include "skin/skin_config.h"
#include "skin/skin_global.h"

namespace OrvexSkin {

SKIN_EXPORT extern const QByteArray __skin_implement_key__;  // "__Skin_Implement__"
SKIN_EXPORT extern const QByteArray disable_style_sheet;  // "__disable_style_sheet__"

// True for a window that takes the skin style sheet (see the property above).
SKIN_EXPORT bool _needStyleSheet(const QWidget* widget);

class SKIN_EXPORT CSkinImplement : public CBaseStyle {
  Q_OBJECT
 public:
  // Date display formats of the date texts: any other value means month
  // and day.
  enum DateFormatType {
    MonthDay = 0,
    Year = 1,
    Month = 2,
    Day = 3,
    YearMonth = 4,
    YearMonthDay = 6
  };

  static bool CreateIt(const QDir& skinFolder);
  static CSkinImplement* GetIt();
  void ReleaseIt();
  int useCount() const { return useCount_.loadAcquire(); }

  explicit CSkinImplement(const QDir& skinFolder);
  ~CSkinImplement() override;
  bool Cleanup();

  // Skins and styles.
  bool LoadSkin(const QFileInfo& package);
  QStringList SupportSkinTypes() const { return skinNames_; }
  bool ChangeSkin(const QString& name);
  QString skinName() const;
  QStringList SupportSkinStyles() const;
  bool ChangeStyle(const QString& name);
  QString styleName() const { return styleName_; }
  void resetSkin();

  void setStyleSheet(QWidget* widget);
  void unsetStyleSheet(QWidget* widget);

  // Lookups.
  QColor GetColor(const QString& key) const;
  // A null device gives the font unscaled.
  QFont GetFont(const QString& key, const QPaintDevice* device) const;
  // Plain widgets draw in the application font; it takes the family of the
  // skin font "Default", keeping its size, when that family is installed
  // (the platform's default sans has no Han glyphs, so Latin text beside
  // Han would come from another, lighter typeface). False when it stays.
  bool UseSkinFontFamily();
  QPixmap GetBitmap(const QString& imageName, int frameCount = 1, int frameIndex = 0,
                    bool vertical = false, bool fromResourceRoot = false);
  QSizeF GetBitmapSize(const QString& imageName) const;
  QIcon GetIcon(const QString& imageName, bool fromResourceRoot = false);
  QCursor GetCursor(const QString& imageName, int hotX, int hotY);
  QImage GetImage(const QString& imageName, const QSize& size, int frameCount = 1,
                  int frameIndex = 0, bool vertical = false, bool fromResourceRoot = false);

  // Configuration of the current item.
  int ChartAxisFlags() const;
  bool ChartUseAxisColor();
  bool ChartAxisTextUseKPColor();
  bool ChartFrameFirstLineDrawDotLine();
  int ChartAxisDateFormat() const;
  int ChartAxisDateFormatStep() const;
  std::pair<QString, Qt::PenStyle> ChartInnerAxisLine() const;
  int DynamicAxisFlags() const;
  bool DynamicFrameDrawBoldBaseLine();
  bool DynamicFrameVolUseSinleColor();
  bool DynamicShowPriceInfo();
  bool DynamicAxisShowDate();
  bool DynamicAxisShowMaxValue();
  int DynamicFrameValueLineStyle() const;
  int DynamicFrameTimeLineStyle() const;
  bool GridDrawSelectColumn();
  bool GridDrawGridLine();
  bool GridDrawFullSelectRow();
  int GetStockInfoStyle() const;

  // Image drawing: frames of a strip are chosen by count, index and
  // orientation; images are read from the current skin unless
  // fromResourceRoot. No painter state is changed.
  void drawImage(QPainter& p, const QRectF& target, const QString& imageName,
                 int frameCount = 1, int frameIndex = 0, bool vertical = false,
                 bool fromResourceRoot = false);
  void drawImage(QPainter& p, const QPointF& topLeft, const QString& imageName,
                 int frameCount = 1, int frameIndex = 0, bool vertical = false,
                 bool fromResourceRoot = false);
  void drawImage(QPainter& p, const QPointF& topLeft, const QString& imageName,
                 const QRectF& source, int frameCount = 1, int frameIndex = 0,
                 bool vertical = false, bool fromResourceRoot = false);
  // Corners of `corner` size are cut from the image at its natural size and
  // kept; edges and centre stretch. Small targets get smaller corners.
  void drawNineImage(QPainter& p, const QRectF& target, const QSizeF& corner,
                     const QString& imageName, int frameCount = 1, int frameIndex = 0,
                     bool vertical = false, bool fromResourceRoot = false);
  void drawTitleImage(QPainter& p, const QRectF& target, const QString& imageName,
                      int frameCount = 1, int frameIndex = 0, bool vertical = false,
                      bool fromResourceRoot = false);
  void drawIcon(QPainter& p, const QRectF& target, const QString& imageName);

  // Line and shape drawing with keyed colours. Stroking forms leave their
  // pen on the painter; no form sets the painter's brush.
  void drawLine(QPainter& p, const QString& key, const QPointF& p1, const QPointF& p2,
                Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawLines(QPainter& p, const QString& key, const QVector<QPointF>& points,
                 Qt::PenStyle style = Qt::SolidLine, double width = 1);
  // Draws nothing for an empty point list.
  void fillLines(QPainter& p, const QString& lineKey, const QString& topKey,
                 const QString& bottomKey, const QVector<QPointF>& points,
                 const QRectF& area, Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawPath(QPainter& p, const QString& key, const QPainterPath& path,
                Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillPath(QPainter& p, const QString& key, const QPainterPath& path);
  void drawPoint(QPainter& p, const QPointF& point, const QString& key, double pointSize);
  void drawPointLines(QPainter& p, const QString& key, const QVector<QPointF>& points,
                      double pointSize);
  void drawRect(QPainter& p, const QRectF& rect, const QString& key,
                Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawRoundRect(QPainter& p, const QRectF& rect, double radius, const QString& key,
                     Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawRoundRect(QPainter& p, const QRectF& rect, double radius, const QColor& color,
                     Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillRect(QPainter& p, const QRectF& rect, const QString& key);
  void fillRectAlpha(QPainter& p, const QRectF& rect, const QString& key, double opacity);
  void fillRoundRect(QPainter& p, const QRectF& rect, double radius, const QString& key);
  void fillRoundRect(QPainter& p, const QRectF& rect, double radius, const QColor& color);
  // direction: 0 up, 1 down, 2 left, 3 right; other values point up.
  void fillTriangle(QPainter& p, const QRectF& rect, const QString& key, int direction = 0);
  void gradientFill(QPainter& p, const QRectF& rect, const QString& firstKey,
                    const QString& secondKey, Qt::Orientation orientation, bool mirrored);
  void gradientFill(QPainter& p, const QRectF& rect, const QColor& first,
                    const QColor& second, Qt::Orientation orientation, bool mirrored);
  void draw3DRect(QPainter& p, const QRectF& rect, const QString& topLeftKey,
                  const QString& bottomRightKey);
  void drawPie(QPainter& p, const QRectF& rect, double startAngle, double sweepLength,
               const QString& key, Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillPie(QPainter& p, const QRectF& rect, double startAngle, double sweepLength,
               const QString& key);
  void drawEllipse(QPainter& p, const QRectF& rect, const QString& key,
                   Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawEllipse(QPainter& p, const QPointF& centre, double rx, double ry,
                   const QString& key, Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void fillEllipse(QPainter& p, const QRectF& rect, const QString& key);
  void fillEllipse(QPainter& p, const QPointF& centre, double rx, double ry,
                   const QString& key);
  void drawArc(QPainter& p, const QRectF& rect, double startAngle, double sweepLength,
               const QString& key, Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawCross(QPainter& p, const QPointF& point, const QString& key,
                 Qt::PenStyle style = Qt::SolidLine, double width = 1);
  void drawCross(QPainter& p, const QPointF& point);

  // Text drawing in skin fonts. Results are the drawn (elided) text size;
  // the painter keeps the font and, for coloured forms, the pen.
  QSizeF textSize(const QPaintDevice* device, const QString& fontKey, const QString& text) const;
  QString elidedText(const QPaintDevice* device, const QString& fontKey, const QString& text,
                     double width) const;
  QSizeF drawText(QPainter& p, const QPointF& point, double width, const QString& colorKey,
                  const QString& fontKey, const QString& text);
  QSizeF drawText(QPainter& p, const QPointF& point, double width, const QString& fontKey,
                  const QString& text);
  QSizeF drawText(QPainter& p, const QPointF& point, const QString& colorKey,
                  const QString& fontKey, const QString& text);
  QSizeF drawText(QPainter& p, const QPointF& point, const QString& fontKey,
                  const QString& text);
  QSizeF drawText(QPainter& p, const QRectF& rect, int alignmentFlags, const QString& colorKey,
                  const QString& fontKey, const QString& text);
  QSizeF drawPrice(QPainter& p, const QPointF& point, const QString& colorKey,
                   const QString& fontKey, double value, int decimals, double width,
                   bool percent, bool plusSign = false);
  QSizeF drawPrice(QPainter& p, const QRectF& rect, int alignmentFlags,
                   const QString& colorKey, const QString& fontKey, double value,
                   int decimals, bool percent, bool plusSign = false);
  static QString priceText(double value, int decimals, bool percent, bool plusSign);

  // Application style.
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  void polish(QPalette& palette) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub, const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option,
                         const QSize& size, const QWidget* widget = nullptr) const override;

 signals:
  void skinChanged(const QString& skin, const QString& style);

 protected:
  bool drawFrameTabBarBase(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;
  bool drawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                     const QWidget* widget) const override;
  bool drawTabBarTab(const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  bool drawPanelTipLabel(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override;

 private:
  const tagSkinConfigItem* currentItem() const;
  QString imagePath(const QString& imageName, bool fromResourceRoot) const;
  bool parseSkin(tagSkinConfig* skin);
  void withdrawSkin(tagSkinConfig* skin);
  QImage readImage(const QString& path, const QSize& size, int frameCount,
                   bool vertical) const;
  QRect scrollBarRect(const QStyleOptionSlider* option, SubControl sub) const;
  void drawTabText(const QStyleOptionTab* tab, QPainter* painter, const QRect& rect) const;

  QAtomicInt useCount_{1};
  QMap<QString, tagSkinConfig*> skinsByName_;
  QMap<QString, tagSkinConfig*> skinsByPath_;
  // Packages whose description was refused stay registered (their files
  // stay reachable); these are their bytes and roots.
  QVector<std::pair<QByteArray, QString>> refusedPackages_;
  QStringList skinNames_;
  QString resourceRoot_ = QStringLiteral(":/");
  tagSkinConfig* currentSkin_ = nullptr;
  QString styleName_;
  tagSkinConfigItem* currentStyle_ = nullptr;
  QMap<QString, QImage> imageCache_;
  QMap<QString, QVector<QImage>> hImageFrames_;
  QMap<QString, QVector<QImage>> vImageFrames_;
  QMap<QString, QPixmap> pixmapCache_;
  QMap<QString, QVector<QPixmap>> hPixmapFrames_;
  QMap<QString, QVector<QPixmap>> vPixmapFrames_;
  QMap<QString, QIcon> iconCache_;
  QMap<QString, QCursor> cursorCache_;
  QMap<QWidget*, bool> styledWidgets_;
};

}  // namespace OrvexSkin
