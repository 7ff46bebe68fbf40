#include "app/views/screen_schemes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtDebug>

#include "app/views/json_codec.h"

namespace {

constexpr char kNames[] = "names";
constexpr char kCurrent[] = "current";
constexpr char kUserFile[] = "scheme.json";
constexpr char kDefaultFile[] = "default_scheme.json";

// The file's JSON object; `isObject` is false when it is missing,
// unreadable or anything else.
QJsonObject readObject(const QString& path, bool* exists, bool* isObject) {
  QFile file(path);
  *exists = file.exists();
  *isObject = false;
  if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  *isObject = doc.isObject();
  return doc.object();
}

}  // namespace

QJsonObject CScreenSchemeStore::builtInDefaultScheme() {
  QJsonObject view;
  view.insert("class", "CLayoutView");
  view.insert("cmd", BuildViewCommand(Orvex::ViewCommand{1, 9002, 14, 1, 0}));
  view.insert("panels", QJsonArray());
  view.insert("stock", QJsonObject());
  view.insert("page", 1);
  view.insert("propertys", QJsonObject());
  QJsonObject frame;
  frame.insert("current", 0);
  frame.insert("views", QJsonArray{view});
  return frame;
}

bool CScreenSchemeStore::isReservedName(const QString& name) {
  return name == QLatin1String(kNames) || name == QLatin1String(kCurrent);
}

bool CScreenSchemeStore::loadSchemeConfigure(const QDir& systemConfig, const QDir& userConfig) {
  bool exists = false, isObject = false;
  m_jsonDefaultScheme = readObject(systemConfig.filePath(kDefaultFile), &exists, &isObject);
  if (!isObject) m_jsonDefaultScheme = builtInDefaultScheme();
  m_userFile = userConfig.filePath(kUserFile);
  loadUserSchemes(m_userFile);
  return true;
}

void CScreenSchemeStore::loadUserSchemes(const QString& path) {
  bool exists = false, isObject = false;
  m_jsonUserSchemes = readObject(path, &exists, &isObject);
  if (!exists || isObject || QFile(path).size() == 0) return;
  // Keep what the user had before the next save replaces it.
  const QString aside = path + ".bad";
  QFile::remove(aside);
  if (QFile::copy(path, aside))
    qWarning("screen schemes: %s is not a JSON object; it loads as no schemes and is kept as %s",
             qPrintable(path), qPrintable(aside));
  else
    qWarning("screen schemes: %s is not a JSON object and could not be kept aside",
             qPrintable(path));
}

QStringList CScreenSchemeStore::allScreenSchemeNames() const {
  QStringList names;
  for (const QJsonValue& v : m_jsonUserSchemes.value(kNames).toArray()) names.append(v.toString());
  return names;
}

QString CScreenSchemeStore::currentScreenSchemeName() const {
  return m_jsonUserSchemes.value(kCurrent).toString();
}

bool CScreenSchemeStore::hasScheme(const QString& name) const {
  return !isReservedName(name) && m_jsonUserSchemes.contains(name);
}

QJsonObject CScreenSchemeStore::screenScheme(const QString& name) const {
  return hasScheme(name) ? m_jsonUserSchemes.value(name).toObject() : QJsonObject();
}

bool CScreenSchemeStore::setCurrentScreenSchemeName(const QString& name) {
  if (!hasScheme(name)) return false;
  m_jsonUserSchemes.insert(kCurrent, name);
  return saveSchemeConfigure();
}

bool CScreenSchemeStore::saveScreenScheme(const QJsonObject& scheme) {
  const QString name = scheme.value("name").toString();
  if (isReservedName(name)) {
    qWarning("screen schemes: the name \"%s\" is reserved; the scheme is not stored",
             qPrintable(name));
    return false;
  }
  if (!m_jsonUserSchemes.contains(name)) {
    QStringList names = allScreenSchemeNames();
    names.append(name);
    m_jsonUserSchemes.insert(kNames, QJsonArray::fromStringList(names));
  }
  m_jsonUserSchemes.insert(name, scheme);
  return saveSchemeConfigure();
}

bool CScreenSchemeStore::deleteScreenScheme(const QString& name) {
  if (!hasScheme(name)) return false;
  QStringList names = allScreenSchemeNames();
  names.removeOne(name);
  m_jsonUserSchemes.remove(name);
  m_jsonUserSchemes.insert(kNames, QJsonArray::fromStringList(names));
  return saveSchemeConfigure();
}

bool CScreenSchemeStore::saveSchemeConfigure() {
  if (m_userFile.isEmpty()) return false;
  QSaveFile file(m_userFile);
  if (!file.open(QIODevice::WriteOnly)) {
    qWarning("screen schemes: cannot write %s: %s", qPrintable(m_userFile),
             qPrintable(file.errorString()));
    return false;
  }
  const QByteArray text = QJsonDocument(m_jsonUserSchemes).toJson(QJsonDocument::Indented);
  // Qt 5's commit ignores a failure of its own final flush (and would then
  // rename a cut file over the good one): flush first and check.
  if (file.write(text) != text.size() || !file.flush() || !file.commit()) {
    qWarning("screen schemes: writing %s failed (%s); the previous file is kept",
             qPrintable(m_userFile), qPrintable(file.errorString()));
    file.cancelWriting();
    return false;
  }
  return true;
}
