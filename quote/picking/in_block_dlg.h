#pragma once
// Orvex::CInBlockDlg ("%1 %2所属板块"): the configured blocks holding one
// stock, then the user blocks holding it, each with its number of stocks.
// A double click on a row chooses it and accepts.
//
// Direct use: the (stock, parent) constructor builds everything; after
// exec GetCurSelBlock() is the chosen row (-1 for none) into
// GetInBlockInfo(). By class name: the property "stock" goes in (the
// table is built when the dialog is shown) and "selectedBlock" comes out:
// the chosen block as a domain id (a user block's id; 100, 200 or 300 +
// index for area, industry and concept blocks), -1 for other categories
// and when nothing was chosen. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/dialog_opener.h>

#include <QDialog>
#include <QVector>

class CCaptionBar;
class QTableWidget;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

// One block holding the stock.
struct INBLOCKINFO {
  // Member count; an int, since blocks may hold more than 32767 stocks.
  int count = 0;
  // A configured block's index in its category, or a user block's id.
  int32_t number = 0;
  // A configured block's own record; for a user block market 255, its
  // abbreviation as code, key 0 and its name in all three names.
  tagCodeWithMultiNames block{};
};

// The dialog's form (242 x 316).
struct Ui_CInBlockDlg {
  CCaptionBar* widget = nullptr;
  QTableWidget* tableWidget = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CInBlockDlg : public QDialog {
  Q_OBJECT
  Q_PROPERTY(Orvex::tagCodeWithMultiNames stock READ stock WRITE SetStock)
  Q_PROPERTY(int selectedBlock READ selectedBlock)
 public:
  Q_INVOKABLE explicit CInBlockDlg(QWidget* parent = nullptr);
  CInBlockDlg(const tagCodeWithMultiNames& stock, QWidget* parent);
  // The same with `context`, which must outlive the dialog.
  CInBlockDlg(COrvexGlobal& context, const tagCodeWithMultiNames& stock, QWidget* parent);

  void SetStock(const tagCodeWithMultiNames& stock);
  const tagCodeWithMultiNames& stock() const { return stock_; }

  int GetCurSelBlock() const { return chosen_; }
  const QVector<INBLOCKINFO>& GetInBlockInfo() const { return entries_; }
  int GetInBlockCount() const { return entries_.size(); }
  int selectedBlock() const;

  const Ui_CInBlockDlg& form() const { return ui; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CQuoteComm* communicator() const;
  void build();
  void collect();
  void fillTable();
  static QString entryName(const INBLOCKINFO& entry);
  void onDoubleClick(int row);

  COrvexGlobal& context_;
  Ui_CInBlockDlg ui;
  tagCodeWithMultiNames stock_{};
  QVector<INBLOCKINFO> entries_;
  QVector<int> domains_;  // per entry, as selectedBlock gives it
  int chosen_ = -1;
  bool pending_ = true;
};

}  // namespace Orvex
