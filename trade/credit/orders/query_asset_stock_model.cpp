/*
 * Loads an account's holdings page by page into the grid and re-values the rows from pushed prices
 * between loads. startNewQueryLoop or updateAssetStock sends the request, and handleQueryStockRes
 * appends the rows and asks for the next page while pages come back full. m_nStockQueryStatus is
 * the gate they share: 0 idle, 1 waiting for an answer, 2 between two pages. newHqHandle and
 * updateRowData work at 0 and nowhere else, so a price does not touch a half-loaded grid. The
 * stock keys of the current and the previous loop are kept to work out which subscriptions to add
 * and drop.
 */
#include "trade/credit/orders/query_asset_stock_model.h"

#include <QColor>
#include <QDateTime>
#include <QtDebug>

#include <cmath>
#include <cstring>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

namespace F = CreditGlobal::RTSKeyField;

// Has to equal the COUNT sent in the request, as a page of exactly this size is taken to mean that
// more may follow.
constexpr int kPageRows = 200;
constexpr quint64 kLoopGapMs = 3000;
constexpr quint64 kPublishGapMs = 3001;

// One pushed last-price record: market, code, price × 10000.
constexpr int kRecordSize = 20;
// Bytes 0 to 3 hold the market, 4 to 15 the code and 16 to 19 the price, 20 in all.
constexpr int kCodeOffset = 4;
constexpr int kCodeSize = 12;
constexpr int kPriceOffset = 16;

// Credit layout column positions the re-valuation addresses.
enum Column { kQuantity = 3, kLast = 6, kCost = 7, kValue = 8, kTotalProfit = 9, kRate = 10, kProfit = 12 };

using credit::Amount;

// Divides by the absolute cost, so a gain stays positive when the cost is negative: last 11 and
// cost 10 give 10, last 1 and cost -2 give 150. Callers rule out a cost near zero with zeroCost
// first.
QString rateText(const Amount& last, const Amount& cost) {
  return credit::amountText(((last - cost) * Amount::ofInteger(100)).dividedBy(cost.abs()), 2);
}

// The sign is ignored, and a cost of exactly 0.000001 no longer counts as zero.
bool zeroCost(const Amount& cost) {
  static const Amount bound = *Amount::parse("0.000001");
  return cost.abs() < bound;
}

}  // namespace

// Heads and fields pair up by position, so both lists need the same order and length. They have to
// be final before initGridModle, and applyColorRule needs the grid to exist.
CQueryAssetStockModel::CQueryAssetStockModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool credit,
                                             QWidget* parent)
    : CAccountAssetModel(trade, session, parent), m_bCredit(credit) {
  m_vecHeadNames = {"证券代码:string", "证券名称:string",  "股票余额:int",        "拥股数量:int",
                    "可用数量:int",    "余券数量:int",     "最新价:double",       "盈亏成本:double",
                    "证券市值:double", "累计浮动盈亏:double", "盈亏比例(%):double", "买入成本:double",
                    "浮动盈亏:double", "币种:string"};
  m_vecFieldNames = {F::STKCODE,   F::STKNAME,   F::STKBAL, F::REMBAL,    F::STKAVL,     F::STKREMAIN, F::LASTPRICE,
                     F::PROFITPRICE, F::MKTVAL, F::PROINCOME, F::PROFITRATE, F::COSTPRICE, F::INCOME,    F::MONEYTYPE};
  if (!m_bCredit) setModelForCollatera();
  initGridModle();
  applyColorRule();
}

CQueryAssetStockModel::~CQueryAssetStockModel() { qInfo("CQueryAssetStockModel destroyed!"); }

// Turns the credit layout into the one for an ordinary account: two columns go, the cumulative
// profit loses its prefix, and a market column is added at the end.
void CQueryAssetStockModel::setModelForCollatera() {
  // Runs backwards, so a removal does not shift the columns still to be checked.
  for (int c = m_vecHeadNames.size() - 1; c >= 0; --c) {
    const QString& spec = m_vecHeadNames[c];
    // startsWith spares the cumulative profit column, whose head merely contains the same words.
    if (spec.contains(QStringLiteral("余券数量")) || spec.startsWith(QStringLiteral("浮动盈亏"))) {
      m_vecHeadNames.remove(c);
      m_vecFieldNames.remove(c);
    }
  }
  for (QString& spec : m_vecHeadNames) {
    if (!spec.contains(QStringLiteral("累计浮动盈亏"))) continue;
    spec.remove(QStringLiteral("累计"));
    break;
  }
  m_vecHeadNames.append(QStringLiteral("交易市场:string"));
  m_vecFieldNames.append(F::MARKET);
}

// Colours the first matching column and stops. In the credit layout that is the cumulative profit
// at 9, so the plain profit at 12 gets no rule.
void CQueryAssetStockModel::applyColorRule() {
  if (!m_pGridModel) return;
  for (int c = 0; c < m_vecHeadNames.size(); ++c) {
    if (!m_vecHeadNames[c].contains(QStringLiteral("浮动盈亏"))) continue;
    m_pGridModel->setColorBase(c, QColor("#FF2A48"), QColor("#FF2A48"), QColor("#4A90E2"), true, nullptr);
    return;
  }
}

// Empty, so a timer event starts no query here; a loop begins with a call of startNewQueryLoop.
void CQueryAssetStockModel::timerEvent(QTimerEvent*) {}

// Milliseconds since midnight, without a date, so the value falls back to 0 each day. m_clock
// takes its place when set.
qint64 CQueryAssetStockModel::now() const {
  if (m_clock) return m_clock();
  const QTime time = QTime::currentTime();
  return time.isValid() ? time.msecsSinceStartOfDay() : 0;
}

void CQueryAssetStockModel::startNewQueryLoop() {
  const qint64 at = now();
  // Unsigned: a clock that stepped back past midnight counts as elapsed.
  if (quint64(at) - quint64(m_nLastLoopStart) < kLoopGapMs) return;
  // Recorded before the status is checked, so a call made while a query is running also uses up
  // the 3 seconds.
  m_nLastLoopStart = at;
  if (m_nStockQueryStatus != 0) return;
  // The finished loop's keys become the previous set and the current one starts empty. getAddList
  // and getDelList compare the two.
  m_previousCodes.swap(m_currentCodes);
  m_currentCodes.clear();
  // Clears the page position as well, so the request below starts at the first page.
  resetQuery();
  sendQueryStockReq();
}

// Moves the start back by the full gap, so the next startNewQueryLoop passes the time check at
// once: at 10000 it stores 7000, and a difference of 3000 is no longer too short.
void CQueryAssetStockModel::forgetLastLoop() { m_nLastLoopStart = now() - qint64(kLoopGapMs);}

// Sends the first page and the following ones alike; m_strPostStr decides which. It turns away a
// call while an answer is awaited but accepts status 2, which handleQueryStockRes sets between
// pages.
void CQueryAssetStockModel::sendQueryStockReq() {
  if (!m_pTrade || !m_pSession || m_nStockQueryStatus == 1) {
    qInfo("illegal session or trader");
    return;
  }
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  std::string fundid;
  if (m_bCredit) {
    fundid = info ? info->credit_fundid : std::string();
  } else {
    fundid = info ? info->fundid : std::string();
    // A missing ordinary account is reported to the user before the status changes, so a later
    // call can try again.
    if (fundid.empty()) {
      CreditFunc::information(tr("提示"), tr("普通资金账户未登录！"));
      return;
    }
  }
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(CreditGlobal::RTSFuncID::QueryFundStock, m_bCredit ? 2 : 1);
  if (!request) return;
  request->SetParam(F::FUNDID, fundid.c_str(), false);
  request->SetParam(F::QRYFLAG, "1", false);
  request->SetParam(F::COUNT, "200", false);
  // Empty asks for the first page; afterwards it is the position carried by the last row received.
  request->SetParam(F::POSTSTR, m_strPostStr.toUtf8().constData(), false);
  request->SetParam(F::MARKET, "", false);
  request->SetParam(F::SECUID, "", false);
  request->SetParam(F::STKCODE, "", false);
  // Set before the hand-over: the trade module may answer from its cache
  // during RequestAsyn.
  m_nStockQueryStatus = 1;
  emit dataUpdated(-2, QString());
  // Should the same request object be handed out again, its answer is still handled once.
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CQueryAssetStockModel::handleQueryStockRes,
          Qt::UniqueConnection);
  // Read before the hand-over, since the request is not touched after RequestAsyn.
  const QByteArray funcid = request->GetStringParam("funcid", "");
  if (m_pTrade->RequestAsyn(request) == -1) {
    // No answer will come for a refused request, so the gate has to be opened here or later
    // queries would be blocked.
    m_nStockQueryStatus = 0;
    reportRefusal();
    return;
  }
  qInfo("sendQueryStockReq:%s", funcid.constData());
}

void CQueryAssetStockModel::handleQueryStockRes(const QelmTrade::IResponse* rsp) {
  if (!m_pGridModel || !rsp) return;
  std::unique_ptr<QelmTrade::IResponse> answer(rsp->clone());
  if (!answer->success()) {
    // Forgetting the position makes the next query start at the first page. Rows already loaded
    // stay in the grid.
    m_strPostStr.clear();
    m_nStockQueryStatus = 0;
    handleRspErr(answer.get(), QString());
    return;
  }
  const int rows = answer->GetArraySize();
  if (rows < 1) {
    m_nStockQueryStatus = 0;
    emit noMore();
  } else {
    const int columns = m_vecFieldNames.size();
    for (int r = 0; r < rows; ++r) {
      const QString market = answerText(answer.get(), r, F::MARKET);
      const QString code = answerText(answer.get(), r, F::STKCODE);
      m_currentCodes.insert((CreditFunc::getStrMarket(market) + code).toStdString());
      // Overwritten row by row, so the last row's position is what the next page continues from.
      m_strPostStr = answerText(answer.get(), r, F::POSTSTR);
      std::optional<Amount> cost, last;
      QStringList cells;
      cells.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        const char* field = m_vecFieldNames[c];
        // Keeps a field the answer lacks apart from one that is empty: the first shows the missing
        // mark, the second an empty cell. Name, currency and market go through their formatters in
        // either case.
        const std::optional<QString> carried = credit::answerField(answer.get(), r, field);
        const QString text = carried.value_or(QString());
        // Compares pointers, not text, so m_vecFieldNames has to hold the F constants themselves.
        if (field == F::PROFITPRICE) cost = credit::numberOf(text);
        if (field == F::LASTPRICE) last = credit::numberOf(text);
        if (!carried && field != F::STKNAME && field != F::MONEYTYPE && field != F::MARKET)
          cells << credit::kMissing;
        else if (field == F::STKNAME)
          cells << CTranslator::format(text);
        else if (field == F::MONEYTYPE)
          cells << parseMoneyType(text);
        else if (field == F::MARKET)
          cells << CreditFunc::parseMarket(text);
        else
          cells << text;
      }
      // The rate is computed once cost and last price are both read.
      for (int c = 0; c < columns; ++c) {
        if (m_vecFieldNames[c] != F::PROFITRATE) continue;
        // A missing cost or price gives the missing mark, while a cost near zero gives "0.00"
        // instead of a division by almost nothing.
        if (!cost || !last)
          cells[c] = credit::kMissing;
        else
          cells[c] = zeroCost(*cost) ? QStringLiteral("0.00") : rateText(*last, *cost);
      }
      m_pGridModel->addDeqeue(std::move(cells));
    }
    // Lets sendQueryStockReq pass its check for 1 while pushed prices are still held off.
    m_nStockQueryStatus = 2;
    // With exactly 200 holdings a second page is requested as well; it comes back empty and ends
    // the load in the branch for no rows.
    if (rows == kPageRows && !m_strPostStr.isEmpty()) {
      sendQueryStockReq();
    } else {
      m_nStockQueryStatus = 0;
      emit noMore();
    }
  }
  if (m_pSession) {
    reportRows();
    m_pGridModel->updateGrid();
  }
}

void CQueryAssetStockModel::resetQuery() {
  m_strPostStr.clear();
  if (!m_pGridModel) return;
  m_pGridModel->m_rowCount = 0;
  m_pGridModel->updateGrid();
}

void CQueryAssetStockModel::updateAssetStock() {
  refreshAccountAsset();
  sendQueryStockReq();
}

int CQueryAssetStockModel::getDataSize() const { return m_pGridModel ? m_pGridModel->m_rowCount : 0; }

// Column 0 is the code in both layouts. A row out of range gives an empty string.
QString CQueryAssetStockModel::getStkCodeByIndex(int row) const {
  if (!m_pGridModel || row < 0 || row >= m_pGridModel->m_rowCount) return QString();
  return m_pGridModel->getData(row, 0);
}

// Four columns after the code is the available quantity. This holds in both layouts, because
// setModelForCollatera removes columns further right. The first matching row counts; -1 means not
// held, while an unreadable quantity gives 0.
int CQueryAssetStockModel::queryPositionQty(const QString& code) const {
  const int column = m_vecFieldNames.indexOf(F::STKCODE);
  if (column < 0 || !m_pGridModel) return -1;
  for (int r = 0; r < m_pGridModel->m_rowCount; ++r)
    if (m_pGridModel->getData(r, column) == code) return m_pGridModel->getData(r, column + 4).toInt(nullptr, 10);
  return -1;
}

// Keys new in this loop: with A and B before and B and C now, this gives C and getDelList gives A.
std::vector<std::string> CQueryAssetStockModel::getAddList() const {
  std::vector<std::string> keys;
  for (const std::string& key : m_currentCodes)
    if (!m_previousCodes.count(key)) keys.push_back(key);
  return keys;
}

// While pages are still arriving, stocks not yet received look dropped, so ask after the load has
// ended.
std::vector<std::string> CQueryAssetStockModel::getDelList() const {
  std::vector<std::string> keys;
  for (const std::string& key : m_previousCodes)
    if (!m_currentCodes.count(key)) keys.push_back(key);
  return keys;
}

// Gives the set of the loop before the current one; the current keys move there at the next swap.
std::vector<std::string> CQueryAssetStockModel::getAllSubscribed() const {
  return std::vector<std::string>(m_previousCodes.begin(), m_previousCodes.end());
}

// Reads whole 20-byte records only, and a code of at most 12 bytes: a
// trailing partial record is ignored, a code without a terminating zero
// ends at its field.
void CQueryAssetStockModel::newHqHandle(int busiType, QByteArray data) {
  if (busiType != 1 || m_nStockQueryStatus != 0 || !m_pGridModel) return;
  // 50 bytes hold two records, and the last 10 are ignored.
  const int records = data.size() / kRecordSize;
  int revalued = 0;
  for (int i = 0; i < records; ++i) {
    const char* record = data.constData() + i * kRecordSize;
    qint32 price = 0;
    std::memcpy(&price, record + kPriceOffset, sizeof price);
    // A zero price would wipe out the row's value, and updateRowData needs the account totals to
    // be loaded before it can move them.
    if (price == 0 || m_strStockValue.isEmpty() || m_strFinancingDebt.isEmpty()) continue;
    const char* codeField = record + kCodeOffset;
    const QString code = QString::fromUtf8(codeField, int(qstrnlen(codeField, kCodeSize)));
    int row = -1;
    for (int r = 0; r < m_pGridModel->m_rowCount && row < 0; ++r)
      if (m_pGridModel->getData(r, 0) == code) row = r;
    if (row < 0) continue;
    // Read before the new price overwrites it, as the change is the difference between the two.
    const std::optional<Amount> old = credit::numberOf(m_pGridModel->getData(row, kLast));
    const Amount fresh = *Amount::ofInteger(price).dividedBy(Amount::ofInteger(10000));
    m_pGridModel->setData(row, kLast, credit::amountText(fresh, 6));
    // Without the old price the change is unknown: the values stay.
    if (!old) continue;
    updateRowData(row, fresh - *old);
    ++revalued;
  }
  // How many, never the prices.
  if (revalued > 0) qInfo("positions: %d of %d pushed prices re-valued a row", revalued, records);
}

// Expects the new price in the grid already. The rate is worked out afresh from price and cost,
// while the money figures are moved by quantity times change: 1000 shares and a rise of 0.05 add
// 50 to each.
void CQueryAssetStockModel::updateRowData(int row, const Amount& delta) {
  if (m_nStockQueryStatus != 0 || !m_pGridModel || row < 0 || row >= m_pGridModel->m_rowCount) return;
  ComDataModel& grid = *m_pGridModel;
  const std::optional<Amount> last = credit::numberOf(grid.getData(row, kLast));
  const std::optional<Amount> cost = credit::numberOf(grid.getData(row, kCost));
  const std::optional<Amount> quantity = credit::numberOf(grid.getData(row, kQuantity));
  // With a missing figure or a cost near zero the old rate stays.
  if (last && cost && !zeroCost(*cost)) grid.setData(row, kRate, rateText(*last, *cost));
  // A row without its quantity changes nothing by a price; a figure the
  // answer did not carry stays missing.
  if (!quantity) return;
  const Amount change = quantity->truncated() * delta;
  // A figure that cannot be read passes on as no value, so a change is not mistaken for the whole
  // amount.
  const auto add = [&change](const QString& text, int decimals) {
    const std::optional<Amount> value = credit::numberOf(text);
    return credit::amountText(value ? std::optional<Amount>(*value + change) : std::nullopt, decimals);
  };
  grid.setData(row, kValue, add(grid.getData(row, kValue), 3));
  grid.setData(row, kTotalProfit, add(grid.getData(row, kTotalProfit), 3));
  grid.setData(row, kProfit, add(grid.getData(row, kProfit), 3));
  // The account totals move by the same change as the row, so they keep in step without a new
  // query.
  m_strTotalAsset = add(m_strTotalAsset, 2);
  m_strStockValue = add(m_strStockValue, 2);
  emit assetDataUpdated();
  const qint64 at = now();
  // Cells and totals change with each price, but the grid is redrawn here at most once in 3001 ms.
  // Prices in between show at the next redraw.
  if (m_bNotify && quint64(at) - quint64(m_nLastPublish) >= kPublishGapMs) {
    grid.updateGrid();
    m_nLastPublish = at;
  }
}
