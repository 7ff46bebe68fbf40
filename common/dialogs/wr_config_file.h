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

  // Every field the file carries is overwritten. A key that is missing, no
  // number or, for a switch (a check box of the settings pages), neither 0
  // nor 1 takes the default: the
  // value in the file of the same name in the application folder's "wt",
  // else 0 or "" (the order, cancel and success confirmations: 1). False,
  // with every field at its default, when the file is missing, or damaged
  // (a folder, unreadable, not text, not INI): then it is set aside as
  // "<name>.damaged-<yyyyMMdd-HHmmss>" with a log line.
  bool ReadConfigInitFile(const QString fileName, const QString dirPath,
                          QelmTrade::MyConfig* record);
  // Creates the file when missing; writes it whole or not at all, false
  // (the old file kept) when it could not be written. Keys the record does
  // not carry stay as they are.
  bool WriteInitFile(const QString fileName, const QString dirPath, QelmTrade::MyConfig* record);
  // Why a WriteInitFile of the calling thread failed since the last call;
  // empty when none did.
  static QString TakeWriteError();
};
