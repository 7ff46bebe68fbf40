#pragma once
// Parsed skin descriptions: one tagSkinConfig per valid package, holding
// the base settings and one tagSkinConfigItem per named style. Records are
// owned by the engine and used on the GUI thread.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

namespace OrvexSkin {

struct tagSkinConfigItem {
  QString styleSheet;
  QHash<QString, QColor> colors;
  QHash<QString, int> fontFiles;  // file name -> application-font id
  QHash<QString, QFont> fonts;
  int stockInfoStyle = 0;
  int chartAxisFlags = 15;
  std::atomic<bool> chartUseAxisColor{false};
  std::atomic<bool> chartAxisTextUseKP{true};
  std::atomic<bool> chartFrameFirstLineDot{false};
  int chartAxisDateFormat = 0;
  int chartAxisDateStepFormat = 0;
  QString chartInnerLineColor = QStringLiteral("AXIS");
  int chartInnerLineStyle = 3;  // Qt::DotLine
  int dynamicAxisFlags = 15;
  std::atomic<bool> dynamicBoldBaseLine{false};
  std::atomic<bool> dynamicVolSingleColor{false};
  std::atomic<bool> dynamicShowPriceInfo{false};
  std::atomic<bool> dynamicAxisShowDate{false};
  std::atomic<bool> dynamicAxisShowMaxValue{true};
  int dynamicGridLineStyle = 2;  // Qt::DashLine
  int dynamicHourLineStyle = 1;  // Qt::SolidLine
  std::atomic<bool> gridDrawSelectCol{false};
  std::atomic<bool> gridDrawGridLine{false};
  std::atomic<bool> gridDrawFullSelectRow{true};

  tagSkinConfigItem() = default;
  // Copies leave the font registrations with the item that made them, so
  // a copy never removes application fonts.
  tagSkinConfigItem(const tagSkinConfigItem& other);
  tagSkinConfigItem& operator=(const tagSkinConfigItem& other);

  // Empties colours and fonts, removes the registered application fonts and
  // restores the defaults; the style sheet keeps its text.
  void reset();
};

struct tagSkinConfig {
  QString name;
  QString packagePath;
  QString resourceRoot;
  QByteArray package;  // the checked bytes registered at resourceRoot
  tagSkinConfigItem base;
  QStringList styleNames;  // document order, repeats kept
  QHash<QString, tagSkinConfigItem> styles;

  void reset();
};

}  // namespace OrvexSkin
