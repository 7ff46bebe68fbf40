/*
 * Runs the keypad: digits are dealt to the keys, clicks edit the password field, and confirming
 * sends its text out. The constructor builds the form first, because Init() and InitConnect() work
 * through the widget pointers it fills. The window has no frame, so the mouse handlers move it
 * when it is dragged by its top strip.
 */
#include "common/dialogs/keybord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>

KeyBord::KeyBord(QWidget* parent) : QDialog(parent) {
  ui_.setupUi(this);
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  ui_.lineEdit->setEchoMode(QLineEdit::Password);
  Init();
  InitConnect();
}

KeyBord::~KeyBord() = default;

// The layout must not be guessable from the time of opening, so the digits
// are dealt from the system generator.
void KeyBord::Init() {
  // Repeated draws are dropped until ten different digits are held: draws 7, 7, 3 put 7 on the
  // first key and 3 on the second. Calling this again deals a new order.
  digits_.clear();
  QRandomGenerator* random = QRandomGenerator::system();
  while (digits_.size() < 10) {
    const int d = int(random->bounded(10u));
    if (!digits_.contains(d)) digits_.append(d);
  }
  for (int i = 0; i < 10; ++i) ui_.keys[i]->setText(QString::number(digits_.at(i)));
}

// Call this once per object: a second call would connect the signals again, and one click would
// then enter its digit twice.
void KeyBord::InitConnect() {
  using Slot = void (KeyBord::*)();
  const Slot digitSlots[10] = {&KeyBord::SetPushBottonText1, &KeyBord::SetPushBottonText2,
                               &KeyBord::SetPushBottonText3, &KeyBord::SetPushBottonText4,
                               &KeyBord::SetPushBottonText5, &KeyBord::SetPushBottonText6,
                               &KeyBord::SetPushBottonText7, &KeyBord::SetPushBottonText8,
                               &KeyBord::SetPushBottonText9, &KeyBord::SetPushBottonText10};
  for (int i = 0; i < 10; ++i) connect(ui_.keys[i], &QPushButton::clicked, this, digitSlots[i]);
  connect(ui_.keys[10], &QPushButton::clicked, this, &KeyBord::ClearText);
  connect(ui_.keys[11], &QPushButton::clicked, this, &KeyBord::BackspaceText);
  connect(ui_.pushButton_close, &QPushButton::clicked, this, &KeyBord::CloseThis);
  connect(ui_.pushButton_13, &QPushButton::clicked, this, &KeyBord::CloseThis);
  connect(ui_.pushButton_14, &QPushButton::clicked, this, &KeyBord::SaveText);
}

// The digit is read from the key's label, so it follows the shuffle. The numbers in the
// SetPushBottonText names are key positions: if the first key shows 7, SetPushBottonText1() enters
// 7.
void KeyBord::insertDigitOf(int key) { ui_.lineEdit->insert(ui_.keys[key]->text()); }

void KeyBord::SetPushBottonText1() { insertDigitOf(0); }
void KeyBord::SetPushBottonText2() { insertDigitOf(1); }
void KeyBord::SetPushBottonText3() { insertDigitOf(2); }
void KeyBord::SetPushBottonText4() { insertDigitOf(3); }
void KeyBord::SetPushBottonText5() { insertDigitOf(4); }
void KeyBord::SetPushBottonText6() { insertDigitOf(5); }
void KeyBord::SetPushBottonText7() { insertDigitOf(6); }
void KeyBord::SetPushBottonText8() { insertDigitOf(7); }
void KeyBord::SetPushBottonText9() { insertDigitOf(8); }
void KeyBord::SetPushBottonText10() { insertDigitOf(9); }

void KeyBord::ClearText() { ui_.lineEdit->clear(); }

void KeyBord::BackspaceText() {
  const QString text = ui_.lineEdit->text();
  // On an empty field the length passed is -1, for which left() returns the whole string, so the
  // field stays empty.
  ui_.lineEdit->setText(text.left(text.size() - 1));
}

void KeyBord::CloseThis() { close(); }

void KeyBord::SaveText() {
  // Emitted before closing, so directly connected receivers run while the dialog is still open.
  emit signal_sendpasswd(ui_.lineEdit->text());
  close();
}

bool KeyBord::event(QEvent* event) {
  // The second test keeps the keypad open if it is still the active window when the event arrives.
  if (event->type() == QEvent::WindowDeactivate && QApplication::activeWindow() != this) close();
  return QWidget::event(event);
}

void KeyBord::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    pressPos_ = event->pos();
  }
  QDialog::mousePressEvent(event);
}

void KeyBord::mouseMoveEvent(QMouseEvent* event) {
  // The test uses the press position, not the current one, so a drag begun in the strip continues
  // outside it. A press at (10, 10) can drag; one at (10, 25) cannot.
  const bool inStrip =
      pressPos_.x() > 0 && pressPos_.x() < 170 && pressPos_.y() > 0 && pressPos_.y() < 20;
  // pressPos_ stays fixed because the window follows the cursor. From (100, 100), a press at (10,
  // 10) and a move to (15, 12) put the window at (105, 102).
  if (dragging_ && inStrip) move(pos() + event->pos() - pressPos_);
  QDialog::mouseMoveEvent(event);
  event->accept();
}

void KeyBord::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

// QDialog's handler is not called, so an Escape that arrives here does not close the dialog.
// Confirming goes through click() and so takes the same path as the mouse.
void KeyBord::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) ui_.pushButton_14->click();
}
