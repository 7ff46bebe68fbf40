// The caption bar built from window flags: buttons, state, close, drag.
#include "common/controls/caption_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "common/dialogs/image_button.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using orvex::testing::waitUntil;

TEST(CaptionBar, ButtonsFollowTheWindowFlags) {
  const struct {
    // Without CustomizeWindowHint Qt fills in the usual title and button hints itself, which is
    // why plain Qt::Window expects everything and the bare customised window nothing.
    Qt::WindowFlags flags;
    bool logo, title, min, max, close;
  } cases[] = {
      {Qt::Window, true, true, true, true, true},
      {Qt::Window | Qt::CustomizeWindowHint, false, false, false, false, false},
      // Qt adds the system menu to a customised window with a button.
      {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, true,
       true, false, false, true},
  };
  for (const auto& c : cases) {
    QWidget w(nullptr, c.flags);
    // The bar is a child on the stack, so it must be declared after its window: it is then
    // destroyed first and detaches itself. In the other order the window would try to delete a
    // stack object.
    CCaptionBar bar(&w);
    EXPECT_EQ(bar.logoButton() != nullptr, c.logo);
    EXPECT_EQ(bar.titleLabel() != nullptr, c.title);
    EXPECT_EQ(bar.minimizeButton() != nullptr, c.min);
    EXPECT_EQ(bar.maximizeButton() != nullptr, c.max);
    EXPECT_EQ(bar.closeButton() != nullptr, c.close);
    EXPECT_EQ(bar.backgroundKey(), "FrameCaption");
  }
  // A dialog's default flags carry no minimise or maximise button, and its caption uses the popup
  // colour key instead of the frame one.
  QDialog dialog;
  CCaptionBar bar(&dialog);
  EXPECT_TRUE(bar.logoButton() && bar.titleLabel() && bar.closeButton());
  EXPECT_FALSE(bar.minimizeButton() || bar.maximizeButton());
  EXPECT_EQ(bar.backgroundKey(), "PopupCaption");
  EXPECT_EQ(bar.closeButton()->toolTip(), "关闭");
}

// In a dialog with a field and an OK button, Return in the field presses
// OK: no button of the caption is the dialog's default.
TEST(CaptionBar, ItsButtonsAreNeverTheDialogsDefault) {
  // The flags ask for all four caption buttons, since the loop below fails on a null one.
  QDialog dialog(nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
  // Made in the order of the group dialog's form: the caption's buttons
  // follow the field in the focus chain, where a dialog looks for its
  // default, before OK.
  auto* layout = new QVBoxLayout(&dialog);
  auto* ok = new QPushButton("OK", &dialog);
  auto* field = new QLineEdit(&dialog);
  auto* bar = new CCaptionBar(&dialog);
  layout->addWidget(bar);
  layout->addWidget(field);
  layout->addWidget(ok);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  for (CImageButton* b : {bar->logoButton(), bar->minimizeButton(), bar->maximizeButton(), bar->closeButton()}) {
    ASSERT_NE(b, nullptr);
    // A push button inside a dialog is autoDefault unless told otherwise, and Return in a field
    // presses such a button. Left on, Return could close or minimise the dialog instead of
    // pressing OK.
    EXPECT_FALSE(b->autoDefault()) << qPrintable(b->toolTip());
  }
  field->setFocus();
  // The zero timer fires inside the event loop that exec() starts below; a key sent now would
  // arrive before the dialog runs.
  QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
  // Ends the dialog if Return did nothing, so a failure gives -1 instead of hanging the test run.
  QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(-1); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(CaptionBar, BareWindowIgnoresTitleAndIcon) {
  QWidget w(nullptr, Qt::Window | Qt::CustomizeWindowHint);
  CCaptionBar bar(&w);
  bar.setTitle("x");
  bar.setTitleEnabled(false);
  bar.setIconEnabled(false);
  // The setters must cope with the missing label and logo, and must not create them late.
  EXPECT_EQ(bar.findChildren<QWidget*>().size(), 0);
}

TEST(CaptionBar, TitleFollowsTheWindow) {
  QWidget w;
  w.setWindowTitle("first");
  CCaptionBar bar(&w);
  EXPECT_EQ(bar.titleLabel()->text(), "first");
  // Set after the bar was built, so the label has to pick up the change and not just copy the
  // title once.
  w.setWindowTitle(QStringLiteral("委托"));
  EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("委托"));
}

TEST(CaptionBar, CloseRejectsAModalDialog) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* bar = new CCaptionBar(&dialog);
  layout->addWidget(bar);
  // The click has to come from inside exec(), which blocks until the dialog is finished.
  QTimer::singleShot(0, bar, [bar] { bar->closeButton()->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);

  QDialog modeless;
  CCaptionBar other(&modeless);
  modeless.show();
  // A modeless dialog has no exec() result to check, so being hidden is what counts here.
  other.closeButton()->click();
  EXPECT_FALSE(modeless.isVisible());
}

TEST(CaptionBar, MaximiseButtonFollowsTheWindowState) {
  QWidget w;
  CCaptionBar bar(&w);
  w.show();
  CImageButton* max = bar.maximizeButton();
  ASSERT_NE(max, nullptr);
  // The tooltip names what a click will do, not the present state, so it changes to the restore
  // text once the window is maximised.
  EXPECT_EQ(max->toolTip(), "最大化");
  EXPECT_EQ(max->currentLook().image, "win_normal");
  max->click();
  // The window system may apply a state change later, so the test waits for it before looking at
  // the button.
  ASSERT_TRUE(waitUntil([&] { return w.isMaximized(); }));
  EXPECT_EQ(max->toolTip(), "还原");
  EXPECT_EQ(max->currentLook().image, "win_renew");
  // Restoring the window directly shows that the button follows the window's state and does not
  // count its own clicks.
  w.showNormal();  // not through the button
  ASSERT_TRUE(waitUntil([&] { return !w.isMaximized(); }));
  EXPECT_EQ(max->toolTip(), "最大化");
  EXPECT_EQ(max->currentLook().image, "win_normal");
}

TEST(CaptionBar, DragsANormalWindowOnly) {
  QWidget w;
  w.resize(300, 200);
  w.move(100, 100);
  CCaptionBar bar(&w);
  bar.setGeometry(0, 0, 300, 30);
  w.show();
  // Sends straight to the bar with matching local and global positions. A release reports no
  // button held, as Qt does for a real one.
  auto send = [&bar](QEvent::Type type, QPoint global) {
    QMouseEvent e(type, bar.mapFromGlobal(global), global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &e);
  };
  send(QEvent::MouseButtonPress, {100, 100});
  EXPECT_FALSE(bar.captionPressed()) << "offset (0,0) is no press";
  send(QEvent::MouseButtonPress, {150, 110});
  EXPECT_TRUE(bar.captionPressed());
  // The pointer moves by (100, 50) from the press at (150, 110), so the window goes from (100,
  // 100) to (200, 150).
  send(QEvent::MouseMove, {250, 160});
  EXPECT_EQ(w.pos(), QPoint(200, 150));
  send(QEvent::MouseButtonRelease, {250, 160});
  EXPECT_FALSE(bar.captionPressed());

  w.showMaximized();
  ASSERT_TRUE(waitUntil([&] { return w.isMaximized(); }));
  // Read back, not assumed, because the platform decides where a maximised window sits. The drag
  // of (100, 100) below must leave it there.
  const QPoint maxPos = w.pos();
  send(QEvent::MouseButtonPress, maxPos + QPoint(40, 10));
  send(QEvent::MouseMove, maxPos + QPoint(140, 110));
  EXPECT_EQ(w.pos(), maxPos);
}

TEST(CaptionBar, CaptionWidgetsAreAddedOnce) {
  QWidget w;
  CCaptionBar bar(&w);
  QWidget outside;
  auto* extra = new QLabel("x", &outside);
  bar.addCaptionWidget(extra);
  bar.addCaptionWidget(extra);
  auto* own = new QLabel("own", &bar);
  bar.addCaptionWidget(own);
  int found = 0;
  // Walks itemAt until it returns null, leaving the number of layout entries in found; the body is
  // empty on purpose.
  for (QLayoutItem* item = nullptr; (item = bar.layout()->itemAt(found)) != nullptr; ++found) {
  }
  // logo, title, caption area, min, max, close
  EXPECT_EQ(found, 6);
  auto* area = qobject_cast<QHBoxLayout*>(bar.layout()->itemAt(2)->layout());
  ASSERT_NE(area, nullptr);
  // Of three calls one entry results: the second call for extra is ignored, and own is skipped
  // because it is already a child of the bar.
  EXPECT_EQ(area->count(), 1);
  EXPECT_EQ(area->itemAt(0)->widget(), extra);
}

TEST(CaptionBar, PaintsTheKeyOfTheCurrentWindowType) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin("light"));
  // Gives the brush colour of the first rectangle painted, or an invalid colour when there is
  // none, which the last check relies on. The empty render flags leave children out, so the
  // rectangle is the bar's own.
  auto fill = [](CCaptionBar& bar) {
    orvex::testing::RecordingDevice device(bar.size());
    bar.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto rects = device.recordsOf(orvex::testing::RecordingDevice::Kind::Rect);
    return rects.isEmpty() ? QColor() : rects[0].brush.color();
  };
  QDialog dialog;
  CCaptionBar popup(&dialog);
  popup.resize(200, 30);
  EXPECT_EQ(fill(popup), OrvexSkin::CSkin::Instance()->GetColor("PopupCaption"));
  QWidget frame;
  CCaptionBar main(&frame);
  main.resize(200, 30);
  EXPECT_EQ(fill(main), OrvexSkin::CSkin::Instance()->GetColor("FrameCaption"));
  main.setFrameEnabled(false);
  EXPECT_FALSE(fill(main).isValid()) << "no frame, no fill";
}

TEST(CaptionBar, DoubleClickTogglesMaximised) {
  QWidget w;
  CCaptionBar bar(&w);
  bar.setGeometry(0, 0, 200, 30);
  w.show();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(50, 10), bar.mapToGlobal(QPoint(50, 10)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &dbl);
  ASSERT_TRUE(waitUntil([&] { return w.isMaximized(); }));
  // Sent while the window is maximised, so a wrong toggle would show as a restored window.
  QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(50, 10), bar.mapToGlobal(QPoint(50, 10)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &right);
  // Nothing should happen, so there is no condition to wait for; the pause gives a late state
  // change time to appear.
  orvex::testing::settle(50);
  EXPECT_TRUE(w.isMaximized()) << "only the left button toggles";
}
