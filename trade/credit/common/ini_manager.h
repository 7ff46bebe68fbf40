#pragma once
// IniManager: the credit pages' small store of user history in one INI
// file (<home>/config/history_data.ini): the business flag of the last
// single order per market board and order page, and how often one-time
// hints were shown. The whole file is held in memory as group -> key ->
// value and written back after every change; keys of the file that the map
// lacks stay in the file. A path names "group/key" (one leading "/" is
// dropped). Process-wide, made on first use; GUI thread only.

#include <QMap>
#include <QObject>
#include <QString>

class IniManager : public QObject {
  Q_OBJECT
 public:
  static IniManager* instance();
  // Only stores the path; an instance made before keeps what it has.
  static void setFilePath(const QString& path);
  static QString filePath();
  // Tests only: forgets the instance and the path, as at a new start.
  static void resetForTests();

  void loadFile();
  void saveFile();

  // "KCB", "ZB", "CYB", "ZXB" or "DEFAULT".
  static QString getMktKey(const QString& market, const QString& submarket);
  void updateEntrustMode(const QString& market, const QString& submarket, const QString& value, int bs,
                         int creditType, bool flag);
  QString getLastEntrustModeByMkt(const QString& market, const QString& submarket, int bs, int creditType,
                                  bool flag) const;

  // Null text when the group or key is absent or the path names no key.
  QString getValue(QString path) const;
  // Stores, saves, then reads the file back; a path without a key stores
  // nothing.
  void updateValue(QString path, QString value);
  // The old value, "," and the new one (the new one alone when empty).
  void appendValue(QString path, QString value);

 private:
  IniManager() = default;
  static QString pageKey(int bs, int creditType, bool flag);

  QMap<QString, QMap<QString, QString>> _data;
  static QString _file_path;
  static IniManager* _instance;
};
