#pragma once
// Orvex::CLoadZHDlg lists the indicator combinations of the configuration
// (CConfig::getAllZbZh) for loading or deleting. Load mode: the action
// button remembers the chosen row and a copy of its combination, raises
// its use count and accepts. Delete mode: it erases the row from the list
// and the table, confirms "删除成功!" and accepts. No row chosen: a
// warning, and the dialog stays open. The list belongs to the context,
// which must outlive the dialog. GUI thread only.

#include <quote/facade/chart_records.h>
#include <quote/orvex_global.h>

#include <QDialog>

class CCaptionBar;
class QPushButton;
class QTableWidget;

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CLoadZHDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kColumns = 14;

  // Lists the process's combinations.
  CLoadZHDlg(bool deleteMode, QWidget* parent);
  CLoadZHDlg(COrvexGlobal& context, bool deleteMode, QWidget* parent);

  void OnDone();

  // Valid after the dialog was accepted in load mode; -1 otherwise.
  int chosenRow() const { return chosen_; }
  const ZBZHInfo& chosen() const { return info_; }
  QTableWidget* table() const { return table_; }
  QPushButton* actionButton() const { return action_; }
  QPushButton* cancelButton() const { return cancel_; }
  CCaptionBar* captionBar() const { return caption_; }

 private:
  void fill();

  COrvexGlobal& context_;
  bool deleteMode_;
  int chosen_ = -1;
  ZBZHInfo info_;
  QTableWidget* table_;
  QPushButton* action_;
  QPushButton* cancel_;
  CCaptionBar* caption_;
};

}  // namespace Orvex
