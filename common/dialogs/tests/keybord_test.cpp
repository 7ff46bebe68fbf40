// The soft keypad: form, shuffled digits, editing keys, confirm and close.
#include "common/dialogs/keybord.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "testing/wait.h"

namespace {

// The key that shows `digit`.
QPushButton* keyOf(const KeyBord& k, int digit) {
  // The digits are shuffled over keys[0] to keys[9], so a digit's key can only be found by its
  // label. keys[10] and keys[11] are the editing keys and are not searched.
  for (int i = 0; i < 10; ++i)
    if (k.form().keys[i]->text() == QString::number(digit)) return k.form().keys[i];
  // Callers click the result without checking it; they rely on every digit having a key, which
  // FormAndDigitsOnceEach verifies.
  return nullptr;
}

}  // namespace

TEST(KeyBord, FormAndDigitsOnceEach) {
  KeyBord k;
  EXPECT_EQ(k.size(), QSize(180, 232));
  // Minimum and maximum equal to the size mean that the keypad cannot be resized.
  EXPECT_EQ(k.minimumSize(), QSize(180, 232));
  EXPECT_EQ(k.maximumSize(), QSize(180, 232));
  // Compared for equality under the mask, not just for non-zero: Qt::Tool is made of several bits
  // that other window types share.
  EXPECT_EQ(k.windowFlags() & (Qt::FramelessWindowHint | Qt::Tool),
            Qt::FramelessWindowHint | Qt::Tool);
  EXPECT_EQ(k.form().lineEdit->echoMode(), QLineEdit::Password);
  // A disabled field takes no typing of its own, so its text comes from the keypad's keys.
  EXPECT_FALSE(k.form().lineEdit->isEnabled());
  QSet<QString> labels;
  for (int i = 0; i < 10; ++i) labels.insert(k.form().keys[i]->text());
  // Ten keys and ten different labels: a repeated digit would leave the set one short.
  EXPECT_EQ(labels, (QSet<QString>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(k.form().keys[10]->text(), "删除");
  EXPECT_EQ(k.form().keys[11]->text(), "退格");
  // Object names follow the position, not the digit shown, and are one ahead of the index: keys[9]
  // is pushButton_10.
  EXPECT_EQ(k.form().keys[0]->objectName(), "pushButton");
  EXPECT_EQ(k.form().keys[9]->objectName(), "pushButton_10");
}

TEST(KeyBord, LayoutsDifferBetweenOpenings) {
  QSet<QVector<int>> layouts;
  // Each pass builds a new keypad, since the order is drawn per object. With even shuffles, each
  // of the five later ones matches the first with a chance of 1 in 10! = 3,628,800.
  for (int i = 0; i < 6; ++i) layouts.insert(KeyBord().digitOrder());
  // Six equal shuffles of ten digits would be a one in 10^33 chance.
  EXPECT_GT(layouts.size(), 1);
}

TEST(KeyBord, DigitsBackspaceAndClear) {
  KeyBord k;
  QLineEdit* edit = k.form().lineEdit;
  for (int d : {1, 2, 3}) keyOf(k, d)->click();
  EXPECT_EQ(edit->text(), "123");
  // At position 0 an ordinary backspace would remove nothing, which tells it apart from removing
  // the last digit.
  edit->setCursorPosition(0);
  k.form().keys[11]->click();
  EXPECT_EQ(edit->text(), "12") << "the last digit goes, wherever the cursor is";
  k.form().keys[10]->click();
  EXPECT_EQ(edit->text(), "");
  // Backspace on an empty field has to be harmless.
  k.form().keys[11]->click();
  EXPECT_EQ(edit->text(), "");
}

TEST(KeyBord, ConfirmEmitsOnceAndCloses) {
  KeyBord k;
  QSignalSpy spy(&k, &KeyBord::signal_sendpasswd);
  k.show();
  keyOf(k, 7)->click();
  // A 0 typed last must survive: the password travels as text in click order, "70".
  keyOf(k, 0)->click();
  k.form().pushButton_14->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "70");
  EXPECT_FALSE(k.isVisible());
}

// Events go straight to the keypad. Escape must not close it, and a 5 from the physical keyboard
// must not enter a digit.
TEST(KeyBord, EnterConfirmsOtherKeysDoNothing) {
  KeyBord k;
  QSignalSpy spy(&k, &KeyBord::signal_sendpasswd);
  k.show();
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_5)}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_5 ? "5" : "");
    QCoreApplication::sendEvent(&k, &press);
  }
  EXPECT_TRUE(k.isVisible());
  EXPECT_EQ(k.form().lineEdit->text(), "");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
  QCoreApplication::sendEvent(&k, &enter);
  // Nothing was entered, so confirming an empty field still emits once and closes.
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(k.isVisible());
}

TEST(KeyBord, CloseButtonsCloseWithoutEmitting) {
  for (int which = 0; which < 2; ++which) {
    KeyBord k;
    QSignalSpy spy(&k, &KeyBord::signal_sendpasswd);
    k.show();
    // Enter a digit first, so that there is something a wrong emit could send.
    keyOf(k, 4)->click();
    (which == 0 ? k.form().pushButton_13 : k.form().pushButton_close)->click();
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(spy.count(), 0);
  }
}

// The press point alone decides whether a drag starts: (5, 5) and (165, 15) do it, while (5, 25)
// lies below the strip and (0, 5) on the left edge.
TEST(KeyBord, DragsOnlyFromTheTitleStrip) {
  const struct {
    QPoint press;
    bool moves;
  } cases[] = {{{5, 5}, true}, {{5, 25}, false}, {{0, 5}, false}, {{165, 15}, true}};
  for (const auto& c : cases) {
    KeyBord k;
    k.move(300, 300);
    k.show();
    const QPoint start = k.pos();
    QMouseEvent press(QEvent::MouseButtonPress, c.press, k.mapToGlobal(c.press), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&k, &press);
    const QPoint to = c.press + QPoint(40, 30);
    // A move event names no button of its own; the held left button is in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, to, k.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&k, &move);
    EXPECT_EQ(k.pos() != start, c.moves) << c.press.x() << "," << c.press.y();
    if (c.moves) {
      // The window follows the cursor exactly: from (300, 300) to (340, 330), provided the
      // platform placed it where asked.
      EXPECT_EQ(k.pos(), start + QPoint(40, 30));
    }
  }
}

TEST(KeyBord, LosingActivationClosesWithoutEmitting) {
  KeyBord k;
  QSignalSpy spy(&k, &KeyBord::signal_sendpasswd);
  k.show();
  QApplication::setActiveWindow(&k);
  // Activation may arrive late. Without this wait the keypad might never have been active and so
  // could not lose activation.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return QApplication::activeWindow() == &k; }));
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return !k.isVisible(); }));
  EXPECT_EQ(spy.count(), 0);
}
