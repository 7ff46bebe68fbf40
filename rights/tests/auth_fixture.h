#pragma once
// Shared set-up of the rights client's tests: short waits, plain loopback
// servers allowed, and clients made from a written auth.ini.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <ostream>

#include "rights/auth_implement.h"
#include "rights/auth_settings.h"
#include "testing/temp_folders.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orvex::rights::test {

// Writes group "Auth" with the given body lines to `path`.
inline void writeAuthIni(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Auth]\n");
  for (const QString& l : lines)
    f.write(l.toUtf8() + '\n');
}

// An auth.ini listing the servers as Server1..n.
inline QStringList serverLines(const QStringList& servers) {
  QStringList lines{QStringLiteral("Total=%1").arg(servers.size())};
  for (int i = 0; i < servers.size(); ++i)
    lines << QStringLiteral("Server%1=%2").arg(i + 1).arg(servers[i]);
  return lines;
}

class AuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAuthSettings();
    AuthSettings& s = authSettings();
    s.loginWaitMs = 1500;
    s.reconnectDelayMs = 300;
    s.minReconnectGapMs = 100;
    s.heartbeatUnitMs = 50;
    s.allowPlainWebSocket = true;
  }
  void TearDown() override { resetAuthSettings(); }

  std::unique_ptr<CAuthImplement> client(const QStringList& servers, const QStringList& extra = {}) {
    const QString path = folders_.appFile(QStringLiteral("config/auth.ini"));
    writeAuthIni(path, serverLines(servers) + extra);
    auto c = std::make_unique<CAuthImplement>();
    EXPECT_TRUE(c->loadConfig(path.toUtf8().constData()));
    return c;
  }

  orvex::testing::TempFolders folders_;
};

}  // namespace orvex::rights::test
