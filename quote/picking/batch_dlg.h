#pragma once
// Orvex::CBatchDlg ("批量操作"): a stock list with check boxes; the ticked
// stocks go to a user block through CGetBlockDlg, or leave the block the
// list came from after a question. Selecting rows ticks them; "全选" and
// "全不选" tick or clear all.
//
// Direct use: SetStocks, SetBlockId, Init, exec; then changed() says
// whether stocks were removed. By class name: the properties "stocks",
// "source" (1: the list was caught from the clipboard) and "domain" (the
// block id) go in, "changed" comes out; the table is built when the
// dialog is shown. A list that is no block (id 8999 or less) cannot
// remove. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/dialog_opener.h>

#include <QDialog>
#include <QVector>

class CCaptionBar;
class QPushButton;
class QTableWidget;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

// The dialog's form (362 x 572).
struct Ui_CBatchDlg {
  CCaptionBar* caption = nullptr;
  QTableWidget* tableWidget = nullptr;
  QPushButton* pushButton_BatchAdd = nullptr;
  QPushButton* pushButton_BatchDel = nullptr;
  QPushButton* pushButton_SelAll = nullptr;
  QPushButton* pushButton_SelNone = nullptr;
  QPushButton* pushButton_Cancel = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CBatchDlg : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QVector<Orvex::tagCodeWithMultiNames> stocks READ stocks WRITE SetStocks)
  Q_PROPERTY(int source READ source WRITE SetSource)
  Q_PROPERTY(int domain READ blockId WRITE SetBlockId)
  Q_PROPERTY(bool changed READ changed)
 public:
  // Lists at or below this id come from no block.
  static constexpr int kLastNonBlock = 8999;

  Q_INVOKABLE explicit CBatchDlg(QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CBatchDlg(COrvexGlobal& context, QWidget* parent);

  void SetStocks(const QVector<tagCodeWithMultiNames>& stocks);
  void SetBlockId(int id);
  void SetSource(int source);
  // Builds the table from the stocks and the buttons from the block id.
  void Init();

  const QVector<tagCodeWithMultiNames>& stocks() const { return stocks_; }
  int blockId() const { return blockId_; }
  int source() const { return source_; }
  bool changed() const { return removed_; }

  const Ui_CBatchDlg& form() const { return ui; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CQuoteComm* communicator() const;
  void updateTitle();
  QVector<tagCodeWithMultiNames> tickedStocks() const;
  void onAdd();
  void onDelete();

  COrvexGlobal& context_;
  Ui_CBatchDlg ui;
  QVector<tagCodeWithMultiNames> stocks_;
  int blockId_ = 9002;  // the watch list
  int source_ = 0;
  bool removed_ = false;
  bool pending_ = true;  // inputs changed since the last Init
};

}  // namespace Orvex
