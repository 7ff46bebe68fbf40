/*
 * Runs a history query over a date range as a chain of pages. checkAndRequest empties the list and
 * hands the key to the subclass's sendRequest, pageRequest fills in the range and the position
 * reached so far, and handlePage stages the answer, moves the position on and asks for the next
 * page. The position string ties these steps together: while it is empty the next request counts
 * as a first page, so resetQuery clears it before a new query. The range has to be set before a
 * query starts, because requests read it as it stands.
 */
#include "trade/credit/common/common_date_query_model.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimerEvent>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Fixed width with the year first, so comparing two such texts as strings orders them as dates;
// splitDate and reversedRange rely on this.
const QString kDay = QStringLiteral("yyyyMMdd");

}  // namespace

CommonDateQueryModel::CommonDateQueryModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                           QWidget* parent)
    : CommonTradeModel(trade, session, parent) {
  m_nQueryStatus = 0;
}

void CommonDateQueryModel::setQueryDate(QString start, QString end) {
  // Leaving early also keeps the reversed-range box from coming up again for a range already
  // refused.
  if (start == m_strStartDate && end == m_strEndDate) return;
  m_strStartDate = start;
  m_strEndDate = end;
  m_listDates = splitDate(start, end);
}

QStringList CommonDateQueryModel::splitDate(QString start, QString end) {
  const QDate first = QDate::fromString(start, kDay);
  const QDate last = QDate::fromString(end, kDay);
  if (end < start) {
    CZoDialog::information(tr("提示"), reversedRangeText(),
                           QCoreApplication::translate("CZoDialog", "确定"), nullptr);
    return {};
  }
  if (start == end) return {start + QLatin1Char(':') + end};
  // Texts that are no dates give no chunk rather than an endless walk.
  if (!first.isValid() || !last.isValid()) return {};
  QStringList chunks;
  // Each pass takes one calendar month, cut short by the range at both ends: 20240115 to 20240310
  // gives 20240115:20240131, 20240201:20240229 and 20240301:20240310.
  for (QDate cur = first; cur <= last;) {
    // Stepping back from the first of the next month finds the last day whatever the month's
    // length, leap years included.
    QDate monthEnd = QDate(cur.year(), cur.month(), 1).addMonths(1).addDays(-1);
    if (monthEnd >= last) monthEnd = last;
    chunks << cur.toString(kDay) + QLatin1Char(':') + monthEnd.toString(kDay);
    cur = monthEnd.addDays(1);
  }
  return chunks;
}

QString CommonDateQueryModel::reversedRangeText() { return tr("开始日期不能大于结束日期！"); }

void CommonDateQueryModel::endUnasked() {
  m_nQueryStatus = 0;
  // The -3 with a text counts as a failure in the base class, which then empties the grid; the
  // count in the other branch leaves the rows alone.
  if (reversedRange())
    emit dataUpdated(-3, reversedRangeText());
  else
    emit dataUpdated(m_pGridModel ? m_pGridModel->m_rowCount : 0, QString());
}

void CommonDateQueryModel::checkAndRequest(QString key) {
  if (m_nQueryStatus != 0) return;
  // Has to come before the send: a leftover position string would make the request for the new key
  // continue the earlier list.
  resetQuery();
  m_strQueryKey = key;
  sendRequest(key);
}

void CommonDateQueryModel::filterData() {
  if (!m_pGridModel) return;
  // m_rowCount already holds the staged count, so the report is right although the views learn of
  // the rows only in the next step.
  emit dataUpdated(m_pGridModel->m_rowCount, QString());
  m_pGridModel->updateGrid();
}

void CommonDateQueryModel::setFilterStock(const QString& code) {
  if (code.isEmpty())
    m_strFilterStock.clear();
  else
    m_strFilterStock = code;
}

void CommonDateQueryModel::setFilterType(const QString& type) { m_strFilterType = type; }

void CommonDateQueryModel::resetQuery() {
  m_strPostStr.clear();
  if (m_pGridModel) {
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
  // With the toggle off again, the first selectAll on the new list checks its rows instead of
  // clearing them.
  m_bSelectAll = false;
}

void CommonDateQueryModel::selectAll() {
  if (m_vecHeadNames.isEmpty() || !m_vecHeadNames.first().contains(QLatin1String("check"))) return;
  m_bSelectAll = !m_bSelectAll;
  const QString value = m_bSelectAll ? CreditGlobal::CHECK_STATE::ON : CreditGlobal::CHECK_STATE::OFF;
  if (!m_pGridModel) return;
  for (int row = 0; row < m_pGridModel->rowCount(); ++row) {
    const QModelIndex cell = m_pGridModel->index(row, 0);
    // Rows marked HIDE keep that mark, which overwriting with ON or OFF would lose.
    if (m_pGridModel->getData(row, 0) != CreditGlobal::CHECK_STATE::HIDE)
      m_pGridModel->setData(cell, value, Qt::EditRole);
  }
}

void CommonDateQueryModel::addHeadName(QString spec, const char* field) {
  // Both lists grow together, since the same position in each describes one column. Only the
  // field's pointer is kept, so its text must outlive the model, as a string literal does. Columns
  // have to be added before initGridModle, which builds the grid once.
  m_vecHeadNames.append(spec);
  m_vecFieldNames.append(field);
}

void CommonDateQueryModel::handleRspErr(const QelmTrade::IResponse* response, const QString& tag) {
  CommonTradeModel::handleRspErr(response, tag);
}

void CommonDateQueryModel::timerEvent(QTimerEvent* event) {
  if (m_nTimerId != 0 && event->timerId() == m_nTimerId) m_nQueryStatus = 0;
}

CommonTradeModel::Request CommonDateQueryModel::pageRequest(const char* funcid, QString& key, Params own) const {
  if (key.isEmpty()) key = m_strQueryKey;
  Request request;
  request.funcid = funcid;
  request.firstPage = m_strPostStr.isEmpty();
  request.params = {{"qryflag", QStringLiteral("1")},
                    {"count", QString::number(kPageSize)},
                    {"poststr", m_strPostStr},
                    {"strdate", m_strStartDate},
                    {"enddate", m_strEndDate},
                    {"stkcode", key}};
  request.params += own;
  return request;
}

void CommonDateQueryModel::handlePage(const QelmTrade::IResponse* response, const std::function<void()>& next) {
  if (!response || !response->success()) {
    handleRspErr(response, QString());
    return;
  }
  const int rows = stageRows(response);
  // Taken before next() runs, because pageRequest reads it for the following page; an empty answer
  // keeps the last position.
  if (rows > 0) m_strPostStr = lastPostStr(response);
  const bool more = pagedAnswer(rows);
  if (more && next) next();
  filterData();
}
