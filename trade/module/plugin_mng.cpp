#include "trade/module/plugin_mng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtDebug>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/kept_library.h"
#include "trade/module/trade_mng.h"

namespace {

// The entry is looked up under the plug-in's name, so a usable name is a C
// identifier; that also keeps "/", ".." and the like out of the path.
bool isPlainName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
  return plain.match(name).hasMatch();
}

}  // namespace

CPluginMng::CPluginMng(const QString& pluginFile, const QString& libraryFolder) : folder_(libraryFolder) {
  read(pluginFile);
}

CPluginMng::~CPluginMng() { Cleanup(); }

CPluginMng* CPluginMng::Instance() {
  static CPluginMng manager(pluginFile(),
                            libraryFolder());
  return &manager;
}

QString CPluginMng::pluginFile() {
  return orvex::platform::homeFileToRead(QStringLiteral("wt/mv_plugin.json"), "plug-in list");
}

QString CPluginMng::libraryFolder() {
  return QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("wtplugin"));
}

void CPluginMng::Reload() {
  CPluginMng* manager = Instance();
  manager->Cleanup();
  manager->stages_.clear();
  manager->folder_ = libraryFolder();
  manager->read(pluginFile());
}

void CPluginMng::read(const QString& pluginFile) {
  QFile file(pluginFile);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "plug-in list")) return;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
  if (doc.isNull()) return;
  const QJsonArray plugins = doc.object().value(QStringLiteral("plugins")).toArray();
  for (const QJsonValue& value : plugins) {
    const QJsonObject plugin = value.toObject();
    QString stage = plugin.value(QStringLiteral("stage")).toString();
    if (stage.isEmpty()) stage = QStringLiteral("load");
    initPluginDll(plugin.value(QStringLiteral("name")).toString(), plugin.value(QStringLiteral("pid")).toString(),
                  plugin.value(QStringLiteral("param")).toString(), stage);
  }
}

QString CPluginMng::libraryPath(const QString& name) const {
  return QDir(folder_).filePath(QStringLiteral("lib") + name + QStringLiteral(".so"));
}

bool CPluginMng::dllCheck(const QString& name, const QString&) const {
  return isPlainName(name) && QFileInfo(libraryPath(name)).isFile();
}

bool CPluginMng::initPluginDll(const QString& name, const QString& pid, const QString&, const QString& stage) {
  if (!isPlainName(name)) {
    qWarning().noquote() << "plugin name refused : " + name.left(64);
    return false;
  }
  if (entries_.contains(name)) return true;
  if (!dllCheck(name, pid)) {
    qDebug().noquote() << "plugin not exist : " + name;
    return false;
  }
  auto* library = new QLibrary(libraryPath(name));
  if (!orvex::platform::loadKept(*library)) {
    qDebug().noquote() << "Plugin LoadErr : " + library->errorString();
    delete library;
    return false;
  }
  const QString base = QFileInfo(library->fileName()).baseName().toLower();
  const auto entry = reinterpret_cast<Entry>(library->resolve(name.toUtf8().constData()));
  if (!entry) {
    delete library;  // stays loaded, as a library whose entry is missing may be in use
    return false;
  }
  if (QLibrary* earlier = libraries_.value(base)) delete earlier;
  libraries_[base] = library;
  entries_[name] = entry;
  entries_[base] = entry;
  stages_[base] = stage;
  qDebug().noquote() << "load Plugin: " + name + " success.";
  return true;
}

int CPluginMng::callPlugin(const QString& stage) const {
  int count = 0;
  for (auto it = stages_.cbegin(); it != stages_.cend(); ++it) {
    if (it.value() != stage) continue;
    const Entry entry = entries_.value(it.key());
    if (!entry) continue;  // unloaded by Cleanup
    entry(QString(), CTradeMng::GetInstance()->trader());
    ++count;
  }
  return count;
}

void CPluginMng::Cleanup() {
  entries_.clear();
  for (QLibrary* library : qAsConst(libraries_)) {
    library->unload();
    delete library;
  }
  libraries_.clear();
}
