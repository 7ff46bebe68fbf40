/*
 * Builds the widgets of the formula editor dialog and gives them their texts. setupUi stacks the
 * caption bar, the group box, the tool bar layout, the compile label and the editor area in one
 * vertical layout without gaps, then calls retranslateUi. Inside the group box no layout is at
 * work: the fields stand at fixed pixel positions. retranslateUi writes through the pointers
 * setupUi has filled, so it may be called again later but not before setupUi.
 */
#include "formula/editor/txt_edit_dlg_form.h"

#include <QCoreApplication>

namespace {

// Makes the widget a child of parent, which deletes it, so callers need not free it. The position
// counts from the parent's top left corner and stays as given, because the group box has no layout
// to move it.
template <class W>
W* place(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return widget;
}

// The text is right-aligned so that it ends close to its field: a label at x 10 is 70 wide and
// ends at 80, and the field beside it starts at 85.
QLabel* label(QWidget* parent, const char* name, int x, int y) {
  QLabel* l = place<QLabel>(parent, name, x, y, 70, 25);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

void Ui_CTxtEditDlg::setupUi(QDialog* dialog) {
  // A name the caller has already given the dialog is kept.
  if (dialog->objectName().isEmpty()) dialog->setObjectName("CTxtEditDlg");
  // The rightmost buttons end at 1110 + 90 = 1200, so the starting width of 1280 shows the whole
  // group box.
  dialog->resize(1280, 800);
  dialog->setMinimumSize(1024, 600);

  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);

  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setMinimumHeight(30);
  verticalLayout_2->addWidget(caption);

  group = new QGroupBox(dialog);
  group->setObjectName("group");
  // The lowest controls end at 36 + 30 = 66, so 70 holds both rows; a layout cannot work this out
  // for children placed by hand.
  group->setMinimumHeight(70);
  // The leading :: is needed: inside this class the plain name finds the QLabel member, not the
  // helper function.
  label = ::label(group, "label", 10, 8);
  lineEdit_Key = place<QLineEdit>(group, "lineEdit_Key", 85, 8, 110, 25);
  // A style sheet touches the display only, and text() still returns what was typed;
  // testWritesForm therefore converts the key to upper case itself.
  lineEdit_Key->setStyleSheet("text-transform:uppercase");
  label_3 = ::label(group, "label_3", 210, 8);
  lineEdit_Name = place<QLineEdit>(group, "lineEdit_Name", 285, 8, 110, 25);
  label_4 = ::label(group, "label_4", 405, 8);
  comboBox_type = place<QComboBox>(group, "comboBox_type", 480, 8, 110, 25);
  checkBox_pass = place<QCheckBox>(group, "checkBox_pass", 600, 8, 80, 30);
  lineEdit_Password = place<QLineEdit>(group, "lineEdit_Password", 690, 10, 91, 25);
  lineEdit_Password->setEchoMode(QLineEdit::Password);
  // This button and radioButton_assis exclude each other because they share a parent. Neither is
  // checked here, so testWritesForm must cope with no choice.
  radioButton_main = place<QRadioButton>(group, "radioButton_main", 790, 10, 110, 22);
  pushButton_New = place<QPushButton>(group, "pushButton_New", 910, 8, 90, 25);
  pushButton_Func = place<QPushButton>(group, "pushButton_Func", 1010, 8, 90, 25);
  pushButton_Test = place<QPushButton>(group, "pushButton_Test", 1110, 8, 90, 25);
  label_2 = ::label(group, "label_2", 10, 40);
  lineEdit_Auth = place<QLineEdit>(group, "lineEdit_Auth", 85, 40, 110, 25);
  label_5 = ::label(group, "label_5", 210, 40);
  lineEdit_Time = place<QLineEdit>(group, "lineEdit_Time", 285, 40, 110, 25);
  checkBox_Output = place<QCheckBox>(group, "checkBox_Output", 428, 36, 161, 30);
  label_6 = ::label(group, "label_6", 405, 40);
  lineEdit_GSLevel = place<QLineEdit>(group, "lineEdit_GSLevel", 480, 40, 110, 25);
  checkBox_openresult = place<QCheckBox>(group, "checkBox_openresult", 600, 36, 180, 30);
  radioButton_assis = place<QRadioButton>(group, "radioButton_assis", 790, 39, 110, 22);
  pushButton_Coment = place<QPushButton>(group, "pushButton_Coment", 910, 38, 90, 25);
  pushButton_Submit = place<QPushButton>(group, "pushButton_Submit", 1010, 38, 90, 25);
  pushButton_Cancel = place<QPushButton>(group, "pushButton_Cancel", 1110, 38, 90, 25);
  verticalLayout_2->addWidget(group);

  // Created without a parent; addLayout hands it to the dialog's layout. It is still empty when
  // setupUi ends, as is editLayout below.
  toolBarLayout = new QHBoxLayout();
  toolBarLayout->setObjectName("toolBarLayout");
  toolBarLayout->setSpacing(6);
  verticalLayout_2->addLayout(toolBarLayout);

  label_compileInfo = new QLabel(dialog);
  label_compileInfo->setObjectName("label_compileInfo");
  label_compileInfo->setMinimumHeight(25);
  verticalLayout_2->addWidget(label_compileInfo);

  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(3);
  editLayout = new QHBoxLayout();
  editLayout->setObjectName("editLayout");
  editLayout->setSpacing(6);
  verticalLayout->addLayout(editLayout);
  textEdit = new QTextEdit(dialog);
  textEdit->setObjectName("textEdit");
  verticalLayout->addWidget(textEdit);
  textEdit_result = new QTextEdit(dialog);
  textEdit_result->setObjectName("textEdit_result");
  textEdit_result->setReadOnly(true);
  textEdit_result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Pins the pane at 120 pixels, so height gained by enlarging the dialog goes to other parts of
  // the layout.
  textEdit_result->setFixedHeight(120);
  textEdit_result->setBaseSize(0, 100);
  verticalLayout->addWidget(textEdit_result);
  verticalLayout_2->addLayout(verticalLayout);

  // Raising changes the stacking order of overlapping siblings, not their place in the layout; the
  // group box ends on top.
  caption->raise();
  label_compileInfo->raise();
  group->raise();
  retranslateUi(dialog);
}

void Ui_CTxtEditDlg::retranslateUi(QDialog* dialog) {
  // The context must match the one in the translation files. Where no translation is found,
  // translate returns the Chinese source text.
  const auto tr = [](const char* text) { return QCoreApplication::translate("CTxtEditDlg", text); };
  dialog->setWindowTitle(tr("公式编辑器"));
  label->setText(tr("公式名称"));
  label_3->setText(tr("中文名称"));
  label_4->setText(tr("公式组类"));
  checkBox_pass->setText(tr("加密"));
  radioButton_main->setText(tr("主图叠加"));
  pushButton_New->setText(tr("引入公式"));
  pushButton_Func->setText(tr("引入函数"));
  pushButton_Test->setText(tr("测试"));
  label_2->setText(tr("作    者"));
  label_5->setText(tr("有效时限"));
  checkBox_Output->setText(tr("是否输出参数"));
  label_6->setText(tr("公式级别"));
  checkBox_openresult->setText(tr("打开输出窗口"));
  radioButton_assis->setText(tr("副图"));
  pushButton_Coment->setText(tr("注释"));
  pushButton_Submit->setText(tr("提交"));
  pushButton_Cancel->setText(tr("取消"));
  // Calling retranslateUi again also replaces a compile message shown here with the arrow.
  label_compileInfo->setText(tr("-->"));
}
