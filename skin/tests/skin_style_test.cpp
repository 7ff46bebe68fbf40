// The engine as application style: polish, palette, metrics, tab sizes,
// scroll-bar geometry and the skin-drawn elements.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>

#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"

using namespace skintest;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;
using QS = QStyle;

namespace {

// Calls the skin engine directly through the QStyle interface and checks the sizes, rectangles,
// style sheets and drawing it returns. The fixture writes a skin in which each colour key has its
// own value, so a recorded brush or pen tells which key was used. Tests build style options by
// hand, pass them to the engine and, for drawing, end the painter before reading most records.
// Widgets serve as carriers of size, parentage and the dynamic properties that switch parts of the
// drawing on or off.
class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray colors;
    // The keys are numbered from 1 in the blue byte: "ScrollBack" becomes FF000001 and
    // "ToolTipBorder", the sixteenth, FF000010. Padding to two hex digits keeps the value at eight
    // digits. A key used by a test must be listed here to have a colour of its own.
    for (const char* key :
         {"ScrollBack", "ScrollBackHover", "ScrollBackPress", "ScrollArrow", "ScrollButton",
          "ScrollButtonHover", "ScrollButtonPress", "QTabBarTabBack", "QTabBarSelectBack",
          "QTabBarSelectLine", "QTabBarBorder", "QTabBarText", "QTabBarSelectText", "QTabBarBack",
          "ToolTipClient", "ToolTipBorder"})
      colors += QByteArray("<color name=\"") + key + "\" color=\"FF0000" +
                QByteArray::number(++serial, 16).rightJustified(2, '0') + "\"/>";
    ASSERT_TRUE(
        folder.addXml("x.skin", "<skin name=\"x\"><StyleSheet>QLabel{}</StyleSheet><colors>" +
                                    colors + "</colors></skin>"));
    engine = std::make_unique<EngineScope>(folder.path());
    ASSERT_TRUE(e()->ChangeSkin("x"));
  }
  OrvexSkin::CSkinImplement* e() { return engine->get(); }
  QColor key(const char* name) { return e()->GetColor(name); }

  // Describes a bar 16 thick and the given length, resting at its minimum with no state flags set;
  // tests change position, direction and state on the returned copy.
  QStyleOptionSlider slider(Qt::Orientation o, int length, int min, int max, int page) {
    QStyleOptionSlider opt;
    opt.orientation = o;
    opt.rect = o == Qt::Horizontal ? QRect(0, 0, length, 16) : QRect(0, 0, 16, length);
    opt.minimum = min;
    opt.maximum = max;
    opt.pageStep = page;
    opt.sliderPosition = min;
    opt.subControls = QS::SC_All;
    return opt;
  }

  int serial = 0;
  PackageFolder folder;
  std::unique_ptr<EngineScope> engine;
  RecordingDevice device;
};

}  // namespace

TEST_F(StyleTest, PaletteMetricsAndTabSizes) {
  QPalette palette;
  e()->polish(palette);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(palette.color(group, QPalette::Highlight), QColor(51, 153, 255));
  // The highlight is expected in the application's own palette too, not just in the one passed to
  // polish.
  EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::Highlight),
            QColor(51, 153, 255));
  EXPECT_EQ(e()->pixelMetric(QS::PM_DockWidgetSeparatorExtent), 0);

  QTabBar bar;
  bar.resize(200, 24);
  QStyleOptionTab tab;
  tab.shape = QTabBar::RoundedNorth;
  // A horizontal tab gets 20 more in width, 60 + 20 = 80, and takes its height of 24 from the bar.
  EXPECT_EQ(e()->sizeFromContents(QS::CT_TabBarTab, &tab, QSize(60, 18), &bar), QSize(80, 24));
  tab.shape = QTabBar::TriangularWest;
  // For a vertical shape the roles swap: the width is the bar's 200 and the height grows by 20, 18
  // + 20 = 38.
  EXPECT_EQ(e()->sizeFromContents(QS::CT_TabBarTab, &tab, QSize(60, 18), &bar), QSize(200, 38));
  QStyleOption plain;
  // An option that is not a tab option carries no shape, so the contents size comes back
  // unchanged.
  EXPECT_EQ(e()->sizeFromContents(QS::CT_TabBarTab, &plain, QSize(60, 18), &bar), QSize(60, 18));
}

TEST_F(StyleTest, ScrollBarsHaveNoArrowButtons) {
  QStyleOptionSlider h = slider(Qt::Horizontal, 200, 0, 800, 200);
  auto rect = [&](const QStyleOptionSlider& o, QS::SubControl sc) {
    return e()->subControlRect(QS::CC_ScrollBar, &o, sc);
  };
  // The slider takes the page's share of range plus page: 200 * 200 / (800 + 200) = 40.
  EXPECT_EQ(rect(h, QS::SC_ScrollBarSlider), QRect(0, 0, 40, 16));
  EXPECT_TRUE(rect(h, QS::SC_ScrollBarSubLine).isEmpty());
  EXPECT_TRUE(rect(h, QS::SC_ScrollBarAddLine).isEmpty());
  // The add-line rectangle is empty but still sits at the far end of the bar.
  EXPECT_EQ(rect(h, QS::SC_ScrollBarAddLine).x(), 200);
  EXPECT_EQ(rect(h, QS::SC_ScrollBarGroove), QRect(0, 0, 200, 16));
  h.sliderPosition = 800;
  // The slider can travel 200 - 40 = 160, which is where it stands at the maximum. The sub page
  // fills the space before it and the add page has nothing left.
  EXPECT_EQ(rect(h, QS::SC_ScrollBarSlider), QRect(160, 0, 40, 16));
  EXPECT_EQ(rect(h, QS::SC_ScrollBarSubPage), QRect(0, 0, 160, 16));
  EXPECT_TRUE(rect(h, QS::SC_ScrollBarAddPage).isEmpty());
  h.direction = Qt::RightToLeft;
  // Right to left, the position is counted from the other end: 200 - 160 - 40 = 0.
  EXPECT_EQ(rect(h, QS::SC_ScrollBarSlider), QRect(0, 0, 40, 16)) << "mirrored";

  // With minimum equal to maximum there is nothing to scroll, and the slider fills the whole bar.
  QStyleOptionSlider flat = slider(Qt::Vertical, 200, 5, 5, 10);
  EXPECT_EQ(rect(flat, QS::SC_ScrollBarSlider), QRect(0, 0, 16, 200));
  // Range plus page is 2^31 here, one more than a 32-bit int holds, so the length needs wider
  // arithmetic. The proportional slider would be shorter than a pixel, and the application style's
  // minimum length applies instead.
  QStyleOptionSlider huge = slider(Qt::Vertical, 300, 0, 0x7FFFFFFF, 1);
  EXPECT_EQ(rect(huge, QS::SC_ScrollBarSlider).height(),
            QApplication::style()->proxy()->pixelMetric(QS::PM_ScrollBarSliderMin));
  // A sub-control that a scroll bar does not have yields a null rectangle.
  EXPECT_EQ(rect(h, QS::SubControl(0x8000)), QRect());
}

TEST_F(StyleTest, PolishPutsTheSheetOnWindowsOnly) {
  QWidget window;
  // Having a parent makes the label a child and not a window, so polish must leave its sheet
  // empty; the window also owns and deletes it.
  auto* child = new QLabel(&window);
  QWidget optedOut;
  optedOut.setProperty("__disable_style_sheet__", true);
  optedOut.setStyleSheet("own");
  QWidget optedIn;
  // The value of the property counts, not its presence: false still receives the skin's sheet.
  optedIn.setProperty("__disable_style_sheet__", false);
  for (QWidget* w : {&window, static_cast<QWidget*>(child), &optedOut, &optedIn})
    e()->polish(w);
  EXPECT_EQ(window.styleSheet(), "QLabel{}");
  EXPECT_TRUE(child->styleSheet().isEmpty());
  EXPECT_EQ(optedOut.styleSheet(), "own");
  EXPECT_EQ(optedIn.styleSheet(), "QLabel{}");
  EXPECT_FALSE(OrvexSkin::_needStyleSheet(child));
  EXPECT_FALSE(OrvexSkin::_needStyleSheet(nullptr));

  window.setStyleSheet("changed");
  // The order matters: unpolish comes first, and the polish after it replaces the changed sheet
  // with the skin's.
  e()->unpolish(&window);
  e()->polish(&window);
  EXPECT_EQ(window.styleSheet(), "QLabel{}") << "unpolish lets the sheet come back";
}

TEST_F(StyleTest, ScrollBarsAreDrawnInSkinColoursInsideStyledWindows) {
  QWidget window;
  auto* bar = new QScrollBar(Qt::Vertical, &window);
  QStyleOptionSlider o = slider(Qt::Vertical, 200, 0, 800, 200);
  // The slider being the active part and the state being sunken together select the pressed colour
  // for it.
  o.activeSubControls = QS::SC_ScrollBarSlider;
  o.state |= QS::State_Sunken;
  QPainter p(&device);
  e()->drawComplexControl(QS::CC_ScrollBar, &o, &p, bar);
  p.end();
  const auto& r = device.records();
  ASSERT_EQ(r.size(), 2) << "groove and slider, no arrows";
  EXPECT_EQ(r[0].brush.color(), key("ScrollBack"));
  EXPECT_EQ(r[0].rect, QRectF(0, 0, 16, 200));
  EXPECT_EQ(r[1].brush.color(), key("ScrollButtonPress"));
  // The slider's area is 16 by 40, from 200 * 200 / 1000, and its shape is drawn 1 inside on every
  // side: 14 by 38.
  EXPECT_EQ(r[1].path.boundingRect(), QRectF(1, 1, 14, 38));

  device.clear();
  // The property is set on the window and not on the bar, so the engine has to look at the window
  // the bar belongs to.
  window.setProperty("__disable_style_sheet__", true);
  // An active groove that is not pressed is the hover case, so the skin's hover colour would show
  // up if the engine still drew the bar itself.
  o.activeSubControls = QS::SC_ScrollBarGroove;
  o.state &= ~QS::State_Sunken;
  QPainter q(&device);
  e()->drawComplexControl(QS::CC_ScrollBar, &o, &q, bar);
  q.end();
  for (const auto& rec : device.records())
    EXPECT_NE(rec.brush.color(), key("ScrollBackHover")) << "left to the base style";
}

TEST_F(StyleTest, SelectedTabsShowALineOnTheContentSide) {
  QTabBar bar;
  bar.setProperty("drawSelectLine", true);
  bar.setProperty("drawSelectBack", true);
  const struct {
    QTabBar::Shape shape;
    // The shape names the side of the content on which the tabs lie, so a north tab has its line
    // at the bottom, 24 - 3 = 21, and a west tab at the right, 80 - 3 = 77. Lines at the far edge
    // are 3 thick, those at 0 are 2.
    QRectF line;
  } cases[] = {{QTabBar::RoundedNorth, QRectF(0, 21, 80, 3)},
               {QTabBar::TriangularSouth, QRectF(0, 0, 80, 2)},
               {QTabBar::RoundedWest, QRectF(77, 0, 3, 24)},
               {QTabBar::RoundedEast, QRectF(0, 0, 2, 24)}};
  for (const auto& c : cases) {
    device.clear();
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 80, 24);
    tab.shape = c.shape;
    tab.state = QS::State_Selected;
    tab.text = "Tab";
    QPainter p(&device);
    e()->drawControl(QS::CE_TabBarTab, &tab, &p, &bar);
    p.end();
    const auto rects = device.recordsOf(Kind::Rect);
    // Painting order is tab background, selected background, line; each covers the one before.
    ASSERT_EQ(rects.size(), 3) << c.shape;
    EXPECT_EQ(rects[0].brush.color(), key("QTabBarTabBack"));
    EXPECT_EQ(rects[1].brush.color(), key("QTabBarSelectBack"));
    EXPECT_EQ(rects[2].rect, c.line) << c.shape;
    EXPECT_EQ(rects[2].brush.color(), key("QTabBarSelectLine"));
    const auto texts = device.recordsOf(Kind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].pen.color(), key("QTabBarSelectText"));
  }
}

TEST_F(StyleTest, TabBarBaseAndToolTips) {
  QTabBar bar;
  bar.resize(120, 30);
  // No rectangle is set on this option, yet the background is expected at 120 by 30, which is the
  // bar's own size.
  QStyleOptionTabBarBase base;
  QPainter p(&device);
  e()->drawPrimitive(QS::PE_FrameTabBarBase, &base, &p, &bar);
  EXPECT_TRUE(device.records().isEmpty()) << "no properties, no drawing";
  bar.setProperty("hasBackground", true);
  bar.setProperty("hasBorder", true);
  e()->drawPrimitive(QS::PE_FrameTabBarBase, &base, &p, &bar);
  QStyleOption tip;
  tip.rect = QRect(0, 0, 50, 20);
  // The tooltip is drawn from the option alone, with no widget given.
  e()->drawPrimitive(QS::PE_PanelTipLabel, &tip, &p, nullptr);
  p.end();
  const auto rects = device.recordsOf(Kind::Rect);
  ASSERT_EQ(rects.size(), 4);
  EXPECT_EQ(rects[0].rect, QRectF(0, 0, 120, 30));
  EXPECT_EQ(rects[0].brush.color(), key("QTabBarBack"));
  EXPECT_EQ(rects[1].pen.color(), key("QTabBarBorder"));
  EXPECT_EQ(rects[2].brush.color(), key("ToolTipClient"));
  // The border is one less than the 50 by 20 panel in both directions, because an outline's right
  // and bottom edges lie at x + width and y + height.
  EXPECT_EQ(rects[3].rect, QRectF(0, 0, 49, 19));
  EXPECT_EQ(rects[3].pen.color(), key("ToolTipBorder"));
}

TEST_F(StyleTest, VerticalTabsTurnTheirLabelAlongTheTab) {
  QTabBar bar;
  bar.setProperty("hasBorder", true);
  const struct {
    QTabBar::Shape shape;
    // An east label starts at the top right and reads downwards; a west label starts at the bottom
    // left and reads upwards. The label's 80 units run along the tab's height.
    QPointF origin, alongEnd;  // where (0, 0) and (80, 0) of the label land
  } cases[] = {{QTabBar::RoundedEast, {24, 0}, {24, 80}},
               {QTabBar::TriangularWest, {0, 80}, {0, 0}}};
  for (const auto& c : cases) {
    device.clear();
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 24, 80);
    tab.shape = c.shape;
    tab.text = "Tab";
    QPainter p(&device);
    const QTransform before = p.transform();
    e()->drawControl(QS::CE_TabBarTab, &tab, &p, &bar);
    EXPECT_EQ(p.transform(), before) << "the painter is restored";
    p.end();
    const auto texts = device.recordsOf(Kind::Text);
    ASSERT_EQ(texts.size(), 1);
    // The record keeps the transform in force when the text was drawn; mapping the label's corners
    // through it shows where they land in the tab.
    EXPECT_EQ(texts[0].transform.map(QPointF(0, 0)), c.origin) << c.shape;
    EXPECT_EQ(texts[0].transform.map(QPointF(80, 0)), c.alongEnd) << c.shape;
    EXPECT_EQ(texts[0].pen.color(), key("QTabBarText"));
    const auto rects = device.recordsOf(Kind::Rect);
    ASSERT_EQ(rects.size(), 2);
    // The rectangle is recorded before the transform, so its sides are swapped against the 24 by
    // 80 tab.
    EXPECT_EQ(rects[1].rect, QRectF(0, 0, 80, 24)) << "border in the turned label box";
  }
}
