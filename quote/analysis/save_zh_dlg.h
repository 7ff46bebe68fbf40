#pragma once
// Orvex::CSaveZHDlg: names the K-line chart's indicator layout and stores
// it in the configuration's combination list (CConfig::getAllZbZh, changed
// in place; written to setting.xml when the configuration saves). An empty
// name is refused with a warning; a name already listed (compared
// case-sensitively) replaces that entry in place after a Yes, and a No
// keeps the dialog open. Input property "combination" (ZBZHInfo). GUI
// thread only; the context must outlive the dialog.

#include <quote/facade/chart_records.h>
#include <quote/orvex_global.h>

#include "quote/services/context/dialog_opener.h"

#include <QDialog>

class CCaptionBar;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT CSaveZHDlg : public QDialog {
  Q_OBJECT
  Q_PROPERTY(Orvex::ZBZHInfo combination READ combination WRITE setCombination)

 public:
  Q_INVOKABLE explicit CSaveZHDlg(QWidget* parent = nullptr);
  CSaveZHDlg(COrvexGlobal& context, QWidget* parent);

  const ZBZHInfo& combination() const { return info_; }
  void setCombination(const ZBZHInfo& info) { info_ = info; }
  void OnOk();

  QLineEdit* nameEdit() const { return edit_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  CCaptionBar* captionBar() const { return caption_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  COrvexGlobal& context_;
  ZBZHInfo info_;
  QString name_;
  QLabel* label_;
  QLineEdit* edit_;
  QPushButton* save_;
  QPushButton* cancel_;
  CCaptionBar* caption_;
};

}  // namespace Orvex
