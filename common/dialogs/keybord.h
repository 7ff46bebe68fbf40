#pragma once
// KeyBord: a small on-screen digit keypad for entering passwords with the
// mouse. The ten digits sit on shuffled keys at every opening; confirm
// emits signal_sendpasswd with the entered text and closes; close, the
// close icon and losing activation close without emitting. Physical keys
// enter nothing; Enter and Return confirm. GUI thread only.

#include <QDialog>
#include <QPoint>
#include <QVector>

#include "common/dialogs/keybord_form.h"
#include "common/dialogs/zocore_global.h"

class ZOCORE_EXPORT KeyBord : public QDialog {
  Q_OBJECT
 public:
  explicit KeyBord(QWidget* parent = nullptr);
  ~KeyBord() override;

  void Init();
  void InitConnect();
  void SetPushBottonText1();
  void SetPushBottonText2();
  void SetPushBottonText3();
  void SetPushBottonText4();
  void SetPushBottonText5();
  void SetPushBottonText6();
  void SetPushBottonText7();
  void SetPushBottonText8();
  void SetPushBottonText9();
  void SetPushBottonText10();
  void ClearText();
  void BackspaceText();
  void CloseThis();
  void SaveText();

  const Ui_KeyBord& form() const { return ui_; }
  // Element i is the digit on digit key i + 1.
  const QVector<int>& digitOrder() const { return digits_; }

 signals:
  void signal_sendpasswd(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void insertDigitOf(int key);

  Ui_KeyBord ui_;
  QVector<int> digits_;
  bool dragging_ = false;
  QPoint pressPos_;
};
