/*
 * Copies and clears the settings read from a skin. The atomic flags rule out the implicit copy, so
 * the copy operations are written by hand and reset relies on them to restore defaults. Registered
 * font ids stay with the item that holds them until its reset.
 */
#include "skin/skin_config.h"

#include <QFontDatabase>

namespace OrvexSkin {

namespace {

// Each flag is copied atomically, but a whole item is not: a reader may see old and new flags
// mixed.
void copyFlag(std::atomic<bool>& to, const std::atomic<bool>& from) {
  to.store(from.load());
}

}  // namespace

tagSkinConfigItem::tagSkinConfigItem(const tagSkinConfigItem& other) {
  *this = other;
}

// A new field must be added here, or copies and reset will miss it. fontFiles is left out, so two
// items never remove the same ids.
tagSkinConfigItem& tagSkinConfigItem::operator=(const tagSkinConfigItem& other) {
  if (this == &other)
    return *this;
  styleSheet = other.styleSheet;
  colors = other.colors;
  fonts = other.fonts;
  stockInfoStyle = other.stockInfoStyle;
  chartAxisFlags = other.chartAxisFlags;
  copyFlag(chartUseAxisColor, other.chartUseAxisColor);
  copyFlag(chartAxisTextUseKP, other.chartAxisTextUseKP);
  copyFlag(chartFrameFirstLineDot, other.chartFrameFirstLineDot);
  chartAxisDateFormat = other.chartAxisDateFormat;
  chartAxisDateStepFormat = other.chartAxisDateStepFormat;
  chartInnerLineColor = other.chartInnerLineColor;
  chartInnerLineStyle = other.chartInnerLineStyle;
  dynamicAxisFlags = other.dynamicAxisFlags;
  copyFlag(dynamicBoldBaseLine, other.dynamicBoldBaseLine);
  copyFlag(dynamicVolSingleColor, other.dynamicVolSingleColor);
  copyFlag(dynamicShowPriceInfo, other.dynamicShowPriceInfo);
  copyFlag(dynamicAxisShowDate, other.dynamicAxisShowDate);
  copyFlag(dynamicAxisShowMaxValue, other.dynamicAxisShowMaxValue);
  dynamicGridLineStyle = other.dynamicGridLineStyle;
  dynamicHourLineStyle = other.dynamicHourLineStyle;
  copyFlag(gridDrawSelectCol, other.gridDrawSelectCol);
  copyFlag(gridDrawGridLine, other.gridDrawGridLine);
  copyFlag(gridDrawFullSelectRow, other.gridDrawFullSelectRow);
  return *this;
}

void tagSkinConfigItem::reset() {
  colors.clear();
  fonts.clear();
  // Qt gives -1 for a font that failed to load; there is nothing to remove.
  for (int id : qAsConst(fontFiles)) {
    if (id >= 0)
      QFontDatabase::removeApplicationFont(id);
  }
  fontFiles.clear();
  // Saved because the assignment below would overwrite it.
  const QString sheet = styleSheet;
  *this = tagSkinConfigItem();
  styleSheet = sheet;
}

void tagSkinConfig::reset() {
  name.clear();
  packagePath.clear();
  package.clear();
  resourceRoot.clear();
  base.reset();
  styleNames.clear();
  // Runs before the clear, since reset is what unregisters each style's fonts.
  for (auto it = styles.begin(); it != styles.end(); ++it)
    it.value().reset();
  styles.clear();
}

}  // namespace OrvexSkin
