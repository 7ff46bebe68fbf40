#pragma once
// Orvex::CBlockGPDel ("从板块中删除"): the user blocks holding one stock,
// with check boxes; "从板块中删除" removes the stock from the ticked blocks
// at once, without a question, and accepts when at least one was ticked
// (rejects otherwise). A stock in no user block gets an empty table, a
// disabled button and the notice "该品种不属于任何自定义版块!".
//
// Direct use: SetStock, Init, exec. By class name: the property "stock"
// goes in; the table is built when the dialog is shown. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/dialog_opener.h>

#include <QDialog>

class CCaptionBar;
class QLabel;
class QPushButton;
class QTableWidget;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

// The dialog's form (317 x 360).
struct Ui_CBlockGPDel {
  CCaptionBar* caption = nullptr;
  QTableWidget* tableWidget = nullptr;
  QLabel* label = nullptr;
  QPushButton* pushButton_BatchDel = nullptr;
  QPushButton* pushButton_SelAll = nullptr;
  QPushButton* pushButton_SelNone = nullptr;
  QPushButton* pushButton_Cancel = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CBlockGPDel : public QDialog {
  Q_OBJECT
  Q_PROPERTY(Orvex::tagCodeWithMultiNames stock READ stock WRITE SetStock)
 public:
  Q_INVOKABLE explicit CBlockGPDel(QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CBlockGPDel(COrvexGlobal& context, QWidget* parent);

  void SetStock(const tagCodeWithMultiNames& stock);
  // Lists the user blocks holding the stock.
  void Init();

  const tagCodeWithMultiNames& stock() const { return stock_; }
  int rowCount() const { return rows_; }
  const Ui_CBlockGPDel& form() const { return ui; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CQuoteComm* communicator() const;
  void onDelete();

  COrvexGlobal& context_;
  Ui_CBlockGPDel ui;
  tagCodeWithMultiNames stock_{};
  int rows_ = 0;
  bool pending_ = true;
};

}  // namespace Orvex
