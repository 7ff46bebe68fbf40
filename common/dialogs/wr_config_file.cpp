/*
 * Moves the trade configuration between INI files and a MyConfig record, and reads or writes
 * single keys beside that. Three tables tie group and key names to member pointers; overlay walks
 * them to load, writeGroup to save, so one entry serves both directions. A load builds up layers:
 * built-in values, the shipped file, then the user's file, and the result is copied to the
 * caller's record. Saves go through editUserSettings; when a whole-record save fails, its reason
 * waits in a per-thread string until TakeWriteError collects it.
 */
#include "common/dialogs/wr_config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtDebug>

#include <limits>

#include "common/dialogs/wt_keys.h"
#include "common/platform/apphome.h"
#include "common/platform/user_file.h"
#include "common/platform/file_kind.h"

using QelmTrade::MyConfig;
using QelmTrade::ShortcutKeys;

namespace {

// A value outside [low, high] is no setting: the default stands in for it.
// The switches (check boxes of the settings pages) are 0 or 1.
struct IntField {
  const char* group;
  const char* key;
  // A pointer to member, so one loop can reach the field in whichever record it is given.
  int32_t MyConfig::*field;
  int32_t low;
  int32_t high;
};

// Text has no range to check: a key that is present replaces the field, even with an empty value.
struct TextField {
  const char* group;
  const char* key;
  std::string MyConfig::*field;
};

// Carries no group, because each key is used under both kStock and kCredit, once for each
// ShortcutKeys in the record.
struct ShortcutField {
  const char* key;
  std::string ShortcutKeys::*field;
};

constexpr char kDeal[] = "DealSetup";
constexpr char kSystem[] = "SystemConfig";
constexpr char kFuncId[] = "ShortcutFuncId";
constexpr char kStock[] = "ShortcutStock";
constexpr char kCredit[] = "ShortcutCredit";
// Holds keys also found under kStock and kCredit, but they go to fields of MyConfig itself,
// through kTextFields.
constexpr char kMAccount[] = "ShortcutMAccount";

// With the full int32_t range as bounds, overlay's range test turns no int away; only a missing
// key or a non-number keeps the default.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The one name picks both the key constant and the MyConfig member, so the two must be spelled
// alike or the table does not compile.
#define ORVEX_DEAL(name) \
  { kDeal, WT::DealSetup::name, &MyConfig::name, kMin, kMax }
// Bounds 0 and 1: a stored 2 fails the test against high, and the field keeps the value it had.
#define ORVEX_SWITCH(name) \
  { kDeal, WT::DealSetup::name, &MyConfig::name, 0, 1 }
#define ORVEX_SYS(name) \
  { kSystem, WT::SystemConfig::name, &MyConfig::name, kMin, kMax }
// A field missing from this table is neither loaded nor saved. The macros also fix the group, so
// moving an entry to another macro changes where its value is looked up.
const IntField kIntFields[] = {
    ORVEX_DEAL(iBuyPriceType),
    ORVEX_DEAL(iSellPriceType),
    ORVEX_DEAL(iBuyQty),
    ORVEX_DEAL(iSellQty),
    ORVEX_DEAL(iWtSucceedClearType),
    ORVEX_SWITCH(iOnclickPk),
    ORVEX_DEAL(iWtLineEditFocusType),
    ORVEX_SWITCH(iCancleConfirm),
    ORVEX_SWITCH(iWtPreConfirm),
    ORVEX_SWITCH(iWtsucceedConfirm),
    ORVEX_SWITCH(iAutoFc),
    ORVEX_DEAL(iBaseCounts),
    ORVEX_DEAL(iSplitStrategy),
    ORVEX_DEAL(iLimitHigh),
    ORVEX_DEAL(iLimitLow),
    ORVEX_DEAL(iLimitDesc),
    ORVEX_SWITCH(iKcAutoFc),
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
#undef ORVEX_SWITCH
#undef ORVEX_SYS

// sBuy to sTrade occur again in kShortcutFields; they do not clash, since the group is part of the
// path.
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

// QSettings separates group and key with '/' on every platform, unlike file paths:
// "DealSetup/iBuyQty".
QString keyPath(const char* group, const char* key) {
  return QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
}

// The settings of one file over `r`: each key that is there and holds a
// setting replaces the field; the others stay.
void overlay(const QSettings& s, MyConfig& r) {
  for (const IntField& f : kIntFields) {
    // toInt leaves this false for a missing key as well as for text such as "abc", so one test
    // covers both and the field keeps the lower layer's value.
    bool number = false;
    const int value = s.value(keyPath(f.group, f.key)).toInt(&number);
    if (number && value >= f.low && value <= f.high) r.*f.field = value;
  }
  const auto text = [&s](const QString& path, std::string& field) {
    // An invalid QVariant means the key is absent. The field holds UTF-8, which fromStdString
    // expects when writeGroup turns it back.
    const QVariant value = s.value(path);
    if (value.isValid()) field = value.toString().toUtf8().toStdString();
  };
  for (const TextField& f : kTextFields) text(keyPath(f.group, f.key), r.*f.field);
  for (const ShortcutField& f : kShortcutFields) {
    text(keyPath(kStock, f.key), r.shortcutStock.*f.field);
    text(keyPath(kCredit, f.key), r.shortcutCredit.*f.field);
  }
}

// What stands in for a setting the user's file does not hold: the file of
// the same name shipped in the application folder's "wt", over the
// built-in record, whose order, cancel and success confirmations are on.
MyConfig shippedDefaults(const QString& fileName) {
  MyConfig r;
  // Set before the overlay, so the shipped file can still switch a confirmation off with 0.
  r.iCancleConfirm = 1;
  r.iWtPreConfirm = 1;
  r.iWtsucceedConfirm = 1;
  const QString path = orvex::platform::applicationDirPath() + QStringLiteral("/wt/") + fileName;
  // A shipped file that is absent or damaged is passed over without being set aside, and the
  // built-in values stand.
  if (orvex::platform::plainFileAt(path, "shipped trade settings") && orvex::platform::settingsDamage(path).isEmpty())
    overlay(QSettings(path, QSettings::IniFormat), r);
  return r;
}

// Every field the file carries; `wtMode` and anything else stay.
void copyFileFields(const MyConfig& from, MyConfig& to) {
  // Taken before the assignment, which replaces the whole record. Another field that must survive
  // a load has to be kept and put back in the same way.
  const int32_t mode = to.wtMode;
  to = from;
  to.wtMode = mode;
}

// One per thread, so a failure is reported only to the thread that met it. A later successful save
// does not clear it.
thread_local QString lastWriteError;

// Writes the entries of one group without checking ranges: a switch holding 5 is saved as 5, and
// the next load refuses it and takes the default.
void writeGroup(QSettings& s, const char* group, const MyConfig& r) {
  s.beginGroup(QLatin1String(group));
  for (const IntField& f : kIntFields)
    if (qstrcmp(f.group, group) == 0) s.setValue(QLatin1String(f.key), int(r.*f.field));
  for (const TextField& f : kTextFields)
    if (qstrcmp(f.group, group) == 0)
      s.setValue(QLatin1String(f.key), QString::fromStdString(r.*f.field));
  // Stays null for the groups that have no ShortcutKeys, which skips the loop below.
  const ShortcutKeys* keys = nullptr;
  if (qstrcmp(group, kStock) == 0) keys = &r.shortcutStock;
  if (qstrcmp(group, kCredit) == 0) keys = &r.shortcutCredit;
  if (keys)
    for (const ShortcutField& f : kShortcutFields)
      s.setValue(QLatin1String(f.key), QString::fromStdString(keys->*f.field));
  // Must pair with beginGroup, or the next call would nest its keys, as in
  // "DealSetup/SystemConfig/...".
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
  if (orvex::platform::plainFileAt(path, "trade settings")) return true;
  qDebug().noquote() << path + " is not exists";
  return false;
}

// A missing file leaves value untouched, while a missing key empties it. A key present with an
// empty value returns true.
bool WRConfigFile::ReadIniFile(const QString fileName, const QString dirPath, const QString group,
                               const QString key, QString& value) {
  if (!FileExist(fileName, dirPath)) return false;
  QSettings settings(settingsPath(fileName, dirPath), QSettings::IniFormat);
  // Serves the debug line only; the lookup itself joins group and key with '/'.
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

// A failure here is only logged; it does not reach TakeWriteError.
bool WRConfigFile::WriteIniFile(const QString fileName, const QString dirPath, const QString group,
                                const QString key, const QString value) {
  if (!FileExist(fileName, dirPath)) return false;
  QString error;
  const bool written = orvex::platform::editUserSettings(
      settingsPath(fileName, dirPath),
      [&](QSettings& settings) {
        settings.beginGroup(group);
        // remove also drops settings nested below the key, which setValue alone would leave.
        settings.remove(key);
        settings.setValue(key, value);
        settings.endGroup();
      },
      &error);
  if (!written) qWarning().noquote() << "settings" << settingsPath(fileName, dirPath) << "not written:" << error;
  return written;
}

// A refused path and a missing key both give an empty string, so the caller cannot tell them
// apart.
QString WRConfigFile::ReadRegedit(QString path, QString key) {
  if (!orvex::platform::settingsFileAt(path, "settings")) return QString();
  QSettings settings(path, QSettings::NativeFormat);
  return settings.value(key).toString();
}

// The record must not be null: it is filled on both the true and the false return.
bool WRConfigFile::ReadConfigInitFile(const QString fileName, const QString dirPath,
                                      QelmTrade::MyConfig* record) {
  if (!FileExist(fileName, dirPath)) {
    qDebug() << "trade config path is wrong";
    // Something not a file in the way is set aside, so the next save can
    // write the file.
    orvex::platform::keepDamagedSettingsAside(settingsPath(fileName, dirPath), "trade settings");
    copyFileFields(shippedDefaults(fileName), *record);
    return false;
  }
  MyConfig r = shippedDefaults(fileName);
  const QString path = settingsPath(fileName, dirPath);
  // Must come before the file is opened for the overlay; after damage r holds nothing but the
  // defaults.
  const bool damaged = orvex::platform::keepDamagedSettingsAside(path, "trade settings");
  if (!damaged) overlay(QSettings(path, QSettings::IniFormat), r);
  copyFileFields(r, *record);
  return !damaged;
}

bool WRConfigFile::WriteInitFile(const QString fileName, const QString dirPath,
                                 QelmTrade::MyConfig* record) {
  const QString path = settingsPath(fileName, dirPath);
  const MyConfig r = *record;
  QString error;
  const bool written = orvex::platform::editUserSettings(
      path,
      [&r](QSettings& s) {
        // wtMode is in none of the tables, so it is not written.
        for (const char* group : {kDeal, kSystem, kFuncId, kStock, kCredit, kMAccount}) writeGroup(s, group, r);
      },
      &error);
  if (!written) lastWriteError = error;
  if (!written) qWarning().noquote() << "trade config" << path << "could not be written:" << error;
  return written;
}

QString WRConfigFile::TakeWriteError() {
  QString error;
  // Swapping with an empty string hands the reason out once; a second call returns empty.
  error.swap(lastWriteError);
  return error;
}
