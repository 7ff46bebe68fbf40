#pragma once
// Orvex::CConditionLoadDlg: picks a saved stock-picking plan file of the
// plan folder, or deletes plan files. The caller fills it (FillList),
// runs it modally and, when it was accepted, reads the chosen file name
// (name and extension, no folder) from m_strFileName. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>
#include <QDir>
#include <QString>

class CCaptionBar;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Orvex {

class COrvexGlobal;

// The dialog's form (266 x 253).
struct Ui_CConditionLoadDlg {
  CCaptionBar* caption = nullptr;
  QListWidget* conditionList = nullptr;
  QWidget* verticalLayoutWidget = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QPushButton* pushButton_ok = nullptr;
  QPushButton* pushButton_cancel = nullptr;
  QPushButton* pushButton_delfile = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CConditionLoadDlg : public QDialog {
  Q_OBJECT
 public:
  // Through the process's context (COrvexGlobal::Instance).
  explicit CConditionLoadDlg(QWidget* parent = nullptr);
  // The same with `context`, which must outlive the dialog.
  CConditionLoadDlg(COrvexGlobal& context, QWidget* parent = nullptr);

  // The folder of the plan files: "condition/storage" of the user
  // configuration folder (it may not exist yet).
  static QDir planFolder(const COrvexGlobal& context);

  // Refills the list with the folder's files of the listed extension,
  // sorted by name without regard to case; row >= 0 becomes current.
  void FillList(int row);
  void OnOk();
  void OnCancel();
  // Removes the current row's file and makes the row above current.
  void OnDelFile();

  const Ui_CConditionLoadDlg& form() const { return ui; }

  QString m_strFileName;
  // 0 "sel", -1 "gtc", any other "usr".
  int m_nType = 0;

 private:
  COrvexGlobal& context_;
  Ui_CConditionLoadDlg ui;
};

}  // namespace Orvex
