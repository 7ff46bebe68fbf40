#pragma once
// Orvex::CPTFSPanel (panel kind 10): the trading minutes of one stock, one
// row per minute: time, price, change and percent against the reference
// price, average price and volume. Loaded with 1369 (today) or 4068 (a
// history date); while today's market is open every pushed snapshot of the
// stock appends the minutes that passed without one and updates the last.
// Answers are taken only when their request names the current stock (and
// date).
//
// Panel style 1 is the compact layout (time, price, volume; 20 px rows);
// every other style the large one: a title line with a paging hint, then
// blocks of at least 495 px side by side. GUI thread only; answers and
// snapshots arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QVector>

namespace Orvex {

class CPanelLoad;
class CQuoteRequest;

class ORVEX_EXPORT CPTFSPanel : public CStockPanel {
  Q_OBJECT
 public:
  // The large layout's block width: blocks of W / 495 (at least one) share
  // the panel's width.
  static constexpr int kBlock = 495;

  explicit CPTFSPanel(COrvexWidget* host);
  ~CPTFSPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void OnSetDate(int date);
  void RequestData();
  void response();
  void quoteChanged(QByteArray quotes);
  void DTWH_currMinute(const CurrStockDataEx& snapshot);
  void onMarketInit();
  void ReLayout();
  void DrawIt(QPainter& painter);
  bool ProcessKeyDown(int key);
  bool LButtonDown(const QPointF& point);

  const QVector<MinuteData>& minutes() const { return minutes_; }
  const CPanelLoad& minutesLoad() const { return *load_; }
  int rowCount() const { return minutes_.size(); }
  double lastVolume() const { return lastVolume_; }
  int firstVisible() const { return firstVisible_; }
  int selectedRow() const { return selectedRow_; }
  int pageRows() const { return pageRows_; }
  double referencePrice() const { return referencePrice_; }
  // The stock whose pushes the panel holds a subscription to (0: none).
  qint64 subscribedKey() const { return subscribed_; }

 protected:
  bool compact() const { return panelStyle() == 1; }
  // Blocks of the large layout and the width of one.
  int blocks() const;
  int blockWidth() const;
  bool answerIsCurrent(CQuoteRequest& request, int type);
  bool readMinutes(const char* from, long long room, int n);
  void drawCompact(QPainter& painter);
  void drawLarge(QPainter& painter);

  QVector<MinuteData> minutes_;
  CPanelLoad* load_;
  void loadMinutes(CQuoteComm& comm);
  void follow(CQuoteComm& comm, qint64 key);
  qint64 subscribed_ = 0;  // the pushed stock, 0 for none
  double lastVolume_ = -1;
  int firstVisible_ = 0;
  int selectedRow_ = 0;
  int pageRows_ = 0;
};

}  // namespace Orvex
