// The grid's input: the hit test, selection with Ctrl and Shift, title
// clicks and column resizing, the watch list's row drag, the double click,
// keys, wheel, touch and the scroll offsets.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::columnSet;

namespace {

// Mouse events go to the host widget, as a user's would, and keys go straight to the panel. The
// tests then read the panel's own members, such as m_curRow, m_multiSel and m_vOffset. The
// expected numbers follow from the fixed geometry set up here, so a change to widths, title height
// or row height changes nearly every table below.
class InputTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // Five columns 60 px wide; title 28, cells 20; 10 rows on a page.
    ASSERT_TRUE(load(columnSet(8400, {0, 1, 6, 9, 14})));
    // The height is 28 + 10 * 20, so ten rows fit with no rest. The five columns end at x 300,
    // which leaves the right half of the grid for points that lie beside a row but over no column.
    panel->setRect(QRectF(0, 0, 600, 228));
    panel->SetDomain(6);
    all = panel->GetAllGP();
    // Twelve stocks let rows(12) fill its list without starting over. With fewer, a code would
    // turn up twice and a comparison by code could not tell two rows apart.
    ASSERT_GE(all.size(), 12);
  }

  // `n` stocks of domain 6 (over again when it has fewer) as an explicit list.
  void rows(int n) {
    QVector<tagCodeWithMultiNames> list;
    for (int i = 0; i < n; ++i)
      list << all[i % all.size()];
    // Row i now shows all[i % all.size()], so the tests can write the expected stock of a row by
    // its index in `all`.
    panel->SetDomain(list, 9011);
  }

  // The position is in host coordinates, which the tests treat as the panel's own. The state of
  // held buttons is derived from the arguments: a release reports none, as in Qt, and a move sent
  // with Qt::NoButton reports none either. A drag is therefore known to the panel only from the
  // press sent before it.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, host->mapToGlobal(at.toPoint()), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the panel's state can be checked on the next line.
    QApplication::sendEvent(host.get(), &event);
  }
  // Both halves are needed: part of a click's effect, such as making the row current, comes with
  // the release.
  void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
  }
  // The result tells whether the grid took the key. False means that the key is left to others,
  // which several tests check along with the unchanged state.
  bool key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, k, modifiers);
    return panel->keyPressEvent(&event);
  }
  // The middle of visible row `row`, in column 1.
  static QPointF cell(int row) { return QPointF(90, 28 + 20 * row + 10); }

  // Only the codes are compared, in order, so a failure prints readable lists. The market is not
  // part of the comparison: two stocks with the same code and a different setcode would count as
  // equal.
  QStringList codesOf(const QVector<tagCodeWithMultiNames>& stocks) const {
    QStringList out;
    for (const tagCodeWithMultiNames& s : stocks)
      out << QString::fromLatin1(s.code);
    return out;
  }

  // The stocks of domain 6 in the order the panel gave them at set-up. It is a copy, so it stays
  // the reference when a test changes the panel's rows.
  QVector<tagCodeWithMultiNames> all;
};

// The codes in the table are 0 for no hit, 1 for a cell, 2 for the title and 3 for a column border
// in the title. The row comes from the distance below the title: y 50 gives (50 - 28) / 20 = row
// 1. It is reported even when no column is hit, while a point in the title gives row -1. A border
// belongs to the column on its left.
TEST_F(InputTest, HitTestMapsPointsToRowsTitlesAndBorders) {
  rows(5);
  struct Case {
    QPointF at;
    int code, row, column;
  } cases[] = {
      {{30, 29}, 1, 0, 0},      // just below the title: row 0
      {{30, 128}, 0, -1, -1},   // row 5 of 5 rows
      {{60, 50}, 0, 1, -1},     // on the edge of columns 0 and 1: no column
      {{700, 50}, 0, 1, -1},    // right of every column
      {{182, 10}, 3, -1, 2},    // 2 px right of the border of columns 2 and 3
      {{298, 10}, 2, -1, 4},    // 2 px left of the last column's right edge
      {{58, 10}, 3, -1, 0},     // 2 px left of the first border
      {{2, 10}, 2, -1, 0},      // the first column's left edge is no border
      {{150, 28}, 2, -1, 2},    // the title's bottom line still is the title
  };
  for (const Case& c : cases) {
    // No case expects 7, so an output that HitTest leaves unwritten shows up as a failure.
    int row = 7, column = 7;
    EXPECT_EQ(panel->HitTest(c.at, row, column), c.code) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(row, c.row) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(column, c.column) << c.at.x() << "," << c.at.y();
  }
  // Scrolled by a row and a half, the rows count from the first visible one.
  rows(12);
  // Row 1 now lies between y 28 + 20 - 30 = 18 and 38, partly under the title. Thus y 29 hits
  // visible row 0, and y 45 hits visible row 1, as (45 - 28 + 10) / 20 = 1. Without the offset y
  // 45 would still be row 0.
  panel->m_vOffset = -30;
  int row = -1, column = -1;
  EXPECT_EQ(panel->HitTest({30, 29}, row, column), 1);
  EXPECT_EQ(row, 0);  // row 1, drawn from 10 px above the band
  EXPECT_EQ(panel->HitTest({30, 45}, row, column), 1);
  EXPECT_EQ(row, 1);
}

TEST_F(InputTest, CategoryBandAndCompanionColumnsInTheHitTest) {
  rows(5);
  Orvex::GridColumn set = columnSet(8401, {152, 0, 152, 1});
  // The band adds 10 px to the title of 28, so the rows begin at y 38. The points at y 37 and y 39
  // lie on either side of that line.
  set.category = 10;
  ASSERT_TRUE(load(set));
  int row = -1, column = -1;
  EXPECT_EQ(panel->HitTest({90, 37}, row, column), 2) << "the category band belongs to the title";
  EXPECT_EQ(panel->HitTest({90, 39}, row, column), 1);
  EXPECT_EQ(row, 0);
  // The four columns start at 0, 60, 120 and 180, so x 150 is over the third one, which has field
  // 152, and the hit goes to column 1. At x 30 there is no left neighbour to pass the hit to.
  EXPECT_EQ(panel->HitTest({150, 50}, row, column), 1);
  EXPECT_EQ(column, 1) << "a field-152 column is its left neighbour's";
  EXPECT_EQ(panel->HitTest({30, 50}, row, column), 1);
  EXPECT_EQ(column, 0) << "one in first position is column 0";
}

TEST_F(InputTest, CtrlAndShiftSelectRows) {
  rows(12);
  click(cell(1));
  ASSERT_EQ(panel->m_curRow, 1);
  click(cell(3), Qt::ControlModifier);
  click(cell(5), Qt::ControlModifier);
  EXPECT_TRUE(panel->IsMultiSel());
  // The first Ctrl click takes the current row 1 into the selection together with the clicked row
  // 3, which is why three stocks are expected after two Ctrl clicks.
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf({all[1], all[3], all[5]}));
  EXPECT_EQ(panel->m_curRow, 5) << "the release makes the row current";
  click(cell(2));
  EXPECT_FALSE(panel->IsMultiSel()) << "a plain click ends the selection";
  EXPECT_TRUE(panel->m_multiSel.isEmpty());

  // This click sets the current row from which the Shift click then measures.
  click(cell(7));
  click(cell(3), Qt::ShiftModifier);
  EXPECT_TRUE(panel->IsMultiSel());
  // The span covers both ends, 7 - 3 + 1 = 5 rows from row 3 on. It is stored from top to bottom
  // although it was made upwards.
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf(all.mid(3, 5)));

  EXPECT_TRUE(key(Qt::Key_A, Qt::ControlModifier));
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf(all.mid(0, 10))) << "the page's rows";
  // Ctrl on a row that is already selected takes it out again. The page starts at row 0 here, so
  // visible row 2 is also index 2 of the expected list.
  click(cell(2), Qt::ControlModifier);
  QVector<tagCodeWithMultiNames> expected = all.mid(0, 10);
  expected.remove(2);
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf(expected));
  EXPECT_FALSE(key(Qt::Key_A)) << "A without Ctrl is not the grid's";
}

TEST_F(InputTest, ANewCtrlSelectionStartsAfresh) {
  rows(12);
  // Without a current stock only the clicked row is selected.
  click(cell(4), Qt::ControlModifier);
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf({all[4]}));
  // A double click ends the selection but leaves its list behind; the next
  // Ctrl selection does not take it over.
  click(cell(6), Qt::ControlModifier);
  // The double click also makes row 1 current. That is why all[1] opens the next Ctrl selection,
  // while all[4] and all[6] from the old list must not appear in it.
  mouse(QEvent::MouseButtonDblClick, cell(1));
  EXPECT_FALSE(panel->IsMultiSel());
  click(cell(8), Qt::ControlModifier);
  EXPECT_EQ(codesOf(panel->m_multiSel), codesOf({all[1], all[8]}));
}

TEST_F(InputTest, ReleaseBelowTheRowsClearsTheSelection) {
  rows(5);
  click(cell(2));
  click(cell(3), Qt::ControlModifier);
  ASSERT_EQ(QString::fromLatin1(panel->GetCurrentGPInfo().code), QString::fromLatin1(all[3].code));
  click(cell(7));  // below the fifth row
  EXPECT_EQ(panel->m_curRow, -1);
  EXPECT_FALSE(panel->IsMultiSel());
  EXPECT_TRUE(panel->m_multiSel.isEmpty());
  // With no current row the panel reports the context's invalid stock, so callers get a stock they
  // can test by its nkey.
  EXPECT_EQ(panel->GetCurrentGPInfo().nkey, context->invalidStock().nkey);
}

TEST_F(InputTest, BorderDragResizesAndTitleClickSorts) {
  rows(5);
  // The press is 2 px left of the border at 60 and so grips column 0. The three moves add 5 px
  // each, 60 + 15 = 75. The border is then at 75, and the next press at x 73 grips it again.
  mouse(QEvent::MouseButtonPress, {58, 10});
  for (double x : {63, 68, 73})
    mouse(QEvent::MouseMove, {x, 10}, Qt::NoButton);
  EXPECT_EQ(panel->columnSet().columns[0].width, 75);
  mouse(QEvent::MouseButtonRelease, {73, 10});
  EXPECT_EQ(panel->columnSet().columns[0].width, 75) << "a release without movement adds nothing";
  EXPECT_EQ(panel->columnOffsets()[1].left, 75);
  EXPECT_FALSE(panel->columnSet().adjust);
  // Dragged far left, a column keeps no negative width.
  mouse(QEvent::MouseButtonPress, {73, 10});
  // No move was sent in this drag, so the release itself must apply the whole way: 75 - 273 would
  // be -198, and the width stops at 0.
  mouse(QEvent::MouseButtonRelease, {-200, 10});
  EXPECT_EQ(panel->columnSet().columns[0].width, 0);

  // A fresh set brings the widths back to 60. Now x 150 is over column 2 and x 210 over column 3,
  // so the first pair of events is no click on a title.
  ASSERT_TRUE(load(columnSet(8402, {0, 1, 6, 9, 14})));
  mouse(QEvent::MouseButtonPress, {150, 10});
  mouse(QEvent::MouseButtonRelease, {210, 10});
  EXPECT_EQ(panel->GetCurrentSortType(), -1) << "press and release on different titles";
  click({150, 10});
  EXPECT_EQ(panel->GetCurrentSortType(), 2);
  Orvex::GridColumn fixedOrder = columnSet(8403, {0, 1, 6, 9, 14});
  fixedOrder.sortEnabled = false;
  ASSERT_TRUE(load(fixedOrder));
  // The result -1 stands for no sorting. It also shows that the sorting of the set loaded before
  // has not stayed in force.
  click({150, 10});
  EXPECT_EQ(panel->GetCurrentSortType(), -1) << "a set that is not sortable";
}

TEST_F(InputTest, DoubleClickAndReturnOpenTheRow) {
  rows(12);
  ASSERT_TRUE(host->setScreenGroup("screen"));
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // The subscription has to be known to the router before the first double click. A message sent
  // earlier would not reach the observer, and the wait for it would run out.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  QString list;
  for (const tagCodeWithMultiNames& s : all.mid(0, 12))
    list += QStringLiteral(R"({"code":"%1","setcode":%2},)").arg(QString::fromLatin1(s.code)).arg(s.setcode);
  list.chop(1);
  // The message is compared as text, so the order of the keys and the lack of spaces count. The
  // list holds all twelve rows and not just the ten on the page.
  const auto expected = [&](int i) {
    return QStringLiteral(R"({"attrs":[{"key":6001,"value":{"code":"%1","setcode":%2}},{"key":6003,"value":[%3]}],"type":2})")
        .arg(QString::fromLatin1(all[i].code))
        .arg(all[i].setcode)
        .arg(list);
  };

  mouse(QEvent::MouseButtonDblClick, cell(4));
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(QString::fromUtf8(observer.messages().first().msg), expected(4));
  EXPECT_EQ(QString::fromLatin1(context->currentStock().code), QString::fromLatin1(all[4].code));
  EXPECT_EQ(panel->m_curRow, 4);

  ASSERT_TRUE(key(Qt::Key_Down));
  ASSERT_TRUE(key(Qt::Key_Return));
  ASSERT_TRUE(observer.waitForCount(2));
  EXPECT_EQ(QString::fromUtf8(observer.messages().last().msg), expected(5));
  ASSERT_TRUE(key(Qt::Key_F5));
  ASSERT_TRUE(observer.waitForCount(3));

  panel->m_curRow = 0;
  // Twelve rows take 240 px and the band has 200, so the step of ten rows is cut to an offset of
  // -40. That is enough to hide rows 0 and 1 while m_curRow stays 0.
  panel->OnLineDown(10);  // row 0 scrolled off the page
  EXPECT_FALSE(key(Qt::Key_Return)) << "an off-page row is not opened";
  EXPECT_FALSE(key(Qt::Key_Enter));
  // Messages arrive asynchronously. Without this pause an unwanted one could come in after the
  // count had been checked.
  orvex::testing::settle(50);
  EXPECT_EQ(observer.count(), 3);
}

TEST_F(InputTest, RowKeysMoveTheCurrentRowAndScroll) {
  rows(12);
  ASSERT_TRUE(key(Qt::Key_Up));  // no current row: the page's last
  EXPECT_EQ(panel->m_curRow, 9);
  ASSERT_TRUE(key(Qt::Key_Down));
  EXPECT_EQ(panel->m_curRow, 10);
  // Row 10 is the first row below the page of rows 0 to 9. One row of scrolling brings it in as
  // the last visible row.
  EXPECT_EQ(panel->m_vOffset, -20) << "the page's last row moves on by one row";
  EXPECT_EQ(QString::fromLatin1(panel->GetCurrentGPInfo().code), QString::fromLatin1(all[10].code));
  ASSERT_TRUE(key(Qt::Key_Down));
  ASSERT_TRUE(key(Qt::Key_Down));
  EXPECT_EQ(panel->m_curRow, 11) << "no move past the last row";
  ASSERT_TRUE(key(Qt::Key_Home));
  EXPECT_EQ(panel->m_vOffset, 0);
  EXPECT_EQ(panel->m_curRow, 11) << "Home does not move the current row";
  ASSERT_TRUE(key(Qt::Key_Down));
  // After Home the page shows rows 0 to 9 and the current row 11 lies outside it. Down then starts
  // from the page instead of counting on from row 11.
  EXPECT_EQ(panel->m_curRow, 0) << "off the page: the first visible row";
  ASSERT_TRUE(key(Qt::Key_Up));
  EXPECT_EQ(panel->m_curRow, 0) << "no wrap-around";
  ASSERT_TRUE(key(Qt::Key_End));
  // This is the lowest offset: title plus rows minus the grid's height, here 40 px that do not
  // fit. The first visible row is then 40 / 20 = 2, which the next step relies on.
  EXPECT_EQ(panel->m_vOffset, -(28 - 228 + 12 * 20));
  panel->m_curRow = 2;  // the first visible row
  ASSERT_TRUE(key(Qt::Key_Up));
  EXPECT_EQ(panel->m_curRow, 1);
  EXPECT_EQ(panel->m_vOffset, -20);

  Orvex::GridColumn still = columnSet(8404, {0, 1, 6});
  still.scrollEnabled = false;
  ASSERT_TRUE(load(still));
  // The key is still taken, although neither the row nor the page moves. Escape, below, is refused
  // instead.
  ASSERT_TRUE(key(Qt::Key_Down));
  EXPECT_EQ(panel->m_curRow, 1) << "a set that does not scroll keeps its row";
  EXPECT_FALSE(key(Qt::Key_Escape));
}

TEST_F(InputTest, VerticalScrollingSnapsAndRequestsAgain) {
  rows(40);
  const int total = panel->GetTotalRow();
  // With 40 rows this is -(28 - 228 + 800) = -600. The assertion after it keeps the limit below
  // -200, so that the cases starting or ending there are not cut short by it.
  const int limit = -(28 - 228 + total * 20);
  ASSERT_LT(limit, -200);
  // Each case sets its own start, so the cases do not depend on their order. Line steps end on
  // whole rows: from -30 a step in either direction lands on -20, not on -10 or -50. The pixel,
  // touch and scroll bar cases may stop inside a row.
  struct Case {
    int start;
    std::function<void()> act;
    int offset;
    const char* what;
  } cases[] = {
      {-200, [&] { panel->OnLineUp(1); }, -180, "a row up"},
      {-30, [&] { panel->OnLineUp(1); }, -20, "a partly hidden first row shows whole"},
      {-30, [&] { panel->OnLineDown(1); }, -20, "the same snap counts as the row down"},
      {-30, [&] { panel->OnLineUp(3); }, 0, "limited to 0"},
      {-20, [&] { panel->OnLineDown(1000); }, limit, "limited to the last row at the bottom"},
      {limit, [&] { panel->OnScrollDown(5); }, limit, "nothing below the limit"},
      {-7, [&] { panel->OnScrollUp(5); }, -2, "pixels up"},
      {-2, [&] { panel->OnScrollUp(5); }, 0, "pixels up, limited"},
      {0, [&] { panel->OnScrollDown(13); }, -13, "pixels down"},
      {-200, [&] { panel->OnPageUp(); }, 0, "a page of whole rows"},
      {0, [&] { panel->OnPageDown(); }, -200, "a page down"},
      {-200, [&] { panel->OnVscrollBarMoved(60); }, -60, "the scroll bar"},
      {-200, [&] { panel->touchWheel({}, {}, {0, 15}); }, -185, "touch down the page"},
      {-200, [&] { panel->touchWheel({}, {}, {0, -15}); }, -215, "touch up the page"},
  };
  for (const Case& c : cases) {
    panel->m_vOffset = c.start;
    // Stopping the timer first makes sure that an active one was started by this case and not by
    // the one before.
    panel->m_requestTimer->stop();
    c.act();
    EXPECT_EQ(panel->m_vOffset, c.offset) << c.what;
    // A case that stays where it was makes no statement about the timer. Where the offset moved,
    // the request is put off by 200 ms rather than checked as sent at once.
    if (c.offset != c.start) {
      EXPECT_TRUE(panel->m_requestTimer->isActive()) << c.what;
      EXPECT_EQ(panel->m_requestTimer->interval(), 200) << c.what;
    }
  }
  // The user's move of the scroll bar scrolls; the bar follows the keys.
  panel->setPanelAttributeValue(3002, true);
  // The bar's value is the offset with its sign turned round: 100 gives -100, and the row down to
  // -120 puts the bar at 120.
  panel->verticalScrollBar()->setValue(100);
  EXPECT_EQ(panel->m_vOffset, -100);
  panel->OnLineDown(1);
  EXPECT_EQ(panel->verticalScrollBar()->value(), 120);
}

TEST_F(InputTest, WheelNotchesScrollEightRows) {
  rows(40);
  const auto wheel = [&](QPoint angle) {
    // The pixel delta is left empty, so the scrolling can only come from the angle. One notch of
    // 120 moves eight rows of 20 px, from -400 to -240.
    QWheelEvent event(QPointF(90, 90), host->mapToGlobal(QPoint(90, 90)), QPoint(), angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(panel->wheelEvent(&event));
    EXPECT_TRUE(event.isAccepted());
  };
  panel->m_vOffset = -400;
  wheel({0, 120});
  EXPECT_EQ(panel->m_vOffset, -240);
  wheel({0, 10});
  EXPECT_EQ(panel->m_vOffset, -240) << "less than a step scrolls nothing";
  // A full notch back ends exactly at -400, so the small turn before it has left no remainder
  // behind.
  wheel({0, -120});
  EXPECT_EQ(panel->m_vOffset, -400);
}

TEST_F(InputTest, HorizontalStepsAndPixels) {
  rows(5);
  // Ten columns of 100 px in a grid 800 px wide.
  Orvex::GridColumn wide = columnSet(8405, {0, 1, 152, 6, 9, 14, 3, 4, 5, 7});
  for (GridColumnItem& c : wide.columns)
    c.width = 100;
  ASSERT_TRUE(load(wide));
  panel->setRect(QRectF(0, 0, 800, 228));
  // The field-152 column counts towards the width like the others, which puts the column edges at
  // 0, 100, 200 and so on up to 1000.
  ASSERT_EQ(panel->totalWidth(), 1000);
  panel->OnScrollRight(800);
  EXPECT_EQ(panel->m_hOffset, -800);
  // The check looks at the position before the step. At 0 the content reaches beyond 800, so the
  // first call moves its full 800 px; at -800 it ends at x 200, and the second call does nothing.
  panel->OnScrollRight(800);
  EXPECT_EQ(panel->m_hOffset, -800) << "the last column already ends inside";
  ASSERT_TRUE(key(Qt::Key_Left, Qt::ControlModifier));
  EXPECT_EQ(panel->m_hOffset, 0);
  ASSERT_TRUE(key(Qt::Key_Right, Qt::ControlModifier));
  EXPECT_EQ(panel->m_hOffset, -800);
  panel->OnScrollLeft(50);
  EXPECT_EQ(panel->m_hOffset, -750);

  // Column steps go to a column's left edge: from 350 back to 300, not by a fixed 100 px. The edge
  // at 200 belongs to the field-152 column, so the step right from 150 goes on to 300 and the step
  // left from 250 goes on to 100.
  panel->m_hOffset = -350;
  panel->OnLeft();
  EXPECT_EQ(panel->m_hOffset, -300);
  panel->m_hOffset = -150;
  panel->OnRight();
  EXPECT_EQ(panel->m_hOffset, -300) << "the field-152 column at 200 is stepped over";
  panel->m_hOffset = -250;
  panel->OnLeft();
  EXPECT_EQ(panel->m_hOffset, -100) << "back onto its left neighbour";
  panel->m_hOffset = -450;
  panel->OnRight();
  EXPECT_EQ(panel->m_hOffset, -450) << "the content already ends inside the grid";
  panel->m_hOffset = 0;
  panel->OnLeft();
  EXPECT_EQ(panel->m_hOffset, 0);
  panel->touchWheel({}, {}, {-10, 0});
  EXPECT_EQ(panel->m_hOffset, 0) << "a small leftward pan does not scroll";
  // From 11 px on the whole pan counts, without the first 10 px being taken off.
  panel->touchWheel({}, {}, {-11, 0});
  EXPECT_EQ(panel->m_hOffset, -11);
  panel->OnHscrollBarMoved(120);
  EXPECT_EQ(panel->m_hOffset, -120);
}

TEST_F(InputTest, WatchListRowDragRearrangesTheBlock) {
  showWatchList(all.mid(0, 8));
  click(cell(2));
  ASSERT_EQ(panel->m_curRow, 2);
  // The offscreen platform ends every drag at once, without a drop.
  mouse(QEvent::MouseButtonPress, cell(2));
  mouse(QEvent::MouseMove, cell(2) + QPointF(0, 3), Qt::NoButton);
  EXPECT_EQ(codesOf(panel->GetAllGP()), codesOf(all.mid(0, 8))) << "a drag without a drop";
  mouse(QEvent::MouseButtonRelease, cell(2));

  // The sort is set by hand so that the drop has something to end: an order arranged by the user
  // and a sorted column cannot both hold, and -1 is expected afterwards.
  panel->m_column.sort = 1;
  QStringList list = codesOf(panel->GetAllGP());
  QStringList inBlock = list;
  // Row `from` dropped on row `to`: the block moves the stock to the
  // target's place, the list swaps the two rows.
  const auto drop = [&](int from, int to) {
    // The places are looked up by code because the two orders part after the first drop. Dropping
    // 2 on 5 gives the block 0 1 3 4 5 2 6 7 but the rows 0 1 5 3 4 2 6 7. Row 3 of the second
    // drop is therefore at index 2 of the block. The lookup must come before the swap changes
    // `list`.
    inBlock.move(inBlock.indexOf(list[from]), inBlock.indexOf(list[to]));
    list.swapItemsAt(from, to);
  };
  const QString dragged = list[2];
  panel->dropRow(2, cell(5));
  drop(2, 5);
  QVector<tagCodeWithMultiNames> block;
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), inBlock);
  EXPECT_EQ(codesOf(panel->GetAllGP()), list);
  EXPECT_EQ(panel->GetCurrentSortType(), -1);
  // The current row follows the dragged stock to its new place.
  EXPECT_EQ(panel->m_curRow, 5);
  EXPECT_EQ(QString::fromLatin1(panel->GetCurrentGPInfo().code), dragged);

  panel->dropRow(3, {90, 500});  // below the last row: onto the first visible row
  drop(3, 0);
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), inBlock);
  EXPECT_EQ(codesOf(panel->GetAllGP()), list);
  EXPECT_EQ(panel->m_curRow, 0);

  // A drop back on its own row changes nothing.
  panel->dropRow(4, cell(4));
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), inBlock);
  EXPECT_EQ(panel->m_curRow, 0);
}

TEST_F(InputTest, DeleteRemovesFromAUserBlockOnly) {
  showWatchList(all.mid(0, 4));
  click(cell(1));
  ASSERT_TRUE(key(Qt::Key_Delete));
  QVector<tagCodeWithMultiNames> block;
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), codesOf({all[0], all[2], all[3]}));
  EXPECT_EQ(codesOf(panel->GetAllGP()), codesOf({all[0], all[2], all[3]}));
  // A selection goes in one call and the selection ends.
  click(cell(0));
  // The rows are now all[0], all[2] and all[3], so visible row 2 is all[3]. Removing it together
  // with all[0] leaves all[2] alone.
  click(cell(2), Qt::ControlModifier);
  ASSERT_TRUE(key(Qt::Key_Delete));
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), codesOf({all[2]}));
  EXPECT_FALSE(panel->IsMultiSel());

  panel->SetDomain(6);
  click(cell(1));
  EXPECT_FALSE(key(Qt::Key_Delete)) << "a market is no user block";
}

}  // namespace

namespace {

TEST_F(InputTest, AFailedBlockRemovalKeepsTheRows) {
  showWatchList(all.mid(0, 3));
  click(cell(1));
  const QString file = QDir(context->config().userConfigPath()).absoluteFilePath("block");
  // With the block store closed the removal has to fail. The path was taken beforehand so that the
  // same file can be opened again to read what it really holds.
  ASSERT_TRUE(comm().CloseBlockDB());
  orvex::testing::LogCapture log;
  // The key counts as taken even though nothing was removed. The rows must keep showing what the
  // block still contains.
  EXPECT_TRUE(key(Qt::Key_Delete));
  EXPECT_EQ(codesOf(panel->GetAllGP()), codesOf(all.mid(0, 3)));
  EXPECT_EQ(panel->m_curRow, 1);
  ASSERT_TRUE(comm().OpenBlockDB(file));
  QVector<tagCodeWithMultiNames> block;
  comm().GetZXG(9002, block);
  EXPECT_EQ(codesOf(block), codesOf(all.mid(0, 3)));
}

TEST_F(InputTest, OnlyMovesOfStockCodesAreTakenAsDrops) {
  struct Case {
    QString format;
    Qt::DropAction action;
    bool accepted;
  } cases[] = {
      {"application/x-code", Qt::MoveAction, true},
      {"application/x-code", Qt::CopyAction, false},
      {"text/plain", Qt::MoveAction, false},
  };
  for (const Case& c : cases) {
    QMimeData mime;
    // The payload is empty, so acceptance here depends on the format and the drop action alone.
    mime.setData(c.format, QByteArray());
    QDragEnterEvent enter(QPoint(90, 50), c.action, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(c.action);
    // Each event starts out ignored, so an accepted one can only have been accepted by the
    // handler. The same is done for the enter, move and drop events, as all three decide for
    // themselves.
    enter.ignore();
    panel->dragEnterEvent(&enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted) << c.format.toStdString() << " " << c.action;
    QDragMoveEvent move(QPoint(90, 50), c.action, &mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(c.action);
    move.ignore();
    panel->dragMoveEvent(&move);
    EXPECT_EQ(move.isAccepted(), c.accepted);
    QDropEvent drop(QPointF(90, 50), c.action, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(c.action);
    drop.ignore();
    panel->dropEvent(&drop);
    EXPECT_EQ(drop.isAccepted(), c.accepted);
  }
}

}  // namespace
