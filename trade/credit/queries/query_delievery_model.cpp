#include "trade/credit/queries/query_delievery_model.h"

#include <QtDebug>

#include <memory>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

enum class Cell { Plain, Time, Money, Price, Name, Commission, Fees };

struct Column {
  const char* spec;
  const char* field;
  Cell cell;
};

const Column kColumns[] = {
    {"交收日期:date", "bizdate", Cell::Plain},         {"委托时间:time", "ordertime", Cell::Time},
    {"交易类别:string", "digestname", Cell::Plain},    {"币种:string", "moneytype", Cell::Money},
    {"股东代码:string", "secuid", Cell::Plain},        {"合同序号:string", "orderid", Cell::Plain},
    {"委托数量:int", "orderqty", Cell::Plain},         {"委托价格:string", "orderprice", Cell::Price},
    {"证券代码:string", "stkcode", Cell::Plain},       {"证券名称:string", "stkname", Cell::Name},
    {"买卖类别:string", "digestname", Cell::Plain},    {"成交时间:time", "matchtime", Cell::Time},
    {"成交数量:int", "matchqty", Cell::Plain},         {"成交价格:string", "matchprice", Cell::Price},
    {"成交金额:double", "matchamt", Cell::Plain},      {"清算金额:double", "fundeffect", Cell::Plain},
    {"印花税:double", "fee_yhs", Cell::Plain},         {"证管费:double", "fee_zgf", Cell::Plain},
    {"经手费:double", "fee_jsf", Cell::Plain},         {"过户费:double", "fee_ghf", Cell::Plain},
    {"结算费:double", "fee_jsf", Cell::Plain},         {"券商净佣金:double", "YJ", Cell::Commission},
    {"规费:double", "GF", Cell::Fees},                 {"资金本次余额:double", "fundbal", Cell::Plain},
    {"股份本次余额:int", "stkbal", Cell::Plain},
};

}  // namespace

CQueryDelieveryModel::CQueryDelieveryModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                           QWidget* parent)
    : CommonDateQueryModel(trade, session, parent), m_publisher(
          [this] {
            if (m_pGridModel) m_pGridModel->updateGrid();
          },
          this) {
  for (const Column& column : kColumns) addHeadName(column.spec, column.field);
  Q_ASSERT(m_vecHeadNames.size() == m_vecFieldNames.size());
  initGridModle();
}

QPair<QString, QString> CQueryDelieveryModel::feeCells(const QString& totalFee, const QString& netCommission) {
  // Without both figures there is nothing to split.
  const std::optional<credit::Amount> total = credit::numberOf(totalFee);
  const std::optional<credit::Amount> net = credit::numberOf(netCommission);
  if (!total || !net) return {credit::kMissing, credit::kMissing};
  if (net->sign() >= 0) return {credit::amountText(net, 2), credit::amountText(*total - *net, 2)};
  return {credit::amountText(total, 2), QStringLiteral("0.00")};
}

void CQueryDelieveryModel::resetQuery() {
  m_strPostStr.clear();
  m_listWorkDates = m_listDates;
  // The rows shown stay until the next publication.
  if (m_pGridModel) m_pGridModel->m_rowCount = 0;
  m_publisher.start();
}

void CQueryDelieveryModel::sendRequest(QString key) { sendPage(key); }

bool CQueryDelieveryModel::sendPage(QString key) {
  if (!m_pTrade || !m_pSession) return false;
  if (m_nQueryStatus == 1) return true;
  if (m_listWorkDates.isEmpty()) {
    // No month to ask for: the emptied list is shown and the caption says
    // why, rather than waiting for an answer that never comes.
    m_publisher.flush();
    endUnasked();
    return true;
  }
  emit dataUpdated(-2, QString());
  if (key.isEmpty()) key = m_strQueryKey;
  const QString chunk = m_listWorkDates.first();
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "411520", 2,
                                                      {{"strdate", chunk.section(QLatin1Char(':'), 0, 0)},
                                                       {"enddate", chunk.section(QLatin1Char(':'), 1, 1)},
                                                       {"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"qryflag", QStringLiteral("1")},
                                                       {"count", QString::number(kPageSize)},
                                                       {"poststr", m_strPostStr},
                                                       {"printflag", QStringLiteral("0")},
                                                       {"bizdate", QString()},
                                                       {"sno", QString()},
                                                       {"stkcode", key}});
  if (!request) {
    m_nQueryStatus = 0;
    return true;
  }
  if (creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                                   &CQueryDelieveryModel::handleResponse))
    qInfo().noquote() << "sendQueryDelieveryReq:411520";
  return true;
}

void CQueryDelieveryModel::handleResponse(const QelmTrade::IResponse* answer) {
  if (!m_pGridModel || !answer) return;
  ++m_nAnswers;
  std::unique_ptr<QelmTrade::IResponse> response(answer->clone());
  if (!response) return;
  if (!response->success()) {
    // The rows so far are shown.
    if (m_publisher.pending()) m_publisher.flush();
    handleRspErr(response.get(), QString());
    return;
  }
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    const auto fees = feeCells(answerText(response.get(), r, "fee_sxf"), answerText(response.get(), r, "fee_jsxf"));
    m_strPostStr = answerText(response.get(), r, "poststr");
    QStringList cells;
    cells.reserve(static_cast<int>(std::size(kColumns)));
    for (const Column& column : kColumns) {
      switch (column.cell) {
        case Cell::Commission: cells << fees.first; break;
        case Cell::Fees: cells << fees.second; break;
        case Cell::Time: cells << CreditFunc::parseTime(answerText(response.get(), r, column.field)); break;
        case Cell::Money: cells << parseMoneyType(answerText(response.get(), r, column.field)); break;
        case Cell::Price: cells << CreditFunc::addZero(answerText(response.get(), r, column.field)); break;
        case Cell::Name: cells << CTranslator::format(answerText(response.get(), r, column.field)); break;
        case Cell::Plain: cells << answerText(response.get(), r, column.field); break;
      }
    }
    m_pGridModel->addDeqeue(std::move(cells));
  }
  bool walking = true;
  if (rows == kPageSize) {
    m_nQueryStatus = 2;
    walking = sendPage(QString());
  } else if (m_listWorkDates.size() < 2) {
    m_nQueryStatus = 0;
  } else {
    m_nQueryStatus = 2;
    m_listWorkDates.removeFirst();
    m_strPostStr.clear();
    walking = sendPage(QString());
  }
  if (!walking) m_nQueryStatus = 0;
  // The count after every answer; the grid when the publisher says so.
  reportRows();
  m_publisher.page(m_nQueryStatus == 0);
}
