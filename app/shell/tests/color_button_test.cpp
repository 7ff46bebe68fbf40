// The self-painting colour button: state colours, fallbacks, focus, text.
#include "app/shell/color_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>

#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using orvex::testing::RecordingDevice;
using OrvexSkin::CSkin;
using Kind = RecordingDevice::Kind;

namespace {

// Renders a CColorButton into a recording device and reads the colours back from the recorded
// paths and texts, so no pixels are compared. Expected colours come from the skin that is current
// at that moment, by the same keys the button was given. Tests set the colours, bring the button
// into a state with enter() and then inspect the result of paint(). The skin object is shared by
// the whole process, so SetUp selects "dark" again before each test.
class ColorButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
  }

  // The paths the button paints: the background fill, then the border.
  struct Painted {
    QColor fill, border;
    QVector<RecordingDevice::Record> texts;
  };
  static Painted paint(CColorButton& b) {
    RecordingDevice device(b.size());
    // With DrawChildren alone, Qt leaves out the window background, which would otherwise be
    // recorded besides the button's own painting.
    b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    Painted out;
    const auto paths = device.recordsOf(Kind::Path);
    EXPECT_EQ(paths.size(), 2);
    // EXPECT_EQ does not stop the function, so this guards the indexing; with another number of
    // paths both colours stay invalid.
    if (paths.size() == 2) {
      out.fill = paths[0].brush.color();
      out.border = paths[1].pen.color();
      // The outline lies one pixel inside the widget: a 40x20 button gives a rectangle at (1, 1)
      // of 38x18.
      EXPECT_EQ(paths[0].path.boundingRect(), QRectF(1, 1, b.width() - 2, b.height() - 2));
    }
    out.texts = device.recordsOf(Kind::Text);
    return out;
  }
  static QColor skin(const char* key) { return CSkin::Instance()->GetColor(key); }

  // Separate bits, so states can be combined: Pressed | Hovered is 3.
  enum State { Normal = 0, Hovered = 1, Pressed = 2, Disabled = 4 };
  // Sets all three parts of the state on every call, including those that are off, so nothing
  // carries over from the case before.
  static void enter(CColorButton& b, int state) {
    QEvent leave(QEvent::Leave), enter(QEvent::Enter);
    QCoreApplication::sendEvent(&b, (state & Hovered) ? &enter : &leave);
    if (state & Pressed) b.onPressed(); else b.onReleased();
    b.setEnabled(!(state & Disabled));
  }
};

}  // namespace

TEST_F(ColorButton, BackgroundFollowsTheStateFirstMatchWins) {
  CColorButton b;
  b.resize(40, 20);
  // The keys are, in order: text, background, border, focus border, hover, pressed, disabled.
  b.setColor("TXT", "Background", "Grid", "Title", "Up", "Down", "AXIS");
  const struct {
    int state;
    const char* key;
  } cases[] = {{Normal, "Background"},
               {Hovered, "Up"},
               {Pressed, "Down"},
               {Pressed | Hovered, "Down"},
               {Disabled, "AXIS"},
               {Disabled | Pressed | Hovered, "AXIS"}};
  // Disabled wins over pressed, and pressed over hover: with all three set (7) the fill is "AXIS".
  for (const auto& c : cases) {
    enter(b, c.state);
    const Painted p = paint(b);
    EXPECT_EQ(p.fill, skin(c.key)) << "state " << c.state;
    EXPECT_EQ(p.border, skin("Grid")) << "state " << c.state;
  }
}

TEST_F(ColorButton, EmptyKeysFallBack) {
  CColorButton b;
  b.resize(40, 20);
  b.setColor("TXT", "PanelClient", "PanelGroupBorder", "");
  // If the two colours were equal, a fill taken from the border key would go unnoticed.
  ASSERT_NE(skin("PanelClient"), skin("PanelGroupBorder"));
  for (int state : {int(Normal), int(Hovered), int(Pressed), int(Disabled)}) {
    enter(b, state);
    EXPECT_EQ(paint(b).fill, skin("PanelClient")) << "state " << state;
  }
  // Pressed falls back to hover, which has a key of its own here.
  b.setColor("TXT", "Background", "Grid", "", "Up");
  enter(b, Pressed);
  EXPECT_EQ(paint(b).fill, skin("Up"));
}

// Keyboard focus needs an active window, and it arrives through events, hence the waits. The
// second button takes the focus first, so the first one is known to be without it.
TEST_F(ColorButton, FocusBorderWhileTheButtonHasKeyboardFocus) {
  QWidget window;
  auto* b = new CColorButton(&window);
  auto* other = new CColorButton(&window);
  other->move(50, 0);
  b->resize(40, 20);
  b->setColor("TXT", "PanelClient", "PanelGroupBorder", "PanelGroupBack");
  window.show();
  QApplication::setActiveWindow(&window);
  other->setFocus();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return other->hasFocus(); }));
  EXPECT_EQ(paint(*b).border, skin("PanelGroupBorder"));
  b->setFocus();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return b->hasFocus(); }));
  EXPECT_EQ(paint(*b).border, skin("PanelGroupBack"));
  // Without a focus key the focus border is the border.
  b->setColor("TXT", "PanelClient", "PanelGroupBorder", "");
  EXPECT_EQ(paint(*b).border, skin("PanelGroupBorder"));
}

TEST_F(ColorButton, TextOnlyWhenAskedAndNotEmpty) {
  CColorButton b;
  b.resize(100, 20);
  b.setColor("Title", "PanelClient", "PanelGroupBorder", "PanelGroupBack");
  b.setText("12");
  EXPECT_TRUE(paint(b).texts.isEmpty()) << "show-text is off at construction";
  b.setShowText(true);
  b.setText("");
  EXPECT_TRUE(paint(b).texts.isEmpty()) << "empty text";
  b.setText("12");
  Painted p = paint(b);
  ASSERT_EQ(p.texts.size(), 1);
  EXPECT_EQ(p.texts[0].text, "12");
  EXPECT_EQ(p.texts[0].pen.color(), skin("Title"));

  // Centred between the indent and the right edge.
  b.setTextIndent(20);
  p = paint(b);
  ASSERT_EQ(p.texts.size(), 1);
  const double advance = QFontMetricsF(p.texts[0].font).horizontalAdvance("12");
  // With an indent of 20 and a right edge of 99 the text's centre is expected at 59.5; ignoring
  // the indent would put it at 49.5, well outside the tolerance.
  EXPECT_NEAR(p.texts[0].position.x() + advance / 2, (20 + 99) / 2.0, 1.0);
}

// An invalid QColor stands for "not given": the text then keeps the widget's foreground colour,
// and hover and pressed use the background.
TEST_F(ColorButton, FixedColoursWithoutATextColourKeepThePaintersPen) {
  CColorButton b;
  b.resize(40, 20);
  b.setText("/");
  b.setShowText(true);
  b.setColor(QColor(), QColor(Qt::red), QColor(Qt::blue), QColor());
  enter(b, Pressed | Hovered);
  Painted p = paint(b);
  EXPECT_EQ(p.fill, QColor(Qt::red));
  EXPECT_EQ(p.border, QColor(Qt::blue));
  ASSERT_EQ(p.texts.size(), 1);
  EXPECT_EQ(p.texts[0].pen.color(), b.palette().color(b.foregroundRole()));

  // The button is still pressed and hovered from above. Hover now has a colour and pressed has
  // none, so the fill turns green.
  b.setColor(QColor(Qt::white), QColor(Qt::red), QColor(Qt::blue), QColor(), QColor(Qt::green));
  p = paint(b);
  EXPECT_EQ(p.fill, QColor(Qt::green)) << "pressed falls back to hover";
  EXPECT_EQ(p.texts.value(0).pen.color(), QColor(Qt::white));
}

// setColor is not called again after the switch, so the new fill shows that the button keeps the
// keys and looks the colours up when painting.
TEST_F(ColorButton, KeysFollowASkinSwitchAtTheNextPaint) {
  CColorButton b;
  b.resize(40, 20);
  b.setColor("TXT", "PanelClient", "PanelGroupBorder", "PanelGroupBack");
  const QColor dark = paint(b).fill;
  ASSERT_TRUE(CSkin::Instance()->ChangeSkin("light"));
  const QColor light = paint(b).fill;
  EXPECT_EQ(light, skin("PanelClient"));
  // Makes sure the two skins really differ for this key; otherwise the check above would prove
  // nothing.
  EXPECT_NE(light, dark);
}
