#pragma once
// Orvex::PTCustomKLineDlg: asks for the name of a custom K-line. OK with
// an empty name warns ("警告") and keeps the dialog open; otherwise the
// name becomes the dialog's object name and the dialog is accepted.
// Cancel closes it. GUI thread only.

#include <quote/orvex_global.h>

#include <QDialog>

#include <memory>

class Ui_PTCustomKLine;

namespace Orvex {

class ORVEX_EXPORT PTCustomKLineDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PTCustomKLineDlg(QWidget* parent = nullptr);
  ~PTCustomKLineDlg() override;

  Ui_PTCustomKLine* form() const { return ui_.get(); }

  void onOk();
  void onCancel();

 private:
  std::unique_ptr<Ui_PTCustomKLine> ui_;
};

}  // namespace Orvex
