#pragma once
// Orvex::CGetBlockDlg ("加入到板块"): adds the given stocks to the block the
// user picks from "自选" (9002), "条件" (9999) and the user blocks (ids
// above 9999), and creates, renames and deletes user blocks on the way.
// A name the block database refuses keeps the edit dialog open with the
// texts typed. Block changes reach the block database at once, whatever the result;
// "确定" adds to the current block (nothing without one) and accepts.
//
// Opened by class name (the invokable constructor; "stocks", or "stock"
// when the list is empty, set as properties before exec), or built
// directly with SetStocks/SetStock. The context is the one of the host
// widget the parent chain reaches. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/dialog_opener.h>

#include <QDialog>
#include <QVector>

class CCaptionBar;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

// The dialog's form (400 x 310).
struct Ui_CGetBlockDlg {
  CCaptionBar* widget = nullptr;
  QListWidget* listWidget = nullptr;
  QPushButton* pushButton_ok = nullptr;
  QPushButton* pushButton_cancle = nullptr;
  QPushButton* pushButton_new = nullptr;
  QPushButton* pushButton_del = nullptr;
  QPushButton* pushButton_rename = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CGetBlockDlg : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QVector<Orvex::tagCodeWithMultiNames> stocks READ stocks WRITE SetStocks)
  Q_PROPERTY(Orvex::tagCodeWithMultiNames stock READ stock WRITE SetStock)
 public:
  Q_INVOKABLE explicit CGetBlockDlg(QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CGetBlockDlg(COrvexGlobal& context, QWidget* parent);

  void SetStocks(const QVector<tagCodeWithMultiNames>& stocks) { stocks_ = stocks; }
  void SetStock(const tagCodeWithMultiNames& stock) { stock_ = stock; }
  const QVector<tagCodeWithMultiNames>& stocks() const { return stocks_; }
  const tagCodeWithMultiNames& stock() const { return stock_; }
  int blockCount() const { return count_; }

  const Ui_CGetBlockDlg& form() const { return ui; }

 private:
  CQuoteComm* communicator() const;
  void fillList();
  void addItem(const QString& text, int id);
  int currentId() const;
  void updateButtons();
  void onOk();
  void onNew();
  void onDelete();
  void onRename();
  // The warning over the edit dialog; false, for the edit dialog's check.
  static bool warn(QWidget* over, const QString& text);
  // The warning for a refused create (`id` -1) or rename of block `id`.
  static bool refused(QWidget* over, const CQuoteComm& comm, const QString& name,
                      const QString& abbreviation, int id);

  COrvexGlobal& context_;
  Ui_CGetBlockDlg ui;
  QVector<tagCodeWithMultiNames> stocks_;
  tagCodeWithMultiNames stock_{};
  int count_ = 0;
};

}  // namespace Orvex
