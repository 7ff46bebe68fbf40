#pragma once
// UserInfoDlg: a small frameless dialog, dragged by any point, showing the
// state of the quote connection. Its title, fixed at construction, says
// whether the quote master station is connected; its body lists every
// configured quote server and marks the one in use, read anew at each
// paint. GUI thread only; the context must outlive the dialog.

#include <QDialog>

#include "common/dialogs/movable_ui.h"
#include "quote/facade/widgets/user_info_form.h"
#include "quote/orvex_global.h"

namespace Orvex {

class COrvexGlobal;

class ORVEX_EXPORT UserInfoDlg : public CMovableUI<QDialog>, public Ui::UserInfoDlg {
  Q_OBJECT
 public:
  // Shows COrvexGlobal::Instance().
  explicit UserInfoDlg(QWidget* parent = nullptr);
  UserInfoDlg(COrvexGlobal& context, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool connected() const;

  COrvexGlobal& context_;
};

}  // namespace Orvex
