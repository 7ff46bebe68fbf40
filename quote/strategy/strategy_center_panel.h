#pragma once
// Orvex::CStrategyCenterPanel (panel kind 32): the strategy centre. On the
// left a scrollable list of the strategy service's strategies (rise in a
// circle, name, today's rise, success rate, stop levels, latest pick); on
// the right the selected strategy's return curve against the CSI 300 index
// and its success statistics for four holding horizons.
//
// `create` asks for the list once (20100); selecting a strategy asks for
// its profit series (20101) and success statistics (20102) and tells the
// linked panels of the inner group its id as attribute 5003. Answers
// replace the shown data as they arrive; only records wholly inside an
// answer's body are read. No timer, no subscription. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>
#include <quote/strategy/strategy_center_records.h>

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <array>

class QScrollBar;

namespace Orvex {

class CHisProfitInfoDlg;

class ORVEX_EXPORT CStrategyCenterPanel : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr double kListWidth = 340.0;
  static constexpr double kRowHeight = 140.0;

  explicit CStrategyCenterPanel(COrvexWidget* host);
  ~CStrategyCenterPanel() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;

  // 20100 for "StrategyBS" and `date`; false when no request was built.
  bool SendStrategyListReq(int date);
  // Selects the strategy at `index`: 20101, 20102 and attribute 5003.
  void OnClickItem(int index);
  void OnVscrollBarMoved(int value);
  void refreshVScrollBar();
  // The answer of the request that sent the signal.
  void response();
  // Takes a stored answer (header and body, `bytes` long).
  void takeAnswer(const char* answer, int bytes);

  const QVector<StrategyBS_List_AnsInfo>& strategies() const { return list_; }
  const QVector<StrategyBS_Profit>& profits() const { return profits_; }
  const std::array<StrategyBS_Success_Ans, 4>& success() const { return success_; }
  int topRow() const { return topRow_; }
  int selectedRow() const { return selected_; }
  int visibleRows() const { return visibleRows_; }
  QRectF profitArea() const { return profitArea_; }
  QRectF successArea() const { return successArea_; }
  // The profit chart's plot area inside `area`.
  static QRectF plotArea(const QRectF& area);
  QScrollBar* scrollBar() const { return scrollBar_; }
  CHisProfitInfoDlg* popup() const { return popup_; }
  // The curves of the last paint.
  const QVector<QPointF>& strategyCurve() const { return strategyPoints_; }
  const QVector<QPointF>& indexCurve() const { return indexPoints_; }

 private:
  // Rows, scroll bar and chart areas for the panel's size; nothing below
  // 100 px.
  void layOut();
  // Places and shows the popup over `plot` for the pointer's place.
  void showPopup(const QRectF& plot);
  void drawList(QPainter& painter);
  void drawRow(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& row, bool selected);
  void drawRise(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& circle);
  void drawFacts(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& block);
  void drawDates(QPainter& painter, const QRectF& plot, const QRectF& area);
  static QString pickText(const StrategyBS_List_AnsInfo& item);
  void drawProfit(QPainter& painter);
  void drawSuccess(QPainter& painter);
  int tradingDate() const;

  QScrollBar* scrollBar_ = nullptr;    // a child of the host
  CHisProfitInfoDlg* popup_ = nullptr;  // a child of the host
  QVector<StrategyBS_Profit> profits_;
  QVector<StrategyBS_List_AnsInfo> list_;
  std::array<StrategyBS_Success_Ans, 4> success_{};
  int topRow_ = 0;
  int selected_ = 0;
  int rowCount_ = 0;
  int visibleRows_ = 0;
  QRectF profitArea_;
  QRectF successArea_;
  QVector<QPointF> strategyPoints_;
  QVector<QPointF> indexPoints_;
  QPointF mouse_;
  bool hovering_ = false;
  bool popupFilled_ = false;  // the popup has been given a day
};

}  // namespace Orvex
