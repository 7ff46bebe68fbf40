/*
 * Builds rows for a credit account's reservations, locked securities, extension applications,
 * contract extensions and deliveries, and answers gateway requests from them. The row builders
 * work from fixed data and the credit book, so rows are made afresh for a request and then
 * narrowed by date and stock code, and for deliveries by page as well. Changes are kept in the
 * book alone: a new extension application or a withdrawal is appended there, and the builders
 * merge it in, so later listings show it. The map at the end ties request numbers to the handlers.
 */
#include "testing/credit_reserve_answers.h"

#include <QJsonObject>

namespace orvex::testing {

// A const array at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other units link to it. The bytes are UTF-8, so convert with
// QString::fromUtf8.
const char kReserveCancelRefused[] = "该预约已进入审批，不能撤销";

namespace {

// The fixed eight-digit form makes text order equal date order, which inRange() and the position
// strings of deliveryRows() depend on.
QString day(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

// One fixed reservation application. daysBefore counts back from the book's trading date, chk
// becomes "kx_chkStatus" and status "kx_status". Only Y0001 and Y0002 have "0" in both, so they
// are the only rows reserveCancelHandler() can withdraw. The name is UTF-8; the other text is
// plain ASCII and goes through QLatin1String.
struct Reservation {
  const char* sno;
  int daysBefore;
  const char* code;
  const char* name;
  const char* market;
  const char* chk;
  const char* status;
};
// Every approval state ("0" undecided, "1" approved, "2" no lender) beside
// every reservation state ("0" initial, "1" valid, "2" withdrawn, "3" returned).
const Reservation kReservations[] = {
    {"Y0001", 40, "600036", "招商银行", "1", "0", "0"}, {"Y0002", 30, "600000", "浦发银行", "1", "0", "0"},
    {"Y0003", 25, "300750", "宁德时代", "2", "1", "1"}, {"Y0004", 20, "600036", "招商银行", "1", "2", "0"},
    {"Y0005", 15, "600000", "浦发银行", "1", "1", "3"}, {"Y0006", 10, "300750", "宁德时代", "2", "0", "2"},
    {"Y0007", 5, "600036", "招商银行", "1", "0", "1"},
};

// One fixed lock of securities, dated daysBefore days ahead of the trading date. The sno is the
// key by which extend() finds the lock to prolong.
struct Locked {
  const char* sno;
  int daysBefore;
  const char* code;
  const char* name;
  int lock, back, used;
  const char* hsstatus;
  const char* locktype;
};
// L0002 is the row with hsstatus "2", which extend() turns down; L0001 and L0003 accept
// applications. Rows stand oldest first, and reserveResultRows() keeps that order without sorting.
const Locked kLocked[] = {{"L0001", 60, "600036", "招商银行", 5000, 1000, 1500, "0", "1"},
                          {"L0002", 45, "600000", "浦发银行", 3000, 3000, 0, "2", "0"},
                          {"L0003", 20, "300750", "宁德时代", 800, 0, 200, "1", "1"}};

// Both ends are inclusive and an empty bound leaves that side open. The comparison is on text, so
// it holds only while the row and the request both use yyyyMMdd.
bool inRange(const QString& date, const QString& from, const QString& to) {
  return (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to);
}

// Keeps the rows whose date lies in the range and whose code matches, in their given order; an
// empty code matches every row. The field names are parameters because the row sets differ, for
// example "tradeDate" and "stkCode" against "sysdate" and "stkcode". When nothing matches, the
// reply simply holds no rows.
GatewayAccount::Reply listOf(const QJsonArray& rows, const QString& dateField, const QString& from, const QString& to,
                             const QString& codeField, const QString& code) {
  GatewayAccount::Reply r;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    if (!inRange(row.value(dateField).toString(), from, to)) continue;
    if (!code.isEmpty() && row.value(codeField).toString() != code) continue;
    r.data.append(row);
  }
  return r;
}

// A fund account other than the credit one gets a default reply without rows, not a failure. The
// request's "kx_begDate" and "kx_endDate" bound the application day in "tradeDate", not the row
// fields of the same names: Y0001 is applied for 40 days back, while its own "kx_begDate" is 39
// days back.
GatewayAccount::Reply reservations(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "kx_fundId"))) return {};
  return listOf(reservationRows(a.credit), "tradeDate", requestText(request, "kx_begDate"),
                requestText(request, "kx_endDate"), "stkCode", requestText(request, "stkCode"));
}

// The lower bound is read from "begdate" here, whereas reserveExtensions() and extendResults()
// read "begindate".
GatewayAccount::Reply reserveResults(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return {};
  return listOf(reserveResultRows(a.credit), "sysdate", requestText(request, "begdate"),
                requestText(request, "enddate"), "stkcode", requestText(request, "stkcode"));
}

// Applications recorded by extend() carry the trading date as "applydate", so a range that ends
// earlier leaves them out.
GatewayAccount::Reply reserveExtensions(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return {};
  return listOf(reserveExtensionRows(a.credit), "applydate", requestText(request, "begindate"),
                requestText(request, "enddate"), "stkcode", requestText(request, "stkcode"));
}

// Looks up the lock by "sno" and records an extension application in the book. Failure returns
// leave the book unchanged. A repeated request is not merged with the first: it adds another
// application under the next number.
GatewayAccount::Reply extend(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid")))
    return GatewayAccount::Reply::failure(-420620, QStringLiteral("资金账号不存在"));
  const QString sno = requestText(request, "sno");
  for (const QJsonValue& v : reserveResultRows(a.credit)) {
    const QJsonObject row = v.toObject();
    if (row.value("sno").toString() != sno) continue;
    if (row.value("hsstatus").toString() == QLatin1String("2"))
      return GatewayAccount::Reply::failure(-420621, QStringLiteral("该笔锁券已归还，不能展期"));
    // The offset keeps new numbers clear of the fixed rows E0001 to E0004: with no applications
    // recorded the first is E0101, the next E0102. Since the number comes from the list's size, it
    // stays unique only while entries are never removed.
    const QString applysno = QStringLiteral("E%1").arg(a.credit.reserveExtensions.size() + 101, 4, 10, QLatin1Char('0'));
    // Text that is not a number converts to 0, which leaves the end date where it was.
    const int days = requestText(request, "app_delaydays").toInt();
    // The new end is counted from the lock's own end date. L0001 began 60 days before the trading
    // date and runs 182 days, so it ends 122 days after it; a 30-day extension gives 152. Earlier
    // applications do not move this base, because reserveResultRows() does not read them.
    const QDate end = QDate::fromString(row.value("enddate").toString(), QStringLiteral("yyyyMMdd")).addDays(days);
    // Terms from the request are stored as the text that was sent, and the "old_" fields are
    // copied from the lock. Unlike the fixed rows of reserveExtensionRows(), such a row has
    // "app_delaydays" but no "chk_usedfeerate", "chk_unusedfeerate", "checkremark", "backqty",
    // "delayqty" or "dealdate".
    a.credit.reserveExtensions.append(QJsonObject{
        {"applydate", day(a.credit.tradingDate)}, {"applysno", applysno},
        {"sysdate", requestText(request, "sysdate")}, {"sno", sno},
        {"custid", a.credit.custid}, {"stkcode", row.value("stkcode")}, {"stkname", row.value("stkname")},
        {"app_enddate", day(end)}, {"app_delaydays", requestText(request, "app_delaydays")},
        {"app_usedfeerate", requestText(request, "app_usedfeerate")},
        {"app_unusedfeerate", requestText(request, "app_unusedfeerate")},
        {"app_delayqty", requestText(request, "app_delayqty")}, {"chkstatus", "0"},
        {"old_usedfeerate", row.value("usedfeerate")}, {"old_unusedfeerate", row.value("unusedfeerate")},
        {"old_enddate", row.value("enddate")}, {"old_leftqty", row.value("lockqty")}, {"dealflag", "0"},
        {"market", row.value("market")}});
    GatewayAccount::Reply r;
    r.data.append(QJsonObject{{"applysno", applysno}});
    return r;
  }
  return GatewayAccount::Reply::failure(-420622, QStringLiteral("锁券流水号不存在"));
}

// Pages of "count" rows (at most 200) after "poststr" within the chunk.
GatewayAccount::Reply deliveries(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return {};
  const QString from = requestText(request, "strdate"), to = requestText(request, "enddate");
  const QString code = requestText(request, "stkcode"), after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  // A missing, unreadable, zero or negative count, or one above the page size, falls back to the
  // full page. From here on count is at least 1.
  if (count <= 0 || count > GatewayAccount::kHistoryPage) count = GatewayAccount::kHistoryPage;
  GatewayAccount::Reply r;
  for (const QJsonValue& v : deliveryRows(a.credit)) {
    const QJsonObject row = v.toObject();
    if (!inRange(row.value("bizdate").toString(), from, to)) continue;
    if (!code.isEmpty() && row.value("stkcode").toString() != code) continue;
    // Strictly greater, so the row named by the caller is not repeated; passing the last row's
    // "poststr" continues right after it. Text comparison works because each position has 14
    // digits, eight for the date and six for the serial.
    if (!after.isEmpty() && row.value("poststr").toString() <= after) continue;
    r.data.append(row);
    // Checked after the append, which is exact because count cannot be 0.
    if (r.data.size() == count) break;
  }
  return r;
}

// These rows come from the book's contracts; applications made through extend() concern locks and
// do not show up here.
GatewayAccount::Reply extendResults(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return {};
  return listOf(extendResultRows(a.credit), "applydate", requestText(request, "begindate"),
                requestText(request, "enddate"), "stkcode", requestText(request, "stkcode"));
}

}  // namespace

// Makes one row per approval state, five days apart from 20 to 5 days before the trading date, and
// takes the contract fields from the book.
QJsonArray extendResultRows(const CreditBook& book) {
  // One application in every approval state, "*" (none made) included.
  const char* const statuses[] = {"0", "1", "2", "*"};
  QJsonArray rows;
  int i = 0;
  for (const char* status : statuses) {
    const QDate date = book.tradingDate.addDays(-20 + i * 5);
    // Contracts are reused in turn when there are fewer than four: with three, the fourth row
    // takes the first again. The book must hold at least one contract, as the index is taken
    // modulo their number.
    const QJsonObject contract = book.contracts.at(i % book.contracts.size()).toObject();
    const bool refused = QLatin1String(status) == QLatin1String("2");
    rows.append(QJsonObject{{"applydate", day(date)},
                            {"applysno", QStringLiteral("Z%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                            {"sno", contract.value("sno")},
                            {"creditdirect", contract.value("crdtype")},
                            {"stkcode", contract.value("stkcode")},
                            {"stkname", contract.value("stkname")},
                            {"orderdate", contract.value("orderdate")},
                            {"lifestatus", QStringLiteral("0")},
                            {"applystatus", QLatin1String(status)},
                            {"chkremark", QLatin1String(status) == QLatin1String("1") ? QStringLiteral("同意展期") : QString()},
                            {"cfmans", refused ? QStringLiteral("额度不足") : QString()}});
    ++i;
  }
  return rows;
}

// Overlays the book's withdrawals on the fixed table. A withdrawn row reports "kx_status" "2" and
// the trading date as "kx_cancelDate", while "kx_chkStatus" keeps its table value. Only approved
// rows have the checked quantity 800 and the 60 days, against the 1000 and 90 asked for; elsewhere
// those fields are empty.
QJsonArray reservationRows(const CreditBook& book) {
  QJsonArray rows;
  for (const Reservation& y : kReservations) {
    const QDate date = book.tradingDate.addDays(-y.daysBefore);
    const bool withdrawn = book.withdrawnReservations.contains(QLatin1String(y.sno));
    const bool approved = QLatin1String(y.chk) == QLatin1String("1");
    rows.append(QJsonObject{{"tradeDate", day(date)},
                            {"kx_sNo", QLatin1String(y.sno)},
                            {"client_id", book.clientCode},
                            {"kx_begDate", day(date.addDays(1))},
                            {"kx_endDate", day(date.addDays(91))},
                            {"kx_usedFeeRate", QStringLiteral(".085")},
                            {"kx_unusedFeeRate", QStringLiteral("0.01")},
                            {"kx_reserveQty", QStringLiteral("1000")},
                            {"kx_chkReserveQty", approved ? QStringLiteral("800") : QString()},
                            {"stkCode", QLatin1String(y.code)},
                            {"kx_stkName", QString::fromUtf8(y.name)},
                            {"kx_market", QLatin1String(y.market)},
                            {"kx_useDays", QStringLiteral("90")},
                            {"kx_chkUseDays", approved ? QStringLiteral("60") : QString()},
                            {"kx_status", withdrawn ? QStringLiteral("2") : QLatin1String(y.status)},
                            {"kx_cancelDate", withdrawn ? day(book.tradingDate) : QString()},
                            {"kx_chkStatus", QLatin1String(y.chk)},
                            {"kx_chkRemark", approved ? QStringLiteral("同意") : QString()}});
  }
  return rows;
}

// Derives each lock's row from the table. The market follows the first digit of the code: 600036
// gives "1", 300750 gives "2". The unused quantity is locked less used, 5000 - 1500 = 3500 for
// L0001. "backdate" is filled only when something was returned, so it is empty for L0003.
QJsonArray reserveResultRows(const CreditBook& book) {
  QJsonArray rows;
  for (const Locked& l : kLocked) {
    const QDate date = book.tradingDate.addDays(-l.daysBefore);
    rows.append(QJsonObject{{"sysdate", day(date)},
                            {"sno", QLatin1String(l.sno)},
                            {"custid", book.custid},
                            {"stkcode", QLatin1String(l.code)},
                            {"stkname", QString::fromUtf8(l.name)},
                            {"market", QLatin1String(l.code[0] == '6' ? "1" : "2")},
                            {"lockqty", QString::number(l.lock)},
                            {"backqty", QString::number(l.back)},
                            {"usedqty", QString::number(l.used)},
                            {"unusedqty", QString::number(l.lock - l.used)},
                            {"begindate", day(date)},
                            {"backdate", l.back ? day(date.addDays(30)) : QString()},
                            {"enddate", day(date.addDays(182))},
                            {"locktype", QLatin1String(l.locktype)},
                            {"usedfeerate", QStringLiteral(".0835")},
                            {"unusedfeerate", QStringLiteral(".01")},
                            {"hsstatus", QLatin1String(l.hsstatus)}});
  }
  return rows;
}

// Four fixed applications for L0001 come first, 50, 40, 30 and 20 days before the trading date,
// one per "chkstatus". Only the one with "1" has a non-zero "delayqty" and "dealflag" "1".
QJsonArray reserveExtensionRows(const CreditBook& book) {
  QJsonArray rows;
  const char* const statuses[] = {"0", "1", "2", "3"};
  int i = 0;
  for (const char* status : statuses) {
    const QDate date = book.tradingDate.addDays(-50 + i * 10);
    rows.append(QJsonObject{{"applydate", day(date)},
                            {"applysno", QStringLiteral("E%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                            {"sysdate", day(date.addDays(-30))},
                            {"sno", QStringLiteral("L0001")},
                            {"custid", book.custid},
                            {"stkcode", QStringLiteral("600036")},
                            {"stkname", QStringLiteral("招商银行")},
                            {"app_enddate", day(date.addDays(60))},
                            {"app_usedfeerate", QStringLiteral(".08")},
                            {"app_unusedfeerate", QStringLiteral(".01")},
                            {"app_delayqty", QStringLiteral("1000")},
                            {"chk_usedfeerate", QStringLiteral(".08")},
                            {"chk_unusedfeerate", QStringLiteral(".01")},
                            {"chkstatus", QLatin1String(status)},
                            {"checkremark", QString()},
                            {"old_usedfeerate", QStringLiteral(".0835")},
                            {"old_unusedfeerate", QStringLiteral(".01")},
                            {"old_enddate", day(date.addDays(30))},
                            {"old_leftqty", QStringLiteral("2500")},
                            {"backqty", QStringLiteral("0")},
                            {"delayqty", QLatin1String(status) == QLatin1String("1") ? "1000" : "0"},
                            {"dealflag", QLatin1String(status) == QLatin1String("1") ? "1" : "0"},
                            {"dealdate", QString()},
                            {"market", QStringLiteral("1")}});
    ++i;
  }
  // Recorded applications are dated on the trading date, so appending them last keeps the list
  // oldest first.
  for (const QJsonValue& v : book.reserveExtensions) rows.append(v);
  return rows;
}

QJsonArray deliveryRows(const CreditBook& book) {
  // Three rows three months back (one with a negative net commission),
  // none two months back, exactly 200 in the month before the trading
  // date, and two in the trading date's month.
  const QDate month(book.tradingDate.year(), book.tradingDate.month(), 1);
  struct Month {
    QDate first;
    int rows;
  };
  // For a trading date in June these are March, May and June; April is left out on purpose so that
  // one month is empty. The serial runs on across months: 0 to 2, 3 to 202, then 203 and 204.
  const Month months[] = {{month.addMonths(-3), 3}, {month.addMonths(-1), 200}, {month, 2}};
  QJsonArray rows;
  int serial = 0;
  for (const Month& m : months) {
    // The day offset multiplies before it divides, which spreads the rows over the month without
    // leaving it: three rows in 31 days fall on the 1st, 11th and 21st, and the last of 200 gets
    // 199 * 31 / 200 = 30, the 31st.
    for (int i = 0; i < m.rows; ++i, ++serial) {
      // Dates never fall back, so the position strings rise with the rows.
      const QDate date = m.first.addDays(i * m.first.daysInMonth() / m.rows);
      const bool buy = serial % 2 == 0;
      const int qty = 100 * (1 + serial % 3);
      const double price = 9.8 + (serial % 7) * 0.01;
      const double amount = price * qty;
      const double total = 5.0 + (serial % 4);
      // Serial 1, in the oldest month, is the row with the negative net commission. The rest are
      // 1.2 below the total, so serial 0 has 5.00 and 3.80.
      const double net = serial == 1 ? -1.0 : total - 1.2;
      // A buy costs its amount plus commission, a sale brings its amount less commission. Serial 0
      // buys 100 at 9.80, so "fundeffect" is -985.00; serial 1 sells 200 at 9.81 with commission
      // 6, giving 1956.00. "fee_yhs" is charged on sales alone.
      rows.append(QJsonObject{
          {"bizdate", day(date)},
          {"ordertime", QStringLiteral("9%1").arg(301500 + serial, 6, 10, QLatin1Char('0'))},
          {"digestname", buy ? QStringLiteral("融资买入") : QStringLiteral("卖券还款")},
          {"moneytype", QStringLiteral("0")},
          {"secuid", QStringLiteral("E018880001")},
          {"orderid", QStringLiteral("D%1").arg(serial, 6, 10, QLatin1Char('0'))},
          {"orderqty", QString::number(qty)},
          {"orderprice", QString::number(price, 'f', 3)},
          {"stkcode", QStringLiteral("600000")},
          {"stkname", QStringLiteral("浦发银行")},
          {"matchtime", QStringLiteral("10%1").arg(serial % 60, 2, 10, QLatin1Char('0')) + QStringLiteral("0000")},
          {"matchqty", QString::number(qty)},
          {"matchprice", QString::number(price, 'f', 3)},
          {"matchamt", QString::number(amount, 'f', 2)},
          {"fundeffect", QString::number(buy ? -(amount + total) : amount - total, 'f', 2)},
          {"fee_yhs", QString::number(buy ? 0.0 : amount * 0.0005, 'f', 2)},
          {"fee_zgf", QStringLiteral("0.01")},
          {"fee_jsf", QStringLiteral("0.02")},
          {"fee_ghf", QStringLiteral("0.03")},
          {"fee_sxf", QString::number(total, 'f', 2)},
          {"fee_jsxf", QString::number(net, 'f', 2)},
          {"fundbal", QString::number(100000 + serial, 'f', 2)},
          {"stkbal", QString::number(5000 + (buy ? qty : -qty))},
          {"poststr", day(date) + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'))},
      });
    }
  }
  return rows;
}

// The number is captured by value because the handler outlives this call. A withdrawal that is
// turned down is still an ordinary reply with one row; failures are kept for an unknown account or
// number.
GatewayAccount::Handler reserveCancelHandler(const QString& refusedSno) {
  return [refusedSno](const QJsonObject& request, GatewayAccountData& a) {
    if (!a.credit.isCreditFund(requestText(request, "kx_fundId")))
      return GatewayAccount::Reply::failure(-11360033, QStringLiteral("资金账号不存在"));
    const QString sno = requestText(request, "kx_sNo");
    // Reading through reservationRows() applies earlier withdrawals, so a second attempt on Y0001
    // sees "kx_status" "2" and is refused.
    for (const QJsonValue& v : reservationRows(a.credit)) {
      const QJsonObject row = v.toObject();
      if (row.value("kx_sNo").toString() != sno) continue;
      GatewayAccount::Reply r;
      // Both fields must be "0": Y0004 still has "kx_status" "0" but was decided with "2", and
      // Y0006 is undecided but already has status "2".
      const bool undecided = row.value("kx_chkStatus").toString() == QLatin1String("0") &&
                             row.value("kx_status").toString() == QLatin1String("0");
      if (sno == refusedSno || !undecided) {
        r.data.append(QJsonObject{{"kx_sNo", sno}, {"kx_status", "0"}, {"kx_msg", QString::fromUtf8(kReserveCancelRefused)}});
        return r;
      }
      // This append is the whole withdrawal; the table stays constant and reservationRows()
      // reflects the change from the next call on.
      a.credit.withdrawnReservations.append(sno);
      r.data.append(QJsonObject{{"kx_sNo", sno}, {"kx_status", "2"}, {"kx_msg", QStringLiteral("撤销成功")}});
      return r;
    }
    return GatewayAccount::Reply::failure(-11360034, QStringLiteral("预约流水号不存在"));
  };
}

// The withdrawal handler is registered with a null number, which singles out no row, so only the
// state check refuses. Use reserveCancelHandler() with a number to have an otherwise open
// reservation turned down.
std::map<QString, GatewayAccount::Handler> creditReserveHandlers() {
  return {{"11360032", reservations}, {"11360033", reserveCancelHandler(QString())},
          {"420618", reserveResults}, {"420619", reserveExtensions},
          {"420620", extend},         {"411520", deliveries},
          {"420435", extendResults}};
}

}  // namespace orvex::testing
