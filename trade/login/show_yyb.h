#pragma once
// ShowYYB: a modal chooser over the texts its caller gives (branch offices,
// candidate accounts), with a search field: Chinese text filters the rows
// shown, letters match the names' pinyin initials. exec() returns
// QDialog::Accepted when a row was confirmed (OK or a double click);
// selected() is then the position of the confirmed text's first occurrence
// in the given list. Confirming with no current row does nothing. GUI thread.

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"

class Ui_ShowYYB {
 public:
  QVBoxLayout* verticalLayout_2;
  QVBoxLayout* verticalLayout;
  CCaptionBar* topbar;
  QLineEdit* lineEdit;
  QListWidget* listWidget;
  QHBoxLayout* horizontalLayout;
  QPushButton* pushButton;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ShowYYB : public QDialog {
  Q_OBJECT
 public:
  ShowYYB(QStringList names, QWidget* parent);

  int selected() const { return m_selected; }
  void onButtonClick();
  void search(const QString& text);

 private:
  void showRows(const QStringList& rows);
  void showEvent(QShowEvent* event) override;

  Ui_ShowYYB ui;
  int m_selected = -1;
  QStringList m_names;
  QList<QStringList> m_initials;
};
