#pragma once
// The form of UserInfoDlg: a caption bar above an expanding spacer.

#include <QDialog>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

class Ui_UserInfoDlg {
 public:
  QVBoxLayout* verticalLayout;
  CCaptionBar* caption;
  QSpacerItem* verticalSpacer;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Ui {
class UserInfoDlg : public Ui_UserInfoDlg {};
}  // namespace Ui
