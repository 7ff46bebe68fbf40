// The switch bar: sizes, layouts, paging, clicks, and the skin keys its
// drawing modes use.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "common/controls/switch_ex.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"

using orvex::testing::RecordingDevice;
using OrvexSkin::CSkin;

namespace {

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

  void click(QPointF at, QPointF releaseAt) {
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at.toPoint()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, releaseAt,
                        bar.mapToGlobal(releaseAt.toPoint()), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
  }
  // Colours of the rectangles filled while painting.
  QList<QColor> fills() {
    RecordingDevice device(bar.size());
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
  SwitchItem* item = bar.AddNormalSwitch(QStringLiteral("资金股份"), nullptr);
  const qreal label = CSkin::Instance()->textSize(&bar, "Switch", QStringLiteral("资金股份")).width();
  ASSERT_GT(label, 0);
  EXPECT_DOUBLE_EQ(item->rect.width(), label + 30);
  EXPECT_DOUBLE_EQ(item->rect.height(), 30);

  bar.ClearAll();
  bar.setItemSize(140);
  EXPECT_EQ(bar.AddNormalSwitch("x", nullptr)->rect.width(), 140);
}

TEST_F(SwitchBar, MoreButtonAppearsOnePixelPastFitting) {
  for (int i = 0; i < 4; ++i) bar.AddSeparator(100);
  bar.resize(400, 30);
  EXPECT_FALSE(bar.moreVisible()) << "equal counts as fitting";
  EXPECT_EQ(bar.visibleCount(), 4);
  bar.resize(399, 30);
  ASSERT_TRUE(bar.moreVisible());
  EXPECT_EQ(bar.moreRect(), QRectF(361, 0, 38, 30));
  EXPECT_EQ(bar.visibleCount(), 3);
}

TEST_F(SwitchBar, PagingMovesOneItemPerClick) {
  for (int i = 0; i < 10; ++i) bar.AddSeparator(50);
  bar.AddSeparator(40, true);
  bar.resize(278, 30);  // room 278 - 40 - 38 = 200: four items
  ASSERT_TRUE(bar.moreVisible());
  EXPECT_EQ(bar.visibleCount(), 4);
  const QPointF forward = bar.moreRect().center() + QPointF(10, 0);
  const QPointF back = bar.moreRect().center() - QPointF(10, 0);
  for (int expected = 1; expected <= 6; ++expected) {
    click(forward, forward);
    EXPECT_EQ(bar.firstVisible(), std::min(expected, 6));
  }
  click(forward, forward);
  EXPECT_EQ(bar.firstVisible(), 6) << "the last item is already shown";
  click(back, back);
  EXPECT_EQ(bar.firstVisible(), 5);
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
  click(second->rect.center(), first->rect.center());
  EXPECT_EQ(a + b, 1) << "released elsewhere: nothing runs";
  QString label;
  EXPECT_EQ(bar.GetCurSel(label), second);
  EXPECT_EQ(label, "B");
  EXPECT_EQ(bar.GetLastSel(), first);
  bar.SetCurSel(second, false);
  EXPECT_EQ(bar.GetLastSel(), second);
  bar.SetCurSel(first, true);
  EXPECT_EQ(a, 2);
}

TEST_F(SwitchBar, InsertIndexIsClamped) {
  bar.AddNormalSwitch("A", nullptr);
  bar.AddNormalSwitchByIndex(-3, "B", nullptr);
  bar.AddNormalSwitchByIndex(99, "C", nullptr);
  QStringList order;
  for (SwitchItem* item : bar.GetItemsLeft()) order << item->label;
  EXPECT_EQ(order, (QStringList{"B", "A", "C"}));
}

TEST_F(SwitchBar, ModeSwitchSharesTheBarEqually) {
  bar.changeMode(CSwitchEx::ModeSwitch);
  for (const char* l : {"a", "bb", "ccc"}) bar.AddNormalSwitch(l, nullptr);
  bar.AddNormalSwitch("t", nullptr, true);
  for (SwitchItem* item : bar.GetItemsLeft()) EXPECT_DOUBLE_EQ(item->rect.width(), 100);
  EXPECT_EQ(bar.GetItemsLeft()[2]->rect.x(), 200);
}

TEST_F(SwitchBar, DrawingModesUseTheirKeys) {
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

  bar.changeMode(CSwitchEx::ModeImageButton);
  EXPECT_TRUE(fills().isEmpty()) << "text items draw nothing in image mode";
  bar.ClearAll();
  EXPECT_TRUE(fills().isEmpty());
}

TEST_F(SwitchBar, MenuItemShowsTheUpArrowWithoutFill) {
  QMenu menu;
  SwitchItem* item = bar.AddNormalSwitch("M", nullptr, false, &menu);
  bar.SetCurSel(item, false);
  RecordingDevice device(bar.size());
  bar.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  QStringList texts;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text)) texts << r.text;
  EXPECT_TRUE(texts.contains(QStringLiteral("M▲")));
  EXPECT_FALSE(fills().contains(key("SwitchBgSelect")));
}

TEST_F(SwitchBar, ShippedSkinsDefineEveryKey) {
  const char* colours[] = {"SwitchBackground", "NavSwitchBg", "SwitchBorder", "NavSwitchBorder",
                           "SwitchBgSelect", "SwitchBgHover", "SwitchBgNormal",
                           "NavSwitchBgSelect", "NavSwitchBgHover", "NavSwitchBgNormal",
                           "SwitchFgSelect", "SwitchFgHover", "SwitchFgNormal",
                           "SwitchFgSelectBlue", "SwitchFgDisable", "NavSwitchFgSelect",
                           "NavSwitchFgHover", "NavSwitchFgNormal", "SwitchSelLine"};
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    for (const char* c : colours) EXPECT_TRUE(key(c).isValid()) << skin << " " << c;
  }
}
