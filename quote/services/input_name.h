#pragma once
// CInputName: a small frameless modal dialog asking for one name or short
// text. Typical use: construct, InitDlg, exec, and on acceptance read
// inputText (which also holds the edit's text after Cancel). GUI thread
// only.

#include <QDialog>

#include "quote/orvex_global.h"
#include "quote/services/input_name_form.h"

namespace Orvex {

class ORVEX_EXPORT CInputName : public QDialog, public Ui::CInputName {
  Q_OBJECT
 public:
  explicit CInputName(QWidget* parent = nullptr);

  void InitDlg(const QString& title, const QString& prompt, const QString& initial);
  QString inputText() const;

 protected:
  // A 1-pixel "PopupBorder" outline round the dialog; the rest is the
  // style's.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace Orvex
