// make_gateway_containers: writes the gateway client's key containers of
// the build's fixed test keys (shippedGatewayIdentity) into
// <application folder>/rts/crt, under the settings' container password.
// The settings' CA key must be the test CA's, or the client could not
// read them. Run by the build. They are installation files, read by every
// user of the application folder: made 0644 (the writer makes key files
// private, as it must in a user's home).

#include "testing/gateway_server.h"
#include "trade/gateway/gateway_settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gateway_containers <application folder>\n");
    return 2;
  }
  try {
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;  // the container builder's sources
    if (!work.isValid() || !QDir::setCurrent(work.path())) throw std::runtime_error("work folder");
    orvex::testing::GatewayIdentity identity = orvex::testing::shippedGatewayIdentity();
    const zocomm::GatewaySettings& s = zocomm::gatewaySettings();
    if (identity.ca.x != s.caPublicKeyX || identity.ca.y != s.caPublicKeyY)
      throw std::runtime_error("the settings' CA key is not the test CA's");
    if (!QDir().mkpath(target) || !QDir::setCurrent(target)) throw std::runtime_error("target folder");
    orvex::testing::writeGatewayClientContainers(identity, s.containerPassword);
    const QFileDevice::Permissions everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (QDirIterator it(QStringLiteral("rts/crt"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      if (!QFile::setPermissions(it.next(), everyone)) throw std::runtime_error("permissions of " + it.filePath().toStdString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_gateway_containers: %s\n", e.what());
    return 1;
  }
  return 0;
}
