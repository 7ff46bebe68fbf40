// The older image button: looks follow its own pressed and hover flags and
// never the checked state.
#include "common/dialogs/legacy_image_button.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

// Two frames have no hover look, so hover stays on 0. With three, hover is 1 and pressed 2, and
// pressed wins when both are set. With four, disabled shows 3 even after a press.
TEST(LegacyImageButton, LooksFollowTheFlags) {
  const struct {
    int frames;
    bool pressed, hover, disabled;
    int index;
  } cases[] = {
      {2, true, false, false, 1}, {2, false, true, false, 0}, {3, false, true, false, 1},
      {3, true, true, false, 2},  {4, true, false, true, 3},  {4, false, false, false, 0},
  };
  for (const auto& c : cases) {
    Legacy::CImageButton b;
    b.setSingleImage("strip", c.frames);
    b.setCheckable(true);
    b.setChecked(true);  // never shown
    // The look follows the button's signals, so emitting pressed() is enough; Qt's setDown() would
    // change the state without emitting it.
    if (c.pressed) emit b.pressed();
    if (c.hover) {
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(&b, &enter);
    }
    b.setEnabled(!c.disabled);
    EXPECT_EQ(b.currentLook().index, c.index) << c.frames << c.pressed << c.hover;
  }
}

// With two names, B serves both pressed and hover. Release and leave each bring A back, and a
// disabled button, having no image of its own, shows A too.
TEST(LegacyImageButton, SeparateImagesAndRelease) {
  Legacy::CImageButton b;
  b.setImage("A", "B");
  emit b.pressed();
  EXPECT_EQ(b.currentLook().image, "B");
  emit b.released();
  EXPECT_EQ(b.currentLook().image, "A");
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.currentLook().image, "B");
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&b, &leave);
  b.setEnabled(false);
  EXPECT_EQ(b.currentLook().image, "A");
}
