#pragma once
// Orvex::CSelectGPDlg: the modal dialog that picks securities from a
// classification (the configuration's security categories), an area,
// industry or concept block, or the keyboard wizard. The type only titles
// the window; single selection hides "全选" and allows one row. OK takes
// the selected rows (an empty selection is accepted too), a double click
// or a wizard pick exactly one stock. While the dialog lives it filters
// the key presses of the whole application: a wizard key opens the code
// edit and goes into it.
//
// Made by class name (CDialogOpener) with "purpose" (the type) and
// "multiSelect" (not single) set before it runs; the choice is read back
// as "selectedStocks" (QVector<tagCodeWithMultiNames>). GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include "quote/services/context/dialog_opener.h"

#include <QDialog>
#include <QIcon>
#include <QJsonObject>
#include <QVector>

#include <memory>

class QListWidget;
class QListWidgetItem;
class Ui_CSelectGPDlg;

namespace Orvex {

class CKeyGuy;
class COrvexGlobal;

class ORVEX_EXPORT CSelectGPDlg : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int purpose READ purpose WRITE setPurpose)
  Q_PROPERTY(bool multiSelect READ multiSelect WRITE setMultiSelect)
  Q_PROPERTY(QVector<Orvex::tagCodeWithMultiNames> selectedStocks READ GetSelectGP)

 public:
  // The categories of the type list.
  enum Category { Classify = 0, Area = 1, Industry = 2, Concept = 3, AllCodes = 4 };

  // Type 0, several stocks; the properties change both.
  Q_INVOKABLE explicit CSelectGPDlg(QWidget* parent = nullptr);
  CSelectGPDlg(int type, bool single, QWidget* parent);
  CSelectGPDlg(COrvexGlobal& context, int type, bool single, QWidget* parent);
  ~CSelectGPDlg() override;

  int purpose() const { return type_; }
  void setPurpose(int type);
  bool multiSelect() const { return !single_; }
  void setMultiSelect(bool on);

  QVector<tagCodeWithMultiNames>& GetSelectGP() { return selection_; }
  const QVector<tagCodeWithMultiNames>& GetSelectGP() const { return selection_; }
  const QVector<tagCodeWithMultiNames>& stockList() const { return stocks_; }
  int category() const { return category_; }

  void InitCtrl();
  void FillTypeList();
  void FillStockList();
  static void DeleteListAllItem(QListWidget* list);
  void ResetStatus() {}

  void OnListClassifyClicked(QListWidgetItem* item);
  void OnListTypeClicked(QListWidgetItem* item);
  void OnListStockClicked(QListWidgetItem* item);
  void OnListStockDbClicked(QListWidgetItem* item);
  void OnClickedOK();
  void OnClickedCancel();
  void OnClickedAllSel();
  void OnClickedClassify();
  void OnClickedArea();
  void OnClickedIndustry();
  void OnClickedConcept();
  void OnClickedAllCode();
  void keyguyFinished(QJsonObject content);

  // The form's widgets, for tests and callers that look.
  const Ui_CSelectGPDlg& form() const { return *ui_; }
  CKeyGuy* keyGuy() const { return keyguy_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCategory(int category);
  void openEdit(const QString& text, bool append);

  COrvexGlobal& context_;
  std::unique_ptr<Ui_CSelectGPDlg> ui_;
  int type_ = 0;
  bool single_ = false;
  int category_ = Classify;
  int typeRow_ = 0;
  QVector<tagCodeWithMultiNames> stocks_;
  QVector<tagCodeWithMultiNames> selection_;
  CKeyGuy* keyguy_ = nullptr;
  QIcon blockIcon_;
  QIcon stockIcon_;
};

}  // namespace Orvex
