#pragma once
// Orvex::CStockExternTitlePanel (panel kind 43): the title strip of the
// order-by-order extension. Its switch bar holds the arrow ("▲"/"▼", shows
// or hides the extension) and "逐笔委托" (switches it on); clicks go out as
// "SwitchStockExtern" on the inner group, and the order panel's
// "StockExternVisibleChanged" turns the arrow. Shown only while a Level-2
// connection is up. GUI thread only.

#include <quote/level2/stock_extern_functional.h>
#include <quote/panels/base/base_panel.h>

namespace Orvex {

class CSwitchEx;
struct SwitchItem;

class ORVEX_EXPORT CStockExternTitlePanel : public CBasePanel {
  Q_OBJECT
 public:
  explicit CStockExternTitlePanel(COrvexWidget* host);
  ~CStockExternTitlePanel() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;

  void onSwitchFunctional(StockExternFunctional functional);
  void onModuleMessage(QByteArray topic, QByteArray message);
  void updateVisableState();

  CSwitchEx* switchBar() const { return switchBar_; }
  SwitchItem* arrowItem() const { return arrowItem_; }
  SwitchItem* lastItem() const { return lastItem_; }

 private:
  // The bar over the panel's rectangle, edges taken to whole pixels.
  void placeBar();

  CSwitchEx* switchBar_;
  SwitchItem* arrowItem_ = nullptr;
  SwitchItem* lastItem_ = nullptr;
};

}  // namespace Orvex
