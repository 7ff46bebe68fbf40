#include "trade/login/saved_logins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QtDebug>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"

namespace zocore {
namespace {

QString wtFolder() {
  const QString folder = orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("wt");
  QDir().mkpath(folder);
  return folder;
}

QStringList fieldsOf(const QString& part) { return part.split(QLatin1Char(',')); }

}  // namespace

QString SavedLogin::text() const {
  return QStringList{branchNo, QStringLiteral("1"), account, branchName}.join(QLatin1Char(','));
}

SavedLoginFile::SavedLoginFile(const QString& fileName) : fileName_(QFileInfo(fileName).fileName()) {
  if (fileName_.isEmpty() || fileName_ == QLatin1String("..")) fileName_ = QLatin1String(kFileName);
}

QString SavedLoginFile::path() const { return wtFolder() + QDir::separator() + fileName_; }

QString SavedLoginFile::stringToBase64(const QString& text) {
  return QString::fromLatin1(text.toUtf8().toBase64());
}

QString SavedLoginFile::base64ToString(const QString& base64) {
  return QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1()));
}

bool SavedLoginFile::readMyYyb(const QString& group, const QString& key, QString& value) const {
  value.clear();
  const QString file = path();
  if (!orvex::platform::plainFileAt(file, "saved logins")) return false;
  orvex::platform::keepDamagedSettingsAside(file, "saved logins");
  if (!QFile::exists(file)) return false;
  QSettings settings(file, QSettings::IniFormat);
  const QString name = group + QLatin1Char('/') + key;
  if (!settings.contains(name)) return false;
  value = base64ToString(settings.value(name).toString());
  return true;
}

bool SavedLoginFile::writemvmyyybIniFile(const QString& group, const QString& key, const QString& value,
                                         QString* why) const {
  const QString file = path();
  QString error;
  const bool written = orvex::platform::editUserSettings(
      file,
      [&](QSettings& settings) {
        settings.beginGroup(group);
        settings.remove(key);
        settings.setValue(key, stringToBase64(value));
        settings.endGroup();
      },
      &error);
  if (!written) qWarning().noquote() << "saved logins:" << file << "not written:" << error;
  if (!written && why) *why = error;
  return written;
}

bool SavedLoginFile::readList(QString& text) const {
  return readMyYyb(QLatin1String(kGroup), QLatin1String(kKey), text);
}

bool SavedLoginFile::writeList(const QString& text, QString* why) const {
  return writemvmyyybIniFile(QLatin1String(kGroup), QLatin1String(kKey), text, why);
}

QList<SavedLogin> SavedLoginFile::entries(const QString& text) {
  QList<SavedLogin> out;
  const QStringList parts = text.split(QLatin1Char(';'));
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QStringList f = fieldsOf(parts.at(i));
    if (f.size() < 4) continue;
    SavedLogin entry;
    entry.branchNo = f.at(0);
    entry.account = f.at(2);
    entry.branchName = f.at(3);
    if (f.size() > 4 && !f.at(4).isEmpty()) entry.systemId = f.at(4);
    entry.index = i;
    out << entry;
  }
  return out;
}

QString SavedLoginFile::withNewest(const QString& text, const SavedLogin& entry) {
  if (text.isEmpty()) return entry.text() + QLatin1Char(';');
  QStringList parts = text.split(QLatin1Char(';'));
  bool matched = false;
  for (int i = 0; i < parts.size(); ++i) {
    const QStringList f = fieldsOf(parts.at(i));
    if (f.size() > 2 && f.at(2) == entry.account) {
      parts.removeAt(i);
      matched = true;
      break;
    }
  }
  if (!matched) {
    // A text cut short is closed first, so its last entry keeps its fields.
    const QString head = text.endsWith(QLatin1Char(';')) ? text : text + QLatin1Char(';');
    return head + entry.text() + QLatin1Char(';');
  }
  // The empty part behind the final ";" (a text cut short keeps its tail).
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  parts << entry.text();
  QString out;
  for (const QString& part : parts) out += part + QLatin1Char(';');
  return out;
}

QString SavedLoginFile::withNewestFirst(const QString& text, const QString& record) {
  QStringList parts{record};
  for (const QString& part : text.split(QLatin1Char(';')))
    if (!part.isEmpty() && part != record) parts << part;
  return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString SavedLoginFile::without(const QString& text, const QString& account) {
  QStringList parts = text.split(QLatin1Char(';'));
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QStringList f = fieldsOf(parts.at(i));
    if (f.size() > 2 && f.at(2) == account) {
      parts.removeAt(i);
      break;
    }
  }
  if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  QString out;
  for (const QString& part : parts) out += part + QLatin1Char(';');
  return out;
}

QString SavedLoginFile::save(const SavedLogin& entry, QString* why) const {
  QString text;
  if (!readList(text)) text.clear();
  const QString next = withNewest(text, entry);
  writeList(next, why);
  return next;
}

QString SavedLoginFile::remove(const QString& account) const {
  QString text;
  if (!readList(text)) return QString();
  const QString next = without(text, account);
  writeList(next);
  return next;
}

}  // namespace zocore
