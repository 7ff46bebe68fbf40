#pragma once
// CEntrustWidget: the credit order-entry page the factory makes for the
// twelve order types: the order panel (CEntrustWithMaretInfoView) on the
// left, the positions/orders/trades container (CQueryTradeInfoView) on the
// right. It hands the shell's refresh and clear calls on (the screen group
// once, at the first refresh), routes the credit shortcut keys to the
// container's tabs, shows the orders tab after an accepted order, and puts
// the focus into the code field once, a second after construction. Owns
// both parts. GUI thread only.

#include <QString>

#include "trade/credit/common/credit_page.h"

class CEntrustWithMaretInfoView;
class CQueryTradeInfoView;

class CEntrustWidget : public CCreditPage {
  Q_OBJECT
 public:
  CEntrustWidget(QelmTrade::ITrade* trade, QString params, int buySell, int creditType, bool batch,
                 QWidget* parent = nullptr);
  ~CEntrustWidget() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  // Shows the container's orders tab.
  void updateAllInfo();

  CEntrustWithMaretInfoView* orderPanel() const { return m_pEntrustView; }
  CQueryTradeInfoView* tradeInfoView() const { return m_pTradeInfoView; }

 protected:
  // The credit shortcut filter, installed on the container.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  CEntrustWithMaretInfoView* m_pEntrustView = nullptr;
  CQueryTradeInfoView* m_pTradeInfoView = nullptr;
  bool m_bGroupsSet = false;
  QString m_strLastKey;
  int m_nFocusTimer = 0;
};
