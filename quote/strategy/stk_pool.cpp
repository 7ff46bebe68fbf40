/*
 * Draws a panel that joins three market boards to three strategy sub-pools, with a dated list of
 * the selected sub-pool's stocks below. Two inputs feed it: pushed index quotes fill the board
 * counts, and pool answers, requested each minute and on a date change, fill the heads and stock
 * lists. A faster timer turns the shown sub-pool into a working list sorted by rise. Clicking a
 * sub-pool changes which list is shown and announces its stocks through an inner message. CalcIt
 * computes boxes relative to the panel, and painting and hit tests convert between these and host
 * coordinates.
 */
#include "quote/strategy/stk_pool.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/grid/grid_records.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// The initialiser runs at program start and registers the maker for panel type 39; the constant
// itself is not read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(39, &MakePanel<CStkPool>);

constexpr int kPoolAnswer = 20107;
constexpr PanelAttibute kAttributePool = 6014;
// Pools are fetched from the server once a minute, while the working list is rebuilt twice a
// second from quotes held locally.
constexpr int kRefreshMs = 60000;
constexpr int kListMs = 500;
constexpr int kRows = 20;
constexpr int kRowHeight = 22;

// kind_ picks one of these for a request. The three sub-pools inside each answer are a separate
// index, shown_.
const char* const kPoolIds[] = {"dxpool", "zxpool", "cxpool"};
const QString kFont = QStringLiteral("Navigate");
const QString kFontColor = QStringLiteral("GPCFontColor");
const QString kLine = QStringLiteral("GPCLineColor");

struct BoardIndex {
  short setcode;
  const char* code;
  const char* name;
};
// The position in this table is also the index into indices_, boards_ and boardBoxes_, so a change
// of order or number must be carried through all of them. The names are only marked for
// translation here; tr() runs when they are drawn.
const BoardIndex kBoards[] = {{1, "000001", QT_TRANSLATE_NOOP("Orvex::CStkPool", "沪A主板")},
                              {0, "399001", QT_TRANSLATE_NOOP("Orvex::CStkPool", "深A主板")},
                              {0, "399006", QT_TRANSLATE_NOOP("Orvex::CStkPool", "创业板")}};

// The height at which connecting lines meet a box: one pixel above its centre.
double middle(const QRectF& r) { return r.y() + r.height() / 2 - 1; }

}  // namespace

CStkPool::CStkPool(COrvexWidget* host) : CBasePanel(host) {
  IQuoteLink& link = context().quoteLink();
  for (int k = 0; k < 3; ++k) {
    const qint64 key = GetNKey(kBoards[k].setcode, kBoards[k].code);
    tagCodeWithMultiNames& index = indices_[size_t(k)];
    // Starts from the invalid stock so that the entry is defined before the lookup. Key, setcode
    // and code are written after it, so quotes can be matched whatever the lookup put there.
    index = context().invalidStock();
    link.GetStock(key, index);
    index.nkey = key;
    index.setcode = int8_t(kBoards[k].setcode);
    std::strncpy(index.code, kBoards[k].code, sizeof index.code);
    link.PushSubscribe(this, key);
  }
  refreshTimer_ = startTimer(kRefreshMs);
  listTimer_ = startTimer(kListMs);
  // Without a communicator the panel still works but receives no pushed quotes.
  if (CQuoteComm* comm = link.communicator())
    connections_ << connect(comm, &CQuoteComm::quoteChanged, this, &CStkPool::quoteChanged);
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    connections_ << connect(skin, &OrvexSkin::CSkinImplement::skinChanged, this, &CStkPool::changeSkin);
}

CStkPool::~CStkPool() {
  for (const QMetaObject::Connection& c : connections_)
    disconnect(c);
  QVector<qint64> keys;
  for (const tagCodeWithMultiNames& index : indices_)
    keys << index.nkey;
  // Releases the subscriptions made in the constructor, using the same keys.
  context().quoteLink().PushUnSubscribe(this, keys);
  // The host is the editor's Qt parent; deleting the editor here also takes it off the host's
  // child list, so it is not deleted twice. It is null if create() never ran.
  delete dateEdit_;
}

bool CStkPool::create() {
  // The date goes in through the constructor, before dateChanged is connected, so it triggers no
  // request of its own. The editor must exist before changeSkin and CalcIt, which style and place
  // it.
  dateEdit_ = new QDateEdit(QDate::currentDate(), host());
  dateEdit_->setCalendarPopup(true);
  dateEdit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  connect(dateEdit_, &QDateEdit::dateChanged, this, &CStkPool::onTimeChanged);
  changeSkin();
  dateEdit_->show();
  CalcIt();
  // The pools and the boards show at once rather than after the first
  // minute and the first push.
  requestPool();
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    tagCode codes[3];
    for (int k = 0; k < 3; ++k)
      codes[k] = indices_[size_t(k)];
    // Nothing here listens to this request's response; the board figures are written in
    // quoteChanged alone.
    if (CQuoteRequest* request = comm->GetMultiQuote(3, codes))
      comm->SendRequest(request);
  }
  return true;
}

void CStkPool::setPanelAttributeValue(PanelAttibute, bool) {}
void CStkPool::setPanelAttributeValue(PanelAttibute, int) {}

void CStkPool::changeSkin() {
  if (dateEdit_ && context().skin())
    context().skin()->setStyleSheet(dateEdit_);
}

void CStkPool::timerEvent(QTimerEvent* event) {
  if (event->timerId() == refreshTimer_)
    requestPool();
  else if (event->timerId() == listTimer_)
    Change();
}

void CStkPool::onTimeChanged(QDate) { requestPool(); }

void CStkPool::requestPool() {
  CQuoteComm* comm = context().quoteLink().communicator();
  const QDate date = dateEdit_ ? dateEdit_->date() : QDate::currentDate();
  // Without a communicator or a request nothing is sent, and the pools keep their last content.
  if (CQuoteRequest* request = comm ? comm->GetStrategyPool(kPoolIds[kind_], GetTimeLong(date), kRows) : nullptr) {
    connect(request, &CQuoteRequest::response, this, &CStkPool::response);
    comm->SendRequest(request);
  }
  host()->update();
}

void CStkPool::response() {
  // sender() is only set while a signal is being delivered, so this slot does nothing when called
  // directly.
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

// Reads a body made of a 4-byte count, three heads, then the records of sub-pools 0, 1 and 2 in
// one unbroken run. An answer of another type changes nothing. A body that is too short, or a
// count other than 3, empties the three lists but leaves the heads as they were.
void CStkPool::takeAnswer(const char* answer, int bytes) {
  if (StoredAnswerType(answer, bytes) != kPoolAnswer)
    return;
  const long long body = StoredAnswerBody(answer, bytes);
  const char* at = answer + kAnswerHeaderSize;
  // Stays -1 when the body cannot hold a count, which leads to the clearing branch below.
  int32_t count = -1;
  // Copied bytewise because the answer buffer need not be aligned for an int32_t.
  if (body >= 4)
    std::memcpy(&count, at, 4);
  const long long headsEnd = 4 + 3 * static_cast<long long>(sizeof(StrategyPool_Head));
  if (count == 3 && headsEnd <= body) {
    std::memcpy(static_cast<void*>(heads_.data()), at + 4, 3 * sizeof(StrategyPool_Head));
    // The heads' counts are the server's word only: records are taken
    // while they lie wholly inside the body.
    long long offset = headsEnd;
    for (int k = 0; k < 3; ++k) {
      QVector<StrategyPool_list>& list = pools_[size_t(k)];
      list.clear();
      // A negative count is taken as no records.
      const int wanted = std::max<int32_t>(heads_[size_t(k)].count, 0);
      // The offset runs on across the sub-pools, so each starts where the one before ended. If the
      // heads ask for 1, 3 and 2 records but only two fit in the body, the lists get 1, 1 and 0.
      for (int i = 0; i < wanted && offset + static_cast<long long>(sizeof(StrategyPool_list)) <= body; ++i) {
        StrategyPool_list record;
        std::memcpy(static_cast<void*>(&record), at + offset, sizeof record);
        list.append(record);
        offset += sizeof record;
      }
    }
  } else {
    for (QVector<StrategyPool_list>& list : pools_)
      list.clear();
  }
  // Sent for an empty pool too, so that receivers drop the stocks of the previous answer.
  sendShownPool();
  host()->update();
}

void CStkPool::sendShownPool() {
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributePool},
                           {QStringLiteral("value"), BuildStockArray(pools_[size_t(shown_)])},
                           {QStringLiteral("sender"), host()->objectName()}});
}

void CStkPool::OnChangeStrategy(int index) {
  // Valid indices are 0 to 2, as shown_ indexes pools_ without a further check.
  if (index < 0 || index > 2)
    return;
  shown_ = index;
  sendShownPool();
  host()->update();
}

void CStkPool::quoteChanged(QByteArray quotes) {
  // The array is a run of packed records; a partial one at the end falls away in the division.
  const int n = quotes.size() / int(sizeof(CurrStockDataEx));
  for (int i = 0; i < n; ++i) {
    CurrStockDataEx q;
    std::memcpy(static_cast<void*>(&q), quotes.constData() + i * sizeof q, sizeof q);
    for (int k = 0; k < 3; ++k) {
      if (q.nkey != indices_[size_t(k)].nkey)
        continue;
      Board& b = boards_[size_t(k)];
      // For these index quotes the first buy and sell volume slots are read as the numbers of
      // rising and falling stocks.
      b.rising = int(q.buyVolumeArray[0]);
      b.falling = int(q.sellVolumeArray[0]);
      b.count = GetZsGPNum(context(), indices_[size_t(k)]);
    }
  }
  host()->update();
}

// Rebuilds the list from scratch, so a stock whose quote arrives later gains its rise on a
// following pass.
void CStkPool::Change() {
  working_.clear();
  IQuoteLink& link = context().quoteLink();
  for (const StrategyPool_list& s : pools_[size_t(shown_)]) {
    StrategyPool_Resultlist r{};
    r.setcode = uint8_t(s.stock.setcode);
    std::memcpy(r.code, s.stock.code, std::min(sizeof r.code, sizeof s.stock.code));
    // The stock's code field may be full, so the last position is forced to zero.
    r.code[sizeof s.stock.code - 1] = '\0';
    // NaN stands for an unknown rise: it sorts to the end and is drawn as "--".
    r.rise = std::numeric_limits<double>::quiet_NaN();
    CurrStockDataEx q{};
    // The previous close is the divisor, so a quote without one leaves the rise unknown. A price
    // of 11 after 10 gives 0.1, drawn as 10.00.
    if (link.GetCurrStockDataEx(GetNKey(s.stock), q) && q.preClosePrice != 0)
      r.rise = (q.nowPrice - q.preClosePrice) / q.preClosePrice;
    working_.append(r);
  }
  Sort();
}

void CStkPool::Sort() {
  // Rising order; unknown rises last; one stock listed twice keeps its places.
  std::stable_sort(working_.begin(), working_.end(),
                   [](const StrategyPool_Resultlist& a, const StrategyPool_Resultlist& b) {
                     if (a.setcode == b.setcode && std::strncmp(a.code, b.code, sizeof a.code) == 0)
                       return false;
                     return CompareDouble(a.rise, b.rise, false) < 0;
                   });
}

void CStkPool::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so CalcIt lays out from the new size.
  CBasePanel::resizeEvent(event);
  CalcIt();
}

// Boxes are relative to the panel's corner. For 900 x 641, c is 299 and g is 150: the boards start
// at x 40 with tops at 9, 167 and 325, and the sub-pools at x 460 with tops at 76, 234 and 392.
// The list then begins at 574 and is 63 high.
void CStkPool::CalcIt() {
  const int w = int(width()), h = int(height());
  main_ = QRect(0, 0, w, h);
  const int c = w / 3 - 1;
  const int g = int((h - 1 - 40) * 0.25);
  column_ = c;
  for (int k = 0; k < 3; ++k)
    boardBoxes_[size_t(k)] = QRect(int(c / 5 + 1 - 20), 9 + k * (g + 8), c, g);
  for (int k = 0; k < 3; ++k)
    poolBoxes_[size_t(k)] = QRect(int(c + 2 + c / 3 + 60), g / 2 + 1 + k * (g + 8), c, g);
  // The working list lies below the third sub-pool, under its date label
  // and editor.
  const QRect& third = poolBoxes_[2];
  // QRect::bottom() is the last row inside the box, hence the + 1. Then come a gap of 8 and 24 for
  // the date line.
  const int listTop = third.bottom() + 1 + 8 + 24;
  // A low panel would give a negative height, so it is held at 0.
  listArea_ = QRect(third.x(), listTop, c, std::max(0, h - listTop - 4));
  // The editor is a child of the host, not of the panel, so the panel's own position is added.
  if (dateEdit_)
    dateEdit_->setGeometry(int(x() + 65 + listArea_.x()), int(y() + listArea_.y() - 24), 110, 22);
}

QRectF CStkPool::local(const QRect& r) const { return QRectF(r).translated(x(), y()); }

bool CStkPool::mousePressEvent(QMouseEvent* event) {
  // The event is in host coordinates, the boxes in panel coordinates.
  const QPointF pos = event->localPos() - topLeft();
  for (int k = 0; k < 3; ++k)
    if (QRectF(poolBoxes_[size_t(k)]).contains(pos))
      OnChangeStrategy(k);
  return true;
}

bool CStkPool::mouseMoveEvent(QMouseEvent*) { return true; }
bool CStkPool::mouseReleaseEvent(QMouseEvent*) { return true; }
bool CStkPool::mouseDoubleClickEvent(QMouseEvent*) { return true; }
bool CStkPool::wheelEvent(QWheelEvent*) { return true; }
bool CStkPool::keyPressEvent(QKeyEvent*) { return true; }
void CStkPool::dragEnterEvent(QDragEnterEvent*) {}

void CStkPool::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // DrawTopBtn and the methods it calls dereference the skin unchecked, so this test guards them
  // too.
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("FrameClient"));
  const QRectF m = local(main_);
  skin->drawLine(painter, QStringLiteral("AXIS"), QPointF(x(), m.bottom()), QPointF(m.right(), m.bottom()));
  DrawTopBtn(painter);
}

void CStkPool::DrawTopBtn(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF m = local(main_);
  skin.drawRect(painter, m, QStringLiteral("STBorder"), Qt::SolidLine, 1);
  const int c = column_;
  double xa = 0;
  for (int k = 0; k < 3; ++k) {
    const QRectF b = local(boardBoxes_[size_t(k)]);
    drawBoard(painter, k, b);
    drawPool(painter, k, local(poolBoxes_[size_t(k)]));
    // The x of the vertical line that collects the boards. The board boxes share x and width, so
    // each pass gives the same value, and the last one is used after the loop. With the 900-wide
    // panel at x 0 it is 300 + (600 - 339) / 2 = 430.5.
    xa = x() + (c + 1) + ((2 * c + 2) - (boardBoxes_[size_t(k)].x() + boardBoxes_[size_t(k)].width())) / 2.0;
    skin.drawLine(painter, kLine, QPointF(b.right() + 1, middle(b)), QPointF(xa, middle(b)), Qt::SolidLine, 2);
  }
  skin.drawLine(painter, kLine, QPointF(m.right(), m.top()), QPointF(m.right(), m.bottom()));
  const QRectF b0 = local(boardBoxes_[0]), b2 = local(boardBoxes_[2]);
  const QRectF d0 = local(poolBoxes_[0]), d1 = local(poolBoxes_[1]);
  skin.drawLine(painter, kLine, QPointF(xa, middle(b0)), QPointF(xa, middle(b2)), Qt::SolidLine, 2);
  skin.drawLine(painter, kLine, QPointF(xa, middle(d1)), QPointF(d1.left(), middle(d1)), Qt::SolidLine, 2);
  // The x of the vertical line that feeds the sub-pools, running down to the middle of the working
  // list. In the same example it is (300 + 460) / 2 + 50 = 430.
  const double xb = x() + ((c + 1) + poolBoxes_[0].x()) / 2.0 + 50;
  skin.drawLine(painter, kLine, QPointF(xb, middle(d0)), QPointF(xb, middle(local(listArea_))), Qt::SolidLine, 2);
  for (int k = 0; k < 3; ++k) {
    const QRectF d = local(poolBoxes_[size_t(k)]);
    skin.drawLine(painter, kLine, QPointF(xb, middle(d)), QPointF(d0.left(), middle(d)), Qt::SolidLine, 2);
  }
  drawWorkingList(painter);
}

void CStkPool::drawBoard(QPainter& painter, int k, const QRectF& b) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  skin.fillRect(painter, b, QStringLiteral("GPCDXTitleColor"));
  // Filling one pixel inside the box leaves the title colour as a frame, with the 22-pixel title
  // strip above.
  skin.fillRect(painter, QRectF(b.x() + 1, b.y() + 22, b.width() - 2, b.height() - 23),
                QStringLiteral("GPCDXContentColor"));
  skin.drawText(painter, QRectF(b.x() + 12, b.y(), b.width() - 12, 22), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter,
                kFontColor, kFont, tr(kBoards[k].name));
  const Board& v = boards_[size_t(k)];
  const struct {
    double left;
    int value;
    const char* colour;
    QString label;
  } columns[] = {{b.x() + 1, v.count, "GPCDXTotalTxtColor", tr("总计(只)")},
                 {b.x() + b.width() / 4, v.rising, "UP", tr("涨(只)")},
                 {b.x() + b.width() / 2, v.count - v.rising - v.falling, "LEVEL", tr("平(只)")},
                 {b.x() + 3 * b.width() / 4, v.falling, "DOWN", tr("跌(只)")}};
  const int top = Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignTop;
  for (const auto& col : columns) {
    const QRectF box(col.left, b.y() + 30, b.width() / 4, b.height() - 24);
    const QSizeF n =
        skin.drawText(painter, box, top, QString::fromLatin1(col.colour), kFont, QString::number(col.value));
    // The label sits 5 pixels below the height the number really took, so it follows the skin's
    // font size.
    skin.drawText(painter, box.adjusted(0, n.height() + 5, 0, 0), top, kFontColor, kFont, col.label);
  }
}

void CStkPool::drawPool(QPainter& painter, int k, const QRectF& d) {
  // On a very small panel CalcIt can give boxes without width or height.
  if (d.isEmpty())
    return;
  OrvexSkin::CSkinImplement& skin = *context().skin();
  skin.fillRect(painter, d, k == shown_ ? QStringLiteral("GPCSelColor") : QStringLiteral("GPCDXTitleColor"));
  skin.fillRect(painter, QRectF(d.x() + 1, d.y() + 22, d.width() - 2, d.height() - 24),
                QStringLiteral("GPCDXContentColor"));
  const StrategyPool_Head& head = heads_[size_t(k)];
  skin.drawText(painter, QRectF(d.x() + 12, d.y() + 5, d.width() - 14, d.height() - 29),
                Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, kFontColor, kFont, fieldText(head.name));
  CQuoteComm* comm = context().quoteLink().communicator();
  const int all = boards_[0].count + boards_[1].count + boards_[2].count;
  // The sub-pool's share of the stocks on the three boards: 30 of 1500 is 2.00%. The total is 0
  // until board quotes arrive, and the share is then shown as 0.
  const double share = all ? head.count * 100.0 / all : 0;
  const struct {
    QString value;
    const char* colour;
    QString label;
  } columns[] = {{comm && comm->IsMarketOpend(0) ? tr("开盘") : tr("未开盘"), "GPCFontColor", QString()},
                 {QString::number(head.count), "GPCDXTotalTxtColor", tr("共(只)")},
                 {QStringLiteral("%1%").arg(share, 0, 'f', 2), "GPCFontColor", tr("占(只)")}};
  const int top = Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignTop;
  for (int i = 0; i < 3; ++i) {
    const QRectF box(d.x() + i * d.width() / 3, d.y() + 29, d.width() / 3, d.height() - 23);
    const QSizeF n = skin.drawText(painter, box, top, QString::fromLatin1(columns[i].colour), kFont, columns[i].value);
    // The market state has no label, so its column holds the value only.
    if (!columns[i].label.isEmpty())
      skin.drawText(painter, box.adjusted(0, n.height() + 5, 0, 0), top, kFontColor, kFont, columns[i].label);
  }
}

void CStkPool::drawWorkingList(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF l = local(listArea_);
  skin.drawText(painter, QRectF(l.x(), l.y() - 20, l.width(), 20), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("TXT"), QStringLiteral("Stock"), tr("选股日期"));
  // Only whole rows below the first 22 pixels are drawn: a height of 63 gives 41 / 22, so one row.
  // An area of height 0 gives a negative number and the loop does not run.
  const int rows = std::min<int>(int((l.height() - 22) / kRowHeight), working_.size());
  const double column = l.width() / 3;
  IQuoteLink& link = context().quoteLink();
  const int middleLine = Qt::TextSingleLine | Qt::AlignVCenter;
  for (int i = 0; i < rows; ++i) {
    const StrategyPool_Resultlist& r = working_[i];
    const double ry = l.y() + 22 + i * kRowHeight;
    const QString code = QString::fromLatin1(r.code, int(strnlen(r.code, sizeof r.code)));
    // In narrow columns the code is left out, and the name and rise keep their places.
    if (column > 50)
      skin.drawText(painter, QRectF(l.x() + 4, ry, column, kRowHeight), middleLine | Qt::AlignLeft,
                    QStringLiteral("TXT"), QStringLiteral("Stock"), code);
    tagCodeWithMultiNames stock = context().invalidStock();
    link.GetStock(GetNKey(r.setcode, code.toLatin1().constData()), stock);
    skin.drawText(painter, QRectF(l.x() + column, ry, column, kRowHeight), middleLine | Qt::AlignLeft,
                  QStringLiteral("TXT"), QStringLiteral("Stock"), GetStockNameByLocale(stock, QLocale()));
    const QRectF riseBox(l.x() + 2 * column, ry, column - 4, kRowHeight);
    // The rise is held as a fraction and scaled to percent only here; its colour comes from
    // comparing it with 0.
    if (std::isfinite(r.rise))
      skin.drawPrice(painter, riseBox, middleLine | Qt::AlignRight, GetPriceColor(r.rise, 0), QStringLiteral("Stock"),
                     r.rise * 100, 2, true);
    else
      skin.drawText(painter, riseBox, middleLine | Qt::AlignRight, QStringLiteral("TXT"), QStringLiteral("Stock"),
                    QStringLiteral("--"));
  }
}

}  // namespace Orvex
