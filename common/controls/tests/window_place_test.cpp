// Frameless windows on a desktop whose window manager reparents them
// (openbox): Qt's idea of their place follows the X server's once they are
// shown, so that a pop-up opens at its control, a child dialog is centred
// on its parent and a drag of the caption bar follows the pointer.
#include "common/controls/caption_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QVBoxLayout>

#include "common/dialogs/window_place.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"

using orvex::testing::VirtualDesktop;
using orvex::testing::waitUntil;

namespace {

constexpr int kWaitMs = orvex::testing::kEventMs;

QString text(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

// A pointer drag with the left button, through the X server.
bool xdrag(QPoint from, QPoint to) {
  QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                        QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
  for (int i = 1; i <= 6; ++i) {
    const QPoint at = from + (to - from) * i / 6;
    arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
              << QString::number(at.x()) << QString::number(at.y());
  }
  arguments << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup") << QStringLiteral("1");
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), arguments);
  return tool.waitForFinished(kWaitMs) && tool.exitCode() == 0;
}

// A frameless dialog of the frame with a caption bar and a combo box.
struct Dialog {
  explicit Dialog(QWidget* frame) : dialog(frame) {
    dialog.setWindowFlags(dialog.windowFlags() | Qt::FramelessWindowHint);
    dialog.setWindowTitle(QStringLiteral("placed"));
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(0, 0, 0, 0);
    bar = new CCaptionBar(&dialog);
    bar->setFixedHeight(30);
    column->addWidget(bar);
    combo = new QComboBox(&dialog);
    combo->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    column->addWidget(combo);
    column->addStretch();
    dialog.resize(400, 300);
  }
  QDialog dialog;
  CCaptionBar* bar = nullptr;
  QComboBox* combo = nullptr;
};

TEST(WindowPlaceDesktop, FramelessWindowsUnderAReparentingManagerChild) {
  if (!VirtualDesktop::inChild()) GTEST_SKIP() << "runs inside WindowPlaceDesktop.FramelessWindowsUnderAReparentingManager";
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
  QWidget frame(nullptr, Qt::Window | Qt::FramelessWindowHint);
  frame.setWindowTitle(QStringLiteral("frame"));
  frame.showMaximized();
  ASSERT_TRUE(waitUntil([&] { return frame.isActiveWindow(); }, kWaitMs)) << "the frame never came";

  Dialog d(&frame);
  d.dialog.show();
  // Once placed and shown, Qt's idea and the X server's agree, and the
  // dialog is not at the screen's corner, where Qt had it.
  const bool agreed = waitUntil(
      [&] {
        const QPoint real = windowSystemOrigin(&d.dialog);
        return d.dialog.isActiveWindow() && real != QPoint(0, 0) && d.dialog.mapToGlobal(QPoint(0, 0)) == real;
      },
      kWaitMs);
  const QPoint placed = windowSystemOrigin(&d.dialog);
  ASSERT_TRUE(agreed) << "Qt " << qPrintable(text(d.dialog.mapToGlobal(QPoint(0, 0)))) << ", X "
                      << qPrintable(text(placed));
  EXPECT_FALSE(syncWindowPlace(&d.dialog)) << "nothing left to correct";

  // The combo's list opens at the combo, inside the dialog.
  d.combo->showPopup();
  QWidget* list = d.combo->view()->window();
  ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }, kWaitMs));
  const QPoint at = windowSystemOrigin(list);
  const QRect dialogArea(placed, d.dialog.size());
  EXPECT_TRUE(dialogArea.contains(at)) << "list at " << qPrintable(text(at)) << ", dialog at " << qPrintable(text(placed));
  d.combo->hidePopup();

  // A child dialog is centred on this one.
  QDialog child(&d.dialog);
  child.setWindowFlags(child.windowFlags() | Qt::FramelessWindowHint);
  child.resize(200, 100);
  child.show();
  ASSERT_TRUE(waitUntil([&] { return child.isActiveWindow(); }, kWaitMs));
  const QPoint childAt = windowSystemOrigin(&child);
  EXPECT_TRUE(dialogArea.contains(QRect(childAt, child.size()).center()))
      << "child at " << qPrintable(text(childAt)) << ", dialog at " << qPrintable(text(placed));
  child.hide();
  ASSERT_TRUE(waitUntil([&] { return d.dialog.isActiveWindow(); }, kWaitMs));

  // A drag of the caption follows the pointer from where the window is.
  const QPoint grip = placed + QPoint(150, 15);
  ASSERT_TRUE(xdrag(grip, grip + QPoint(60, 40)));
  EXPECT_TRUE(waitUntil([&] { return windowSystemOrigin(&d.dialog) == placed + QPoint(60, 40); }, kWaitMs))
      << "at " << qPrintable(text(windowSystemOrigin(&d.dialog))) << ", expected "
      << qPrintable(text(placed + QPoint(60, 40)));
  EXPECT_EQ(d.dialog.mapToGlobal(QPoint(0, 0)), windowSystemOrigin(&d.dialog));
}

TEST(WindowPlaceDesktop, FramelessWindowsUnderAReparentingManager) {
  const VirtualDesktop desktop(VirtualDesktop::WindowManager::Openbox);
  if (!desktop.isReady()) GTEST_SKIP() << desktop.error().toStdString();
  VirtualDesktop::ChildRun run;
  run.test = QStringLiteral("WindowPlaceDesktop.FramelessWindowsUnderAReparentingManagerChild");
  desktop.runChild(run);
}

// Off X11 (the offscreen platform of the other tests) Qt's idea is all
// there is: nothing to correct.
TEST(WindowPlace, OffX11QtsIdeaIsTheAnswer) {
  if (VirtualDesktop::inChild()) GTEST_SKIP();
  QDialog dialog;
  dialog.move(123, 45);
  dialog.show();
  EXPECT_EQ(windowSystemOrigin(&dialog), dialog.mapToGlobal(QPoint(0, 0)));
  EXPECT_FALSE(syncWindowPlace(&dialog));
  EXPECT_FALSE(syncWindowPlace(nullptr));
  followWindowPlace(&dialog);
  followWindowPlace(&dialog);
  int watchers = 0;
  for (QObject* child : dialog.children())
    if (child->objectName() == QLatin1String("windowPlaceWatcher")) ++watchers;
  EXPECT_EQ(watchers, 1) << "one watcher however often it is asked";
}

}  // namespace
