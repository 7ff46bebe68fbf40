// Fuzzes the INI files of the trade configuration and the shell's settings:
// the bytes are the file. The trade configuration "wt_config.ini" is read
// whole into its record and key by key, one key is written back, and the
// record is written and read again; "config/system_settings.ini" is read
// for the scale and the language. Seeded with the files the program writes
// itself and the shipped INI files.

#include "app/shell/system_config_manager.h"
#include "common/dialogs/wr_config_file.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QTemporaryDir* home = nullptr;
const QString kTradeFile = QStringLiteral("wt_config.ini");

QString settingsFile() { return QDir(home->path()).filePath(QStringLiteral("config/system_settings.ini")); }

QList<QByteArray> seeds() {
  QList<QByteArray> all;
  WRConfigFile file;
  QelmTrade::MyConfig record{};
  record.iBuyQty = 100;
  record.stock = "600000";
  record.shortcutStock.sBuy = "F1";
  QFile::remove(QDir(home->path()).filePath(kTradeFile));
  if (file.WriteInitFile(kTradeFile, home->path(), &record)) all << orvex::fuzzing::readFileBytes(QDir(home->path()).filePath(kTradeFile));
  {
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("/UI/scale"), QStringLiteral("125"));
    s.setValue(QStringLiteral("/UI/language"), QStringLiteral("zh_TW"));
  }
  all << orvex::fuzzing::readFileBytes(settingsFile());
  for (const char* folder : {"data/wt", "data/rts/conf"})
    for (QDirIterator it(QDir(QStringLiteral(ORVEX_SOURCE_DIR)).filePath(QLatin1String(folder)), {"*.ini"},
                         QDir::Files);
         it.hasNext();)
      all << orvex::fuzzing::readFileBytes(it.next());
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("ini_fuzz");
  home = new QTemporaryDir;
  qputenv("ORVEX_HOME", home->path().toLocal8Bit());
  QDir(home->path()).mkpath(QStringLiteral("config"));
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  WRConfigFile file;
  orvex::fuzzing::writeFileBytes(QDir(home->path()).filePath(kTradeFile), bytes);
  QelmTrade::MyConfig record{};
  if (file.ReadConfigInitFile(kTradeFile, home->path(), &record)) {
    QString value;
    file.ReadIniFile(kTradeFile, home->path(), QStringLiteral("DealSetup"), QStringLiteral("iBuyQty"), value);
    file.ReadIniFile(kTradeFile, home->path(), QStringLiteral("ShortcutStock"), QStringLiteral("sBuy"), value);
    file.WriteIniFile(kTradeFile, home->path(), QStringLiteral("SystemConfig"), QStringLiteral("isSkinType"),
                      QStringLiteral("1"));
    file.WriteInitFile(kTradeFile, home->path(), &record);
    QelmTrade::MyConfig again{};
    file.ReadConfigInitFile(kTradeFile, home->path(), &again);
  }
  orvex::fuzzing::writeFileBytes(settingsFile(), bytes);
  const CSystemConfigManager manager;
  manager.getValue(QStringLiteral("/UI/scale"), QStringLiteral("100")).toString();
  manager.getValue(QStringLiteral("/UI/language"), QStringLiteral("zh_CN")).toString();
  CSystemConfigManager::changeLanguage();
  return 0;
}
