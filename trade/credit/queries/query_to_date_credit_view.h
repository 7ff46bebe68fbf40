#pragma once
// CQueryToDateCreditView: the expiring contracts page ("信用-预到期合约"):
// the list with its selection column, "全选"/"全不选", "展期申请" and the
// hint on which contracts count as expiring. Every refresh reloads the
// whole list and resets the select-all button. The page owns its model.
// GUI thread only.

#include <QModelIndex>

#include <memory>

#include "trade/credit/common/credit_page.h"
#include "trade/credit/queries/query_to_date_credit_model.h"

class CCreditCaption;
class CheckDelegate;
class QLabel;
class QPushButton;

namespace CreditGrid {
class GridView;
}

class CQueryToDateCreditView : public CCreditPage {
  Q_OBJECT
 public:
  CQueryToDateCreditView(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~CQueryToDateCreditView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  // The page's parameter text.
  QString GetElementInfo() override { return GetParams(); }

  void onCellCliecked(const QModelIndex& index);
  void selectAllClicked();

  CQueryToDateCreditModel* model() const { return m_model.get(); }
  CreditGrid::GridView* getTableView() const { return m_grid; }
  CCreditCaption* caption() const { return m_caption; }
  QPushButton* selectAllButton() const { return m_selectAll; }
  QPushButton* extendButton() const { return m_extend; }
  QLabel* hint() const { return m_hint; }

 private:
  std::unique_ptr<CQueryToDateCreditModel> m_model;
  bool m_allTicked = false;
  CCreditCaption* m_caption = nullptr;
  QPushButton* m_selectAll = nullptr;
  QPushButton* m_extend = nullptr;
  QLabel* m_hint = nullptr;
  CreditGrid::GridView* m_grid = nullptr;
  CheckDelegate* m_check = nullptr;
};
