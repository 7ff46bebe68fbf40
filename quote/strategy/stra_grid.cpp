/*
 * Keeps a strategy's stocks in a quote grid, one record map per tab. A tab click, an accepted date
 * or a new strategy id ends in SendSCReq, and the answer comes back through response to
 * takeAnswer. The answer's own type, not the current tab, picks the map that takeRecords refills
 * before it hands the stocks to the base grid as rows. FillCellData and CompareExField look the
 * records up again by stock key, so a field added to one needs its match in the other. The band
 * widgets exist only after create, so code that can run earlier tests them for null.
 */
#include "quote/strategy/stra_grid.h"

#include <QDateEdit>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <cstring>
#include <limits>

#include "common/dialogs/message_box.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/grid/grid_cells.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Initialising this constant registers the maker for kind 35 at load time. Nothing reads it
// afterwards, hence maybe_unused.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(35, &MakePanel<CStraGrid>);

constexpr PanelAttibute kAttributeStrategy = 5003;
constexpr int kBand = 30;
constexpr int kBestRows = 20;
constexpr int kDomains[] = {9410, 9411, 9412};
// Both arrays are indexed by tab, so their order must match the tab order. They are constexpr
// because takeAnswer uses the elements as case labels.
constexpr int kAnswers[] = {20111, 20112, 20113};

using gridcells::fixed;

// Prices are doubles, so zero is tested with a tolerance. Callers treat such a price as not set.
bool isZero(double v) { return std::abs(v) < 1e-6; }
QString two(long long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
// Dropping the last nine digits leaves the date: 20240315093005000 gives 20240315.
QString dateOf(int64_t t) { return QString::number(t / 1000000000LL); }

// A stock without a record compares as one whose fields are all zero, so the comparison needs no
// separate case for it.
template <class Record>
Record recordOf(const QMap<qint64, Record>& records, qint64 key) {
  const Record zero{};
  return records.value(key, zero);
}

}  // namespace

CStraGrid::CStraGrid(COrvexWidget* host) : CReportGrid(host) {
  // strncpy also fills the rest of id_ with zeros after the shorter default id.
  std::strncpy(id_, kDefaultStrategy, sizeof id_);
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    connect(skin, &OrvexSkin::CSkinImplement::skinChanged, this, &CStraGrid::changeSkin);
}

// Both widgets belong to the host and would outlive the panel, while the tab callbacks hold this.
// Deleting them here also takes them out of the host's children.
CStraGrid::~CStraGrid() {
  delete dateEdit_;
  delete tabs_;
}

bool CStraGrid::create() {
  CReportGrid::create();
  CQuoteComm* comm = communicator();
  // Without a communicator the date stays at -1.
  changeDate_ = comm ? comm->GetMarketOpenDate(0) : -1;
  LoadGridConfig(kDomains[0]);
  setPanelAttributeValue(3002, true);
  setPanelAttributeValue(3003, true);

  dateEdit_ = new QDateEdit(QDate::currentDate(), host());
  dateEdit_->setCalendarPopup(true);
  dateEdit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // Connected after the editor has its first date, so building it does not run OnDateChanged.
  connect(dateEdit_, &QDateEdit::dateChanged, this, &CStraGrid::OnDateChanged);
  changeSkin();
  dateEdit_->show();

  tabs_ = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
  tabs_->changeMode(CSwitchEx::ModeButton);
  const QString labels[] = {tr("今日调仓"), tr("当前持仓"), tr("策略牛股")};
  for (int tab = 0; tab < 3; ++tab)
    tabs_->AddNormalSwitch(labels[tab], [this, tab] { OnSwitchChanged(tab); });
  tabs_->show();
  tabs_->SetCurSel(0, true);
  // Takes the host's present size, so the grid and the band have their places before a first
  // resize event.
  layOut(host()->width(), host()->height());
  SendSCReq(tab_);
  return true;
}

// The constructor already connects this to skinChanged, so it can run before create has made the
// editor.
void CStraGrid::changeSkin() {
  if (dateEdit_ && context().skin())
    context().skin()->setStyleSheet(dateEdit_);
}

void CStraGrid::setPanelAttributeValue(PanelAttibute id, QString value) {
  if (id != kAttributeStrategy)
    return;
  const QByteArray bytes = value.toUtf8();
  // Cleared first, so a shorter id leaves no tail of the previous one behind.
  std::memset(id_, 0, sizeof id_);
  std::memcpy(id_, bytes.constData(), std::min<size_t>(sizeof id_, size_t(bytes.size())));
  SendSCReq(tab_);
}

void CStraGrid::SendSCReq(int tab) {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  // The builders read at most 63 bytes of the id.
  CQuoteRequest* request = nullptr;
  switch (tab) {
    // Only this tab's request carries the change date; the other two depend on the strategy alone.
    case 0: request = comm->GetStrategyCenterJRTC(id_, changeDate_); break;
    case 1: request = comm->GetStrategyCenterDQCC(id_); break;
    case 2: request = comm->GetStrategyCenterCLNG(id_, kBestRows); break;
    default: return;
  }
  if (!request)
    return;
  // Connected before sending, so the answer cannot arrive unheard.
  connect(request, &CQuoteRequest::response, this, &CStraGrid::response);
  comm->SendRequest(request);
}

void CStraGrid::OnSwitchChanged(int tab) {
  if (tab < 0 || tab > 2)
    return;
  LoadGridConfig(kDomains[tab]);
  if (dateEdit_)
    dateEdit_->setVisible(tab == 0);
  tab_ = tab;
  SendSCReq(tab);
}

void CStraGrid::OnDateChanged(QDate date) {
  CQuoteComm* comm = communicator();
  const int trading = comm ? comm->GetMarketOpenDate(0) : -1;
  const int chosen = GetTimeLong(date);
  // The latest trading date itself is accepted. A later date leaves changeDate_ as it was and
  // sends nothing.
  if (trading >= chosen) {
    changeDate_ = chosen;
    SendSCReq(tab_);
    return;
  }
  CMessageBox::message(host(), QMessageBox::Information, tr("日期设置错误!"));
}

void CStraGrid::response() {
  // sender() is set only while a signal is being delivered, so a direct call does nothing. Use
  // takeAnswer for an answer already at hand.
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

template <class Record>
void CStraGrid::takeRecords(const char* answer, int bytes, int type, QMap<qint64, Record>& into, int domain) {
  // The old records go even when the new answer holds none, which leaves the tab with an empty
  // list.
  into.clear();
  QVector<tagCodeWithMultiNames> rows;
  for (const Record& r : CountedAnswer<Record>(answer, bytes, type)) {
    const qint64 key = GetNKey(r.stock);
    tagCodeWithMultiNames stock = context().invalidStock();
    context().quoteLink().GetStock(key, stock);
    rows.append(stock);
    // Stored under the record's own key, and cells are found by stock.nkey, so the two must agree
    // for a row to show its fields. If a stock comes twice, the map keeps the later record while
    // rows gets both.
    into.insert(key, r);
  }
  SetDomain(rows, domain);
}

void CStraGrid::takeAnswer(const char* answer, int bytes) {
  switch (StoredAnswerType(answer, bytes)) {
    case kAnswers[0]: takeRecords(answer, bytes, kAnswers[0], changes_, kDomains[0]); break;
    case kAnswers[1]: takeRecords(answer, bytes, kAnswers[1], positions_, kDomains[1]); break;
    case kAnswers[2]: takeRecords(answer, bytes, kAnswers[2], best_, kDomains[2]); break;
    default: break;
  }
}

CReportGrid::CellData_t CStraGrid::FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                                                int column) {
  // The base fills the cell first. Fields outside the current tab's range, stocks without a record
  // and prices that are not set keep what it gave.
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const int field = GetColumn(column).id;
  const int decimals = data.precision;
  auto set = [&c](const QString& text, const QString& colour) {
    c.text = text;
    c.colorKey = colour;
  };
  const QString other = QStringLiteral("GRIDOTHER");
  const QString up = QStringLiteral("GRIDUP");
  const QString down = QStringLiteral("GRIDDOWN");
  if (tab_ == 0 && field >= 324 && field <= 328) {
    const auto found = changes_.constFind(stock.nkey);
    if (found == changes_.constEnd())
      return c;
    const StrategyBS_Jrtc_Ans& r = *found;
    switch (field) {
      case 324: r.direction ? set(tr("调入"), up) : set(tr("调出"), down); break;
      case 325: {
        // The digits are date, hour, minute, second and milliseconds. For 20240315093005000 the
        // three divisions end in 09, 30 and 05, shown as 09:30:05.
        const int64_t t = r.time;
        set(QStringLiteral("%1:%2:%3").arg(two(t / 10000000 % 100), two(t / 100000 % 100), two(t / 1000 % 100)),
            other);
        break;
      }
      case 326: set(fixed(r.price, decimals), other); break;
      case 327: if (!isZero(r.upPrice)) set(fixed(r.upPrice, decimals), up); break;
      case 328: if (!isZero(r.downPrice)) set(fixed(r.downPrice, decimals), down); break;
      default: break;
    }
  } else if (tab_ == 1 && field >= 329 && field <= 333) {
    const auto found = positions_.constFind(stock.nkey);
    if (found == positions_.constEnd())
      return c;
    const StrategyBS_Dqcc_Ans& r = *found;
    switch (field) {
      case 329: set(dateOf(r.time), other); break;
      case 330: set(fixed(r.price, decimals), other); break;
      case 331:
        // The test keeps the division below from a zero base. With a base of 10 and a price now of
        // 11 the cell shows 10.00%, coloured by its sign.
        if (!isZero(r.basePrice)) {
          const double now = GetNowPrice(data.quote, IsQHMarket(stock.setcode));
          const double back = (now / r.basePrice - 1) * 100;
          set(fixed(back, 2) + QLatin1Char('%'), GetPriceColor(back, 0));
        }
        break;
      case 332: if (!isZero(r.upPrice)) set(fixed(r.upPrice, decimals), up); break;
      case 333: if (!isZero(r.downPrice)) set(fixed(r.downPrice, decimals), down); break;
      default: break;
    }
  } else if (tab_ == 2 && field >= 334 && field <= 339) {
    const auto found = best_.constFind(stock.nkey);
    if (found == best_.constEnd())
      return c;
    const StrategyBS_Clng_Ans& r = *found;
    switch (field) {
      case 334: set(dateOf(r.firstTime), other); break;
      case 335: set(fixed(r.firstPrice, decimals), other); break;
      case 336: set(dateOf(r.secondTime), other); break;
      case 337: set(fixed(r.secondPrice, decimals), other); break;
      // The ratio is a fraction: 0.125 shows as 12.50, without a percent sign.
      case 338: set(fixed(r.firstRatio * 100, 2), other); break;
      case 339: set(fixed(r.secondRatio * 100, 2), other); break;
      default: break;
    }
  }
  return c;
}

int CStraGrid::CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b, short field) {
  const bool ascend = IsAscendSort();
  const StrategyBS_Jrtc_Ans ja = recordOf(changes_, a.nkey), jb = recordOf(changes_, b.nkey);
  const StrategyBS_Dqcc_Ans da = recordOf(positions_, a.nkey), db = recordOf(positions_, b.nkey);
  const StrategyBS_Clng_Ans ca = recordOf(best_, a.nkey), cb = recordOf(best_, b.nkey);
  // The holding return as shown; no number without a base price.
  auto back = [this](const tagCodeWithMultiNames& s, const StrategyBS_Dqcc_Ans& r) {
    if (isZero(r.basePrice))
      return std::numeric_limits<double>::quiet_NaN();
    // Uses the row's cached quote and the same formula as field 331 in FillCellData, so the order
    // follows the figures on screen.
    const RowData_t data = m_rowData.value(s.nkey);
    return (GetNowPrice(data.quote, IsQHMarket(s.setcode)) / r.basePrice - 1) * 100;
  };
  switch (field) {
    case 324: return CompareDouble(ja.direction ? 1 : 0, jb.direction ? 1 : 0, ascend);
    // Only the time of day counts, as in the cell: the remainder of 20240315093005000 is 93005000.
    case 325: return CompareDouble(double(ja.time % 1000000000LL), double(jb.time % 1000000000LL), ascend);
    case 326: return ComparePrice(ja.price, jb.price, ascend);
    case 327: return ComparePrice(ja.upPrice, jb.upPrice, ascend);
    case 328: return ComparePrice(ja.downPrice, jb.downPrice, ascend);
    // Compares the whole stamp, so rows showing the same date are still ordered by time.
    case 329: return CompareDouble(double(da.time), double(db.time), ascend);
    case 330: return ComparePrice(da.price, db.price, ascend);
    case 331: return CompareDouble(back(a, da), back(b, db), ascend);
    case 332: return ComparePrice(da.upPrice, db.upPrice, ascend);
    case 333: return ComparePrice(da.downPrice, db.downPrice, ascend);
    case 334: return CompareDouble(double(ca.firstTime), double(cb.firstTime), ascend);
    case 335: return ComparePrice(ca.firstPrice, cb.firstPrice, ascend);
    case 336: return CompareDouble(double(ca.secondTime), double(cb.secondTime), ascend);
    case 337: return ComparePrice(ca.secondPrice, cb.secondPrice, ascend);
    case 338: return CompareDouble(ca.firstRatio, cb.firstRatio, ascend);
    case 339: return CompareDouble(ca.secondRatio, cb.secondRatio, ascend);
    default: return CReportGrid::CompareExField(a, b, field);
  }
}

void CStraGrid::resizeEvent(QResizeEvent* event) {
  CReportGrid::resizeEvent(event);
  layOut(event->size().width(), event->size().height());
}

void CStraGrid::layOut(int w, int h) {
  setRect(QRectF(0, kBand, w, h - kBand));
  // Below 200 px the widgets keep their last geometry. At 500 px the tabs take 0 to 390 and the
  // editor the last 110, a strip that stays reserved when the editor is hidden.
  if (w >= 200) {
    if (dateEdit_)
      dateEdit_->setGeometry(w - 110, 0, 110, kBand);
    if (tabs_)
      tabs_->setGeometry(0, 0, w - 110, kBand);
  }
}

void CStraGrid::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double w = width();
  // The extra 20 px put the band's right border line beyond the grid's width.
  const QRectF band(0, 0, w + 20, kBand);
  skin->fillRect(painter, band, QStringLiteral("GRIDBACK"));
  skin->drawRect(painter, band, QStringLiteral("GRIDBORDER"), Qt::SolidLine, 1);
  CReportGrid::paintEvent(painter);
  const QRect grid = toRect();
  // Drawn after the base has painted, so the cells cannot cover the frame. One pixel less each way
  // keeps the line inside the grid's rectangle.
  skin->drawRect(painter, QRectF(grid.x(), grid.y(), grid.width() - 1, grid.height() - 1),
                 QStringLiteral("GRIDBORDER"), Qt::SolidLine, 1);
}

}  // namespace Orvex
