// The common dialog frame: central widget, edge resizing with its minimum,
// keys, the before-close check and where its mouse filter may act.
#include "common/controls/common_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "common/controls/caption_bar.h"
#include "testing/wait.h"

namespace {

// Sends a mouse event the way the application delivers it: to the widget
// under the point, through the application's filters.
bool sendMouse(QWidget* target, QEvent::Type type, QPoint global) {
  QMouseEvent e(type, target->mapFromGlobal(global), global,
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  // Mouse events start out accepted, so the flag is cleared first. A true result then means that a
  // handler or filter accepted the event.
  e.setAccepted(false);
  QApplication::sendEvent(target, &e);
  return e.isAccepted();
}

class ShownDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The right column is 599 and the bottom row 399, because QRect's edges are inclusive; the
    // drags below start on these.
    dlg.setGeometry(200, 200, 400, 200);
    dlg.setCentralWidget(new QWidget(&dlg));  // no minimum of its own
    dlg.show();
  }
  // The whole distance is one move, so a drag asks for its final size in a single step and is not
  // stopped on the way.
  void drag(QPoint from, QPoint to) {
    sendMouse(&dlg, QEvent::MouseButtonPress, from);
    sendMouse(&dlg, QEvent::MouseMove, to);
    sendMouse(&dlg, QEvent::MouseButtonRelease, to);
  }
  CCommonDlg dlg;
};

}  // namespace

// With a band of 5 the left edge at 100 takes x 95 to 104 and the right edge at 299 takes 295 to
// 304. Regions 1 to 8 run clockwise from the top edge, 9 is inside and 0 outside.
TEST(CommonDlg, RegionsOfAFrame) {
  QWidget w;
  w.setGeometry(100, 100, 200, 100);  // right 299, bottom 199
  const struct {
    QPoint p;
    int region;
  } cases[] = {
      {{94, 150}, 0},  {{95, 150}, 7},  {{104, 150}, 7}, {{105, 150}, 9}, {{200, 100}, 1},
      {{299, 99}, 2},  {{295, 150}, 3}, {{304, 150}, 3}, {{305, 150}, 0}, {{299, 199}, 4},
      {{200, 195}, 5}, {{100, 199}, 6}, {{100, 100}, 8}, {{200, 150}, 9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CCommonDlg::widgetRegion(&w, c.p, 5), c.region) << c.p.x() << "," << c.p.y();
}

TEST(CommonDlg, FlagsAndCaption) {
  CCommonDlg dlg;
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  // Qt::Tool shares bits with other window types, so the masked value is compared with all of it;
  // a plain non-zero test would also pass for Qt::Dialog.
  EXPECT_EQ(dlg.windowFlags() & Qt::Tool, Qt::Tool);
  ASSERT_NE(dlg.captionBar(), nullptr);
  EXPECT_NE(dlg.captionBar()->closeButton(), nullptr);
  EXPECT_EQ(dlg.captionBar()->backgroundKey(), "PopupCaption");
}

TEST_F(ShownDialog, EdgesStopAtTheMinimum) {
  // Asks for a width of 400 - 499 = -99. The step is refused whole, not cut down to the minimum.
  drag({599, 300}, {100, 300});  // right edge far to the left
  EXPECT_EQ(dlg.width(), 400) << "a step below the minimum changes nothing";
  drag({599, 300}, {549, 300});
  EXPECT_EQ(dlg.geometry(), QRect(200, 200, 350, 200));
  drag({300, 200}, {300, 600});  // top edge far down
  EXPECT_EQ(dlg.height(), 200);
  // Moving the top down by 170 leaves 200 - 170 = 30 rows, with the bottom still at 399. One more
  // pixel would give 29, which the next drag shows is refused.
  drag({300, 200}, {300, 370});
  EXPECT_EQ(dlg.geometry(), QRect(200, 370, 350, 30));
  drag({300, 370}, {300, 371});
  EXPECT_EQ(dlg.height(), 30);
}

TEST_F(ShownDialog, CornersMoveTheFreeDimension) {
  dlg.setGeometry(200, 200, 300, 200);  // at the minimum width
  // The width would become 251, under 300, and stays; the height takes its 50 extra pixels.
  drag({499, 399}, {450, 449});         // bottom-right: width blocked, height moves
  EXPECT_EQ(dlg.geometry(), QRect(200, 200, 300, 250));

  dlg.setGeometry(200, 200, 500, 30);  // at the minimum height
  // The height would become 1 and is refused, and the left edge stays too, although widening by 50
  // was possible.
  drag({200, 229}, {150, 200});        // bottom-left: blocked height blocks both
  EXPECT_EQ(dlg.geometry(), QRect(200, 200, 500, 30));
  // Both dimensions grow by 50 here, to 550 by 80, and the top moves from 200 to 150 so that the
  // bottom stays put.
  drag({699, 200}, {749, 150});  // top-right: height grows upward, width grows
  EXPECT_EQ(dlg.geometry(), QRect(200, 150, 550, 80));
}

TEST_F(ShownDialog, PressesNearTheOutlineAreSwallowedInsideAreNot) {
  EXPECT_TRUE(sendMouse(&dlg, QEvent::MouseButtonPress, {202, 300}));
  // Ends the resize begun by the press, so that it cannot affect the next one.
  sendMouse(&dlg, QEvent::MouseButtonRelease, {202, 300});
  QWidget* body = dlg.centralWidget();
  EXPECT_FALSE(sendMouse(body, QEvent::MouseButtonPress, body->mapToGlobal(body->rect().center())))
      << "a press inside reaches the body, which ignores it";
  sendMouse(body, QEvent::MouseButtonRelease, body->mapToGlobal(body->rect().center()));
}

TEST_F(ShownDialog, OtherWindowsKeepTheirPresses) {
  QPushButton other("other");
  other.setGeometry(150, 150, 60, 60);  // overlaps the dialog's top-left corner band
  other.show();
  int clicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
  // This point lies in the dialog's corner band and inside the other window. The event goes to the
  // button, so the dialog's filter must let it through.
  const QPoint corner(201, 201);
  sendMouse(&other, QEvent::MouseButtonPress, corner);
  sendMouse(&other, QEvent::MouseButtonRelease, corner);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dlg.geometry(), QRect(200, 200, 400, 200));
}

TEST_F(ShownDialog, MaximisedDialogDoesNotResize) {
  dlg.showMaximized();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return dlg.isMaximized(); }));
  const QRect g = dlg.geometry();
  // Starts on the right column, where a normal window would be resized.
  drag(g.topLeft() + QPoint(g.width() - 1, 10), g.topLeft() + QPoint(g.width() - 200, 10));
  EXPECT_EQ(dlg.geometry(), g);
  EXPECT_FALSE(dlg.testAttribute(Qt::WA_SetCursor));
}

TEST_F(ShownDialog, EscapeAndReturnAreSwallowed) {
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &e);
  }
  // Visibility is the real proof: Escape normally rejects a dialog, and Rejected is 0, the same as
  // the untouched result.
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
}

TEST_F(ShownDialog, RefusedCheckKeepsTheDialogOpen) {
  int asked = 0;
  bool allow = false;
  // The check captures allow by reference, so flipping it later changes the answer without setting
  // a new check.
  dlg.setBeforeCall([&] {
    ++asked;
    return allow;
  });
  QWidget* body = dlg.centralWidget();
  EXPECT_FALSE(dlg.close());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(body->isVisible());
  allow = true;
  EXPECT_TRUE(dlg.close());
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(body->isHidden()) << "an accepted close closes the central widget";
}

TEST_F(ShownDialog, SecondCentralWidgetLeavesTheFirstVisible) {
  QWidget* first = dlg.centralWidget();
  auto* second = new QLabel("second", &dlg);
  dlg.setCentralWidget(second);
  EXPECT_EQ(dlg.centralWidget(), second);
  EXPECT_EQ(first->parent(), &dlg);
  EXPECT_TRUE(first->isVisible());
  // The replaced widget leaves the layout but remains a visible child, so the dialog still owns
  // it. resetCentralWidget likewise lets go without deleting.
  EXPECT_EQ(dlg.layout()->indexOf(first), -1);
  EXPECT_EQ(dlg.layout()->indexOf(second), 1);
  dlg.resetCentralWidget();
  EXPECT_EQ(dlg.centralWidget(), nullptr);
  EXPECT_EQ(second->parent(), &dlg);
}

TEST_F(ShownDialog, HoverOverAnEdgeSetsTheResizeCursor) {
  ASSERT_NE(dlg.windowHandle(), nullptr);
  const struct {
    QPoint global;
    Qt::CursorShape shape;
  } cases[] = {{{598, 300}, Qt::SizeHorCursor},
               {{598, 398}, Qt::SizeFDiagCursor},
               {{300, 201}, Qt::SizeVerCursor}};
  for (const auto& c : cases) {
    QMouseEvent move(QEvent::MouseMove, dlg.mapFromGlobal(c.global), c.global, Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent to the native window's QWindow, not to the dialog widget, with no button held, so this
    // exercises hovering and not a drag.
    QApplication::sendEvent(dlg.windowHandle(), &move);
    EXPECT_EQ(dlg.cursor().shape(), c.shape);
  }
}

TEST_F(ShownDialog, DoneForgetsTheCentralWidget) {
  QWidget* body = dlg.centralWidget();
  dlg.setModal(true);
  dlg.accept();
  // Finishing the dialog drops the pointer and the layout entry, yet the widget keeps the dialog
  // as its parent and is deleted with it.
  EXPECT_EQ(dlg.centralWidget(), nullptr);
  EXPECT_EQ(dlg.layout()->indexOf(body), -1);
  EXPECT_EQ(body->parent(), &dlg);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
