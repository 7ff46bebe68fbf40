/*
 * Reads single values from the settings file in the application home and sets the default locale
 * from one of them; the file is opened anew for each read.
 */
#include "app/shell/system_config_manager.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

CSystemConfigManager::CSystemConfigManager(QObject* parent)
    : QObject(parent),
      m_path(orvex::platform::applicationHomePath() +
             QStringLiteral("/config/system_settings.ini")) {}

CSystemConfigManager* CSystemConfigManager::instance() {
  static CSystemConfigManager manager;
  return &manager;
}

// Qt heeds this attribute only when it is set before the application object is created.
void CSystemConfigManager::setScale() {
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

void CSystemConfigManager::changeLanguage() {
  const CSystemConfigManager manager;
  const QString name =
      manager.getValue(QStringLiteral("/UI/language"), QStringLiteral("zh_CN")).toString();
  // Only QLocale objects default-constructed from here on follow it, so call this before such
  // locales are made.
  QLocale::setDefault(QLocale(name));
}

QVariant CSystemConfigManager::getValue(const QString& key, const QVariant& defaultValue) const {
  // QSettings would wait on a pipe and read a device without end.
  if (!orvex::platform::plainFileAt(m_path, "system settings"))
    return defaultValue;
  const QSettings settings(m_path, QSettings::IniFormat);
  return settings.contains(key) ? settings.value(key) : defaultValue;
}
