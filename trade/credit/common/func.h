#pragma once
// The credit library's exported free helpers: texts of the gateway's codes,
// business-flag and stock-file texts, month arithmetic on "yyyyMMdd" dates
// (read as one integer, a text that is not a number as 0), number and time
// texts, market conversions, the grid's table view and column, INI groups
// of the user's configuration folder, the CSV export of a table widget and
// the outside encoder "DllEncode".
//
// Nothing keeps state except g_mapBsFlag. Display texts go through the
// translator of the context "QObject". GUI thread only (the table export
// shows a dialog; the rest keeps no state but shares g_mapBsFlag).
// Failures never show a message: unknown codes have a fallback text, a
// missing file gives empty values, a missing encoder an empty encoding.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "trade/credit/common/credit_global_export.h"

class QTableWidget;
class QWidget;

namespace CreditGrid {
class GridColumn;
class GridView;
}  // namespace CreditGrid

// Business flags, code to text: empty when the library loads, filled from
// "<home>/config/bsflag.txt" by getBsflag.
extern CREDIT_EXPORT QMap<QString, QString> g_mapBsFlag;

// Code texts.
CREDIT_EXPORT QString GetMarketName(QString market);
CREDIT_EXPORT QString GetEntrustStatus(int status);
CREDIT_EXPORT QString GetOrderStatus(QString status);
CREDIT_EXPORT QString GetAccountStatus(QString status);
CREDIT_EXPORT QString GetBzName(int currency);
CREDIT_EXPORT QString BzGetMoneyType(QString name);
CREDIT_EXPORT QString GetTransferStatus(int status);
CREDIT_EXPORT QString GetBankTranid(QString kind);
CREDIT_EXPORT QString GetTransferPlanStatus(QString status);
CREDIT_EXPORT bool TradeCanCancel(QString status);

// The flag's text, the flag itself when it has none. While the table is
// empty "bsflag.txt" is read (again at each call while it is missing).
CREDIT_EXPORT QString getBsflag(QString flag);
// Appends "code   name,INITIALS" for each "code,name" entry of the file's
// ";"-separated lines; a name without initials adds nothing and logs a line.
CREDIT_EXPORT void ReadStkFile(QStringList& list, QString path);
// The completion texts of the four stock files of <home>/config.
CREDIT_EXPORT QStringList GetSkInfo();
CREDIT_EXPORT QString LastYxToYh(QString text);

// Dates and months.
CREDIT_EXPORT QString CheckMonth(QString start, QString end);
CREDIT_EXPORT QString LastMonth(QString date);
CREDIT_EXPORT QString NextMonth(QString date);
CREDIT_EXPORT QString GetMonthFirstDay(QString date);
CREDIT_EXPORT QString GetMonthLastDay(QString date);
CREDIT_EXPORT QDateTime InitStartTime();
CREDIT_EXPORT QDateTime InitEndTime();
CREDIT_EXPORT int ChooseNextPageAndNextMonth(const int& count, const QString& start, const QString& end);
CREDIT_EXPORT int ChooseNextPageAndNextMonth2(const int& count, const QString& start, const QString& end);

// Numbers and texts.
CREDIT_EXPORT QString ErrorPriceResult(QString price);
CREDIT_EXPORT QString HandleStrDecimal(QString number, int decimals);
CREDIT_EXPORT bool StringIsPureDigital(QString text);
CREDIT_EXPORT QString MoneyDigitalFormat(QString amount);
CREDIT_EXPORT QString OpertimeFormat(QString time);
CREDIT_EXPORT int getStkDecimal(QString market, QString code);
// A negative number gives "负" and the numeral of its magnitude.
CREDIT_EXPORT QString NumberToBigChinese(int number);
// False when the password is too simple: rising or falling digits, two
// alternating, one repeated, equal steps, letters only, one character.
CREDIT_EXPORT bool CheckPasswordIsToSimple(const QString& password);

// Markets and grids.
CREDIT_EXPORT int ConvertMarketToHost(QString market);
CREDIT_EXPORT QString ConvertMarketFromHost(int market);
CREDIT_EXPORT QString ConvertMarketToHost2(QString market);
// The grid's table view: the widget itself when it is one, else null.
CREDIT_EXPORT CreditGrid::GridView* GetGridTableView(QWidget* grid);
// The column of that index; null without a table view or below 0.
CREDIT_EXPORT CreditGrid::GridColumn* GetGridTableColumn(QWidget* grid, int index);

// INI groups of "<home>/config/<file>": a missing file is made empty (and
// reads as no values); a missing value reads as "".
CREDIT_EXPORT QHash<QString, QString> ReadIniFile(QString file, QString group, QStringList keys);
CREDIT_EXPORT void WriteIniFile(QString file, QString group, QHash<QString, QString> values);

// Asks for a file ("另存为") and writes the table there as GB18030 text:
// the leading lines, two empty lines, the header cells and then each row's
// cells ("\t" cell ","), hidden columns left out, no final line feed. The
// file is replaced only by a complete write; a cancelled dialog or a
// failed write leaves it as it was.
CREDIT_EXPORT void SaveExcelFile(QWidget* parent, QTableWidget* table, QList<int> hiddenColumns,
                                 QList<QString> leadingLines, QString proposedName);
// The password through "DllEncode" of the application folder, trimmed, in
// the local 8-bit code page; empty without the library or its entry.
CREDIT_EXPORT QByteArray EncodePasswordByPelvox(QString password);
