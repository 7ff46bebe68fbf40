#pragma once
// CQueryTradeInfoView: the positions, today's orders and today's trades
// of the credit account in one panel, for the pages that embed it. A
// switch strip chooses the tab, the label beside it tells the shown tab's
// state or count, and "刷新" re-queries the shown tab only. A switch
// re-queries a tab when it is empty or at least 2 seconds (page clock)
// after the last switch that queried; otherwise it only shows the count.
// The container owns the three pages; of the positions page only its table
// is shown. It sends no request of its own. GUI thread only.

#include <QString>

#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/result_label.h"

class CEntrustTodayView;
class CQueryAssetStockView;
class CSwitchEx;
class CTradeTodayView;
class QHBoxLayout;
class WrapRowLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
struct SwitchItem;

struct Ui_CQueryTradeInfoView {
  QVBoxLayout* verticalLayout_4 = nullptr;
  QWidget* CaptionWidget = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  WrapRowLayout* horizontalLayout = nullptr;
  CSwitchEx* switchEx = nullptr;
  CResultLabel* queryResultLbl = nullptr;
  QPushButton* refreshBtn = nullptr;
  QStackedWidget* stackedWidget = nullptr;

  void setupUi(QWidget* page);
};

class CQueryTradeInfoView : public CCreditPage {
  Q_OBJECT
 public:
  // `credit` picks the positions list: true the credit positions, false
  // the collateral variant.
  CQueryTradeInfoView(QelmTrade::ITrade* trade, QString params, bool credit, QWidget* parent = nullptr);
  ~CQueryTradeInfoView() override;

  // Refreshes the shown tab only.
  void RefreshFormInfo() override;
  void ClearFormInfo() override {}

 public slots:
  // The action of the strip's items (0 positions, 1 orders, 2 trades).
  void switchClicked(int tab);
  void updatePositionSize(int count, QString text);
  void updateEntrustSize(int count, QString text);
  void updateTradeSize(int count, QString text);
  void updateResultLabel(int count, QString text);
  void onRefreshClicked();
  // A tab chosen by shortcut; the tab chosen by the previous shortcut is
  // ignored, whatever was clicked since.
  void shortCutSlot(int tab);
  // The orders page's cancel shortcuts, while that page is shown.
  void handleShortCut(const QString& key);
  // Selects the orders tab and runs its action.
  void showEntrust();
  // Selects the orders tab and asks for today's orders whatever the time
  // since the last query.
  void refreshEntrust();

 signals:
  // "刷新" pressed, before its query goes.
  void refreshAsked();
  // The shown tab's progress and count, as its model reports them.
  void dataUpdated(int cnt, QString msg);

 public:
  // Positions again, orders and trades from their position strings.
  void updateTradeInfo();
  // The available quantity of `code` in the positions list; -1 when absent.
  int queryPositionQty(const QString& code);

  CEntrustTodayView* entrustView() const { return m_entrustView; }
  CTradeTodayView* tradeView() const { return m_tradeView; }
  SwitchItem* stockItem() const { return m_stockItem; }
  SwitchItem* entrustItem() const { return m_entrustItem; }
  SwitchItem* tradeItem() const { return m_tradeItem; }
  const Ui_CQueryTradeInfoView& form() const { return ui; }

  // The positions page, for the owner's connection to its double clicks.
  CQueryAssetStockView* m_stockView = nullptr;

 private:
  Ui_CQueryTradeInfoView ui;
  CEntrustTodayView* m_entrustView = nullptr;
  CTradeTodayView* m_tradeView = nullptr;
  SwitchItem* m_stockItem = nullptr;
  SwitchItem* m_entrustItem = nullptr;
  SwitchItem* m_tradeItem = nullptr;
  qint64 m_lastSwitchTime = 0;
  int m_lastShortcutTab = -1;
};
