// The account combo box: rows, look-ups, choosing and its signals.
#include "common/controls/cust_combox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>

// Drives the account combo box through its public calls and through mouse events sent to a row
// widget, then checks signals, index and line edit text. An account is the first argument of
// addItem and is what look-ups, signals and the line edit deal in. Every test builds its own box,
// so no rows carry over.
TEST(CustCombox, ChoosingAnAccountSignalsOnlyOnChange) {
  CCustCombox box;
  box.addItem("A001", "Zhang");
  box.addItem("B002", "Li");
  // The spies are attached once the rows are in, so anything emitted while adding them stays out
  // of the counts.
  QSignalSpy changed(&box, &CCustCombox::accountChanged);
  QSignalSpy index(&box, &CCustCombox::accountIndexChanged);
  box.showAccount("B002");
  EXPECT_EQ(box.lineEdit()->text(), "B002");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "B002");
  EXPECT_EQ(index.at(0).at(0).toInt(), 1);
  box.showAccount("B002");
  EXPECT_EQ(changed.count(), 1) << "the account shown already";
  box.lineEdit()->setText("typed");
  EXPECT_EQ(box.lineEdit()->text(), "B002") << "other texts are undone";
}

TEST(CustCombox, LookupsAndRemoval) {
  CCustCombox box;
  box.addItem("A001", "x");
  box.addItem("a001", "y");
  // Look-ups are case sensitive: a case-blind search would stop at "A001" and answer 0.
  EXPECT_EQ(box.getItemIndex("a001"), 1);
  EXPECT_EQ(box.getItemIndex("none"), -1);
  EXPECT_EQ(box.getItemByIndex(0), "A001");
  EXPECT_EQ(box.getItemByIndex(5), "");
  // Two rows make 2 the first index out of range. Removing "A001" afterwards moves "a001" from row
  // 1 to row 0.
  EXPECT_FALSE(box.removeItemByIndex(2));
  EXPECT_TRUE(box.removeItem("A001"));
  EXPECT_EQ(box.getItemByIndex(0), "a001");
  box.ClearAll();
  EXPECT_EQ(box.count(), 0);
}

TEST(CustCombox, ClickingARowChoosesItsAccount) {
  CCustCombox box;
  box.addItem("A001", "Zhang");
  box.addItem("B002", "Li");
  auto* row = qobject_cast<DoubleItem*>(box.list()->itemWidget(box.list()->item(1)));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->toolTip(), "Li");
  QSignalSpy changed(&box, &CCustCombox::accountChanged);
  QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                         Qt::NoModifier);
  QMouseEvent rightRelease(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::RightButton, Qt::NoButton,
                           Qt::NoModifier);
  QCoreApplication::sendEvent(row, &rightPress);
  QCoreApplication::sendEvent(row, &rightRelease);
  EXPECT_EQ(changed.count(), 0) << "only the left button chooses";
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(row, &press);
  QCoreApplication::sendEvent(row, &release);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(box.currentIndex(), 1);
  EXPECT_EQ(box.lineEdit()->text(), "B002");
}

TEST(CustCombox, UnknownAccountAndClearAll) {
  CCustCombox box;
  box.addItem("A001", "x");
  box.showAccount("A001");
  box.showAccount("Z999");
  // An account without a row is still shown as text; only the index drops to -1.
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(box.lineEdit()->text(), "Z999");
  box.ClearAll();
  EXPECT_EQ(box.count(), 0);
  box.lineEdit()->setText("typed");
  EXPECT_EQ(box.lineEdit()->text(), "") << "the shown text was emptied";

  CCustCombox empty;
  // Clearing a box that never had rows must work too.
  empty.ClearAll();
  EXPECT_EQ(empty.getItemByIndex(0), "");
}
