// The request cycle every credit model follows.
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/zo_dialog.h"

// Gives null while m_nQueryStatus is 1, so a second query cannot start over one still waiting. The
// status is only read here; handOver changes it once the request goes out.
QelmTrade::IRequest* CommonTradeModel::beginRequest(const Request& request) {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1 || !request.funcid) return nullptr;
  if (request.firstPage && m_pGridModel) {
    // This runs before PrepareRequest, so a first page empties the count even when nothing can be
    // prepared. Later pages leave it alone.
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
  QelmTrade::IRequest* prepared = m_pSession->PrepareRequest(request.funcid, 2);
  if (!prepared) return nullptr;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  // Without user info both account fields are still set, as empty texts.
  prepared->SetParam(CreditGlobal::RTSKeyField::CUSTID, info ? info->custid.c_str() : "", false);
  prepared->SetParam(CreditGlobal::RTSKeyField::FUNDID, info ? info->credit_fundid.c_str() : "", false);
  // The UTF-8 bytes live only until the SetParam statement ends, so the pointer holds for that
  // call alone.
  for (const auto& param : request.params)
    prepared->SetParam(param.first.constData(), param.second.toUtf8().constData(), false);
  return prepared;
}

// Returns the trader's serial; a value below 1 is a refusal, which puts the status back to 0. The
// -2 sent out is the count CCreditCaption::setQueryCounts shows as querying.
int CommonTradeModel::handOver(QelmTrade::IRequest* prepared, const Request& request) {
  // A cached answer is handled during RequestAsyn: the status it sets
  // must not be overwritten afterwards.
  if (request.cachedAnswer) {
    m_nQueryStatus = 1;
    emit dataUpdated(-2, QString());
  }
  // The request belongs to the trader from here on.
  const int serial = m_pTrade->RequestAsyn(prepared);
  if (serial < 1) {
    m_nQueryStatus = 0;
    reportRefusal();
    return serial;
  }
  // An ordinary request is marked as waiting only after it was accepted, so a refused one never
  // reports -2.
  if (!request.cachedAnswer) {
    m_nQueryStatus = 1;
    emit dataUpdated(-2, QString());
  }
  qInfo("Request: funcid %s sent", request.funcid);
  return serial;
}

// A null answer, an empty field name and a field that comes back null all give a null QString.
QString CommonTradeModel::answerText(const QelmTrade::IResponse* response, int row, const char* field) {
  if (!response || !field || !*field) return QString();
  const char* text = response->GetArrayStringField(row, field, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

// Grows the list on demand: column 3 on an empty list makes four slots, and stageRows tests each
// slot before calling it.
void CommonTradeModel::setConverter(int column, Converter converter) {
  if (column < 0) return;
  if (m_converters.size() <= column) m_converters.resize(column + 1);
  m_converters[column] = std::move(converter);
}

// Queues the rows without refreshing the grid; publishRows does that. The result counts the rows
// from firstRow on: an answer of 51 rows with firstRow 1 gives 50.
int CommonTradeModel::stageRows(const QelmTrade::IResponse* response, int firstRow) {
  if (!response || !m_pGridModel) return 0;
  const int rows = response->GetArraySize();
  const int columns = m_vecFieldNames.size();
  // Worked out once per answer, from the part of the head name after its first ":"; "a:b" gives
  // getDefaultData("b"). Columns beyond the head names get an empty text.
  QVector<QString> defaults(columns);
  for (int c = 0; c < columns && c < m_vecHeadNames.size(); ++c)
    defaults[c] = getDefaultData(m_vecHeadNames[c].section(QLatin1Char(':'), 1, 1));
  for (int r = firstRow; r < rows; ++r) {
    QStringList cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      const char* field = m_vecFieldNames[c];
      if (!field || !*field) {
        cells << defaults[c];
        continue;
      }
      // A field the row does not carry as a text has no value to convert.
      const std::optional<QString> text = credit::answerField(response, r, field);
      if (!text)
        cells << credit::kMissing;
      else
        cells << (c < m_converters.size() && m_converters[c] ? m_converters[c](*text) : *text);
    }
    m_pGridModel->addDeqeue(std::move(cells));
  }
  return rows > firstRow ? rows - firstRow : 0;
}

// Stays silent while m_failure is set, so no count follows a failure.
void CommonTradeModel::reportRows() {
  if (!m_failure) emit dataUpdated(m_pGridModel ? m_pGridModel->m_rowCount : 0, QString());
}

void CommonTradeModel::publishRows() {
  if (!m_pGridModel) return;
  reportRows();
  m_pGridModel->updateGrid();
}

// A full page means more may follow, so a total that is an exact multiple of kPageSize ends only
// with a further, empty answer.
bool CommonTradeModel::pagedAnswer(int rows) {
  if (rows >= kPageSize) {
    m_nQueryStatus = 2;
    return true;
  }
  m_nQueryStatus = 0;
  emit noMore();
  return false;
}

QString CommonTradeModel::lastPostStr(const QelmTrade::IResponse* response) {
  const int rows = response ? response->GetArraySize() : 0;
  return rows > 0 ? answerText(response, rows - 1, CreditGlobal::RTSKeyField::POSTSTR) : QString();
}
