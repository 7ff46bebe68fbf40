// The row menu's actions: opening the stock, its F10 page, the block
// dialogs (opened by class name) and the watch list.
#include <QDialog>
#include <QJsonObject>
#include <QMessageBox>

#include <algorithm>

#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/block_changes.h"

namespace Orvex {

namespace {

// The watch list's domain number, as m_domain holds it and DeleteZXG takes it.
constexpr int kWatchList = 9002;
constexpr int kAllMarkets = -1;  // the watch list as AddZXG and IsInZXG name it

QVector<long long> keysOf(const QVector<tagCodeWithMultiNames>& stocks) {
  QVector<long long> keys;
  for (const tagCodeWithMultiNames& stock : stocks)
    keys.append(stock.nkey);
  return keys;
}

}  // namespace

void CReportGrid::OnRightOpen() { openRow(m_curRow); }

void CReportGrid::OnF10() {
  if (m_curRow < 0 || m_curRow >= m_rows.size())
    return;
  context().visitStock(m_rows[m_curRow]);
  sendSwitchView(QJsonObject{{QStringLiteral("type"), 6}});
}

void CReportGrid::OnInBlock() {
  if (m_curRow < 0 || m_curRow >= m_rows.size())
    return;
  CDialogOpener opener("Orvex::CInBlockDlg");
  if (opener.exec({{QStringLiteral("stock"), QVariant::fromValue(m_rows[m_curRow])}}, host()) !=
      QDialog::Accepted)
    return;
  // The flag tells a missing or non-numeric result from a real 0, which is accepted as a domain.
  bool ok = false;
  const int domain = opener.result("selectedBlock").toInt(&ok);
  if (ok && domain >= 0)
    OnSwitchContentAction(domain);
}

// Multi-selection mode wins over the current row even when nothing is selected in it; the result
// is then empty and callers do nothing.
QVector<tagCodeWithMultiNames> CReportGrid::targetStocks() const {
  if (m_multiSelect)
    return m_multiSel;
  if (m_curRow >= 0 && m_curRow < m_rows.size())
    return {m_rows[m_curRow]};
  return {};
}

void CReportGrid::OnRightAddBlock() {
  const QVector<tagCodeWithMultiNames> stocks = targetStocks();
  if (stocks.isEmpty())
    return;
  CDialogOpener opener("Orvex::CGetBlockDlg");
  opener.exec({{QStringLiteral("stocks"), QVariant::fromValue(stocks)}}, host());
}

void CReportGrid::OnDelFromCurBlock() {
  CQuoteComm* comm = communicator();
  if (!comm || !IsUserDefined(m_domain))
    return;
  QVector<tagCodeWithMultiNames> stocks;
  if (m_multiSelect) {
    // The mode ends before the deletion is tried, so it stays off when DeleteZXG refuses.
    m_multiSelect = false;
    stocks = m_multiSel;
  } else if (m_curRow >= 0 && m_curRow < m_rows.size()) {
    stocks = {m_rows[m_curRow]};
  }
  // Rows are dropped only after the deletion has succeeded; otherwise the grid would hide stocks
  // that are still in the block.
  if (stocks.isEmpty() || !comm->DeleteZXG(keysOf(stocks), m_domain))
    return;
  for (const tagCodeWithMultiNames& stock : stocks) {
    // Drops each row with this key, and the cached row data with it, so that both containers stay
    // in step.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&](const tagCodeWithMultiNames& s) { return s.nkey == stock.nkey; }),
                 m_rows.end());
    m_rowData.remove(stock.nkey);
  }
  // The rows have moved up. Deleting the last of five leaves index 4 with only four rows, so it is
  // reset to -1; an index still in range is kept and may now name another stock.
  if (m_curRow >= m_rows.size())
    m_curRow = -1;
  refreshVScrollBar();
  host()->update();
}

// A domain of -1 means that the grid shows the block named by m_blockCode. Setting it again loads
// the content anew after a dialog has changed it.
void CReportGrid::showDomainAgain() {
  if (m_domain == -1)
    SetDomain(m_blockCode);
  else
    SetDomain(m_domain);
}

void CReportGrid::OnDelFromBlock() {
  if (m_curRow < 0 || m_curRow >= m_rows.size())
    return;
  CDialogOpener opener("Orvex::CBlockGPDel");
  if (opener.exec({{QStringLiteral("stock"), QVariant::fromValue(m_rows[m_curRow])}}, host()) ==
      QDialog::Accepted)
    showDomainAgain();
}

void CReportGrid::OnAddBlockBatch() {
  const int answer = CMessageBox::question(
      host(), QMessageBox::Question,
      tr("选择批量操作方式：\n 选择【是】操作本报表中的所有品种 \n 选择【否】仅操作本屏品种"));
  QVector<tagCodeWithMultiNames> stocks;
  if (answer == QMessageBox::Yes) {
    stocks = m_rows;
  } else if (answer == QMessageBox::No) {
    const int first = GetFirstVisibleRow();
    // Clamped to the rows that exist: with 105 rows, pages of 20 and the first visible row at 100,
    // 5 are taken. The lower bound of 0 matters because mid takes a length of -1 as everything up
    // to the end.
    stocks = m_rows.mid(first, std::max(0, std::min(m_pageRows, GetTotalRow() - first)));
  } else {
    // Any other answer, such as closing the question, cancels.
    return;
  }
  CDialogOpener opener("Orvex::CBatchDlg");
  opener.exec({{QStringLiteral("stocks"), QVariant::fromValue(stocks)},
               {QStringLiteral("source"), 0},
               {QStringLiteral("domain"), m_domain}},
              host());
  // Looks at the reported change and not at how the dialog was closed, so the grid also reloads if
  // the dialog was dismissed after changing something.
  if (opener.result("changed").toBool())
    showDomainAgain();
}

void CReportGrid::OnRightAddZxg() {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  const QVector<tagCodeWithMultiNames> stocks =
      m_multiSelect ? m_multiSel : QVector<tagCodeWithMultiNames>{stock_};
  for (const tagCodeWithMultiNames& stock : stocks) {
    // Skips the placeholder for no stock and stocks already in the list, so nothing is added
    // twice.
    if (stock.nkey != context().invalidStock().nkey && !comm->IsInZXG(stock.nkey, kAllMarkets))
      addStocksToBlock(comm, &stock, 1, kAllMarkets, host());
  }
  host()->update();
}

void CReportGrid::OnDelFromZxg() {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  QVector<long long> keys;
  // Collects only the stocks that are in the watch list, then removes them with a single call. The
  // grid's rows stay as they are and are just repainted.
  for (const tagCodeWithMultiNames& stock : targetStocks()) {
    if (comm->IsInZXG(stock.nkey, kAllMarkets))
      keys.append(stock.nkey);
  }
  if (!keys.isEmpty())
    comm->DeleteZXG(keys, kWatchList);
  host()->update();
}

// For a single stock, type 1 adds, 0 removes and 2 toggles. The type is ignored in two cases: a
// grid showing the watch list always removes, and a multi-selection is removed there and added
// from any other domain.
void CReportGrid::DealZxg(int type) {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  const auto dropRows = [this](const QVector<long long>& keys) {
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&](const tagCodeWithMultiNames& s) { return keys.contains(s.nkey); }),
                 m_rows.end());
    for (long long key : keys)
      m_rowData.remove(key);
  };
  if (m_multiSelect) {
    if (m_multiSel.isEmpty())
      return;
    if (m_domain == kWatchList) {
      dropRows(keysOf(m_multiSel));
      comm->DeleteZXG(keysOf(m_multiSel), kWatchList);
    } else {
      addStocksToBlock(comm, m_multiSel.constData(), m_multiSel.size(), kAllMarkets, host());
    }
  } else if (HasSelectCode()) {
    // Read once before any change. With type 2 and a stock already in the list, the adding branch
    // is passed over and the last one removes it.
    const bool in = comm->IsInZXG(stock_.nkey, kAllMarkets);
    if (m_domain == kWatchList) {
      dropRows({stock_.nkey});
      comm->DeleteZXG(stock_.nkey, kWatchList);
      // Comes last because both calls above still need the key of the selected stock.
      clearCurrentSelectRow();
    } else if (type == 1 || (type == 2 && !in)) {
      if (!in)
        addStocksToBlock(comm, &stock_, 1, kAllMarkets, host());
    } else if (type == 0 || type == 2) {
      if (in)
        comm->DeleteZXG(stock_.nkey, kWatchList);
    }
  }
  host()->update();
}

}  // namespace Orvex
