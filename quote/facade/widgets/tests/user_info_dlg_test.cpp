// The user information dialog over a context, with and without a quote
// connection to loopback quote servers.
#include "quote/facade/widgets/user_info_dlg.h"

#include <QDir>
#include <QFile>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/tests/context_fixture.h"
#include "skin/skin_implement.h"
#include "testing/quote_server.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using Orvex::UserInfoDlg;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// Links the skin package but leaves creating the context to each test, because the server list is
// written before the context is initialized. The dialog's body is checked through the texts it
// paints into a recording device.
class UserInfo : public contexttest::ContextFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin"))); }

  // Each entry is a ready string of attributes, pasted unescaped into a Server element. An empty
  // list still writes the QServer element, just without children.
  void servers(const QList<QByteArray>& entries) {
    QByteArray xml = "<config><Soft name=\"行情测试\"/><QServer>";
    for (const QByteArray& e : entries)
      xml += "<Server " + e + "/>";
    writeApp("config/system.xml", xml + "</QServer></config>");
  }
  // The texts the dialog paints, with where and in what colour.
  static QVector<RecordingDevice::Record> texts(UserInfoDlg& dlg) {
    // Without DrawChildren the caption's own label is left out, so the records hold only what the
    // dialog itself paints: the heading and the server lines. Each call paints anew.
    RecordingDevice device(dlg.size());
    dlg.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return device.recordsOf(RecordingDevice::Kind::Text);
  }
  static QStringList lines(UserInfoDlg& dlg) {
    QStringList out;
    for (const auto& t : texts(dlg))
      out << t.text;
    return out;
  }
};

}  // namespace

TEST_F(UserInfo, FormAsDesigned) {
  servers({});
  ASSERT_TRUE(makeContext().Initialize(nullptr)) << qPrintable(context->errorMsg());
  UserInfoDlg dlg(*context, nullptr);
  EXPECT_EQ(dlg.objectName(), QString("UserInfoDlg"));
  EXPECT_EQ(dlg.size(), QSize(435, 148));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.caption->objectName(), QString("caption"));
  EXPECT_EQ(dlg.caption->minimumHeight(), 30);
  EXPECT_EQ(dlg.verticalLayout->spacing(), 6);
  EXPECT_EQ(dlg.verticalLayout->contentsMargins(), QMargins());
  ASSERT_NE(dlg.caption->closeButton(), nullptr) << "the default dialog flags give a close button";
  // The form clears the title and the constructor sets it afterwards, so this also shows that the
  // caption follows a later title change.
  EXPECT_EQ(dlg.caption->titleLabel()->text(), QString("行情主站已断开"));
}

// No configured server: only the heading; no link: disconnected.
TEST_F(UserInfo, WithoutServersOnlyTheHeading) {
  servers({});
  ASSERT_TRUE(makeContext().Initialize(nullptr));
  UserInfoDlg dlg(*context, nullptr);
  EXPECT_EQ(dlg.windowTitle(), QString("行情主站已断开"));
  const auto drawn = texts(dlg);
  ASSERT_EQ(drawn.size(), 1);
  EXPECT_EQ(drawn[0].text, QString("行情服务器地址:"));
  EXPECT_EQ(drawn[0].pen.color(), context->skin()->GetColor("TXT"));
  EXPECT_EQ(drawn[0].font.family(), context->skin()->GetFont("StatusBar", &dlg).family());
}

TEST_F(UserInfo, ListsTheServersWithoutAConnection) {
  servers({"name=\"主站一\" address=\"127.0.0.1\" port=\"7709\" type=\"1\"",
           "name=\"主站二\" address=\"127.0.0.2\" port=\"7711\" type=\"2\""});
  // A communicator exists here but is never connected, so neither server may be marked and the
  // title says disconnected.
  ASSERT_TRUE(makeContextWithCommunicator().Initialize(nullptr));
  UserInfoDlg dlg(*context, nullptr);
  EXPECT_EQ(dlg.windowTitle(), QString("行情主站已断开"));
  const auto drawn = texts(dlg);
  // The heading comes first, then one line for each server in configured order.
  ASSERT_EQ(drawn.size(), 3);
  // (Tabs reach the paint engine as spaces.)
  EXPECT_EQ(drawn[1].text, QString("1\t 主站一\t\t127.0.0.1\t\t7709").replace('\t', ' '));
  EXPECT_EQ(drawn[2].text, QString("2\t 主站二\t\t127.0.0.2\t\t7711").replace('\t', ' '));
  // 25 pixels apart, below the heading.
  EXPECT_NEAR(drawn[2].position.y() - drawn[1].position.y(), 25, 0.01);
  EXPECT_GT(drawn[1].position.y(), drawn[0].position.y());
  EXPECT_GE(drawn[1].position.x(), 30);
}

// Two servers that differ only in their push port: only the one equal in
// all six fields to the server in use is marked. The title stays as it was
// at construction while the marks follow the connection.
TEST_F(UserInfo, MarksTheServerInUse) {
  LoopbackQuoteServer server;
  server.answerMonitor(10, 1000, true);
  server.answerAuthorize("1", "ok");
  // Both entries lead to the same listening port, so the connection succeeds whichever of them is
  // chosen, and only the push port tells them apart.
  const QByteArray port = QByteArray::number(server.port());
  servers({"name=\"甲\" address=\"127.0.0.1\" port=\"" + port +
               "\" pushaddress=\"127.0.0.1\" pushport=\"9001\" type=\"1\"",
           "name=\"甲\" address=\"127.0.0.1\" port=\"" + port +
               "\" pushaddress=\"127.0.0.1\" pushport=\"9002\" type=\"1\""});
  Orvex::COrvexGlobal& ctx = makeContextWithCommunicator();
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  ASSERT_TRUE(ctx.Connect("user", 1));
  // The connection comes up asynchronously. The dialog must be built after that, because it takes
  // its title at construction.
  ASSERT_TRUE(waitUntil([&] { return ctx.communication().IsConnected(); }));

  UserInfoDlg dlg(ctx, nullptr);
  EXPECT_EQ(dlg.windowTitle(), QString("行情主站已连接"));
  const Orvex::QuoteServerInfo inUse = ctx.communication().GetConnectionInfo();
  const int marked = inUse.pushPort == 9001 ? 1 : 2;
  ASSERT_TRUE(inUse.pushPort == 9001 || inUse.pushPort == 9002) << inUse.pushPort;
  const QStringList shown = lines(dlg);
  ASSERT_EQ(shown.size(), 3);
  // Comparing the mark with n == marked checks both directions: the server in use has it and its
  // twin does not.
  for (int n = 1; n <= 2; ++n)
    EXPECT_EQ(shown[n].endsWith(QString("[已连接]")), n == marked) << shown[n].toStdString();

  ctx.Disconnect();
  // Wait for the link to be down, since the next paint asks the communicator again.
  ASSERT_TRUE(waitUntil([&] { return !ctx.communication().IsConnected(); }));
  EXPECT_FALSE(lines(dlg).join("").contains("[已连接]"));
  EXPECT_EQ(dlg.windowTitle(), QString("行情主站已连接")) << "the title is fixed at construction";
}

TEST_F(UserInfo, ScreenshotsInBothSkins) {
  servers({"name=\"主站一\" address=\"127.0.0.1\" port=\"7709\" type=\"1\"",
           "name=\"主站二\" address=\"127.0.0.2\" port=\"7711\" type=\"2\""});
  ASSERT_TRUE(makeContext().Initialize(nullptr));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* name : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(name));
    // A fresh dialog for each skin, so nothing set up under the previous one can reach the
    // picture.
    UserInfoDlg dlg(*context, nullptr);
    dlg.show();
    const QImage image = dlg.grab().toImage();
    image.save(QString(SCREENSHOT_DIR) + "/user_info_" + name + ".png");
    // The caption starts at the top edge and is at least 30 high, so a pixel at y 3 lies inside
    // it.
    EXPECT_EQ(image.pixelColor(200, 3), context->skin()->GetColor("PopupCaption")) << name;
  }
}
