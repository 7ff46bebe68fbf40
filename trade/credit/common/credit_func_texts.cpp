// CreditFunc's stateless text helpers: market, status and type texts,
// prices, Chinese numerals, gateway times and dates.
#include <QCoreApplication>
#include <QDateTime>
#include <QTime>

#include <cstdlib>

#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/chinese_numeral.h"
#include "trade/credit/common/credit_dates.h"

namespace {

// Serves lookup, which stands outside the class. Inside the CreditFunc members a plain tr finds
// the class's own, with the same "CreditFunc" context.
QString tr(const char* text) { return QCoreApplication::translate("CreditFunc", text); }

struct CodeText {
  const char* code;
  const char* text;
};

// The text of `code` in `table`, translated; `code` itself when absent.
template <size_t N>
QString lookup(const CodeText (&table)[N], const QString& code) {
  for (const CodeText& entry : table)
    if (code == QLatin1String(entry.code)) return tr(entry.text);
  return code;
}

}  // namespace

// Anything but one listed character gives the error text, an empty market included.
QString CreditFunc::parseMarket(QString market) {
  static const CodeText kMarkets[] = {{"1", "沪A"},         {"2", "深A"}, {"5", "沪港通市场"},
                                      {"9", "特别转让"},     {"D", "沪B"}, {"H", "深B"},
                                      {"J", "开放式基金"},   {"T", "OTC市场"}};
  if (market.size() == 1)
    for (const CodeText& entry : kMarkets)
      if (market == QLatin1String(entry.code)) return tr(entry.text);
  return tr("市场类型解析错误");
}

// Looks at the first character only, so it needs the one-digit trade code: "102" would give "SH".
// Three-digit codes go through convertLTSMkt2JZJYMkt first.
QString CreditFunc::getStrMarket(QString market) {
  if (market.startsWith(QLatin1Char('1'))) return QStringLiteral("SH");
  if (market.startsWith(QLatin1Char('2'))) return QStringLiteral("SZ");
  return QStringLiteral("--");
}

// The reverse of WEXAMarketToKXMarket for the two known markets. Any other text gives -1, which
// that method turns into an empty text.
int CreditFunc::KXMarketToWEXAMarket(QString market) {
  if (market == QLatin1String("2")) return 0;
  if (market == QLatin1String("1")) return 1;
  return -1;
}

QString CreditFunc::WEXAMarketToKXMarket(int market) {
  if (market == 0) return QStringLiteral("2");
  if (market == 1) return QStringLiteral("1");
  return QString();
}

// Covers "101" and "102" only; "0", which parseLtsMarket can name, gives an empty text here.
QString CreditFunc::convertLTSMkt2JZJYMkt(QString market) {
  if (market == QLatin1String("101")) return QStringLiteral("1");
  if (market == QLatin1String("102")) return QStringLiteral("2");
  return QString();
}

QString CreditFunc::parseLtsMarket(QString market) {
  if (market == QLatin1String("0")) return tr("空");
  if (market == QLatin1String("101")) return tr("上海");
  if (market == QLatin1String("102")) return tr("深圳");
  return tr("未知类型") + market;
}

// The order of the tests decides. A five-character code gives 3 before its prefix is seen, so
// "00700" gives 3 but "000001" gives 2. Market "D" also wins over the prefixes, and an
// eight-character code gives 4 only when none of the four prefixes fits.
int CreditFunc::getStkDecimal(QString market, QString code) {
  if (code.isEmpty()) return 2;
  if (code.size() == 5) return 3;
  if (market == QLatin1String("D")) return 3;
  for (const char* prefix : {"60", "00", "68", "30"})
    if (code.startsWith(QLatin1String(prefix))) return 2;
  if (code.size() == 8) return 4;
  return 3;
}

// Checks characters, not the form of a number: "", "." and "1.2.3" all pass.
bool CreditFunc::isPureDigit(QString text) {
  for (const char byte : text.toUtf8())
    if ((byte < '0' || byte > '9') && byte != '.') return false;
  return true;
}

// Mends ".5" to "0.5" but leaves "-.5" alone; formatErrorPrice handles the signed form.
QString CreditFunc::addZero(QString text) {
  return text.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + text : text;
}

QString CreditFunc::parseApplyStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "未审批"}, {"1", "通过"}, {"2", "拒绝"}, {"*", "未申请"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseLifeStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "未偿还"}, {"1", "已偿还"}, {"2", "到期未平仓"}};
  return lookup(kTexts, code);
}

// Only "0" gives the first text; every other code, an empty one too, gives the second.
QString CreditFunc::parseCreditType(QString code) {
  return code == QLatin1String("0") ? tr("融资合约") : tr("融券合约");
}

QString CreditFunc::parseChkStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "未审批"}, {"1", "已审批"}, {"2", "暂无券源"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseReserveStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "初始"}, {"1", "有效"}, {"2", "已撤"}, {"3", "退回"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseChkModel(QString code) {
  static const CodeText kTexts[] = {{"1", "预约中"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseContractStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "正常"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseLockType(QString code) {
  static const CodeText kTexts[] = {{"0", "浮动"}, {"1", "定价"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseDealFlag(QString code) {
  static const CodeText kTexts[] = {{"0", "未处理"}, {"1", "已处理"}};
  return lookup(kTexts, code);
}

QString CreditFunc::parseReserveExtendStatus(QString code) {
  static const CodeText kTexts[] = {{"0", "未审批"}, {"1", "审批同意"}, {"2", "审批拒绝"}, {"3", "过期作废"}};
  return lookup(kTexts, code);
}

// Unlike the table lookups, an unknown code comes back behind a label, not bare.
QString CreditFunc::parseLtsLockType(QString code) {
  if (code == QLatin1String("0")) return tr("分段模式");
  if (code == QLatin1String("1")) return tr("定价模式");
  return tr("未知类型") + code;
}

QString CreditFunc::parseMoneyType(QString code) {
  switch (code.toInt()) {  // not a number reads as 0
    case 0: return tr("人民币");
    case 1: return tr("美元");
    case 2: return tr("港币");
    default: return tr("未知货币%1").arg(code);
  }
}

// Reverses parseMoneyType for its three currencies. An unknown name gives the four-letter text
// "null", so testing the result with isEmpty or isNull does not catch it.
QString CreditFunc::getMoneyCode(QString name) {
  if (name == tr("人民币")) return QStringLiteral("0");
  // Compared as written, untranslated.
  if (name == QStringLiteral("美元")) return QStringLiteral("1");
  if (name == tr("港币")) return QStringLiteral("2");
  return QStringLiteral("null");
}

// Expects the displayed status text, not a code. Any text outside this list counts as cancelable,
// an empty one included.
bool CreditFunc::orderCanBeCanceled(QString status) {
  for (const char* done : {"部撤", "已撤", "已成", "废单", "部成已撤"})
    if (status == tr(done)) return false;
  return true;
}

// A text that is not a number reads as 0, so "" with 2 decimals gives "0.00". Negative decimals
// count as none.
QString CreditFunc::formatPrice(QString value, int decimals) {
  return QString::asprintf("%.*f", qMax(0, decimals), value.toDouble());
}

QString CreditFunc::calculateRiseRate(QString base, QString price) {
  const double from = base.toDouble();
  // Keeps a zero, tiny or negative base out of the division. Otherwise base "10" and price "10.5"
  // give (10.5 - 10) / 10 * 100, shown as "5.00%", and an empty price reads as 0 and gives
  // "-100.00%".
  if (base.isEmpty() || from < 0.0000001) return QStringLiteral("0.00%");
  return QString::asprintf("%.2f", (price.toDouble() - from) / from * 100) + QLatin1Char('%');
}

QString CreditFunc::formatErrorPrice(QString& price) {
  // Here only the result is "0.00"; the caller's text stays empty. The two cases below change the
  // caller's text as well.
  if (price.isEmpty()) return QStringLiteral("0.00");
  if (price.startsWith(QLatin1Char('.'))) price.prepend(QLatin1Char('0'));
  // mid(1) drops the minus sign, so "-.5" becomes "-0" + ".5".
  if (price.startsWith(QLatin1String("-."))) price = QStringLiteral("-0") + price.mid(1);
  return price;
}

QString CreditFunc::intToChinese(int number) { return credit::chineseNumeral(number); }

// Turns a gateway time into "hh:mm:ss" and hundredths: "9301512" is padded to "09301512" and gives
// "09:30:15.12". A time that cannot be read comes back as given, without the padding.
QString CreditFunc::parseTime(QString time) {
  if (time.size() <= 3) return QStringLiteral("00:00:00.00");
  QString padded = time;
  // Restores the zero a morning hour lacks. One zero is added at most, however short the text.
  if (padded.size() <= 7) padded.prepend(QLatin1Char('0'));
  const int n = padded.size();
  // "hhmmss" and the hundredths. Eight plain digits are read by hand (a
  // time parser goes to the time zone per call, and the walks read two
  // times a row); anything else as the parser reads it.
  bool digits = n == 8;
  // Only the six clock digits are tested; the last two characters are copied unchecked on both
  // paths.
  for (int k = 0; digits && k < 6; ++k) digits = padded.at(k) >= QLatin1Char('0') && padded.at(k) <= QLatin1Char('9');
  if (!digits) {
    const QTime clock = QTime::fromString(padded.left(n - 2), QStringLiteral("hhmmss"));
    if (!clock.isValid()) return time;
    return clock.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('.') + padded.right(2);
  }
  // Reads two digits as a number: in "09301512", two(0) is 9, two(2) is 30 and two(4) is 15.
  auto two = [&](int at) { return (padded.at(at).unicode() - '0') * 10 + (padded.at(at + 1).unicode() - '0'); };
  // The parser's range check, done by hand: "24000000" is returned unchanged.
  if (two(0) > 23 || two(2) > 59 || two(4) > 59) return time;
  return padded.left(2) + QLatin1Char(':') + padded.mid(2, 2) + QLatin1Char(':') + padded.mid(4, 2) +
         QLatin1Char('.') + padded.right(2);
}

// Nine digits, since "zzz" adds milliseconds: 09:30:15.120 gives "093015120". The time comes from
// credit::now, so a test clock governs it, as it does getCurrentDate.
QString CreditFunc::getCurrentTime() {
  return credit::now().time().toString(QStringLiteral("hhmmsszzz"));
}

QString CreditFunc::getCurrentDate() { return credit::now().date().toString(QStringLiteral("yyyyMMdd")); }

QString CreditFunc::nextMonth(QString date) { return credit::firstOfNextMonth(date); }
