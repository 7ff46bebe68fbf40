/*
 * Creates the widgets of the message box and stacks them in a vertical layout: caption bar, icon
 * and message row, button row. The dialog becomes the parent of the widgets and deletes them with
 * itself, so the member pointers are valid from setupUi until the dialog goes. Texts, final size
 * and the choice of visible buttons are left to the caller.
 */
#include "common/dialogs/message_box_form.h"

#include <QCoreApplication>
#include <QPalette>

void Ui_CMessageBox::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("CMessageBox");
  dialog->resize(542, 183);
  dialog->setAutoFillBackground(true);

  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  // Child widgets paint over their parent, so this margin keeps the dialog's own border visible.
  verticalLayout->setContentsMargins(2, 2, 2, 2);

  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  caption->setMinimumHeight(30);
  caption->setMouseTracking(false);
  verticalLayout->addWidget(caption);

  layout1 = new QHBoxLayout();
  layout1->setObjectName("layout1");
  layout1->setSpacing(0);
  layout1->setContentsMargins(30, 30, 30, 5);
  icon = new QLabel(dialog);
  icon->setObjectName("icon");
  icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  icon->setMinimumSize(64, 64);
  layout1->addWidget(icon);
  msg = new CPhraseLabel(dialog);
  msg->setObjectName("msg");
  msg->setEnabled(false);
  // Disabled only to stay inert: its text is drawn in the enabled colour,
  // also under the plain style of a box shown before any skin is loaded.
  QPalette readable = msg->palette();
  readable.setBrush(QPalette::Disabled, QPalette::WindowText, readable.brush(QPalette::Active, QPalette::WindowText));
  msg->setPalette(readable);
  msg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  msg->setAutoFillBackground(false);
  msg->setScaledContents(true);
  msg->setWordWrap(true);
  layout1->addWidget(msg);
  verticalLayout->addLayout(layout1);

  layout2 = new QHBoxLayout();
  layout2->setObjectName("layout2");
  layout2->setSpacing(6);
  // Read before the margins are replaced, so that the top one keeps the style's value.
  const QMargins defaults = layout2->contentsMargins();
  layout2->setContentsMargins(30, defaults.top(), 30, 13);
  // Addresses of the members, so the loop can store each new button in its own field.
  QPushButton** buttons[] = {&btn1, &btn2, &btn3, &btn4, &btn5, &btn6};
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = new QPushButton(dialog);
    b->setObjectName(QStringLiteral("btn%1").arg(i + 1));
    if (i < 4) {
      b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      b->setMinimumWidth(70);
    }
    layout2->addWidget(b);
    *buttons[i] = b;
  }
  verticalLayout->addLayout(layout2);
  retranslateUi(dialog);
}

// Clears the title, so a caller has to set its own after setupUi.
void Ui_CMessageBox::retranslateUi(QDialog* dialog) { dialog->setWindowTitle(QString()); }
