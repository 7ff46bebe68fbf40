/*
 * Builds style-sheet texts from the skin's colours for the three price directions. Any getter
 * rebuilds all three texts before it returns its own, so a caller gets a copy and has to ask again
 * after a skin change.
 */
#include "trade/credit/common/color_font_manager.h"

#include <QColor>

#include "skin/skin.h"

CColorFontManager* CColorFontManager::m_colorManager = nullptr;

namespace {

// An unknown key gives an invalid colour, whose components read as 0.
QString styleOf(const QString& key) {
  const QColor colour = OrvexSkin::CSkin::Instance()->GetColor(key);
  const int r = colour.isValid() ? colour.red() : 0;
  const int g = colour.isValid() ? colour.green() : 0;
  const int b = colour.isValid() ? colour.blue() : 0;
  return QStringLiteral("color:rgb(%1, %2, %3);").arg(r).arg(g).arg(b);
}

}  // namespace

CColorFontManager::CColorFontManager() { refreshColorInfo(); }

CColorFontManager* CColorFontManager::instance() {
  // Construction already reads the skin, so CSkin::Instance() must be usable by the first call.
  // The pointer is set without a lock, which holds only while one thread calls.
  if (!m_colorManager) m_colorManager = new CColorFontManager();
  return m_colorManager;
}

void CColorFontManager::refreshColorInfo() {
  m_levelStyle = styleOf(QStringLiteral("LEVEL"));
  m_upStyle = styleOf(QStringLiteral("UP"));
  m_downStyle = styleOf(QStringLiteral("DOWN"));
}

QString CColorFontManager::getLevelColor() {
  refreshColorInfo();
  return m_levelStyle;
}

QString CColorFontManager::getUpColor() {
  refreshColorInfo();
  return m_upStyle;
}

QString CColorFontManager::getDownColor() {
  refreshColorInfo();
  return m_downStyle;
}
