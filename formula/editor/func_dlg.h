#pragma once
// CFuncDlg: the modal "函数表" function browser over the editor context's
// function table (read only). Groups on the left ("全部函数" first), the
// functions of the chosen group on the right, the current function's help
// below; the search looks in names, then descriptions, ignoring case, and
// each find shows the next match in key order, starting again after the
// last. Accepted only with a current function row; the caller then reads
// m_nFuncId. GUI thread only.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <map>

#include "formula/editor/editor_forms.h"
#include "formula/editor/formular_tables.h"

class CFuncDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFuncDlg(QWidget* parent = nullptr);
  ~CFuncDlg() override;

  void Init();
  // The group hash of the current group row; 0 for none or "全部函数".
  uint32_t GetCurrentGroup() const;
  // Lists the functions of a group, or every function for 0.
  void UpdateShowTree(uint32_t group);
  void OnTreeTypeChanged();
  void OnTreeNameChanged();
  void OnSearchContent(const QString& text);
  void OnFindNext();
  void OnOk();
  void OnCancel();

  // The key of the function row last made current; all ones at first.
  uint64_t m_nFuncId = ~uint64_t(0);
  QString m_strHelp;

 private:
  // Lists the match's group, makes its row current and drops it.
  void showFirstMatch();

  Ui::CFuncDlg ui;
  std::map<uint64_t, FunctionTableInf> m_mapFind;
};
