/*
 * Keeps small settings in a two-level map loaded from an INI file and written back on each update.
 * Callers set the path first, since instance() loads the file only when it creates the object. The
 * order-mode methods build their group and key from market and page values, while the path methods
 * split a "group/key" text.
 */
#include "trade/credit/common/ini_manager.h"

#include <QSettings>
#include <QtDebug>

#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"

QString IniManager::_file_path;
IniManager* IniManager::_instance = nullptr;

namespace {

// Group and key of a path; false when it names no key.
bool splitPath(QString path, QString& group, QString& key) {
  if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  const int slash = path.indexOf(QLatin1Char('/'));
  // "/a/b" gives group "a" and key "b"; "a" alone is refused.
  if (slash < 0) return false;
  group = path.left(slash);
  key = path.mid(slash + 1);
  return true;
}

}  // namespace

IniManager* IniManager::instance() {
  if (_instance) return _instance;
  _instance = new IniManager();
  // Without a path the instance still works, but in memory only, and a path set later is not
  // loaded by this method.
  if (_file_path.isEmpty())
    qWarning("IniManager: ini file not set!");
  else
    _instance->loadFile();
  return _instance;
}

void IniManager::setFilePath(const QString& path) { _file_path = path; }

QString IniManager::filePath() { return _file_path; }

void IniManager::resetForTests() {
  // Pointers obtained from instance() before this call are left dangling.
  delete _instance;
  _instance = nullptr;
  _file_path.clear();
}

void IniManager::loadFile() {
  // Cleared before the checks, so a missing path or a refused file leaves an empty map rather than
  // old values.
  _data.clear();
  if (_file_path.isEmpty()) return;
  // A pipe here would hold the page in QSettings' read: set aside first.
  if (!orvex::platform::settingsFileAt(_file_path, "page settings")) return;
  QSettings settings(_file_path, QSettings::IniFormat);
  for (const QString& whole : settings.allKeys()) {
    const QStringList parts = whole.split(QLatin1Char('/'));
    if (parts.size() < 2) continue;  // outside any section
    _data[parts.at(0)][parts.at(1)] = settings.value(QLatin1Char('/') + whole).toString();
  }
}

void IniManager::saveFile() {
  if (_file_path.isEmpty()) return;
  QString error;
  const bool written = orvex::platform::editUserSettings(
      _file_path,
      [this](QSettings& settings) {
        for (auto group = _data.cbegin(); group != _data.cend(); ++group)
          for (auto key = group->cbegin(); key != group->cend(); ++key)
            settings.setValue(QLatin1Char('/') + group.key() + QLatin1Char('/') + key.key(), key.value());
      },
      &error);
  // A failed write is only logged; the map keeps its values and the next save tries them again.
  if (!written) qWarning().noquote() << "credit settings" << _file_path << "not written:" << error;
}

QString IniManager::getMktKey(const QString& market, const QString& submarket) {
  // The submarket picks the board within a market: "1" with "0KSH" gives "KCB", "1" with another
  // code "ZB".
  if (market == QLatin1String("1") || market == QLatin1String("D"))
    return submarket == QLatin1String("0KSH") || submarket == QLatin1String("1KSH") ? QStringLiteral("KCB")
                                                                                    : QStringLiteral("ZB");
  if (market == QLatin1String("2") || market == QLatin1String("H"))
    return submarket == QLatin1String("0003") || submarket == QLatin1String("0037") ? QStringLiteral("CYB")
                                                                                    : QStringLiteral("ZXB");
  return QStringLiteral("DEFAULT");
}

QString IniManager::pageKey(int bs, int creditType, bool flag) {
  // A nonzero bs, type 6 and a true flag give "S6R"; zero, 6 and false give "B6P". Stored entries
  // are found by this text, so changing its form orphans them.
  return QString(bs != 0 ? QLatin1Char('S') : QLatin1Char('B')) + QString::number(creditType) +
         (flag ? QLatin1Char('R') : QLatin1Char('P'));
}

void IniManager::updateEntrustMode(const QString& market, const QString& submarket, const QString& value, int bs,
                                   int creditType, bool flag) {
  // Unlike updateValue, this does not reload, so the value stays in memory even if the save fails.
  _data[getMktKey(market, submarket)][pageKey(bs, creditType, flag)] = value;
  saveFile();
}

QString IniManager::getLastEntrustModeByMkt(const QString& market, const QString& submarket, int bs,
                                            int creditType, bool flag) const {
  // constFind adds no empty group on a lookup; an absent group or key gives null text.
  const auto group = _data.constFind(getMktKey(market, submarket));
  if (group == _data.cend()) return QString();
  return group->value(pageKey(bs, creditType, flag));
}

QString IniManager::getValue(QString path) const {
  QString group, key;
  if (!splitPath(path, group, key)) return QString();
  const auto found = _data.constFind(group);
  if (found == _data.cend()) return QString();
  return found->value(key);
}

void IniManager::updateValue(QString path, QString value) {
  QString group, key;
  if (!splitPath(path, group, key)) return;
  _data[group][key] = value;
  saveFile();
  // The map now mirrors the file, so after a failed save the new value is gone from memory too.
  loadFile();
}

void IniManager::appendValue(QString path, QString value) {
  // An old "3" and a new "5" become "3,5"; repeated values are kept.
  const QString old = getValue(path);
  updateValue(path, old.isEmpty() ? value : old + QLatin1Char(',') + value);
}
