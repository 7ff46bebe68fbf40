#pragma once
// Orvex::CMoneyMapPanel (panel kind 36): a treemap of the stocks, or the
// blocks, of one market domain with the largest net money inflow (or
// outflow): one rectangle per record, its area by the amount, its colour by
// the day's change. Block mode ("板块资金地图", domains 30-33) starts with
// all blocks and, when a block is clicked, tells the panels linked through
// the inner group to show that block's stocks (attribute 4008); stock mode
// ("个股资金排行") waits for that domain. The data are asked again every
// ten seconds; every answer rebuilds the nodes. Each request loads by the
// panels' rule (CPanelLoad): a missing, damaged or short answer is asked
// again and leaves the map as it was; once the tries are spent an empty
// map shows the failed state, and the next refresh asks again.
//
// Under the treemap sits the panel's bar (CMoneyMapMenuWidget, a child of
// the host) with the direction button, the block-domain button (block mode)
// and the colour legend. The layouts (slice, squarified, Fibonacci; a panel
// draws with Fibonacci) only read the nodes' amounts and write their
// rectangles; they need the nodes in descending order of amount, which
// addSubNode keeps.
//
// Owns its nodes, timers and (through the host) the bar. GUI thread only;
// answers arrive queued from the communicator.

#include <quote/comm/stock_code.h>
#include <quote/panels/base/base_panel.h>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <tuple>

namespace Orvex {

class CMoneyMapNode;
class CPanelLoad;

class ORVEX_EXPORT CMoneyMapPanel : public CBasePanel {
  Q_OBJECT
 public:
  enum LayoutType { Slice = 0, Squarified = 1, Fibonacci = 2 };

  // Attribute ids the panel takes.
  static constexpr PanelAttibute kAttributeBlockMode = 3006;
  static constexpr PanelAttibute kAttributeDomain = 4008;
  static constexpr PanelAttibute kAttributeCount = 4012;
  // Field 133: the money-flow value.
  static constexpr short kMoneyField = 133;
  static constexpr int kRefreshMs = 10000;
  static constexpr int kTooltipMs = 200;
  static constexpr int kBarHeight = 24;

  class CMoneyMapMenuWidget : public QWidget {
   public:
    CMoneyMapMenuWidget(CMoneyMapPanel* panel, QWidget* parent);
    // Button widths: label width in font "Stock" + 10; the block button
    // is 0 in stock mode.
    int moneyButtonWidth() const;
    int blockButtonWidth() const;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

   private:
    int buttonWidth(const QString& label) const;
    void drawLegend(QPainter& painter, int x, int rest);
    CMoneyMapPanel* panel_;
  };

  explicit CMoneyMapPanel(COrvexWidget* host);
  ~CMoneyMapPanel() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;

  // A new bar (the old one deleted later), inflow, and the first request;
  // block mode without a domain then takes all blocks (30).
  void createMenu();
  LayoutType layoutType() const { return layoutType_; }
  void setLayoutType(LayoutType type);
  // GetMultiQuoteEx(domain, 133, 0, count, 1 inflow / 2 outflow, 1, {133});
  // nothing without a domain or a communicator.
  void request();
  // The request's answer (the sender); types 2015 and 2012 only.
  void response();
  void changeMoneyInOut(bool in);
  void changeBlockDomain(short domain);
  // The two menus of the bar, opening above `global`.
  void clickMoneyButton(QPoint global);
  void clickBlockButton(QPoint global);
  // Makes the node's stock current and, for a block of categories 1-3 in
  // block mode, sends its domain to the linked panels.
  void clickItem(CMoneyMapNode* node);
  CMoneyMapNode* hitTest(QPointF point) const;
  void showTooltip();
  void onModuleMessage(QByteArray topic, QByteArray msg);

  // The treemap (nodes in descending order of amount).
  void addSubNode(double change, double amount, const tagCodeWithMultiNames& stock);
  void removeAll();
  // Sum of the non-negative amounts of nodes first..last; 0 for last < first.
  double getChildrenTotal(int first, int last) const;
  void recalcLayout();
  void recalcSliceLayout(int first, int last, QRectF rect, bool horizontal);
  void recalcSquarifiedLayout(int first, int last, QRectF rect);
  void recalcFibonacciLayout(int first, int last, QRectF rect);

  const QList<CMoneyMapNode*>& nodes() const { return nodes_; }
  CMoneyMapMenuWidget* bar() const { return bar_; }
  QTimer& tooltipTimer() { return tooltipTimer_; }
  QTimer* refreshTimer() const { return refreshTimer_; }
  const CPanelLoad& mapLoad() const { return *load_; }
  const QString& tooltipText() const { return tooltipText_; }
  QPoint tooltipPoint() const { return tooltipPoint_; }
  short domain() const { return domain_; }
  short count() const { return count_; }
  bool blockMode() const { return blockMode_; }
  bool moneyIn() const { return moneyIn_; }
  bool selectFirst() const { return selectFirst_; }

 private:
  // The menu of `actions` (label, checked, what it does) above `global`.
  void popMenu(QPoint global, const QList<std::tuple<QString, bool, std::function<void()>>>& actions);
  // Domain of the block of `key` (categories 1-3); -1 for none.
  int blockDomain(qint64 key) const;

  LayoutType layoutType_ = Fibonacci;
  QList<CMoneyMapNode*> nodes_;
  CMoneyMapNode* pressed_ = nullptr;
  QTimer tooltipTimer_;
  QTimer* refreshTimer_ = nullptr;
  CPanelLoad* load_;
  QString tooltipText_;
  QPoint tooltipPoint_;
  short domain_ = -1;
  short count_ = 30;
  bool blockMode_ = true;
  bool moneyIn_ = true;
  bool selectFirst_ = true;
  QPointer<CMoneyMapMenuWidget> bar_;
};

}  // namespace Orvex
