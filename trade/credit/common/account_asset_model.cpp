/*
 * Keeps a credit account's figures as display text, filled by asynchronous queries. A refresh
 * sends two of them, for the desirable funds and for the total asset; a successful total answer
 * sends a third, for the debts, whose answer replaces the total and yields the net asset. Each
 * request is prepared, connected and then handed over, in that order. The handlers store their
 * results in member strings, which getAccountInfo() reads back.
 */
#include "trade/credit/common/account_asset_model.h"

#include <QtDebug>

#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

namespace F = CreditGlobal::RTSKeyField;


}  // namespace

CAccountAssetModel::CAccountAssetModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                       QWidget* parent)
    : CommonTradeModel(trade, session, parent) {}

// Readers must go by position, so the order is fixed. Without a trade or session the list is
// empty; without user info only the name and fund id are blank.
QStringList CAccountAssetModel::getAccountInfo() const {
  if (!m_pTrade || !m_pSession) return {};
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  const QString name = info ? QString::fromStdString(info->custname) : QString();
  const QString fund = info ? QString::fromStdString(info->credit_fundid) : QString();
  return {name, m_strTotalAsset, m_strStockValue, m_strFundAvl, m_strMaxDraw, m_strFundBal, m_strNetAsset, fund};
}

void CAccountAssetModel::handleRspErr(const QelmTrade::IResponse* response, const QString& tag) {
  Q_UNUSED(tag);
  m_nQueryStatus = 0;
  if (!response) return;
  // Code -9999 is passed on as -1 without text, any other error as -3 with the formatted message.
  if (response->errorcode() == -9999) {
    emit dataUpdated(-1, QString());
    return;
  }
  const char* msg = response->errmsg();
  emit dataUpdated(-3, CTranslator::format(QString::fromUtf8(msg ? msg : "")));
}

void CAccountAssetModel::clearFundValues() {
  // Total and net asset stay as they are, because they come from the other queries.
  m_strStockValue = m_strFundAvl = m_strFundBal = m_strMaxDraw = credit::kMissing;
  emit assetDataUpdated();
}

void CAccountAssetModel::refreshAccountAsset() {
  m_strTotalAsset.clear();
  m_strStockValue.clear();
  m_strFinancingDebt.clear();
  // The answers may come in either order: the two handlers write different strings, so neither
  // overwrites the other's figures.
  sendQueryDesirableFundReq();
  sendQueryTotalAssetReq();
}

// Returns null when there is no trade, session or request, and the senders then stop quietly.
// Missing user info does not stop it: the ids go out empty. `withCustomer` adds the customer id
// and also changes the order of the parameters.
QelmTrade::IRequest* CAccountAssetModel::prepare(const char* funcid, bool withCustomer) {
  if (!m_pTrade || !m_pSession) return nullptr;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return nullptr;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  const std::string custid = info ? info->custid : std::string();
  const std::string fundid = info ? info->credit_fundid : std::string();
  if (withCustomer) {
    request->SetParam(F::CUSTID, custid.c_str(), false);
    request->SetParam(F::MONEYTYPE, CreditGlobal::CurrencyType::RMB, false);
    request->SetParam(F::FUNDID, fundid.c_str(), false);
  } else {
    request->SetParam(F::FUNDID, fundid.c_str(), false);
    request->SetParam(F::MONEYTYPE, CreditGlobal::CurrencyType::RMB, false);
  }
  return request;
}

// A result below 1 counts as refused: the user sees the error dialog, and false keeps the caller
// from marking its query as running.
bool CAccountAssetModel::handOverAsset(QelmTrade::IRequest* request, const char* name, const char* funcid) {
  // The request belongs to the trader from here on.
  if (m_pTrade->RequestAsyn(request) < 1) {
    CZoDialog::requestError();
    return false;
  }
  qInfo("%s funcid %s", name, funcid);
  return true;
}

// The answers are connected queued, not blocking: a blocking delivery
// holds the gateway's answer thread until the GUI thread runs, and a
// shut-down joining that thread would wait for ever. The trader deletes a
// handed-over request (and its answer) only later on its own thread.
void CAccountAssetModel::sendQueryDesirableFundReq() {
  const char* funcid = CreditGlobal::RTSFuncID::QueryDesirableFund;
  QelmTrade::IRequest* request = prepare(funcid, true);
  if (!request) return;
  // Connected before the handover, since afterwards the request belongs to the trader and its
  // answer may come at once.
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CAccountAssetModel::handleQueryDesirableFundRes,
          Qt::QueuedConnection);
  // Status 1 means under way, 2 answered. Queued delivery keeps the handler from running before
  // this line when called on the model's own thread, so 1 cannot overwrite 2.
  if (handOverAsset(request, "sendQueryDesirableFundReq", funcid)) m_nDesirableFundStatus = 1;
}

void CAccountAssetModel::sendQueryTotalAssetReq() {
  const char* funcid = CreditGlobal::RTSFuncID::QueryFund;
  QelmTrade::IRequest* request = prepare(funcid, true);
  if (!request) return;
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CAccountAssetModel::handleQueryTotalAssetRes,
          Qt::QueuedConnection);
  if (handOverAsset(request, "sendQueryTotalAssetReq", funcid)) m_nQueryStatus = 1;
}

void CAccountAssetModel::sendQueryDebtReq() {
  const char* funcid = CreditGlobal::RTSFuncID::QueryBalanceSheet;
  // The debt query identifies the account by fund id and currency alone, without the customer id.
  QelmTrade::IRequest* request = prepare(funcid, false);
  if (!request) return;
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CAccountAssetModel::handleQueryDebtRsp,
          Qt::QueuedConnection);
  handOverAsset(request, "sendQueryDebtReq", funcid);
}

void CAccountAssetModel::handleQueryDesirableFundRes(const QelmTrade::IResponse* rsp) {
  m_nDesirableFundStatus = 2;
  if (!getGridModel() || !rsp) return;
  if (!rsp->success()) {
    // Old figures would stand beside the failure as if current.
    clearFundValues();
    handleRspErr(rsp, QString());
    return;
  }
  // An empty answer says nothing of the funds: what it would have set goes.
  m_strStockValue = credit::shownAmount(rsp, 0, F::STKVALUE);
  m_strFundAvl = credit::shownAmount(rsp, 0, F::FUNDAVL);
  m_strFundBal = credit::shownAmount(rsp, 0, F::FUNDBAL);
  m_strMaxDraw = credit::shownAmount(rsp, 0, F::MAXDRAW);
  emit assetDataUpdated();
}

void CAccountAssetModel::handleQueryTotalAssetRes(const QelmTrade::IResponse* rsp) {
  m_nQueryStatus = 2;
  if (!rsp) return;
  if (!rsp->success()) {
    // The net asset goes too, as no debt query follows a failed total.
    m_strTotalAsset = m_strNetAsset = credit::kMissing;
    emit assetDataUpdated();
    handleRspErr(rsp, QString());
    return;
  }
  const int rows = rsp->GetArraySize();
  // The last row counts: with three rows, row 2 is read. No rows give the missing mark.
  m_strTotalAsset = rows > 0 ? credit::shownAmount(rsp, rows - 1, F::MARKETVALUE) : credit::kMissing;
  // No signal yet: handleQueryDebtRsp() emits once the debts have come or failed, so the total and
  // net asset are announced together.
  sendQueryDebtReq();
}

void CAccountAssetModel::handleQueryDebtRsp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  // The total from the earlier query is kept here; only what depends on the debts is reset.
  if (!rsp->success() || rsp->GetArraySize() <= 0) {
    // The debts are unknown: so is the net asset.
    m_strFinancingDebt.clear();
    m_strShortSellDebt.clear();
    m_strNetAsset = credit::kMissing;
    emit assetDataUpdated();
    return;
  }
  // Replaces the market value stored by handleQueryTotalAssetRes(), so the total and the debts
  // below come from the same answer.
  m_strTotalAsset = credit::shownAmount(rsp, 0, "asset");
  m_strFinancingDebt = credit::shownAmount(rsp, 0, "ftotaldebts");
  m_strShortSellDebt = credit::shownAmount(rsp, 0, "dtotaldebts");
  const std::optional<credit::Amount> asset = credit::numberOf(m_strTotalAsset);
  const std::optional<credit::Amount> lent = credit::numberOf(m_strShortSellDebt);
  const std::optional<credit::Amount> financed = credit::numberOf(m_strFinancingDebt);
  // With asset 1000, short-sell debt 200 and financing debt 300 the net is 500. The condition
  // tests whether each number is present, not its value, so a debt of 0 still counts, while one
  // absent number leaves no net asset.
  m_strNetAsset = credit::amountText(
      asset && lent && financed ? std::optional<credit::Amount>(*asset - *lent - *financed) : std::nullopt, 2);
  emit assetDataUpdated();
}
