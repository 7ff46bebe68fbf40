// Formula columns: adding them, queuing their cells, the workers that
// compute each cell in a kernel of its own, and dropping results.
#include <QDebug>
#include <QPainter>
#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "formula/compiler/formula_records.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"
#include "formula/compiler/selfface.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// A kernel of one formula, deleted with the scope.
class Kernel {
 public:
  explicit Kernel(const SelfIndex& formula) : kernel_(NewCalcKernel()) {
    loaded_ = kernel_ && kernel_->ChangeFormular(formula.nset, formula.code);
  }
  ~Kernel() { DelCalcKernel(kernel_); }
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;
  ICalcKernel* operator->() const { return kernel_; }
  bool loaded() const { return loaded_; }
  int outputs() const {
    int n = 0;
    return loaded_ && kernel_->GetOutPut(n) ? std::max(n, 0) : 0;
  }

 private:
  ICalcKernel* kernel_;
  bool loaded_ = false;
};

template <class T>
T bytesAs(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The value an output line shows for the latest bar; false without one.
bool latestValue(const OutVarInfo& out, int bars, double& value) {
  const double* series = nullptr;
  if (out.cType == '0') {
    value = bytesAs<double>(out.pData);  // a number, 0 included
    return true;
  }
  if (out.cType == '2') {
    series = bytesAs<const double*>(out.pData);
  } else if (out.cType == 'E' && out.szOutTypes[0] == '2') {
    series = static_cast<const double*>(out.pValues[0]);
  } else if (out.cType == 'E' && out.szOutTypes[0] == '0') {
    if (!out.pValues[0])
      return false;
    value = *static_cast<const double*>(out.pValues[0]);
    return true;
  } else {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;  // a kind without a number
  }
  if (!series || bars < 1)
    return false;
  value = series[bars - 1];
  return true;
}

}  // namespace

GridSettings& gridSettings() {
  static GridSettings settings;
  return settings;
}

short CReportGrid::cellKey(int column) {
  const int field = GetColumn(column).id;
  return short(field == kFormulaColumnId ? -2 - column : field);
}

SelfIndex* CReportGrid::formulaOf(const GridColumnItem& item) {
  ISelfFace* formulas = context().SelfFace();
  if (!formulas || item.id != kFormulaColumnId)
    return nullptr;
  const QByteArray code = toGBK(item.name);
  return formulas->GetIt(short(item.nset), code.constData());
}

bool CReportGrid::AddZbColumn(SelfIndex* formula, int column, bool modify, Period period,
                              int output, const char* title) {
  return addZbColumn(formula, column, modify, period, output, title, nullptr);
}

bool CReportGrid::addZbColumn(SelfIndex* formula, int column, bool modify, Period period,
                              int output, const char* title, const _cal_param* params) {
  if (!formula)
    return false;
  const int n = Kernel(*formula).outputs();
  if (output >= n)
    output = n - 1;
  const int total = GetTotalColumn();
  int position = column;
  if (modify) {
    if (column < 0 || column >= total)
      return false;  // no column to change
  } else {
    position = column >= 0 && column < total ? column : total;
    GridColumnItem added;
    added.id = kFormulaColumnId;
    m_column.columns.append(added);
    followColumns([position](int p) { return p < position ? p : p + 1; });
    m_visibleColumns.insert(position, m_column.columns.size() - 1);
  }
  const calc_key key{formula, int32_t(period), int32_t(output), int32_t(position)};
  m_zbKeys.insert(position, key);
  {
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    m_liveKeys.clear();
    for (const calc_key& k : m_zbKeys)
      m_liveKeys.insert(k);
    if (params) {
      m_zbParams.insert(position, *params);
      ++m_zbParamsVersion;
    }
  }
  GridColumnItem& item = m_column.columns[m_visibleColumns[position]];
  item.id = kFormulaColumnId;
  item.period = int(period);
  item.nout = output;
  const QByteArray raw(formula->code, int(qstrnlen(formula->code, sizeof formula->code)));
  const QString code = fromGBK(raw.constData());
  item.title = title ? QString::fromUtf8(title) : code;
  item.nset = formula->nset;
  item.name = code;
  item.width = int(context().skin()->textSize(host(), QStringLiteral("GridTitle"), item.title).width() + 20);
  RecalcColunmOffset();
  refreshHScrollBar();
  FillAllData();
  CalcZbField(position);
  FillCurrentPage(true);
  host()->update();
  return true;
}

void CReportGrid::CalcZbField(int column) {
  const int total = GetTotalColumn();
  std::vector<calc_item> work;
  if (column < 0 || column > total) {
    if (m_zbKeys.isEmpty())
      return;
    work.reserve(size_t(m_rows.size()) * size_t(m_zbKeys.size()));
    for (const tagCodeWithMultiNames& row : m_rows)
      for (const calc_key& key : m_zbKeys)
        work.push_back(calc_item{key, row.nkey});
  } else if (const auto key = m_zbKeys.constFind(column); key != m_zbKeys.constEnd()) {
    work.reserve(size_t(m_rows.size()));
    for (const tagCodeWithMultiNames& row : m_rows)
      work.push_back(calc_item{*key, row.nkey});
  }
  if (!work.empty())
    m_calcQueue.enqueue_bulk(work.begin(), work.size());
  if (m_calcQueue.size_approx() == 0)
    return;
  startWorkers();
  host()->update();
}

void CReportGrid::startWorkers() {
  const unsigned wanted = gridSettings().workers;
  while (m_workers.size() < wanted)
    m_workers.emplace_back([this] { calc_proc(); });
}

void CReportGrid::RecalcZb() {
  calc_item dropped;
  while (m_calcQueue.try_dequeue(dropped)) {
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    m_zbResults.clear();
  }
  CalcZbField(-1);
}

void CReportGrid::ClearZbResult(int column) {
  const auto found = m_zbKeys.find(column);
  if (found == m_zbKeys.end())
    return;
  const calc_key key = *found;
  m_zbKeys.erase(found);
  std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
  m_liveKeys.erase(key);
  for (const calc_key& other : m_zbKeys) {
    if (other.formula == key.formula && other.period == key.period)
      return;
  }
  for (const tagCodeWithMultiNames& row : m_rows)
    m_zbResults.remove(calc_item{key, row.nkey});
}

void CReportGrid::followColumns(const std::function<int(int)>& newPosition) {
  QMap<int, calc_key> keys;
  QMap<calc_key, calc_key> moved;  // old key -> new key
  for (auto k = m_zbKeys.cbegin(); k != m_zbKeys.cend(); ++k) {
    const int p = newPosition(k.key());
    if (p < 0)
      continue;
    calc_key key = k.value();
    key.column = p;
    keys.insert(p, key);
    if (p != k.key())
      moved.insert(k.value(), key);
  }
  m_zbKeys = keys;
  if (m_column.sort >= 0)
    m_column.sort = newPosition(m_column.sort);
  std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
  QMap<int, _cal_param> params;
  for (auto e = m_zbParams.cbegin(); e != m_zbParams.cend(); ++e) {
    const int p = newPosition(e.key());
    if (p >= 0)
      params.insert(p, e.value());
  }
  m_zbParams = params;
  ++m_zbParamsVersion;
  m_liveKeys.clear();
  for (const calc_key& k : m_zbKeys)
    m_liveKeys.insert(k);
  if (moved.isEmpty())
    return;
  QMap<calc_item, double> results;
  for (auto r = m_zbResults.cbegin(); r != m_zbResults.cend(); ++r) {
    const auto to = moved.constFind(r.key().key);
    results.insert(to == moved.constEnd() ? r.key() : calc_item{*to, r.key().stock}, r.value());
  }
  m_zbResults = results;
  // Items still queued under a moved key no longer store: queue the cells
  // of moved columns that have no value yet again.
  std::vector<calc_item> again;
  for (const calc_key& key : moved) {
    for (const tagCodeWithMultiNames& row : m_rows) {
      const calc_item item{key, row.nkey};
      if (!m_zbResults.contains(item))
        again.push_back(item);
    }
  }
  if (!again.empty())
    m_calcQueue.enqueue_bulk(again.begin(), again.size());
}

// A stock's bars of one period as formula input records (today's bar from
// the snapshot on day bars, adjusted forward); empty: no bars. A deque, so
// that the records handed out stay where they are.
struct CReportGrid::SeriesInputs {
  struct Input {
    int64_t stock;
    short period;
    std::vector<tag_HISDAT> records;
  };
  std::deque<Input> known;
  void clear() { known.clear(); }
  const std::vector<tag_HISDAT>& of(CQuoteComm& comm, const tagCodeWithMultiNames& stock, short period);
};

const std::vector<tag_HISDAT>& CReportGrid::SeriesInputs::of(CQuoteComm& comm,
                                                             const tagCodeWithMultiNames& stock,
                                                             short period) {
  for (const Input& input : known) {
    if (input.stock == stock.nkey && input.period == period)
      return input.records;
  }
  known.push_back(Input{stock.nkey, period, {}});
  std::vector<tag_HISDAT>& records = known.back().records;
  std::vector<AnalyData> bars;
  comm.GetAnalyData(stock, period, bars, 1);
  CurrStockDataEx quote{};
  if (period == PERIOD_DAY && comm.GetCurrStockDataEx(stock.nkey, quote) &&
      !IsStockClosed(stock, quote)) {
    AnalyData today;
    today.time = uint32_t(comm.GetMarketOpenDate(stock.setcode));
    today.open = quote.openPrice;
    today.high = quote.highPrice;
    today.low = quote.lowPrice;
    today.close = quote.nowPrice;
    today.amount = quote.amount;
    today.volume = quote.volume * 100;
    today.reference = quote.preClosePrice;
    if (!bars.empty() && bars.back().time == today.time)
      bars.back() = today;
    else
      bars.push_back(today);
  }
  const int b = int(bars.size());
  if (b == 0)
    return records;
  _TQData(stock, bars.data(), 0, b - 1, b, 1, period);
  records.assign(size_t(b), tag_HISDAT{});
  if (!RawData2CalcData(stock.code, stock.setcode, period, bars.data(), records.data(), b, 0))
    records.clear();
  return records;
}

void CReportGrid::calc_proc() {
  // A row's cells are queued side by side: a worker takes several items at
  // once and reads each stock's bars once for all of them.
  constexpr size_t kBatch = 16;
  calc_item batch[kBatch];
  SeriesInputs inputs;
  ParamsCopy params;
  ComputedValues computed;
  while (!m_stop.load()) {
    const size_t n = m_calcQueue.wait_dequeue_bulk(batch, kBatch);
    inputs.clear();
    for (size_t i = 0; i < n && !m_stop.load(); ++i) {
      if (batch[i].key.formula)  // null: the destructor's wake-up
        computeItem(batch[i], inputs, params, computed);
    }
    storeValues(computed, true);
  }
  // This worker may have taken another one's wake-up: pass one on.
  m_calcQueue.enqueue(calc_item{});
}

void CReportGrid::storeValues(ComputedValues& values, bool wait) {
  if (values.empty())
    return;
  std::unique_lock<std::recursive_mutex> lock(m_zbMutex, std::defer_lock);
  if (wait)
    lock.lock();
  else if (!lock.try_lock())
    return;  // kept for later rather than waiting on the grid
  bool stored = false;
  for (const auto& [item, value] : values) {
    if (m_liveKeys.count(item.key) == 0)  // the column went or moved meanwhile
      continue;
    stored = true;
    const auto entry = m_zbResults.find(item);
    const bool first = (entry == m_zbResults.end() || std::isnan(entry.value())) && !std::isnan(value);
    m_zbResults[item] = value;
    if (first)  // a cell's first value, once: later recomputations follow every quote
      qInfo("formula cell:column=%d,stock=%lld,value=%.6f", item.key.column, static_cast<long long>(item.stock),
            value);
  }
  values.clear();
  // The page shows cell texts made when it was filled: fill the formula
  // cells again once the GUI thread comes to it, once for many values.
  if (stored && !m_zbRefreshPosted.exchange(true))
    QMetaObject::invokeMethod(this, [this] { refreshFormulaCells(); }, Qt::QueuedConnection);
}

void CReportGrid::refreshFormulaCells() {
  m_zbRefreshPosted = false;
  fillPageFormulaCells();
  host()->update();
}

void CReportGrid::barsStored(qint64 key) {
  if (m_zbKeys.isEmpty())
    return;
  if (m_barsStored.isEmpty())
    QMetaObject::invokeMethod(this, [this] { queueStoredBars(); }, Qt::QueuedConnection);
  m_barsStored.insert(key);
}

void CReportGrid::queueStoredBars() {
  std::vector<calc_item> work;
  for (const tagCodeWithMultiNames& row : m_rows) {
    if (!m_barsStored.contains(row.nkey))
      continue;
    for (const calc_key& key : m_zbKeys)
      work.push_back(calc_item{key, row.nkey});
  }
  m_barsStored.clear();
  if (work.empty())
    return;
  m_calcQueue.enqueue_bulk(work.begin(), work.size());
  startWorkers();
}

void CReportGrid::takeQuote(qint64 key, RowData_t& data, const CurrStockDataEx& quote,
                            std::vector<calc_item>& work) {
  if (!IsSameQuote(data.quote, quote, true)) {
    for (const calc_key& k : m_zbKeys)
      work.push_back(calc_item{k, key});
  }
  data.quote = quote;
}

void CReportGrid::queueFormulaWork(const std::vector<calc_item>& work) {
  if (!work.empty())
    m_calcQueue.enqueue_bulk(work.begin(), work.size());
}

void CReportGrid::formulasStored() {
  // Positions are display positions; a deletion in the catalogue moves the
  // records behind it, so no address is kept from before.
  QMap<int, calc_key> keys;
  QVector<int> gone;  // columns whose formula left the catalogue (deleted, renamed)
  for (int p = 0; p < m_visibleColumns.size(); ++p) {
    const GridColumnItem& item = m_column.columns[m_visibleColumns[p]];
    SelfIndex* formula = formulaOf(item);
    if (!formula) {
      if (m_zbKeys.contains(p)) {
        gone.append(p);
        qWarning().noquote() << QStringLiteral("formula column %1: formula %2/%3 is no longer in the catalogue, its cells show --")
                                    .arg(p)
                                    .arg(item.nset)
                                    .arg(item.name);
      }
      continue;
    }
    const auto old = m_zbKeys.constFind(p);
    keys.insert(p, calc_key{formula, item.period, old != m_zbKeys.constEnd() ? old->output : item.nout, p});
  }
  if (keys.isEmpty() && m_zbKeys.isEmpty())
    return;
  m_zbKeys = keys;
  {
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    m_liveKeys.clear();
    for (const calc_key& k : m_zbKeys)
      m_liveKeys.insert(k);
  }
  RecalcZb();
  fillFormulaCells(0, m_rows.size());
  // Without a key a column's cells read "--".
  for (int row = 0; row < m_rows.size() && !gone.isEmpty(); ++row) {
    const tagCodeWithMultiNames& stock = m_rows[row];
    RowData_t& data = m_rowData[stock.nkey];
    for (int p : gone)
      data.cells.insert(cellKey(p), FillCellData(stock, row, data, p));
  }
  host()->update();
}

void CReportGrid::refillMovedFormulaCells() { fillFormulaCells(0, m_rows.size()); }

void CReportGrid::fillFormulaCells(int first, int end) {
  if (m_zbKeys.isEmpty())
    return;
  end = std::min(int(m_rows.size()), end);
  for (int row = std::max(0, first); row < end; ++row) {
    const tagCodeWithMultiNames& stock = m_rows[row];
    RowData_t& data = m_rowData[stock.nkey];
    for (auto key = m_zbKeys.cbegin(); key != m_zbKeys.cend(); ++key)
      data.cells.insert(cellKey(key.key()), FillCellData(stock, row, data, key.key()));
  }
}

bool CReportGrid::paramsOf(int column, ParamsCopy& copy, _cal_param& values) {
  if (m_zbParamsVersion.load() != copy.version) {
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    copy.version = m_zbParamsVersion.load();
    copy.values.clear();
    for (auto e = m_zbParams.cbegin(); e != m_zbParams.cend(); ++e)
      copy.values.emplace(e.key(), e.value());
  }
  const auto found = copy.values.find(column);
  if (found == copy.values.end())
    return false;
  values = found->second;
  return true;
}

bool CReportGrid::computeItem(const calc_item& item, SeriesInputs& inputs, ParamsCopy& params,
                              ComputedValues& computed) {
  CQuoteComm* comm = communicator();
  tagCodeWithMultiNames stock;
  if (!comm || !comm->GetStock(item.stock, stock))
    return false;
  Kernel kernel(*item.key.formula);
  if (!kernel.loaded())
    return false;
  _cal_param values;
  if (paramsOf(item.key.column, params, values)) {
    int p = 0;
    ParamInfoEx** params = kernel->GetRegPara(p);
    for (int i = 0; params && i < p && i < 32; ++i) {
      if (params[i])
        params[i]->dValue = values.values[i];
    }
  }
  int m = 0;
  CalcDataInfo* series = kernel->GetCalcDataInfo(m);
  // The descriptions live in the kernel, which InputData may change.
  const std::vector<CalcDataInfo> wanted(series, series ? series + std::max(m, 0) : series);
  for (CalcDataInfo info : wanted) {
    const short period = info.nPeriod == -1 ? short(item.key.period) : info.nPeriod;
    // The kernel copies the records: the batch's other items use them too.
    const std::vector<tag_HISDAT>& records = inputs.of(*comm, stock, period);
    if (records.empty())
      continue;  // no bars: no input
    kernel->InputData(1, period, stock.setcode, stock.code, const_cast<tag_HISDAT*>(records.data()),
                      int(records.size()), 1, nullptr, &info);
  }
  if (!kernel->ReCalc())
    return false;
  int c = 0;
  const OutVarInfo* outputs = kernel->GetOutPut(c);
  const int index = item.key.output;
  double value = 0;
  if (!outputs || index < 0 || index >= c ||
      !latestValue(outputs[index], kernel->nDataNum, value))
    return false;
  computed.emplace_back(item, value);
  storeValues(computed, false);
  return true;
}

void CReportGrid::DrawZbState(QPainter& painter, int row, int column, int state) {
  const QRectF cell = GetCellRect(row, column);
  const int dx = int(cell.width() * 0.5 - 7);
  const int dy = int(cell.height() * 0.5 - 7);
  const QRectF mark(cell.x() + dx, cell.y() + dy, cell.width() - 2 * dx, cell.height() - 2 * dy);
  OrvexSkin::CSkinImplement& skin = *context().skin();
  switch (state) {
    case 0: skin.fillEllipse(painter, mark, QStringLiteral("YELLOW")); break;
    case 1: skin.fillRect(painter, mark, QStringLiteral("BLUE")); break;
    case 2: skin.fillTriangle(painter, mark, QStringLiteral("GREEN"), 0); break;
    case 3: skin.fillTriangle(painter, mark, QStringLiteral("RED"), 0); break;
    default: break;
  }
}

void CReportGrid::AddZbtInfo() {}

}  // namespace Orvex
