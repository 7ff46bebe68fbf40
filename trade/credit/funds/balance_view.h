#pragma once
// BalanceView: the credit account's asset-liability sheet ("信用-资产负债表").
// One 420920 query fills four read-only one-column tables: funds, the
// financing debt, the lending debt with the total debt, and the ratios and
// credit lines with the net asset. Cells keep their texts until the next
// answer writes them again. The first query goes out during construction;
// the caption's refresh button and the shell refresh. GUI thread only.

#include <QString>

#include "trade/credit/common/credit_page.h"

class CCreditCaption;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

struct Ui_BalanceView {
  QVBoxLayout* verticalLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* scrollAreaWidgetContents = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QTableWidget* balanceTable = nullptr;
  QVBoxLayout* debtLayout = nullptr;
  QLabel* marginDebtLbl = nullptr;
  QTableWidget* marginBalanceTable = nullptr;
  QLabel* shortSellDebtLbl = nullptr;
  QTableWidget* shortSellBalanceTable = nullptr;
  QTableWidget* availableTable = nullptr;
  void setupUi(QWidget* page);
};

class BalanceView : public CCreditPage {
  Q_OBJECT
 public:
  BalanceView(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);
  ~BalanceView() override;

  void RefreshFormInfo() override;

  const Ui_BalanceView& form() const { return ui; }
  CCreditCaption* caption() const { return m_pCaption; }

  void initWidget();
  void initHeaders();
  void sendQueryBalanceSheetReq();
  void handleQueryBalanceSheetResp(const QelmTrade::IResponse* rsp);
  static void setTableData(QTableWidget* table, int row, QString text);
  // One answer record into the four tables, the computed rows with it; a
  // null answer shows every figure as missing.
  void showRecord(const QelmTrade::IResponse* rsp, int record);

 private:
  Ui_BalanceView ui;
  CCreditCaption* m_pCaption = nullptr;
};
