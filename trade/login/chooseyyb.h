#pragma once
// Chooseyyb: the branch-office picker of the login dialogs. It lists the
// "yyb_name" values of wt/mv_yyb.ini (a missing file: an information box at
// construction) with a search field: letters match the short names
// ("yyb_shortname", upper-cased, case-sensitive), other text the names.
// Up and Down wrap around; Return, Enter, OK or a double click send the
// current row (row 0 when none) with sig_sendToParent. It never closes
// itself; its owner keeps it hidden and closes it on a choice. GUI thread.

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

class Ui_Chooseyyb {
 public:
  QVBoxLayout* verticalLayout_2;
  QVBoxLayout* verticalLayout;
  QLineEdit* lineEdit;
  QListWidget* listWidget;
  QHBoxLayout* horizontalLayout;
  QPushButton* pushButton;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class Chooseyyb : public QDialog {
  Q_OBJECT
 public:
  explicit Chooseyyb(QWidget* parent);
  ~Chooseyyb() override;

  void slot_clickSave();
  void moveFocusToFirst();

 signals:
  void sig_sendToParent(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void readConfigFile();
  void filter(const QString& text);
  void step(int delta);

  Ui_Chooseyyb ui;
  QMap<QString, QString> m_shortNames;
  QStringList m_names;
  QString m_lastFilter;
};
