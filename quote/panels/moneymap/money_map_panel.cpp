/*
 * Keeps a treemap of money flow in step with a repeating server query and with the user's choices.
 * Changes of direction, domain, count or mode end in request(); response() checks the answer
 * against its own counts, rebuilds the nodes and lays them out again for painting and hit testing.
 * selectFirst_ carries a wish from a setter to the next good answer, where response() clears it
 * and clicks the first node, so a plain timer refresh leaves the user's selection alone. Linked
 * panels hear of a clicked block through a JSON message, and onModuleMessage() is the receiving
 * end of the same protocol.
 */
#include "quote/panels/moneymap/money_map_panel.h"

#include <QCursor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/comm/answer_layout.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/moneymap/money_map_node.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(36, &MakePanel<CMoneyMapPanel>);

// The 2015 (2012) answer's body: the record count at 2, the per-record
// extra length at 4, records from 8.
constexpr int kCountAt = 2;
// Read as 32 bits, unlike the 16-bit count before it.
constexpr int kExtraAt = 4;
constexpr int kRecordsAt = 8;

}  // namespace

CMoneyMapPanel::CMoneyMapPanel(COrvexWidget* host) : CBasePanel(host), load_(new CPanelLoad(this)) {
  connect(load_, &CPanelLoad::finished, this, [this] { this->host()->update(); });
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          &CMoneyMapPanel::onModuleMessage);
  // A new start() begins the wait again, so while the pointer keeps moving over nodes no tooltip
  // appears; it needs 200 ms without such a move.
  tooltipTimer_.setSingleShot(true);
  tooltipTimer_.setInterval(kTooltipMs);
  connect(&tooltipTimer_, &QTimer::timeout, this, &CMoneyMapPanel::showTooltip);
}

// The bar is the host's child and outlives a replaced panel otherwise.
CMoneyMapPanel::~CMoneyMapPanel() {
  removeAll();
  // bar_ is a QPointer, so it is already null here if the host destroyed the bar first, and the
  // delete then does nothing.
  delete bar_.data();
}

bool CMoneyMapPanel::create() {
  createMenu();
  refreshTimer_ = new QTimer(this);
  // The refresh does not cut short a load under way.
  connect(refreshTimer_, &QTimer::timeout, this, [this] {
    // A tick that falls into a running load is dropped, not queued; the next chance comes a full
    // interval later.
    if (!load_->isLoading())
      request();
  });
  refreshTimer_->start(kRefreshMs);
  return true;
}

void CMoneyMapPanel::createMenu() {
  if (bar_) {
    bar_->close();
    // The old bar lives on until control returns to the event loop, while bar_ already points to
    // the new one.
    bar_->deleteLater();
  }
  bar_ = new CMoneyMapMenuWidget(this, host());
  bar_->show();
  moneyIn_ = true;
  selectFirst_ = true;
  // With domain_ still -1 this returns without asking; block mode then sets 30 below and asks
  // again.
  request();
  if (blockMode_ && domain_ == -1) {
    domain_ = 30;
    selectFirst_ = true;
    request();
  }
  recalcLayout();
}

void CMoneyMapPanel::setLayoutType(LayoutType type) {
  layoutType_ = type;
  recalcLayout();
  host()->update();
}

void CMoneyMapPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  // blockMode_ starts as true, so setting true on a new panel does nothing and the bar is not
  // built twice.
  if (id != kAttributeBlockMode || value == blockMode_)
    return;
  blockMode_ = value;
  createMenu();
}

// In block mode the domain comes from the bar's menu, so a domain sent from outside is ignored
// there; the count is taken in both modes. An id that is neither leaves without a request.
void CMoneyMapPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kAttributeDomain) {
    if (blockMode_)
      return;
    domain_ = short(value);
  } else if (id == kAttributeCount) {
    count_ = short(value);
  } else {
    return;
  }
  selectFirst_ = true;
  request();
}

void CMoneyMapPanel::request() {
  if (domain_ == -1)
    return;
  CQuoteComm* comm = context().quoteLink().communicator();
  if (!comm)
    return;
  // Copied for the lambda, so that a repeated try asks for the same thing even if the members have
  // changed since.
  const short domain = domain_, count = count_, direction = moneyIn_ ? 1 : 2;
  load_->start([this, comm, domain, count, direction]() -> CQuoteRequest* {
    const short fields[] = {kMoneyField};
    CQuoteRequest* r = comm->GetMultiQuoteEx(domain, kMoneyField, 0, count, direction, 1, fields);
    if (!r)
      return nullptr;
    // Connected before sending, so an answer cannot arrive ahead of its receiver.
    connect(r, &CQuoteRequest::response, this, &CMoneyMapPanel::response);
    if (comm->SendRequest(r))
      return r;
    // A request that was not sent is still owned here and must be deleted; null tells the load
    // that nothing went out.
    delete r;
    return nullptr;
  });
}

void CMoneyMapPanel::response() {
  auto* r = qobject_cast<CQuoteRequest*>(sender());
  // An answer the load does not claim is ignored without being counted as a failure, so it cannot
  // overwrite the map of a newer request.
  if (!r || !load_->owns(r))
    return;
  const auto* answer = r->answerSize(0) >= kAnswerHeaderSize ? reinterpret_cast<const tagAnsHeader*>(r->answer(0)) : nullptr;
  if (!answer || (answer->type != 2015 && answer->type != 2012)) {
    load_->failed("no answer");
    return;
  }
  const char* body = AnswerBody(answer);
  // The smaller of the length the header claims and the bytes received: a claim of 500 with 300
  // body bytes present gives 300, and the checks below never rely on the claim alone.
  const long long size = std::min<long long>(answer->rawLength, r->answerSize(0) - kAnswerHeaderSize);
  // A body shorter than its 8-byte prefix gets the count -1, which the check below turns into a
  // failed load.
  const int n = size >= kRecordsAt ? BodyField<int16_t>(answer, kCountAt) : -1;
  const long long extra = size >= kRecordsAt ? BodyField<int32_t>(answer, kExtraAt) : 0;
  // A record is the quote struct followed by the extra bytes, which must begin with the money
  // value as a double. If extra is 8, record i starts at 8 + i * (struct size + 8). The 64-bit
  // type keeps n * step from overflowing when the answer holds a huge extra.
  const long long step = static_cast<long long>(sizeof(CurrStockDataEx)) + extra;
  // The map is replaced only by an answer that holds all it counts.
  // A domain with no stocks is answered with no records and no slices.
  if (n < 0 || (n > 0 && extra < static_cast<long long>(sizeof(double))) || kRecordsAt + n * step > size) {
    qWarning("money map answer of %lld bytes does not hold its records; asked again", size);
    load_->failed(size == 0 ? "empty answer" : "records do not fit the body");
    return;
  }
  load_->succeeded();
  // Keeps the host from painting between the removal of the old nodes and the new layout; it must
  // be switched on again on the way out.
  host()->setUpdatesEnabled(false);
  removeAll();
  for (int i = 0; i < n; ++i) {
    const long long at = kRecordsAt + i * step;
    CurrStockDataEx quote;
    // Copied rather than cast, because a record may start at an address that is not aligned for
    // the struct or for a double.
    std::memcpy(&quote, body + at, sizeof quote);
    double money = 0;
    std::memcpy(&money, body + at + sizeof quote, sizeof money);
    tagCodeWithMultiNames stock;
    context().quoteLink().GetStock(quote.nkey, stock);
    const bool futures = IsQHMarket(stock.setcode);
    double base = quote.preClosePrice;
    // Futures measure the change from the settlement price and fall back to the previous close
    // while that is zero.
    if (futures && !IsDoubleZero(quote.settle))
      base = quote.settle;
    const double now = GetNowPrice(quote, futures);
    // When asking for outflow, -5 becomes 5 and is kept, while +5 becomes -5 and is skipped below.
    // Amounts in the nodes are thus non-negative in both directions.
    if (!moneyIn_)
      money = -money;
    // A money value that is not finite would make every total of the
    // layouts non-finite and so lay out nothing.
    if (!std::isfinite(money) || money < 0)
      continue;
    // A price of 10.5 on a base of 10 gives a change of 5 percent.
    addSubNode((now / base - 1) * 100, money, stock);
  }
  if (selectFirst_) {
    // Cleared even when there are no nodes, so a later refresh does not select something unasked.
    // The first node is the one with the largest amount.
    selectFirst_ = false;
    if (!nodes_.isEmpty())
      clickItem(nodes_.first());
  }
  recalcLayout();
  host()->setUpdatesEnabled(true);
  host()->update();
}

void CMoneyMapPanel::changeMoneyInOut(bool in) {
  moneyIn_ = in;
  selectFirst_ = true;
  request();
}

void CMoneyMapPanel::changeBlockDomain(short domain) {
  if (!blockMode_)
    return;
  domain_ = domain;
  selectFirst_ = true;
  request();
}

// Maps a block's list index to the domain that holds its stocks: index 5 gives 205 for industry,
// 105 for area and 305 for concept. -1 tells clickItem() to send nothing.
int CMoneyMapPanel::blockDomain(qint64 key) const {
  const BlockData* block = context().config().getBlockData(key);
  if (!block)
    return -1;
  switch (block->category) {
    case BLOCK_INDUSTRY:
      return block->index + 200;
    case BLOCK_AREA:
      return block->index + 100;
    case BLOCK_CONCEPT:
      return block->index + 300;
    default:
      return -1;
  }
}

void CMoneyMapPanel::clickItem(CMoneyMapNode* node) {
  if (!node)
    return;
  context().quoteLink().GetStock(GetNKey(node->m_stock), stock_);
  notifyStockChanged(true);
  if (!blockMode_)
    return;
  const int domain = blockDomain(node->m_stock.nkey);
  if (domain < 0)
    return;
  // The receiver compares the sender name with its own list of linked panels, so the host's object
  // name must be the one used there. A stock-mode money map that is linked takes the value as its
  // new domain and asks for it.
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributeDomain},
                           {QStringLiteral("value"), domain},
                           {QStringLiteral("sender"), host()->objectName()}});
}

CMoneyMapNode* CMoneyMapPanel::hitTest(QPointF point) const {
  if (!contains(point))
    return nullptr;
  for (CMoneyMapNode* node : nodes_)
    if (node->m_rect.contains(point))
      return node;
  return nullptr;
}

void CMoneyMapPanel::onModuleMessage(QByteArray topic, QByteArray msg) {
  const QJsonDocument doc = QJsonDocument::fromJson(msg);
  if (!doc.isObject() || topic != innerGroup())
    return;
  const QJsonObject object = doc.object();
  const QString cmd = object.value(QStringLiteral("cmd")).toString();
  const QString from = object.value(QStringLiteral("sender")).toString();
  // Read anew for each message, so a changed link list counts from the next message on.
  const QStringList linked = host()->property("__event__").toStringList();
  if (!linked.contains(from))
    return;
  if (cmd == QLatin1String("AttributeChanged"))
    orvexHost()->setPanelAttribute(object.value(QStringLiteral("key")).toInt(),
                                   object.value(QStringLiteral("value")));
}

bool CMoneyMapPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    pressed_ = hitTest(event->localPos());
  return CBasePanel::mousePressEvent(event);
}

bool CMoneyMapPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // A click counts only if press and release hit the same node; dragging to another node cancels
    // it.
    if (pressed_ && pressed_ == hitTest(event->localPos()))
      clickItem(pressed_);
    pressed_ = nullptr;
  }
  return CBasePanel::mouseReleaseEvent(event);
}

bool CMoneyMapPanel::mouseMoveEvent(QMouseEvent* event) {
  // An empty text hides the tooltip now showing.
  QToolTip::showText(QPoint(), QString());
  const QPointF pos = event->localPos();
  if (contains(pos)) {
    if (CMoneyMapNode* node = hitTest(pos)) {
      tooltipText_ = node->toolTip();
      tooltipPoint_ = host()->mapToGlobal(pos.toPoint());
      tooltipTimer_.start(kTooltipMs);
    }
  }
  return CBasePanel::mouseMoveEvent(event);
}

// The nodes may have been rebuilt or the pointer may have left during the wait, so both positions
// are looked up afresh and no node pointer is kept. The text shows only if both fall on the same
// node.
void CMoneyMapPanel::showTooltip() {
  CMoneyMapNode* atPoint = hitTest(host()->mapFromGlobal(tooltipPoint_));
  CMoneyMapNode* atCursor = hitTest(host()->mapFromGlobal(QCursor::pos()));
  if (atPoint && atPoint == atCursor)
    QToolTip::showText(tooltipPoint_, tooltipText_, host());
}

void CMoneyMapPanel::paintEvent(QPainter& painter) {
  if (width() <= 0 || height() <= 0)
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  for (CMoneyMapNode* node : nodes_)
    node->paint(painter);
  // Failure is shown only on an empty map; otherwise the last good map stays visible.
  if (load_->isFailed() && nodes_.isEmpty())
    drawLoadFailed(painter, *this);
  const int lineY = int(y() + height() - 22);
  skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(x(), lineY), QPointF(x() + width(), lineY),
                 Qt::SolidLine, 1);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CMoneyMapPanel::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  recalcLayout();
}

void CMoneyMapPanel::popMenu(QPoint global,
                             const QList<std::tuple<QString, bool, std::function<void()>>>& actions) {
  auto* menu = new QMenu(host());
  // popup() returns at once, so the menu cannot live on the stack; it deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& [label, checked, act] : actions) {
    QAction* action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(checked);
    connect(action, &QAction::triggered, this, act);
  }
  // The height must be known before the menu is placed above the point: at y 500 with a height of
  // 80 its top goes to 418.
  menu->adjustSize();
  menu->popup(global - QPoint(0, menu->height() + 2));
}

void CMoneyMapPanel::clickMoneyButton(QPoint global) {
  popMenu(global, {{tr("净流入"), moneyIn_, [this] { changeMoneyInOut(true); }},
                   {tr("净流出"), !moneyIn_, [this] { changeMoneyInOut(false); }}});
}

void CMoneyMapPanel::clickBlockButton(QPoint global) {
  // The check mark compares domain_ with the four values, so a domain outside 30 to 33 leaves the
  // entries unchecked.
  popMenu(global, {{tr("所有板块"), domain_ == 30, [this] { changeBlockDomain(30); }},
                   {tr("行业板块"), domain_ == 32, [this] { changeBlockDomain(32); }},
                   {tr("地域板块"), domain_ == 31, [this] { changeBlockDomain(31); }},
                   {tr("概念板块"), domain_ == 33, [this] { changeBlockDomain(33); }}});
}

}  // namespace Orvex
