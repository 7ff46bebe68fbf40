#pragma once
// Orvex::CChangeDomainDlg: chooses the stock domain of a stock-picking run
// from the built-in categories, the area, industry and concept blocks and
// the user blocks, shown as one icon list in which a click toggles a row.
// The caller copies its selection into m_domain / m_nDomainNum, calls
// FillDomain, runs the dialog modally and, when it was accepted, reads the
// selection back. The selection and the row flags grow with the lists.
// GUI thread only.

#include <quote/orvex_global.h>
#include <quote/services/stock_type.h>

#include <QDialog>
#include <QIcon>
#include <QVector>

#include <cstdint>

#include "common/dialogs/movable_ui.h"

class CCaptionBar;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Orvex {

class COrvexGlobal;

// The dialog's form (370 x 313).
struct Ui_CChangeDomainDlg {
  CCaptionBar* caption = nullptr;
  QListWidget* domainlist = nullptr;
  QPushButton* pushButton_ok = nullptr;
  QPushButton* pushButton_cancel = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CChangeDomainDlg : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  // Through the process's context (COrvexGlobal::Instance).
  explicit CChangeDomainDlg(QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CChangeDomainDlg(COrvexGlobal& context, QWidget* parent = nullptr);

  // The rows from the configuration and the current selection.
  void FillDomain();
  void OnListItemClicked(QListWidgetItem* item);
  // Unless m_bKeepDomain: the selection becomes the selected rows, in row
  // order. Closes with 1.
  void OnOk();
  void OnCancel();
  // Appends the domain of a row to m_domain; the new m_nDomainNum.
  int FillGPDomain(int row);
  bool TestSelected(int kind, int index) const;

  const Ui_CChangeDomainDlg& form() const { return ui; }
  // The domain a row stands for (kind, index, name); for a row outside
  // the list a default entry.
  GpDomain_Struct rowDomain(int row) const;

  // The selection; m_nDomainNum entries of m_domain are valid.
  QVector<GpDomain_Struct> m_domain;
  int m_nDomainNum = 0;
  bool m_bTypeOnly = false;
  bool m_bKeepDomain = false;
  // Per row: 1 selected, 0 not.
  QVector<int16_t> m_rowSel;
  int m_nRowNum = 0;
  int m_nTypeNum = 0;
  QIcon m_iconBlock;
  QIcon m_iconBlockSel;

 private:
  void addRow(const GpDomain_Struct& domain);

  COrvexGlobal& context_;
  Ui_CChangeDomainDlg ui;
  QVector<GpDomain_Struct> rows_;
};

}  // namespace Orvex
