// The toast: where it slides, how long it stays, how it ends, what it draws.
#include "app/shell/pop_msg_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "app/shell/color_button.h"
#include "app/shell/shell_settings.h"
#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;
using OrvexSkin::CSkin;
using Kind = RecordingDevice::Kind;

namespace {

// Loads the shipped skin and shortens the toast's times, so that a whole life of slide, wait and
// fade takes about half a second. The settings are shared by the whole process, so each test works
// on changed values and TearDown puts the saved copy back.
class Toast : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin("dark"));
    saved = shellSettings();
    shellSettings().toastSlideMs = 100;
    shellSettings().toastShowMs = 400;
    shellSettings().toastFadeMs = 100;
  }
  void TearDown() override { shellSettings() = saved; }

  static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // Null means that no such animation exists at the moment. The tests use this both to wait for
  // the fade to begin and to prove that none was started.
  static QPropertyAnimation* animation(CPopMsgDlg* d, const char* property) {
    for (auto* a : d->findChildren<QPropertyAnimation*>())
      if (a->propertyName() == property) return a;
    return nullptr;
  }
  // Objects given to deleteLater normally wait for the event loop. Sending just this event type
  // deletes them at once, without letting timers or animations run on.
  static void deleteLaterNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ShellSettings saved;
};

}  // namespace

TEST_F(Toast, SlidesUpIntoTheBottomRightCorner) {
  // Long enough that a slow machine still finds the toast after its slide.
  shellSettings().toastShowMs = 5000;
  // The toast deletes itself when it ends, so the tests hold it in a QPointer, which turns null at
  // that moment.
  QPointer<CPopMsgDlg> toast = new CPopMsgDlg(QStringLiteral("Level-2 行情已连接"), "HqConnect");
  EXPECT_TRUE(toast->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(toast->size(), QSize(265, 183));
  toast->showAnimation();
  const QRect a = area();
  EXPECT_EQ(toast->pos(), QPoint(a.right() - 265, a.bottom())) << "starts below the area";
  EXPECT_TRUE(toast->isVisible());
  EXPECT_EQ(toast->windowOpacity(), 1.0);
  QPropertyAnimation* slide = animation(toast, "pos");
  ASSERT_NE(slide, nullptr);
  ASSERT_TRUE(waitUntil([&] { return slide->state() == QAbstractAnimation::Stopped; }));
  // QRect::right() and bottom() name the last pixel inside. On an area of 1920 x 1080 at the
  // origin they are 1919 and 1079, so the toast slides from (1654, 1079) to (1654, 896), and its
  // own last pixel is (1918, 1078).
  EXPECT_EQ(toast->pos(), QPoint(a.right() - 265, a.bottom() - 183));
  EXPECT_EQ(toast->frameGeometry().bottomRight(), QPoint(a.right() - 1, a.bottom() - 1));
  // The show time was raised to 5 seconds, so the toast is deleted by hand instead of being waited
  // for.
  delete toast.data();
}

TEST_F(Toast, StaysThenFadesOutAndDeletesItself) {
  QPointer<CPopMsgDlg> toast = new CPopMsgDlg("x", "HqDisconnect");
  int result = -1;
  QObject::connect(toast, &QDialog::finished, [&](int r) { result = r; });
  QElapsedTimer clock;
  clock.start();
  toast->showAnimation();
  const QList<QTimer*> timers = toast->findChildren<QTimer*>();
  ASSERT_EQ(timers.size(), 1);
  EXPECT_TRUE(timers[0]->isActive());
  EXPECT_EQ(timers[0]->interval(), 400);

  QPointer<QPropertyAnimation> fade;
  // The fade animation is created only when the close timer fires, so the condition looks it up
  // anew each time and keeps the first one found.
  ASSERT_TRUE(waitUntil([&] { return (fade = animation(toast, "windowOpacity")) != nullptr; }));
  // A coarse QTimer may fire up to 5 percent early, which is 20 ms of 400.
  EXPECT_GE(clock.elapsed(), 400 - 20) << "the wait counts from the start of the slide";
  EXPECT_EQ(fade->startValue().toDouble(), 1.0);
  EXPECT_EQ(fade->endValue().toDouble(), 0.0);
  EXPECT_TRUE(toast->findChildren<QTimer*>().isEmpty() ||
              !toast->findChildren<QTimer*>().first()->isActive());
  // The lowest value seen reaches exactly 0 only if the fade ran to its end before the toast was
  // deleted.
  double lowest = 1;
  QObject::connect(fade, &QVariantAnimation::valueChanged, [&](const QVariant& v) {
    lowest = std::min(lowest, v.toDouble());
    if (toast) {
      EXPECT_NEAR(toast->windowOpacity(), v.toDouble(), 1 / 255.0);  // stored in steps of 1/255
    }
  });
  ASSERT_TRUE(waitUntil([&] { return toast.isNull(); }));
  EXPECT_EQ(lowest, 0.0) << "faded out";
  EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(Toast, CloseButtonEndsItAtOnceWithoutFade) {
  QPointer<CPopMsgDlg> toast = new CPopMsgDlg("x", "Warning");
  int result = -1;
  QObject::connect(toast, &QDialog::finished, [&](int r) { result = r; });
  toast->showAnimation();
  auto* close = toast->findChild<CImageButton*>("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->geometry(), QRect(240, 10, 16, 16));
  // The click is handled before the call returns, so the result and the hidden window can be
  // checked without running the event loop; only the deletion is still pending.
  close->click();  // while sliding
  EXPECT_FALSE(toast.isNull() ? false : toast->isVisible());
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(animation(toast, "windowOpacity"), nullptr);
  deleteLaterNow();
  EXPECT_TRUE(toast.isNull());
  // The pause is longer than the show time of 400 ms, so a timer that outlived the toast would
  // fire while the test still runs.
  orvex::testing::settle(500);  // past the close timer: nothing fires on the dead toast
}

TEST_F(Toast, ASecondShowSlidesAgainButKeepsTheCloseTimer) {
  shellSettings().toastShowMs = 1000;  // room for the pause below on a busy machine
  QPointer<CPopMsgDlg> toast = new CPopMsgDlg("x", "HqConnect");
  toast->showAnimation();
  QPointer<QTimer> timer = toast->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  // The pause outlasts the slide of 100 ms, so the second show starts from a toast at rest in its
  // corner.
  orvex::testing::settle(150);
  ASSERT_TRUE(timer) << "still showing";
  toast->showAnimation();
  EXPECT_EQ(toast->findChildren<QTimer*>(), QList<QTimer*>({timer.data()}));
  // After 150 ms about 850 of the 1000 ms are left. A timer started afresh would show nearly 1000
  // and break the limit of 900.
  EXPECT_LE(timer->remainingTime(), 1000 - 100);
  // No events run between the second show and this check, so the toast is still at the starting
  // point of its slide.
  EXPECT_EQ(toast->pos().y(), area().bottom()) << "slides in again";
  EXPECT_EQ(toast->findChildren<QPropertyAnimation*>().size(), 1);
  ASSERT_TRUE(waitUntil([&] { return toast.isNull(); }));
}

TEST_F(Toast, SeveralToastsShareTheCornerAndEachEndsOnItsOwn) {
  QList<QPointer<CPopMsgDlg>> toasts;
  for (int i = 0; i < 3; ++i) {
    toasts << new CPopMsgDlg(QString("notice %1").arg(i), "HqConnect");
    toasts.last()->showAnimation();
  }
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& t : toasts) {
      // A toast that is already gone, or whose slide no longer exists, counts as finished;
      // otherwise a slow machine could wait here for something that cannot come.
      QPropertyAnimation* slide = t ? animation(t, "pos") : nullptr;
      if (slide && slide->state() != QAbstractAnimation::Stopped) return false;
    }
    return true;
  }));
  const QPoint corner(area().right() - 265, area().bottom() - 183);
  for (const auto& t : toasts) {
    // The first toasts may have ended by now, so only those still alive are checked for the
    // position.
    if (t) {
      EXPECT_EQ(t->pos(), corner);
    }
  }
  ASSERT_TRUE(waitUntil(
      [&] { return std::all_of(toasts.begin(), toasts.end(), [](auto& t) { return t.isNull(); }); }));
}

TEST_F(Toast, PaintsBackgroundElidedTitleAndTheImageBelowIt) {
  const QString title = QStringLiteral("您的账号已在其他设备登录，当前会话已被服务器强制下线，请重新登录后再试");
  // This toast is never shown, so no timer ends it and the test deletes it itself.
  auto* toast = new CPopMsgDlg(title, "Warning");
  RecordingDevice device(toast->size());
  // With DrawChildren alone Qt does not paint the window background, so the full-size rectangle
  // looked for below must come from the toast's own painting.
  toast->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);

  bool filled = false;
  for (const auto& r : device.recordsOf(Kind::Rect))
    filled |= r.rect == QRectF(0, 0, 265, 183) &&
              r.brush.color() == CSkin::Instance()->GetColor("HqStatusDlgBg");
  EXPECT_TRUE(filled);

  const auto texts = device.recordsOf(Kind::Text);
  // A single text record means that the title was drawn in one line; 0x2026 is the ellipsis
  // character that replaces the cut end.
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].text.endsWith(QChar(0x2026))) << "elided, not wrapped";
  EXPECT_LT(texts[0].text.size(), title.size());
  EXPECT_LE(QFontMetricsF(texts[0].font).horizontalAdvance(texts[0].text), 265);
  EXPECT_EQ(texts[0].pen.color(), CSkin::Instance()->GetColor("HqStatusDlgTxt"));
  EXPECT_GE(texts[0].position.y(), 40);

  // The image centred in the band below y 75, sized by the connection image.
  const QSizeF size = CSkin::Instance()->GetBitmapSize("HqConnect");
  ASSERT_EQ(size, QSizeF(48, 48));
  QVector<QRectF> images;
  // The painter may have been moved before drawing, so each rectangle is mapped through its
  // recorded transform into the toast's coordinates.
  for (const auto& r : device.recordsOf(Kind::Image))
    images << r.transform.mapRect(r.rect);
  // Across, (265 - 48) / 2 = 108.5 is cut to 108. Down, the band of 183 - 75 = 108 leaves 60
  // around the image, so it starts at 75 + 30 = 105.
  EXPECT_TRUE(images.contains(QRectF(int((265 - 48) / 2.0), int((183 - 75 - 48) / 2.0 + 75), 48, 48)))
      << "images drawn: " << images.size();
  EXPECT_TRUE(images.contains(QRectF(240, 10, 16, 16))) << "the close button";
  delete toast;
}

TEST_F(Toast, ScreenshotsInBothSkins) {
  // QImage::save does not create missing folders, so the folder is made first.
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    auto* toast = new CPopMsgDlg(QStringLiteral("Level-2 行情服务器已断开"), "HqDisconnect");
    const QImage image = toast->grab().toImage();
    image.save(QString(SCREENSHOT_DIR) + "/toast_" + skin + ".png");
    EXPECT_EQ(image.pixelColor(5, 5), CSkin::Instance()->GetColor("HqStatusDlgBg")) << skin;
    // The image covers x 108 to 155 and y 105 to 152, so this point lies inside it, 24 pixels from
    // its left and 8 from its top. The same red is expected in both skins.
    EXPECT_EQ(image.pixelColor(132, 113).red(), 210) << "the badge below the text, " << skin;
    delete toast;

    QWidget group;
    group.resize(280, 30);
    for (int i = 0; i < 12; ++i) {
      auto* b = new CColorButton(&group);
      // Steps of 23 leave gaps of 3 pixels between the buttons; the twelfth starts at 257 and ends
      // before 277, inside the group's width of 280.
      b->setGeometry(4 + 23 * i, 5, 20, 20);
      b->setText(QString::number(i + 1));
      b->setShowText(true);
      b->setColor("TXT", "PanelClient", "PanelGroupBorder", "PanelGroupBack");
    }
    const QImage buttons = group.grab().toImage();
    buttons.save(QString(SCREENSHOT_DIR) + "/color_buttons_" + skin + ".png");
    // The point (15, 7) lies in the first button, two rows below its top edge, where the fill
    // colour is expected and not the border.
    EXPECT_EQ(buttons.pixelColor(5 + 10, 15 - 8), CSkin::Instance()->GetColor("PanelClient"))
        << skin;
  }
}

TEST_F(Toast, ShippedSkinsCarryTheKeysOfTheToastAndTheColourButton) {
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    for (const char* key : {"HqStatusDlgBg", "HqStatusDlgTxt", "TXT", "PanelClient",
                            "PanelGroupBorder", "PanelGroupBack"})
      EXPECT_TRUE(CSkin::Instance()->GetColor(key).isValid()) << skin << " " << key;
    // These sizes are the ones the geometry and painting tests count on: 16 for the close button
    // and 48 for each toast image. A skin with other sizes would shift the expected positions
    // there.
    EXPECT_EQ(CSkin::Instance()->GetBitmapSize("CloseBtn"), QSizeF(16, 16)) << skin;
    for (const char* image : {"HqConnect", "HqDisconnect", "Warning"})
      EXPECT_EQ(CSkin::Instance()->GetBitmapSize(image), QSizeF(48, 48)) << skin << " " << image;
  }
}
