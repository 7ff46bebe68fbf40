#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUdpSocket>

#include "common/platform/apphome.h"
#include "testing/log_capture.h"
#include "testing/loopback.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"

#include <QElapsedTimer>

using namespace orvex::testing;

TEST(TempFolders, PointsHomeAndAppIntoFreshFoldersAndRestores) {
  const QString before = orvex::platform::applicationHomePath();
  QString home;
  {
    TempFolders folders;
    home = folders.home();
    EXPECT_EQ(orvex::platform::applicationHomePath(), home);
    EXPECT_EQ(orvex::platform::applicationDirPath(), folders.app());
    EXPECT_TRUE(QFileInfo(home).isDir());
  }
  EXPECT_FALSE(QFileInfo(home).exists());
  EXPECT_EQ(orvex::platform::applicationHomePath(), before);
}

TEST(Wait, ReturnsAsSoonAsTrueAndFalseAfterBound) {
  int polls = 0;
  EXPECT_TRUE(waitUntil([&] { return ++polls == 3; }, 1000));
  EXPECT_EQ(polls, 3);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(waitUntil([] { return false; }, 50));
  EXPECT_GE(t.elapsed(), 50);
  EXPECT_LT(t.elapsed(), 2000);
}

TEST(LogCapture, RecordsLinesOfEveryLevel) {
  LogCapture log;
  qDebug() << "alpha" << 1;
  qWarning("beta %d", 2);
  EXPECT_TRUE(log.contains(QtDebugMsg, "alpha"));
  EXPECT_TRUE(log.contains(QtWarningMsg, "beta 2"));
  EXPECT_FALSE(log.contains(QtCriticalMsg, "beta"));
  EXPECT_EQ(log.count("a"), 2);
}

TEST(Loopback, TcpServerRecordsAndAnswers) {
  LoopbackTcpServer server([](const QByteArray& in) { return in.toUpper(); });
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(client.waitForConnected(5000));
  client.write("ping");
  ASSERT_TRUE(waitUntil([&] { return client.bytesAvailable() >= 4; }));
  EXPECT_EQ(client.readAll(), QByteArray("PING"));
  EXPECT_EQ(server.received(), QByteArray("ping"));
  EXPECT_EQ(server.connections(), 1);
}

TEST(Loopback, UdpSocketsExchangeDatagrams) {
  LoopbackUdpSocket a, b;
  ASSERT_NE(a.port(), b.port());
  ASSERT_TRUE(a.sendTo(b.port(), QByteArray("one\0two", 7)));
  ASSERT_TRUE(b.waitForDatagrams(1));
  EXPECT_EQ(b.datagrams().front(), QByteArray("one\0two", 7));
}
