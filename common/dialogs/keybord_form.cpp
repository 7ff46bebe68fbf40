/*
 * Builds the keypad's widgets and layouts at fixed sizes and then fills in the translated texts.
 * The widgets hang below the dialog, so Qt deletes them with it and the form's pointers must not
 * be used after that. setupUi() has to run before anything else touches those pointers. The ten
 * digit keys are left blank here, and KeyBord::Init() labels them.
 */
#include "common/dialogs/keybord_form.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

// "KeyBord" is the context under which translations are looked up; a text without a translation
// comes back unchanged.
QString tr(const char* text) { return QCoreApplication::translate("KeyBord", text); }

QPushButton* fixedButton(QWidget* parent, const char* name, int w, int h) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setFixedSize(w, h);
  return b;
}

// Each call makes a new item because the layout that receives it takes ownership, so one item
// cannot be shared.
QSpacerItem* expanding() {
  return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

}  // namespace

void Ui_KeyBord::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName("KeyBord");
  dialog->setFixedSize(180, 232);
  dialog->setStyleSheet(QString());

  label = new QLabel(dialog);
  label->setObjectName("label");
  label->setGeometry(0, 0, 180, 30);
  label->setFixedSize(180, 30);
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(11);
  label->setFont(font);
  label->setStyleSheet(
      "QLabel\n{\n\tcolor:black;\n    background:rgb(245, 245, 245);\n"
      "    border: 1px solid rgb(209 , 209 , 209);\n}\n");
  widget = new QWidget(dialog);
  widget->setObjectName("widget");
  widget->setGeometry(0, 0, 150, 30);
  // Created after the label and the strip widget, since later siblings are stacked above earlier
  // ones; made earlier, the icon would lie under the title.
  pushButton_close = new QPushButton(dialog);
  pushButton_close->setObjectName("pushButton_close");
  pushButton_close->setGeometry(160, 10, 10, 10);
  pushButton_close->setStyleSheet(
      "QPushButton{border-image:url(:/images/images/x.png)}\n"
      "QPushButton:hover{border-image:url(:/images/images/x_hover.png)}\n"
      "QPushButton:pressed{border-image:url(:/images/images/x_press.png)}");

  layoutWidget = new QWidget(dialog);
  layoutWidget->setObjectName("layoutWidget");
  layoutWidget->setGeometry(0, 34, 181, 201);
  verticalLayout = new QVBoxLayout(layoutWidget);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName("horizontalLayout_2");
  horizontalLayout_2->setSpacing(9);
  horizontalLayout_2->addItem(expanding());
  lineEdit = new QLineEdit(layoutWidget);
  lineEdit->setObjectName("lineEdit");
  lineEdit->setFixedHeight(25);
  // Disabling the field stops typing and mouse editing, while insert(), setText() and clear()
  // called from code still work.
  lineEdit->setEnabled(false);
  horizontalLayout_2->addWidget(lineEdit);
  horizontalLayout_2->addItem(expanding());
  verticalLayout->addLayout(horizontalLayout_2);

  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(0);
  // Three keys go in each row, in columns 1 to 3; columns 0 and 4 are kept for the spacers. Key i
  // = 4 is named "pushButton_5" and lands in row 1, column 2. The last row holds the tenth digit
  // key and the two editing keys.
  for (int i = 0; i < 12; ++i) {
    const QByteArray name =
        i == 0 ? QByteArray("pushButton") : QByteArray("pushButton_") + QByteArray::number(i + 1);
    keys[i] = fixedButton(layoutWidget, name.constData(), 40, 30);
    gridLayout->addWidget(keys[i], i / 3, i % 3 + 1);
  }
  // One spacer in a row is enough, since it widens its column for the whole grid. The three
  // 40-wide key columns take 120 of the 181 available, and the two outer columns share the rest,
  // which centres the keys.
  gridLayout->addItem(expanding(), 2, 0);
  gridLayout->addItem(expanding(), 2, 4);
  verticalLayout->addLayout(gridLayout);

  row3 = new QHBoxLayout();
  row3->setObjectName("_2");
  row3->setSpacing(6);
  row3->addItem(new QSpacerItem(100, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  pushButton_13 = fixedButton(layoutWidget, "pushButton_13", 55, 25);
  row3->addWidget(pushButton_13);
  row3->addItem(expanding());
  pushButton_14 = fixedButton(layoutWidget, "pushButton_14", 55, 25);
  row3->addWidget(pushButton_14);
  row3->addItem(new QSpacerItem(100, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  verticalLayout->addLayout(row3);

  // Comes last because it writes through the label and button pointers set above.
  retranslateUi(dialog);
}

// Can be called again for a new language: it leaves the digit keys alone, so their shuffled order
// survives.
void Ui_KeyBord::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(tr("键盘"));
  label->setText(
      tr("<html><head/><body><p><span style=\" font-size:9pt; "
         "font-weight:600;\">软键盘</span></p></body></html>"));
  keys[10]->setText(tr("删除"));
  keys[11]->setText(tr("退格"));
  pushButton_13->setText(tr("关闭"));
  pushButton_14->setText(tr("确定"));
}
