#pragma once
// Orvex::CPTFJPanel (panel kind 9): the price-volume table of one stock,
// one row per traded price, highest price first: volume, share of the
// day, a bar split by side and the share traded on the bid side. Loaded
// once per stock (1365 today, 4024 for a history date) and then kept
// current from the stock's pushed snapshots while the stock panel's
// update flag is set: each snapshot's growth in cumulative inside and
// outside volume goes to the row of its last price. Growth is never
// negative: a cumulative volume that went back adds nothing. Answers are
// taken only when their request names the current stock (and date). The
// table loads by the panels' rule (CPanelLoad): an empty or damaged answer
// is asked again; when the tries are spent it shows "数据加载失败", takes
// no snapshot into rows it never received and loads again on the next one.
//
// Panel style 1 is the compact layout (one column of 20 px rows); every
// other style the large one (title, two halves of 30 px rows). GUI thread
// only; answers and snapshots arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QVector>

namespace Orvex {

class CPanelLoad;
class CQuoteRequest;

// Rows sort highest price first.
inline bool operator<(const PriceVolTable& a, const PriceVolTable& b) { return a.price > b.price; }

// What the table has taken in so far: the snapshot's cumulative inside
// and outside volumes (for an index: amount and 0), the largest row volume
// seen (the bars' scale) and the sum of the rows (the share's base).
struct PriceVolSums {
  double lastTotal = 0;
  double lastInside = 0;
  double lastOutside = 0;
  double maxVolume = 0;
  double totalVolume = 0;
};

// Folds a snapshot's cumulative `in` and `out` traded up to price `a`
// (x 1000) into `rows` (highest price first): the growth since `sums` goes
// to the row of the price, or to a new row in price order. The first
// snapshot of an empty table (lastTotal 0) starts a row with the whole
// volumes. Growth below 0 counts as 0, and a price without growth makes
// no new row. Row volumes saturate at the record's limit.
ORVEX_EXPORT void AddPriceVolGrowth(QVector<PriceVolTable>& rows, PriceVolSums& sums, double a, double in, double out);

class ORVEX_EXPORT CPTFJPanel : public CStockPanel {
  Q_OBJECT
 public:
  explicit CPTFJPanel(COrvexWidget* host);
  ~CPTFJPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void RequestData();
  void response();
  void quoteChanged(QByteArray quotes);
  void CalcFj(const CurrStockDataEx& snapshot);
  void onMarketInit();
  void CalcIt();
  void DrawIt(QPainter& painter);
  bool KeyDownProc(int key);
  bool LButtonDown(const QPointF& point);

  const QVector<PriceVolTable>& rows() const { return rows_; }
  const CPanelLoad& tableLoad() const { return *load_; }
  int rowCount() const { return rows_.size(); }
  int firstVisible() const { return firstVisible_; }
  int selectedRow() const { return selectedRow_; }
  int pageRows() const { return pageRows_; }
  const PriceVolSums& sums() const { return sums_; }
  double basePrice() const { return basePrice_; }

 protected:
  bool compact() const { return panelStyle() == 1; }
  bool loadToday(CQuoteRequest& request, const char* body, long long length);
  bool loadPast(CQuoteRequest& request, const char* body, long long length);
  void clearTable();
  void drawCompact(QPainter& painter);
  void drawLarge(QPainter& painter);

  QVector<PriceVolTable> rows_;
  CPanelLoad* load_;
  int firstVisible_ = 0;
  int selectedRow_ = 0;
  int pageRows_ = 0;
  PriceVolSums sums_;
  double basePrice_ = 0;
};

}  // namespace Orvex
