/*
 * Loads contracts page by page into the grid and a cache, and files extension applications for the
 * ticked ones. sendQuery and handleQueryRsp share m_postStr: each answer moves it on, and the next
 * query continues from there, while resetQuery empties it to start over. Applications go out in
 * one loop, and m_extendsOut counts those still unanswered. finishExtends runs after the loop and
 * after each answer, and releases or keeps the lock once nothing is outstanding.
 */
#include "trade/credit/queries/contract_list_model.h"

#include <QCoreApplication>
#include <QtDebug>

#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/queries/contract_extension.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

const char kSelectionSpec[] = "选择:check";
const char kLifeStatus[] = "lifestatus";
const char kRepaid[] = "1";

QString trList(const char* text) { return QCoreApplication::translate("CContractListModel", text); }

}  // namespace

CContractListModel::CContractListModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                       QWidget* parent, bool withSelection, Family family,
                                       const QVector<Column>& columns)
    : CommonTradeModel(trade, session, parent), m_family(std::move(family)), m_withSelection(withSelection) {
  // Titles, fields and converters are parallel lists, so the selection column needs an entry in
  // each. It comes first, which puts the tick in column 0, where extendSelectedStock looks for it,
  // and moves the other columns up by one.
  if (withSelection) {
    m_vecHeadNames << QString::fromUtf8(kSelectionSpec);
    m_vecFieldNames << CreditGlobal::RTSKeyField::DONOTEXISTED;
    m_convert << Converter();
  }
  for (const Column& column : columns) {
    m_vecHeadNames << QString::fromUtf8(column.spec);
    m_vecFieldNames << column.field;
    m_convert << column.convert;
  }
  initGridModle();
  m_resultBox = std::make_unique<CTradeMessageBox>(trList(m_family.boxTitle));
  m_guard = new CSendGuard(this);
  m_guard->follow(this);
}

CContractListModel::~CContractListModel() = default;

// Compares the text of the names, not their pointers. The result is -1 when no column reads the
// field, and callers pass that on as an index.
int CContractListModel::columnOf(const char* field) const {
  for (int c = 0; c < m_vecFieldNames.size(); ++c)
    if (m_vecFieldNames[c] && qstrcmp(m_vecFieldNames[c], field) == 0) return c;
  return -1;
}

QString CContractListModel::cellOf(const QStringList& cells, const char* field) const {
  // A column of -1 is harmless here, because QStringList::value returns an empty string for an
  // index out of range.
  return cells.value(columnOf(field));
}

void CContractListModel::sendQuery() {
  // Status 1 means a query is out. Stopping here keeps repeated scroll signals from asking for the
  // same page twice.
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  if (m_postStr.isEmpty()) {
    // Rows are written again from the top when the answer comes.
    if (m_pGridModel) m_pGridModel->m_rowCount = 0;
    m_cache.clear();
  }
  Request request;
  request.funcid = m_family.funcid;
  request.params = {{"moneytype", QString()},
                    {"qryflag", QStringLiteral("1")},
                    {"count", QString::number(kPageSize)},
                    {"poststr", m_postStr}};
  request.params += m_family.extraParams;
  // Status 1 and "正在查询..." come before the hand-over, so a refused
  // request leaves the caption querying and the status idle.
  request.cachedAnswer = true;
  if (sendCycle(request, &CContractListModel::handleQueryRsp) >= 1)
    qInfo("sendQueryFundReq:%s", m_family.funcid);
}

QStringList CContractListModel::rowCells(const QelmTrade::IResponse* response, int row) const {
  QStringList cells;
  cells.reserve(m_vecFieldNames.size());
  for (int c = 0; c < m_vecFieldNames.size(); ++c) {
    const char* field = m_vecFieldNames[c];
    if (!field || !*field) {
      // A column without an answer field takes a default chosen by the type part of its title:
      // "选择:check" passes "check".
      cells << getDefaultData(m_vecHeadNames[c].section(QLatin1Char(':'), 1, 1));
      continue;
    }
    const QString text = answerText(response, row, field);
    cells << (m_convert[c] ? m_convert[c](text) : text);
  }
  return cells;
}

void CContractListModel::handleQueryRsp(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !m_pSession || !response) return;
  if (!response->success()) {
    handleRspErr(response, QString());
    // The status leaves 1 on failure as well, or sendQuery would refuse from then on. m_postStr is
    // untouched, so the next attempt asks for the same page.
    m_nQueryStatus = 2;
    return;
  }
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    // Every received row advances the position string, shown or not, so
    // a page that ends in repaid contracts never stops the list.
    m_postStr = answerText(response, r, CreditGlobal::RTSKeyField::POSTSTR);
    if (m_debtOnly && answerText(response, r, kLifeStatus) == QLatin1String(kRepaid)) continue;
    QStringList cells = rowCells(response, r);
    // The entry is made before the cells are moved into the grid model, since cells must not be
    // read after that. An order number received again replaces its earlier entry.
    m_cache[cellOf(cells, CreditGlobal::RTSKeyField::ORDERSNO)] = {
        {QStringLiteral("orderdate"), cellOf(cells, CreditGlobal::RTSKeyField::ORDERDATE)},
        {QStringLiteral("stkname"), cellOf(cells, CreditGlobal::RTSKeyField::STKNAME)},
        {QStringLiteral("repay"), m_family.repay ? m_family.repay(*this, cells) : QString()}};
    m_pGridModel->addDeqeue(std::move(cells));
  }
  publishRows();
  m_nQueryStatus = 2;
}

void CContractListModel::resetQuery() {
  m_postStr.clear();
  if (m_pGridModel) m_pGridModel->m_rowCount = 0;
  // Without this flag the old entries stay readable after a reset, until sendQuery starts the
  // first page and clears them.
  if (m_family.resetEmptiesCache) m_cache.clear();
}

void CContractListModel::extendSelectedStock() {
  // Applications are out, or one timed out and may have been filed.
  if (!m_guard->ready()) return;
  QVector<int> ticked;
  if (m_withSelection && m_pGridModel)
    for (int r = 0; r < m_pGridModel->m_rowCount; ++r)
      if (m_pGridModel->getData(r, 0) == CreditGlobal::CHECK_STATE::ON) ticked << r;
  if (ticked.isEmpty()) {
    CreditFunc::information(trList("展期申请"), trList("请选择需要展期的合约！"));
    return;
  }
  // The box expects its lines before the first request goes: a refused
  // one shows a modal notice, during which earlier answers arrive.
  m_resultBox->SetTotalCounts(ticked.size());
  m_resultBox->show();
  const int sno = columnOf(CreditGlobal::RTSKeyField::SNO);
  const int date = columnOf(m_family.extendDate);
  // The lock is taken before the first request, so a second click during a modal notice stops at
  // the ready() check above.
  m_guard->begin(QLatin1String(credit::kExtendFuncId));
  m_extendsOut = 0;
  m_extendTimedOut = false;
  // An application that could not go gets its line, so the box reaches
  // its total.
  m_sendingExtends = true;
  for (int r : ticked)
    if (!sendExtendReq(m_pGridModel->getData(r, sno), m_pGridModel->getData(r, date)))
      m_resultBox->SetMessages(trList("请求失败!"));
  m_sendingExtends = false;
  // Needed when every request was refused or answered inside the loop, since no later answer would
  // call it.
  finishExtends();
}

bool CContractListModel::sendExtendReq(QString sno, QString date) {
  if (!m_pTrade || !m_pSession) return false;
  QelmTrade::IRequest* request = credit::prepareExtendRequest(m_pSession, sno, date);
  if (!request) return false;
  credit::onAnswer(request, this, &CContractListModel::handleExtendRsp);
  // Counted before the hand-over, which may answer at once.
  ++m_extendsOut;
  if (m_pTrade->RequestAsyn(request) < 1) {
    // No answer will come for a refused request, so its count is taken back; otherwise
    // finishExtends would wait for it forever.
    --m_extendsOut;
    CZoDialog::requestError();
    return false;
  }
  qInfo("sendExtendReq%s", credit::kExtendFuncId);
  return true;
}

// Each answer adds one line to the box, whatever its outcome, matching the total set in
// extendSelectedStock. A timeout is kept apart from a refusal because its result is unknown, and
// one is enough to keep the whole batch locked.
void CContractListModel::handleExtendRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (response->success()) {
    m_resultBox->SetMessages(trList("展期成功,序号为") + credit::lastLogSno(response));
  } else if (CSendGuard::isTimeOut(response)) {
    m_extendTimedOut = true;
    m_resultBox->SetMessages(trList("展期请求超时，结果未知，请刷新后确认"));
  } else {
    m_resultBox->SetMessages(credit::refusalText(trList("展期失败"), response));
  }
  if (m_extendsOut > 0) --m_extendsOut;
  finishExtends();
}

void CContractListModel::finishExtends() {
  // The check on Sending lets the outcome be settled once per batch: a late call finds another
  // state and does nothing.
  if (m_sendingExtends || m_extendsOut > 0 || m_guard->state() != CSendGuard::State::Sending) return;
  if (!m_extendTimedOut) {
    m_guard->done();
    return;
  }
  // Filed or not: the list tells, from the top (the ticks go with it).
  m_guard->timedOut();
  credit::askAgain(m_pTrade, this, [this] {
    // The reset has to come first: with a position string left over, sendQuery would fetch the
    // next page instead of the first.
    resetQuery();
    sendQuery();
  });
}

QMap<QString, QString> CContractListModel::getOrderDataBySNO(QString sno) const {
  auto found = m_cache.find(sno);
  return found == m_cache.end() ? QMap<QString, QString>() : found->second;
}

QStringList CContractListModel::getAllSNO() const {
  QStringList all;
  for (const auto& [sno, entry] : m_cache)
    if (!sno.isEmpty()) all << sno + QLatin1Char(':') + entry.value(QStringLiteral("stkname"));
  return all;
}
