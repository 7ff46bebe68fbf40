// GoogleTest main with a Qt application object on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "common/platform/qt_thread_ends.h"
#include "testing/app_hooks.h"

int main(int argc, char** argv) {
  orvex::platform::awaitQtThreadsAtExit();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  orvex::testing::runBeforeApplicationHooks();
#ifdef ORVEX_TEST_CORE_APP
  QCoreApplication app(argc, argv);
#else
  QApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
