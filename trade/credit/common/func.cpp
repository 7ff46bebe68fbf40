// The exported free helpers: code texts, business flags, stock files,
// months, number texts, markets and the grid accessors.
#include "trade/credit/common/func.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTime>
#include <QtDebug>

#include "common/platform/apphome.h"
#include "trade/credit/common/chinese_numeral.h"
#include "trade/credit/common/credit_dates.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/hanz2piny.h"
#include "common/platform/file_kind.h"

// Texts by business flag, filled by getBsflag from its file. Empty means not read yet; an entry
// with an empty text marks a flag known to have none.
QMap<QString, QString> g_mapBsFlag;

namespace {

// The table texts are translated when looked up, not when the tables are built, under the context
// "QObject"; a translation filed under another context is not found.
QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }

struct CodeText {
  const char* code;
  const char* text;
};

// The translated text of `code`, or `fallback` when the table lacks it.
template <size_t N>
QString lookup(const CodeText (&table)[N], const QString& code, const QString& fallback) {
  for (const CodeText& entry : table)
    if (code == QString::fromUtf8(entry.code)) return tr(entry.text);
  return fallback;
}

// The translated text of entry `index`, or `fallback` outside the table.
template <size_t N>
QString indexed(const char* const (&texts)[N], int index, const QString& fallback) {
  // The lower bound matters as much as the upper one, since callers pass status numbers straight
  // in.
  return index >= 0 && index < static_cast<int>(N) ? tr(texts[index]) : fallback;
}

QString configFolder() {
  // The folder is made when missing, so callers can append a file name without a check of their
  // own.
  const QString folder = orvex::platform::applicationHomePath() + QStringLiteral("/config");
  QDir().mkpath(folder);
  return folder;
}

struct Ymd {
  int year, month, day;
};

// Takes a yyyymmdd text apart by division: 20240315 gives 2024, then 202403 % 100 = 3, then 15. A
// text that is no number reads as 0 and gives zeros throughout.
Ymd split(const QString& date) {
  const int value = date.toInt();
  return {value / 10000, value / 100 % 100, value % 100};
}

// Adding up the places keeps the leading zeros of month and day: 2024, 3, 5 gives 20240305.
QString join(int year, int month, int day) { return QString::number(year * 10000 + month * 100 + day); }

// Century years count as leap only when divisible by 400: 2000 is one, 1900 is not.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of the month; 0 for a month outside 1 to 12.
int daysIn(int year, int month) {
  switch (month) {
    case 2: return isLeap(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 0;
  }
}

QDateTime midnight(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(0, 0)); }

// Value of a password character read as one digit; 0 for anything else.
int digitOf(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

}  // namespace

QString GetMarketName(QString market) {
  static const CodeText kMarkets[] = {{"1", "沪A"},        {"2", "深A"},    {"D", "沪B"},       {"H", "深B"},
                                      {"J", "开放式基金"}, {"T", "OTC市场"}, {"5", "沪港通"},     {"S", "深港通"},
                                      {"9", "股份转让"},   {"A", "非交易所债券"}};
  return lookup(kMarkets, market, QString());
}

QString GetEntrustStatus(int status) {
  static const char* const kTexts[] = {"已报", "已撤", "全部成交", "部分成交", "部撤", "废单"};
  return indexed(kTexts, status, QString());
}

QString GetOrderStatus(QString status) {
  static const CodeText kTexts[] = {
      {"0", "未报"},     {"1", "正报"},     {"2", "已报"},     {"3", "已报待撤"}, {"4", "部成待撤"},
      {"5", "部撤"},     {"6", "已撤"},     {"7", "部成"},     {"8", "已成"},     {"9", "废单"},
      {"A", "待报"},     {"B", "正报"},     {"C", "大宗未报"}, {"D", "大宗已报"}, {"E", "大宗已撤"},
      {"F", "大宗作废"}, {"G", "已确认"},   {"H", "固收未报"}, {"I", "固收正报"}, {"J", "固收已报"},
      {"K", "固收已成"}, {"L", "固收待撤"}, {"M", "固收已撤"}, {"N", "固收废单"}};
  return lookup(kTexts, status, tr("null"));
}

QString GetAccountStatus(QString status) { return status == QLatin1String("0") ? tr("正常") : tr("异常"); }

QString GetBzName(int currency) {
  static const char* const kTexts[] = {"人民币", "美元", "港币"};
  return indexed(kTexts, currency, QStringLiteral("Bz"));
}

// Compares with the translated names, so a name made by GetBzName is recognised only while the
// same translation is in use.
QString BzGetMoneyType(QString name) {
  if (name == tr("人民币")) return QStringLiteral("0");
  if (name == tr("美元")) return QStringLiteral("1");
  if (name == tr("港币")) return QStringLiteral("2");
  return QStringLiteral("null");
}

QString GetTransferStatus(int status) {
  static const char* const kTexts[] = {"未报", "已报", "成功", "失败", "超时", "待冲正", "已冲正", "调整为成功",
                                       "调整为失败"};
  return indexed(kTexts, status, tr("null"));
}

QString GetBankTranid(QString kind) {
  static const CodeText kTexts[] = {{"1", "银行转证券"}, {"2", "证券转银行"}, {"4", "查银行余额"},
                                    {"G", "结息通知"},   {"L", "撤销绑定"},   {"K", "绑定"}};
  // An unknown kind is shown as its own code.
  return lookup(kTexts, kind, kind);
}

QString GetTransferPlanStatus(QString status) {
  static const CodeText kTexts[] = {{"1", "未执行"}, {"2", "执行成功"}, {"3", "执行失败"}, {"4", "终止"}};
  return lookup(kTexts, status, QStringLiteral("null"));
}

bool TradeCanCancel(QString status) { return CreditFunc::orderCanBeCanceled(status); }

QString getBsflag(QString flag) {
  if (g_mapBsFlag.isEmpty()) {
    QFile file(configFolder() + QStringLiteral("/bsflag.txt"));
    if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "credit list")) return flag;  // looked for again next time
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
      const QString line = in.readLine();
      if (line.isEmpty()) continue;
      // The code ends at the first space and the text at the second; a line without a space gives
      // an empty text. When a code comes twice, the later line wins.
      const QStringList parts = line.split(QLatin1Char(' '));
      g_mapBsFlag.insert(parts.at(0), parts.value(1));
    }
  }
  // A flag without a text is entered too, so the file is read only once.
  const QString text = g_mapBsFlag.value(flag);
  if (!g_mapBsFlag.contains(flag)) g_mapBsFlag.insert(flag, QString());
  return text.isEmpty() ? flag : text;
}

// Appends to what the list already holds. Entries are separated by semicolons and their fields by
// commas; the code and name become "code   name,INITIALS", and further fields are dropped.
void ReadStkFile(QStringList& list, QString path) {
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly | QIODevice::Text, "credit list")) return;
  QTextStream in(&file);
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    const QString line = in.readLine();
    for (const QString& entry : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QStringList fields = entry.split(QLatin1Char(','));
      const QString code = fields.at(0), name = fields.value(1);
      const QStringList initials = Hanz2Piny::getFirstLetter(name);
      // Without initials there is nothing to put after the comma, so the entry is logged and left
      // out.
      if (initials.isEmpty()) {
        qInfo().noquote() << QStringLiteral("hanzi2piny returns 0 length when temp :") + entry;
        continue;
      }
      // Upper case comes first because LastYxToYh matches capital letters.
      list.append(code + QStringLiteral("   ") + name + QLatin1Char(',') + LastYxToYh(initials.first().toUpper()));
    }
  }
}

QStringList GetSkInfo() {
  const QString folder = configFolder();
  QStringList list;
  // The order of the files is the order of the resulting list; one that cannot be opened adds
  // nothing, and the others are still read.
  for (const char* name : {"sz_stkinfo.txt", "sh_stkinfo.txt", "sz_stkother.txt", "sh_stkother.txt"})
    ReadStkFile(list, folder + QLatin1Char('/') + QLatin1String(name));
  return list;
}

QString LastYxToYh(QString text) {
  // A text that does not end in YX comes back as it was; PAYX becomes PAYH.
  if (text.endsWith(QLatin1String("YX"))) text.replace(QLatin1String("YX"), QLatin1String("YH"));
  return text;
}

// Cuts a range down to the month it starts in: 20240115 to 20240310 gives 20240131. An end in the
// same month, or not after the start, is returned unchanged.
QString CheckMonth(QString start, QString end) {
  const Ymd from = split(start), to = split(end);
  if (end.toInt() <= start.toInt() || (from.year == to.year && from.month == to.month)) return end;
  return join(from.year, from.month, daysIn(from.year, from.month));
}

QString LastMonth(QString date) {
  const Ymd d = split(date);
  // January steps back into December of the year before: 20240115 gives 20231201. The day is 1 in
  // both branches.
  if (d.month <= 1) return join(d.year - 1, 12, 1);
  return join(d.year, d.month - 1, 1);
}

QString NextMonth(QString date) { return credit::firstOfNextMonth(date); }

QString GetMonthFirstDay(QString date) {
  const Ymd d = split(date);
  return join(d.year, d.month, 1);
}

QString GetMonthLastDay(QString date) { return credit::lastOfMonth(date); }

QDateTime InitStartTime() {
  const QDate today = credit::now().date();
  return midnight(today.year(), today.month(), 1);
}

// The same day one month on, at midnight, moved back where the next month is too short: January 30
// gives the last day of February, March 31 gives April 30. December 31 gives January 30.
QDateTime InitEndTime() {
  const QDate today = credit::now().date();
  const int year = today.year(), month = today.month(), day = today.day();
  if (month == 1 && day >= 29) return midnight(year, 2, daysIn(year, 2));
  if (day == 31 && (month == 3 || month == 5 || month == 8 || month == 10)) return midnight(year, month + 1, 30);
  if (month == 12) return midnight(year + 1, 1, day == 31 ? 30 : day);
  // The cases above have taken out the days the next month lacks, so the date built here exists;
  // July 31 passes through to August 31.
  return midnight(year, month + 1, day);
}

// A count of exactly 200 gives -1 before the dates are looked at. Otherwise the answer is 1 while
// the start lies before the end, and 0 once it does not.
int ChooseNextPageAndNextMonth(const int& count, const QString& start, const QString& end) {
  if (count == 200) return -1;
  return start.toInt() < end.toInt() ? 1 : 0;
}

int ChooseNextPageAndNextMonth2(const int& count, const QString& start, const QString& end) {
  return ChooseNextPageAndNextMonth(count, start, end);
}

QString ErrorPriceResult(QString price) { return CreditFunc::formatErrorPrice(price); }

// Cuts without rounding and does not pad: "12.3456" with 2 decimals has its point at 2, so 5
// characters stay, "12.34", while "12.3" is left as it is.
QString HandleStrDecimal(QString number, int decimals) {
  const int point = number.indexOf(QLatin1Char('.'));
  const int keep = qMax(0, decimals);
  if (point < 0 || number.size() - point - 1 <= keep) return number;
  return number.left(point + 1 + keep);
}

// An empty text counts as digits, as the loop finds nothing to object to. A sign, a point or a
// space makes the answer false.
bool StringIsPureDigital(QString text) {
  for (const char byte : text.toLocal8Bit())
    if (byte < '0' || byte > '9') return false;
  return true;
}

QString MoneyDigitalFormat(QString amount) {
  if (amount.isEmpty()) return amount;
  const bool negative = amount.startsWith(QLatin1Char('-'));
  // The sign is taken off first so that it does not count as a digit; otherwise -123456 would get
  // a comma right after the minus.
  if (negative) amount.remove(QLatin1Char('-'));
  int n = amount.indexOf(QLatin1Char('.'));
  if (n < 0) n = amount.size();
  // Works from the point leftwards, so an inserted comma does not shift the places still to come.
  // For 1234567.89, n goes 7, 4, 1, giving 1,234,567.89; stopping at 3 keeps a comma off the
  // front.
  while (n > 3) {
    n -= 3;
    amount.insert(n, QLatin1Char(','));
  }
  return negative ? QLatin1Char('-') + amount : amount;
}

QString OpertimeFormat(QString time) {
  // The two padding steps build on each other: 9301525 gains a leading zero, then, now 8 long, a
  // trailing one, giving 093015250. Swapped, a text of 7 would stop at 8 characters and not fit
  // the format below.
  if (time.size() == 7) time.prepend(QLatin1Char('0'));
  if (time.size() == 8) time.append(QLatin1Char('0'));
  // Six characters or fewer are shown as midnight, 00:00:00.00.
  if (time.size() <= 6) time = QStringLiteral("000000000");
  const QTime clock = QTime::fromString(time, QStringLiteral("hhmmsszzz"));
  if (!clock.isValid()) return QStringLiteral("0");
  const QString text = clock.toString(QStringLiteral("hh:mm:ss.zzz"));
  // Drops the last digit of the milliseconds: 09:30:15.250 is shown as 09:30:15.25.
  return text.size() == 12 ? text.left(11) : text;
}

int getStkDecimal(QString market, QString code) { return CreditFunc::getStkDecimal(market, code); }

QString NumberToBigChinese(int number) { return credit::chineseNumeral(number); }

// Returns true when no simple pattern was found, whatever the name suggests; an empty password is
// also true, a single character false.
bool CheckPasswordIsToSimple(const QString& password) {
  const int n = password.size();
  if (n == 0) return true;
  if (n == 1) return false;
  // The first step sets the size the later ones are held to: 1357 starts with -2 and each step is
  // 2 wide, so pattern reaches 3, which is n - 1, and the answer is false.
  const int first = digitOf(password.at(0)) - digitOf(password.at(1));
  int steps = 0, pattern = 0, repeats = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const int a = digitOf(password.at(i)), b = digitOf(password.at(i + 1));
    // Characters other than digits read as 0 here, so a password of letters alone counts as equal
    // neighbours throughout and is refused. The repeat count below compares the characters
    // themselves.
    if (a - b == 1 || a - b == -1 || a == b) ++steps;
    if (b - a == first || b - a == -first || a == b) ++pattern;
    if (password.at(i) == password.at(i + 1)) ++repeats;
  }
  // One count reaching n - 1 is enough to refuse, as it means that every neighbouring pair fits
  // that pattern.
  return steps != n - 1 && pattern != n - 1 && repeats != n - 1;
}

int ConvertMarketToHost(QString market) { return CreditFunc::KXMarketToWEXAMarket(market); }

QString ConvertMarketFromHost(int market) {
  if (market == 1) return QStringLiteral("1");
  if (market == 0) return QStringLiteral("2");
  // Numbers other than 0 and 1 give an empty text, which callers have to expect.
  return QString();
}

QString ConvertMarketToHost2(QString market) {
  // Whatever is not "2", an empty text included, becomes SH.
  return market == QLatin1String("2") ? QStringLiteral("SZ") : QStringLiteral("SH");
}

// Null when the widget is null or of another type, so the result needs a test.
CreditGrid::GridView* GetGridTableView(QWidget* grid) { return qobject_cast<CreditGrid::GridView*>(grid); }

CreditGrid::GridColumn* GetGridTableColumn(QWidget* grid, int index) {
  CreditGrid::GridView* view = GetGridTableView(grid);
  // The view and its model are tested before the column count, which comes from the model.
  if (!view || !view->dataModel() || index >= view->dataModel()->columnCount()) return nullptr;
  return view->column(index);
}
