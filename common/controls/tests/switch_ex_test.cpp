// The switch bar: sizes, layouts, paging, clicks, and the skin keys its
// drawing modes use.
#include "common/controls/switch_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QMap>
#include <QMouseEvent>

#include <cmath>

#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"

using orvex::testing::RecordingDevice;
using OrvexSkin::CSkin;

namespace {

// Exercises the switch bar from outside: each test gets a fresh 400 by 30 bar and reads item
// rectangles, page position and recorded drawing calls rather than pixels. Label widths and
// colours come from the skin, a process-wide singleton loaded once for the suite, so a skin change
// outlasts the test that makes it. Clicks are synthetic press and release pairs, and painted
// colours are compared with those the skin gives for a key.
class SwitchBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
  }
  void SetUp() override {
    bar.resize(400, 30);
    bar.show();  // hidden widgets get no resize events
  }

  // Press and release points are separate so that a release away from the pressed item can be
  // played. sendEvent delivers at once, so an item's action has already run when this returns.
  void click(QPointF at, QPointF releaseAt) {
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at.toPoint()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, releaseAt, bar.mapToGlobal(releaseAt.toPoint()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
  }
  // Colours of the rectangles filled while painting.
  QList<QColor> fills() {
    RecordingDevice device(bar.size());
    // DrawChildren alone leaves out DrawWindowBackground, so Qt's own window background is not
    // recorded and the fills come from the bar's painting.
    bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QList<QColor> colours;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect))
      if (r.brush.style() != Qt::NoBrush) colours << r.brush.color();
    return colours;
  }
  static QColor key(const char* name) { return CSkin::Instance()->GetColor(name); }

  CSwitchEx bar{nullptr};
};

}  // namespace

TEST_F(SwitchBar, TextItemIsLabelWidthPlusThirty) {
  // The 30 added to the label's width is room beside the text; the height of 30 is simply that of
  // the bar.
  SwitchItem* item = bar.AddNormalSwitch(QStringLiteral("资金股份"), nullptr);
  const qreal label =
      CSkin::Instance()->textSize(&bar, "Switch", QStringLiteral("资金股份")).width();
  ASSERT_GT(label, 0);
  EXPECT_DOUBLE_EQ(item->rect.width(), label + 30);
  EXPECT_DOUBLE_EQ(item->rect.height(), 30);

  bar.ClearAll();
  // With an item size set, the label is no longer measured and the width is that size.
  bar.setItemSize(140);
  EXPECT_EQ(bar.AddNormalSwitch("x", nullptr)->rect.width(), 140);
}

TEST_F(SwitchBar, MoreButtonAppearsOnePixelPastFitting) {
  // Four items of 100 fill the 400 pixels exactly.
  for (int i = 0; i < 4; ++i) bar.AddSeparator(100);
  bar.resize(400, 30);
  EXPECT_FALSE(bar.moreVisible()) << "equal counts as fitting";
  EXPECT_EQ(bar.visibleCount(), 4);
  // One pixel less brings the 38 wide button, which leaves 399 - 38 = 361 for items: three whole
  // ones, with the button starting at 361.
  bar.resize(399, 30);
  ASSERT_TRUE(bar.moreVisible());
  EXPECT_EQ(bar.moreRect(), QRectF(361, 0, 38, 30));
  EXPECT_EQ(bar.visibleCount(), 3);
}

TEST_F(SwitchBar, PagingMovesOneItemPerClick) {
  for (int i = 0; i < 10; ++i) bar.AddSeparator(50);
  // This item is added at the far end. Its 40 pixels are taken off the room for paging along with
  // the button's 38.
  bar.AddSeparator(40, true);
  bar.resize(278, 30);  // room 278 - 40 - 38 = 200: four items
  ASSERT_TRUE(bar.moreVisible());
  EXPECT_EQ(bar.visibleCount(), 4);
  // The button is split into halves, back on the left and forward on the right; 10 pixels off the
  // centre of a 38 wide button lands well inside either half.
  const QPointF forward = bar.moreRect().center() + QPointF(10, 0);
  const QPointF back = bar.moreRect().center() - QPointF(10, 0);
  // Ten items with four showing put the last page at 10 - 4 = 6.
  for (int expected = 1; expected <= 6; ++expected) {
    click(forward, forward);
    EXPECT_EQ(bar.firstVisible(), std::min(expected, 6));
  }
  click(forward, forward);
  EXPECT_EQ(bar.firstVisible(), 6) << "the last item is already shown";
  click(back, back);
  EXPECT_EQ(bar.firstVisible(), 5);
  // All items need 10 * 50 + 40 = 540, so at 600 the button goes and the bar starts at its first
  // item again.
  bar.resize(600, 30);
  EXPECT_FALSE(bar.moreVisible());
  EXPECT_EQ(bar.firstVisible(), 0);
}

TEST_F(SwitchBar, ReleaseOnThePressedItemRunsItOnce) {
  int a = 0, b = 0;
  SwitchItem* first = bar.AddNormalSwitch("A", [&] { ++a; });
  SwitchItem* second = bar.AddNormalSwitch("B", [&] { ++b; });
  click(first->rect.center(), first->rect.center());
  EXPECT_EQ(a, 1);
  // Pressed on B, released on A: neither action may run, so the sum stays at the 1 from the first
  // click.
  click(second->rect.center(), first->rect.center());
  EXPECT_EQ(a + b, 1) << "released elsewhere: nothing runs";
  QString label;
  // The pressed item becomes the current one even though its action did not run.
  EXPECT_EQ(bar.GetCurSel(label), second);
  EXPECT_EQ(label, "B");
  // GetLastSel gives the item that was current before the latest selection, here A.
  EXPECT_EQ(bar.GetLastSel(), first);
  // Selecting the current item again still counts as a selection, so B is now both the current and
  // the previous item.
  bar.SetCurSel(second, false);
  EXPECT_EQ(bar.GetLastSel(), second);
  // The flag decides whether the action runs: a goes from 1 to 2 here, while the call with false
  // ran nothing of A.
  bar.SetCurSel(first, true);
  EXPECT_EQ(a, 2);
}


// An action may rebuild the bar or replace itself; its captures must stay
// alive until it returns.
TEST_F(SwitchBar, ActionMayRebuildTheBarItRunsFrom) {
  // Two ways for a running action to lose its own function object: its item is removed, or the
  // item is given another action.
  const std::function<void(CSwitchEx&)> rebuilds[] = {
      [](CSwitchEx& b) { b.ClearAll(); },
      [](CSwitchEx& b) { b.ModifySwitch("A", "A2", [] {}); },
  };
  for (const auto& rebuild : rebuilds) {
    bar.ClearAll();
    const QString payload(64, QLatin1Char('p'));
    QString seen;
    SwitchItem* item =
        bar.AddNormalSwitch("A", [this, &seen, &rebuild, payload] {
          rebuild(bar);
          seen = payload;
        });
    click(item->rect.center(), item->rect.center());
    EXPECT_EQ(seen, payload);
  }
  QString label;
  // The second round ends with the replaced item still selected from the click, so its new label
  // is the one returned.
  bar.GetCurSel(label);
  EXPECT_EQ(label, "A2") << "the replaced action took effect";
}
TEST_F(SwitchBar, InsertIndexIsClamped) {
  bar.AddNormalSwitch("A", nullptr);
  // A negative index goes to the front and one past the end to the back, giving B, A, C.
  bar.AddNormalSwitchByIndex(-3, "B", nullptr);
  bar.AddNormalSwitchByIndex(99, "C", nullptr);
  QStringList order;
  for (SwitchItem* item : bar.GetItemsLeft()) order << item->label;
  EXPECT_EQ(order, (QStringList{"B", "A", "C"}));
}

TEST_F(SwitchBar, ModeSwitchSharesTheBarEqually) {
  bar.changeMode(CSwitchEx::ModeSwitch);
  for (const char* l : {"a", "bb", "ccc"}) bar.AddNormalSwitch(l, nullptr);
  // The item at the far end takes a share as well: 400 / 4 = 100 each, whatever the label lengths.
  // The third item therefore starts at 200.
  bar.AddNormalSwitch("t", nullptr, true);
  for (SwitchItem* item : bar.GetItemsLeft()) EXPECT_DOUBLE_EQ(item->rect.width(), 100);
  EXPECT_EQ(bar.GetItemsLeft()[2]->rect.x(), 200);
}

TEST_F(SwitchBar, DrawingModesUseTheirKeys) {
  // One selected and one unselected item, so that a single painting shows both the select and the
  // normal colours.
  SwitchItem* a = bar.AddNormalSwitch("A", nullptr);
  bar.AddNormalSwitch("B", nullptr);
  bar.SetCurSel(a, false);

  bar.changeMode(CSwitchEx::ModeNavButton);
  QList<QColor> nav = fills();
  EXPECT_TRUE(nav.contains(key("NavSwitchBg")));
  EXPECT_TRUE(nav.contains(key("NavSwitchBgSelect")));
  EXPECT_TRUE(nav.contains(key("NavSwitchBgNormal")));
  EXPECT_TRUE(nav.contains(key("SwitchSelLine")));

  bar.changeMode(CSwitchEx::ModeButton);
  QList<QColor> button = fills();
  EXPECT_TRUE(button.contains(key("SwitchBackground")));
  EXPECT_TRUE(button.contains(key("SwitchBgSelect")));
  EXPECT_FALSE(button.contains(key("SwitchSelLine")));

  // A is still selected here, so an empty list means that neither its select fill nor a bar
  // background is painted.
  bar.changeMode(CSwitchEx::ModeImageButton);
  EXPECT_TRUE(fills().isEmpty()) << "text items draw nothing in image mode";
  bar.ClearAll();
  EXPECT_TRUE(fills().isEmpty());
}

TEST_F(SwitchBar, BackgroundPaintingCanBeTurnedOff) {
  bar.changeMode(CSwitchEx::ModeNavButton);
  bar.SetCurSel(bar.AddNormalSwitch("A", nullptr), false);
  // Counts filled rectangles at least as wide as the bar, which picks out the background: the
  // single item is narrower than 400, so its own fill is not counted.
  auto wholeBarFills = [this] {
    RecordingDevice device(bar.size());
    bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    int n = 0;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect))
      if (r.brush.style() != Qt::NoBrush && r.rect.width() >= bar.width()) ++n;
    return n;
  };
  EXPECT_GT(wholeBarFills(), 0);
  bar.setBackgroundColorEnable(false);
  EXPECT_EQ(wholeBarFills(), 0);
  EXPECT_TRUE(fills().contains(key("NavSwitchBgSelect"))) << "items are still drawn";
}

TEST_F(SwitchBar, MenuItemShowsTheUpArrowWithoutFill) {
  QMenu menu;
  SwitchItem* item = bar.AddNormalSwitch("M", nullptr, false, &menu);
  // The item is selected on purpose: an ordinary text item would now have the select fill, and a
  // menu item must not.
  bar.SetCurSel(item, false);
  RecordingDevice device(bar.size());
  bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  QStringList texts;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text)) texts << r.text;
  EXPECT_TRUE(texts.contains(QStringLiteral("M▲")));
  EXPECT_FALSE(fills().contains(key("SwitchBgSelect")));
}

TEST_F(SwitchBar, ShippedSkinsDefineEveryKey) {
  const char* colours[] = {
      "SwitchBackground", "NavSwitchBg",        "SwitchBorder",    "NavSwitchBorder",
      "SwitchBgSelect",   "SwitchBgHover",      "SwitchBgNormal",  "NavSwitchBgSelect",
      "NavSwitchBgHover", "NavSwitchBgNormal",  "SwitchFgSelect",  "SwitchFgHover",
      "SwitchFgNormal",   "SwitchFgSelectBlue", "SwitchFgDisable", "NavSwitchFgSelect",
      "NavSwitchFgHover", "NavSwitchFgNormal",  "SwitchSelLine"};
  // The skin chosen here stays in force after the test. With "dark" last, later tests find the
  // skin that the suite set up.
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    for (const char* c : colours) EXPECT_TRUE(key(c).isValid()) << skin << " " << c;
    // An unknown font key is not reported but answered with some font. Each real key is therefore
    // compared with the answer for a made-up one, which means that a skin font identical to the
    // fallback would fail here as well.
    const QFont fallback = CSkin::Instance()->GetFont("NoSuchFontKey", &bar);
    for (const char* f : {"Switch", "SwitchBlue", "NavSwitch", "SwitchCaption"})
      EXPECT_NE(CSkin::Instance()->GetFont(f, &bar), fallback) << skin << " " << f;
  }
}

TEST_F(SwitchBar, MoreButtonHalvesShowWhereAPageStepWouldGo) {
  // Room for items is 400 - 38 = 362, so three show and the last page starts at item 3.
  for (int i = 0; i < 6; ++i) bar.AddSeparator(100);
  ASSERT_TRUE(bar.moreVisible());
  // Maps each drawn text to its pen colour. A text drawn twice keeps only the later colour, which
  // does no harm as each arrow is looked up by its own character.
  auto arrowColours = [&] {
    RecordingDevice device(bar.size());
    bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QMap<QString, QColor> colours;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
      colours[r.text] = r.pen.color();
    return colours;
  };
  QMap<QString, QColor> start = arrowColours();
  EXPECT_EQ(start.value(QStringLiteral("◀")), key("SwitchFgDisable"));
  EXPECT_EQ(start.value(QStringLiteral("▶")), key("SwitchFgNormal"));
  const QPointF forward = bar.moreRect().center() + QPointF(10, 0);
  // Three clicks reach the last page; the other three must leave the bar there.
  for (int i = 0; i < 6; ++i) click(forward, forward);
  QMap<QString, QColor> end = arrowColours();
  EXPECT_EQ(end.value(QStringLiteral("◀")), key("SwitchFgNormal"));
  EXPECT_EQ(end.value(QStringLiteral("▶")), key("SwitchFgDisable"));
}

TEST_F(SwitchBar, VerticalLabelsRunDownOneCharacterWide) {
  // Orientation is given at construction, so this test makes its own bar and leaves the fixture's
  // alone.
  CSwitchEx column(nullptr, Qt::Vertical);
  column.resize(60, 300);
  column.show();
  column.AddNormalSwitch(QStringLiteral("持仓"), nullptr);
  RecordingDevice device(column.size());
  column.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  const auto texts = device.recordsOf(RecordingDevice::Kind::Text);
  ASSERT_FALSE(texts.isEmpty());
  // A full-width character serves as the measure of one character's width.
  const qreal one = CSkin::Instance()->textSize(&column, "Switch", QStringLiteral("一")).width();
  // The text rectangle is narrowed to one character, centred across the
  // bar (the skin elides what does not fit in it).
  for (const auto& t : texts) {
    // A strip one character wide, centred in 60 pixels, starts at (60 - one) / 2; half a pixel is
    // allowed for rounding. No text may start right of the centre line at 30.
    EXPECT_GE(t.position.x(), (60 - one) / 2 - 0.5);
    EXPECT_LE(t.position.x(), 30);
  }
}

TEST_F(SwitchBar, SeparatorsDrawInImageModeAndSizesCount) {
  bar.changeMode(CSwitchEx::ModeImageButton);
  bar.AddNormalSwitch("text", nullptr);
  bar.AddSeparator(4);
  // The text item draws nothing in this mode, so the one fill is the separator's.
  QList<QColor> colours = fills();
  ASSERT_EQ(colours.size(), 1);
  EXPECT_EQ(colours[0], key("SwitchBorder"));

  bar.AddSeparator(20, true);
  const qreal text = bar.GetItemsLeft()[0]->rect.width();
  // The maximum size is the sum of all items, those at the far end included.
  EXPECT_DOUBLE_EQ(bar.GetMaximumSize(), text + 4 + 20);
  // The minimum size is the 38 of the paging button, the text item and the 20 at the far end; the
  // separator of 4 is not in it.
  EXPECT_DOUBLE_EQ(bar.GetMinimumSize(), 38 + text + 20);
}

TEST_F(SwitchBar, WideningPullsEarlierItemsBack) {
  for (int i = 0; i < 8; ++i) bar.AddSeparator(50);
  bar.resize(238, 30);  // room 200: four items
  const QPointF forward = bar.moreRect().center() + QPointF(10, 0);
  // Eight items with four showing: the fourth click reaches the last page, 8 - 4 = 4.
  for (int i = 0; i < 4; ++i) click(forward, forward);
  ASSERT_EQ(bar.firstVisible(), 4);
  bar.resize(339, 30);  // room 301: six items fit, so two come back
  EXPECT_EQ(bar.firstVisible(), 2);
  EXPECT_EQ(bar.visibleCount(), 6);
  // Item rectangles are places in the bar as now paged, so the first visible item, not item 0,
  // starts at 0.
  EXPECT_EQ(bar.GetItemsLeft()[2]->rect.x(), 0);
}

TEST_F(SwitchBar, ModifyAndLabelChangesKeepSizes) {
  int runs = 0;
  SwitchItem* item = bar.AddNormalSwitch("old", nullptr);
  // Copied by value, since the item's own rectangle is what a new layout would change.
  const QRectF before = item->rect;
  // The item is found by its label and changed in place: the pointer from AddNormalSwitch stays
  // good, and the longer text does not widen it.
  EXPECT_TRUE(bar.ModifySwitch("old", QStringLiteral("新的长标签"), [&] { ++runs; }));
  EXPECT_FALSE(bar.ModifySwitch("missing", "x", nullptr));
  EXPECT_EQ(item->label, QStringLiteral("新的长标签"));
  EXPECT_EQ(item->rect, before);
  bar.SetCurSel(item, true);
  EXPECT_EQ(runs, 1);
  // An item that was never added to the bar; calls given its pointer must leave both it and the
  // bar untouched.
  SwitchItem stranger;
  bar.SetItemLabel(&stranger, "x");
  EXPECT_EQ(stranger.label, "");
  // Selecting the real item above left null as the previous selection. Had the stranger been
  // accepted, that real item would now be the previous one.
  bar.SetCurSel(&stranger, true);
  EXPECT_EQ(bar.GetLastSel(), nullptr) << "a foreign item changes nothing";
}

TEST_F(SwitchBar, HoverFollowsTheMouse) {
  bar.changeMode(CSwitchEx::ModeButton);
  SwitchItem* a = bar.AddNormalSwitch("A", nullptr);
  // Qt drops a move without buttons for a widget that has no mouse tracking, so this needs
  // tracking to be on in the bar.
  QMouseEvent move(QEvent::MouseMove, a->rect.center(), bar.mapToGlobal(a->rect.center().toPoint()),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &move);
  EXPECT_TRUE(fills().contains(key("SwitchBgHover")));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&bar, &leave);
  EXPECT_FALSE(fills().contains(key("SwitchBgHover")));
}

TEST_F(SwitchBar, MenuOpensBelowOrAboveTheItem) {
  QMenu menu;
  menu.addAction("one");
  menu.addAction("two");
  const QRect screen = QApplication::desktop()->availableGeometry(&bar);
  for (bool nearBottom : {false, true}) {
    // Near the bottom the bar's top is 40 pixels above the last usable row. A bar 30 high leaves
    // about 10 below it, too little for a menu of two entries, so the menu has to open upwards.
    bar.move(screen.left() + 50, nearBottom ? screen.bottom() - 40 : screen.top() + 50);
    // Lets the move take effect before global positions are read.
    QCoreApplication::processEvents();
    bar.ClearAll();
    SwitchItem* item = bar.AddNormalSwitch("M", nullptr, false, &menu);
    // For an item with a menu, running it opens the menu, and the call returns while the menu is
    // still open.
    bar.SetCurSel(item, true);
    ASSERT_TRUE(menu.isVisible());
    const QPoint itemTop = bar.mapToGlobal(item->rect.topLeft().toPoint());
    // QRect::bottom is the last row inside the rectangle, so one more is the first row below the
    // menu, which must be the item's top.
    if (nearBottom)
      EXPECT_EQ(menu.geometry().bottom() + 1, itemTop.y());
    else
      EXPECT_EQ(menu.pos().y(), itemTop.y() + 30);
    // Hidden again so that the visibility check of the next round proves a new opening.
    menu.hide();
  }
}

TEST_F(SwitchBar, ImageItemsTakeTheImageSize) {
  SwitchItem* item = bar.AddImageSwitch("i", "images/icon.png", "images/button.png", nullptr);
  EXPECT_TRUE(item->isImage);
  // An image item has the image's width without the 30 that text items get; the height is still
  // the bar's.
  EXPECT_EQ(item->rect.size(), QSizeF(16, 30));
  bar.changeMode(CSwitchEx::ModeImageButton);
  RecordingDevice device(bar.size());
  bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(device.recordsOf(RecordingDevice::Kind::Image).size(), 1);
  bar.changeMode(CSwitchEx::ModeIKButton);
  // The device is used again, and the image recorded in the previous mode would otherwise still be
  // counted.
  device.clear();
  bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_TRUE(device.recordsOf(RecordingDevice::Kind::Image).isEmpty())
      << "image items show their label in this mode";
}

// A bar short of its text items: with a least room they narrow evenly
// beside their texts (a separator keeps its width) and all show, until
// that room is used up and the bar pages; without one it pages at once;
// grown again, the items are back at their natural widths.
TEST_F(SwitchBar, TextItemsNarrowToTheirLeastRoomBeforePaging) {
  const QStringList labels = {QStringLiteral("资金查询"), QStringLiteral("当日转账查询"), QStringLiteral("银证转账查询")};
  QList<qreal> texts;
  for (const QString& label : labels) {
    bar.AddNormalSwitch(label, nullptr);
    texts << CSkin::Instance()->textSize(&bar, "Switch", label).width();
  }
  SwitchItem* separator = bar.AddSeparator(10);
  // Each text item has 30 beside its text, three times 90 in all, plus the separator's 10.
  const qreal natural = bar.GetMaximumSize();
  ASSERT_DOUBLE_EQ(natural, texts[0] + texts[1] + texts[2] + 90 + 10);
  const auto widths = [&] {
    QList<qreal> w;
    for (SwitchItem* item : bar.GetItemsLeft()) w << item->rect.width();
    return w;
  };
  // With a least room of 12 each text item can give up 30 - 12 = 18, so the three together give 54
  // before the bar pages. An each of -1 means the shortage is shared evenly: short by 6, each
  // gives about 2. Past the limit the items stay narrowed by the full 18 while the bar pages.
  // Widths are rounded up where everything must fit, since text widths may be fractions.
  const struct {
    const char* name;
    int least;
    int width;
    bool paged;
    qreal each;  // what every text item gave up
  } cases[] = {
      {"no least room: paged", 0, int(natural) - 6, true, 0},
      {"natural width", 12, int(std::ceil(natural)), false, 0},
      {"short by 6", 12, int(std::ceil(natural)) - 6, false, -1},
      {"at the least room", 12, int(std::ceil(natural - 54)), false, -1},
      {"past the least room", 12, int(natural - 54) - 1, true, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar.setLeastTextRoom(c.least);
    bar.resize(c.width, 30);
    EXPECT_EQ(bar.moreVisible(), c.paged);
    const QList<qreal> w = widths();
    const qreal gave = c.each >= 0 ? c.each : (natural - c.width) / 3;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], texts[i] + 30 - gave, 0.01) << qPrintable(labels[i]);
    EXPECT_DOUBLE_EQ(separator->rect.width(), 10);
    if (!c.paged) {
      EXPECT_EQ(bar.visibleCount(), 4);
      EXPECT_LE(bar.GetItemsLeft().last()->rect.right(), c.width) << "the last item ends inside the bar";
    }
  }
  bar.resize(int(natural) + 50, 30);
  QList<qreal> w = widths();
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(w[i], texts[i] + 30) << "grown again";
  // Narrowed, then the least room taken away: natural widths, paged.
  bar.resize(int(natural) - 6, 30);
  // No resize follows, so the setter itself has to lay the bar out again.
  bar.setLeastTextRoom(0);
  EXPECT_TRUE(bar.moreVisible());
  w = widths();
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(w[i], texts[i] + 30) << "no least room";
}
