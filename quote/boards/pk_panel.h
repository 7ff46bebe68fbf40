#pragma once
// Orvex::CPTPKPanel (panel kind 2): the main quote board. One current
// stock's figures in one of several layouts: market 8 (contracts), market 2
// (Hong Kong) and indices have their own; every other stock follows the
// skin's stock-info style (0 default, 1 QVR, 2 WBN, 3 YRK). A board of
// panel style 11 showing a STAR-market stock adds the after-hours strip,
// whose link opens the after-hours chart popup.
//
// The board follows its stock through attribute 6001 and "StockChanged"
// messages (inner group only from a sender the host's "__event__" lists),
// moves its push subscription with it (indices bring their market's three
// leading indices), takes the stock's pushed snapshots and polls the
// after-hours data of STAR-market stocks once a second. With attribute
// 3010 it hides its host when another board is meant to show the stock.
// A pointer resting 200 ms on the board shows the disclaimer.
//
// GUI thread only; the communicator's and the bus's signals arrive queued.

#include <quote/boards/board_feed.h>
#include <quote/comm/panel_load.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QPoint>
#include <QRectF>
#include <QVector>

class QTimer;

namespace Orvex {

class ORVEX_EXPORT CPTPKPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kAfterHoursMs = 1000;
  static constexpr int kTooltipMs = 200;

  explicit CPTPKPanel(COrvexWidget* host);
  ~CPTPKPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 3010: the auto-hide flag (visibility is re-evaluated later).
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  // 6001: the stock change.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;

  void quoteChanged(QByteArray quotes);
  void onMarketInit();
  void updateVisableState();
  void onModuleMessage(QByteArray topic, QByteArray message);
  void zxgChanged(int blockId, QVector<int64_t> keys);
  void OnTimerRequest();
  void response();
  void showTooltip();
  void OnKcbAfterTrade();

  // Index figures of an index stock from the snapshot.
  void CalcIt();
  void DrawIt(QPainter& painter);
  void DrawBaseInfo(QPainter& painter);
  void DrawBaseInfo_QVR(QPainter& painter);
  void DrawBaseInfo_WBN(QPainter& painter);
  void DrawBaseInfo_YRK(QPainter& painter);
  void DrawBaseInfoHK(QPainter& painter);
  void DrawBaseInfoWH(QPainter& painter);
  void DrawBaseInfoZs(QPainter& painter);
  void DrawBaseInfoKcb(QPainter& painter);

  // What tests and later boards look at.
  struct IndexFigures {
    double preClose = 0, last = 0, open = 0, change = 0, changePercent = 0, amplitude = 0;
    double high = 0, low = 0, volume = 0, amount = 0;
  };
  const IndexFigures& indexFigures() const { return index_; }
  int layoutBottom() const { return layoutBottom_; }
  const QVector<KCBDataEx>& afterHoursRecords() const { return afterHours_; }
  QRectF afterHoursLink() const { return linkRect_; }
  bool autoHide() const { return autoHide_; }
  const QTimer* afterHoursTimer() const { return afterHoursTimer_; }
  // The after-hours poll under way: a missing or damaged answer is asked
  // again; when the tries are spent the strip shows the failed state until
  // a later poll loads. A poll leaves a load under way alone.
  const CPanelLoad& afterHoursLoad() const { return afterHoursLoad_; }
  // The keys the board subscribed for its stock.
  QVector<qint64> subscribedKeys() const { return keys_; }

 protected:
  // The reference and last prices of the two-column layouts.
  double referencePrice() const;
  double lastPrice(double reference) const;
  // Volume ratio of the quote server's current minute; false without a
  // usable minute index or average volume.
  bool volumeRatio(double& ratio) const;
  double turnover() const;
  bool turnoverShown() const;

  IndexFigures index_;
  int layoutBottom_ = 0;
  bool autoHide_ = false;

 private:
  // The keys of a stock's subscription: its market's leading indices for
  // an index of market 0 or 1, then its own.
  QVector<qint64> keysOf(bool index, qint16 market, qint64 own) const;
  void repaint();
  // Records of a checked after-hours answer for the current stock.
  void takeAfterHours(const QVector<KCBDataEx>& records);

  QTimer* afterHoursTimer_;
  QTimer* tooltipTimer_;
  QPoint tooltipPos_;
  QVector<KCBDataEx> afterHours_;
  QRectF linkRect_;
  QVector<qint64> keys_;
  CPanelLoad afterHoursLoad_;
  // The last poll failed: shown until a poll succeeds or the stock changes.
  bool afterHoursFailed_ = false;
};

}  // namespace Orvex
