#pragma once
// CQueryUnderlyingSecurityView: the underlying securities (kind 0, one
// answer for the whole list) or the collateral securities (kind 1, pages
// loaded with "加载更多") of the credit account, filtered by a code typed
// into the search row. The page owns its model, caption, edit and grid;
// no query goes before the first refresh or "查询". GUI thread only.

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CommonTradeModel;
class CQueryBackedSecutitiesModel;
class CQueryUnderlyingSecurityModel;
class QPushButton;
class XLineEdit;
namespace CreditGrid {
class GridView;
}

class CQueryUnderlyingSecurityView : public CCreditPage {
  Q_OBJECT
 public:
  CQueryUnderlyingSecurityView(QelmTrade::ITrade* trade, QString params, bool collateral, QWidget* parent = nullptr);
  ~CQueryUnderlyingSecurityView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;

  CommonTradeModel* model() const { return m_model; }
  CCreditCaption* caption() const { return m_caption; }
  XLineEdit* codeEdit() const { return m_codeEdit; }
  QPushButton* queryButton() const { return m_queryBtn; }
  // Null for the underlying securities.
  QPushButton* moreButton() const { return m_moreBtn; }
  CreditGrid::GridView* grid() const { return m_grid; }

 public slots:
  void queryClicked();
  void queryMoreClicked(bool checked = false);
  void queryEnd();

 private:
  CQueryBackedSecutitiesModel* backed() const;
  CQueryUnderlyingSecurityModel* underlying() const;
  void buildSearchRow();
  void buildGrid();
  void enableMore();

  bool m_isBacked;
  CommonTradeModel* m_model = nullptr;
  CCreditCaption* m_caption = nullptr;
  CCreditCaption* m_searchRow = nullptr;
  QPushButton* m_queryBtn = nullptr;
  XLineEdit* m_codeEdit = nullptr;
  QPushButton* m_moreBtn = nullptr;
  CreditGrid::GridView* m_grid = nullptr;
};
