// The batch result box: numbering and progress, results outside a batch,
// closing with and without the reset, folding, dragging by the band, and
// gateway texts kept as written.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include "testing/wait.h"
#include "trade/credit/common/trade_message_box.h"

namespace {

// Empty parts are skipped so that a cleared browser gives an empty list; a plain split would give
// one empty string.
QStringList lines(const CTradeMessageBox& box) {
  return box.form().textBrowser->toPlainText().split('\n', Qt::SkipEmptyParts);
}

TEST(CTradeMessageBox, NumbersResultsAndAdvancesTheBar) {
  CTradeMessageBox box("批量委托");
  EXPECT_EQ(box.form().label->text(), "批量委托");
  EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(box.size(), QSize(384, 330));
  EXPECT_EQ(box.form().label->font().family(), "Noto Sans CJK SC");
  EXPECT_TRUE(box.form().label->font().bold());
  EXPECT_EQ(box.font().pointSize(), 11);
  // Without a total there is nothing to count against, so a result is dropped until SetTotalCounts
  // starts a batch.
  box.SetMessages("ignored before a batch");
  EXPECT_TRUE(lines(box).isEmpty());
  EXPECT_EQ(box.form().progressBar->value(), 0);

  box.SetTotalCounts(3);
  // Whole percentages, rounded down: 1 of 3 is 33 and 2 of 3 is 66, not 67.
  const int bars[] = {33, 66, 100};
  for (int i = 0; i < 3; ++i) {
    box.SetMessages(QString("委托成功,委托序号:%1").arg(1001 + i));
    EXPECT_EQ(box.form().progressBar->value(), bars[i]);
    EXPECT_EQ(box.form().label_progress->text(), QString("%1/3笔").arg(i + 1));
  }
  EXPECT_EQ(lines(box), (QStringList{"第1笔：委托成功,委托序号:1001", "第2笔：委托成功,委托序号:1002",
                                     "第3笔：委托成功,委托序号:1003"}));

  QSignalSpy done(&box, &CTradeMessageBox::signal_doSomeThing);
  box.show();
  // Closing by a button ends the batch: the signal is sent once, the box hides, and list and
  // progress text are cleared. Results that arrive later are ignored, as the next step checks.
  box.form().pushButton_close2->click();
  EXPECT_EQ(done.count(), 1);
  EXPECT_FALSE(box.isVisible());
  EXPECT_TRUE(lines(box).isEmpty());
  EXPECT_EQ(box.form().label_progress->text(), "");
  box.SetMessages("after the close");
  EXPECT_TRUE(lines(box).isEmpty()) << "ignored until the next batch";

  box.SetTotalCounts(2);
  // One result more than announced is still listed and counted, giving 3/2, but the bar stops at
  // 100.
  for (const char* text : {"a", "b", "c"}) box.SetMessages(text);
  EXPECT_EQ(box.form().label_progress->text(), "3/2笔");
  EXPECT_EQ(box.form().progressBar->value(), 100);
  EXPECT_EQ(lines(box).first(), "第1笔：a") << "numbering starts again";
  // The second close button must do the same as the first, hence a total of two signals.
  box.form().pushButton_close->click();
  EXPECT_EQ(done.count(), 2);
}

TEST(CTradeMessageBox, GatewayTextsShowAsWritten) {
  CTradeMessageBox box("批量撤单");
  box.SetTotalCounts(1);
  box.SetMessages("<a href=\"x\">y</a> <font color=red>z</font>");
  // If the browser read the text as HTML, its plain text would be "y z" without the tags, so this
  // comparison detects it.
  EXPECT_EQ(lines(box), QStringList{"第1笔：<a href=\"x\">y</a> <font color=red>z</font>"});
}

TEST(CTradeMessageBox, EscapeHidesWithoutTheReset) {
  CTradeMessageBox box("批量委托");
  QSignalSpy done(&box, &CTradeMessageBox::signal_doSomeThing);
  box.SetTotalCounts(2);
  box.SetMessages("a");
  box.show();
  // The key press is sent only once the window is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, orvex::testing::kEventMs));
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  // Unlike the close buttons, Escape only hides the box. The count of 1 from "a" is kept, so "b"
  // becomes 2/2 although the box is hidden.
  EXPECT_EQ(done.count(), 0);
  box.SetMessages("b");
  EXPECT_EQ(box.form().label_progress->text(), "2/2笔") << "the batch goes on";
}

TEST(CTradeMessageBox, FoldsTheListAndDragsOnlyByTheBand) {
  CTradeMessageBox box("提示");
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, orvex::testing::kEventMs));
  // Folding changes the height as well as hiding the list: 120 folded, 330 open. The detail button
  // then reverses it, and the caption follows both ways.
  box.HideTextBrowser();
  EXPECT_EQ(box.height(), 120);
  EXPECT_TRUE(box.form().textBrowser->isHidden());
  EXPECT_EQ(box.form().label_2->text(), "展开查看详情");
  box.form().pushButton_detail->click();
  EXPECT_EQ(box.height(), 330);
  EXPECT_FALSE(box.form().textBrowser->isHidden());
  EXPECT_EQ(box.form().label_2->text(), "详细信息如下：");

  box.move(100, 100);
  // Read back instead of assumed to be 100, 100, since the platform may place the window
  // elsewhere.
  const QPoint start = box.pos();
  // Sends a press and then a move straight to the box, so no child widget under the point takes
  // them. The move names no button of its own but reports the left one as held, as Qt does for a
  // real drag.
  auto drag = [&](QPoint press, QPoint by) {
    QMouseEvent down(QEvent::MouseButtonPress, press, box.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &down);
    const QPoint to = press + by;
    QMouseEvent move(QEvent::MouseMove, to, box.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &move);
  };
  drag(QPoint(150, 40), QPoint(30, 20));
  EXPECT_EQ(box.pos(), start) << "40 px below the top is no drag";
  drag(QPoint(150, 12), QPoint(30, 20));
  // A press 12 px below the top is inside the band, and the box moves by exactly the distance of
  // the mouse, 30 and 20.
  EXPECT_EQ(box.pos(), start + QPoint(30, 20));
}

}  // namespace
