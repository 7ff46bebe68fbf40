#pragma once
// Orvex::CHisProfitPanel (panel kind 30): a stock-picking strategy's daily
// return over the last 20 trading days, a curve over a grid from "T-19" to
// "T" with a scale symmetric around 0 %, and a popup with the day's date
// and return for the point under the pointer.
//
// The strategy comes from outside: an "AttributeChanged" message on the
// panel's inner group from a sender its host lists in the "__event__"
// property sets attribute 5003 (strategy id: the panel asks the quote
// server for the history, GetStrategyOneKeyProfit(id, 0, 20)) or 5002
// (the popup's title). Only the records wholly inside an answer's body are
// read. GUI thread; bus messages and answers arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>

#include <QPointF>
#include <QVector>

namespace Orvex {

class CHisProfitInfoDlg;

class ORVEX_EXPORT CHisProfitPanel : public CBasePanel {
  Q_OBJECT
 public:
  explicit CHisProfitPanel(COrvexWidget* host);

  // Makes and shows the popup on the host widget.
  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, QString value) override;
  void paintEvent(QPainter& painter) override;
  bool mouseMoveEvent(QMouseEvent* event) override;

  void onModuleMessage(const QByteArray& topic, const QByteArray& msg);
  // The answer of the request that sent the signal.
  void response();
  void DrawIt(QPainter& painter);

  // The history, oldest first.
  const QVector<StrategyOnekey_Profit>& profits() const { return profits_; }
  QPointF mousePoint() const { return mouse_; }
  CHisProfitInfoDlg* popup() const { return popup_; }
  // The chart's area: below the header, room for the scale on the left
  // and the day labels below.
  QRectF chartArea() const;
  // The point of record j (oldest first) on a scale of `range` per cent.
  QPointF pointOf(int j, double range) const;
  // The scale: the largest size of a return, in per cent.
  double scaleRange() const;

 private:
  // Replaces the history by the records of a stored 20105 answer, newest
  // last.
  void takeAnswer(const char* answer, int bytes);
  void drawGrid(QPainter& painter, const QRectF& area, double range);
  void drawHover(QPainter& painter, const QVector<QPointF>& points);

  QVector<StrategyOnekey_Profit> profits_;
  QPointF mouse_;
  CHisProfitInfoDlg* popup_ = nullptr;  // a child of the host widget
};

}  // namespace Orvex
