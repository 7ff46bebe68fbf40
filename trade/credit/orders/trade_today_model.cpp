/*
 * Fetches today's fills page by page and turns each answer row into the texts of one grid row. The
 * constructor fills two parallel lists, headings and field names, and rowCells walks the second to
 * build a row in column order. A request carries the stored position string, and the handler moves
 * that string on with each row, so the next request continues after the last row received.
 * Forgetting the string first makes the next request a first page, whose answer replaces the rows
 * instead of extending them. Status 1 keeps a second request from going out until the handler has
 * run.
 */
#include "trade/credit/orders/trade_today_model.h"

#include <QColor>
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/shell/translator.h"

namespace {

namespace F = CreditGlobal::RTSKeyField;

// One grid column: the heading with its value type after a colon, and the answer field its cells
// are read from.
struct Column {
  const char* spec;
  const char* field;
};

}  // namespace

CTradeTodayModel::CTradeTodayModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                                   bool embedded)
    : CommonTradeModel(trade, session, parent), m_embedded(embedded) {
  // The order is part of the logic: rowCells and the colouring address the direction as column 1,
  // and of the two MATCHTYPE entries the first becomes the type, the second the status.
  const Column columns[] = {{"流水号:string", F::ORDERSNO},
                            {"方向:string", embedded ? F::BSFLAG2 : F::CREDITDIGESTID},
                            {"证券代码:string", F::STKCODE},
                            {"证券名称:string", F::STKNAME},
                            {"成交类型:string", F::MATCHTYPE},
                            {"成交状态:string", F::MATCHTYPE},
                            {"成交数量:int", F::MATCHQTY},
                            {"成交价格:double", F::MATCHPRICE},
                            {"成交金额:double", F::MATCHAMT},
                            {"成交时间:time", F::MATCHTIME},
                            {"股东代码:string", F::SECUID},
                            {"委托数量:int", F::ORDERQTY},
                            {"委托价格:double", F::ORDERPRICE}};
  for (const Column& column : columns) {
    m_vecHeadNames << QString::fromUtf8(column.spec);
    m_vecFieldNames << column.field;
  }
  // Comes after the loop so that both lists are complete when the grid is made.
  initGridModle();
  if (m_pGridModel)
    m_pGridModel->setColorBase(1, QColor("#FF2A48"), QColor("#FF2A48"), QColor("#4A90E2"), true, nullptr);
}

CTradeTodayModel::~CTradeTodayModel() = default;

void CTradeTodayModel::resetQuery() { m_poststr.clear(); }

void CTradeTodayModel::sendQueryTradeReq() {
  // With one request out at a time, the position string and the first-page mark belong to that
  // request alone.
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  const QString bank = m_embedded && info ? QString::fromStdString(info->credit_bankcode) : QString();
  const char* funcid = CreditGlobal::RTSFuncID::QueryTradeToday;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, funcid,
                                                      {{F::CUSTID, creditquery::custId(m_pSession)},
                                                       {F::FUNDID, creditquery::creditFundId(m_pSession)},
                                                       {"qryflag", QStringLiteral("1")},
                                                       {"count", QString::number(kPageSize)},
                                                       {F::POSTSTR, m_poststr},
                                                       {"market", QString()},
                                                       {"secuid", QString()},
                                                       {"stkcode", QString()},
                                                       {"ordersno", QString()},
                                                       {"bankcode", bank}});
  // The status has not been touched yet, so a later call can try again.
  if (!request) return;
  // A first page overwrites the shown rows from the top once it is
  // answered; until then, and after a failed answer, they stay.
  m_firstPageOut = m_poststr.isEmpty();
  // The first-page mark is set before this call because the answer may be handled during it, and
  // the handler reads the mark.
  if (creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_answers,
                                   &CTradeTodayModel::handleQueryTradeRsp))
    qInfo("sendQueryFundReq:%s", funcid);
}

QStringList CTradeTodayModel::rowCells(const QelmTrade::IResponse* response, int row) const {
  QStringList cells;
  cells.reserve(m_vecFieldNames.size());
  // Turns true at the first "matchtype" column, so that the next one is read as the status.
  bool typeSeen = false;
  for (int c = 0; c < m_vecFieldNames.size(); ++c) {
    const char* field = m_vecFieldNames[c];
    QString value = answerText(response, row, field);
    if (c == 1) {
      if (m_embedded) {
        value = parseBSFlag(value);
      } else {
        // Only the first character of the digest is looked up, and the test for empty keeps at(0)
        // from reading an empty array.
        const QByteArray code = value.toLatin1();
        value = code.isEmpty() ? QString() : parseTradeDigest(code.at(0));
        // A digest that is missing or has no text falls back to the flag: with "02" in the
        // fixture's file the cell reads 卖出.
        if (value.isEmpty()) value = parseBSFlag(answerText(response, row, F::BSFLAG2));
      }
    } else if (qstrcmp(field, F::MATCHTYPE) == 0) {
      value = typeSeen ? parseMatchStatus(value) : parseMatchType(value);
      typeSeen = true;
    } else if (qstrcmp(field, F::STKNAME) == 0) {
      value = CTranslator::format(value);
    } else if (qstrcmp(field, F::MATCHTIME) == 0) {
      // The fixture's "9301512", with no leading zero, is the time 09:30:15.12.
      value = CreditFunc::parseTime(value);
    }
    cells << value;
  }
  return cells;
}

void CTradeTodayModel::handleQueryTradeRsp(const QelmTrade::IResponse* response) {
  // Counter and status change before any return, so a null or failed answer also ends the wait and
  // does not block later requests.
  ++m_answers;
  m_nQueryStatus = 2;
  if (!response || !m_pGridModel) return;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  // Without a session (the page was cleared meanwhile) the answer is
  // dropped: staged rows would reach the views unannounced.
  if (!m_pSession) return;
  // Only a first page rewinds the count; if it brings no rows, the grid ends up empty.
  if (m_firstPageOut) m_pGridModel->m_rowCount = 0;
  m_firstPageOut = false;
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    // The last row's string is the one that stays, "T0199" after fills 0 to 199. An answer without
    // rows leaves the old one, so the same position is asked again.
    m_poststr = answerText(response, r, F::POSTSTR);
    m_pGridModel->addDeqeue(rowCells(response, r));
  }
  // Called once after all rows are staged, and also for an empty page, so the views learn that the
  // answer came.
  publishRows();
}
