#include "common/dialogs/wr_config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtDebug>

#include "common/dialogs/wt_keys.h"

using QelmTrade::MyConfig;
using QelmTrade::ShortcutKeys;

namespace {

struct IntField {
  const char* group;
  const char* key;
  int32_t MyConfig::*field;
};

struct TextField {
  const char* group;
  const char* key;
  std::string MyConfig::*field;
};

struct ShortcutField {
  const char* key;
  std::string ShortcutKeys::*field;
};

constexpr char kDeal[] = "DealSetup";
constexpr char kSystem[] = "SystemConfig";
constexpr char kFuncId[] = "ShortcutFuncId";
constexpr char kStock[] = "ShortcutStock";
constexpr char kCredit[] = "ShortcutCredit";
constexpr char kMAccount[] = "ShortcutMAccount";

#define ORVEX_DEAL(name) \
  { kDeal, WT::DealSetup::name, &MyConfig::name }
#define ORVEX_SYS(name) \
  { kSystem, WT::SystemConfig::name, &MyConfig::name }
const IntField kIntFields[] = {
    ORVEX_DEAL(iBuyPriceType),
    ORVEX_DEAL(iSellPriceType),
    ORVEX_DEAL(iBuyQty),
    ORVEX_DEAL(iSellQty),
    ORVEX_DEAL(iWtSucceedClearType),
    ORVEX_DEAL(iOnclickPk),
    ORVEX_DEAL(iWtLineEditFocusType),
    ORVEX_DEAL(iCancleConfirm),
    ORVEX_DEAL(iWtPreConfirm),
    ORVEX_DEAL(iWtsucceedConfirm),
    ORVEX_DEAL(iAutoFc),
    ORVEX_DEAL(iBaseCounts),
    ORVEX_DEAL(iSplitStrategy),
    ORVEX_DEAL(iLimitHigh),
    ORVEX_DEAL(iLimitLow),
    ORVEX_DEAL(iLimitDesc),
    ORVEX_DEAL(iKcAutoFc),
    ORVEX_DEAL(iKcBaseCounts),
    ORVEX_DEAL(iKcSplitStrategy),
    ORVEX_DEAL(iKcLimitHigh),
    ORVEX_DEAL(iKcLimitLow),
    ORVEX_DEAL(iKcLimitDesc),
    ORVEX_DEAL(iKcBuyProtected),
    ORVEX_DEAL(iKcSellProtected),
    ORVEX_DEAL(iKcBuyPrecent1),
    ORVEX_DEAL(iKcBuyPrecent2),
    ORVEX_DEAL(iKcBuyPrecent3),
    ORVEX_DEAL(iKcSellPrecent1),
    ORVEX_DEAL(iKcSellPrecent2),
    ORVEX_DEAL(iKcSellPrecent3),
    ORVEX_SYS(isBuyInput),
    ORVEX_SYS(isSellInput),
    ORVEX_SYS(isLockTime),
    ORVEX_SYS(isPreBuyType),
    ORVEX_SYS(isPreSellType),
    ORVEX_SYS(isWtLinkHq),
    ORVEX_SYS(isHqLinkWt),
    ORVEX_SYS(isFontType),
    ORVEX_SYS(isLanguageType),
    ORVEX_SYS(isSkinType),
};
#undef ORVEX_DEAL
#undef ORVEX_SYS

const TextField kTextFields[] = {
    {kSystem, WT::SystemConfig::isDefaultView, &MyConfig::isDefaultView},
    {kFuncId, WT::Shortcut::stock, &MyConfig::stock},
    {kFuncId, WT::Shortcut::credit, &MyConfig::credit},
    {kFuncId, WT::Shortcut::maccount, &MyConfig::maccount},
    {kMAccount, WT::Shortcut::sBuy, &MyConfig::sBuy},
    {kMAccount, WT::Shortcut::sSell, &MyConfig::sSell},
    {kMAccount, WT::Shortcut::sPosition, &MyConfig::sPosition},
    {kMAccount, WT::Shortcut::sEntrust, &MyConfig::sEntrust},
    {kMAccount, WT::Shortcut::sTrade, &MyConfig::sTrade},
};

#define ORVEX_KEY(name) \
  { WT::Shortcut::name, &ShortcutKeys::name }
const ShortcutField kShortcutFields[] = {
    ORVEX_KEY(sBuy),       ORVEX_KEY(sSell),       ORVEX_KEY(sPosition),     ORVEX_KEY(sEntrust),
    ORVEX_KEY(sTrade),     ORVEX_KEY(sCancel),     ORVEX_KEY(sFundStock),    ORVEX_KEY(sAllCancle),
    ORVEX_KEY(sBuyCancle), ORVEX_KEY(sSellCancle), ORVEX_KEY(sLastedCancle), ORVEX_KEY(sBuys),
    ORVEX_KEY(sSells),
};
#undef ORVEX_KEY

QString settingsPath(const QString& fileName, const QString& dirPath) {
  return QDir::toNativeSeparators(dirPath + QDir::separator() + fileName);
}

QString keyPath(const char* group, const char* key) {
  return QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
}

std::string readText(QSettings& s, const QString& path) {
  return s.value(path).toString().toUtf8().toStdString();
}

void writeGroup(QSettings& s, const char* group, const MyConfig& r) {
  s.beginGroup(QLatin1String(group));
  for (const IntField& f : kIntFields)
    if (qstrcmp(f.group, group) == 0) s.setValue(QLatin1String(f.key), int(r.*f.field));
  for (const TextField& f : kTextFields)
    if (qstrcmp(f.group, group) == 0)
      s.setValue(QLatin1String(f.key), QString::fromStdString(r.*f.field));
  const ShortcutKeys* keys = nullptr;
  if (qstrcmp(group, kStock) == 0) keys = &r.shortcutStock;
  if (qstrcmp(group, kCredit) == 0) keys = &r.shortcutCredit;
  if (keys)
    for (const ShortcutField& f : kShortcutFields)
      s.setValue(QLatin1String(f.key), QString::fromStdString(keys->*f.field));
  s.endGroup();
}

}  // namespace

WRConfigFile::WRConfigFile(QObject* parent) : QObject(parent) {}

bool WRConfigFile::FileExist(const QString fileName, const QString dirPath) {
  if (!QDir(dirPath).exists()) {
    qDebug().noquote() << dirPath + " is not exists";
    return false;
  }
  const QString path = QDir::toNativeSeparators(dirPath + "/" + fileName);
  qDebug().noquote() << path;
  if (QFileInfo(path).isFile()) return true;
  qDebug().noquote() << path + " is not exists";
  return false;
}

bool WRConfigFile::ReadIniFile(const QString fileName, const QString dirPath, const QString group,
                               const QString key, QString& value) {
  if (!FileExist(fileName, dirPath)) return false;
  QSettings settings(settingsPath(fileName, dirPath), QSettings::IniFormat);
  const QString path = group + QDir::separator() + key;
  settings.beginGroup(group);
  const bool present = settings.contains(key);
  settings.endGroup();
  if (present) {
    value = settings.value(group + "/" + key).toString();
    return true;
  }
  qDebug().noquote() << path + " is not exist";
  value = QString();
  return false;
}

bool WRConfigFile::WriteIniFile(const QString fileName, const QString dirPath, const QString group,
                                const QString key, const QString value) {
  if (!FileExist(fileName, dirPath)) return false;
  QSettings settings(settingsPath(fileName, dirPath), QSettings::IniFormat);
  settings.beginGroup(group);
  settings.remove(key);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

QString WRConfigFile::ReadRegedit(QString path, QString key) {
  QSettings settings(path, QSettings::NativeFormat);
  return settings.value(key).toString();
}

bool WRConfigFile::ReadConfigInitFile(const QString fileName, const QString dirPath,
                                      QelmTrade::MyConfig* record) {
  if (!FileExist(fileName, dirPath)) {
    qDebug() << "trade config path is wrong";
    return false;
  }
  QSettings s(settingsPath(fileName, dirPath), QSettings::IniFormat);
  MyConfig& r = *record;
  for (const IntField& f : kIntFields) r.*f.field = s.value(keyPath(f.group, f.key)).toInt();
  for (const TextField& f : kTextFields) r.*f.field = readText(s, keyPath(f.group, f.key));
  for (const ShortcutField& f : kShortcutFields) {
    r.shortcutStock.*f.field = readText(s, keyPath(kStock, f.key));
    r.shortcutCredit.*f.field = readText(s, keyPath(kCredit, f.key));
  }
  return true;
}

bool WRConfigFile::WriteInitFile(const QString fileName, const QString dirPath,
                                 QelmTrade::MyConfig* record) {
  QSettings s(settingsPath(fileName, dirPath), QSettings::IniFormat);
  for (const char* group : {kDeal, kSystem, kFuncId, kStock, kCredit, kMAccount})
    writeGroup(s, group, *record);
  s.sync();
  if (s.status() != QSettings::NoError) {
    qWarning() << "trade config could not be written";
    return false;
  }
  return true;
}
