#pragma once
// The parameter panel of one formula (Orvex::CDescFormDlg) and the
// parameter dialog of a chart object (Orvex::CAdjustParamDlg).
//
// The panel shows the adjustable parameters of the formula loaded in the
// kernel its owner lends it, one wrapping spin box each (at most 13, with
// a scroll bar when the panel is too low for all rows), for one parameter
// slot. The kernel's records are the working copy: every change goes into
// the slot value and the current value of the record and is stored at
// once in the user's parameter table (WriteParamToDB), then
// dynChangeZbParam is emitted so that the owner can recalculate.
//
// Neither widget owns the kernel; it must outlive them. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QWidget>

#include <array>

class CCaptionBar;
class ICalcKernel;
class QFrame;
class QPushButton;
class QScrollBar;
class QSpinBox;
struct ParamInfoEx;
struct SelfIndex;

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CDescFormDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSpinBoxes = 13;
  static constexpr int kShownParams = 32;
  static constexpr int kCharWidth = 10;
  static constexpr int kRowHeight = 20;

  // The first form draws with the process's context.
  explicit CDescFormDlg(QWidget* parent);
  CDescFormDlg(COrvexGlobal& context, QWidget* parent);

  void SetKernel(ICalcKernel* kernel) { kernel_ = kernel; }
  ICalcKernel* kernel() const { return kernel_; }
  // Shows the formula's parameters for `slot` after merging the user's
  // saved values into the kernel's records and storing them; with
  // `readOnly` GetCurrData takes nothing. Without a kernel nothing
  // happens; without a formula no parameter is shown.
  void SetStatus(SelfIndex* formula, int slot, bool readOnly);
  // Takes the spin-box values (within their bounds) into the records'
  // slot values; `out`, when given, receives 32 current values.
  void GetCurrData(double* out);
  void SetCurrData(double* values, int n);
  void HideSelf();

  void OnChangeParam(int value);
  void OnVscrollBarMoved(int value);

  // What the panel shows, for its owners and tests.
  int paramCount() const { return paramCount_; }
  const SelfIndex* formula() const { return formula_; }
  int slot() const { return slot_; }
  int firstRow() const { return firstRow_; }
  int rowsPerPage() const { return rowsPerPage_; }
  double currentValue(int i) const { return current_[size_t(i)]; }
  QSpinBox* spinBox(int i) const { return spins_[size_t(i)]; }
  QScrollBar* scrollBar() const { return scroll_; }

 Q_SIGNALS:
  void dynChangeZbParam();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ParamInfoEx** params(int& n) const;
  void store(int n, ParamInfoEx** records);

  COrvexGlobal& context_;
  int paramCount_ = 0;
  SelfIndex* formula_ = nullptr;
  ICalcKernel* kernel_ = nullptr;
  std::array<double, 64> current_{};
  int slot_ = 4;
  int spinWidth_ = 0;
  struct Cell {
    int column = 0;  // in characters
    int row = 0;
  };
  std::array<Cell, kShownParams> layout_{};
  int charWidth_ = kCharWidth;
  int rowHeight_ = kRowHeight;
  SelfIndex* writable_ = nullptr;
  std::array<QSpinBox*, kSpinBoxes> spins_{};
  QScrollBar* scroll_ = nullptr;
  int firstRow_ = 0;
  int rowsPerPage_ = 0;
};

class ORVEX_EXPORT CAdjustParamDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAdjustParamDlg(QWidget* parent);
  CAdjustParamDlg(COrvexGlobal& context, QWidget* parent);

  // Borrowed; set before Init.
  void SetKernel(ICalcKernel* kernel) { kernel_ = kernel; }
  void Init(SelfIndex* formula, int slot);

  void OnDefaultButton();
  void OnDelButton();
  void OnOk();

  CDescFormDlg* panel() const { return panel_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* defaultButton() const { return default_; }
  QPushButton* closeButton() const { return close_; }

 Q_SIGNALS:
  void dynChangeZbParam();

 private:
  COrvexGlobal& context_;
  QPushButton* delete_;
  QPushButton* default_;
  QPushButton* close_;
  QFrame* frame_;
  CDescFormDlg* panel_;
  int slot_ = 0;
  SelfIndex* formula_ = nullptr;
  ICalcKernel* kernel_ = nullptr;
  CCaptionBar* caption_;
};

}  // namespace Orvex
