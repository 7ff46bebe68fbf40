/*
 * Draws a strip for one stock and turns presses on its lower row into orders or trade queries. The
 * stock attribute moves the push subscription and refills the stock data; from then on pushed
 * quotes replace the snapshot, while code-list and watch-list signals refresh the rest, and these
 * paths end in a repaint. Painting picks a header by skin style and adds the buttons unless the
 * stock is an index. The price line and the orders read the same snapshot, and buttonSlot()
 * supplies the rectangles for both drawing and hit testing.
 */
#include "quote/boards/small_pk.h"

#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "quote/boards/board_cells.h"
#include "quote/boards/board_feed.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Initialising this constant registers the panel under kind 41; nothing reads it afterwards, hence
// the attribute.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(41, &MakePanel<CPTSmallPK>);

// The length is bounded by the array, so a code that fills it without a terminator is not read
// past its end.
QString codeText(const tagCode& stock) {
  return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

double lineHeight(const OrvexSkin::CSkinImplement& skin, const char* font, const QWidget* device) {
  return QFontMetricsF(skin.GetFont(QString::fromLatin1(font), device)).height();
}

}  // namespace

CPTSmallPK::CPTSmallPK(COrvexWidget* host) : CStockPanel(host) {
  // A press on the strip must not take the keyboard focus from the widget that has it.
  host->setFocusPolicy(Qt::NoFocus);
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTSmallPK::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTSmallPK::quoteChanged);
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CPTSmallPK::updateVisableState);
    connect(comm, &CQuoteComm::zxgChanged, this, &CPTSmallPK::zxgChanged);
  }
}

CPTSmallPK::~CPTSmallPK() {
  if (CQuoteComm* comm = communicator()) {
    disconnect(comm, nullptr, this, nullptr);
    // Key 0 means no stock was set, so there is no subscription to give back.
    if (stock_.nkey != 0)
      comm->PushUnSubscribe(this, stock_.nkey);
  }
}

bool CPTSmallPK::create() {
  updateVisableState();
  return true;
}

void CPTSmallPK::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  CQuoteComm* comm = communicator();
  // The old key has to be released before fillStockData() puts the new stock in place, as stock_
  // is the only record of what is subscribed.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  if (comm && value.nkey != 0)
    comm->PushSubscribe(this, value.nkey);
  fillStockData(value);
  updateVisableState();
  repaint();
}

void CPTSmallPK::onMarketInit() {
  tagCodeWithMultiNames stock = stock_;
  context().quoteLink().GetStock(stock_.nkey, stock);
  fillStockData(stock);
  // The refilled data may change whether the stock counts as an index, and the strip's height
  // depends on that.
  updateVisableState();
  repaint();
}

void CPTSmallPK::quoteChanged(QByteArray quotes) {
  // When a batch holds several snapshots of the stock, the last one stays. The closed state is
  // worked out after the snapshot is stored because it is judged from it.
  for (const CurrStockDataEx& snapshot : SnapshotsOf(quotes, stock_.nkey)) {
    snapshotUpdated_ = true;
    snapshot_ = snapshot;
    closed_ = IsStockClosed(stock_, snapshot_);
    repaint();
  }
}

void CPTSmallPK::updateVisableState() {
  host()->setMaximumHeight(isIndex_ ? kIndexStripHeight : kStripHeight);
}

void CPTSmallPK::zxgChanged(int, QVector<int64_t>) {
  CQuoteComm* comm = communicator();
  // The signal's own arguments are ignored; the communicator is asked afresh about the stock shown
  // now. Without a communicator the stock counts as not watched, which only changes the header's
  // colours and font.
  inWatchList_ = comm && comm->IsInZXG(stock_.nkey, -1);
  repaint();
}

double CPTSmallPK::referencePrice() const {
  // Futures are measured against the settlement price, except in market 2, where the previous
  // close is used as for other stocks.
  return isFutures_ && stock_.setcode != 2 ? snapshot_.settle : snapshot_.preClosePrice;
}

// Falls back step by step: latest price, then best bid, then the reference. With no trade yet, a
// bid of 10.20 and a reference of 10.00 it gives 10.20; with no bid either it gives 10.00, which
// shows as no change.
double CPTSmallPK::lastPrice() const {
  if (!IsDoubleZero(snapshot_.nowPrice))
    return snapshot_.nowPrice;
  if (!IsDoubleZero(snapshot_.buyPriceArray[0]))
    return snapshot_.buyPriceArray[0];
  return referencePrice();
}

void CPTSmallPK::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawIt(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTSmallPK::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // An index strip is exactly 30 high, so a larger minimum here would leave it blank.
  if (height() < 30 || width() < 10)
    return;
  if (!hasStkInfo_) {
    skin->drawText(painter, *this, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("PankouName"),
                   QStringLiteral("Stock"), tr("--"));
    return;
  }
  switch (skin->GetStockInfoStyle()) {
    case 3:
      DrawHeaderYRK(painter);
      break;
    case 2:
      DrawHeaderWBN(painter);
      break;
    default:
      DrawHeader(painter);
      break;
  }
  if (!isIndex_)
    DrawButtons(painter);
}

void CPTSmallPK::DrawHeaderYRK(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString code = codeText(stock_);
  const QString name = GetStockNameByLocale(stock_, QLocale());
  const QString font = QStringLiteral("PanKouCodeName");
  const double textWidth = skin->textSize(host(), font, QStringLiteral("%1 %2").arg(code, name)).width();
  const double offset = (width() - textWidth) / 2;
  const QString codeColor = inWatchList_ ? QStringLiteral("PanKouZxg") : QStringLiteral("YRKPankouCode");
  const QString nameColor = inWatchList_ ? QStringLiteral("PanKouZxg") : QStringLiteral("YRKPankouName");
  const QString nameFont = inWatchList_ ? QStringLiteral("Title") : font;
  // The code is drawn first because its drawn width fixes where the name starts: with an offset of
  // 90 and a code 50 wide, the name begins at 90 + 50 + 10 = 150 from the left edge.
  const double cw =
      skin->drawText(painter, QRectF(x() + offset, y(), width() - offset, height()), kAlignLeft, codeColor, font, code)
          .width();
  skin->drawText(painter, QRectF(x() + offset + cw + 10, y(), width() - offset - cw - 10, height()), kAlignLeft,
                 nameColor, nameFont, name);
}

void CPTSmallPK::DrawHeaderWBN(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString text = QStringLiteral("%1 %2").arg(GetStockNameByLocale(stock_, QLocale()), codeText(stock_));
  skin->drawText(painter, *this, Qt::AlignHCenter | Qt::AlignVCenter,
                 inWatchList_ ? QStringLiteral("PanKouZxg") : QStringLiteral("PankouCodeName"),
                 QStringLiteral("PanKouCodeName"), text);
}

void CPTSmallPK::DrawHeader(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double fc = lineHeight(*skin, "PanKouCode", host());
  const QString color = inWatchList_ ? QStringLiteral("PanKouZxg") : QStringLiteral("PankouCodeName");
  // The code goes to the right edge and its width limits the name. At width 300 with a code 60
  // wide, the code covers 230 to 290 and the name may use 10 to 220, which keeps 10 pixels between
  // them.
  const double cw = skin->drawText(painter, QRectF(x() + 10, y() + 5, width() - 20, fc), kAlignRight, color,
                                   QStringLiteral("PanKouCode"), codeText(stock_))
                        .width();
  skin->drawText(painter, QRectF(x() + 10, y() + 5, width() - 30 - cw, fc), kAlignLeft, color,
                 QStringLiteral("PanKouCodeName"), GetStockNameByLocale(stock_, QLocale()));
  if (isIndex_)
    return;
  const double ft = lineHeight(*skin, "Title", host());
  DrawPriceLine(painter, QRectF(x() + 10, y() + 5 + fc, width() - 20, ft));
}

void CPTSmallPK::DrawPriceLine(QPainter& painter, const QRectF& line) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString font = QStringLiteral("Title");
  const double last = lastPrice();
  // The last price is zero here only if latest price, best bid and reference are all zero, so a
  // closed stock with nothing to show gets dashes.
  if (closed_ && IsDoubleZero(last)) {
    skin->drawText(painter, line, kAlignLeft, QStringLiteral("LEVEL"), font, tr("--  --  --"));
    return;
  }
  const double reference = referencePrice();
  // Prices that count as equal give an exact 0, so a rounding remainder cannot show up as a signed
  // zero. For 10.50 against 10.00 the line reads 0.50 and 5.00 percent.
  const double change = IsEquals(last, reference) ? 0 : last - reference;
  const double percent = change / reference * 100;
  const QString color = GetPriceColor(last, reference);
  QRectF rest = line;
  // Draws one number at the left of what remains and cuts its width plus 10 pixels off, so the
  // order of the three calls is their order on screen. All share the colour of the price against
  // the reference.
  const auto next = [&](double value, int decimals, bool percentSign) {
    const double w = skin->drawPrice(painter, rest, kAlignLeft, color, font, value, decimals, percentSign).width() + 10;
    rest.setLeft(rest.left() + w);
  };
  next(last, stkInfo_.precise, false);
  next(change, stkInfo_.precise, false);
  next(percent, 2, true);
}

QRectF CPTSmallPK::buttonSlot(double width, int n) {
  // The four buttons take 200 pixels and the rest is split into five gaps. At width 300 the gap is
  // 20, so slot 1 covers 90 to 140. Below 200 the gap turns negative and the slots overlap.
  const int gap = int((width - 200) / 5);
  return QRectF(gap + n * (gap + kButtonWidth), kButtonTop, kButtonWidth, kButtonHeight);
}

void CPTSmallPK::DrawButtons(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const struct {
    int slot;
    const char* color;
    QString label;
  } buttons[] = {{0, "UP", tr("买")}, {1, "DOWN", tr("卖")}};
  for (const auto& b : buttons) {
    const QRectF slot = buttonSlot(width(), b.slot);
    const QString color = QString::fromLatin1(b.color);
    skin->drawRect(painter, slot, color, Qt::SolidLine, 1.0);
    skin->drawText(painter, slot, Qt::AlignHCenter | Qt::AlignVCenter, color, QStringLiteral("PankouCodeName"),
                   b.label);
  }
}

bool CPTSmallPK::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || isIndex_)
    return false;
  const QPoint at = event->localPos().toPoint();
  if (at.y() < kButtonTop)
    return false;
  const int gap = int((width() - 200) / 5);
  // Keeps the divisor of the next step positive.
  if (gap + kButtonWidth <= 0)
    return true;
  // At width 300 each slot with its gap spans 70 pixels: x = 100 gives n = 1, inside 90 to 140. x
  // = 80 also gives n = 1 but lies left of the slot, so the press is consumed without any action.
  const int n = at.x() / (gap + kButtonWidth);
  const QRectF slot = buttonSlot(width(), n);
  // Edges included, as the drawn outline shows them.
  const bool inside = at.x() >= slot.left() && at.x() <= slot.right() && at.y() >= slot.top() &&
                      at.y() <= slot.bottom();
  if (!inside || n < 0 || n > 3)
    return true;
  const double* bid = snapshot_.buyPriceArray;
  const double* ask = snapshot_.sellPriceArray;
  switch (n) {
    case 0:
      // A buy takes the best ask and a sell the best bid; if that side of the book is empty, the
      // best price of the other side is used. If both are zero, order() drops the request.
      order(IsDoubleZero(ask[0]) ? bid[0] : ask[0], 1);
      break;
    case 1:
      order(IsDoubleZero(bid[0]) ? ask[0] : bid[0], 0);
      break;
    case 2:
      sendTradeQuery("QueryCancel");
      break;
    default:
      sendTradeQuery("QueryHold");
      break;
  }
  return true;
}

void CPTSmallPK::order(double price, int bs) {
  // No order form for an unknown stock or at price 0.
  if (!hasStkInfo_ || IsDoubleZero(price) || !std::isfinite(price))
    return;
  // The price travels as text with the stock's own number of decimals: 10.5 at two decimals is
  // sent as "10.50".
  quickEntrust(QString::number(price, 'f', stkInfo_.precise), QStringLiteral("1"), bs, 0, false);
}

void CPTSmallPK::sendTradeQuery(const char* command) {
  const QJsonObject message{{QStringLiteral("cmd"), QString::fromLatin1(command)}};
  endpoint().sendMessage(screenGroup(), QByteArrayLiteral("Trade"),
                         QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CPTSmallPK::repaint() {
  if (QWidget* h = host())
    h->update();
}

}  // namespace Orvex
