// Colour, font and configuration lookups of the engine.
#include "skin/skin_implement.h"

#include <QApplication>
#include <QFontDatabase>

namespace OrvexSkin {

// The style wins over the skin's base item, and null means that neither is set. The getters below
// take a setting from this one item with no fallback from style to base, unlike GetColor and
// GetFont, which fall back key by key. On null they return their own built-in value.
const tagSkinConfigItem* CSkinImplement::currentItem() const {
  if (currentStyle_)
    return currentStyle_;
  return currentSkin_ ? &currentSkin_->base : nullptr;
}

// Looks in the style first, then in the skin's base. A key found in neither gives an invalid
// QColor, as does having no current skin, so callers can test isValid().
QColor CSkinImplement::GetColor(const QString& key) const {
  if (!currentSkin_)
    return QColor();
  if (currentStyle_) {
    // Searching with constFind tells an absent key from a stored colour, so whatever the style
    // holds for the key is final.
    auto it = currentStyle_->colors.constFind(key);
    if (it != currentStyle_->colors.constEnd())
      return it.value();
  }
  return currentSkin_->base.colors.value(key);
}

// The application font serves only when there is no skin. With a skin, a key missing from both
// style and base gives a default-constructed QFont.
QFont CSkinImplement::GetFont(const QString& key, const QPaintDevice* device) const {
  QFont font = QApplication::font();
  if (currentSkin_) {
    if (currentStyle_ && currentStyle_->fonts.contains(key))
      font = currentStyle_->fonts.value(key);
    else if (currentSkin_->base.fonts.contains(key))
      font = currentSkin_->base.fonts.value(key);
    else
      font = QFont();
  }
  // Scales point sizes against 96 dpi so that text keeps its pixel height on other devices: 12
  // points at 144 dpi become 12 * 96 / 144 = 8. Fonts sized in pixels report a point size of -1
  // and are left alone.
  if (device && font.pointSizeF() > 0) {
    const int dpi = device->logicalDpiX();
    if (dpi > 0)
      font.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
  }
  return font;
}

bool CSkinImplement::UseSkinFontFamily() {
  const QString family = GetFont(QStringLiteral("Default"), nullptr).family();
  // Without a skin GetFont returns the application font, whose family would pass the other two
  // tests, so the skin is checked as well.
  if (!currentSkin_ || family.isEmpty() || !QFontDatabase().hasFamily(family))
    return false;
  // Starts from the application font so that only the family changes and its size and weight stay.
  // The null device above avoids a rescale.
  QFont font = QApplication::font();
  font.setFamily(family);
  QApplication::setFont(font);
  return true;
}

int CSkinImplement::ChartAxisFlags() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartAxisFlags : 15;
}

bool CSkinImplement::ChartUseAxisColor() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartUseAxisColor.load() : false;
}

// Falls back to true when there is no item, unlike most of the flags here.
bool CSkinImplement::ChartAxisTextUseKPColor() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartAxisTextUseKP.load() : true;
}

bool CSkinImplement::ChartFrameFirstLineDrawDotLine() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartFrameFirstLineDot.load() : false;
}

int CSkinImplement::ChartAxisDateFormat() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartAxisDateFormat : 0;
}

int CSkinImplement::ChartAxisDateFormatStep() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->chartAxisDateStepFormat : 0;
}

std::pair<QString, Qt::PenStyle> CSkinImplement::ChartInnerAxisLine() const {
  const tagSkinConfigItem* item = currentItem();
  if (!item)
    return {QStringLiteral("AXIS"), Qt::DotLine};
  // The stored number is used directly as a Qt::PenStyle, so an axis_inner_line_type of 3 means
  // Qt::DotLine.
  return {item->chartInnerLineColor, static_cast<Qt::PenStyle>(item->chartInnerLineStyle)};
}

int CSkinImplement::DynamicAxisFlags() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicAxisFlags : 15;
}

bool CSkinImplement::DynamicFrameDrawBoldBaseLine() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicBoldBaseLine.load() : false;
}

bool CSkinImplement::DynamicFrameVolUseSinleColor() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicVolSingleColor.load() : false;
}

bool CSkinImplement::DynamicShowPriceInfo() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicShowPriceInfo.load() : false;
}

bool CSkinImplement::DynamicAxisShowDate() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicAxisShowDate.load() : false;
}

bool CSkinImplement::DynamicAxisShowMaxValue() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicAxisShowMaxValue.load() : false;
}

int CSkinImplement::DynamicFrameValueLineStyle() const {
  const tagSkinConfigItem* item = currentItem();
  // The result is a Qt::PenStyle value carried as an int; DotLine is the fallback here and in the
  // next getter.
  return item ? item->dynamicGridLineStyle : Qt::DotLine;
}

int CSkinImplement::DynamicFrameTimeLineStyle() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->dynamicHourLineStyle : Qt::DotLine;
}

bool CSkinImplement::GridDrawSelectColumn() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->gridDrawSelectCol.load() : false;
}

bool CSkinImplement::GridDrawGridLine() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->gridDrawGridLine.load() : false;
}

bool CSkinImplement::GridDrawFullSelectRow() {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->gridDrawFullSelectRow.load() : true;
}

int CSkinImplement::GetStockInfoStyle() const {
  const tagSkinConfigItem* item = currentItem();
  return item ? item->stockInfoStyle : 0;
}

}  // namespace OrvexSkin
