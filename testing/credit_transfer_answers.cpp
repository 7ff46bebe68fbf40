/*
 * Plays the bank side of the credit book, whose cash records, links and transfer list are the
 * state the handlers share. A transfer is checked first, then moves the cash and files a row, so
 * later fund lists and transfer queries show it. Asking for the bank's balance takes two requests:
 * the first gives out a "sno", the second brings it back. The history is generated afresh from the
 * trading date and the knobs, and transfers made during a test do not enter it.
 */
#include "testing/credit_transfer_answers.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;
using N = TransferBookNames;

QString amount(double v) { return QString::number(v, 'f', 2); }
QString text(const char* utf8) { return QString::fromUtf8(utf8); }
QString day(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

Reply unknownAccount() { return Reply::failure(-410000001, QStringLiteral("资金账号不存在")); }

// Adds `delta` to the amounts of a cash record that move with a transfer.
void move(QJsonObject& cash, double delta) {
  // Amounts are kept as text, so each is parsed, changed and written back with two decimals:
  // "12000.00" with a delta of -500 becomes "11500.00". A missing amount counts as 0.
  for (const char* key : {"fundbal", "fundavl", "maxdraw"})
    cash.insert(QLatin1String(key), amount(cash.value(QLatin1String(key)).toString().toDouble() + delta));
}

QJsonObject fundRow(const CreditBook& b, const QJsonObject& cash, const char* seq, const char* bank,
                    const char* code) {
  return QJsonObject{{"fundid", b.fundid},          {"moneytype", cash.value("moneytype")},
                     {"fundseq", QLatin1String(seq)}, {"fundbal", cash.value("fundbal")},
                     {"fundavl", cash.value("fundavl")}, {"maxdraw", cash.value("maxdraw")},
                     {"bankname", text(bank)},        {"bankcode", QLatin1String(code)}};
}

QJsonObject link(const CreditBook& b, const char* bank, const char* code, const char* money, const char* source,
                 const char* pwdflag) {
  return QJsonObject{{"fundid", b.fundid},
                     {"bankname", text(bank)},
                     {"bankcode", QLatin1String(code)},
                     {"moneytype", QLatin1String(money)},
                     {"sourcetype", QLatin1String(source)},
                     {"bankpwdflag", QLatin1String(pwdflag)}};
}

// A card matches only when bank code and currency agree on the same link. Links of "sourcetype"
// "1" are listed by 410601 but never match, so a transfer through bank 3002 is refused with
// -410605003.
bool linked(const CreditBook& b, const QString& bankcode, const QString& money) {
  for (const QJsonValue& v : b.bankLinks) {
    const QJsonObject l = v.toObject();
    if (l.value("bankcode").toString() == bankcode && l.value("moneytype").toString() == money &&
        l.value("sourcetype").toString() != QLatin1String("1"))
      return true;
  }
  return false;
}

// "poststr" is the date followed by the serial padded to seven digits (100000 becomes "0100000").
// The fixed width makes a plain text comparison order rows by date, then by serial, which the
// sorting and paging of the history rely on.
QJsonObject transferRow(const CreditBook& b, int serial, const QDate& date, const QString& time,
                        const QString& kind, const QString& money, const QString& bankcode, double value) {
  return QJsonObject{{"sno", QString::number(serial)},
                     {"fundid", b.fundid},
                     {"bankcode", bankcode},
                     {"banktranid", kind},
                     {"moneytype", money},
                     {"fundeffect", amount(value)},
                     {"operdate", day(date)},
                     {"opertime", time},
                     {"status", QStringLiteral("2")},
                     {"bankmsg", QString()},
                     {"remark", QString()},
                     {"errormsg", QString()},
                     {"poststr", day(date) + QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'))}};
}

Reply fundList(const QJsonObject& request, GatewayAccountData& a) {
  const CreditBook& b = a.credit;
  if (!b.isCreditFund(requestText(request, "fundid"))) return unknownAccount();
  Reply r;
  r.data.append(fundRow(b, b.cash, "0", N::kMainBank, N::kMainBankCode));
  r.data.append(fundRow(b, b.dollarCash, "1", N::kDollarBank, N::kDollarBankCode));
  return r;
}

Reply bankList(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return unknownAccount();
  Reply r;
  r.data = a.credit.bankLinks;
  return r;
}

Reply transfer(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& b = a.credit;
  if (!b.isCreditFund(requestText(request, "fundid"))) return unknownAccount();
  const QString kind = requestText(request, "banktrantype");
  const QString money = requestText(request, "moneytype");
  const QString bankcode = requestText(request, "bankcode");
  const QString typed = requestText(request, "tranamt");
  static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
  const double value = typed.toDouble();
  if (!number.match(typed).hasMatch() || value <= 0) return Reply::failure(-410605001, QStringLiteral("转账金额错误"));
  if (kind != QLatin1String("1") && kind != QLatin1String("2"))
    return Reply::failure(-410605002, QStringLiteral("转账类型错误"));
  if (!linked(b, bankcode, money)) return Reply::failure(-410605003, QStringLiteral("银行账号不存在"));
  // This must stay a reference: the checks below read the book's own record and move() changes it.
  // A copy would lose the transfer.
  QJsonObject& cash = money == QLatin1String("1") ? b.dollarCash : b.cash;
  // Only money leaving the fund account needs a password, which may be any text but an empty one,
  // and is held to "maxdraw". An amount equal to "maxdraw" still goes through.
  if (kind == QLatin1String("2")) {
    if (requestText(request, "fundpwd").isEmpty()) return Reply::failure(-410605004, QStringLiteral("资金密码错误"));
    if (value > cash.value("maxdraw").toString().toDouble()) return Reply::failure(-410605005, text(N::kOverdrawText));
  }
  const double delta = kind == QLatin1String("1") ? value : -value;
  // Every refusal has returned before this point, so a refused transfer changes neither the cash
  // nor the counter.
  move(cash, delta);
  // Counting from 500000 keeps these serials apart from the history's, which start at 100000 and
  // 200000.
  const int serial = 500000 + ++b.transferSerial;
  const QString time = QTime::currentTime().toString(QStringLiteral("hhmmss")) + QStringLiteral("00");
  // The row stores the signed amount: 300 to the bank is filed as "-300.00".
  b.bankTransfers.append(transferRow(b, serial, b.tradingDate, time, kind, money, bankcode, delta));
  Reply r;
  r.data.append(QJsonObject{{"sno", QString::number(serial)}});
  return r;
}

Reply balanceAsk(const QJsonObject& request, GatewayAccountData& a, const CreditTransferKnobs& knobs) {
  CreditBook& b = a.credit;
  // The knobs are tested before the card, so they refuse even an unknown card, and a closed bank
  // wins when both are set.
  if (knobs.bankClosed) return Reply::failure(-410606001, text(N::kClosedText));
  if (knobs.noBalanceQuery) return Reply::failure(-410606030, text(N::kNoQueryText));
  if (!linked(b, requestText(request, "bankcode"), requestText(request, "moneytype")))
    return Reply::failure(-410606003, QStringLiteral("银行账号不存在"));
  Reply r;
  // The "Q" marks a balance request, and transferQuery looks for it. The counter is shared with
  // the transfers, so a balance asked right after the transfer 500001 gets "Q2".
  r.data.append(QJsonObject{{"sno", QStringLiteral("Q%1").arg(++b.transferSerial)}});
  return r;
}

// With a "sno" of 410606: the bank's balance; without: today's transfers.
Reply transferQuery(const QJsonObject& request, GatewayAccountData& a) {
  const CreditBook& b = a.credit;
  const QString sno = requestText(request, "sno");
  Reply r;
  // The "sno" is checked for its "Q" alone, not looked up, so each balance request gets the same
  // fixed text. This branch does not look at the fund account.
  if (!sno.isEmpty()) {
    if (!sno.startsWith(QLatin1Char('Q'))) return Reply::failure(-410608001, QStringLiteral("流水号不存在"));
    r.data.append(QJsonObject{{"sno", sno}, {"fundbal", text(N::kBankBalance)}});
    return r;
  }
  if (!b.isCreditFund(requestText(request, "fundid"))) return unknownAccount();
  r.data = b.bankTransfers;
  return r;
}

Reply history(const QJsonObject& request, GatewayAccountData& a, const CreditTransferKnobs& knobs) {
  const CreditBook& b = a.credit;
  if (!b.isCreditFund(requestText(request, "fundid"))) return unknownAccount();
  const QString from = requestText(request, "strdate");
  const QString to = requestText(request, "enddate");
  const QString after = requestText(request, "poststr");
  // A missing or unreadable "count" parses as 0 and is raised to 1, so a page can hold at least
  // one row.
  const int count = std::clamp(requestText(request, "count").toInt(), 1, GatewayAccount::kHistoryPage);
  Reply r;
  for (const QJsonValue& v : transferHistory(b, knobs)) {
    const QJsonObject row = v.toObject();
    const QString date = row.value("operdate").toString();
    // Both dates are included and compared as yyyyMMdd text. An empty "strdate" sets no lower
    // limit, while an empty "enddate" shuts out every row. The row named by "poststr" is itself
    // skipped, so a caller continues by sending the last one it received.
    if (date < from || date > to || row.value("poststr").toString() <= after) continue;
    r.data.append(row);
    if (r.data.size() == count) break;
  }
  return r;
}

}  // namespace

// The book's fund account must be set before this call, because it is copied into the dollar
// record and each link.
void addTransferBook(CreditBook& b) {
  b.dollarCash = QJsonObject{{"fundid", b.fundid},          {"moneytype", QStringLiteral("1")},
                             {"fundbal", amount(12000)},    {"fundavl", amount(11000)},
                             {"maxdraw", amount(10000)}};
  b.bankLinks = QJsonArray{link(b, N::kMainBank, N::kMainBankCode, "0", "0", "0"),
                           link(b, N::kSkippedBank, "3002", "0", "1", "1"),
                           link(b, N::kMainBank, N::kMainBankCode, "0", "2", "1"),
                           link(b, N::kDollarBank, N::kDollarBankCode, "1", "0", "")};
}

QJsonArray transferHistory(const CreditBook& b, const CreditTransferKnobs& knobs) {
  QList<QJsonObject> rows;
  int serial = 100000;
  // Rows fall on Mondays and Thursdays. The trading date itself is left out, since its transfers
  // are kept in the book's own list.
  for (QDate d = b.tradingDate.addMonths(-6); d < b.tradingDate; d = d.addDays(1)) {
    if (d.dayOfWeek() != 1 && d.dayOfWeek() != 4) continue;
    const bool in = serial % 2 == 0;
    // Even serials are deposits and odd ones withdrawals. Serial 100000 leaves 5 when divided by 7
    // and gives 1500.00; serial 100001 leaves 1 when divided by 5 and gives -550.00.
    rows << transferRow(b, serial, d, QStringLiteral("10150000"), in ? "1" : "2", "0", N::kMainBankCode,
                        in ? 1000 + serial % 7 * 100 : -(500 + serial % 5 * 50));
    ++serial;
  }
  const QDate first = b.tradingDate.addMonths(-1);
  const QDate monthStart(first.year(), first.month(), 1);
  for (int i = 0; i < knobs.busyMonthTransfers; ++i) {
    // The extra transfers go round the days of the previous calendar month: in a month of 30 days,
    // transfer 30 lands on the first again. Their own serials keep "poststr" distinct on a shared
    // day.
    const QDate d = monthStart.addDays(i % monthStart.daysInMonth());
    rows << transferRow(b, 200000 + i, d, QStringLiteral("14300000"), "1", "0", N::kMainBankCode, 100 + i);
  }
  // The extra rows were added after the regular ones but belong among them. Without this sort,
  // history() could stop at a full page and a later "poststr" would skip rows not yet sent.
  std::sort(rows.begin(), rows.end(), [](const QJsonObject& x, const QJsonObject& y) {
    return x.value("poststr").toString() < y.value("poststr").toString();
  });
  QJsonArray out;
  for (const QJsonObject& row : rows) out.append(row);
  return out;
}

std::map<QString, GatewayAccount::Handler> creditTransferHandlers(CreditTransferKnobs knobs) {
  // The two lambdas hold their own copy of the knobs, so they stay valid after this call returns.
  return {{"420530", fundList},
          {"410601", bankList},
          {"410605", transfer},
          {"410606", [knobs](const QJsonObject& r, GatewayAccountData& a) { return balanceAsk(r, a, knobs); }},
          {"410608", transferQuery},
          {"410609", [knobs](const QJsonObject& r, GatewayAccountData& a) { return history(r, a, knobs); }}};
}

}  // namespace orvex::testing
