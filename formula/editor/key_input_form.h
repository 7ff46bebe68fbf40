#pragma once
// The form of CKeyInput: the candidate table over the typed word's field.

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

class Ui_CKeyInput {
 public:
  QVBoxLayout* verticalLayout;
  QTableView* list;
  QLineEdit* lineEdit;

  void setupUi(QWidget* window);
  void retranslateUi(QWidget* window);
};

namespace Ui {
class CKeyInput : public Ui_CKeyInput {};
}  // namespace Ui
