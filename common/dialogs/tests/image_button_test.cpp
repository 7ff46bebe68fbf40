// The image button: which image and frame each state shows, and what it
// paints through the skin.
#include "common/dialogs/image_button.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"

using Kind = orvex::testing::RecordingDevice::Kind;

namespace {

// The tables below fill this by position: down, checked, disabled. {} is an enabled button that is
// neither pressed nor checked.
struct State {
  bool down = false, checked = false, disabled = false;
};

// The cursor of the offscreen platform rests at (0, 0): keep the button
// away from it so nothing looks hovered.
CImageButton::Look lookIn(CImageButton& b, State s) {
  // The parent stays unshown, and currentLook() is asked directly, so nothing is painted here.
  b.setGeometry(100, 100, 20, 20);
  // Has to come before setChecked(): Qt ignores setChecked() on a button that is not checkable,
  // and the checked rows would then test the plain state.
  b.setCheckable(true);
  b.setDown(s.down);
  b.setChecked(s.checked);
  b.setEnabled(!s.disabled);
  return b.currentLook();
}

}  // namespace

// One stays on frame 0 whatever the state. Two reacts to down alone. Three shows frame 2 for down
// and for checked alike, and has no disabled frame. Four adds frame 3 for disabled, which wins
// when all three flags are set.
TEST(ImageButton, FrameIndexPerTypeAndState) {
  const struct {
    CImageButton::ImageType type;
    State state;
    int index;
  } cases[] = {
      {CImageButton::One, {true, true, true}, 0},
      {CImageButton::Two, {false, false, false}, 0},
      {CImageButton::Two, {true, false, false}, 1},
      {CImageButton::Two, {false, true, true}, 0},  // no checked or disabled look
      {CImageButton::Three, {false, true, false}, 2},
      {CImageButton::Three, {true, false, false}, 2},
      {CImageButton::Three, {false, false, true}, 0},
      {CImageButton::Four, {true, true, true}, 3},
      {CImageButton::Four, {false, true, false}, 2},
      {CImageButton::Four, {false, false, false}, 0},
  };
  for (const auto& c : cases) {
    QWidget parent;
    CImageButton b(&parent);
    b.setSingleImage("strip", c.type);
    const CImageButton::Look look = lookIn(b, c.state);
    EXPECT_EQ(look.image, "strip");
    // The enumerator's numeric value is expected as the frame count, so renumbering ImageType
    // changes what is checked here.
    EXPECT_EQ(look.frames, int(c.type));
    EXPECT_EQ(look.index, c.index) << c.type << c.state.down << c.state.checked;
  }
}

// An empty name falls back to another image. Pressed takes hover, then normal: with only A and B
// given it shows B. Disabled goes straight to normal, so the same button shows A when disabled,
// not B.
TEST(ImageButton, SeparateImagesFallBack) {
  const struct {
    QStringList names;  // normal, hover, pressed, disabled
    QString pressed, disabled, normal;
  } cases[] = {
      {{"A", "", "", ""}, "A", "A", "A"},
      {{"A", "B", "", ""}, "B", "A", "A"},
      {{"A", "B", "C", "D"}, "C", "D", "A"},
  };
  for (const auto& c : cases) {
    QWidget parent;
    CImageButton b(&parent);
    b.setImage(c.names[0], c.names[1], c.names[2], c.names[3]);
    EXPECT_EQ(lookIn(b, {true, false, false}).image, c.pressed);
    EXPECT_EQ(lookIn(b, {false, true, false}).image, c.pressed) << "checked looks pressed";
    // Down and disabled together: the disabled image wins over the pressed one.
    EXPECT_EQ(lookIn(b, {true, false, true}).image, c.disabled);
    EXPECT_EQ(lookIn(b, {}).image, c.normal);
  }
  // A button that was never given an image reports an empty name.
  QWidget parent;
  CImageButton none(&parent);
  EXPECT_TRUE(none.currentLook().image.isEmpty());
}

// Loads the skin once for the suite. The skin is a singleton, so the colours the tests read come
// from the same object the button paints with, and "dark" stays selected afterwards.
class ImageButtonPaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
    ASSERT_TRUE(skin->Load(orvex::platform::applicationDirPath() + "/skin"));
    ASSERT_TRUE(skin->ChangeSkin("dark"));
  }
};

// The background is filled with the alpha factor while the cursor is away and at full strength
// while it is over the button. For a skin colour of alpha 255 the factor 0.6 gives 153.
TEST_F(ImageButtonPaint, BackgroundOpacityFollowsTheCursor) {
  QWidget parent;
  CImageButton b(&parent);
  b.resize(60, 20);
  b.setText("买入");
  b.setShowText(true);
  b.setTextColor("Text", "Background");
  b.setAlpha(0.6);
  const QColor back = OrvexSkin::CSkin::Instance()->GetColor("Background");
  ASSERT_TRUE(back.isValid());

  orvex::testing::RecordingDevice device(QSize(60, 20));
  // DrawWindowBackground is left out of the flags, so the background Qt itself would fill does not
  // show up among the recorded rectangles.
  b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  QVector<orvex::testing::RecordingDevice::Record> rects = device.recordsOf(Kind::Rect);
  // Must be an ASSERT: the next checks index the first two records.
  ASSERT_GE(rects.size(), 2);
  // A translucent fill, then an opaque one behind the text.
  EXPECT_EQ(rects[0].brush.color().alpha(), qRound(0.6 * back.alpha()));
  EXPECT_EQ(rects[1].brush.color().alpha(), back.alpha());
  const auto texts = device.recordsOf(Kind::Text);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0].text, "买入");
  EXPECT_EQ(texts[0].pen.color(), OrvexSkin::CSkin::Instance()->GetColor("Text"));

  // No real cursor moves in the test, so hovering is produced by sending the event by hand.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&b, &enter);
  // Records pile up over renders; without clearing, rects[0] would still be the translucent fill
  // from the first one.
  device.clear();
  b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  rects = device.recordsOf(Kind::Rect);
  ASSERT_GE(rects.size(), 1);
  EXPECT_EQ(rects[0].brush.color().alpha(), back.alpha());

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&b, &leave);
  device.clear();
  b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  // value(0) gives a default record when nothing was painted, so an empty list fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(device.recordsOf(Kind::Rect).value(0).brush.color().alpha(),
            qRound(0.6 * back.alpha()));
}

// Show-text is on but no text was set: only the button's own background is filled, with neither
// the fill behind the text nor a text record.
TEST_F(ImageButtonPaint, EmptyTextDrawsNoSecondFill) {
  QWidget parent;
  CImageButton b(&parent);
  b.resize(30, 20);
  b.setShowText(true);
  b.setTextColor("Text", "Background");
  orvex::testing::RecordingDevice device(QSize(30, 20));
  b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(device.recordsOf(Kind::Rect).size(), 1);
  EXPECT_TRUE(device.recordsOf(Kind::Text).isEmpty());
}

TEST_F(ImageButtonPaint, CaptionImagesComeFromTheSkin) {
  QWidget parent;
  CImageButton b(&parent);
  b.resize(16, 16);
  b.setSingleImage("win_close", CImageButton::Three, true);
  orvex::testing::RecordingDevice device(QSize(16, 16));
  b.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  const auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 1);
  // A null image here would mean that the name was passed on but no picture was found for it.
  EXPECT_FALSE(images[0].image.isNull());
}
