// The order form's hint strip: icons, size, the displayed message, the
// fade and the frame painted over the skin's caption colour.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>

#include "skin/skin.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"
#include "trade/credit/orders/message_tooltip.h"

namespace {

using orvex::testing::RecordingDevice;

// Tells the icon apart by elimination, as the label that is not the message label. This holds
// while the strip has just these two labels; with no other label it returns null.
QLabel* iconLabel(CMessageToolTip& tip) {
  for (QLabel* label : tip.findChildren<QLabel*>())
    if (label != tip.messageLabel()) return label;
  return nullptr;
}

TEST(CMessageToolTip, KindIconsSizeAndText) {
  // Kinds 0, 1 and 2 have icons of their own. Any other number tried, here 7 and -1, falls back to
  // the hint icon.
  struct Kind {
    int kind;
    const char* icon;
  } const kinds[] = {{0, "toast_succeed"}, {1, "toast_error"}, {2, "toast_warn"}, {7, "toast_hint"}, {-1, "toast_hint"}};
  QWidget parent;
  parent.resize(245, 400);
  for (const Kind& k : kinds) {
    CMessageToolTip tip(k.kind, "a{b\nc", &parent);
    QLabel* icon = iconLabel(tip);
    ASSERT_TRUE(icon);
    const QString path = QString(":/images/images/%1.png").arg(k.icon);
    EXPECT_EQ(icon->styleSheet(), QString("border-image:url(%1);").arg(path)) << k.kind;
    EXPECT_FALSE(QPixmap(path).isNull()) << "the plug-in holds " << k.icon;
    EXPECT_EQ(icon->geometry(), QRect(0, 5, 16, 16));
    EXPECT_EQ(tip.size(), QSize(205, 35)) << "the parent's width less 40";
    // The message takes what the 16 pixel icon leaves: 245 - 40 = 205 for the strip, 205 - 16 =
    // 189 for the text, which starts at x = 16.
    EXPECT_EQ(tip.messageLabel()->width(), 189);
    EXPECT_EQ(tip.messageLabel()->pos(), QPoint(16, 0));
    EXPECT_TRUE(tip.messageLabel()->wordWrap());
    EXPECT_EQ(tip.messageLabel()->text(), "a{b\nc") << "the first text is taken as given";
  }
  CMessageToolTip tip(1, "", &parent);
  parent.resize(500, 400);
  EXPECT_EQ(tip.width(), 205) << "fixed at construction";
  // SetMessageLabel keeps what stands between the braces and drops line breaks. "a{b\nc" has no
  // closing brace, so everything after the opening one stays: "bc". Text without braces is kept
  // whole, and an empty pair gives an empty message.
  struct Message {
    const char *given, *shown;
  } const messages[] = {{"a{b\nc", "bc"}, {"[-1]{价格超出范围}[2]", "价格超出范围"}, {"请求\n超时", "请求超时"},
                        {"{}", ""}};
  for (const Message& m : messages) {
    tip.SetMessageLabel(m.given);
    EXPECT_EQ(tip.messageLabel()->text(), m.shown) << m.given;
  }
}

TEST(CMessageToolTip, StaysOpaqueThenFadesAndHides) {
  QWidget parent;
  parent.resize(245, 300);
  CMessageToolTip tip(1, "x", &parent);
  parent.show();
  tip.show();
  tip.SetAutoHide();
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tip.graphicsEffect());
  ASSERT_TRUE(effect);
  auto* fade = tip.findChild<QPropertyAnimation*>();
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->duration(), 2500);
  // Moves the animation's clock by hand instead of waiting. The strip is opaque for the first 1.5
  // s, so at 1.4 s it must not have begun to fade.
  fade->setCurrentTime(1400);
  EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);
  EXPECT_TRUE(tip.isVisible());
  // Half a second into the fade that runs from 1.5 s to 2.5 s, so the opacity is halfway from 1 to
  // 0.
  fade->setCurrentTime(2000);
  EXPECT_NEAR(effect->opacity(), 0.5, 1e-6) << "linear over the last second";
  fade->setCurrentTime(2500);
  EXPECT_FALSE(tip.isVisible()) << "hidden at 2.5 s";
  // The animation deletes itself; a second call replaces the effect.
  QTRY_VERIFY_WITH_TIMEOUT(tip.findChild<QPropertyAnimation*>() == nullptr, orvex::testing::kEventMs);
  tip.show();
  tip.SetAutoHide();
  EXPECT_NE(tip.graphicsEffect(), nullptr);
  EXPECT_EQ(tip.findChildren<QPropertyAnimation*>().size(), 1);
  // The second run plays in real time and proves that the strip hides without a push.
  QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), orvex::testing::kEventMs);
}

// The fill colour the strip paints, and its dashed frame.
QColor paintedFill(CMessageToolTip& tip, QPen* frame) {
  RecordingDevice device(tip.size());
  tip.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  QColor fill;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect)) {
    // The background is the first filled rectangle of the full size. The frame is one pixel
    // smaller each way, so that a one pixel line stays inside the strip, and that tells the two
    // apart.
    if (r.rect == QRectF(0, 0, tip.width(), tip.height()) && r.brush.style() != Qt::NoBrush && !fill.isValid())
      fill = r.brush.color();
    if (r.rect == QRectF(0, 0, tip.width() - 1, tip.height() - 1)) *frame = r.pen;
  }
  return fill;
}

TEST(CMessageToolTip, PaintsTheCaptionColourOfItsWindow) {
  auto* skin = OrvexSkin::CSkin::Instance();
  ASSERT_TRUE(skin->Load(ORVEX_BIN_DIR "/skin"));
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(skin->ChangeSkin(name));
    QWidget frame;
    frame.resize(245, 200);
    CMessageToolTip plain(1, "x", &frame);
    QPen pen;
    EXPECT_EQ(paintedFill(plain, &pen), skin->GetColor("FrameCaption")) << name;
    EXPECT_EQ(pen.style(), Qt::DashLine);
    EXPECT_EQ(pen.color(), QColor(172, 172, 172, 255));

    // The same strip in a window-modal dialog has to take the popup's caption colour instead of
    // the frame's.
    QDialog dialog;
    dialog.resize(245, 200);
    dialog.setWindowModality(Qt::WindowModal);
    CMessageToolTip modal(1, "x", &dialog);
    EXPECT_EQ(paintedFill(modal, &pen), skin->GetColor("PopupCaption")) << name;
  }
  // If both keys gave one colour, the checks above would pass even with the keys mixed up.
  EXPECT_NE(skin->GetColor("FrameCaption"), skin->GetColor("PopupCaption"))
      << "the two keys tell apart in the last skin";
}

}  // namespace
