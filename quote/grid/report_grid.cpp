/*
 * Runs the life of a quote list: it builds and tears down the grid, turns attributes and bus
 * messages into domain, sort and column changes, lays out the bars and times the requests. The
 * three SetDomain forms share one path: call CancelRequest, drop the old row state, put the new
 * stocks in m_rows, then let showRows fill and sort them and start the timer. One repeating timer
 * serves both pace and bursts: MergeRequest shortens it to 200 ms and OnRequestTimer sets it back
 * to the domain's interval. Row data is kept by stock key and outlives a domain change.
 */
#include "quote/grid/report_grid.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/base/listed_message.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(1, &MakePanel<CReportGrid>);

constexpr int kStripHeight = 16;    // switch bar and horizontal scroll bar
constexpr int kVScrollWidth = 12;
constexpr int kMergeDelay = 200;    // ms: a burst of changes makes one request
constexpr int kFastInterval = 600;  // ms: all stocks of market 7, the watch list
constexpr int kSlowInterval = 4000;

// Only SetDomain(int) asks this; the block and explicit-list forms pass the slow interval
// themselves, whatever domain they show.
int intervalOf(int domain) {
  return domain == 19 || domain == 1501 || domain == 9002 ? kFastInterval : kSlowInterval;
}

}  // namespace

CReportGrid::RowData_t::CellData_t::CellData_t()
    : text(QCoreApplication::translate("Orvex::CReportGrid", "--")) {}

CReportGrid::CReportGrid(COrvexWidget* host)
    : CStockPanel(host), m_blockCode(host->context().invalidStock()) {
  host->setAcceptDrops(true);
  m_repaintTimer = new QTimer(this);
  m_repaintTimer->setSingleShot(true);
  connect(m_repaintTimer, &QTimer::timeout, host, QOverload<>::of(&QWidget::update));
  m_requestTimer = new QTimer(this);
  connect(m_requestTimer, &QTimer::timeout, this, &CReportGrid::OnRequestTimer);
  connect(&m_pageLoad, &CPanelLoad::finished, this, [this](bool loaded) {
    m_pageFailed = !loaded;
    // this-> is needed: a bare host would name the constructor's parameter, which the lambda does
    // not capture.
    this->host()->update();
  });
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message, QByteArray) {
            onModuleMessage(topic, message);
          });
  endpoint().subscribe("Global", "SelfIndexModified");
  endpoint().subscribe("Global", "SelfIndexStored");
  // Without a communicator these three signals stay unconnected for the grid's whole life, as
  // nothing here connects them later.
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::zxgChanged, this, &CReportGrid::zxgChanged);
    connect(comm, &CQuoteComm::complete, this, &CReportGrid::onMarketInit);
    connect(comm, &CQuoteComm::historyChanged, this, &CReportGrid::barsStored);
  }
}

// The workers go first: they read the grid until they are joined.
CReportGrid::~CReportGrid() {
  m_stop.exchange(true);
  calc_item dropped;
  // Emptying the queue first spares the joins below from waiting for a backlog of cells.
  while (m_calcQueue.try_dequeue(dropped)) {
  }
  // One empty item per worker wakes every one that waits.
  for (size_t i = 0; i < m_workers.size(); ++i)
    m_calcQueue.enqueue(calc_item{});
  for (std::thread& worker : m_workers) {
    if (worker.joinable())
      worker.join();
  }
  // Must follow the joins: destroying a std::thread that is still joinable ends the program.
  m_workers.clear();
  delete m_switch;
  m_switch = nullptr;
  m_switchItems.clear();
  delete m_vScrollBar;
  m_vScrollBar = nullptr;
  delete m_hScrollBar;
  m_hScrollBar = nullptr;
}

bool CReportGrid::create() {
  setRect(QRectF(0, 0, host()->width(), host()->height()));
  return true;
}

QWidget* CReportGrid::createCaptionBar() {
  auto* bar = static_cast<CStockCaptionBar*>(CStockPanel::createCaptionBar());
  bar->setDomain(m_domain);
  return bar;
}

// Position goes before size because setting x or y of a QRectF moves only that edge and so changes
// the size. With a width of 100, moving x from 0 to 10 leaves 90 until setWidth corrects it.
void CReportGrid::setRect(QRectF rect) {
  setX(rect.x());
  setY(rect.y());
  setWidth(rect.width());
  setHeight(rect.height());
  ReLayout();
}

void CReportGrid::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  ReLayout();
}

void CReportGrid::setPanelAttributeValue(PanelAttibute id, bool value) {
  switch (id) {
    case 3002:
    case 3003: {
      // A reference to the member pointer, so that deleting and nulling through it acts on the
      // grid's own bar.
      QScrollBar*& bar = id == 3002 ? m_vScrollBar : m_hScrollBar;
      if (value && !bar) {
        id == 3002 ? createVerticalScrollBar() : createHorizontalScrollBar();
        ReLayout();
      } else if (!value && bar) {
        delete bar;
        bar = nullptr;
      }
      break;
    }
    case 3005:
      if (m_column.sort >= 0)
        ChangeSortColunm(GetColumn(m_column.sort).id, value);
      // The grid is the timer's context object, so the delayed sort is dropped if the grid is
      // destroyed within the 200 ms.
      QTimer::singleShot(kMergeDelay, this, [this] { Sort(); });
      break;
    case 3007:
      m_selectFirstRow = value;
      break;
    default:
      break;
  }
}

void CReportGrid::setPanelAttributeValue(PanelAttibute id, int value) {
  switch (id) {
    case 4007:
      ChangeSortColunm(value, IsAscendSort());
      break;
    case 4008:
      // Setting the domain already shown does nothing, which keeps the scroll position and
      // selection that SetDomain would reset.
      if (value != m_domain) {
        SetDomain(value);
        refreshSwitchSel();
      }
      break;
    case 4009:
      if (value != m_gridId)
        LoadGridConfig(value);
      break;
    case 4010:
      createSwitch(value);
      ReLayout();
      break;
    default:
      break;
  }
}

void CReportGrid::setPanelAttributeValue(PanelAttibute id,
                                         const QVector<tagCodeWithMultiNames>& value) {
  if (id == 6003 || id == 6013)
    SetDomain(value, 9011);
}

void CReportGrid::setPanelAttributeValue(PanelAttibute id, const TJInfo* value) {
  if (id != 6015 || !value)
    return;
  m_tjInfo.name = value->name;
  m_tjInfo.start = value->start;
  m_tjInfo.end = value->end;
  m_tjInfo.stocks = value->stocks;
  Sort();
  host()->update();
}

// Attribute changes of linked grids: only from senders the host lists.
void CReportGrid::onModuleMessage(QByteArray topic, QByteArray message) {
  if (topic == "SelfIndexModified" || topic == "SelfIndexStored") {
    formulasStored();
    return;
  }
  const QJsonObject object = listedInnerMessage(*this, topic, message);
  // An object without "cmd" yields an empty string here and is ignored too.
  if (object.value(QStringLiteral("cmd")).toString() != QLatin1String("AttributeChanged"))
    return;
  orvexHost()->setPanelAttribute(object.value(QStringLiteral("key")).toInt(0),
                                 object.value(QStringLiteral("value")));
}

// The receiving grid gets this in onModuleMessage, which passes key 4008 on as an attribute and so
// ends in SetDomain. The sender name lets the receiver check it against its host's list.
void CReportGrid::sendDomain(int domain) {
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), 4008},
                           {QStringLiteral("value"), domain},
                           {QStringLiteral("sender"), host()->objectName()}});
}

// Range ends are inclusive: 9450 and 9800 are user-defined, 9451 and 9901 to 9998 are not, and
// everything from 9999 up is. The -1 of a block list is not.
bool CReportGrid::IsUserDefined(int domain) {
  return domain == 81 || domain == 91 || (domain >= 9002 && domain <= 9005) || domain == 9007 ||
         domain == 9008 || domain == 9011 || domain == 9018 || (domain >= 9100 && domain <= 9450) ||
         domain == 9588 || domain == 9600 || (domain >= 9800 && domain <= 9900) || domain >= 9999;
}

// m_rowData stays, so a stock that is also in the next list keeps its last values. The current row
// and the horizontal offset are not touched either.
void CReportGrid::resetRowState() {
  m_rows.clear();
  m_vOffset = 0;
  m_anchorRow = 0;
  m_multiSelect = false;
  m_multiSel.clear();
}

// Rows are in place: fill them, then refresh 200 ms later and every
// `interval` after that.
void CReportGrid::showRows(int interval) {
  // Must be set before the first tick, which restarts the timer with it. For domain 9002 the timer
  // is started with 600 ms, MergeRequest at the end cuts that to 200 ms, and after the first
  // request it runs at 600 ms again.
  m_requestInterval = interval;
  m_requestTimer->start(interval);
  FillAllData();
  RecalcZb();
  Sort();
  // Sorting changes which stocks are on the page, so the page is filled only afterwards.
  FillCurrentPage(true);
  MergeRequest();
  refreshVScrollBar();
}

void CReportGrid::SetDomain(int domain) {
  m_selectFirstRow = true;
  m_pageFailed = false;
  // Called before m_domain changes, so an override of this hook still sees the old domain and
  // rows.
  CancelRequest();
  m_domain = domain;
  resetRowState();
  FilterCode(context(), domain, m_rows);
  showRows(intervalOf(domain));
  refreshSwitchSel();
  host()->update();
  fillDomain(domain);
}

void CReportGrid::SetDomain(const tagCodeWithMultiNames& block) {
  if (block.nkey == context().invalidStock().nkey &&
      block.setcode == context().invalidStock().setcode)
    return;
  m_selectFirstRow = true;
  m_pageFailed = false;
  CancelRequest();
  m_domain = -1;
  m_blockCode = block;
  resetRowState();
  bool found = false;
  if (const BlockData* data = context().config().getBlockData(block.nkey)) {
    m_rows = data->members;
    fillBlock(data);
    found = true;
  }
  const QVector<tagCodeWithMultiNames> configured = context().config().getZsCfg(block.nkey);
  // A non-empty configured list replaces the block's members when both exist.
  if (!configured.isEmpty()) {
    m_rows = configured;
    found = true;
  }
  if (!found)
    return;
  showRows(kSlowInterval);
  host()->update();
}

// `stocks` must not be m_rows itself, since resetRowState clears that before the assignment. The
// assigned vector shares the caller's data until it is changed, so sorting the rows leaves the
// caller's order alone.
void CReportGrid::SetDomain(const QVector<tagCodeWithMultiNames>& stocks, int domain) {
  m_selectFirstRow = true;
  m_pageFailed = false;
  CancelRequest();
  m_domain = domain;
  m_blockCode = context().invalidStock();
  resetRowState();
  m_rows = stocks;
  showRows(kSlowInterval);
  host()->update();
}

int CReportGrid::GetCurrentColumn() const {
  if (m_curColumn < 0 || m_curColumn >= m_visibleColumns.size())
    return -1;
  // Two steps lead to the id: display position to item index, then item to field. With
  // m_visibleColumns {0, 1, 4}, position 2 gives the id of item 4.
  const int item = m_visibleColumns[m_curColumn];
  return item >= 0 && item < m_column.columns.size() ? m_column.columns[item].id : -1;
}

void CReportGrid::notifyCurrentSelectRowChanged(bool outer) {
  if (m_curRow < 0 || m_curRow >= m_rows.size())
    return;
  // A copy, because the row is used again after notifyStockChanged, whose receivers could replace
  // m_rows.
  const tagCodeWithMultiNames row = m_rows[m_curRow];
  if (row.nkey == stock_.nkey)
    return;
  fillStockData(row);
  notifyStockChanged(outer);
  if (m_domain < 34 || m_domain > 37)
    return;
  const BlockData* block = context().config().getBlockData(row.nkey);
  if (!block)
    return;
  int domain = -1;
  // The linked grid's domain is the block's index plus a base for its category: index 5 gives 205
  // for an industry, 105 for an area and 305 for a concept.
  if (block->category == BLOCK_INDUSTRY)
    domain = block->index + 200;
  else if (block->category == BLOCK_AREA)
    domain = block->index + 100;
  else if (block->category == BLOCK_CONCEPT)
    domain = block->index + 300;
  sendDomain(domain);
}

void CReportGrid::ReLayout() {
  m_gridRect = *this;
  const double x = this->x(), y = this->y(), w = width(), h = height();
  double switchWidth = 0;
  if (m_switch) {
    const double least = m_switch->GetMinimumSize();
    const double most = m_switch->GetMaximumSize();
    if (least > w) {
      m_switch->hide();
    } else {
      // The bar gets its full width only if more than 100 px remain beside it, otherwise two
      // thirds but at least its minimum. With a minimum of 150 and a maximum of 400, a width of
      // 600 gives 400 and a width of 450 gives 300.
      switchWidth = w - most > 100 ? most : std::max(least, w * 2 / 3);
      m_switch->setGeometry(int(x), int(y + h - kStripHeight), int(switchWidth), kStripHeight);
      m_switch->show();
    }
  }
  if (m_hScrollBar) {
    m_hScrollBar->setGeometry(int(x + switchWidth), int(y + h - kStripHeight),
                              int(w - switchWidth), kStripHeight);
    m_hScrollBar->show();
  }
  // Both bars share one strip, so its height comes off once. It also comes off while the switch
  // bar is hidden for lack of width.
  if (m_hScrollBar || m_switch)
    m_gridRect.setHeight(m_gridRect.height() - kStripHeight);
  // Comes after the strip is taken off, so that the vertical bar ends above it.
  if (m_vScrollBar) {
    m_vScrollBar->setGeometry(int(x + w - kVScrollWidth), int(y), kVScrollWidth,
                              int(m_gridRect.height()));
    m_gridRect.setWidth(m_gridRect.width() - kVScrollWidth);
  }
  // A set can configure a cell height of 0; count such rows as 1 px high.
  const double cell = std::max(1, m_column.cell);
  const double rows = m_gridRect.height() - m_column.title;
  // The page includes a partly visible last row unless the grid is transparent; m_fullRows counts
  // whole rows only. With 20 px cells, 310 px give 16 page rows (15 if transparent) and 15 full
  // ones. Taking off 1 px keeps an exact fit of 300 px at 15 page rows instead of 16.
  const int pageRows = std::max(0, int(m_transparent ? (rows - 1) / cell : (rows - 1) / cell + 1));
  m_fullRows = std::max(0, int(rows / cell));
  // Only a changed row count needs new data; a resize within the same count just moves the bars
  // and repaints.
  if (pageRows != m_pageRows) {
    m_pageRows = pageRows;
    fillPageFormulaCells();
    CancelRequest();
    MergeRequest();
  }
  refreshHScrollBar();
  refreshVScrollBar();
  host()->update();
}

// The offset is zero or negative pixels, and the division drops a partly scrolled row: -45 with 20
// px cells gives row 2.
int CReportGrid::GetFirstVisibleRow() const {
  return std::max(0, -m_vOffset / std::max(1, m_column.cell));
}

int CReportGrid::GetTotalRow() const { return m_rows.size(); }

int CReportGrid::GetTotalColumn() const { return m_visibleColumns.size(); }

// An unknown key gets a default entry, so calling this merely to test for data adds a row record.
CReportGrid::RowData_t& CReportGrid::rowOf(qint64 key) { return m_rowData[key]; }

// Each call starts the 200 ms afresh, so the request leaves once the changes have paused that
// long.
void CReportGrid::MergeRequest() {
  m_requestChanged = true;
  m_requestTimer->start(kMergeDelay);
}

void CReportGrid::OnRequestTimer() {
  Request();
  // Without this restart the timer would keep the 200 ms left by MergeRequest and go on asking at
  // that pace.
  m_requestTimer->start(m_requestInterval);
}

}  // namespace Orvex
