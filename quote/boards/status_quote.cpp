/*
 * Paints a one-line strip of stocks, each with name, last price, change, percent and amount, and
 * opens a stock's view on a double click. Setting the stock list rebuilds the items and their push
 * subscription; pushed quotes are copied into the items by key, and painting walks the list in its
 * given order. One rectangle is passed by reference through the drawing helpers, which shrink it
 * from the left until a text no longer fits. Painting stores where each stock was drawn, and the
 * double click looks it up there.
 */
#include "quote/boards/status_quote.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Registers the panel under kind 79 when the constant is initialised.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(79, &MakePanel<CStatusQuote>);

constexpr PanelAttibute kAttributeStocks = 6003;
constexpr int kIntradayView = 501;
constexpr int kSnapshotSize = int(sizeof(CurrStockDataEx));

// The skin of the host's context; the process's for other widgets.
OrvexSkin::CSkinImplement* skinOf(QWidget* widget) {
  if (auto* host = qobject_cast<COrvexWidget*>(widget))
    return host->context().skin();
  return COrvexGlobal::Instance().skin();
}

}  // namespace

// Draws the text only if it fits whole with 10 pixels to spare, then moves the area's left edge
// past it. In an area 100 wide, a text of 40 leaves 50; a following text of 45 needs 55, so it
// returns false and leaves the area untouched.
bool DrawSmartText(QWidget* widget, QPainter& painter, QRectF& area, const QString& colorKey, const QString& text) {
  OrvexSkin::CSkinImplement* skin = skinOf(widget);
  if (!skin)
    return false;
  const QString font = QStringLiteral("StatusBar");
  const double needed = skin->textSize(widget, font, text).width() + 10;
  if (area.width() < needed)
    return false;
  skin->drawText(painter, area, Qt::AlignLeft | Qt::AlignVCenter, colorKey, font, text);
  area.setLeft(area.left() + needed);
  return true;
}

// The colour comes from value against reference, so a caller with a signed difference passes 0 as
// reference. Percent wins over the decimals rule, and the value must already be multiplied by 100.
// With 0 decimals a plain number takes the same format as the amount.
bool DrawSmartFloat(QWidget* widget, QPainter& painter, double value, double reference, QRectF& area, int decimals,
                    bool percent) {
  const QString color = IsEquals(value, reference) ? QStringLiteral("LEVEL")
                        : value > reference        ? QStringLiteral("KP")
                                                   : QStringLiteral("DOWN");
  QString text;
  if (percent)
    text = QString::number(value, 'f', decimals) + QCoreApplication::translate("Orvex::CStatusQuote", "%");
  else if (decimals > 0)
    text = QString::number(value, 'f', decimals);
  else
    text = MakeJE4(value);
  return DrawSmartText(widget, painter, area, color, text);
}

CStatusQuote::CStatusQuote(COrvexWidget* host) : CBasePanel(host) {
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    connect(comm, &CQuoteComm::complete, this, [this](bool) { marketInitialized(); });
    connect(comm, &CQuoteComm::quoteChanged, this, &CStatusQuote::quoteChanged);
  }
}

CStatusQuote::~CStatusQuote() {
  if (CQuoteComm* comm = context().quoteLink().communicator())
    disconnect(comm, nullptr, this, nullptr);
  // Disconnecting does not end the push subscription, so it is given back separately, while
  // m_items still holds the keys.
  subscribe(false);
}

bool CStatusQuote::create() { return true; }

short CStatusQuote::precise(const tagCodeWithMultiNames& stock) const {
  return context().quoteLink().GetPrecise(stock);
}

// Works on the keys in m_items, so a stock listed twice is subscribed once. Both directions must
// see the same map, or some keys would stay subscribed.
void CStatusQuote::subscribe(bool on) {
  CQuoteComm* comm = context().quoteLink().communicator();
  if (!comm || m_items.isEmpty())
    return;
  QVector<long long> keys;
  keys.reserve(m_items.size());
  for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
    keys.append(it.key());
  if (on)
    comm->PushSubscribe(this, keys);
  else
    comm->PushUnSubscribe(this, keys);
}

void CStatusQuote::setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) {
  if (id != kAttributeStocks)
    return;
  // This has to come before the clear, which would lose the keys to unsubscribe.
  subscribe(false);
  m_items.clear();
  for (const tagCodeWithMultiNames& stock : value) {
    // Repeated stocks share one item, while m_stocks keeps the order and the repeats for painting.
    // The quote stays zeroed until a push arrives.
    StatusQuoteItem& item = m_items[stock.nkey];
    item.quote = CurrStockDataEx{};
    item.precise = precise(stock);
  }
  m_stocks = value;
  m_unlisted.clear();
  subscribe(true);
  // Before the code list is loaded every stock could look unlisted, so the check waits;
  // marketInitialized() makes it later.
  if (CQuoteComm* comm = context().quoteLink().communicator(); comm && comm->IsInitialized())
    noteUnlisted();
}

bool CStatusQuote::listed(const tagCodeWithMultiNames& stock) const {
  tagCodeWithMultiNames known;
  return context().quoteLink().GetStock(stock.nkey, known);
}

// Warns once per stock until a new list is set, as m_unlisted remembers the names already
// reported. Stocks without a code share one name and so one warning.
void CStatusQuote::noteUnlisted() {
  for (const tagCodeWithMultiNames& stock : m_stocks) {
    const QString code = QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
    const QString name = code.isEmpty() ? QStringLiteral("without a code") : QStringLiteral("%1:%2").arg(stock.setcode).arg(code);
    if (listed(stock) || m_unlisted.contains(name))
      continue;
    m_unlisted.insert(name);
    qWarning().noquote() << "status strip: stock" << name << "is not in the code list and is left out";
  }
}

const CStatusQuote::StatusQuoteItem* CStatusQuote::item(qint64 key) const {
  const auto it = m_items.constFind(key);
  return it == m_items.cend() ? nullptr : &*it;
}

void CStatusQuote::marketInitialized() {
  for (const tagCodeWithMultiNames& stock : m_stocks) {
    StatusQuoteItem& item = m_items[stock.nkey];
    // The precision may have been read before the code list was there, so it is fetched again; the
    // quote is zeroed so that old figures do not linger.
    item.precise = precise(stock);
    item.quote = CurrStockDataEx{};
  }
  noteUnlisted();
  host()->update();
}

void CStatusQuote::quoteChanged(QByteArray quotes) {
  // Walks the batch in whole records and ignores a cut one at the end: two and a half records give
  // two. The key is read from the first bytes of each, and copying avoids relying on the alignment
  // of the byte array.
  for (int at = 0; at + kSnapshotSize <= quotes.size(); at += kSnapshotSize) {
    qint64 key = 0;
    std::memcpy(&key, quotes.constData() + at, sizeof key);
    const auto it = m_items.find(key);
    if (it == m_items.end())
      continue;
    std::memcpy(static_cast<void*>(&it->quote), quotes.constData() + at, size_t(kSnapshotSize));
    host()->update();
  }
}

// Stops at the first part that does not fit, so a narrow strip shows the leading parts of a stock
// and false tells the caller that the room is used up.
bool CStatusQuote::paintQuote(QPainter& painter, QRectF& area, const tagCodeWithMultiNames& stock) {
  const StatusQuoteItem& item = m_items[stock.nkey];
  const CurrStockDataEx& q = item.quote;
  const bool futures = IsQHMarket(stock.setcode);
  const double reference = futures ? q.settle : q.preClosePrice;
  const double last = GetNowPrice(q, futures);
  QWidget* widget = host();
  if (!DrawSmartText(widget, painter, area, QStringLiteral("StatusQuote"), GetStockNameByLocale(stock, QLocale())))
    return false;
  if (!DrawSmartFloat(widget, painter, last, reference, area, item.precise, false))
    return false;
  if (!DrawSmartFloat(widget, painter, last - reference, 0, area, item.precise, false))
    return false;
  // A zero reference gives dashes instead of a division by zero. For 10.50 against 10.00 the
  // change is 0.50 and the percent 5.00.
  const bool percentShown =
      IsDoubleZero(reference)
          ? DrawSmartText(widget, painter, area, QStringLiteral("LEVEL"), tr("--"))
          : DrawSmartFloat(widget, painter, (last - reference) * 100 / reference, 0, area, 2, true);
  if (!percentShown)
    return false;
  return DrawSmartText(widget, painter, area, QStringLiteral("StatusQuote"), MakeJE4(q.amount));
}

void CStatusQuote::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("StatusBarBg"));
  QRectF area = QRectF(*this).adjusted(10, 0, 0, 0);
  for (const tagCodeWithMultiNames& stock : m_stocks) {
    StatusQuoteItem& item = m_items[stock.nkey];
    if (!listed(stock)) {
      // An empty rectangle contains no point, so a stock left out of the strip cannot be hit by a
      // double click.
      item.rect = QRectF();
      continue;
    }
    // Set to all the remaining room first: a stock cut short by the strip's end keeps that area
    // for clicks. One drawn whole is narrowed below to the width it used, such as 10 to 260, and
    // the next starts 30 further on, at 290.
    item.rect = area;
    const double left = area.left();
    if (!paintQuote(painter, area, stock))
      break;
    item.rect.setWidth(area.left() - left);
    area.setLeft(area.left() + 30);
  }
}

// Hits are tested against the rectangles left by painting. The first stock that contains the point
// is sent to the screen group, and the result of sending decides whether the event counts as
// handled.
bool CStatusQuote::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return false;
  const QPoint at = event->localPos().toPoint();
  for (const tagCodeWithMultiNames& stock : m_stocks) {
    const auto it = m_items.constFind(stock.nkey);
    if (it == m_items.cend() || !it->rect.contains(at))
      continue;
    const QJsonObject view{{QStringLiteral("type"), 2},
                           {QStringLiteral("param1"), kIntradayView},
                           {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(kAttributeStock, BuildStock(stock))}}};
    return endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                                  QJsonDocument(view).toJson(QJsonDocument::Compact));
  }
  return false;
}

}  // namespace Orvex
