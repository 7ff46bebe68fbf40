#pragma once
// CColorFontManager: the price colours of the current skin ("LEVEL", "UP",
// "DOWN") as style-sheet texts "color:rgb(r, g, b);", and the base font
// size of the quote labels. Each getter asks the skin again, so a skin
// change shows on the next call. One instance, made on first use and kept
// for the process. GUI thread only.

#include <QObject>
#include <QString>

class CColorFontManager : public QObject {
  Q_OBJECT
 public:
  static CColorFontManager* instance();

  void refreshColorInfo();
  QString getLevelColor();
  QString getUpColor();
  QString getDownColor();
  int getFontSize() const { return m_fontSize; }

 private:
  CColorFontManager();

  QString m_levelStyle;
  QString m_upStyle;
  QString m_downStyle;
  int m_fontSize = 10;
  static CColorFontManager* m_colorManager;
};
