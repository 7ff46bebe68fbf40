#pragma once
// Orvex::CDzqPanel (panel kind 34): one stock in several periods, a grid
// of chart cells: a time-share chart (kind 7) first, then K-line charts
// (kind 8) of 5 minutes, 15 minutes, day, week and month (MultiPeriod).
//
// The panel draws nothing: it lays out the cell hosts on its host widget,
// passes its groups down to them, gives every cell its stock and routes
// Escape and Up/Down.
//
// Attributes: 4025 cell count, at most 6 (rebuilds the grid), 6001 the
// stock (given to the cells when it has a code-list record). GUI thread
// only.

#include <quote/facade/period.h>
#include <quote/panels/stock/stock_panel.h>

#include <QList>
#include <QPointer>

class QGridLayout;

namespace Orvex {

// The period of each cell, in cell order.
inline constexpr Period MultiPeriod[6] = {PERIOD_TIMESHARE, PERIOD_MIN5, PERIOD_MIN15,
                                          PERIOD_DAY,       PERIOD_WEEK, PERIOD_MONTH};

class ORVEX_EXPORT CDzqPanel : public CStockPanel {
  Q_OBJECT
 public:
  explicit CDzqPanel(COrvexWidget* host);
  ~CDzqPanel() override;

  bool setScreenGroup(QByteArray group) override;
  bool setMessageGroup(QByteArray group) override;
  bool setInnerGroup(QByteArray group) override;
  bool setOuterGroup(QByteArray group) override;
  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;

  int count() const { return count_; }
  const QList<COrvexWidget*>& hosts() const { return hosts_; }

 private:
  void rebuild();
  void giveStockToCells();
  // Hands the name to every cell host.
  void passGroup(const QByteArray& group, bool (COrvexWidget::*setter)(QByteArray));

  QList<COrvexWidget*> hosts_;
  QPointer<QGridLayout> grid_;
  int count_ = 6;
};

}  // namespace Orvex
