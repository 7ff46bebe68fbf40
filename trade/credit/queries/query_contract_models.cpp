/*
 * Runs three account lists (contracts, capital details, debt details) through one request path.
 * Each subclass names its columns and request fields; sendList sends them and handleResponese
 * stages the rows, calling sendRequest again after a full page of a paged list until a shorter one
 * arrives. m_postStr carries the position between pages, m_restart makes the first good answer
 * after a reset replace the old rows, and m_walk marks answers that belong to an earlier run. A
 * fresh query therefore needs resetQuery before sendRequest.
 */
#include "trade/credit/queries/query_contract_models.h"

#include <QCoreApplication>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// The QT_TRANSLATE_NOOP marks in the code tables below must name this same context, or their texts
// would not be found.
QString trDebt(const char* text) { return QCoreApplication::translate("CQueryDebtDetailModel", text); }

// The text of a code's first character in `table` (pairs of code and text).
QString firstCharText(const QString& code, const std::initializer_list<std::pair<char, const char*>>& table) {
  // at(0) needs a non-empty string. Later characters are ignored, so a1 reads as a; a first
  // character missing from the table gives an empty text.
  if (code.isEmpty()) return QString();
  const QChar first = code.at(0);
  for (const auto& entry : table)
    if (first == QLatin1Char(entry.first)) return trDebt(entry.second);
  return QString();
}

}  // namespace

// `paged` makes the list follow the position string until a short page; `marksRunning` sets
// m_nQueryStatus to 1 while a request is out. Both stay fixed for the life of the model.
CQueryListModel::CQueryListModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                                 bool paged, bool marksRunning)
    : CommonTradeModel(trade, session, parent), m_paged(paged), m_marksRunning(marksRunning) {}

// Keeps header and field lists the same length and ties the converter to the entry just added:
// after three columns the new one has index 3. The order of calls is the column order, and each
// subclass calls initGridModle once its columns are complete.
void CQueryListModel::addColumn(const char* spec, const char* field, Converter converter) {
  m_vecHeadNames.append(QString::fromUtf8(spec));
  m_vecFieldNames.append(field);
  if (converter) setConverter(m_vecHeadNames.size() - 1, std::move(converter));
}

// Sends nothing itself. Raising m_walk cuts off answers still on their way, and the cleared
// position makes the next request start at the top.
void CQueryListModel::resetQuery() {
  ++m_walk;
  m_postStr.clear();
  // The grid's staged count is also the count its views read: it drops to
  // 0 with the first answer, so a list whose refresh fails stays shown.
  m_restart = true;
}

void CQueryListModel::sendList(const char* funcid, const creditquery::Fields& fields) {
  if (!m_pTrade || !m_pSession) return;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, funcid, fields);
  if (!request) return;
  // Marked before the hand-over, so that a refusal can set it back to 0.
  if (m_marksRunning) m_nQueryStatus = 1;
  // The answer is compared with the run it was asked in: sent in run 4 and answered after a reset
  // to run 5, it is dropped. Otherwise late rows of the old query would mix with the new ones.
  const int walk = m_walk;
  connect(request, &QelmTrade::IRequest::OnResponse, this, [this, walk](const QelmTrade::IResponse* response) {
    if (walk == m_walk) handleResponese(response);
  });
  if (creditquery::handOver(m_pTrade, request, "sendRequest:") < 1) {
    if (m_marksRunning) m_nQueryStatus = 0;
    // metaObject() is virtual, so the context is the class name of the concrete list and each list
    // can have its own translation.
    const char* context = metaObject()->className();
    // The page's caption says it (and no rows stay under it): no box goes
    // over whatever page is in view.
    emit dataUpdated(-3, QCoreApplication::translate(context, "请求失败！"));
    return;
  }
  emit dataUpdated(-2, QString());
}

void CQueryListModel::handleResponese(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  // A failed answer leaves m_restart, the position and the rows as they were, so the next good
  // answer still knows whether it starts the list.
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  const int rows = response->GetArraySize();
  // Runs for the first good answer after a reset only; the pages after it add to the count. This
  // comes before the test for empty answers, so a query without results also clears the old rows.
  if (m_restart) {
    m_pGridModel->m_rowCount = 0;
    m_restart = false;
  }
  // Besides a list without rows, this ends a paged one whose total is an exact multiple of the
  // page size: its last full page prompts one more request, which comes back empty.
  if (rows < 1) {
    m_nQueryStatus = 0;
  } else {
    stageRows(response);
    // Must happen before sendRequest, which puts m_postStr into the next request; otherwise the
    // same page would be asked for again.
    if (m_paged) m_postStr = lastPostStr(response);
    if (m_paged && rows == kPageSize)
      sendRequest();
    else
      m_nQueryStatus = 0;
  }
  // Reached while a next page is out as well, so the list grows on screen page by page.
  reportRows();
  m_pGridModel->updateGrid();
}

// Neither paged nor marked as running: one answer brings the whole list. The rates are string
// columns run through parseDecimal, the credit lines are double columns without a converter.
CQueryContractModel::CQueryContractModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                         QWidget* parent)
    : CQueryListModel(trade, session, parent, false, false) {
  addColumn("币种:string", "moneytype", &CommonTradeModel::parseMoneyType);
  addColumn("合同编号:string", "contractno");
  addColumn("合同期限:string", "contractlimit");
  addColumn("合同起始日期:date", "begindate");
  addColumn("合同结束日期:date", "enddate");
  addColumn("合同状态:string", "contractstatus", [](const QString& code) {
    return CreditFunc::parseContractStatus(code);
  });
  addColumn("信用额度:double", "creditbal");
  addColumn("融资额度:double", "fcreditbal");
  addColumn("融资年利率:string", "fcreditrate", &CommonTradeModel::parseDecimal);
  addColumn("融资管理费率:string", "fyearmgfee", &CommonTradeModel::parseDecimal);
  addColumn("融资承诺费率:string", "fyearsrfee", &CommonTradeModel::parseDecimal);
  addColumn("融资年罚息利率:string", "fprate", &CommonTradeModel::parseDecimal);
  addColumn("融券额度:double", "dcreditbal");
  addColumn("融券年利率:string", "dcreditrate", &CommonTradeModel::parseDecimal);
  addColumn("融券管理费率:string", "dyearmgfee", &CommonTradeModel::parseDecimal);
  addColumn("融券承诺费率:string", "dyearsrfee", &CommonTradeModel::parseDecimal);
  addColumn("融券年罚息利率:string", "dprate", &CommonTradeModel::parseDecimal);
  initGridModle();
}

void CQueryContractModel::sendRequest() {
  // No count or position is sent, as this list does not page.
  sendList("420928", {{"fundid", creditquery::creditFundId(m_pSession)}, {"moneytype", QStringLiteral("0")}});
}

// The one list here that marks its status while a request is out; it is paged as well.
CQueryCapitalDetailModel::CQueryCapitalDetailModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                   QWidget* parent)
    : CQueryListModel(trade, session, parent, true, true) {
  addColumn("流水号:string", "sno");
  addColumn("币种:string", "moneytype", &CommonTradeModel::parseMoneyType);
  addColumn("摘要名称:string", "digestname");
  addColumn("资金发生数:string", "fundeffect", &CommonTradeModel::parseDecimal);
  addColumn("资金本次余额:string", "fundbal", &CommonTradeModel::parseDecimal);
  addColumn("股份发生数:int", "stkeffect");
  addColumn("股份本次余额:int", "stkbal");
  initGridModle();
}

void CQueryCapitalDetailModel::sendRequest() {
  // The first page goes out with an empty position. Follow-up pages repeat the same fields, with
  // only poststr changed.
  sendList("410523", {{"fundid", creditquery::creditFundId(m_pSession)},
                      {"qryflag", QStringLiteral("0")},
                      {"count", QString::number(kPageSize)},
                      {"poststr", m_postStr}});
}

// Paged, but its status is not set to 1 while a request is out. The three code columns use the
// parsers below, which turn an unknown code into an empty cell.
CQueryDebtDetailModel::CQueryDebtDetailModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                             QWidget* parent)
    : CQueryListModel(trade, session, parent, true, false) {
  addColumn("流水号:string", "sno");
  addColumn("类型:string", "creditdebtstype", &CQueryDebtDetailModel::parseCreditdebtstype);
  addColumn("方向:string", "direct", &CQueryDebtDetailModel::parseDirect);
  addColumn("偿还方式:string", "paykind", &CQueryDebtDetailModel::parsePaykind);
  addColumn("证券代码:string", "stkcode");
  addColumn("证券名称:string", "stkname", &CTranslator::format);
  addColumn("资金发生数:string", "fundeffect", &CommonTradeModel::parseDecimal);
  addColumn("股份发生数:int", "stkeffect");
  addColumn("发生日期:string", "reladate");
  addColumn("币种:string", "moneytype", &CommonTradeModel::parseMoneyType);
  initGridModle();
}

void CQueryDebtDetailModel::sendRequest() {
  // Called by the base again for each further page, so the fields must not depend on anything that
  // changes within a run except m_postStr.
  sendList("420924", {{"fundid", creditquery::creditFundId(m_pSession)},
                      {"qryflag", QStringLiteral("0")},
                      {"moneytype", QStringLiteral("0")},
                      {"count", QString::number(kPageSize)},
                      {"poststr", m_postStr}});
}

// Case counts: the table has the lower-case letters a to t, so A gives an empty text.
QString CQueryDebtDetailModel::parseCreditdebtstype(const QString& code) {
  return firstCharText(code, {{'a', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资负债本金")},
                              {'b', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券负债市值")},
                              {'c', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资利息")},
                              {'d', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券费用")},
                              {'e', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资逾期利息")},
                              {'f', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期费用")},
                              {'g', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资逾期利息罚息")},
                              {'h', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期费用罚息")},
                              {'i', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期权益")},
                              {'j', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期权益罚息")},
                              {'k', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资逾期负债罚息")},
                              {'l', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期负债罚息")},
                              {'m', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资承诺费")},
                              {'n', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券承诺费")},
                              {'o', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资管理费")},
                              {'p', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券管理费")},
                              {'q', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资逾期管理费")},
                              {'r', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期管理费")},
                              {'s', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融资逾期管理费罚息")},
                              {'t', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券逾期管理费罚息")}});
}

// Compares the whole code, unlike its two neighbours: 01 or 10 gives an empty text instead of
// being read by its first character.
QString CQueryDebtDetailModel::parseDirect(const QString& code) {
  if (code == QLatin1String("0")) return trDebt("增加");
  if (code == QLatin1String("1")) return trDebt("偿还");
  return QString();
}

// Digits and the capitals A to C are separate codes here, and a lower-case a is not among them.
QString CQueryDebtDetailModel::parsePaykind(const QString& code) {
  return firstCharText(code, {{'*', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "无意义")},
                              {'0', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "定期扣收")},
                              {'1', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "直接还款")},
                              {'2', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "卖券还款")},
                              {'3', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "平仓扣收")},
                              {'4', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "现券还券")},
                              {'5', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "买券还券")},
                              {'6', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "权益扣收")},
                              {'7', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券了结偿还")},
                              {'8', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "融券盈利偿还")},
                              {'9', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "合同到期扣收")},
                              {'A', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "现金替代还券")},
                              {'B', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "合约强制还款")},
                              {'C', QT_TRANSLATE_NOOP("CQueryDebtDetailModel", "清偿强制还款")}});
}
