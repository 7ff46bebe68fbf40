#pragma once
// CTradeTodayView: today's fills of the credit account. Three forms: the
// page "信用-当日成交" with caption and refresh, the panel (no caption) and
// the tab of the positions/orders/trades container (no caption; the
// embedded columns and request). Scrolling to the bottom asks for the next
// page. The page owns its model. GUI thread only.

#include <QString>

#include <memory>

#include "trade/credit/common/credit_page.h"
#include "trade/credit/orders/trade_today_model.h"

class CCreditCaption;
class QScrollBar;
class QVBoxLayout;

namespace CreditGrid {
class GridView;
}

struct Ui_CTradeTodayView {
  QVBoxLayout* verticalLayout = nullptr;
  CreditGrid::GridView* tradeTable = nullptr;

  void setupUi(QWidget* page);
};

class CTradeTodayView : public CCreditPage {
  Q_OBJECT
 public:
  CTradeTodayView(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr, bool embedded = false,
                  bool panel = false);
  ~CTradeTodayView() override;

  // From the first page, keeping the rows until the answer replaces them.
  void RefreshFormInfo() override;
  // Forgets the session: rows removed, caption emptied, status idle.
  void ClearFormInfo() override;
  QString GetElementInfo() override { return GetParams(); }

  // The next page.
  void updateTradeTodayInfo() { m_model->sendQueryTradeReq(); }
  int getTableCount() const;
  // At the scroll bar's maximum: the next page.
  void scrollBarChanged(int value);

  CTradeTodayModel* model() const { return m_model.get(); }
  const Ui_CTradeTodayView& form() const { return ui; }
  CCreditCaption* caption() const { return m_caption; }

 private:
  Ui_CTradeTodayView ui;
  std::unique_ptr<CTradeTodayModel> m_model;
  CCreditCaption* m_caption = nullptr;
  QScrollBar* m_pVScrollBar = nullptr;
};
