#pragma once
// Orvex::CPTMMPanel (panel kind 3): the bid/ask board. The order book of
// the current stock, asks above bids, in one of seven layouts: futures-style
// markets have their own (DrawQH); panel style 5 is the two-column layout
// (DrawSpecial), style 7 the Level-2 ten-level book with the order queues
// at the best prices (DrawBig); every other style follows the skin's
// stock-info style (DrawSmall, _QVR, _WBN, _YRK).
//
// The board follows its stock through attribute 6001 and "StockChanged"
// messages (inner group only from a sender the host's "__event__" lists),
// moves its push subscription with it and takes the stock's pushed
// snapshots. For STAR-market stocks it polls the after-hours data once a
// second; from 15:05 to 15:30 a paint shows the last after-hours record as
// level 1 of one side (the real snapshot is back after the paint).
//
// Mouse: a right click offers quick buy and sell at the level under the
// pointer, the block dialogs (opened by class name) and the watch list; a
// left click in style 7 picks an order queue that the wheel then scrolls.
//
// GUI thread only; the communicator's and the bus's signals arrive queued.

#include <quote/comm/panel_load.h>
#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QPointF>

class CImageButton;
class QMenu;
class QTimer;

namespace Orvex {

class ORVEX_EXPORT CPTMMPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kAfterHoursMs = 1000;
  // Entries an order queue of the snapshot holds.
  static constexpr int kQueueCapacity = 50;

  explicit CPTMMPanel(COrvexWidget* host);
  ~CPTMMPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 3010: the auto-hide flag.
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  // 4033: the level count.
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  // 6001: the stock change.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;

  void updateVisableState();
  void onMarketInit();
  void GetData(QByteArray quotes);
  void OnTimerRequest();
  void response();
  void OnDetailMM();
  void onModuleMessage(QByteArray topic, QByteArray message);
  void OnInBlock();
  void OnAddToBlock();
  void OnDelFromBlock();
  void OnAddToZxg();
  void OnDelFromZxg();

  void DrawSmall(QPainter& painter);
  void DrawQH(QPainter& painter);
  void DrawBig(QPainter& painter);
  void DrawSpecial(QPainter& painter);
  void DrawSmall_QVR(QPainter& painter);
  void DrawSmall_WBN(QPainter& painter);
  void DrawSmall_YRK(QPainter& painter);

  // The level a right click at `at` (panel coordinates) offers for a quick
  // order; false outside every level row, for an index, and for style 7
  // without a Level-2 connection.
  struct Level {
    bool ask = false;
    int index = 0;  // 0: level 1
  };
  bool levelAt(QPointF at, Level& out) const;

  // What tests look at.
  int levelCount() const { return m_nLevelCount; }
  int focusIn() const { return m_focusIn; }
  int sellQueueRow() const { return m_nSellQueueRow; }
  int buyQueueRow() const { return m_nBuyQueueRow; }
  const KCBDataEx& afterHoursRecord() const { return m_kcbData; }
  const CurrStockDataEx& snapshot() const { return snapshot_; }
  CImageButton* detailButton() const { return m_pBtnDetailMM; }
  const QTimer* afterHoursTimer() const { return m_pTimerRequest; }
  bool autoHide() const { return autoHide_; }
  // The after-hours poll under way: a missing or damaged answer is asked
  // again; when the tries are spent the board shows the real snapshot and
  // the failed state until a later poll loads.
  const CPanelLoad& afterHoursLoad() const { return afterHoursLoad_; }

 protected:
  QPointF m_ptMouse;
  CImageButton* m_pBtnDetailMM = nullptr;
  int m_nLevelCount = 1;
  int m_focusIn = 0;  // 0 none, 1 ask queue, 2 bid queue
  int m_nSellQueueRow = 0;
  int m_nBuyQueueRow = 0;
  KCBDataEx m_kcbData{};
  bool m_bQuoteSwapped = false;
  CurrStockDataEx m_savedQuote{};
  QTimer* m_pTimerRequest;
  bool autoHide_ = false;
  CPanelLoad afterHoursLoad_;
  // The last poll failed: shown until a poll succeeds or the stock changes.
  bool afterHoursFailed_ = false;

 private:
  int quoteType() const;
  bool afterHoursNow() const;
  void makeDetailButton();
  // Replaces the snapshot copy by the after-hours record for one paint.
  void substituteAfterHours();
  void drawLayout(QPainter& painter);
  void addQuickOrders(QMenu& menu, QPointF at);
  void repaint();
};

}  // namespace Orvex
