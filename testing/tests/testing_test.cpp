#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUdpSocket>

#include "common/platform/apphome.h"
#include "testing/log_capture.h"
#include "testing/loopback.h"
#include "testing/loopback_http.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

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

// Run by the test below in a program of its own: temporary folders that no
// destructor removes, one of an object never deleted and one of a death
// test's child that ends at once.
TEST(RunTempFolder, LeftBehindByTheRun) {
  const QByteArray outer = qgetenv("ORVEX_TEST_OUTER_TMPDIR");
  if (outer.isEmpty()) GTEST_SKIP() << "run by WhatTheTestsLeaveGoesWithTheRun";
  const QString temp = QDir::tempPath();
  ASSERT_TRUE(temp.startsWith(QFile::decodeName(outer) + '/')) << qPrintable(temp);
  static QTemporaryDir* const kept = new QTemporaryDir;
  ASSERT_TRUE(kept->isValid());
  ASSERT_TRUE(QFile(kept->filePath("kept.txt")).open(QIODevice::WriteOnly));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QTemporaryDir child;
        QFile file(child.filePath("child.txt"));
        const bool made = child.isValid() && child.path().startsWith(temp + '/') && file.open(QIODevice::WriteOnly);
        std::_Exit(made ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RunTempFolder, WhatTheTestsLeaveGoesWithTheRun) {
  QTemporaryDir outer;
  ASSERT_TRUE(outer.isValid());
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TMPDIR"), outer.path());
  environment.insert(QStringLiteral("ORVEX_TEST_OUTER_TMPDIR"), outer.path());
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RunTempFolder.LeftBehindByTheRun")});
  ASSERT_TRUE(run.waitForFinished(kEventMs));
  const QString said = QString::fromLocal8Bit(run.readAll());
  ASSERT_EQ(run.exitCode(), 0) << qPrintable(said);
  EXPECT_TRUE(said.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(said);
  EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
      << "left in the run's TMPDIR";
}

TEST(Wait, ReturnsAsSoonAsTrueAndFalseAfterBound) {
  int polls = 0;
  EXPECT_TRUE(waitUntil([&] { return ++polls == 3; }));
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

namespace {

// Sends a request with Qt's network stack and waits for the reply.
struct Fetched {
  int status = 0;
  QByteArray body;
  bool finished = false;
};
Fetched fetch(const QByteArray& url, const QByteArray& postBody = {}, int waitMs = 5000) {
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(QString::fromLatin1(url))};
  QNetworkReply* reply = postBody.isNull() ? manager.get(request)
                                           : manager.post(request, postBody);
  Fetched out;
  waitUntil([&] { return reply->isFinished(); }, waitMs);
  out.finished = reply->isFinished();
  out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  out.body = reply->readAll();
  delete reply;
  return out;
}

}  // namespace

TEST(Loopback, HttpServerAnswersRecordsAndCanStaySilent) {
  LoopbackHttpServer server([](const HttpRequest& r) {
    HttpResponse out;
    if (r.target == "/missing") out.status = 404;
    else if (r.target == "/silent") out.silent = true;
    else out.body = r.method + " " + r.target + " " + r.body;
    return out;
  });
  const Fetched got = fetch(server.url("/a.xml?x=1"));
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, QByteArray("GET /a.xml?x=1 "));
  const Fetched posted = fetch(server.url("/p"), QByteArray(3000, 'b'));
  EXPECT_EQ(posted.body, "POST /p " + QByteArray(3000, 'b'));
  EXPECT_EQ(fetch(server.url("/missing")).status, 404);
  EXPECT_FALSE(fetch(server.url("/silent"), {}, 200).finished);

  ASSERT_TRUE(server.waitForRequests(4));
  const QList<HttpRequest> seen = server.requests();
  EXPECT_EQ(seen[0].header("host"), "127.0.0.1:" + QByteArray::number(server.port()));
  EXPECT_EQ(seen[1].method, QByteArray("POST"));
  EXPECT_EQ(seen[1].body.size(), 3000);
  EXPECT_EQ(seen[3].target, QByteArray("/silent"));
}

TEST(Loopback, HttpServerHoldsAnswersUntilReleased) {
  LoopbackHttpServer server([](const HttpRequest& r) {
    HttpResponse out;
    out.body = "late " + r.target;
    out.held = r.target == "/held";
    return out;
  });
  QNetworkAccessManager manager;
  QNetworkReply* held = manager.get(QNetworkRequest(QUrl(QString::fromLatin1(server.url("/held")))));
  ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
  // Other requests are answered meanwhile.
  EXPECT_EQ(fetch(server.url("/now")).body, "late /now");
  waitUntil([&] { return held->isFinished(); }, 100);
  EXPECT_FALSE(held->isFinished());
  server.releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return held->isFinished(); }));
  EXPECT_EQ(held->readAll(), "late /held");
  EXPECT_EQ(server.heldCount(), 0);
  delete held;
}

TEST(Loopback, HttpServerWithoutHandlerAnswers404) {
  LoopbackHttpServer server;
  EXPECT_EQ(fetch(server.url("/")).status, 404);
}
