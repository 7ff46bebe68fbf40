#pragma once
// CQueryContractView: one of three lists of the credit account by kind:
// 1 today's capital movements, 2 today's debt movements, any other value
// the credit contracts. The page owns its form, caption and model; a
// refresh restarts the list unless the model reports a walk running.
// GUI thread only.

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class CQueryListModel;
class QVBoxLayout;
namespace CreditGrid {
class GridView;
}

struct Ui_CQueryContractView {
  QVBoxLayout* verticalLayout = nullptr;
  CreditGrid::GridView* tableView = nullptr;
  void setupUi(QWidget* view);
};

class CQueryContractView : public CCreditPage {
  Q_OBJECT
 public:
  CQueryContractView(QelmTrade::ITrade* trade, QString params, int kind, QWidget* parent = nullptr);
  ~CQueryContractView() override;

  void RefreshFormInfo() override;
  void ClearFormInfo() override;
  QString GetElementInfo() override;

  CQueryListModel* model() const { return m_model; }
  CCreditCaption* caption() const { return m_caption; }
  const Ui_CQueryContractView& form() const { return ui; }

 private:
  Ui_CQueryContractView ui;
  CCreditCaption* m_caption = nullptr;
  CQueryListModel* m_model = nullptr;
};
