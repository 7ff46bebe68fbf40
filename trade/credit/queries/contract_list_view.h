#pragma once
// CContractListView: the page both contract lists share: the caption with
// title, result and "刷新", with the selection column the bar holding
// "展期申请", and the grid over the model's rows. A scroll to the bottom
// asks the next page; a click reports the row's order number (snoChosed).
// The page owns its model. GUI thread only.

#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <memory>

#include "trade/credit/queries/contract_list_model.h"
#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CheckDelegate;
class QPushButton;
class QVBoxLayout;

namespace CreditGrid {
class GridView;
}

class CContractListView : public CCreditPage {
  Q_OBJECT
 public:
  ~CContractListView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  void enableShowDebtOnly() { m_model->enableShowDebtOnly(); }
  void onExtendClicked() { m_model->extendSelectedStock(); }
  // The grid.
  CreditGrid::GridView* getTableView() const { return m_grid; }
  CContractListModel* model() const { return m_model.get(); }
  CCreditCaption* caption() const { return m_caption; }
  // Null without the selection column.
  QPushButton* extendButton() const { return m_extendButton; }

 signals:
  void snoChosed(QString sno);

 protected:
  CContractListView(QelmTrade::ITrade* trade, QString params, bool withSelection, const char* title);
  // Builds the page around the model made by the subclass.
  void setUp(std::unique_ptr<CContractListModel> model);
  // The next page once the scroll bar reached its end.
  void scrolledTo(int value);
  // The selection cell flips: "0" to "1", anything else to "0".
  static QString flipped(const QString& cell);
  QString orderNumber(int row) const;

  QVBoxLayout* m_layout = nullptr;

 private:
  bool m_withSelection;
  const char* m_title;
  std::unique_ptr<CContractListModel> m_model;
  CCreditCaption* m_caption = nullptr;
  QPushButton* m_extendButton = nullptr;
  CreditGrid::GridView* m_grid = nullptr;
  CheckDelegate* m_check = nullptr;
};
