#pragma once
// Orvex::CTradeSwitch (panel kind 72): a column of buttons, one per
// automated trading strategy of a family (attribute 4021, 0-4). A click
// only explains the strategy: it sends {"cmd": "AttributeChanged", "key":
// 4022, "value": picture} to the inner group, where the strategy image
// panel shows the picture. Nothing is sent to the trading side. The
// message carries no "sender". GUI thread only.

#include <quote/panels/base/base_panel.h>

namespace Orvex {

class CSwitchEx;

// Picture numbers by family and item; only existing items are read.
ORVEX_EXPORT extern const int TradeArray[5][30];

class ORVEX_EXPORT CTradeSwitch : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr PanelType kKind = 72;
  static constexpr PanelAttibute kFamily = 4021;
  static constexpr PanelAttibute kPicture = 4022;

  explicit CTradeSwitch(COrvexWidget* host);
  ~CTradeSwitch() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;

  // Refills the switch with the family's items and announces the first;
  // a family outside 0-4 leaves it empty and announces nothing.
  void CreateSwitch(int family);
  void OnLeftSwitch(int index);

  CSwitchEx* switchBar() const { return m_pSwitch; }
  int family() const { return m_nFamily; }
  int selectedItem() const { return m_nSelected; }
  // The item labels of a family (translated); empty outside 0-4.
  static QStringList familyLabels(int family);

 private:
  CSwitchEx* m_pSwitch;
  int m_nFamily = 0;
  int m_nSelected = 0;
};

}  // namespace Orvex
