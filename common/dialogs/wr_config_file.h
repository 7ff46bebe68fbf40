#pragma once
// WRConfigFile: single keys of INI files, one value of the native settings
// store, and the whole trade configuration record in "wt_config.ini".
// Reads of a missing file fail with false and a debug line; only
// WriteInitFile creates its file. GUI thread or any one thread at a time.

#include <QObject>
#include <QString>

#include "common/dialogs/trade_config.h"
#include "common/dialogs/zocore_global.h"

class ZOCORE_EXPORT WRConfigFile : public QObject {
  Q_OBJECT
 public:
  explicit WRConfigFile(QObject* parent = nullptr);

  bool FileExist(const QString fileName, const QString dirPath);
  // False (value emptied) when the key is missing.
  bool ReadIniFile(const QString fileName, const QString dirPath, const QString group,
                   const QString key, QString& value);
  // Never creates the file.
  bool WriteIniFile(const QString fileName, const QString dirPath, const QString group,
                    const QString key, const QString value);
  QString ReadRegedit(QString path, QString key);

  // Every field is overwritten; missing or unreadable values give 0 or "".
  bool ReadConfigInitFile(const QString fileName, const QString dirPath,
                          QelmTrade::MyConfig* record);
  // Creates the file when missing; false when it could not be written.
  // Keys the record does not carry stay as they are.
  bool WriteInitFile(const QString fileName, const QString dirPath, QelmTrade::MyConfig* record);
};
