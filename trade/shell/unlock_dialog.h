#pragma once
// CUnLockDialog: asks one customer's trade password while trading is
// locked. The typed password is turned into the form the login kept (the
// outside encoder's output, or the SM3 digest from the trader's command
// gate) and the session compares; the dialog never compares itself and
// never accepts a customer without a session. GUI thread only.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class KeyBord;

class Ui_CUnLockDialog {
 public:
  QLineEdit* password;
  QPushButton* keybord;
  QPushButton* unlock;
  QPushButton* exit;
  QLabel* label;
  QLabel* label_name;
  QLabel* label_yyb;
  QLabel* label_account;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class CUnLockDialog : public QDialog {
  Q_OBJECT
 public:
  CUnLockDialog(QWidget* parent, QString custid);
  ~CUnLockDialog() override;

  void OnClickButtonKeybord();
  void OnClickButtonUnlock();
  const Ui_CUnLockDialog& form() const { return ui; }
  KeyBord* keypad() const { return keypad_; }

 public slots:
  void slot_recive_passwd(const QString& _psswd);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QByteArray passwordForm(const QString& password, bool encoded);
  void retype();

  Ui_CUnLockDialog ui;
  QString custid_;
  KeyBord* keypad_ = nullptr;
  bool keypadShown_ = false;
};
