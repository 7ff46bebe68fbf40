/*
 * Keeps the user's schemes as one JSON object in memory that mirrors scheme.json, with the
 * bookkeeping members beside the schemes themselves. Loading fills this object and remembers the
 * path; the setters change it and then write it out whole. Lookups go through hasScheme(), which
 * keeps the bookkeeping members from being taken for schemes. loadSchemeConfigure() has to come
 * first, since without a path no save succeeds.
 */
#include "app/views/screen_schemes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtDebug>

#include "app/views/json_codec.h"
#include "common/platform/user_file.h"

namespace {

// These two keys share one object with the scheme names, so a new bookkeeping key must also be
// added to isReservedName().
constexpr char kNames[] = "names";
constexpr char kCurrent[] = "current";
constexpr char kUserFile[] = "scheme.json";
constexpr char kDefaultFile[] = "default_scheme.json";

// Whether the file holds a JSON object (then in *object). `inTheWay` is
// set when something is at the path that cannot be one: a folder, a file
// that cannot be read, or one that holds anything else (an empty file holds
// nothing to keep).
bool readObject(const QString& path, QJsonObject* object, bool* inTheWay, QString* why) {
  QByteArray bytes;
  const orvex::platform::UserFileRead read = orvex::platform::readUserFile(path, &bytes, why);
  *inTheWay = read != orvex::platform::UserFileRead::Read && read != orvex::platform::UserFileRead::Missing;
  *object = QJsonObject();
  if (read != orvex::platform::UserFileRead::Read) return false;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  // A zero-byte file gives false with inTheWay unset, while "[]" gives false with it set, and only
  // the second is set aside by the caller.
  if (!doc.isObject() && !bytes.isEmpty()) {
    *inTheWay = true;
    *why = QStringLiteral("not a JSON object");
  }
  *object = doc.object();
  return doc.isObject();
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
  bool inTheWay = false;
  QString why;
  // inTheWay is not looked at here: a refused default file stays where it is, and the built-in
  // scheme takes its place.
  if (!readObject(systemConfig.filePath(kDefaultFile), &m_jsonDefaultScheme, &inTheWay, &why))
    m_jsonDefaultScheme = builtInDefaultScheme();
  // Set even when the load below finds nothing, so that the first save can create the file.
  m_userFile = userConfig.filePath(kUserFile);
  loadUserSchemes(m_userFile);
  return true;
}

void CScreenSchemeStore::loadUserSchemes(const QString& path) {
  bool inTheWay = false;
  QString why;
  // The result is not needed: on failure readObject() leaves an empty object, which means no
  // schemes.
  readObject(path, &m_jsonUserSchemes, &inTheWay, &why);
  if (!inTheWay) return;
  // Kept for the user before the next save replaces it.
  QString error;
  const QString aside = orvex::platform::keepAside(path, &error);
  if (!aside.isEmpty())
    qWarning("screen schemes: %s refused (%s); it loads as no schemes and is kept as %s", qPrintable(path),
             qPrintable(why), qPrintable(aside));
  else
    qWarning("screen schemes: %s refused (%s) and could not be kept aside: %s", qPrintable(path), qPrintable(why),
             qPrintable(error));
}

QStringList CScreenSchemeStore::allScreenSchemeNames() const {
  QStringList names;
  // A missing or wrongly typed "names" gives an empty list.
  for (const QJsonValue& v : m_jsonUserSchemes.value(kNames).toArray()) names.append(v.toString());
  return names;
}

QString CScreenSchemeStore::currentScreenSchemeName() const {
  return m_jsonUserSchemes.value(kCurrent).toString();
}

bool CScreenSchemeStore::hasScheme(const QString& name) const {
  // The bookkeeping keys are in the object too, so contains() alone would accept "names" as a
  // scheme.
  return !isReservedName(name) && m_jsonUserSchemes.contains(name);
}

QJsonObject CScreenSchemeStore::screenScheme(const QString& name) const {
  return hasScheme(name) ? m_jsonUserSchemes.value(name).toObject() : QJsonObject();
}

bool CScreenSchemeStore::setCurrentScreenSchemeName(const QString& name) {
  if (!hasScheme(name)) return false;
  // Changed in memory before the write, and not undone when the write fails.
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
  // Has to be tested before the insert below, after which the name would always be found and never
  // be listed. Saving "x" twice lists it once, at its first position.
  if (!m_jsonUserSchemes.contains(name)) {
    QStringList names = allScreenSchemeNames();
    names.append(name);
    m_jsonUserSchemes.insert(kNames, QJsonArray::fromStringList(names));
  }
  m_jsonUserSchemes.insert(name, scheme);
  return saveSchemeConfigure();
}

bool CScreenSchemeStore::deleteScreenScheme(const QString& name) {
  // An unknown or reserved name returns here, before anything is changed or written.
  if (!hasScheme(name)) return false;
  QStringList names = allScreenSchemeNames();
  names.removeOne(name);
  m_jsonUserSchemes.remove(name);
  // The list and the scheme are removed together, so one write saves both. A deleted current
  // scheme is still named by currentScreenSchemeName(), and screenScheme() then gives an empty
  // object for it.
  m_jsonUserSchemes.insert(kNames, QJsonArray::fromStringList(names));
  return saveSchemeConfigure();
}

bool CScreenSchemeStore::saveSchemeConfigure() {
  // Empty until loadSchemeConfigure() has set the path.
  if (m_userFile.isEmpty()) return false;
  const QByteArray text = QJsonDocument(m_jsonUserSchemes).toJson(QJsonDocument::Indented);
  QString error;
  if (!orvex::platform::writeUserFile(m_userFile, text, &error)) {
    qWarning("screen schemes: cannot write %s (%s); the previous file is kept", qPrintable(m_userFile),
             qPrintable(error));
    return false;
  }
  return true;
}
