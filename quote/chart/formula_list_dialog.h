#pragma once
// Orvex::CAllZSDlg lets the user pick one formula of a set for a chart:
// the table of the set's formulas (code, name and, hidden, the formula's
// index within its set), the parameter panel of the row clicked last (its
// changes are stored at once, also when the dialog is cancelled), a usage
// button and OK/Cancel. After an accepted exec() `chosenIndex` is the
// formula's index within the set, -1 otherwise.
//
// Orvex::CDescZBDlg shows the usage text of one formula.
//
// Both dialogs read the formula store of their context (the process's
// unless one is given), which must outlive them. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>

#include <memory>

class CCaptionBar;
class ICalcKernel;
class QTextEdit;
class Ui_CAllZSDlg;

namespace Orvex {

class COrvexGlobal;
class CDescFormDlg;

class ORVEX_EXPORT CAllZSDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAllZSDlg(QWidget* parent);
  CAllZSDlg(COrvexGlobal& context, QWidget* parent);
  ~CAllZSDlg() override;

  // `overlay` matters for set 0 only: list the formulas drawn over the
  // price bars; without it set 0 lists the configured special indicators.
  void Init(int kind, int slot, QString currentName, bool overlay);
  void FillUIContent();
  // The formula index of a table row; -1 when the row has none.
  int GetCurZBIndex(int row, int col) const;
  int chosenIndex() const { return chosen_; }

  Ui_CAllZSDlg* form() const { return ui_.get(); }
  CDescFormDlg* panel() const { return panel_; }
  ICalcKernel* kernel() const { return kernel_; }

 public Q_SLOTS:
  void onListItemClicke(int row, int col);
  void OnDescbtn();
  void OnOk();

 private:
  COrvexGlobal& context_;
  int chosen_ = -1;
  std::unique_ptr<Ui_CAllZSDlg> ui_;
  CDescFormDlg* panel_ = nullptr;
  int kind_ = 0;
  bool readOnly_ = false;
  int slot_ = 4;
  bool overlay_ = false;
  ICalcKernel* kernel_ = nullptr;
  QString currentName_;
};

class ORVEX_EXPORT CDescZBDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CDescZBDlg(QWidget* parent);
  CDescZBDlg(COrvexGlobal& context, QWidget* parent);

  void Init(int set, const char* code);
  QTextEdit* textEdit() const { return text_; }

 private:
  COrvexGlobal& context_;
  CCaptionBar* caption_;
  QTextEdit* text_;
};

}  // namespace Orvex
