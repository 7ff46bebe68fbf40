#pragma once
// Orvex::CSelectZbDlg: the modal dialog that picks a technical indicator
// (formula set 0) from the formula catalogue's groups, one of its output
// lines (outputs drawn as lines only), its analysis period and parameters,
// and names the column. It owns a calculation kernel that it switches to
// the clicked formula to learn its lines and parameters (never to
// calculate), and the parameter panel over the kernel.
//
// Made by class name (CDialogOpener); in and out: "formula" (SelfIndex*),
// "period", "output", "name", "params" (32 values: the panel's at OK, the
// given ones when no formula was chosen); in only "modify". The given
// properties act as Init: the formula is selected in the tree with its
// lines listed, the period and name shown, and both are read at OK. A
// formula without a line to offer cannot be taken. GUI thread only.

#include <formula/compiler/formula_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>

#include "common/dialogs/movable_ui.h"

#include <QDialog>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <memory>

class ICalcKernel;
class QTreeWidgetItem;
class Ui_CSelectZbDlg;


Q_DECLARE_METATYPE(SelfIndex*)

namespace Orvex {

class CDescFormDlg;
class COrvexGlobal;

class ORVEX_EXPORT CSelectZbDlg : public CMovableUI<QDialog> {
  Q_OBJECT
  Q_PROPERTY(SelfIndex* formula READ formula WRITE setFormula)
  Q_PROPERTY(int period READ period WRITE setPeriod)
  Q_PROPERTY(int output READ output WRITE setOutput)
  Q_PROPERTY(QString name READ name WRITE setName)
  Q_PROPERTY(QVector<double> params READ params WRITE setParams)
  Q_PROPERTY(bool modify READ modify WRITE setModify)

 public:
  static constexpr int kParams = 32;
  // The periods of the period list's rows.
  static const QVector<int>& listedPeriods();

  Q_INVOKABLE explicit CSelectZbDlg(QWidget* parent = nullptr);
  CSelectZbDlg(bool modify, QWidget* parent);
  CSelectZbDlg(COrvexGlobal& context, bool modify, QWidget* parent);
  ~CSelectZbDlg() override;

  // False with a null formula, which changes nothing else.
  bool Init(SelfIndex* formula, Period period, int line, QString name);
  void InitZbTree();
  void OnTreeItemClicked(QTreeWidgetItem* item, int column);
  void OnOk();
  void OnCancel();
  void OnReset();

  SelfIndex* formula() const { return formula_; }
  void setFormula(SelfIndex* formula) { formula_ = formula; applied_ = false; }
  int period() const { return period_; }
  void setPeriod(int period) { period_ = Period(period); }
  int output() const { return output_; }
  void setOutput(int output) { output_ = output; }
  QString name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  QVector<double> params() const { return params_; }
  void setParams(const QVector<double>& values) { params_ = values; }
  bool modify() const { return modify_; }
  void setModify(bool on) { modify_ = on; }

  // Shows the preset formula, period and name (once, before the dialog
  // shows; callable earlier).
  void applyPresets();
  const Ui_CSelectZbDlg& form() const { return *ui_; }
  CDescFormDlg* paramPanel() const { return panel_; }
  ICalcKernel* kernel() const { return kernel_; }
  // The tree row of a formula; null when it is not listed.
  QTreeWidgetItem* rowOf(const SelfIndex* formula) const;

 Q_SIGNALS:
  void dynChangeZbParam();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showFormula(SelfIndex* formula);
  void lineChanged(int row);
  void periodPicked(int row);

  COrvexGlobal& context_;
  std::unique_ptr<Ui_CSelectZbDlg> ui_;
  SelfIndex* formula_ = nullptr;
  int output_ = 0;
  Period period_ = PERIOD_DAY;
  QString name_;
  QVector<double> params_;
  bool modify_ = false;
  bool applied_ = false;
  bool filling_ = false;
  ICalcKernel* kernel_ = nullptr;
  CDescFormDlg* panel_ = nullptr;
};

}  // namespace Orvex
