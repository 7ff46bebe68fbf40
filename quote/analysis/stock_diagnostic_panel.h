#pragma once
// Orvex::CStockDiagnosticPanel (panel kind 64): the diagnosis of one stock.
// Seven scores of the quote server (request 20150: overall, growth,
// profitability, dividends, valuation, safety, main-force trend), each a
// bar with its value and place, the overall grade, the stock's industry
// with its member count, and a quote grid (column set 9103) of the stocks
// of that industry (domain 200 + the block's index).
//
// The panel starts on 000001 of market 0 and follows attribute 6001, the
// "StockChanged" messages of the senders named in its host's "__event__"
// list (on its inner group) and the keyboard wizard. Each stock change
// sends a new score request; only the answer of the latest request is
// taken, so a late answer of an earlier stock is dropped.
//
// The grid is a second panel of the same host, created by create() and
// owned by this panel; it gets the host's key, move, double-click and drag
// events and the left-button presses and releases (the right button is
// swallowed). GUI thread only; answers arrive through the request's
// response signal, queued.

#include <quote/facade/block_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QJsonObject>
#include <QVector>

#include <cstdint>

namespace Orvex {

class CQuoteRequest;
class CReportGrid;

#pragma pack(push, 1)
// One row of the score answer.
struct level_ans {
  double score;   // 0 to 100; NaN drawn as 0
  int32_t place;  // the stock's place in its ranking
};
#pragma pack(pop)
static_assert(sizeof(level_ans) == 12, "level_ans layout");

class ORVEX_EXPORT CStockDiagnosticPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kAnswerType = 20150;
  static constexpr int kGridId = 9103;
  static constexpr int kScoreRows = 7;
  static constexpr int kMinWidth = 600;

  explicit CStockDiagnosticPanel(COrvexWidget* host);
  ~CStockDiagnosticPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 6001: the stock becomes current and its scores are asked for.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;

  // Asks for the scores of the current stock and follows its industry.
  void ReqData();
  // The score request's answer.
  void response();
  void onModuleMessage(QByteArray topic, QByteArray message);
  // The industry block holding `stock`; false, `block` untouched, for none.
  bool GetHyCode(const tagCodeWithNkey& stock, BlockData& block) const;
  void keyguyFinished(QJsonObject content);
  // "SwitchView" {"type": 2, "attrs": [6001: the current stock]} on the
  // screen group.
  void OnLook();
  void DrawLevel(QPainter& painter, QPointF point, double score);
  // An empty valuation table.
  void DrawXDGZGrid(QPainter& painter, const QRectF& rect);

  // State, for tests.
  CReportGrid* grid() const { return grid_; }
  const QVector<level_ans>& rows() const { return rows_; }
  const BlockData& industryBlock() const { return block_; }
  const QVector<tagCodeWithMultiNames>& industryStocks() const { return industryStocks_; }

 private:
  void sendLevelRequest();
  void takeAnswer(const char* answer, int bytes);
  void drawHeader(QPainter& painter, double top);
  void drawScores(QPainter& painter, double top);
  void drawScoreRow(QPainter& painter, int i, double top);
  void drawGridArea(QPainter& painter, double top);

  QVector<tagCodeWithMultiNames> industryStocks_;
  CReportGrid* grid_ = nullptr;
  BlockData block_;
  QVector<level_ans> rows_;
  // The request whose answer is taken; compared, never dereferenced.
  const QObject* latest_ = nullptr;
};

}  // namespace Orvex
