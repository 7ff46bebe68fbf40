// The refresh cycle: what a tick of the request timer asks the server for,
// and how its answers land in the rows. Server domains ask for a window of
// three pages around the visible rows and bring the rows into the server's
// order page by page; user-defined lists are asked for whole and sorted here.
#include <QWidget>

#include <algorithm>
#include <vector>

#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/system_records.h"
#include "quote/grid/grid_cells.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

using gridcells::read;

constexpr int kSnapshot = int(sizeof(CurrStockDataEx));
constexpr int kCalcBlock = 154;
constexpr int kHotDomain = 9012;  // the server's hot list: 20 rows of domain 4004
constexpr int kHotRows = 20;

// A payload field of the first sub-request (behind its 29-byte header).
int16_t payloadField(CQuoteRequest& request, int offset) {
  const char* sub = request.request(0);
  // Without a sub-request the field reads 0, which requestStart then takes for the first row.
  return sub ? read<int16_t>(sub + 29 + offset) : int16_t(0);
}

// The first row a page request asked for: a block page names its block first.
int requestStart(CQuoteRequest& request) {
  return payloadField(request, 0) == 2008 ? payloadField(request, 36) : payloadField(request, 6);
}

// A sort by one of these fields lives only in m_rows: the page is asked for by code, and the
// answer does not reorder rows.
bool localSortField(int field) { return field == kFormulaColumnId || (field >= 352 && field <= 362); }

tagCode codeOf(const tagCodeWithMultiNames& stock) {
  tagCode code{};
  code.setcode = stock.setcode;
  std::copy(std::begin(stock.code), std::end(stock.code), code.code);
  return code;
}

}  // namespace

// The records of one answer, bounded by the bytes it really holds.
struct CReportGrid::Records {
  int type = 0;      // 0 when the records do not fit the answer
  int answered = 0;  // the answer's type all the same
  // Points into the request's answer, so the records last only as long as the request.
  const char* at = nullptr;  // first record
  int count = 0;
  int stride = 0;
  int extra = 0;  // bytes behind each snapshot

  const char* record(int i) const { return at + i * stride; }
  qint64 key(int i) const { return read<qint64>(record(i)); }
  CurrStockDataEx snapshot(int i) const { return read<CurrStockDataEx>(record(i)); }
  QByteArray extraBytes(int i) const { return QByteArray(record(i) + kSnapshot, extra); }
};

// Answer i of `request` as the grid reads it; no records when its counts
// do not fit within the answer (an expired request has an empty body).
CReportGrid::Records CReportGrid::recordsOf(CQuoteRequest& request, int i) {
  Records r;
  const int size = request.answerSize(i);
  const char* answer = request.answer(i);
  // Leaves answered at 0, which response() reports as no answer.
  if (!answer || size < kAnswerHeaderSize)
    return r;
  r.type = r.answered = read<int32_t>(answer + 33);
  const char* body = answer + kAnswerHeaderSize;
  const int length = size - kAnswerHeaderSize;
  // The count is a 16-bit number at this offset in the body; the records start right behind it or,
  // in the types with extra bytes of variable length, behind the 32-bit length as well.
  int countAt = 0;
  switch (r.type) {
    case 1727:
    case 1728:
      r.at = body + 2, r.stride = kSnapshot;
      break;
    case 1724:
    case 1725:
      countAt = 2, r.at = body + 4, r.stride = kSnapshot;
      break;
    case 2008:
    case 2012:
    case 2015:
      if (length < 8 || read<int32_t>(body + 4) < 0)
        return r;
      r.extra = read<int32_t>(body + 4);
      countAt = 2, r.at = body + 8, r.stride = kSnapshot + r.extra;
      break;
    case 1726:
    case 1729:
      countAt = 2, r.at = body + 4, r.stride = kSnapshot + kCalcBlock, r.extra = kCalcBlock;
      break;
    default:
      return r;
  }
  // Counts that run past the body (or an expired request's empty body)
  // make the answer one of no known type: it changes no row.
  const qint64 count = length >= countAt + 2 ? std::max<int16_t>(read<int16_t>(body + countAt), 0) : -1;
  if (count < 0 || (r.at - body) + count * qint64(r.stride) > length)
    r.type = 0;
  else
    r.count = int(count);
  return r;
}

// The cases win over the range at the end: 1504 gives 30, not 504, while 1505 has no case and
// becomes 505. response() maps the domain again to recognise an answer, so asking and checking
// must share this table.
int CReportGrid::MapDomain(int domain) {
  switch (domain) {
    case 1501: return 19;
    case 1502:
    case 1503: return 6;
    case 34:
    case 1504: return 30;
    case 35:
    case 1507: return 31;
    case 36:
    case 1508: return 32;
    case 37:
    case 1509: return 33;
    default: return domain >= 1100 && domain <= 2300 ? domain - 1000 : domain;
  }
}

int CReportGrid::sortField() {
  return m_column.sort >= 0 ? GetColumn(m_column.sort).id : -1;
}

// One page before the first visible row, the visible page and one after, cut at both ends of the
// list. With m_pageRows 20 and first row 50 it is 60 rows from row 30; with first row 5, s is -15
// and count is 60 - 15 = 45 from row 0.
void CReportGrid::requestWindow(int& start, int& count) const {
  const int s = GetFirstVisibleRow() - m_pageRows;
  count = 3 * m_pageRows + std::min(s, 0);
  start = std::max(s, 0);
  if (start + count > m_rows.size())
    count = std::max(0, int(m_rows.size()) - start);
}

void CReportGrid::Request() {
  const int d = m_domain;
  const bool user = IsUserDefined(d);
  // A user-defined list is refreshed even while hidden. The hot list may start empty, as its
  // answer brings the rows.
  if ((!user && !host()->isVisible()) || (m_rows.isEmpty() && d != kHotDomain) || m_pageRows == 0)
    return;
  // A plain tick leaves a load under way alone, so its tries can end.
  const bool ask = m_requestChanged || !m_pageLoad.isLoading();
  m_requestChanged = false;
  if (ask) {
    // The function builds a request from the window and sort in force when it is called. m_sent is
    // cleared first, so it returns null when nothing could be sent; otherwise it hands over the
    // request that response() later checks with owns().
    m_pageLoad.start([this, user]() -> CQuoteRequest* {
      m_sent = nullptr;
      if (user)
        RequestAll();
      else
        sendPage();
      return m_sent;
    });
  }
  // These lists are sorted here, so they are filled and sorted from the data at hand without
  // waiting for the answer.
  if (user) {
    FillAllData();
    Sort();
    FillCurrentPage(false);
  }
}

bool CReportGrid::sendPage() {
  CQuoteComm* comm = communicator();
  if (!comm)
    return false;
  const int d = m_domain;
  const short n = short(m_exFields.size());
  CQuoteRequest* request = nullptr;
  if (d == kHotDomain) {
    request = n ? comm->GetMultiQuoteEx(4004, 198, 0, kHotRows, 1, n, m_exFields.constData())
                : comm->GetMultiQuote(4004, 198, 0, kHotRows, 1);
  } else {
    const short field = short(sortField());
    const short order = m_column.sort < 0 ? 0 : m_column.ascend ? 1 : 2;
    int start = 0, count = 0;
    requestWindow(start, count);
    if (d == -1) {
      request = comm->GetBlockMemberQuoteEx(m_blockCode.code, field, short(start), short(count), order,
                                            n, m_exFields.constData());
    } else if (localSortField(field)) {
      // The order exists only in m_rows, so the window's stocks are named one by one instead of by
      // start and sort field.
      std::vector<tagCode> codes;
      for (int row = start; row < start + count; ++row)
        codes.push_back(codeOf(m_rows[row]));
      request = comm->GetMultiQuote(short(codes.size()), codes.data());
    } else {
      const short mapped = short(MapDomain(d));
      request = n ? comm->GetMultiQuoteEx(mapped, field, short(start), short(count), order, n,
                                          m_exFields.constData())
                  : comm->GetMultiQuote(mapped, field, short(start), short(count), order);
    }
  }
  return send(request);
}

bool CReportGrid::send(CQuoteRequest* request) {
  CQuoteComm* comm = communicator();
  if (!request || !comm)
    return false;
  // Connected before sending, so that an early answer is not missed.
  connect(request, &CQuoteRequest::response, this, &CReportGrid::response);
  if (comm->SendRequest(request)) {
    m_sent = request;
    return true;
  }
  delete request;  // refused: still ours
  return false;
}

bool CReportGrid::RequestAll() {
  if (m_rows.isEmpty())
    return true;
  CQuoteComm* comm = communicator();
  if (!comm)
    return false;
  std::vector<tagCode> codes;
  codes.reserve(size_t(m_rows.size()));
  for (const tagCodeWithMultiNames& stock : qAsConst(m_rows))
    codes.push_back(codeOf(stock));
  // The request counts codes in a short, hence the limit.
  const short n = short(std::min<size_t>(codes.size(), 32767));
  return send(m_exFields.isEmpty() ? comm->GetMultiQuote(n, codes.data())
                                   : comm->GetMultiQuoteWithCalcData(n, codes.data()));
}

// Passes an answer to the routine for the current sort and domain, then settles the load it
// belongs to. The order of the tests matters: a local sort goes first, since the answer must then
// not reorder the rows, and the hot list is taken before the test for user-defined lists.
void CReportGrid::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  const Records page = recordsOf(*request, 0);
  if (localSortField(sortField())) {
    // answered is enough here: applyLocalPage takes the quotes from the communicator, not from the
    // records.
    if (page.answered != 1728 && page.answered != 1724)
      return;
    applyLocalPage();
  } else if (m_domain == kHotDomain) {
    applyHotList(page);
  } else if (IsUserDefined(m_domain)) {
    applyCalcBlocks(*request);
  } else if (page.type == 2008 || page.type == 2012 || page.type == 2015) {
    applyServerPage(page, requestStart(*request), false);
  } else if (page.type == 1727 || page.type == 1725) {
    // A request that names another domain was made for a different list, and its rows do not
    // belong here. For domain 1504 the field must be 30.
    if (page.type == 1727 && payloadField(*request, 2) != MapDomain(m_domain))
      return;
    applyServerPage(page, requestStart(*request), true);
  }
  // A late answer to an earlier request may still fill rows, but only the load's own request ends
  // it.
  if (m_pageLoad.owns(request)) {
    if (usable(*request, page))
      m_pageLoad.succeeded();
    else
      m_pageLoad.failed(page.answered == 0 ? "no answer" : "records do not fit the answer");
  }
  // Asks for the repaint too, whether or not a row is selected.
  selectFirstRow();
}

bool CReportGrid::usable(CQuoteRequest& request, const Records& page) {
  const auto extended = [](int type) { return type == 2008 || type == 2012 || type == 2015; };
  if (localSortField(sortField()))
    return page.type == 1728 || page.type == 1724;
  if (IsUserDefined(m_domain) && m_domain != kHotDomain) {
    // The answer may come in several parts; one unusable part fails the whole load.
    for (int i = 0; i < request.requestCount(); ++i) {
      const int type = recordsOf(request, i).type;
      if (type != 1728 && type != 1724 && type != 1729 && type != 1726)
        return false;
    }
    return request.requestCount() > 0;
  }
  return extended(page.type) || page.type == 1727 || page.type == 1725;
}

// Refills the rows around the page where they stand, keeping their order.
void CReportGrid::applyLocalPage() {
  CQuoteComm* comm = communicator();
  const int start = std::max(0, GetFirstVisibleRow() - m_pageRows);
  const int end = std::min(int(m_rows.size()), start + 3 * m_pageRows);
  std::vector<calc_item> work;
  for (int row = start; row < end; ++row) {
    const tagCodeWithMultiNames& stock = m_rows[row];
    RowData_t& data = m_rowData[stock.nkey];
    // A copy, so takeQuote gets the new quote beside the old one still in data.
    CurrStockDataEx quote = data.quote;
    if (comm && comm->GetCurrStockDataEx(stock.nkey, quote))
      takeQuote(stock.nkey, data, quote, work);
    CalcRawExField(stock, data);
    FillOneRow(stock, row, data);
  }
  // Formula work is collected over all the rows and queued once, after they are filled.
  queueFormulaWork(work);
}

void CReportGrid::applyHotList(const Records& page) {
  const bool extended = page.type == 2008 || page.type == 2012 || page.type == 2015;
  if (!extended && page.type != 1727 && page.type != 1725)
    return;
  CQuoteComm* comm = communicator();
  const int n = std::min(page.count, kHotRows);
  // The answer decides which rows there are; an empty one empties the list.
  m_rows.resize(n);
  std::vector<calc_item> work;
  for (int i = 0; i < n; ++i) {
    tagCodeWithMultiNames stock = context().invalidStock();
    const qint64 key = page.key(i);
    // A stock the communicator does not know still gets its key, so that its row leads to the
    // right record in m_rowData.
    if (!comm || !comm->GetStock(key, stock))
      stock.nkey = key;
    m_rows[i] = stock;
    RowData_t& data = m_rowData[key];
    if (extended)
      FillRawExField(data, page.extraBytes(i));
    takeQuote(key, data, page.snapshot(i), work);
    FillOneRow(stock, i, data);
  }
  queueFormulaWork(work);
}

void CReportGrid::applyCalcBlocks(CQuoteRequest& request) {
  for (int i = 0; i < request.requestCount(); ++i) {
    const Records part = recordsOf(request, i);
    if (part.type != 1729 && part.type != 1726)
      continue;
    for (int e = 0; e < part.count; ++e) {
      // find, unlike operator[], adds no record for a stock that has none, such as one gone from
      // the list meanwhile.
      auto found = m_rowData.find(part.key(e));
      if (found != m_rowData.end())
        std::memcpy(found->calcData, part.record(e) + kSnapshot, kCalcBlock);
    }
  }
  // Cells and order may depend on the blocks, so both are renewed once the last part is copied.
  FillAllData();
  Sort();
  FillCurrentPage(false);
}

// Brings the rows into the server's order by swaps, so that no stock is lost or doubled. With rows
// A B C D and an answer C, A from row 0, C changes places with A (C B A D), then A with B (C A B
// D).
void CReportGrid::applyServerPage(const Records& page, int start, bool plain) {
  std::vector<calc_item> work;
  for (int e = 0; e < page.count && start + e < m_rows.size(); ++e) {
    const qint64 key = page.key(e);
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [key](const tagCodeWithMultiNames& s) { return s.nkey == key; });
    if (found == m_rows.end()) {
      if (plain)
        warnMissing(e, key);
      continue;
    }
    RowData_t& data = m_rowData[key];
    if (!plain)
      FillRawExField(data, page.extraBytes(e));
    takeQuote(key, data, page.snapshot(e), work);
    // The row is filled for its new position before the swap, because afterwards found refers to
    // the other stock.
    FillOneRow(*found, start + e, data);
    std::swap(*found, m_rows[start + e]);
  }
  queueFormulaWork(work);
}

void CReportGrid::warnMissing(int index, qint64 key) {
  tagCodeWithMultiNames stock = context().invalidStock();
  if (CQuoteComm* comm = communicator())
    comm->GetStock(key, stock);
  // qstrnlen stops at the array's end, so a code or name that fills it needs no terminating zero.
  const QByteArray code(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
  const QByteArray name(stock.name, int(qstrnlen(stock.name, sizeof stock.name)));
  qWarning("CReportGrid::response(),i=%d,key=%lld,code=%s,name=%s,miss", index, key,
           code.constData(), name.constData());
}

void CReportGrid::selectFirstRow() {
  // The flag waits until there are rows, and is cleared before the notification so that a call
  // back into here does not select again.
  if (m_selectFirstRow && !m_rows.isEmpty()) {
    m_selectFirstRow = false;
    m_curRow = 0;
    notifyCurrentSelectRowChanged(false);
  }
  host()->update();
}

}  // namespace Orvex
