#pragma once
// CreditFunc: static helpers of the credit pages. This file holds the
// security list behind the code edits and the business-flag texts.
//
// Security list: read from "codechain_sh.dat" then "codechain_sz.dat" in
// <home>/data (the home itself when that folder is missing), kept for the
// process, reloaded when a file's last-modified time changes (checked by
// the one CreditFunc object's timer, made on first use, never destroyed).
// An entry is [code, display name, then per initials variant of the name:
// the variant upper-cased, the variant]. Shanghai codes starting "0" are
// left out; a trailing partial record is ignored.
//
// Business flags: "<home>/config/bsflag.txt", one "code text" a line, read
// once it exists.
//
// GUI thread only: filterByPrefix keeps a working copy under a read lock.
// Failures go to the log; nothing here shows a dialog.

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class CreditFunc : public QObject {
  Q_OBJECT
 public:
  using StockList = QList<QStringList>;

  static void loadStockDataFromCodeChain();
  // Loads as loadStockDataFromCodeChain; `list` is left untouched.
  static void getStockList(StockList* list);
  // Completion texts ("code  name") of the prefix: up to 20 start matches
  // in list order, then the inner matches met before the 20th. A prefix of
  // digits and "." is matched on codes, any other (upper-cased) on the
  // initials: the first variant, and the second where a name has exactly two.
  static QStringList filterByPrefix(QString prefix);
  // Reloads both files when one file's time differs from the last load's.
  static void checkFile();

  // The text-file loader: fills the list from the four stock text files of
  // <home>/config ("code,name;code,name" lines).
  static void loadStockData();
  static void ReadStockFile(StockList* list, const QString& path);

  static void loadBSFlagData();
  // Display text of a business flag: "" gives "0", a one-character flag is
  // padded with "0"; a flag the table lacks gives "未知类型：<flag>".
  static QString parseBSFlag(QString flag);

  // One stock entry of a stored code and name.
  static QStringList makeStockEntry(const QString& code, const QString& storedName);

  // Tests only: forgets the list, the working copy, the times, the flag
  // table and the timer object, as at a new start.
  static void resetForTests();
  // Tests only: the list as loaded, and the timer object (null before use).
  static StockList stockListForTests();
  static CreditFunc* instanceForTests() { return m_instance; }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  CreditFunc();

  static StockList m_list;
  static StockList m_tmp_list;
  static QString m_last_stock;
  static bool m_stkInitialized;
  static QMap<QString, QDateTime> m_file_time;
  static QReadWriteLock m_lock;
  static CreditFunc* m_instance;
  static QMap<QString, QString> m_bsFalgMap;
  static bool m_bsFlagInitialized;
};
