#include "testing/credit_collateral_answers.h"

#include <algorithm>

#include "testing/quote_market.h"

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;
using Handler = GatewayAccount::Handler;

const char kRepay[] = "0[";
const char kOut[] = "0t";
const char kIn[] = "0s";

const QuoteMarket& market() {
  static const QuoteMarket standard = QuoteMarket::standard();
  return standard;
}

QString marketOf(qint16 setcode) { return setcode == 1 ? QStringLiteral("1") : QStringLiteral("2"); }

QString text(const QJsonObject& row, const char* field) { return row.value(QLatin1String(field)).toString(); }

bool isOurFlag(const QString& flag) { return flag == kRepay || flag == kOut || flag == kIn; }

Reply refusedFund() { return Reply::failure(-1, QStringLiteral("[-110]资金账号不存在")); }
Reply unknownCode() { return Reply::failure(-1, QStringLiteral("[-150]证券代码不存在")); }

// Index of the row of `code` in `market` (and of `secuid` when given), -1 for none.
int rowOf(const QJsonArray& rows, const QString& mkt, const QString& secuid, const QString& code) {
  for (int i = 0; i < rows.size(); ++i) {
    const QJsonObject r = rows.at(i).toObject();
    if (text(r, "market") == mkt && text(r, "stkcode") == code && (secuid.isEmpty() || text(r, "secuid") == secuid))
      return i;
  }
  return -1;
}

int available(const QJsonArray& rows, const QString& mkt, const QString& secuid, const QString& code) {
  int total = 0;
  for (const QJsonValue& v : rows) {
    const QJsonObject r = v.toObject();
    if (text(r, "market") == mkt && text(r, "stkcode") == code && (secuid.isEmpty() || text(r, "secuid") == secuid))
      total += text(r, "stkavl").toInt();
  }
  return total;
}

// Shares still owed on the lending contracts of `code`.
int owed(const CreditBook& book, const QString& code) {
  int total = 0;
  for (const QJsonValue& v : book.contracts) {
    const QJsonObject c = v.toObject();
    if (text(c, "crdtype") == QLatin1String("1") && text(c, "stkcode") == code) total += text(c, "stkbal").toInt();
  }
  return total;
}

QString firstHolder(const QJsonArray& holders, const QString& mkt) {
  for (const QJsonValue& h : holders)
    if (text(h.toObject(), "market") == mkt) return text(h.toObject(), "secuid");
  return QString();
}

void setQuantity(QJsonObject& row, int quantity) {
  row.insert("stkbal", QString::number(quantity));
  row.insert("stkavl", QString::number(quantity));
  row.insert("mktval", QString::number(text(row, "lastprice").toDouble() * quantity, 'f', 2));
}

// Moves `qty` of the row at `from` in `source` to `target` under
// `fundid`/`secuid`; the caller has checked the quantity.
void move(QJsonArray& source, int from, QJsonArray& target, const QString& fundid, const QString& secuid, int qty,
          bool toCredit) {
  QJsonObject row = source.at(from).toObject();
  const int left = text(row, "stkavl").toInt() - qty;
  QJsonObject moved = row;
  if (left > 0) {
    setQuantity(row, left);
    source.replace(from, row);
  } else {
    source.removeAt(from);
  }
  const int to = rowOf(target, text(moved, "market"), secuid, text(moved, "stkcode"));
  if (to >= 0) {
    QJsonObject held = target.at(to).toObject();
    setQuantity(held, text(held, "stkavl").toInt() + qty);
    target.replace(to, held);
    return;
  }
  moved.insert("fundid", fundid);
  moved.insert("secuid", secuid);
  if (toCredit)
    moved.insert("pledgerate", QStringLiteral("0.70"));
  else
    moved.remove("pledgerate");
  setQuantity(moved, qty);
  target.append(moved);
}

// Lowers the lending contracts of `code` by `qty`, oldest first.
void repayContracts(CreditBook& book, const QString& code, int qty) {
  for (int i = 0; i < book.contracts.size() && qty > 0; ++i) {
    QJsonObject c = book.contracts.at(i).toObject();
    if (text(c, "crdtype") != QLatin1String("1") || text(c, "stkcode") != code) continue;
    const int bal = text(c, "stkbal").toInt();
    const int paid = std::min(bal, qty);
    c.insert("stkbal", QString::number(bal - paid));
    book.contracts.replace(i, c);
    qty -= paid;
  }
}

QString fileOrder(CreditBook& book, const QJsonObject& request, const char* funcid, int qty) {
  const QString orderid = QString::number(900001 + book.collateralOrders.size());
  book.collateralOrders.append(QJsonObject{{"funcid", QLatin1String(funcid)},
                                           {"bsflag", requestText(request, "bsflag")},
                                           {"market", requestText(request, "market")},
                                           {"stkcode", requestText(request, "stkcode")},
                                           {"orderqty", QString::number(qty)},
                                           {"orderid", orderid}});
  return orderid;
}

Reply ordered(const QString& orderid) {
  Reply r;
  r.data.append(QJsonObject{{"orderid", orderid}});
  return r;
}

// 420421 of "0[" and "0t": a row per credit holder account of each market
// listing the code, with that account's own available quantity (0 where it
// holds none); of "0s": the ordinary account's holdings of the code, one
// row per holder account.
Reply stockInfo(const QJsonObject& request, GatewayAccountData& a) {
  const QString code = requestText(request, "stkcode"), fundid = requestText(request, "fundid");
  const bool in = requestText(request, "bsflag") == kIn;
  if (in ? (fundid.isEmpty() || a.credit.isCreditFund(fundid)) : !a.credit.isCreditFund(fundid)) return refusedFund();
  Reply r;
  bool known = false;
  for (qint16 setcode : {qint16(1), qint16(0)}) {
    const QString mkt = marketOf(setcode);
    const MarketStock* stock = market().find(setcode, code.toLatin1());
    const QJsonArray& held = in ? a.positions : a.credit.collateral;
    const int at = rowOf(held, mkt, QString(), code);
    if (!stock && at < 0) continue;
    known = true;
    const QString name = stock ? stock->name : text(held.at(at).toObject(), "stkname");
    if (!in) {
      for (const QJsonValue& h : a.credit.holders) {
        const QString secuid = text(h.toObject(), "secuid");
        if (text(h.toObject(), "market") != mkt) continue;
        r.data.append(QJsonObject{{"market", mkt}, {"stkcode", code}, {"stkname", name}, {"secuid", secuid},
                                  {"stkavl", QString::number(available(held, mkt, secuid, code))}});
      }
      continue;
    }
    for (const QJsonValue& v : held) {
      const QJsonObject p = v.toObject();
      if (text(p, "market") != mkt || text(p, "stkcode") != code) continue;
      r.data.append(QJsonObject{{"market", mkt}, {"stkcode", code}, {"stkname", name},
                                {"secuid", text(p, "secuid")}, {"stkavl", text(p, "stkavl")}});
    }
  }
  return known ? r : unknownCode();
}

// 420410 of "0[": what the credit account holds of the code and still owes.
Reply repayable(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return refusedFund();
  const QString code = requestText(request, "stkcode");
  const int held = available(a.credit.collateral, requestText(request, "market"), requestText(request, "secuid"), code);
  Reply r;
  r.data.append(QJsonObject{{"maxstkqty", QString::number(std::min(held, owed(a.credit, code)))},
                            {"stkdebtsavl", QString::number(owed(a.credit, code))}});
  return r;
}

// 420415: "0[" hands credit shares back against the lending contracts,
// "0t" moves collateral to the ordinary account.
Reply repayOrOut(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& book = a.credit;
  if (!book.isCreditFund(requestText(request, "fundid"))) return refusedFund();
  const QString flag = requestText(request, "bsflag");
  if (flag != kRepay && flag != kOut) return Reply::failure(-1, QStringLiteral("[-251001]业务标志错误"));
  const QString code = requestText(request, "stkcode"), mkt = requestText(request, "market");
  const QString secuid = requestText(request, "secuid");
  bool read = false;
  const int qty = requestText(request, "orderqty").toInt(&read);
  if (!read || qty <= 0) return Reply::failure(-1, QStringLiteral("[-251006]委托数量错误"));
  const int from = rowOf(book.collateral, mkt, secuid, code);
  const int held = from < 0 ? 0 : text(book.collateral.at(from).toObject(), "stkavl").toInt();
  if (flag == kRepay) {
    if (qty > held) return Reply::failure(-1, QStringLiteral("[-251008]还券数量超过可用数量"));
    if (qty > owed(book, code)) return Reply::failure(-1, QStringLiteral("[-251009]还券数量超过应还数量"));
    QJsonObject row = book.collateral.at(from).toObject();
    if (held > qty) {
      setQuantity(row, held - qty);
      book.collateral.replace(from, row);
    } else {
      book.collateral.removeAt(from);
    }
    repayContracts(book, code, qty);
    return ordered(fileOrder(book, request, "420415", qty));
  }
  if (qty > held) return Reply::failure(-1, QStringLiteral("[-251010]转出数量超过可用数量"));
  const QString ordinary = firstHolder(a.shareholders, mkt);
  if (ordinary.isEmpty()) return Reply::failure(-1, QStringLiteral("[-251012]普通账户无该市场股东代码"));
  move(book.collateral, from, a.positions, a.fundid, ordinary, qty, false);
  return ordered(fileOrder(book, request, "420415", qty));
}

// 410427 "0s": ordinary shares into the credit account's first holder
// account of the market.
Reply transferIn(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& book = a.credit;
  const QString fundid = requestText(request, "fundid");
  if (fundid.isEmpty() || book.isCreditFund(fundid)) return refusedFund();
  if (requestText(request, "bsflag") != kIn) return Reply::failure(-1, QStringLiteral("[-251001]业务标志错误"));
  const QString code = requestText(request, "stkcode"), mkt = requestText(request, "market");
  bool read = false;
  const int qty = requestText(request, "orderqty").toInt(&read);
  if (!read || qty <= 0) return Reply::failure(-1, QStringLiteral("[-251006]委托数量错误"));
  const int from = rowOf(a.positions, mkt, requestText(request, "secuid"), code);
  const int held = from < 0 ? 0 : text(a.positions.at(from).toObject(), "stkavl").toInt();
  if (qty > held) return Reply::failure(-1, QStringLiteral("[-251011]转入数量超过可用数量"));
  const QString credit = firstHolder(book.holders, mkt);
  if (credit.isEmpty()) return Reply::failure(-1, QStringLiteral("[-251012]信用账户无该市场股东代码"));
  move(a.positions, from, book.collateral, book.fundid, credit, qty, true);
  return ordered(fileOrder(book, request, "410427", qty));
}

// `ours` for the business flags it serves (`flags`), else the handler
// there was (or an error when none was).
Handler byFlag(const std::map<QString, Handler>& existing, const QString& funcid, Handler ours,
               std::function<bool(const QString&)> flags) {
  const auto found = existing.find(funcid);
  Handler other = found == existing.end() ? Handler() : found->second;
  return [ours = std::move(ours), other = std::move(other), flags = std::move(flags)](const QJsonObject& request,
                                                                                     GatewayAccountData& a) {
    if (flags(requestText(request, "bsflag")) || !other) return ours(request, a);
    return other(request, a);
  };
}

}  // namespace

std::map<QString, Handler> creditCollateralHandlers(const std::map<QString, Handler>& existing) {
  return {{"420421", byFlag(existing, "420421", stockInfo, isOurFlag)},
          {"420410", byFlag(existing, "420410", repayable, [](const QString& f) { return f == kRepay; })},
          {"420415", repayOrOut},
          {"410427", transferIn}};
}

}  // namespace orvex::testing
