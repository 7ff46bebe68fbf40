/*
 * Builds a store over temporary application and home folders for each test, plus helpers that read
 * and write files there by relative path. A test normally puts the start-up files in place, calls
 * `makeConfig`, then `load`. The destructor drops the store first and then resets Qt's application
 * proxy, which is process-wide and would otherwise leak into the next test.
 */
#include "quote/facade/tests/config_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>

namespace configtest {

const QByteArray kSystemXml = "<config><Soft name=\"Test\"/></config>";
const QByteArray kProductXml = "<product id=\"cid\" ua=\"agent\"/>";
const QByteArray kAddrXml = "<config><menu title=\"root\"/><web/><rights/><special/></config>";

// 0xE8 opens a three-byte UTF-8 character, so the first two entries lack the two bytes that must
// follow it. The last one passes its length because a zero byte inside would end a plain C string
// early.
const DamagedXml kDamagedXml[5] = {
    {"cut after a lead byte in an attribute value", "<config>\n<Soft skin=\"=\xE8\""},
    {"a lead byte without its continuation", "<config><Soft skin=\"d\xE8k\"/></config>"},
    {"an element left open", "<config><Soft></config>"},
    {"two roots", "<config/><config/>"},
    {"random bytes", QByteArray("\x13\x9c<\xff\x00Soft", 10)},
};

QStringList keptAside(const QString& path) {
  const QFileInfo file(path);
  QStringList kept;
  // The file name serves as a wildcard pattern: "custom.xml" matches "custom.xml.damaged-1" but
  // not "custom.xml" itself.
  for (const QString& name : file.dir().entryList({file.fileName() + ".damaged-*"}, QDir::Files))
    kept << file.dir().filePath(name);
  return kept;
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ConfigFixture::ConfigFixture() = default;

ConfigFixture::~ConfigFixture() {
  config.reset();
  QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
  QNetworkProxyFactory::setUseSystemConfiguration(false);
}

Orvex::CConfig& ConfigFixture::makeConfig() {
  // A second call destroys the earlier store, so references from the first call dangle; folders
  // and credentials carry over, as in a restart.
  config = std::make_unique<Orvex::CConfig>();
  config->setStockDirectory(&stocks);
  config->setCredentialStore(credentials.get());
  return *config;
}

void ConfigFixture::installMinimal() {
  writeApp("config/system.xml", kSystemXml);
  writeApp("config/productid.xml", kProductXml);
  writeApp("config/addr.xml", kAddrXml);
}

void ConfigFixture::writeApp(const QString& relative, const QByteArray& text) {
  writeFile(folders.appFile(relative), text);
}

void ConfigFixture::writeHome(const QString& relative, const QByteArray& text) {
  writeFile(folders.homeFile(relative), text);
}

QByteArray ConfigFixture::readHome(const QString& relative) const {
  return readFile(folders.homeFile(relative));
}

bool ConfigFixture::homeHas(const QString& relative) const {
  return QFileInfo::exists(folders.homeFile(relative));
}

}  // namespace configtest
