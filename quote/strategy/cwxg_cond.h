#pragma once
// The condition catalogue of the condition stock-picking panel: for each
// data item the panel offers, a few ready-made value ranges (g_yzCond), and
// the small modal dialog CCwxgCond that lists the ranges of one item and
// returns the one chosen.
//
// g_yzCond is built once when the library loads (texts through
// QObject::tr) and never changes; the entries of one group are contiguous.
// The dialog is for the GUI thread; it is accepted only through ClickOk.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace Orvex {

// One catalogue entry. Bounds are decimal texts in the units the engine
// computes the figure in; an empty bound is an open end.
struct SelCondData {
  int group = -1;  // the data item id (g_nCustCon)
  QString text;    // the range as shown
  QString lower;
  QString upper;
  QString unit;  // translated unit word, "%" or empty
};

ORVEX_EXPORT extern const QVector<SelCondData> g_yzCond;  // 91 entries

struct Ui_CCwxgCond {
  QWidget* widget = nullptr;  // the strip across the top
  QLabel* label = nullptr;
  QComboBox* selCond = nullptr;
  QLabel* textUnit = nullptr;
  QPushButton* btnOK = nullptr;
  void setupUi(QDialog* dialog);
};

class ORVEX_EXPORT CCwxgCond : public QDialog {
  Q_OBJECT
 public:
  explicit CCwxgCond(QWidget* parent = nullptr);

  // Lists the ranges of catalogue group `group` in catalogue order; call
  // once, before the dialog runs. A group the catalogue lacks lists none.
  void InitData(int kind, int group);
  // With a current range: keeps its text and index and accepts; otherwise
  // nothing happens and the dialog stays open.
  void ClickOk();

  // Copies entry `index` of group `group` into `out` (the kind is not
  // used); `out` stays unchanged for an unknown group or an index outside
  // the group.
  static void GetSelCond(int kind, int group, int index, SelCondData& out);

  QString chosenText() const { return chosenText_; }
  int chosenIndex() const { return chosenIndex_; }
  const Ui_CCwxgCond& form() const { return ui; }

 private:
  QString chosenText_;
  int chosenIndex_ = -1;
  Ui_CCwxgCond ui;
  int kind_ = -1;
  int group_ = -1;
};

}  // namespace Orvex
