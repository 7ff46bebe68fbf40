#pragma once
// Orvex::CDGTLPanel (panel kind 33): several stocks side by side, each in a
// chart cell of the same kind, time-share charts (kind 7) or K-line charts
// (kind 8), switched with F5. The cells show consecutive entries of a
// stock list (a market domain, or every stock sharing a category with the
// stock given), wrapping round at its end.
//
// The panel draws nothing: it lays out a grid of cell hosts on its host
// widget, each grid cell holding one host of each kind with one of them
// visible, passes its groups down to them, feeds them stocks and routes
// Escape, Up/Down and F5. The chart kind last chosen with F5 by any
// multi-stock panel (m_pKLine) is the one every multi-stock panel takes
// when it next receives a stock.
//
// Attributes: 4025 cell count (rebuilds the grid), 4008 market domain,
// 6001 the stock. GUI thread only.

#include <quote/panels/base/base_panel.h>

#include <QList>
#include <QPointer>
#include <QVector>

class QGridLayout;

namespace Orvex {

class ORVEX_EXPORT CDGTLPanel : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kTimeShare = 7;
  static constexpr int kKLine = 8;
  // The chart kind last chosen with F5: true for K-line charts.
  static bool m_pKLine;

  explicit CDGTLPanel(COrvexWidget* host);
  ~CDGTLPanel() override;

  bool setScreenGroup(QByteArray group) override;
  bool setMessageGroup(QByteArray group) override;
  bool setInnerGroup(QByteArray group) override;
  bool setOuterGroup(QByteArray group) override;
  // Builds the grid and shows the library's current stock.
  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;

  // Shows the list from the stock's position on (nothing when the stock is
  // not in the list: the first index becomes -1).
  void setCurrentStock(const tagCodeWithMultiNames& stock);
  // Cell `cell` of the visible kind shows `stock`, which takes the list
  // position that cell showed (swapping with its own position when it is
  // in the list already). With no position shown (empty list, first
  // index -1) the list stays as it is.
  void setSelectionStock(int cell, const tagCodeWithMultiNames& stock);

  int count() const { return count_; }
  int mode() const { return mode_; }
  int firstIndex() const { return first_; }
  const QVector<tagCodeWithMultiNames>& stocks() const { return stocks_; }
  const QList<COrvexWidget*>& timeShareHosts() const { return minuteHosts_; }
  const QList<COrvexWidget*>& klineHosts() const { return klineHosts_; }

 private:
  void rebuild();
  void showMode();
  const QList<COrvexWidget*>& visibleHosts() const;
  int positionOf(const tagCodeWithMultiNames& stock) const;
  // Hands the name to every cell host.
  void passGroup(const QByteArray& group, bool (COrvexWidget::*setter)(QByteArray));

  QList<COrvexWidget*> minuteHosts_;
  QList<COrvexWidget*> klineHosts_;
  QPointer<QGridLayout> grid_;
  int count_ = 6;
  QVector<tagCodeWithMultiNames> stocks_;
  int mode_ = kTimeShare;
  int first_ = -1;
};

}  // namespace Orvex
