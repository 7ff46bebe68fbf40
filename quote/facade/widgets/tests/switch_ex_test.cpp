// The quote library's switch bar: its own selection, press handling,
// vertical sizing and drawing, and the strategy mode, drawn through the
// skin engine of a quote-analysis context.
#include "quote/facade/widgets/switch_ex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

#include "quote/services/context/tests/context_fixture.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using Orvex::CSwitchEx;
using Item = Orvex::SwitchItem;
using orvex::testing::RecordingDevice;

namespace {

// Builds a context whose application folder links to the shipped skin package, applies the dark
// skin and shows a 400 by 30 bar. Tests drive the bar with synthesized mouse events and look at
// its drawing by rendering it into a recording device, then compare the records with colours
// looked up by key in the same skin engine.
class QuoteSwitchBar : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test meets a null bar.
    // TearDown still runs then, and resetting an empty pointer does nothing.
    ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
    ASSERT_TRUE(makeContext().Initialize(nullptr)) << qPrintable(context->errorMsg());
    ASSERT_TRUE(skin()->ChangeSkin("dark"));
    bar = std::make_unique<CSwitchEx>(*context, nullptr);
    bar->resize(400, 30);
    bar->show();  // hidden widgets get no resize events
  }
  // Destroys the bar while the fixture's context still exists; the base part of the fixture goes
  // only after TearDown.
  void TearDown() override { bar.reset(); }

  OrvexSkin::CSkinImplement* skin() { return context->skin(); }
  QColor key(const char* name) { return skin()->GetColor(name); }

  // Delivers the event synchronously, so its effects are visible on the line after the call. A
  // release carries an empty set of held buttons because Qt reports the state after the event.
  static void send(QWidget& w, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, w.mapToGlobal(at.toPoint()), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  }
  void press(QPointF at) { send(*bar, QEvent::MouseButtonPress, at); }
  void release(QPointF at) { send(*bar, QEvent::MouseButtonRelease, at); }

  // Renders into a device of the widget's own size. DrawChildren without DrawWindowBackground
  // keeps Qt from filling the palette background first, which would otherwise show up among the
  // recorded shapes.
  static QVector<RecordingDevice::Record> draw(QWidget& w, RecordingDevice::Kind kind) {
    RecordingDevice device(w.size());
    w.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.recordsOf(kind);
  }
  // Filled rectangles: colour and rectangle, in drawing order.
  QList<QPair<QColor, QRectF>> fills(QWidget& w) {
    QList<QPair<QColor, QRectF>> out;
    // A rectangle drawn with a pen alone is an outline, so frames are left out of the fills.
    for (const auto& r : draw(w, RecordingDevice::Kind::Rect))
      if (r.brush.style() != Qt::NoBrush)
        out.append({r.brush.color(), r.rect});
    return out;
  }
  // Paints the widget anew on each call, so the count shows the state at that moment. Matching is
  // by colour: two skin keys with the same colour would be counted together.
  int countFills(QWidget& w, const char* name) {
    int n = 0;
    for (const auto& f : fills(w))
      n += f.first == key(name);
    return n;
  }

  std::unique_ptr<CSwitchEx> bar;
};

}  // namespace

// Each group keeps its selection: clicking a trailing item after a leading
// one leaves both drawn selected.
TEST_F(QuoteSwitchBar, GroupsKeepTheirOwnSelection) {
  Item* a = bar->AddNormalSwitch("A", nullptr);
  bar->AddNormalSwitch("B", nullptr);
  bar->AddNormalSwitch("T0", nullptr, true);
  Item* t1 = bar->AddNormalSwitch("T1", nullptr, true);
  press(a->rect.center());
  press(t1->rect.center());
  bool leading = true;
  // The index counts within the group of the current item: T1 is the second trailing item, hence 1
  // and not 3, and the out parameter tells which group is meant.
  EXPECT_EQ(bar->GetCurSel(&leading), 1);
  EXPECT_FALSE(leading);
  EXPECT_EQ(bar->GetCurItem(), t1);
  EXPECT_EQ(bar->leadingSelection(), a);
  EXPECT_EQ(bar->trailingSelection(), t1);
  EXPECT_EQ(countFills(*bar, "SwitchBgSelect"), 2);

  // Pressing the item that its group already has selected still makes that group the current one
  // again.
  press(a->rect.center());
  EXPECT_EQ(bar->GetCurSel(&leading), 0);
  EXPECT_TRUE(leading);
  EXPECT_EQ(bar->GetCurItemRect(&leading), a->rect);
}

// The index runs over the leading items and then the trailing ones: A and B are 0 and 1, so 2 is
// T0 and 3 is T1. The second argument decides whether the item's action runs.
TEST_F(QuoteSwitchBar, SelectByIndexCountsLeadingItemsFirst) {
  Item* a = bar->AddNormalSwitch("A", nullptr);
  bar->AddNormalSwitch("B", nullptr);
  Item* t0 = bar->AddNormalSwitch("T0", nullptr, true);
  int runs = 0;
  bar->AddNormalSwitch("T1", [&] { ++runs; }, true);
  EXPECT_TRUE(bar->SetCurSel(2, false));
  EXPECT_EQ(bar->GetCurItem(), t0);
  EXPECT_EQ(bar->trailingSelection(), t0);
  EXPECT_EQ(bar->leadingSelection(), nullptr);
  // With four items 3 is the last valid index, so 4 and -1 are refused and the current item stays.
  EXPECT_FALSE(bar->SetCurSel(4, false));
  EXPECT_FALSE(bar->SetCurSel(-1, true));
  EXPECT_EQ(bar->GetCurItem(), t0) << "nothing changed";
  EXPECT_TRUE(bar->SetCurSel(3, true));
  EXPECT_EQ(runs, 1);
  bar->SetCurSel(a, false);
  EXPECT_EQ(bar->GetCurItem(), a);
  EXPECT_EQ(runs, 1);

  // This item was never added to the bar. Selection and setters have to check membership before
  // they write, so its label, image flag and action keep their defaults.
  Item stranger;
  bar->SetCurSel(&stranger, true);
  EXPECT_EQ(bar->GetCurItem(), a) << "a foreign item changes nothing";
  bar->SetItemLabel(&stranger, "x");
  bar->SetItemImage(&stranger, "i", "s");
  bar->SetItemAction(&stranger, [] {});
  EXPECT_TRUE(stranger.label.isEmpty());
  EXPECT_FALSE(stranger.isImage);
  EXPECT_FALSE(stranger.action);
}

// Adding an item does not select it, so the index is -1 both for the empty bar and after the first
// item.
TEST_F(QuoteSwitchBar, NoCurrentItem) {
  bool leading = false;
  EXPECT_TRUE(bar->GetCurItemRect(&leading).isNull());
  EXPECT_EQ(bar->GetCurSel(), -1);
  EXPECT_EQ(bar->GetCurItem(), nullptr);
  bar->AddNormalSwitch("A", nullptr);
  EXPECT_EQ(bar->GetCurSel(&leading), -1);
  bar->DoClickItem(true);  // nothing to perform
}

// The action runs on the press; moving away before releasing does not
// cancel it, and the release runs nothing more.
TEST_F(QuoteSwitchBar, PressPerformsTheItemAtOnce) {
  int a = 0, b = 0;
  Item* first = bar->AddNormalSwitch("A", [&] { ++a; });
  Item* second = bar->AddNormalSwitch("B", [&] { ++b; });
  press(first->rect.center());
  EXPECT_EQ(a, 1);
  release(second->rect.center());
  release(first->rect.center());
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  Item* separator = bar->AddSeparator(10);
  press(separator->rect.center());
  EXPECT_EQ(bar->GetCurItem(), first) << "separators are never selected";

  // The press may rebuild the bar it runs from.
  bar->ClearAll();
  QString seen;
  // The action removes its own item while the press is still being handled and then writes through
  // a captured reference. That works only if the running callable outlives the item that stored
  // it. Afterwards the press must not bring a selection back.
  Item* item = bar->AddNormalSwitch("R", [this, &seen] {
    bar->ClearAll();
    seen = "ran";
  });
  press(item->rect.center());
  EXPECT_EQ(seen, "ran");
  EXPECT_EQ(bar->GetCurItem(), nullptr);
}

// An action may even destroy the bar it runs from (closing its window).
TEST_F(QuoteSwitchBar, ActionMayDestroyTheBar) {
  // The press handler is still on the stack when the bar goes, so nothing after the action may
  // touch the bar. The send helper does not use the widget once sendEvent has returned.
  Item* item = bar->AddNormalSwitch("close", [this] { bar.reset(); });
  press(item->rect.center());
  EXPECT_EQ(bar, nullptr);
}

TEST_F(QuoteSwitchBar, PressOnTheMoreButtonPages) {
  // Ten separators of 50 need 500 pixels, more than the narrowed bar has, so the more button
  // appears. A press 10 pixels right of its centre moves the first visible item from 0 to 1, and
  // one 10 pixels left moves it back.
  for (int i = 0; i < 10; ++i)
    bar->AddSeparator(50);
  bar->resize(238, 30);  // room 200: four items
  ASSERT_TRUE(bar->moreVisible());
  const QPointF forward = bar->moreRect().center() + QPointF(10, 0);
  press(forward);
  release(forward);
  EXPECT_EQ(bar->firstVisible(), 1);
  // No release follows here: the press alone does the paging.
  press(bar->moreRect().center() - QPointF(10, 0));
  EXPECT_EQ(bar->firstVisible(), 0);
}

// Labels of a vertical bar read upwards; the item's extent along the bar is
// the label width + 30 + padding.
TEST_F(QuoteSwitchBar, VerticalLabelsAreRotatedAndSizedByTheirWidth) {
  CSwitchEx column(*context, nullptr, Qt::Vertical, QMargins(1, 2, 3, 4));
  column.resize(24, 300);
  column.show();
  const QString label = QStringLiteral("分时走势");
  Item* item = column.AddNormalSwitch(label, nullptr);
  const qreal width = skin()->textSize(&column, "Switch", label).width();
  // Guards the next expectations, which an unmeasured label of width 0 would meet without proving
  // anything.
  ASSERT_GT(width, 0);
  // The bar runs downwards, so the top and bottom padding, 2 and 4, add to the length. The left
  // and right padding, 1 and 3, do not widen the item beyond the bar's 24.
  EXPECT_DOUBLE_EQ(item->rect.height(), width + 30 + 2 + 4);
  EXPECT_DOUBLE_EQ(item->rect.width(), 24);
  column.SetCurSel(item, false);

  RecordingDevice device(column.size());
  column.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  const auto texts = device.recordsOf(RecordingDevice::Kind::Text);
  ASSERT_EQ(texts.size(), 1);
  const QTransform& t = texts[0].transform;
  // Rotated by 270 degrees: the text's x axis points up the bar.
  const QPointF along = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
  EXPECT_NEAR(along.x(), 0, 1e-9);
  // Device y grows downwards, so -1 means up. Subtracting the two mapped points has cancelled the
  // translation and left the direction alone.
  EXPECT_NEAR(along.y(), -1, 1e-9);
  EXPECT_EQ(texts[0].text, label);
  // The selection fill covers the inner rectangle on the device.
  bool found = false;
  // The rectangle is recorded in the painter's own coordinates, so it is mapped through the
  // transform recorded with it before it is compared with the layout.
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect)) {
    if (r.brush.style() == Qt::NoBrush || r.brush.color() != key("SwitchBgSelect"))
      continue;
    found = true;
    const QRectF onDevice = r.transform.mapRect(r.rect);
    // The width of 24 less 1 and 3 leaves 20, and the height loses 2 and 4. The fill keeps one
    // more pixel free on each side, so it starts at (2, 3) and is 18 wide.
    const QRectF inner = QRectF(1, 2, 20, item->rect.height() - 6).adjusted(1, 1, -1, -1);
    EXPECT_NEAR(onDevice.left(), inner.left(), 1e-6);
    EXPECT_NEAR(onDevice.top(), inner.top(), 1e-6);
    EXPECT_NEAR(onDevice.width(), inner.width(), 1e-6);
    EXPECT_NEAR(onDevice.height(), inner.height(), 1e-6);
  }
  EXPECT_TRUE(found);
}

TEST_F(QuoteSwitchBar, MenuArrowAddsToTheExtent) {
  QMenu* menu = new QMenu;
  // Both items carry the same label, so the measured width of the arrow text is the whole
  // difference between them.
  const QSizeF plain = bar->AddNormalSwitch("周期", nullptr)->rect.size();
  const QSizeF withMenu = bar->AddNormalSwitch("周期", nullptr, false, menu)->rect.size();
  const qreal arrow = skin()->textSize(bar.get(), "Switch", Orvex::SWITCH_ARROW_DOWN).width();
  EXPECT_DOUBLE_EQ(withMenu.width(), plain.width() + arrow);
}

TEST_F(QuoteSwitchBar, StrategyModeUnderlinesTheSelectedItem) {
  bar->changeMode(CSwitchEx::ModeStrategySwitch);
  bar->SetPadding(QMarginsF(4, 3, 4, 3));
  Item* a = bar->AddNormalSwitch(QStringLiteral("策略选股"), nullptr);
  bar->AddNormalSwitch(QStringLiteral("策略池"), nullptr);
  bar->SetCurSel(a, false);
  const auto filled = fills(*bar);
  ASSERT_EQ(filled.size(), 1) << "no background, one line";
  EXPECT_EQ(filled[0].first, key("StrategySwitchSelLine"));
  // The padding of 4 and 3 and one further pixel on each side give the inner rectangle. The line
  // is 2 high on its lower edge and stops 5 short of either end: an item 30 high at y 0 has an
  // inner rectangle from 4 to 26 and a line from 24 to 26.
  const QRectF inner = a->rect.adjusted(4 + 1, 3 + 1, -4 - 1, -3 - 1);
  EXPECT_EQ(filled[0].second,
            QRectF(inner.x() + 5, inner.y() + inner.height() - 2, inner.width() - 10, 2));
  QMap<QString, QColor> colours;
  // The map is keyed by the label, which works because the two labels differ.
  for (const auto& t : draw(*bar, RecordingDevice::Kind::Text))
    colours[t.text] = t.pen.color();
  EXPECT_EQ(colours.value(QStringLiteral("策略选股")), key("StrategySwitchFgSelect"));
  EXPECT_EQ(colours.value(QStringLiteral("策略池")), key("StrategySwitchFgNormal"));
}

// Differences of the drawing from the common controls' bar.
TEST_F(QuoteSwitchBar, BackgroundCoversTheWholeBarAndIkButtonFillsThePaddedItem) {
  bar->SetPadding(QMarginsF(2, 2, 2, 2));
  Item* a = bar->AddNormalSwitch("A", nullptr);
  bar->SetCurSel(a, false);
  auto filled = fills(*bar);
  ASSERT_FALSE(filled.isEmpty());
  // Fills are kept in drawing order, so the first is the bottom layer. It spans all 400 pixels,
  // including the part beyond the single item.
  EXPECT_EQ(filled[0].first, key("SwitchBackground"));
  EXPECT_EQ(filled[0].second, QRectF(0, 0, 400, 30));

  bar->changeMode(CSwitchEx::ModeIKButton);
  filled = fills(*bar);
  ASSERT_EQ(filled.size(), 1);
  EXPECT_EQ(filled[0].first, key("SwitchBgSelect"));
  // Only the padding of 2 is taken off; the extra one-pixel inset of the strategy mode does not
  // apply here.
  EXPECT_EQ(filled[0].second, a->rect.adjusted(2, 2, -2, -2));
  // The fills helper drops outlines, so the frame has to be looked for among the raw rectangle
  // records.
  const auto outlines = draw(*bar, RecordingDevice::Kind::Rect);
  ASSERT_FALSE(outlines.isEmpty());
  EXPECT_EQ(outlines.last().brush.style(), Qt::NoBrush) << "the frame comes last";
  EXPECT_EQ(outlines.last().pen.color(), key("SwitchBorder"));
}

TEST_F(QuoteSwitchBar, ImageItemsFollowTheirGroupsSelection) {
  Item* item = bar->AddNormalSwitch("i", nullptr);
  const QRectF before = item->rect;
  bar->SetItemImage(item, "images/icon.png", "images/button.png");
  EXPECT_TRUE(item->isImage);
  EXPECT_EQ(item->rect, before) << "size and layout unchanged";
  bar->changeMode(CSwitchEx::ModeImageButton);
  // Two image paths were set, yet the one item draws a single image.
  EXPECT_EQ(draw(*bar, RecordingDevice::Kind::Image).size(), 1);
  int runs = 0;
  bar->SetItemAction(item, [&] { ++runs; });
  bar->SetCurSel(item, true);
  EXPECT_EQ(runs, 1);
}

// The item owns its menu: gone one event-loop pass after the item.
TEST_F(QuoteSwitchBar, ClearingDeletesTheMenusLater) {
  QPointer<QMenu> menu = new QMenu;
  bar->AddNormalSwitch("M", nullptr, false, menu);
  bar->ClearAll();
  // The menu is deleted through a posted event, so it is still alive right after ClearAll. Sending
  // the DeferredDelete events by hand stands for the event-loop pass.
  EXPECT_FALSE(menu.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(menu.isNull());
  EXPECT_EQ(bar->GetCurItem(), nullptr);
  EXPECT_TRUE(draw(*bar, RecordingDevice::Kind::Text).isEmpty());

  QPointer<QMenu> second = new QMenu;
  bar->AddNormalSwitch("M", nullptr, false, second);
  // Destroying the bar has to hand over its menus just as ClearAll does.
  bar.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
}

TEST_F(QuoteSwitchBar, LeavesTheFocusPolicyAndSetsTheArrowCursor) {
  bar->setFocusPolicy(Qt::ClickFocus);
  bar->changeMode(CSwitchEx::ModeNavButton);
  EXPECT_EQ(bar->focusPolicy(), Qt::ClickFocus);
  Item* a = bar->AddNormalSwitch("A", nullptr);
  // A different cursor is set first, so that the arrow seen after the move can only come from the
  // bar.
  bar->setCursor(Qt::PointingHandCursor);
  send(*bar, QEvent::MouseMove, a->rect.center());
  EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(bar->hoverItem(), a);
}

// A context without a skin engine yet: the bar measures nothing and draws
// nothing, without failing.
TEST_F(QuoteSwitchBar, WithoutASkinNothingIsDrawn) {
  Orvex::COrvexGlobal::Parts parts;
  parts.quotes = std::make_unique<orvex::testing::FakeQuoteLink>();
  // Declared before the bar that refers to it, so it is destroyed after that bar.
  Orvex::COrvexGlobal bare(std::move(parts));
  CSwitchEx early(bare, nullptr);
  early.resize(200, 30);
  Item* item = early.AddNormalSwitch("A", nullptr);
  // Without a skin the label measures 0, which leaves just the fixed 30 of the extent.
  EXPECT_DOUBLE_EQ(item->rect.width(), 30);
  EXPECT_TRUE(draw(early, RecordingDevice::Kind::Text).isEmpty());
}

TEST_F(QuoteSwitchBar, ShippedSkinsDefineTheStrategyKeys) {
  for (const char* name : {"light", "dark"}) {
    ASSERT_TRUE(skin()->ChangeSkin(name));
    for (const char* c : {"StrategySwitchFgSelect", "StrategySwitchFgHover",
                          "StrategySwitchFgNormal", "StrategySwitchSelLine", "TXT"})
      EXPECT_TRUE(key(c).isValid()) << name << " " << c;
    // An unknown key yields the fallback font, so a key counts as defined when its font differs
    // from that one.
    const QFont fallback = skin()->GetFont("NoSuchFontKey", bar.get());
    for (const char* f : {"NavSwitchSel", "NavSwitch", "Switch", "StatusBar"})
      EXPECT_NE(skin()->GetFont(f, bar.get()), fallback) << name << " " << f;
  }
}

TEST_F(QuoteSwitchBar, ScreenshotsInBothSkins) {
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(skin()->ChangeSkin(name));
    const struct {
      int mode;
      const char* file;
    } bars[] = {{CSwitchEx::ModeButton, "button"},
                {CSwitchEx::ModeNavButton, "nav"},
                {CSwitchEx::ModeStrategySwitch, "strategy"}};
    for (const auto& b : bars) {
      CSwitchEx row(*context, nullptr);
      row.resize(420, 30);
      row.show();
      row.changeMode(CSwitchEx::SwitchMode(b.mode));
      Item* first = nullptr;
      // Five leading labels take the indexes 0 to 4, so index 5 below is the trailing item.
      // Selecting it leaves the first label selected in its own group, and the picture shows both.
      for (const char* label : {"分时", "日线", "周线", "月线", "1分钟"}) {
        Item* item = row.AddNormalSwitch(QString::fromUtf8(label), nullptr);
        first = first ? first : item;
      }
      row.AddNormalSwitch(QStringLiteral("指标"), nullptr, true);
      row.SetCurSel(first, false);
      row.SetCurSel(5, false);
      row.grab().save(QString(SCREENSHOT_DIR) + "/orvex_switch_" + b.file + "_" + name + ".png");
    }
    CSwitchEx column(*context, nullptr, Qt::Vertical);
    column.resize(26, 240);
    column.show();
    for (const char* label : {"行情", "资讯", "交易"})
      column.AddNormalSwitch(QString::fromUtf8(label), nullptr);
    column.SetCurSel(1, false);
    const QImage image = column.grab().toImage();
    image.save(QString(SCREENSHOT_DIR) + "/orvex_switch_vertical_" + name + ".png");
    // The corner pixel belongs to the frame, so this one comparison shows that the bar was painted
    // in the skin just chosen.
    EXPECT_EQ(image.pixelColor(0, 0), key("SwitchBorder")) << name;
  }
}
