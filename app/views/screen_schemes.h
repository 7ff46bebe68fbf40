#pragma once
// CScreenSchemeStore: the user's named screen schemes (scheme.json in the
// user configuration folder) and the default frame scheme
// (default_scheme.json in the system configuration folder, or a built-in
// quote list of the watch list). The view container of the first main frame
// holds one and forwards its scheme operations to it.
//
// scheme.json holds {"names": [names in first-save order], "current": name,
// <name>: screen scheme, ...}. Schemes are opaque objects stored under
// their "name"; the names "names" and "current" are refused because they
// would overwrite the bookkeeping members. Every change is written at once,
// through a temporary file renamed over scheme.json, so an interrupted or
// failed write leaves the previous file intact; a failed write keeps the
// change in memory for the next successful write. A scheme.json that is not
// a JSON object, cannot be read or is a folder loads as no schemes and is
// set aside as "scheme.json.damaged-<yyyyMMdd-HHmmss>" before anything
// overwrites it.
//
// GUI thread only.

#include <QDir>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class CScreenSchemeStore {
 public:
  // Reads both files: default_scheme.json from `systemConfig`, scheme.json
  // from `userConfig`, where later writes go. Always true.
  bool loadSchemeConfigure(const QDir& systemConfig, const QDir& userConfig);

  QJsonObject defaultScreenScheme() const { return m_jsonDefaultScheme; }
  QStringList allScreenSchemeNames() const;
  QString currentScreenSchemeName() const;
  // The stored scheme of that name; empty when there is none.
  QJsonObject screenScheme(const QString& name) const;

  // Each writes the file and returns the write's result; false without a
  // change when the name is not stored (or is refused).
  bool setCurrentScreenSchemeName(const QString& name);
  // Stores the scheme under its "name", replacing a scheme of that name or
  // appending the name to "names"; "current" is not changed.
  bool saveScreenScheme(const QJsonObject& scheme);
  // Removes a stored scheme and its name; "current" is not changed.
  bool deleteScreenScheme(const QString& name);
  // Writes scheme.json (indented); false when it cannot be written, or
  // before the first load.
  bool saveSchemeConfigure();

  // "names" and "current" cannot name a scheme.
  static bool isReservedName(const QString& name);
  // The default frame scheme when default_scheme.json gives none.
  static QJsonObject builtInDefaultScheme();
  // The file's whole content as it is held in memory.
  const QJsonObject& userSchemes() const { return m_jsonUserSchemes; }

 private:
  bool hasScheme(const QString& name) const;
  void loadUserSchemes(const QString& path);

  QString m_userFile;
  QJsonObject m_jsonUserSchemes;
  QJsonObject m_jsonDefaultScheme;
};
