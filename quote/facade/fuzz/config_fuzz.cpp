// Fuzzes the quote analysis's configuration files: the first byte chooses
// the file, the rest is its text. A fresh configuration store is loaded
// from a minimal installation, then the chosen file is written and read by
// its loader, and everything is saved again (the user files are rewritten
// from what was read). The last choice is a downloaded block file: GBK text
// saved as the day's block file and read back. The address configuration
// is only ever read from the installed file, never fetched.
// Seeded with the shipped configuration, the files the store writes itself
// and the loopback quote server's block file.

#include "common/platform/credential_store.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "quote/facade/config.h"
#include "testing/fake_stock_directory.h"
#include "testing/quote_market.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstdint>
#include <memory>

using Orvex::CConfig;

namespace {

enum Folder { System, UserRoot, User };
struct File {
  const char* name;
  Folder folder;
  bool (CConfig::*load)();
};
const File kFiles[] = {
    {"system.xml", System, &CConfig::loadSystemConfig},
    {"productid.xml", System, &CConfig::loadCampaignConfig},
    {"addr.xml", System, &CConfig::loadLocalAddrConfig},
    {"block.xml", System, &CConfig::loadLocalBlock},
    {"zscfg.xml", System, &CConfig::loadZsCfgConfig},
    {"custom.xml", UserRoot, &CConfig::loadUserConfig},
    {"setting.xml", User, &CConfig::loadKLineZBData},
    {"UserSetting.xml", User, &CConfig::loadUserSettingConfig},
    {"DrawLineData.xml", User, &CConfig::loadUserDrawlineData},
};
constexpr int kFileCount = int(sizeof kFiles / sizeof kFiles[0]);
constexpr int kDownloadedBlock = kFileCount;
constexpr int kBlockDate = 20261216;

QTemporaryDir* app = nullptr;
QTemporaryDir* home = nullptr;
orvex::testing::FakeStockDirectory* stocks = nullptr;
std::unique_ptr<orvex::platform::CredentialStore> credentials;

const QByteArray kMinimalSystem = "<config><Soft name=\"Fuzz\"/></config>";
const QByteArray kMinimalProduct = "<product id=\"cid\" ua=\"agent\"/>";
const QByteArray kMinimalAddr = "<config><menu title=\"root\"/><web/><rights/><special/></config>";

QString folderOf(Folder f) {
  switch (f) {
    case System:
      return QDir(app->path()).filePath(QStringLiteral("config"));
    default:
      return QDir(home->path()).filePath(QStringLiteral("userdata"));
  }
}

QString pathOf(const File& f) { return QDir(folderOf(f.folder)).filePath(QString::fromLatin1(f.name)); }

// A store over the minimal installation and no user files.
std::unique_ptr<CConfig> freshStore() {
  QDir(folderOf(UserRoot)).removeRecursively();
  orvex::fuzzing::writeFileBytes(pathOf(kFiles[0]), kMinimalSystem);
  orvex::fuzzing::writeFileBytes(pathOf(kFiles[1]), kMinimalProduct);
  orvex::fuzzing::writeFileBytes(pathOf(kFiles[2]), kMinimalAddr);
  for (int i = 3; i < 5; ++i) QFile::remove(pathOf(kFiles[i]));
  auto config = std::make_unique<CConfig>();
  config->setStockDirectory(stocks);
  config->setCredentialStore(credentials.get());
  config->load();
  return config;
}

QByteArray tagged(int which, const QByteArray& bytes) { return QByteArray(1, char(which)) + bytes; }

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  const QDir shipped(QStringLiteral(ORVEX_SOURCE_DIR "/data/config"));
  for (int i = 0; i < kFileCount; ++i)
    if (kFiles[i].folder == System && shipped.exists(QString::fromLatin1(kFiles[i].name)))
      all << tagged(i, orvex::fuzzing::readFileBytes(shipped.filePath(QString::fromLatin1(kFiles[i].name))));
  {
    // The user files as the store writes them.
    std::unique_ptr<CConfig> config = freshStore();
    config->save();
    for (int i = 0; i < kFileCount; ++i)
      if (kFiles[i].folder != System && QFile::exists(pathOf(kFiles[i])))
        all << tagged(i, orvex::fuzzing::readFileBytes(pathOf(kFiles[i])));
  }
  if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
    all << tagged(kDownloadedBlock, gbk->fromUnicode(orvex::testing::QuoteMarket::standard().blockXml));
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QTemporaryDir;
  home = new QTemporaryDir;
  qputenv("ORVEX_APPDIR", app->path().toLocal8Bit());
  qputenv("ORVEX_HOME", home->path().toLocal8Bit());
  QDir(app->path()).mkpath(QStringLiteral("config"));
  static int qargc = 1;
  static char name[] = "config_fuzz";
  static char* qargv[] = {name, nullptr};
  new QGuiApplication(qargc, qargv);
  stocks = new orvex::testing::FakeStockDirectory;
  for (const auto& s : orvex::testing::QuoteMarket::standard().stocks) stocks->add(s.setcode, s.code, s.name);
  credentials = orvex::platform::createMemoryCredentialStore();
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int which = data[0] % (kFileCount + 1);
  const QByteArray text(reinterpret_cast<const char*>(data) + 1, int(size - 1));
  std::unique_ptr<CConfig> config = freshStore();
  if (which == kDownloadedBlock) {
    if (config->saveRemoteBlock(kBlockDate, text.constData())) config->loadRemoteBlock();
  } else {
    orvex::fuzzing::writeFileBytes(pathOf(kFiles[which]), text);
    (config.get()->*kFiles[which].load)();
  }
  for (const auto& b : config->getAllIndustryBlock()) config->getAllRelateBlockData(b.stock.nkey);
  config->findBlockData(QStringLiteral("6"));
  config->save();
  config.reset();
  QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, 0);
  return 0;
}
