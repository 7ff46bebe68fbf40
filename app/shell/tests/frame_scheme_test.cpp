// Screen schemes: the coalesced save of every frame's views, the frame
// scheme written from the view list and restored from it, named schemes
// rebuilding the frames, and a further frame on a second screen (under a
// two-screen Xvfb started by the test).
#include <gtest/gtest.h>

#include <QDesktopWidget>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStackedWidget>
#include <QWindow>

#include "app/shell/main_frame_client.h"
#include "app/shell/tests/frame_fixture.h"
#include "app/views/frame_view_list.h"
#include "app/views/layout_view.h"
#include "app/views/tests/view_fixture.h"
#include "testing/bus_observer.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"

using orvex::testing::BusObserver;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

const QByteArray kAddr =
    R"(<config><menu title="root"/><web><url title="研报" web="https://news.test/b" open="0"/>
<url title="F10" web="https://f10.test/"/></web><rights/><special/></config>)";

QJsonObject view(int type, int param1 = 0) {
  return {{"class", "CLayoutView"},
          {"cmd", QJsonObject{{"type", type}, {"param1", param1}, {"param2", 0},
                              {"param3", 0}, {"param4", 0}}}};
}
QJsonObject frameScheme(const QJsonArray& views, int current) {
  return {{"views", views}, {"current", current}, {"screen", 0}};
}
QStringList classes(const QJsonObject& scheme) {
  QStringList out;
  for (const QJsonValue& v : scheme.value("views").toArray())
    out << v.toObject().value("class").toString();
  return out;
}

// Frames over their real view containers, the shipped layout and the
// recording content factory.
class Schemes : public frametest::FrameFixture {
 protected:
  void SetUp() override {
    writeApp("config/addr.xml", kAddr);
    QFile::remove(folders.appFile("config/layout.xml"));
    ASSERT_TRUE(
        QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
    FrameFixture::SetUp();
    setFrameViewsFactory({});
    setFrameContentFactory(&content);
    schemeFile = g_config->userConfigPath().filePath("scheme.json");
    QDir().mkpath(g_config->userConfigPath().absolutePath());
  }
  void TearDown() override {
    CMainFrame::closeAllSubFrames();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setFrameContentFactory(nullptr);
    FrameFixture::TearDown();
  }
  void writeSchemes(const QJsonObject& file) {
    QFile out(schemeFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(file).toJson());
  }
  QJsonObject readSchemes() const {
    QFile in(schemeFile);
    return in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll()).object()
                                        : QJsonObject();
  }
  static QWidget* front(CMainFrame& frame) {
    return frame.client()->centralWidget->currentWidget();
  }
  static int typeOf(QWidget* widget) {
    auto* v = qobject_cast<CLayoutView*>(widget);
    return v ? v->type() : -1;
  }

  orvex::views::tests::FakeContent content;
  QString schemeFile;
};

}  // namespace

// Ten changes within a second write scheme.json once, one second after
// the last of them.
TEST_F(Schemes, TenPanelChangesWithinASecondWriteOnceAfterTheLast) {
  CMainFrame frame(*facade, nullptr);
  // At start the default scheme is shown under "默认" and saved.
  ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(schemeFile); }));
  EXPECT_EQ(CMainFrame::m_sSchemeName, "默认");
  const QJsonObject stored = readSchemes();
  EXPECT_EQ(stored.value("current").toString(), "默认");
  const QJsonArray frames = stored.value("默认").toObject().value("frames").toArray();
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(classes(frames[0].toObject()), QStringList({"CLayoutView"}));

  ASSERT_TRUE(QFile::remove(schemeFile));
  BusObserver sender(QCoreApplication::applicationDirPath());
  QElapsedTimer sinceLast;
  QElapsedTimer burst;
  burst.start();
  for (int i = 0; i < 10; ++i) {
    sender.endpoint().sendMessage(frame.screenGroup(), "PanelChanged", "{}");
    sinceLast.start();
    settle(80);
    if (sinceLast.elapsed() > 900)
      GTEST_SKIP() << "the machine is too busy to send ten messages within a second";
    ASSERT_FALSE(QFileInfo::exists(schemeFile)) << "written during the burst, message " << i;
  }
  EXPECT_LT(burst.elapsed(), 1500);
  ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(schemeFile); }));
  const qint64 delay = sinceLast.elapsed();
  EXPECT_GE(delay, 940) << "a coarse timer may fire up to 5% early";
  EXPECT_LE(delay, 3000);
  ASSERT_TRUE(QFile::remove(schemeFile));
  settle(1300);
  EXPECT_FALSE(QFileInfo::exists(schemeFile)) << "written twice";
}

TEST_F(Schemes, NothingIsSavedWhileSavingIsOff) {
  shellSettings().schemeSaveDelayMs = 50;
  CMainFrame frame(*facade, nullptr);
  ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(schemeFile); }));
  ASSERT_TRUE(QFile::remove(schemeFile));
  CMainFrame::SetCurrentSchemeSaved(false);
  CMainFrame::SaveCurrentScheme();
  ASSERT_TRUE(frame.executeCommand("cmd:2,502", ""));
  settle(300);
  EXPECT_FALSE(QFileInfo::exists(schemeFile));
  // A save pending when saving goes off is dropped as well.
  CMainFrame::SetCurrentSchemeSaved(true);
  CMainFrame::SaveCurrentScheme();
  CMainFrame::SetCurrentSchemeSaved(false);
  settle(300);
  EXPECT_FALSE(QFileInfo::exists(schemeFile));
  CMainFrame::SetCurrentSchemeSaved(true);
  CMainFrame::SaveCurrentScheme();
  EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(schemeFile); }));
}

// "current" is the front view's place among the written views: a plain
// web view in the stack before it is not counted.
TEST_F(Schemes, CurrentCountsOnlyTheWrittenViews) {
  writeApp("config/default_scheme.json", R"({"current":0,"views":[]})");
  CMainFrame frame(*facade, nullptr);
  ASSERT_TRUE(frame.executeCommand("web", "研报"));        // plain web view: not written
  ASSERT_TRUE(frame.executeCommand("cmd:1,9002,14,1", ""));  // quote list
  ASSERT_TRUE(frame.executeCommand("cmd:2,502", ""));        // stock view
  ASSERT_TRUE(frame.executeCommand("cmd:6", ""));            // company information
  ASSERT_TRUE(frame.executeCommand("custom", ""));           // user pages
  ASSERT_TRUE(frame.executeCommand("cmd:2,502", ""));        // stock view in front again
  ASSERT_EQ(frame.client()->centralWidget->count(), 5);
  ASSERT_EQ(frame.client()->centralWidget->currentIndex(), 2);

  const QJsonObject scheme = frame.frameScheme();
  EXPECT_EQ(classes(scheme), QStringList({"CLayoutView", "CLayoutView", "CWebEngineWidget",
                                          "CLayoutEditView"}));
  EXPECT_EQ(scheme.value("current").toInt(), 1);
  EXPECT_EQ(scheme.value("screen").toInt(), 0);

  // Another frame shown the scheme has the stock view in front.
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  second.setFrameScheme(scheme);
  EXPECT_EQ(typeOf(front(second)), 2);
  EXPECT_EQ(second.viewList()->size(), 4);
  // Restored behind the others, the current view is now the last one.
  EXPECT_EQ(classes(second.frameScheme()), QStringList({"CLayoutView", "CWebEngineWidget",
                                                        "CLayoutEditView", "CLayoutView"}));
  EXPECT_EQ(second.frameScheme().value("current").toInt(), 3);
}

// Entries are restored in order behind the current one, which comes last
// and in front; unknown classes are skipped; a "current" out of range or
// missing picks the last entry.
TEST_F(Schemes, FrameSchemeRestoresTheCurrentEntryLast) {
  setFrameViewsFactory([this](CMainFrame& frame) {
    return std::make_unique<frametest::RecordingViews>(frame, viewCalls, viewTypes);
  });
  CMainFrame frame(*facade, QGuiApplication::primaryScreen());
  const QJsonArray views{view(1), QJsonObject{{"class", "CLayoutEditWidget"}, {"label", "页"}},
                         QJsonObject{{"class", "Unknown"}},
                         QJsonObject{{"class", "CLayoutEditView"}},
                         QJsonObject{{"class", "CWebEngineWidget"}}};
  struct Case {
    QJsonValue current;
    QStringList calls;
  } cases[] = {
      {1, {"closeAll", "loadView 0", "switchToCustomView 0", "switchToF10 0", "loadEditWidget 1"}},
      {-1, {"closeAll", "loadView 0", "loadEditWidget 0", "switchToCustomView 0", "switchToF10 1"}},
      {9, {"closeAll", "loadView 0", "loadEditWidget 0", "switchToCustomView 0", "switchToF10 1"}},
      {QJsonValue(), {"closeAll", "loadView 0", "loadEditWidget 0", "switchToCustomView 0",
                      "switchToF10 1"}},
  };
  for (const Case& c : cases) {
    viewCalls.clear();
    QJsonObject scheme{{"views", views}};
    if (!c.current.isNull())
      scheme.insert("current", c.current);
    frame.setFrameScheme(scheme);
    EXPECT_EQ(viewCalls, c.calls) << c.current.toInt();
  }
  viewCalls.clear();
  frame.setFrameScheme(frameScheme({}, 0));
  EXPECT_EQ(viewCalls, QStringList({"closeAll"}));
}

TEST_F(Schemes, NamedSchemesRebuildTheFrames) {
  const QJsonObject two{{"name", "两屏"},
                        {"frames", QJsonArray{frameScheme({view(2, 502)}, 0),
                                              frameScheme({view(1, 9002), view(2, 503)}, 0)}}};
  const QJsonObject one{{"name", "一屏"},
                        {"frames", QJsonArray{frameScheme({view(1, 9002)}, 0)}}};
  writeSchemes({{"names", QJsonArray{"两屏", "一屏"}}, {"current", "两屏"}, {"两屏", two},
                {"一屏", one}});
  shellSettings().subFrameMaximizeMs = 20;

  CMainFrame frame(*facade, nullptr);
  EXPECT_EQ(CMainFrame::m_sSchemeName, "两屏");
  ASSERT_EQ(CMainFrame::GetAllFrames().size(), 2);
  QPointer<CMainFrame> second = CMainFrame::GetAllFrames().at(1);
  EXPECT_EQ(typeOf(front(frame)), 2);
  EXPECT_EQ(typeOf(front(*second)), 1) << "the first entry is current";
  EXPECT_EQ(second->viewList()->size(), 2);
  EXPECT_TRUE(second->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_TRUE(second->windowTitle().endsWith("[副屏]"));
  EXPECT_TRUE(waitUntil([&] { return second->isMaximized(); }));

  // A missing scheme changes nothing.
  EXPECT_FALSE(frame.LoadScheme("没有"));
  EXPECT_EQ(CMainFrame::GetAllFrames().size(), 2);
  EXPECT_EQ(CMainFrame::m_sSchemeName, "两屏");

  // One frame scheme: the later frame closes, the first is reused.
  EXPECT_TRUE(frame.LoadScheme("一屏"));
  EXPECT_EQ(CMainFrame::GetAllFrames(), QVector<CMainFrame*>({&frame}));
  EXPECT_EQ(typeOf(front(frame)), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(waitUntil([&] { return readSchemes().value("current").toString() == "一屏"; }));
  EXPECT_EQ(readSchemes().value("names").toArray().size(), 2);
}

// Closing the first frame switches saving off before the others go.
TEST_F(Schemes, ClosingTheFirstFrameStopsSavingAndClosesTheOthers) {
  CMainFrame frame(*facade, nullptr);
  QPointer<CMainFrame> second = frame.createFrame(frameScheme({view(1, 9002)}, 0),
                                                  QGuiApplication::primaryScreen());
  ASSERT_EQ(CMainFrame::GetAllFrames().size(), 2);
  CMainFrame::m_bDirectQuit = true;
  EXPECT_TRUE(frame.close());
  EXPECT_FALSE(CMainFrame::m_bSaveScheme);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  CMainFrame::m_bDirectQuit = false;
}

// Run in a child process on a two-screen X server: a scheme with two frame
// schemes opens the second frame on the screen the first does not use.
TEST_F(Schemes, TwoScreenChild) {
  if (!orvex::testing::VirtualDesktop::inChild())
    GTEST_SKIP() << "runs inside TwoScreens.SecondFrameOpensOnTheFreeScreen";
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  QScreen* other = QGuiApplication::screens().at(1);
  ASSERT_NE(other, QGuiApplication::primaryScreen());
  const QJsonObject scheme{{"name", "双屏"},
                           {"frames", QJsonArray{frameScheme({view(2, 502)}, 0),
                                                 frameScheme({view(1, 9002)}, 0)}}};
  writeSchemes({{"names", QJsonArray{"双屏"}}, {"current", "双屏"}, {"双屏", scheme}});

  CMainFrame frame(*facade, nullptr);
  ASSERT_EQ(CMainFrame::GetAllFrames().size(), 2);
  CMainFrame* second = CMainFrame::GetAllFrames().at(1);
  EXPECT_EQ(second->screen(), other);
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(other->geometry().contains(second->geometry().center()) ||
              second->windowHandle()->screen() == other);
  EXPECT_EQ(typeOf(front(*second)), 1);
  EXPECT_EQ(second->frameScheme().value("screen").toInt(), 1);
  EXPECT_TRUE(waitUntil([&] { return second->isMaximized(); }));
}

TEST(TwoScreens, SecondFrameOpensOnTheFreeScreen) {
  const orvex::testing::VirtualDesktop desktop(orvex::testing::VirtualDesktop::WindowManager::None,
                                               QSize(1280, 1024), {QSize(1600, 1000)});
  if (!desktop.isReady())
    GTEST_SKIP() << desktop.error().toStdString();
  orvex::testing::VirtualDesktop::ChildRun run;
  run.test = QStringLiteral("Schemes.TwoScreenChild");
  run.workingDirectory = QDir::tempPath();
  desktop.runChild(run);
}
