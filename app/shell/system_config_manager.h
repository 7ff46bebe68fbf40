#pragma once
// CSystemConfigManager: owner of the shell's user-interface preferences in
// "config/system_settings.ini" under the home folder: "/UI/scale" (a whole
// percentage, "100" by default; not applied by the shell) and
// "/UI/language" ("zh_CN", "zh_TW" or "en_US"; "zh_CN" by default). A
// missing or unreadable file reads as the defaults. Values are read at
// start-up; changes to the file take effect at the next start.
// GUI thread only; setScale and changeLanguage run before the application
// object exists.

#include <QObject>
#include <QString>
#include <QVariant>

class CSystemConfigManager : public QObject {
  Q_OBJECT
 public:
  // A manager on the settings file of the current home folder.
  explicit CSystemConfigManager(QObject* parent = nullptr);

  // The process's manager, created on first use; lives until the process ends.
  static CSystemConfigManager* instance();
  // Turns on Qt's high-DPI scaling.
  static void setScale();
  // Makes the stored language Qt's default locale; an unknown name gives
  // the "C" locale.
  static void changeLanguage();

  // The key's value when the file has the key, else `defaultValue`.
  QVariant getValue(const QString& key, const QVariant& defaultValue) const;
  QString settingsPath() const { return m_path; }

 signals:
  void languageChanged(QString lang);
  // A request to end the program, optionally to start it again.
  void needRestart(QString reason, bool restart);

 private:
  QString m_path;
};
