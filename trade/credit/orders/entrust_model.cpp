/*
 * Sends the order form's queries and orders to the trade session and files the answers for the
 * page to read. Each public send method builds a field list and passes it to send(), which binds
 * the matching handler and hands the request over; the handler later refills the member strings
 * and maps, and most of them then emit a signal. The stock information comes first: its query sets
 * the code that later requests carry, and its answer fills the account-to-market map without which
 * the maximum-quantity query sends nothing. Filing it again clears those maps, so results read
 * through the getters belong to the last filed answer.
 */
#include "trade/credit/orders/entrust_model.h"

#include <QTime>
#include <QtDebug>


#include "common/dialogs/trade_config.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// Compared with errorcode() so that a time-out gets its own wording instead of the gateway's
// message.
constexpr int kTimedOut = -9999;

// The null default makes a field the row lacks come back as a null QString. isEmpty() is true for
// it as for a blank one, so the callers below treat both alike.
QString utf8Field(const QelmTrade::IResponse* answer, int row, const char* name) {
  const char* text = answer->GetArrayStringField(row, name, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

// Names, flags, times, quote levels and messages are the gateway's local
// code page, which the trade session has already turned into UTF-8; a
// locale-dependent decoding would garble them under the C locale.
QString localField(const QelmTrade::IResponse* answer, int row, const char* name) {
  return utf8Field(answer, row, name);
}

QString localText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// These two submarkets get the after-hours entries in takeStockRow, through the flag boardMark
// sets.
bool isChiNext(const QString& submarket) {
  return submarket == QLatin1String("0003") || submarket == QLatin1String("0037");
}

}  // namespace

// The side is fixed here as "0B" or "0S" for the stock query; the other requests take theirs as a
// parameter. The credit type goes out as text with the maximum-quantity, order and order-type
// requests.
CEntrustModel::CEntrustModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, int bs, int creditType,
                             QWidget* parent)
    : CommonTradeModel(trade, session, parent),
      m_bsFlag(bs == 0 ? QStringLiteral("0B") : QStringLiteral("0S")),
      m_creditType(creditType) {
  // Created without a parent, so the destructor has to delete it.
  m_selectDialog = new XSelectDialog(false, nullptr);
  m_msgBox = new CTradeMessageBox(tr("委托"), parent);
}

CEntrustModel::~CEntrustModel() {
  delete m_selectDialog;
  // The box may already have gone with its parent page. The QPointer is null then and the delete
  // does nothing.
  delete m_msgBox;
}

// Read from the session at each call, so a request carries the ids held at the moment it is built.
// Without a session or user info the field goes out empty.
QString CEntrustModel::custId() const {
  const QelmTrade::UserInfo* info = m_pSession ? m_pSession->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->custid) : QString();
}

QString CEntrustModel::creditFundId() const {
  const QelmTrade::UserInfo* info = m_pSession ? m_pSession->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->credit_fundid) : QString();
}

// An unknown account gives an empty list, and value(0) on that gives an empty text, so no index
// check is needed here.
QString CEntrustModel::marketOf(const QString& secuid) const { return m_secuidMarkets.value(secuid).value(0); }

template <class Handler>
int CEntrustModel::send(const char* funcid, int kind, const Fields& fields, Handler handler) {
  // With no trader, session or prepared request the result is 0 and no notice appears. Only a
  // refusal at the hand-over shows one.
  if (!m_pTrade || !m_pSession) return 0;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, kind);
  if (!request) return 0;
  for (const auto& field : fields) request->SetParam(field.first, field.second.toUtf8().constData(), false);
  // Bound before RequestAsyn, so that an answer arriving during the hand-over already finds its
  // handler.
  credit::onAnswer(request, this, handler);
  // The request belongs to the trader from here on, answered or not.
  const int serial = m_pTrade->RequestAsyn(request);
  if (serial < 1) CZoDialog::requestError();
  return serial;
}

void CEntrustModel::sendQueryStockInfoReq(QString code) {
  const Fields fields = {{"fundid", creditFundId()}, {"stkcode", code}, {"bsflag", m_bsFlag}, {"custid", custId()}};
  // The code is stored only after the request has gone out. A refused query leaves the
  // maximum-quantity and order requests on the code before it.
  if (send(CreditGlobal::RTSFuncID::QueryStockInfo, 2, fields, &CEntrustModel::handleQueryStockInfoResp) < 1) return;
  m_stockCode = code;
  qInfo().noquote() << QStringLiteral("sendQueryStockInfoReq") + QLatin1String(CreditGlobal::RTSFuncID::QueryStockInfo);
}

void CEntrustModel::sendQueryCanBuyReq(QString bsflag, QString code, QString secuid, QString price, bool credit) {
  // The account has to be among those filed by the last stock information, because its market is
  // looked up there. The length test applies to the code passed in, while the field sent below is
  // m_stockCode.
  if (code.size() < 6 || secuid.isEmpty() || price.isEmpty() || !m_secuidMarkets.contains(secuid)) return;
  const Fields fields = {{"fundid", creditFundId()}, {"stkcode", m_stockCode}, {"bsflag", bsflag},
                         {"secuid", secuid}, {"market", marketOf(secuid)}, {"price", price},
                         {"credittype", QString::number(m_creditType)}};
  // Both variants share one field list and one handler; only the function and the request kind
  // differ, 2 for the credit query and 1 for 410410.
  const char* funcid = credit ? CreditGlobal::RTSFuncID::QueryCanBuy : "410410";
  if (send(funcid, credit ? 2 : 1, fields, &CEntrustModel::handleQueryCanBuyRsp) < 1) return;
  qInfo("sendQueryCanBuyReq%s", funcid);
}

// Takes price, quantity and side as given, so the caller has to check them first. The stock
// information must be filed too: the market comes from the account map and the code from
// m_stockCode.
int CEntrustModel::sendEntrustReq(QString price, QString qty, QString secuid, QString bsflag) {
  const Fields fields = {{"custid", custId()},       {"fundid", creditFundId()}, {"bsflag", bsflag},
                         {"market", marketOf(secuid)}, {"stkcode", m_stockCode}, {"secuid", secuid},
                         {"price", price},            {"qty", qty},
                         {"credittype", QString::number(m_creditType)}};
  const int serial =
      send(CreditGlobal::RTSFuncID::MarginSecuritiesEntrust, 2, fields, &CEntrustModel::handleEntrustResp);
  if (serial < 1) return serial;
  qInfo().noquote() << QStringLiteral("Request:sendEntrustReq") +
                           QLatin1String(CreditGlobal::RTSFuncID::MarginSecuritiesEntrust);
  return serial;
}

void CEntrustModel::sendQueryOrderType(QString secuid, QString code, QString bsflag, QString price, QString qty) {
  // "-1" stands for no answer yet. It is set before the hand-over so that getOrderType() cannot
  // return the type of an earlier order while this query is open, and it stays if the request is
  // refused.
  m_orderType = QStringLiteral("-1");
  const Fields fields = {{"custid", custId()},       {"fundid", creditFundId()}, {"bsflag", bsflag},
                         {"market", marketOf(secuid)}, {"stkcode", code},        {"secuid", secuid},
                         {"price", price},            {"qty", qty},
                         {"credittype", QString::number(m_creditType)}};
  if (send("420625", 2, fields, &CEntrustModel::handleQueryOederTypeRsp) < 1) return;
  qInfo().noquote() << QStringLiteral("Request:sendQueryOrderType420625");
}

QMap<QString, QString> CEntrustModel::getStockInfo() const {
  // QMap::first() may not be called on an empty map, which is the state before the first answer
  // and while a market is being chosen.
  return m_stockInfo.isEmpty() ? QMap<QString, QString>() : m_stockInfo.first();
}

QStringList CEntrustModel::getMarketBySecuid(QString secuid) const {
  // The default has two items, so a caller can read positions 0 and 1 without testing whether the
  // account is known.
  return m_secuidMarkets.value(secuid, {QString(), QString()});
}

QStringList CEntrustModel::getCanBuyData() const {
  return {m_maxStkQty, m_maxPayQty, m_sepremQty, m_fundCreditAvl, m_stkDebtsAvl, m_sgMaxStkQty, m_maxUnlimitStkQty};
}

// Call it before the orders of the batch go, so that the box has its total when handleEntrustResp
// adds the first result.
void CEntrustModel::setEntrustCnt(int n) {
  m_msgBox->SetTotalCounts(n);
  m_msgBox->show();
}

void CEntrustModel::setMsgTitle(const QString& title) {
  // The title is given at construction, so a new title needs a new box. The old one takes its
  // total, its lines and its signal connections with it, and a pointer got earlier from
  // messageBox() is no longer valid.
  delete m_msgBox;
  m_msgBox = new CTradeMessageBox(title, m_pParent);
}

// A failed answer only emits tooltipMsg and leaves the maps filed before untouched. A successful
// one replaces them completely.
void CEntrustModel::handleQueryStockInfoResp(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (!response->success()) {
    // The reason, without the gateway's bracketed code, as the other pages say it.
    emit tooltipMsg(response->errorcode() == kTimedOut
                        ? tr("请求超时")
                        : CTranslator::format(CZoDialog::getErrorMsg(localText(response->errmsg()), false)));
    return;
  }
  // The market choice runs a nested loop; the answer is the handler's own
  // copy (onAnswer), which outlives it.
  const QelmTrade::IResponse* answer = response;
  // The same code asked again (a refresh, the link's return): the one
  // market chosen before stays chosen, without asking again.
  const QStringList before = m_filedCode == m_stockCode ? m_stockInfo.keys() : QStringList();
  bool listed = false;
  // Only a single earlier market counts as a choice. If just "0" was filed and the new rows are
  // "0" and "1", listed becomes true and "0" is taken silently. If both were filed, before has two
  // keys, the loop does not run and the dialog comes up again.
  for (int row = 0; row < answer->GetArraySize() && before.size() == 1; ++row)
    listed = listed || utf8Field(answer, row, "market") == before.first();
  // Cleared before the dialog may open. While it is open the getters return empty results, and the
  // maximum-quantity query finds no account of the previous code to send for.
  m_secuidMarkets.clear();
  m_secuidData.clear();
  m_stockInfo.clear();
  m_stockFlag.clear();
  // Noted before chooseMarket, whose nested event loop could let another query change m_stockCode.
  m_filedCode = m_stockCode;
  // An empty filter takes all rows: that is the case for at most one row, and also when the dialog
  // ends without a valid choice.
  const QString filter = answer->GetArraySize() <= 1 ? QString() : listed ? before.first() : chooseMarket(answer);
  for (int row = 0; row < answer->GetArraySize(); ++row) {
    if (!filter.isEmpty() && utf8Field(answer, row, "market") != filter) continue;
    takeStockRow(answer, row);
  }
  // A successful answer without rows leaves the maps empty and sends no signal.
  if (!m_stockInfo.isEmpty()) emit dataUpdated();
}

// Fills the dialog rows and the market list in the same order, so that the row number the dialog
// returns is also the index into the markets.
QString CEntrustModel::chooseMarket(const QelmTrade::IResponse* answer) {
  QVector<QVector<QString>> rows;
  QStringList markets;
  for (int row = 0; row < answer->GetArraySize(); ++row) {
    const QString market = utf8Field(answer, row, "market");
    rows.append({CreditGlobal::CHECK_STATE::OFF, utf8Field(answer, row, "stkcode"),
                 CTranslator::format(localField(answer, row, "stkname")), CreditFunc::parseMarket(market)});
    markets << market;
  }
  m_selectDialog->setData(rows);
  m_selectDialog->exec();
  const int chosen = m_selectDialog->getValue();
  // An index outside the list gives an empty text, which the caller reads as no filter.
  return chosen >= 0 && chosen < markets.size() ? markets.at(chosen) : QString();
}

namespace {

// The board mark of a submarket; after-hours boards report true.
QString boardMark(const QString& submarket, const QString& cxcyflag, const QString& rzrq, const QString& s300,
                  bool* afterHours) {
  *afterHours = isChiNext(submarket);
  // The named boards are answered first, so the R and 300 flags only count for the remaining
  // submarkets.
  if (submarket == QLatin1String("3ASH")) return QStringLiteral("[UK]");
  if (submarket == QLatin1String("0KSH")) return CEntrustModel::tr("[科]");
  if (submarket == QLatin1String("1KSH")) return CEntrustModel::tr("[科CDR]");
  // A cxcyflag other than "00" or "01" gives no mark here, and the R and 300 flags are not
  // consulted.
  if (submarket == QLatin1String("0003")) {
    if (cxcyflag == QLatin1String("00")) return CEntrustModel::tr("[创]");
    if (cxcyflag == QLatin1String("01")) return CEntrustModel::tr("[创企]");
    return QString();
  }
  if (submarket == QLatin1String("0037")) return CEntrustModel::tr("[创CDR]");
  // Both flags set give "[R300]", the second alone "[300]". With neither set the text stays empty
  // instead of becoming a bare pair of brackets.
  QString mark;
  if (rzrq == QLatin1String("1")) mark = QStringLiteral("R");
  if (s300 == QLatin1String("1")) mark += QStringLiteral("300");
  return mark.isEmpty() ? mark : QLatin1Char('[') + mark + QLatin1Char(']');
}

// The whole units of `perUnit` in a quantity, `roundUp` added first,
// exact for any length; kMissing for what is no number (a blank is 0).
QString wholeUnits(const QString& quantity, qint64 perUnit, qint64 roundUp = 0) {
  const std::optional<credit::Amount> value = credit::operandOf(quantity);
  // A divisor of 0 or below is answered as missing before the division is reached.
  if (!value || perUnit <= 0) return credit::kMissing;
  // With perUnit 100, a quantity of 250 gives 2.5 and is cut to 2. With roundUp 50 it becomes 300
  // and gives 3, while 249 becomes 299 and gives 2.
  const std::optional<credit::Amount> units =
      (*value + credit::Amount::ofInteger(roundUp)).dividedBy(credit::Amount::ofInteger(perUnit));
  return credit::amountText(units ? std::optional<credit::Amount>(units->truncated()) : std::nullopt, 0);
}

// "ph", "ph_qty" and "ph_amt" of a ChiNext row.
void afterHoursEntries(const QelmTrade::IResponse* answer, int row, const QString& unit,
                       QMap<QString, QString>& detail) {
  const QTime time = QTime::fromString(CreditFunc::parseTime(localField(answer, row, "phytime")));
  QString qty = localField(answer, row, "phmatchqty");
  // Adding 50 before the cut rounds to the nearest hundred: 149 gives 1 and 150 gives 2. With unit
  // "1" the text stays as received.
  if (unit == QLatin1String("100")) qty = wholeUnits(qty, 100, 50);
  detail[QStringLiteral("ph_qty")] = qty;
  detail[QStringLiteral("ph_amt")] = localField(answer, row, "phmatchamt");
  // Both ends belong to the window, so 15:05:00 and 15:30:00 count. A time that does not parse is
  // invalid and never counts.
  const bool inWindow = time.isValid() && time >= QTime(15, 5, 0) && time <= QTime(15, 30, 0);
  const std::optional<credit::Amount> matched = credit::numberOf(qty);
  // Outside the window the converted quantity decides, and it must reach 1. In hundreds, 40
  // becomes 0 and leaves "N", while 60 becomes 1 and sets "Y".
  if (inWindow || (matched && !(*matched < credit::Amount::ofInteger(1)))) detail[QStringLiteral("ph")] = QStringLiteral("Y");
}

// Serve as field names in the answer and as keys in the detail map, each with a level from 1 to 5
// appended. The "price" and "_amount" parts select the formatting at the end of takeStockRow.
const char* const kLevelFields[] = {"buy_price", "buy_amount", "sale_price", "sale_amount"};

}  // namespace

// The single-value members are overwritten by each row, so after several rows they describe the
// last one. The maps keep the rows apart, by account and by market.
void CEntrustModel::takeStockRow(const QelmTrade::IResponse* answer, int row) {
  const QString market = utf8Field(answer, row, "market");
  QString submarket = utf8Field(answer, row, "submkttype");
  // Without accounts for this market the row is still filed under its market, but no account is,
  // so no maximum-quantity query can go out for it.
  const QStringList accounts = m_pSession ? m_pSession->GetCreditGdInfo(market.toUtf8().constData()) : QStringList();
  m_stockName = CTranslator::format(localField(answer, row, "stkname"));
  m_lastPrice = utf8Field(answer, row, "last_price");
  const QString lastprice = utf8Field(answer, row, "lastprice");
  m_upPrice = utf8Field(answer, row, "upprice");
  m_downPrice = utf8Field(answer, row, "downprice");
  m_stockAvailable = utf8Field(answer, row, "stkavl");
  m_fundAvailable = utf8Field(answer, row, "fundavl");
  const QString bondintr = localField(answer, row, "bondintr");
  const QString stktype = localField(answer, row, "stktype");

  QMap<QString, QString> detail;
  // A positive bondintr makes the unit 1, otherwise it is 100. Text that is no number converts to
  // 0 and so gives 100 as well.
  const QString unit = !bondintr.isEmpty() && bondintr.toDouble() > 0 ? QStringLiteral("1") : QStringLiteral("100");
  detail[QStringLiteral("unit")] = unit;
  detail[QStringLiteral("trade_time")] = localField(answer, row, "phytime");
  // The default for each row. Only afterHoursEntries turns it to "Y", and the ph_qty and ph_amt
  // keys exist only for rows that went through it.
  detail[QStringLiteral("ph")] = QStringLiteral("N");
  bool afterHours = false;
  m_stockFlag = boardMark(submarket, localField(answer, row, "cxcyflag"), localField(answer, row, "stkrzrqflag"),
                          localField(answer, row, "stk300flag"), &afterHours);
  // Has to follow boardMark, which still needs to tell "1KSH" from "0KSH". From here on the maps
  // hold "0KSH" for both.
  if (submarket == QLatin1String("1KSH")) submarket = QStringLiteral("0KSH");
  if (afterHours) afterHoursEntries(answer, row, unit, detail);

  // Unit 1 or one of the three types counts in 张, except on the KSH submarkets: unit "1" with
  // "0KSH" still gives 股.
  const bool pieces = stktype == QLatin1String("H") || stktype == QLatin1String("G") ||
                      stktype == QLatin1String("8") || unit == QLatin1String("1");
  m_handFlag = pieces && !submarket.contains(QLatin1String("KSH")) ? tr("张") : tr("股");

  // The positions are relied on by readers: market and submarket for getMarketBySecuid, nine items
  // for getStockData. Prices here stay as received; only those in the detail map are formatted
  // below.
  for (const QString& account : accounts) {
    m_secuidMarkets[account] = QStringList{market, submarket};
    m_secuidData[account] = QStringList{market + QLatin1Char(':') + submarket, m_stockName, m_lastPrice, m_upPrice,
                             m_downPrice, m_stockAvailable, m_fundAvailable, m_handFlag, m_stockFlag};
  }

  const QString code = localField(answer, row, "stkcode");
  // Adds twenty keys, from buy_price1 to sale_amount5, each named like the field it is read from.
  for (const char* field : kLevelFields)
    for (int level = 1; level <= 5; ++level) {
      const QString key = QLatin1String(field) + QString::number(level);
      detail[key] = localField(answer, row, key.toLatin1().constData());
    }
  const int decimals = CreditFunc::getStkDecimal(market, code);
  detail[QStringLiteral("stk_type")] = stktype;
  detail[QStringLiteral("maxriserate")] = localField(answer, row, "maxriserate");
  detail[QStringLiteral("decimals")] = QString::number(decimals);
  detail[QStringLiteral("open_price")] = localField(answer, row, "open_price");
  detail[QStringLiteral("stock_code")] = code;
  detail[QStringLiteral("close_price")] = localField(answer, row, "close_price");
  detail[QStringLiteral("available_fund")] = m_fundAvailable;
  detail[QStringLiteral("stock_name")] = m_stockName;
  detail[QStringLiteral("market")] = market;
  detail[QStringLiteral("secuids")] = accounts.join(QLatin1Char(':'));
  detail[QStringLiteral("submarket")] = submarket;
  detail[QStringLiteral("last_price")] = m_lastPrice;
  // A separate answer field from last_price above, in spite of the near-identical key. The rise
  // rate below uses last_price.
  detail[QStringLiteral("lastprice")] = lastprice;
  detail[QStringLiteral("up_price")] = m_upPrice;
  detail[QStringLiteral("down_price")] = m_downPrice;
  detail[QStringLiteral("available_volume")] = m_stockAvailable;
  detail[QStringLiteral("hand_flag")] = m_handFlag;
  detail[QStringLiteral("stk_flag")] = m_stockFlag;
  // Computed before the loop below reformats close_price, so both inputs are the values as
  // received.
  detail[QStringLiteral("zf")] = CreditFunc::calculateRiseRate(detail.value("close_price"), m_lastPrice);

  const qint64 perUnit = unit.toLongLong();
  // Formats by key name: a new key containing "price" is treated as a price, one containing
  // "_amount" as a quantity in units. With unit 100, a buy_amount1 of 12345 becomes 123. Only
  // values change, so the iterator stays valid.
  for (auto it = detail.begin(); it != detail.end(); ++it) {
    if (it.key().contains(QLatin1String("price")) || it.key().contains(QLatin1String("Price")))
      it.value() = CreditFunc::formatPrice(it.value(), decimals);
    else if (it.key().contains(QLatin1String("_amount")))
      it.value() = wholeUnits(it.value(), perUnit);
  }
  m_stockInfo[market] = detail;
}

void CEntrustModel::handleQueryCanBuyRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (!response->success()) {
    const QString text = response->errorcode() == kTimedOut
                             ? tr("请求超时")
                             : CZoDialog::getErrorMsg(localText(response->errmsg()), false);
    // The message takes the place of the two quantities, so getCanBuyData() returns it at
    // positions 0 and 6. The other five items keep their earlier values.
    m_maxStkQty = m_maxUnlimitStkQty = CTranslator::format(text);
    emit canBuyUpdated();
    return;
  }
  // The members hold one set of values, so with several rows the last one stands.
  for (int row = 0; row < response->GetArraySize(); ++row) {
    m_maxStkQty = utf8Field(response, row, "maxstkqty");
    m_maxPayQty = utf8Field(response, row, "maxpayqty");
    m_sepremQty = localField(response, row, "sepremqty");
    m_fundCreditAvl = utf8Field(response, row, "fundcreditavl");
    m_stkDebtsAvl = utf8Field(response, row, "stkdebtsavl");
    m_sgMaxStkQty = utf8Field(response, row, "sgmaxstkqty");
    m_maxUnlimitStkQty = utf8Field(response, row, "maxunlimitstkqty");
  }
  emit canBuyUpdated();
}

void CEntrustModel::handleEntrustResp(const QelmTrade::IResponse* response) {
  if (!response) return;
  // Emitted for successes, refusals and time-outs alike, and ahead of any notice, so listeners get
  // the code first.
  emit entrustResult(response->errorcode());
  if (response->success()) {
    emit entrustSuccess();
    const QString number =
        response->GetArraySize() > 0 ? utf8Field(response, 0, CreditGlobal::RTSKeyField::ORDERSNO) : QString();
    const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
    // Ends here without a notice if there is no config or it switches the confirmation off. Both
    // signals have gone out by then.
    if (!config || config->iWtsucceedConfirm == 0) return;
    const QString text = tr("委托发送成功，该笔委托合同号为：") + number;
    // In a batch the result becomes a line in the shared box. A single order gets its own notice
    // through credit::later, with the text captured by value because this handler may have
    // returned by then.
    if (m_isBatch)
      m_msgBox->SetMessages(text);
    else
      credit::later(this, [this, text] { CreditFunc::information(tr("委托"), text, m_pParent); },
                    credit::After::Notice);
    return;
  }
  // A time-out is no failure: the order may stand.
  const QString text = response->errorcode() == kTimedOut ? tr("委托请求超时，结果未知，请查询当日委托确认")
                                                          : credit::refusalText(tr("委托失败"), response);
  // The same split as for a success, but iWtsucceedConfirm is not consulted: refusals and
  // time-outs are reported regardless of it.
  if (m_isBatch)
    m_msgBox->SetMessages(text);
  else
    credit::later(this, [this, text] { CZoDialog::information(tr("提示"), text, tr("确定"), m_pParent); },
                  credit::After::Notice);
}

void CEntrustModel::handleQueryOederTypeRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (!response->success()) {
    // "-2" tells a failed query from the "-1" of one still unanswered. No signal follows, so
    // callers have to read getOrderType().
    m_orderType = QStringLiteral("-2");
    return;
  }
  for (int row = 0; row < response->GetArraySize(); ++row) m_orderType = utf8Field(response, row, "ordertype");
}
