#pragma once
// CreditFunc: static helpers of the credit pages: the security list behind
// the code edits and the business-flag texts, and the stateless helpers
// (code and status texts, prices, Chinese numerals, times, dialogs, the
// choice between securities of one code, the MAC address, the password
// encoder "pelvox1").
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

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class QCalendarWidget;
class QDateTimeEdit;
class QTableView;
class QWidget;

namespace QelmTrade {
class IResponse;
}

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

  // Market and code texts. Trade market codes are "1" Shanghai and "2"
  // Shenzhen; the quote side numbers them 1 and 0.
  static QString parseMarket(QString market);
  static QString getStrMarket(QString market);
  static int KXMarketToWEXAMarket(QString market);
  static QString WEXAMarketToKXMarket(int market);
  static QString convertLTSMkt2JZJYMkt(QString market);
  static QString parseLtsMarket(QString market);
  static int getStkDecimal(QString market, QString code);
  static bool isPureDigit(QString text);
  static QString addZero(QString text);

  // Status and type texts; an unknown code comes back as given unless the
  // code says otherwise.
  static QString parseApplyStatus(QString code);
  static QString parseLifeStatus(QString code);
  static QString parseCreditType(QString code);
  static QString parseChkStatus(QString code);
  static QString parseReserveStatus(QString code);
  static QString parseChkModel(QString code);
  static QString parseContractStatus(QString code);
  static QString parseLockType(QString code);
  static QString parseDealFlag(QString code);
  static QString parseReserveExtendStatus(QString code);
  static QString parseLtsLockType(QString code);
  static QString parseMoneyType(QString code);
  static QString getMoneyCode(QString name);
  static bool orderCanBeCanceled(QString status);

  // Prices and numbers.
  static QString formatPrice(QString value, int decimals);
  static QString calculateRiseRate(QString base, QString price);
  // Mends "", ".5" and "-.5" in place and returns the result.
  static QString formatErrorPrice(QString& price);
  // Chinese numerals; a negative number gives "负" and its magnitude's.
  static QString intToChinese(int number);

  // Times and dates (local time).
  static QString parseTime(QString time);
  static QString getCurrentTime();
  static QString getCurrentDate();
  static QString nextMonth(QString date);

  // Interface helpers.
  static QString getElidedText(QFont font, QString text, int width);
  static QString getToolTipMsg(QString message);
  static bool question(QString text);
  // `page`: the widget the notice comes from (named while its page is not in view).
  static void information(QString title, QString text, QWidget* page = nullptr);
  static void setCalendarLanguage(QCalendarWidget* calendar);
  // A click into the field selects the section under the caret (year,
  // month or day), so digits typed then replace it as after Tab; a click
  // that selected text with the mouse keeps that selection. Null does
  // nothing.
  static void typeIntoSections(QDateTimeEdit* edit);
  static void setTableResizeToContents(QTableView* table);
  static void printWidget(QWidget* widget, QString indent);

  // The choice between the securities of one code in a security answer:
  // one row gives its market (holder account) without asking, several ask
  // with the selection dialog, none give "".
  static QString selectMarket(const QelmTrade::IResponse* answer);
  static QString selectSecuid(const QelmTrade::IResponse* answer);

  // The hardware address of the last valid, up, non-loopback interface
  // without its ":" separators; "" when none qualifies.
  static QString getMAC();
  // The password through the outside encoder "pelvox1" of the application
  // folder (entry "mv_encode"); empty, with one log line, without it.
  static QByteArray encodePassword(QString password);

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
