// CreditFunc's stateless texts: markets, decimals, prices, Chinese
// numerals, gateway times, months, statuses and currencies.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTime>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <random>

#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/common/func.h"
#include "trade/module/month_dates.h"

namespace {

// The exported helpers (by value) and the trade module's rules (by
// reference) are both in scope; these name each one.
QString (*const creditNextMonth)(QString) = &NextMonth;
// The two NextMonth overloads differ only in how they take their parameter, so a plain call with a
// QString would be ambiguous. The declared pointer type does the choosing: by value here means the
// exported helper, by const reference the trade module's rule.
QString (*const moduleNextMonth)(const QString&) = &NextMonth;

// A reader of Chinese numerals as a school child writes them, the
// reference the conversion is read back with: sections of 亿 and 万, each
// of 千 百 十 with digits, 零 only a filler, a bare leading 十 worth ten.
qint64 readSection(const QString& text) {
  // A character's position is its value: 五 stands at index 5, so the order of this string must not
  // change.
  static const QString kDigits = QStringLiteral("零一二三四五六七八九");
  qint64 total = 0;
  // -1 means that no digit is waiting for a unit, which is not the same as a waiting 零. In "十五"
  // the 十 meets -1 and counts as 1 * 10, then 五 is left over and the sum is 15.
  int digit = -1;
  for (const QChar c : text) {
    const int d = kDigits.indexOf(c);
    if (d >= 0) {
      digit = d;
      continue;
    }
    const int unit = c == QChar(0x5341) ? 10 : c == QChar(0x767E) ? 100 : c == QChar(0x5343) ? 1000 : -1;  // 十百千
    // Any other character, such as a second 万 left in the section, ends the reading with -1. The
    // caller adds that to its sum like any other section value and does not test for it.
    if (unit < 0) return -1;
    total += (digit < 0 ? 1 : digit) * unit;
    digit = -1;
  }
  // A digit with no unit after it is the ones place. A waiting 零 and no digit at all both add
  // nothing, so "零" and an empty section read as 0; the empty section is what remains after the 亿
  // of a round number.
  return total + (digit > 0 ? digit : 0);
}

// Cuts the text from the left: sign, the part before 亿, the part before 万, the rest. "一亿零一万" gives
// 1 * 100000000, then "零一" before 万 gives 1 * 10000, and the empty rest gives 0: 100010000. The
// sum is 64 bits wide because the magnitude of int's lowest value does not fit in an int.
qint64 readNumeral(QString text) {
  qint64 sign = 1;
  if (text.startsWith(QStringLiteral("负"))) {
    sign = -1;
    text.remove(0, 1);
  }
  qint64 value = 0;
  // 亿 has to be split off before 万, since each cut hands everything to its left to one section.
  // For an int the part before 亿 is at most 21, so it never needs a split of its own.
  const int yi = text.indexOf(QStringLiteral("亿"));
  if (yi >= 0) {
    value += readSection(text.left(yi)) * 100000000;
    text = text.mid(yi + 1);
  }
  const int wan = text.indexOf(QStringLiteral("万"));
  if (wan >= 0) {
    value += readSection(text.left(wan)) * 10000;
    text = text.mid(wan + 1);
  }
  return sign * (value + readSection(text));
}

// These rows fix the exact spelling, which the read-back test below cannot do: readNumeral takes
// both "十亿" and "一十亿" for the same number. A leading ten is bare in "十五" and "十万", but written 一十
// in "一百一十" and "一十亿".
TEST(CreditFuncNumerals, TheExamplesAndTheirNegativesReadAlikeInBothNames) {
  const struct {
    int number;
    const char* text;
  } cases[] = {{0, "零"},
               {10, "十"},
               {15, "十五"},
               {105, "一百零五"},
               {110, "一百一十"},
               {1010, "一千零一十"},
               {100000, "十万"},
               {150000, "十五万"},
               {1000001, "一百万零一"},
               {1100000, "一百一十万"},
               {100010000, "一亿零一万"},
               {1000000000, "一十亿"},
               {1000000001, "一十亿零一"},
               {100000001, "一亿零一"},
               {-15, "负十五"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CreditFunc::intToChinese(c.number), QString::fromUtf8(c.text)) << c.number;
    EXPECT_EQ(NumberToBigChinese(c.number), QString::fromUtf8(c.text)) << c.number;
  }
}

// Every numeral reads back as its number: all up to 120,000, and a stride
// through the rest of int's range, its ends included.
TEST(CreditFuncNumerals, EveryNumeralReadsBackAsItsNumber) {
  // The unbroken run crosses 10,000 and 100,000, where the 万 section begins and then grows to two
  // digits. ASSERT stops at the first mismatch instead of reporting thousands of them.
  for (int n = 0; n <= 120000; ++n) ASSERT_EQ(readNumeral(CreditFunc::intToChinese(n)), n) << n;
  // The counter is 64 bits wide because the last step goes past int's maximum, where an int would
  // overflow and the condition could never turn false. The stride shares no factor with 10,000, so
  // the last four digits keep changing and pass through every ending.
  for (qint64 n = 120000; n <= 2147483647; n += 9973)
    ASSERT_EQ(readNumeral(CreditFunc::intToChinese(int(n))), n) << n;
  // The lowest int is written as a subtraction because 2147483648 is not an int literal, and the
  // list needs one element type. It is also the number whose sign cannot be flipped within an int.
  for (int n : {2147483647, -2147483647 - 1, -1, -100010000})
    EXPECT_EQ(readNumeral(CreditFunc::intToChinese(n)), n) << n;
}

// The two lookups treat odd codes differently. "12" and "21" are parse errors for parseMarket, yet
// getStrMarket gives SH and SZ for them. Letter case counts as well: "D" is a market and "d" is
// not.
TEST(CreditFuncTexts, MarketsAndTheirConversions) {
  const struct {
    const char* code;
    const char* text;
    const char* shortName;
  } cases[] = {{"1", "沪A", "SH"},         {"2", "深A", "SZ"},      {"5", "沪港通市场", "--"},
               {"9", "特别转让", "--"},    {"D", "沪B", "--"},      {"H", "深B", "--"},
               {"J", "开放式基金", "--"},  {"T", "OTC市场", "--"},  {"12", "市场类型解析错误", "SH"},
               {"", "市场类型解析错误", "--"}, {"d", "市场类型解析错误", "--"}, {"21", "市场类型解析错误", "SZ"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CreditFunc::parseMarket(c.code), QString::fromUtf8(c.text)) << c.code;
    EXPECT_EQ(CreditFunc::getStrMarket(c.code), QString::fromUtf8(c.shortName)) << c.code;
  }
  // The two numberings are crossed, "2" with 0 and "1" with 1, so neither can stand in for the
  // other. An unknown code gives -1 and an unknown number gives empty text; "12", which
  // getStrMarket accepts, is unknown here.
  EXPECT_EQ(CreditFunc::KXMarketToWEXAMarket("2"), 0);
  EXPECT_EQ(CreditFunc::KXMarketToWEXAMarket("1"), 1);
  EXPECT_EQ(CreditFunc::KXMarketToWEXAMarket("12"), -1);
  EXPECT_EQ(CreditFunc::WEXAMarketToKXMarket(0), "2");
  EXPECT_EQ(CreditFunc::WEXAMarketToKXMarket(1), "1");
  EXPECT_EQ(CreditFunc::WEXAMarketToKXMarket(2), "");
  // Only the three-digit codes are converted. "1" is already a result and gives empty text, so
  // converting twice loses the market.
  EXPECT_EQ(CreditFunc::convertLTSMkt2JZJYMkt("101"), "1");
  EXPECT_EQ(CreditFunc::convertLTSMkt2JZJYMkt("102"), "2");
  EXPECT_EQ(CreditFunc::convertLTSMkt2JZJYMkt("1"), "");
  EXPECT_EQ(CreditFunc::parseLtsMarket("0"), QStringLiteral("空"));
  EXPECT_EQ(CreditFunc::parseLtsMarket("101"), QStringLiteral("上海"));
  EXPECT_EQ(CreditFunc::parseLtsMarket("102"), QStringLiteral("深圳"));
  EXPECT_EQ(CreditFunc::parseLtsMarket("103"), QStringLiteral("未知类型103"));
}

// Several rows exist to fix which rule wins. Market "D" with an empty code gives 2, so the empty
// code comes before the market; "D" with 600000 gives 3 where market "1" gives 2, so the market
// comes before that code. Eight digits give 4 in market "1", but 30012345 in market "2" stays at
// 2.
TEST(CreditFuncTexts, PriceDecimalsTakeTheFirstRuleThatApplies) {
  const struct {
    const char* market;
    const char* code;
    int decimals;
  } cases[] = {{"D", "900901", 3}, {"1", "12345", 3},   {"1", "10001234", 4}, {"1", "600000", 2},
               {"2", "600000", 2}, {"D", "600000", 3},  {"2", "000001", 2},   {"1", "688001", 2},
               {"2", "300750", 2}, {"1", "204001", 3},  {"2", "204001", 3},   {"1", "", 2},
               {"D", "", 2},       {"D", "60000", 3},   {"2", "30012345", 2}, {"1", "51005012", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(CreditFunc::getStkDecimal(c.market, c.code), c.decimals) << c.market << "/" << c.code;
    // The free function of the same name has to agree with the member on every row, so a changed
    // rule must reach both.
    EXPECT_EQ(getStkDecimal(c.market, c.code), c.decimals) << c.market << "/" << c.code;
  }
}

// Printed as printf prints the value's reading.
TEST(CreditFuncTexts, PricesAndRiseRates) {
  for (const char* value : {"12.345", "0.005", "-3.14159", "1e3", "7"})
    for (int decimals : {0, 2, 3, 4}) {
      char expected[64];
      // The expected text goes through the same double as the price, so a tie such as 0.005 at two
      // decimals is settled by the stored binary value and not by decimal rounding rules.
      std::snprintf(expected, sizeof expected, "%.*f", decimals, QString(value).toDouble());
      EXPECT_EQ(CreditFunc::formatPrice(value, decimals), QString(expected)) << value << " " << decimals;
    }
  // Text that is no number reads as zero and still gets the decimals asked for.
  EXPECT_EQ(CreditFunc::formatPrice("abc", 2), "0.00");
  EXPECT_EQ(CreditFunc::formatPrice("", 3), "0.000");

  // The base price comes first and the current price second. A base that is empty, zero, negative
  // or as tiny as 0.00000001 gives a flat rate instead of a division; otherwise the rate is the
  // change over the base, so 10 to 9.5 is -0.5 / 10, or -5.00%.
  EXPECT_EQ(CreditFunc::calculateRiseRate("0", "11"), "0.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("", "11"), "0.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("-5", "11"), "0.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("0.00000001", "11"), "0.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("10", "11"), "10.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("10", "9.5"), "-5.00%");
  EXPECT_EQ(CreditFunc::calculateRiseRate("3", "4"), "33.33%");
}

// The third column is the argument after the call. A missing zero is written back into it, but an
// empty price stays empty even though "0.00" is returned, so a caller must use the result to show
// that case.
TEST(CreditFuncTexts, BrokenPriceTextsAreMendedInPlace) {
  const struct {
    const char* given;
    const char* result;
    const char* after;
  } cases[] = {{"", "0.00", ""},        {".5", "0.5", "0.5"},  {"-.25", "-0.25", "-0.25"},
               {"-.5", "-0.5", "-0.5"}, {"1.5", "1.5", "1.5"}, {"-1.5", "-1.5", "-1.5"}};
  for (const auto& c : cases) {
    // Every row needs its own string because the call changes it. ErrorPriceResult below is
    // therefore given the original text, not the one already mended.
    QString price = c.given;
    EXPECT_EQ(CreditFunc::formatErrorPrice(price), c.result) << c.given;
    EXPECT_EQ(price, c.after) << c.given;
    EXPECT_EQ(ErrorPriceResult(c.given), c.result) << c.given;
  }
  // addZero looks only at a leading point and leaves "-.5" alone; the signed form is handled by
  // formatErrorPrice.
  EXPECT_EQ(CreditFunc::addZero(".5"), "0.5");
  EXPECT_EQ(CreditFunc::addZero("-.5"), "-.5");
  // Empty text and any placing of points pass, while a sign does not. A true result therefore does
  // not mean that the text holds a number.
  EXPECT_TRUE(CreditFunc::isPureDigit(""));
  EXPECT_TRUE(CreditFunc::isPureDigit("12.5."));
  EXPECT_FALSE(CreditFunc::isPureDigit("12a"));
  EXPECT_FALSE(CreditFunc::isPureDigit("-1"));
  EXPECT_FALSE(CreditFunc::isPureDigit(QStringLiteral("１２")));  // full-width digits
}

// The last two digits are hundredths and the hour may lack its leading zero: "9301512" is read as
// 09 30 15 and 12. Up to three characters give midnight. Anything longer that is no valid time
// comes back as it was given, without the padding.
TEST(CreditFuncTexts, GatewayTimesGiveHundredthsOrComeBackUnchanged) {
  const struct {
    const char* given;
    const char* text;
  } cases[] = {{"", "00:00:00.00"},        {"123", "00:00:00.00"},      {"9301512", "09:30:15.12"},
               {"14250300", "14:25:03.00"}, {"9999999", "9999999"},      {"1512", "1512"},
               {"23595999", "23:59:59.99"}, {"24000000", "24000000"},    {"1425030099", "1425030099"},
               {"ab301512", "ab301512"}};
  for (const auto& c : cases) EXPECT_EQ(CreditFunc::parseTime(c.given), c.text) << c.given;
}

// The clock part read as Qt's own parser reads "hhmmss", on every length
// the gateway could send and on near misses: signs, blanks, letters,
// other digits, hours and minutes just out of range.
TEST(CreditFuncTexts, GatewayTimesReadAsQtsTimeParserReadsThem) {
  // Rebuilds the expected text with QTime as the judge of the clock part. A time that cannot be
  // read returns the argument itself, not the padded copy.
  auto byQt = [](const QString& time) {
    if (time.size() <= 3) return QStringLiteral("00:00:00.00");
    QString padded = time;
    // One zero is added, whatever the length. "9301512" becomes a full "09301512", but "1512"
    // becomes "01512", whose clock part "015" cannot hold hour, minute and second.
    if (padded.size() <= 7) padded.prepend(QLatin1Char('0'));
    const QTime clock = QTime::fromString(padded.left(padded.size() - 2), QStringLiteral("hhmmss"));
    if (!clock.isValid()) return time;
    // The last two characters are copied without a check, so "093015 2" has a valid clock part and
    // ends in a point, a blank and a 2.
    return clock.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('.') + padded.right(2);
  };
  QStringList given = {"0000000",  "00000000", "23595999", "24000000", "23600000", "23006000", "9595999",
                       "9605999",  " 9301512", "+9301512", "-9301512", "093015 2", "0930 512", "09:30:15",
                       "9:30:15",  "0930151",  "093015123", QStringLiteral("٠٩٣٠١٥١٢"), QStringLiteral("０９３０１５１２")};
  // A fixed seed and plain remainders give the same strings on every run and platform, so a
  // failing one can be found again.
  std::mt19937 rng(9);
  // The digits are repeated four times to outweigh the five other characters. With 40 digits in
  // 45, about four in ten strings of eight are all digits and get as far as the range checks.
  const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789 +-:a");
  for (int i = 0; i < 20000; ++i) {
    QString s;
    // Lengths run from 4 to 10, since three characters or fewer take the midnight path before
    // anything is parsed.
    const int n = 4 + int(rng() % 7);
    for (int k = 0; k < n; ++k) s += alphabet.at(int(rng() % alphabet.size()));
    given << s;
  }
  // Packs the time of day into one number with t % 97 as hundredths: t = 34216 is 09:30:16 and
  // gives 9301672. Leading zeros are lost on purpose of the format, so t = 7 gives "707", which is
  // short enough to read as midnight.
  for (int t = 0; t < 24 * 60 * 60; t += 7) given << QString::number((t / 3600) * 1000000 + (t / 60 % 60) * 10000 + t % 60 * 100 + t % 97);
  for (const QString& s : given) ASSERT_EQ(CreditFunc::parseTime(s), byQt(s)) << qPrintable(s);
}

// The month rules are the trade module's; checked on every month of four
// centuries' worth of years and on months outside 1 to 12.
TEST(CreditFuncTexts, NextMonthFollowsTheTradeModulesRule) {
  // The day is dropped: the result is the first of the following month, and December moves on to
  // the next year.
  EXPECT_EQ(CreditFunc::nextMonth("20231215"), "20240101");
  EXPECT_EQ(CreditFunc::nextMonth("20230131"), "20230201");
  EXPECT_EQ(creditNextMonth("20241231"), "20250101");
  for (int year : {1900, 1999, 2000, 2023, 2024, 2100})
    for (int month = 0; month <= 13; ++month) {
      // Months 0 and 13 make dates such as 20241317. For these the test demands only that both
      // helpers agree with the module, not any particular result.
      const QString date = QString::number(year * 10000 + month * 100 + 17);
      EXPECT_EQ(CreditFunc::nextMonth(date), moduleNextMonth(date)) << date.toStdString();
      EXPECT_EQ(creditNextMonth(date), moduleNextMonth(date)) << date.toStdString();
    }
  EXPECT_EQ(CreditFunc::nextMonth("x"), moduleNextMonth("x"));
}

TEST(CreditFuncTexts, StatusTextsAndTheirFallbacks) {
  using Parse = QString (*)(QString);
  // The fallbacks differ by converter. Most hand an unknown code back as it is, while the LTS lock
  // type and the currency put a text before it. parseCreditType gives its "1" text for an empty
  // code, and parseMoneyType gives its "0" text for a code that is no number.
  const struct {
    Parse parse;
    const char* code;
    const char* text;
  } cases[] = {{CreditFunc::parseApplyStatus, "*", "未申请"},   {CreditFunc::parseApplyStatus, "2", "拒绝"},
               {CreditFunc::parseApplyStatus, "3", "3"},        {CreditFunc::parseLifeStatus, "2", "到期未平仓"},
               {CreditFunc::parseLifeStatus, "x", "x"},         {CreditFunc::parseCreditType, "0", "融资合约"},
               {CreditFunc::parseCreditType, "1", "融券合约"},  {CreditFunc::parseCreditType, "", "融券合约"},
               {CreditFunc::parseChkStatus, "2", "暂无券源"},   {CreditFunc::parseChkStatus, "9", "9"},
               {CreditFunc::parseReserveStatus, "3", "退回"},   {CreditFunc::parseReserveStatus, "4", "4"},
               {CreditFunc::parseChkModel, "1", "预约中"},      {CreditFunc::parseChkModel, "0", "0"},
               {CreditFunc::parseContractStatus, "0", "正常"},  {CreditFunc::parseContractStatus, "1", "1"},
               {CreditFunc::parseLockType, "1", "定价"},        {CreditFunc::parseLockType, "2", "2"},
               {CreditFunc::parseDealFlag, "1", "已处理"},      {CreditFunc::parseDealFlag, "", ""},
               {CreditFunc::parseReserveExtendStatus, "3", "过期作废"},
               {CreditFunc::parseReserveExtendStatus, "a", "a"},
               {CreditFunc::parseLtsLockType, "0", "分段模式"}, {CreditFunc::parseLtsLockType, "7", "未知类型7"},
               {CreditFunc::parseMoneyType, "0", "人民币"},     {CreditFunc::parseMoneyType, "1", "美元"},
               {CreditFunc::parseMoneyType, "2", "港币"},       {CreditFunc::parseMoneyType, "7", "未知货币7"},
               {CreditFunc::parseMoneyType, "x", "人民币"},     {CreditFunc::parseMoneyType, "-1", "未知货币-1"}};
  for (const auto& c : cases) EXPECT_EQ(c.parse(c.code), QString::fromUtf8(c.text)) << c.code;
  // Among these states only 已报 can be cancelled; a partly cancelled order counts as finished, like
  // a filled or rejected one.
  EXPECT_TRUE(CreditFunc::orderCanBeCanceled(QStringLiteral("已报")));
  for (const char* done : {"部撤", "已撤", "已成", "废单", "部成已撤"})
    EXPECT_FALSE(CreditFunc::orderCanBeCanceled(QString::fromUtf8(done))) << done;
}

// Under English the currency names are translated, and "美元" is compared
// as written: "USD" is not known.
TEST(CreditFuncTexts, CurrencyCodesFollowTheInterfaceLanguage) {
  EXPECT_EQ(CreditFunc::getMoneyCode(QStringLiteral("人民币")), "0");
  EXPECT_EQ(CreditFunc::getMoneyCode(QStringLiteral("美元")), "1");
  EXPECT_EQ(CreditFunc::getMoneyCode(QStringLiteral("港币")), "2");
  // The answer for an unknown currency is the four-letter text "null", not a null or empty string,
  // so isEmpty() does not detect it.
  EXPECT_EQ(CreditFunc::getMoneyCode("USD"), "null");
  QTranslator english;
  ASSERT_TRUE(english.load(":/QM/en_US/credit.qm"));
  QCoreApplication::installTranslator(&english);
  EXPECT_EQ(CreditFunc::parseMoneyType("1"), "USD");
  EXPECT_EQ(CreditFunc::getMoneyCode("RMB"), "0");
  EXPECT_EQ(CreditFunc::getMoneyCode("USD"), "null");
  EXPECT_EQ(CreditFunc::getMoneyCode(QStringLiteral("美元")), "1");
  EXPECT_EQ(CreditFunc::getMoneyCode("HKD"), "2");
  EXPECT_EQ(CreditFunc::getMoneyCode(QStringLiteral("港币")), "null");
  EXPECT_FALSE(CreditFunc::orderCanBeCanceled("Filled"));
  // This lookup does know "USD" under English, unlike getMoneyCode, so the two cannot be
  // exchanged.
  EXPECT_EQ(BzGetMoneyType("USD"), "1");
  EXPECT_EQ(GetBzName(2), "HKD");
  // Installed translators apply to the whole application, and other tests here expect the Chinese
  // texts, so English must be gone when this test ends.
  QCoreApplication::removeTranslator(&english);
}

// A text in Chinese characters: one of the CJK blocks.
bool hasHan(const QString& text) {
  // Looks at the script of each character, so digits, Latin letters and brackets do not count:
  // "(信)" is found by its middle character alone.
  for (const QChar c : text)
    if (c.script() == QChar::Script_Han) return true;
  return false;
}

// Under English every text a converter gives for a code it knows is
// English, as are the account list's "(信)" and "添加用户".
TEST(CreditFuncTexts, EveryConverterTextHasAnEnglishForm) {
  using Convert = std::function<QString(const QString&)>;
  // The name serves only the failure messages. The codes must be ones that give a text of the
  // converter's own, since many converters hand an unknown code back unchanged and that would
  // prove nothing about translation.
  struct Converter {
    const char* name;
    Convert convert;
    QStringList codes;
  };
  const QStringList letters = [] {
    QStringList out;
    for (char c = 'a'; c <= 'u'; ++c) out << QString(QLatin1Char(c));
    return out;
  }();
  const QStringList statuses = QString("0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N").split(' ');
  // Codes such as the currency's "7" and the LTS lock type's "9" are there for the fallback text,
  // which needs an English form too. The trade digest takes a single char, so its codes must not
  // be empty. For the caption bar the code is the source text itself: translate() returns it
  // unchanged when no entry exists, and the Han check then catches it.
  const Converter converters[] = {
      {"market", &CommonTradeModel::parseMarket, {"1", "2", "5", "9", "D", "H", "J", "T", "?"}},
      {"money", &CommonTradeModel::parseMoneyType, {"0", "1", "2", "7"}},
      {"order status", &CommonTradeModel::parseOrderStatus, statuses + QStringList{"?"}},
      {"trade status", &CommonTradeModel::parseTradeStatus, {"0"}},
      {"control", &CommonTradeModel::parseCtrl, {"0", "1"}},
      {"trade digest", [](const QString& c) { return CommonTradeModel::parseTradeDigest(c.at(0).toLatin1()); },
       letters},
      {"trade type", &CommonTradeModel::parseTradeType, {"0", "1", "2", "3", "4"}},
      {"match type", &CommonTradeModel::parseMatchType, {"0", "1"}},
      {"match status", &CommonTradeModel::parseMatchStatus, {"0", "1", "2", "3", "4"}},
      {"credit digest", &CEntrustTodayModel::parseCreditDigestid, letters},
      {"apply status", &CreditFunc::parseApplyStatus, {"0", "1", "2", "*"}},
      {"life status", &CreditFunc::parseLifeStatus, {"0", "1", "2"}},
      {"credit type", &CreditFunc::parseCreditType, {"0", "1"}},
      {"check status", &CreditFunc::parseChkStatus, {"0", "1", "2"}},
      {"reserve status", &CreditFunc::parseReserveStatus, {"0", "1", "2", "3"}},
      {"check model", &CreditFunc::parseChkModel, {"1"}},
      {"contract status", &CreditFunc::parseContractStatus, {"0"}},
      {"lock type", &CreditFunc::parseLockType, {"0", "1"}},
      {"deal flag", &CreditFunc::parseDealFlag, {"0", "1"}},
      {"extension status", &CreditFunc::parseReserveExtendStatus, {"0", "1", "2", "3"}},
      {"LTS lock type", &CreditFunc::parseLtsLockType, {"0", "1", "9"}},
      {"currency", &CreditFunc::parseMoneyType, {"0", "1", "2", "7"}},
      {"caption bar",
       [](const QString& c) { return QCoreApplication::translate("CZoCaptionBar", c.toUtf8().constData()); },
       {"(信)", "添加用户"}},
  };
  QTranslator english;
  ASSERT_TRUE(english.load(":/QM/en_US/credit.qm"));
  QCoreApplication::installTranslator(&english);
  for (const Converter& c : converters)
    for (const QString& code : c.codes) {
      // The conversion happens here, after the translator is installed; the table above holds only
      // functions and codes, so none of its texts were fixed in Chinese beforehand.
      const QString text = c.convert(code);
      // An empty text has no Han characters and would pass the next check, so it is ruled out
      // first.
      EXPECT_FALSE(text.isEmpty()) << c.name << " " << qPrintable(code);
      EXPECT_FALSE(hasHan(text)) << c.name << " " << qPrintable(code) << ": " << qPrintable(text);
    }
  QCoreApplication::removeTranslator(&english);
}

}  // namespace
