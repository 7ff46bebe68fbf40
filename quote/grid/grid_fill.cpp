// Row data from the communicator's caches: code-list values, base data and
// extended records of every row, the cells of the visible page, and the
// reloads after a watch-list change or a completed start-up.
#include <QWidget>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/grid/report_grid.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

void CReportGrid::FillAllData() {
  CQuoteComm* comm = communicator();
  for (const tagCodeWithMultiNames& stock : qAsConst(m_rows)) {
    RowData_t& data = m_rowData[stock.nkey];
    StkInfo info{};
    if (comm && comm->GetStockCode(stock, info)) {
      data.precision = info.precise;
      data.handSize = info.unit;
      data.volumeBase = info.volBase;
    }
    if (comm) {
      comm->GetBaseInfo(stock, data.baseInfo);
      comm->GetCDP(stock, data.cdp);
    }
    CalcRawExField(stock, data);
  }
}

void CReportGrid::FillCurrentPage(bool full) {
  CQuoteComm* comm = communicator();
  const int first = GetFirstVisibleRow();
  const int end = std::min(int(m_rows.size()), first + m_pageRows);
  std::vector<calc_item> work;
  for (int row = first; row < end; ++row) {
    const tagCodeWithMultiNames& stock = m_rows[row];
    RowData_t& data = m_rowData[stock.nkey];
    if (!full) {
      CurrStockDataEx quote{};
      if (!comm || !comm->GetCurrStockDataEx(stock.nkey, quote) || IsSameQuote(data.quote, quote, true)) {
        fillFormulaCells(row, row + 1);
        continue;
      }
      takeQuote(stock.nkey, data, quote, work);
    }
    FillOneRow(stock, row, data);
  }
  queueFormulaWork(work);
}

void CReportGrid::FillOneRow(const tagCodeWithMultiNames& stock, int row, RowData_t& data) {
  for (int column = 0; column < GetTotalColumn(); ++column)
    data.cells.insert(cellKey(column), FillCellData(stock, row, data, column));
}

void CReportGrid::zxgChanged(int block, QVector<int64_t> keys) {
  if (block == m_domain) {
    SetDomain(block);
    return;
  }
  if (block != 9002)
    return;
  for (int row = 0; row < m_rows.size(); ++row) {
    const tagCodeWithMultiNames& stock = m_rows[row];
    if (keys.contains(stock.nkey))
      FillOneRow(stock, row, m_rowData[stock.nkey]);
  }
  host()->update();
}

void CReportGrid::onMarketInit() {
  if (!IsUserDefined(m_domain))
    SetDomain(m_domain);
  m_rowData.clear();
  FillAllData();
  FillCurrentPage(true);
}

}  // namespace Orvex
