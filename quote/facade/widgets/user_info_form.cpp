/*
 * Builds the form: a caption of fixed height policy at the top and a spacer that takes up the
 * remaining height.
 */
#include "quote/facade/widgets/user_info_form.h"

void Ui_UserInfoDlg::setupUi(QDialog* dialog) {
  // A name given by the caller beforehand is kept.
  if (dialog->objectName().isEmpty())
    dialog->setObjectName("UserInfoDlg");
  dialog->resize(435, 148);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(30);
  verticalLayout->addWidget(caption);
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(verticalSpacer);
  // Empties the window title, so callers set theirs after setupUi.
  retranslateUi(dialog);
}

void Ui_UserInfoDlg::retranslateUi(QDialog* dialog) { dialog->setWindowTitle(QString()); }
