#pragma once
// CFormulaDlg: the modal "引入公式" picker of a catalogue formula whose
// source the caller takes over. One row per formula set (0, 1, 2, 3, 10)
// with its formulas in catalogue order below. OK on a formula asks its
// password first when it has one (CPassDlg) and leaves the plain source in
// m_strSource (empty when none is stored); a set row, an unknown code or a
// refused password keep the dialog open. Reads the catalogue only.
// GUI thread only.

#include <QDialog>
#include <QString>

#include <map>

#include "formula/editor/editor_forms.h"

class QTreeWidgetItem;

class CFormulaDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFormulaDlg(QWidget* parent = nullptr);
  ~CFormulaDlg() override;

  void UpDateTree();
  // The set of the current row; 0 without one.
  short GetSet() const;

 public slots:
  void OnOk();
  void OnCancel();

 public:
  QString m_strSource;
  std::map<short, QTreeWidgetItem*> m_mapSetItem;

 private:
  Ui::CFormulaDlg ui;
};
