// The drawing-tool palette (layout, tooltips, presses), the chart showing
// and hiding it, the removable line tag (texts, colour, geometry, delete),
// and screenshots of a chart with both.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QSignalSpy>
#include <QToolTip>

#include <cmath>
#include <limits>

#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/draw_tools_panel.h"
#include "quote/kline/line_button.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;

namespace {

// Qt holds back the resize event of a hidden widget until it is shown, so the event is sent by
// hand and the layout code runs at once. The old size has to be read before resize() for the event
// to carry the true previous size.
void resizeTo(QWidget& w, QSize size) {
  const QSize old = w.size();
  w.resize(size);
  QResizeEvent event(w.size(), old);
  QCoreApplication::sendEvent(&w, &event);
}

// Delivers one mouse event synchronously, so the caller can check the widget's state on the next
// line. The position is local to the widget, and the global one is derived from it after rounding
// to whole pixels.
void mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
  // Only a press reports its button as held. A move therefore arrives as plain hovering, and a
  // release reports the button as already up, as Qt itself does.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, at, w.mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &event);
}

// The state of each button in the order of the map, which is the order of drawtools. The tests
// below see 0 for normal, 1 for hovered and 2 for pressed.
QVector<int> states(const CPTDrawToolsPanel& palette) {
  QVector<int> out;
  for (const auto& item : palette.items())
    out << item.state;
  return out;
}

// Item i of the palette's twenty: kind and the centre of its button.
int kindOf(const CPTDrawToolsPanel& palette, int i) { return (palette.items().begin() + i)->kind; }
// The rectangles are empty until the palette has had a resize event, so a test must resize or show
// it before asking for a centre. The index is not checked and must stay within 0 to 19.
QPointF centreOf(const CPTDrawToolsPanel& palette, int i) { return (palette.items().begin() + i)->rect.center(); }

// --- The palette on its own ---------------------------------------------

TEST(DrawToolsPanel, TwentyItemsInTwoCentredColumnsForEachWidth) {
  CPTDrawToolsPanel palette(nullptr);
  const QList<int> keys = palette.items().keys();
  ASSERT_EQ(keys.size(), 20);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(keys[i], drawtools[i]) << i;
  EXPECT_FALSE(palette.items().contains(20)) << "kind 20 has no button";
  // Without mouse tracking Qt sends moves only while a button is held, and hovering would show no
  // tooltip.
  EXPECT_TRUE(palette.hasMouseTracking());
  for (const auto& item : palette.items())
    EXPECT_TRUE(item.rect.isEmpty()) << "no rectangle before the first resize";

  // Widths the chart gives it (68 on resize, 69 when shown), and others:
  // the two columns stay on whole pixels.
  const struct {
    // The left margin is half of what two 25-pixel columns leave over, rounded down: 68 gives 18 /
    // 2 = 9, 69 gives 9.5 and so 9 again, 51 gives 0.
    int width;
    int left;
  } cases[] = {{68, 9}, {69, 9}, {50, 0}, {51, 0}, {100, 25}, {120, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    resizeTo(palette, QSize(c.width, 560));
    int i = 0;
    for (const auto& item : palette.items()) {
      // Items fill the rows from left to right. At width 68, item 3 is in column 1 of row 1, at x
      // 34 and y 30; item 19 is in row 9 and ends at y 255.
      EXPECT_EQ(item.rect, QRectF(c.left + (i % 2) * 25, (i / 2) * 25 + 5, 25, 25)) << "item " << i;
      ++i;
    }
  }
}

// The texts are looked up by kind, not by position, so the same index into drawtools and tips ties
// the two orders together. Kinds without a button, such as 20, give an empty text.
TEST(DrawToolsPanel, TooltipsNameEachToolInPaletteOrder) {
  const char* const tips[20] = {"两点线段", "两点直线", "平行直线", "价格通道线", "黄金分割", "百分比线", "波段线",
                                "线形回归带", "延长线形回归带", "线形回归线", "周期线", "费波拉契线", "阻速线",
                                "上升甘氏线", "矩形", "圆弧形", "文字注释", "涨标记", "跌标记", "删除画线"};
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(CPTDrawToolsPanel::toolTipOf(drawtools[i]), QString::fromUtf8(tips[i])) << drawtools[i];
  for (const int other : {0, 20, 22, 31, -1})
    EXPECT_TRUE(CPTDrawToolsPanel::toolTipOf(other).isEmpty()) << other;
}

// A palette shown as a window of its own at width 68, with its columns at x 9 and 34. QToolTip is
// shared by the whole process, so each test starts and ends with the tip hidden.
class PaletteMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    palette.setGeometry(100, 100, 68, 560);
    palette.show();
    // Let the window's activation pass: it would hide the first tooltip.
    orvex::testing::waitUntil([] { return false; }, 200);
    // Sets the size again, whatever showing the window did to it, and makes sure that the buttons
    // have their rectangles before a test asks for a centre.
    resizeTo(palette, QSize(68, 560));
    hideTip();
  }
  void TearDown() override { hideTip(); }
  // QToolTip::hideText() takes effect after a short delay, so this waits until the tip is really
  // gone. The assertion ends only this helper; the calling test goes on, marked as failed.
  static void hideTip() {
    QToolTip::hideText();
    ASSERT_TRUE(orvex::testing::waitUntil([] { return !QToolTip::isVisible(); }));
  }
  // The tooltip shown and its text, once the tip's own hide delay has run.
  static QString shownTip() {
    // The condition is never true, so the call runs to its time limit. Reading the tip at once
    // could pass on one that is already due to disappear.
    orvex::testing::waitUntil([] { return false; }, 400);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  CPTDrawToolsPanel palette{nullptr};
};

TEST_F(PaletteMouse, HoverShowsTheTooltipOnceAndLeavingHidesIt) {
  const QPointF first = centreOf(palette, 0);
  mouse(palette, QEvent::MouseMove, first);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("两点线段"));
  EXPECT_EQ(states(palette)[0], 1);

  // Leaving for empty space hides it and clears the hover.
  mouse(palette, QEvent::MouseMove, QPointF(2, 2));
  // Hiding is delayed, hence the wait; the hover state below is cleared at once and needs none.
  EXPECT_TRUE(orvex::testing::waitUntil([] { return !QToolTip::isVisible(); })) << "hidden on leaving";
  EXPECT_EQ(states(palette), QVector<int>(20, 0));

  // Back in: shown; moving within the item does not show it again.
  mouse(palette, QEvent::MouseMove, first);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("两点线段"));
  // The tip is taken away behind the palette's back, so that a second showing during the next move
  // would be noticed.
  hideTip();
  // From the centre at (21.5, 17.5) to (24.5, 19.5), still inside the first button, which covers x
  // 9 to 34 and y 5 to 30.
  mouse(palette, QEvent::MouseMove, first + QPointF(3, 2));
  EXPECT_FALSE(QToolTip::isVisible()) << "shown again while still inside";
  EXPECT_EQ(states(palette)[0], 1);
}

TEST_F(PaletteMouse, MovingStraightOntoANeighbourShowsTheNeighboursTooltip) {
  // Both ways: towards the later and towards the earlier item of the map.
  const struct {
    // The buttons touch, so the pointer goes from one to the other without crossing empty space.
    // Leaving the old item and entering the new one happen in the same move, and hiding the old
    // tip must not take the new one with it.
    int from, to;
    const char* tip;
  } moves[] = {{0, 1, "两点直线"}, {3, 2, "平行直线"}, {19, 18, "跌标记"}, {18, 19, "删除画线"}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.tip);
    mouse(palette, QEvent::MouseMove, centreOf(palette, m.from));
    mouse(palette, QEvent::MouseMove, centreOf(palette, m.to));
    // Read after the hide delay: a hide started for the item left behind would have removed the
    // neighbour's tip by then.
    EXPECT_EQ(shownTip(), QString::fromUtf8(m.tip));
    QVector<int> hovered(20, 0);
    hovered[m.to] = 1;
    EXPECT_EQ(states(palette), hovered);
    // The point (2, 2) is left of the first column and above the first row, so the next pair
    // starts with nothing hovered.
    mouse(palette, QEvent::MouseMove, QPointF(2, 2));
    hideTip();
  }
}

TEST_F(PaletteMouse, LeftPressEmitsTheKindAndReleaseClearsEveryState) {
  QSignalSpy chosen(&palette, &CPTDrawToolsPanel::OnDrawLineTools);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    mouse(palette, QEvent::MouseButtonPress, centreOf(palette, i), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    // Taking the signal out empties the spy, so the size check in the next round counts that
    // round's press alone.
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), drawtools[i]);
    QVector<int> pressed(20, 0);
    pressed[i] = 2;
    EXPECT_EQ(states(palette), pressed);
    // A pressed item keeps its state while the pointer moves.
    mouse(palette, QEvent::MouseMove, QPointF(2, 2));
    EXPECT_EQ(states(palette), pressed);
    mouse(palette, QEvent::MouseButtonRelease, centreOf(palette, i), Qt::LeftButton);
    // The release clears the pressed item to 0 and not to 1, although the pointer is over it;
    // hovering comes back with a later move.
    EXPECT_EQ(states(palette), QVector<int>(20, 0));
  }
  EXPECT_EQ(kindOf(palette, 19), 21) << "the last button deletes lines";
}

TEST_F(PaletteMouse, PressesThatChooseNothing) {
  QSignalSpy chosen(&palette, &CPTDrawToolsPanel::OnDrawLineTools);
  // Right button on an item: nothing chosen, states kept.
  mouse(palette, QEvent::MouseMove, centreOf(palette, 4));
  mouse(palette, QEvent::MouseButtonPress, centreOf(palette, 4), Qt::RightButton);
  EXPECT_EQ(chosen.size(), 0);
  // The hover from the move before is still there, which shows that the right button left the
  // states alone.
  EXPECT_EQ(states(palette)[4], 1);
  // Left press beside the buttons and below the last row: nothing, all
  // states normal.
  for (const QPointF at : {QPointF(2, 30), QPointF(30, 2), QPointF(30, 300)}) {
    // With the columns starting at x 9 and the rows spanning y 5 to 255, these points lie left of,
    // above and below the buttons. The first press also has to clear the hover left on item 4.
    mouse(palette, QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 0) << at.x() << "," << at.y();
    EXPECT_EQ(states(palette), QVector<int>(20, 0));
  }
  // On the edge two neighbours share, one tool only.
  const QRectF first = palette.items().first().rect;
  // The right edge of item 0 and the left edge of item 1 are both x 34, and QRectF::contains()
  // counts edges as inside. Both rectangles match the point, so the search must stop at one of
  // them.
  mouse(palette, QEvent::MouseButtonPress, QPointF(first.right(), first.center().y()), Qt::LeftButton);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(states(palette).count(2), 1);
}

// --- The line tag -------------------------------------------------------

DRAWLINE tradeLine(int kind, double start, double reference, quint32 colour = 0xFA9D00) {
  // Starts from a default line and sets just what the tag reads. Start and reference price are
  // both given because the kind decides which of them is shown.
  DRAWLINE line = newDrawLine();
  line.nWay = kind;
  line.fPriceS = start;
  line.referencePrice = reference;
  line.color = colour;
  return line;
}

// Take-profit and stop-loss lines show the start price, the two break kinds the reference price;
// other kinds have no text. The change is taken from the unrounded price: 7.456 against 8 is
// -6.80%, while the 7.46 on display would give -6.75%.
TEST(LineButton, TextByKindAgainstTheBase) {
  const struct {
    int kind;
    double start, reference, base;
    const char* text;
  } cases[] = {
      {DRAW_TAKE_PROFIT, 11.0, 0, 10.0, "止盈：11.00 10.00%"},
      {DRAW_STOP_LOSS, 9.0, 0, 10.0, "止损：9.00 -10.00%"},
      {DRAW_BREAK_UP, 1.0, 12.5, 10.0, "止损：12.50 25.00%"},
      {DRAW_BREAK_DOWN, 1.0, 7.456, 8.0, "预计点位：7.46 -6.80%"},
      {DRAW_TAKE_PROFIT, 10.0, 0, 10.0, "止盈：10.00 0.00%"},
      {DRAW_SEGMENT, 11.0, 0, 10.0, ""},
      {DRAW_TRADE_REF, 11.0, 0, 10.0, ""},
      // No base yet: the change is left out rather than shown as inf or nan.
      {DRAW_TAKE_PROFIT, 11.0, 0, 0.0, "止盈：11.00"},
      {DRAW_STOP_LOSS, 9.0, 0, std::numeric_limits<double>::quiet_NaN(), "止损：9.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DRAWLINE line = tradeLine(c.kind, c.start, c.reference);
    EXPECT_EQ(CLineButton::lineText(line, c.base), QString::fromUtf8(c.text));
    CLineButton tag(nullptr);
    // Gives the button a text of its own first, so that its clearing by SetLineType can be seen.
    tag.setText(QStringLiteral("坐标"));
    tag.SetLineType(&line, QPointF(300, 200), c.base);
    EXPECT_EQ(tag.GetInfo(), QString::fromUtf8(c.text));
    EXPECT_EQ(tag.type(), c.kind);
    EXPECT_TRUE(tag.text().isEmpty()) << "the button's own text is cleared";
  }
}

TEST(LineButton, PlacedAroundTheCentreInTheLinesColour) {
  CLineButton tag(nullptr);
  DRAWLINE line = tradeLine(DRAW_SEGMENT, 11, 0);
  tag.SetLineType(&line, QPointF(100.7, 50.9), 10);
  // The tag starts 60 pixels left of the given point and 15 above it, with fractions cut off:
  // 100.7 gives 40 and 50.9 gives 35.
  EXPECT_EQ(tag.geometry(), QRect(40, 35, 180, 36));
  // A text may widen it (to the right), never narrow or move it.
  line.nWay = DRAW_TAKE_PROFIT;
  tag.SetLineType(&line, QPointF(100.7, 50.9), 10);
  EXPECT_EQ(tag.geometry().topLeft(), QPoint(40, 35));
  EXPECT_EQ(tag.height(), 36);
  EXPECT_GE(tag.width(), 180);
  // Only the end of the style sheet is compared, which leaves room for other rules in front.
  EXPECT_TRUE(tag.styleSheet().endsWith(QStringLiteral("color:white;background:#FA9D00"))) << tag.styleSheet().toStdString();
  EXPECT_EQ(tag.deleteButton()->styleSheet(),
            QStringLiteral("color:white;background:transparent; border-color: transparent;"));
  EXPECT_EQ(tag.deleteButton()->text(), QStringLiteral("X"));

  // Colours: six digits at least, eight with an alpha byte (a skin colour
  // stored by the trade lines), zeros kept in front.
  const struct {
    quint32 colour;
    const char* text;
  } colours[] = {{0xFA9D00, "#FA9D00"}, {0x00000F, "#00000F"}, {0xFFE8C050, "#FFE8C050"}, {0x80204060, "#80204060"}};
  for (const auto& c : colours) {
    // An alpha byte of zero is left out, which gives six digits; any other is written in front, so
    // 0xFFE8C050 keeps its FF.
    EXPECT_EQ(CLineButton::colourText(c.colour), QString::fromLatin1(c.text));
    line.color = c.colour;
    tag.SetLineType(&line, QPointF(0, 0), 10);
    EXPECT_TRUE(tag.styleSheet().endsWith(QStringLiteral("background:") + QString::fromLatin1(c.text)));
  }

  // A null line changes nothing.
  const QString before = tag.GetInfo();
  tag.SetLineType(nullptr, QPointF(500, 500), 10);
  // This is still the place from the last colour case, whose centre was (0, 0). Had the null line
  // moved the tag, it would be at (440, 485).
  EXPECT_EQ(tag.geometry().topLeft(), QPoint(-60, -15));
  EXPECT_EQ(tag.GetInfo(), before);
}

TEST(LineButton, ChildrenFollowTheSize) {
  CLineButton tag(nullptr);
  // The delete button takes the right 30 pixels at full height. The label starts at (5, 5) and is
  // 35 narrower and 10 lower than the tag, so it ends where the button begins: a tag of 200 by 30
  // has a label of 165 by 20 and its button at x 170.
  const struct {
    QSize size;
    QRect label, del;
  } cases[] = {{{180, 36}, {5, 5, 145, 26}, {150, 0, 30, 36}},
               {{200, 30}, {5, 5, 165, 20}, {170, 0, 30, 30}},
               {{60, 20}, {5, 5, 25, 10}, {30, 0, 30, 20}}};
  for (const auto& c : cases) {
    resizeTo(tag, c.size);
    EXPECT_EQ(tag.label()->geometry(), c.label) << c.size.width();
    EXPECT_EQ(tag.deleteButton()->geometry(), c.del) << c.size.width();
  }
  // A negative width leaves the children where they are.
  QResizeEvent invalid(QSize(-1, 30), tag.size());
  // Only the event carries the width -1; the tag keeps its size. The layout sum would give the
  // label a width of -36.
  QCoreApplication::sendEvent(&tag, &invalid);
  EXPECT_EQ(tag.label()->geometry(), cases[2].label);
  EXPECT_EQ(tag.deleteButton()->geometry(), cases[2].del);
}

TEST(LineButton, InfoRoundTripAndDeleteClick) {
  CLineButton tag(nullptr);
  EXPECT_EQ(tag.type(), 0);
  EXPECT_TRUE(tag.GetInfo().isEmpty());
  tag.SetInfo(QStringLiteral("每股收益:0.2~0.5元"));
  EXPECT_EQ(tag.GetInfo(), QStringLiteral("每股收益:0.2~0.5元"));
  QSignalSpy deleted(&tag, &CLineButton::delClick);
  tag.deleteButton()->click();
  EXPECT_EQ(deleted.size(), 1);
  // Both are buttons, so a click on the tag is a click too, but it must not be taken for a request
  // to delete the line.
  tag.click();  // the tag itself is not the delete button
  EXPECT_EQ(deleted.size(), 1);
}

// --- The chart with its palette -------------------------------------------

class KLinePalette : public klinetest::KLineFixture {
 protected:
  void SetUp() override { startMarket(); }
  // The period bar's item with that label.
  static Orvex::SwitchItem* itemOf(CSwitchEx* bar, const QString& label) {
    // Widens the bar far beyond its need, so that no item is missing for lack of room, then probes
    // along the middle of its height every 4 pixels. The bar stays that wide afterwards. Returns
    // null when no item has the label.
    const QSize old = bar->size();
    bar->resize(4000, 20);
    QResizeEvent resized(bar->size(), old);
    QCoreApplication::sendEvent(bar, &resized);
    for (int x = 0; x < bar->width(); x += 4) {
      Orvex::SwitchItem* item = bar->HitTest(QPointF(x, 10), false);
      if (item && item->label == label)
        return item;
    }
    return nullptr;
  }
  // Calls the chart's handler directly, because Qt would hold back the resize event of a host that
  // is not shown.
  void resizeHost(QSize size) {
    const QSize old = host->size();
    host->resize(size);
    QResizeEvent event(size, old);
    kline->resizeEvent(&event);
  }
  // Asks isHidden() and not isVisible(): the host is not shown in these tests, and a child of an
  // invisible parent is never visible, even after its own show().
  bool shown() const { return kline->drawToolsPanel && !kline->drawToolsPanel->isHidden(); }
};

TEST_F(KLinePalette, MadeOnceOnTheHostAndStartsTheChosenTool) {
  make(2);
  CPTDrawToolsPanel* palette = kline->drawToolsPanel;
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->parentWidget(), host.get());
  EXPECT_TRUE(palette->isHidden());
  kline->CreateToolbar();
  EXPECT_EQ(kline->drawToolsPanel, palette) << "made once";

  kline->OnShowDrawLine();
  // The hidden host means that no resize event has reached the palette yet; without this one its
  // buttons would have no rectangles to press.
  resizeTo(*palette, palette->size());
  mouse(*palette, QEvent::MouseButtonPress, centreOf(*palette, 2), Qt::LeftButton);
  mouse(*palette, QEvent::MouseButtonRelease, centreOf(*palette, 2), Qt::LeftButton);
  EXPECT_EQ(kline->drawTool, DRAW_PARALLEL);
}

TEST_F(KLinePalette, ShowingTakes68PixelsAndHidingGivesThemBackWithTheIndicatorBar) {
  const struct {
    // In style 2 the chart gets its full width back when the palette is hidden; in styles 3 and 6
    // it stays at 932.
    int style;
    int widthAfterHiding;
  } cases[] = {{2, 1000}, {3, 932}, {6, 932}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    make(c.style);
    ASSERT_EQ(kline->width(), 1000);
    const double height = kline->height();
    // Cleared before each toggle, so that a true value afterwards can come only from the toggle.
    kline->needLayout = false;
    kline->OnShowDrawLine();
    ASSERT_TRUE(shown());
    // The palette starts where the narrowed chart ends, 1000 - 68 = 932, and is 69 wide here, one
    // pixel more than the chart gave up.
    EXPECT_EQ(kline->drawToolsPanel->geometry(), QRect(932, 20, 69, int(height) - 20));
    EXPECT_EQ(kline->width(), 932);
    EXPECT_TRUE(kline->needLayout);
    kline->needLayout = false;
    kline->OnShowDrawLine();
    EXPECT_FALSE(shown());
    EXPECT_EQ(kline->width(), c.widthAfterHiding);
    EXPECT_TRUE(kline->needLayout);
  }
}

TEST_F(KLinePalette, PeriodBarItemAndAttributeToggleIt) {
  make(2);
  Orvex::SwitchItem* draw = itemOf(kline->periodBar, QStringLiteral("画线"));
  ASSERT_NE(draw, nullptr);
  draw->action();
  EXPECT_TRUE(shown());
  draw->action();
  EXPECT_FALSE(shown());
  // Attribute 3009 toggles whatever its value.
  kline->setPanelAttributeValue(PanelAttibute(3009), true);
  EXPECT_TRUE(shown());
  kline->setPanelAttributeValue(PanelAttibute(3009), true);
  EXPECT_FALSE(shown());
  kline->setPanelAttributeValue(PanelAttibute(3009), false);
  EXPECT_TRUE(shown());
  // Shown twice and hidden once in between, the palette has still cost the chart 68 pixels, not
  // 136.
  EXPECT_EQ(kline->width(), 932);
}

TEST_F(KLinePalette, AttributeBeforeCreateShowsItReducedOnce) {
  for (const int style : {2, 3}) {
    SCOPED_TRACE(style);
    // The callback sets the attribute before the chart is created, when there is no palette to
    // show yet. The request has to be kept and carried out once the palette is made.
    make(style, [](klinetest::CountingChart& chart) { chart.setPanelAttributeValue(PanelAttibute(3009), true); });
    ASSERT_TRUE(shown());
    EXPECT_EQ(kline->width(), 932) << "68 pixels once, not twice";
    EXPECT_EQ(kline->drawToolsPanel->geometry(), QRect(932, 20, 68, int(kline->height()) - 20));
  }
}

TEST_F(KLinePalette, ResizingPlacesAShownPaletteAgain) {
  const struct {
    int style;
    bool show;
    QSize host;
    // The host's new width less 68 for a shown palette: 800 gives 732 and 700 gives 632.
    int width;
    QRect palette;
  } cases[] = {
      {2, true, {800, 500}, 732, {732, 20, 68, 460}},
      {2, false, {800, 500}, 800, {}},
      {3, true, {700, 400}, 632, {632, 20, 68, 380}},
      {3, false, {700, 400}, 700, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << (c.show ? " shown" : " hidden"));
    // The case before left the host smaller, and the new chart takes its size from the host.
    host->resize(1000, 600);
    make(c.style);
    if (c.show)
      kline->OnShowDrawLine();
    resizeHost(c.host);
    EXPECT_EQ(kline->width(), c.width);
    EXPECT_EQ(shown(), c.show);
    if (c.show) {
      EXPECT_EQ(kline->drawToolsPanel->geometry(), c.palette);
    }
    // Resizing again reduces no further.
    resizeHost(c.host);
    // The width is worked out from the host each time. Taking 68 off the chart's current width
    // would leave 664 after the second resize to 800.
    EXPECT_EQ(kline->width(), c.width);
  }
}

TEST_F(KLinePalette, DeletedWithTheChart) {
  make(2);
  // The palette is a child of the host and would outlive the chart unless the chart deletes it.
  // QPointer turns null as soon as the object is destroyed, and no event loop runs in between, so
  // a deferred deletion would fail here.
  QPointer<CPTDrawToolsPanel> palette = kline->drawToolsPanel;
  delete kline;
  // Keeps later code from following a pointer to the deleted chart.
  kline = nullptr;
  EXPECT_TRUE(palette.isNull()) << "a replaced chart leaves no palette on its host";
}

// --- Screenshots ----------------------------------------------------------

class KLinePaletteScreens : public KLinePalette {
 protected:
  // Puts the picture together in two steps, since the chart paints itself through its own
  // paintEvent and the palette and the tag are child widgets of the host. Drawing children only
  // keeps the host's background from covering the chart.
  QImage grab() {
    QImage image(host->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      // The block ends this painter before render() opens its own on the same image; a paint
      // device takes one painter at a time.
      QPainter painter(&image);
      kline->paintEvent(painter);
    }
    host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  QRgb colour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)).rgb(); }
  void save(const QImage& image, const QString& name) {
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
  }
};

TEST_F(KLinePaletteScreens, ChartWithThePaletteAndALineTagInBothSkins) {
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    host->show();  // the palette lays itself out when shown
    make(2);
    show(1, "600000");
    // Read after the stock is shown, so the wait ends with a calculation that finishes later, and
    // the picture contains its result.
    const int before = kline->calcs;
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->calcs > before; }));
    kline->OnShowDrawLine();
    CPTDrawToolsPanel* palette = kline->drawToolsPanel;
    QCoreApplication::processEvents();
    ASSERT_FALSE(palette->items().first().rect.isEmpty());
    mouse(*palette, QEvent::MouseMove, centreOf(*palette, 4));
    QToolTip::hideText();

    // The tag lives on the stack although the host is its parent. It is destroyed at the end of
    // each round, before the host, and takes itself off the host's list of children.
    CLineButton tag(host.get());
    DRAWLINE line = tradeLine(DRAW_TAKE_PROFIT, 11, 0);
    tag.SetLineType(&line, QPointF(400, 200), 10);
    tag.show();

    const QImage image = grab();
    save(image, QStringLiteral("kline_palette_%1").arg(QString::fromLatin1(skin)));
    save(tag.grab().toImage().scaled(tag.size() * 3),
         QStringLiteral("kline_line_tag_%1").arg(QString::fromLatin1(skin)));
    const QRect at = palette->geometry();
    // The buttons end 255 pixels down, so neither this point nor the one near the lower left
    // corner can hit a button.
    EXPECT_EQ(image.pixel(at.left(), at.top() + 300), colour("BORDER")) << "the palette's left edge";
    EXPECT_EQ(image.pixel(at.left() + 3, at.bottom() - 3), colour("FrameClient")) << "the palette's face";
    // Every button draws its icon; the hovered one stands on its face.
    QSet<QRgb> hovered;
    const QRect hot = (palette->items().begin() + 4)->rect.toRect().translated(at.topLeft());
    // These two rows lie above the area counted as icon below, so they show the face of the
    // hovered button and not its icon.
    for (int y = hot.top() + 3; y < hot.top() + 5; ++y)
      hovered.insert(image.pixel(hot.left() + 12, y));
    EXPECT_FALSE(hovered.contains(colour("FrameClient"))) << "the hovered button's face";
    for (int i = 0; i < 20; ++i) {
      const QRect r = (palette->items().begin() + i)->rect.toRect().translated(at.topLeft());
      int ink = 0;
      // Leaving out a margin of 5 pixels keeps a button's border from counting as ink; 14 by 14
      // pixels remain of 25 by 25.
      for (int y = r.top() + 5; y < r.bottom() - 5; ++y)
        for (int x = r.left() + 5; x < r.right() - 5; ++x)
          ink += image.pixel(x, y) != colour("FrameClient");
      EXPECT_GT(ink, 10) << "icon " << i;
    }
    // The tag in the line's colour with its text in white.
    EXPECT_EQ(image.pixel(tag.x() + 90, tag.y() + 2), qRgb(0xFA, 0x9D, 0x00));
    int white = 0;
    // Stops at 150, where the delete button of a 180-pixel tag begins, because its X is white as
    // well.
    for (int y = tag.y(); y < tag.y() + tag.height(); ++y)
      for (int x = tag.x(); x < tag.x() + 150; ++x)
        white += image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 20) << "the tag's text";
    // The longest caption with a four-digit price fits the label, which
    // the tag widens for it when the font is large.
    DRAWLINE wide = tradeLine(DRAW_BREAK_DOWN, 0, 1234.56);
    // The reference price 1234.56 against 1400.5 is a change of -11.85%, so the caption has a long
    // price and a long percentage.
    tag.SetLineType(&wide, QPointF(400, 200), 1400.5);
    // Applies the style sheet's font first; otherwise the metrics could be taken from the default
    // font.
    tag.label()->ensurePolished();
    EXPECT_LE(QFontMetrics(tag.label()->font()).horizontalAdvance(tag.GetInfo()), tag.label()->contentsRect().width())
        << tag.GetInfo().toStdString();
    // Deleting the chart also removes its palette from the host, so the next skin starts without
    // the old one.
    delete kline;
    kline = nullptr;
  }
}

}  // namespace
