/*
 * Builds the widgets and layouts of the name dialog in code and sets their translated texts.
 * setupUi creates everything and ends by calling retranslateUi, which can be called again later to
 * refresh the texts alone.
 */
#pragma once
// The form of Orvex::PTCustomKLineDlg: the name label and line edit over a
// row with a spacer and the OK and Cancel buttons, in a 330 x 72 dialog.

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

class Ui_PTCustomKLine {
 public:
  // The pointers are uninitialised until setupUi has run. The dialog and its layouts own the
  // objects, so this class deletes nothing.
  QGridLayout* gridLayout;
  QLabel* mCustomKLineLabel;
  QLineEdit* mCustomKLineLineEdit;
  QHBoxLayout* horizontalLayout;
  QSpacerItem* horizontalSpacer;
  QPushButton* mOkPushButton;
  QPushButton* mCancelPushButton;

  void setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("PTCustomKLine"));
    dialog->resize(330, 72);
    gridLayout = new QGridLayout(dialog);
    mCustomKLineLabel = new QLabel(dialog);
    mCustomKLineLabel->setObjectName(QStringLiteral("mCustomKLineLabel"));
    gridLayout->addWidget(mCustomKLineLabel, 0, 0);
    mCustomKLineLineEdit = new QLineEdit(dialog);
    mCustomKLineLineEdit->setObjectName(QStringLiteral("mCustomKLineLineEdit"));
    gridLayout->addWidget(mCustomKLineLineEdit, 0, 1);
    // Created without a parent; addLayout below hands it to the grid.
    horizontalLayout = new QHBoxLayout();
    // The expanding spacer takes the spare width and pushes both buttons to the right.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    mOkPushButton = new QPushButton(dialog);
    mOkPushButton->setObjectName(QStringLiteral("mOkPushButton"));
    horizontalLayout->addWidget(mOkPushButton);
    mCancelPushButton = new QPushButton(dialog);
    mCancelPushButton->setObjectName(QStringLiteral("mCancelPushButton"));
    horizontalLayout->addWidget(mCancelPushButton);
    // Row 1, spanning both columns under the label and the edit.
    gridLayout->addLayout(horizontalLayout, 1, 0, 1, 2);
    // Tab goes from OK to Cancel and then to the line edit.
    QWidget::setTabOrder(mOkPushButton, mCancelPushButton);
    QWidget::setTabOrder(mCancelPushButton, mCustomKLineLineEdit);
    // Must come last, because it writes to the widgets created above.
    retranslateUi(dialog);
  }

  void retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("PTCustomKLine", "自定义K线"));
    mCustomKLineLabel->setText(QCoreApplication::translate("PTCustomKLine", "K线名称："));
    mOkPushButton->setText(QCoreApplication::translate("PTCustomKLine", "确定"));
    mCancelPushButton->setText(QCoreApplication::translate("PTCustomKLine", "取消"));
  }
};

namespace Ui {
class PTCustomKLine : public Ui_PTCustomKLine {};
}  // namespace Ui
