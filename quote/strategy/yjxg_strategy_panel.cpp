/*
 * Asks for the strategies of one kind and date, lists them, and announces the selected one to the
 * inner group. A change of kind_ or date_ leads to OnSendXGReq; response and takeAnswer then
 * replace list_, pull the selection and the first visible row back into range, and call
 * OnClickItem so that linked panels follow. layOut derives visibleRows_ from the height. Scroll
 * bar, keys, hit test and drawing all work from topRow_, visibleRows_ and recordCount_, so a
 * change to one of these has to be followed by refreshVScrollBar.
 */
#include "quote/strategy/yjxg_strategy_panel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/strategy/strategy_center_records.h"
#include "skin/skin_implement.h"

namespace Orvex {

// Indexed by kind, so the order must match the button labels in InitSwich. A const array has
// internal linkage by default; the extern declaration in yjxg_records.h makes this one visible
// elsewhere.
const char* const type[4] = {"xt", "ts", "bd", "qs"};

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(29, &MakePanel<CYJXGStrategyPanel>);

constexpr int kAnswerType = 20104;
constexpr PanelAttibute kAttributeKind = 4029;
constexpr PanelAttibute kAttributeDate = 4014;
constexpr PanelAttibute kAttributeName = 5002;
constexpr PanelAttibute kAttributeCode = 5003;
// With kRowPitch 56 this leaves a gap of 6 px between two rows.
constexpr int kRowHeight = 50;
constexpr int kListTop = 13;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRightTop = Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine;

const QString kBorder = QStringLiteral("BORDER");
const QString kText = QStringLiteral("TXT");
const QString kTextFont = QStringLiteral("StockText");
const QString kItemFont = QStringLiteral("YJXGItemText");

// Takes a fraction, not a percentage: 0.0523 becomes "5.23%".
QString percentText(double fraction) { return QStringLiteral("%1%").arg(fraction * 100, 0, 'f', 2); }

}  // namespace

CYJXGStrategyPanel::CYJXGStrategyPanel(COrvexWidget* host) : CBasePanel(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this, &CYJXGStrategyPanel::onModuleMessage);
}

// Both widgets are children of the host and would otherwise stay on it after the panel is gone. An
// unused switch_ is null, which delete accepts.
CYJXGStrategyPanel::~CYJXGStrategyPanel() {
  delete switch_;
  delete scrollBar_;
}

bool CYJXGStrategyPanel::create() {
  CQuoteComm* comm = context().quoteLink().communicator();
  // -1 marks a date that is not known yet; messageDate then asks again each time a selection is
  // announced.
  date_ = comm ? comm->GetMarketOpenDate(0) : -1;
  scrollBar_ = new QScrollBar(Qt::Vertical, host());
  connect(scrollBar_, &QScrollBar::valueChanged, this, &CYJXGStrategyPanel::OnVscrollBarMoved);
  topRow_ = 0;
  selected_ = 0;
  // A host that already has its size sends no resize.
  layOut();
  // Uses kind_ rather than 0, so a kind set as an attribute before create is kept.
  OnSendXGReq(kind_, date_);
  return true;
}

void CYJXGStrategyPanel::OnSendXGReq(int kind, int date) {
  // The kind indexes type[] below, so anything outside 0..3 has to stop here.
  if (kind < 0 || kind >= kOneKeyKinds)
    return;
  CQuoteComm* comm = context().quoteLink().communicator();
  CQuoteRequest* request = comm ? comm->GetStrategyOneKey(type[kind], date) : nullptr;
  if (!request)
    return;
  connect(request, &CQuoteRequest::response, this, &CYJXGStrategyPanel::response);
  comm->SendRequest(request);
}

void CYJXGStrategyPanel::response() {
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

void CYJXGStrategyPanel::takeAnswer(const char* answer, int bytes) {
  if (StoredAnswerType(answer, bytes) != kAnswerType)
    return;
  list_ = CountedAnswer<StrategyOnekey_Result>(answer, bytes, kAnswerType);
  if (!list_.isEmpty()) {
    // The old position is kept where possible: with row 5 selected and a new list of 3 records,
    // row 2 becomes the selection. An empty list leaves selected_ alone and announces nothing;
    // DrawDetail checks the index for that case.
    selected_ = std::clamp(selected_, 0, list_.size() - 1);
    OnClickItem(selected_);
  }
  recordCount_ = list_.size();
  // A shorter list than the last one is shown from a row it has.
  if (recordCount_ < visibleRows_ || topRow_ >= recordCount_)
    topRow_ = std::max(0, std::min(topRow_, recordCount_ - visibleRows_));
  refreshVScrollBar();
  host()->update();
}

int CYJXGStrategyPanel::messageDate() const {
  if (date_ != -1)
    return date_;
  CQuoteComm* comm = context().quoteLink().communicator();
  const QVector<short>& markets = context().config().getSupportMarket();
  // No supported market listed: market 0's date.
  return comm ? comm->GetMarketOpenDate(markets.isEmpty() ? 0 : markets.first()) : -1;
}

// Does not move selected_; callers set it first. The three messages share one sender name, by
// which receivers decide whether to listen.
void CYJXGStrategyPanel::OnClickItem(int index) {
  if (list_.isEmpty())
    return;
  const StrategyOnekey_Result& r = list_[std::clamp(index, 0, list_.size() - 1)];
  const QString code = fieldText(r.code);
  const QString sender = host()->objectName();
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("GetStrategyOneKeyResult")},
                           {QStringLiteral("date"), messageDate()},
                           {QStringLiteral("group"), code},
                           {QStringLiteral("sender"), sender}});
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributeName},
                           {QStringLiteral("value"), fieldText(r.name)},
                           {QStringLiteral("sender"), sender}});
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributeCode},
                           {QStringLiteral("value"), code},
                           {QStringLiteral("sender"), sender}});
  host()->update();
}

void CYJXGStrategyPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kAttributeKind) {
    OnLeftSwitch(value);
  } else if (id == kAttributeDate) {
    OnSetDate(value);
    // The answer for the new date comes later. Announcing the strategy still listed lets linked
    // panels ask for its picks on the new date at once; takeAnswer announces again when the new
    // list is there.
    if (!list_.isEmpty()) {
      selected_ = std::clamp(selected_, 0, list_.size() - 1);
      OnClickItem(selected_);
    }
  }
}

void CYJXGStrategyPanel::OnSetDate(int date) {
  // Keeps 0 and negative values out of date_, where -1 has the meaning of an unknown date.
  if (date <= 0)
    return;
  date_ = date;
  OnSendXGReq(kind_, date);
}

void CYJXGStrategyPanel::OnLeftSwitch(int kind) {
  if (kind < 0 || kind >= kOneKeyKinds)
    return;
  kind_ = kind;
  // Another kind has other strategies, so the old position means nothing there. The old list stays
  // on show until the answer replaces it.
  selected_ = 0;
  OnSendXGReq(kind_, date_);
}

void CYJXGStrategyPanel::onModuleMessage(const QByteArray& topic, const QByteArray& message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject() || topic != innerGroup())
    return;
  const QJsonObject o = doc.object();
  const QString sender = o.value(QStringLiteral("sender")).toString();
  // The host names the panels it listens to; messages of other senders in the same group are
  // dropped here.
  if (!host()->property("__event__").toStringList().contains(sender, Qt::CaseSensitive))
    return;
  if (o.value(QStringLiteral("cmd")).toString() != QLatin1String("AttributeChanged"))
    return;
  const int key = o.value(QStringLiteral("key")).toInt();
  const QJsonValue value = o.value(QStringLiteral("value"));
  // toInt gives 0 for a string or a missing value, and 0 is a valid kind. Without the number check
  // such a message would switch the panel to "xt".
  if ((key == kAttributeDate || key == kAttributeKind) && value.isDouble())
    setPanelAttributeValue(key, value.toInt());
}

void CYJXGStrategyPanel::InitSwich() {
  // A second call keeps the existing switch; building another would lose the pointer the
  // destructor deletes.
  if (switch_)
    return;
  switch_ = new CSwitchEx(context(), host(), Qt::Vertical, QMargins());
  switch_->changeMode(CSwitchEx::ModeButton);
  // In the order of type[], since the position becomes the kind passed to OnLeftSwitch.
  const QString labels[] = {tr("形态"), tr("特色"), tr("波段"), tr("趋势")};
  for (int k = 0; k < kOneKeyKinds; ++k)
    switch_->AddNormalSwitch(labels[k], [this, k] { OnLeftSwitch(k); });
  switch_->SetCurSel(0, true);
}

void CYJXGStrategyPanel::refreshVScrollBar() {
  if (scrollBar_) {
    // setRange and setValue can emit valueChanged, which would lead back through OnVscrollBarMoved
    // into this method.
    const QSignalBlocker quiet(scrollBar_);
    // The last scroll position is the one that shows a full page: 20 records with 7 visible give 0
    // to 13.
    scrollBar_->setRange(0, std::max(0, recordCount_ - visibleRows_));
    scrollBar_->setValue(topRow_);
  }
  host()->update();
}

void CYJXGStrategyPanel::OnVscrollBarMoved(int value) {
  // Accepts only positions whose page lies wholly inside the list, so dragging cannot leave blank
  // rows at the end.
  if (value < recordCount_ && value + visibleRows_ <= recordCount_) {
    topRow_ = value;
    refreshVScrollBar();
  }
}

void CYJXGStrategyPanel::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  layOut();
}

void CYJXGStrategyPanel::layOut() {
  const double h = height();
  if (h < 100)
    return;
  // At a height of 600 the list gets 400 px, and (400 - 13) / 55 gives 7 rows. They need 13 + 6 *
  // 56 + 50 = 399 px, because the last row needs no gap below it; dividing by 56 would give only
  // 6.
  const double list = h - detailHeight_;
  // Rows are laid out every 56 px; the count uses 55. No negative count
  // for a list shorter than its top margin.
  visibleRows_ = std::max(0, int((list - kListTop) / 55));
  // Keeps the page full after a resize. With 10 records, 7 visible and topRow_ 5, the first row
  // becomes 3; a list shorter than the page starts at 0.
  if (recordCount_ < visibleRows_)
    topRow_ = 0;
  else if (topRow_ + visibleRows_ > recordCount_)
    topRow_ = recordCount_ - visibleRows_;
  // Covers the list part only; the details below use the full width.
  if (scrollBar_)
    scrollBar_->setGeometry(int(x() + width() - 18), 0, 18, std::max(0, int(list)));
  if (switch_)
    switch_->setGeometry(int(x()), int(y()), 0, int(h));
  refreshVScrollBar();
}

bool CYJXGStrategyPanel::keyPressEvent(QKeyEvent* event) {
  // The keys move the view, not the selection: selected_ stays as it is and no message goes out.
  switch (event->key()) {
    case Qt::Key_Down:
      if (topRow_ + visibleRows_ >= recordCount_)
        return false;
      ++topRow_;
      refreshVScrollBar();
      return true;
    case Qt::Key_Up:
      if (topRow_ <= 0)
        return false;
      --topRow_;
      refreshVScrollBar();
      return true;
    default:
      return true;
  }
}

bool CYJXGStrategyPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    onLButtonDown(QPointF(event->localPos().toPoint()));
  return true;
}

bool CYJXGStrategyPanel::mouseReleaseEvent(QMouseEvent*) { return false; }

void CYJXGStrategyPanel::onLButtonDown(QPointF point) {
  if (!contains(point))
    return;
  // Tests rows with the pitch and height they are drawn with. A click at y 80 lies in the second
  // visible row (69 to 119) and selects topRow_ + 1; y 66 falls in the gap and changes nothing.
  for (int k = 0; k < visibleRows_ && topRow_ + k < recordCount_; ++k) {
    if (QRectF(x() + 6, kListTop + k * kRowPitch, width() - 24, kRowHeight).contains(point)) {
      selected_ = topRow_ + k;
      OnClickItem(selected_);
      break;
    }
  }
  host()->update();
}

// Rates the share of picked stocks that rose, in steps of a tenth: 13 of 20 is 0.65, 65 + 10 is
// 75, and the integer division gives 7. A share of 0 gives 1, also when nothing was picked, since
// r is set to 0 instead of dividing by zero.
int CYJXGStrategyPanel::starScore(int rising, int picked) {
  const double r = picked > 0 ? double(rising) / picked : 0;
  if (r < 0)
    return 0;
  // Without this cap a share of 1.0 would give 110 / 10 = 11, more than five stars can show. The
  // tolerance treats a quotient a rounding error below 0.9 as 0.9.
  if (r > 0.9 || std::abs(r - 0.9) < 1e-6)
    return 10;
  // Halves round to even, as the default rounding mode does.
  return int(std::nearbyint(r * 100 + 10)) / 10;
}

void CYJXGStrategyPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawIt(painter);
  // Drawn last so that the list and the details do not cover the frame.
  skin->drawRect(painter, *this, kBorder, Qt::SolidLine, 1);
}

void CYJXGStrategyPanel::DrawIt(QPainter& painter) {
  // Neither this method nor the two it calls checks the skin; they rely on paintEvent returning
  // early without one.
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double s = scrollBar_ ? scrollBar_->width() : 0;
  DrawStrategyItem(painter, QRectF(x(), y(), width() - s, height() - detailHeight_));
  DrawDetail(painter, QRectF(x(), y() + height() - detailHeight_, width(), detailHeight_));
  skin->drawRect(painter, QRectF(x(), y(), width(), height() - 1), kBorder, Qt::SolidLine, 1);
}

void CYJXGStrategyPanel::DrawStrategyItem(QPainter& painter, QRectF area) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QSizeF star = skin.GetBitmapSize(QStringLiteral("star"));
  if (topRow_ >= recordCount_)
    return;
  const int left = int(area.x() + 6);
  const int w = int(area.width() - 6);
  // takeAnswer sets recordCount_ only after announcing the selection, so count and list can differ
  // for a moment. Testing both keeps the index valid.
  for (int k = 0; k < visibleRows_ && topRow_ + k < recordCount_ && topRow_ + k < list_.size(); ++k) {
    const int row = topRow_ + k;
    const StrategyOnekey_Result& r = list_[row];
    const int top = int(area.y() + kListTop) + kRowPitch * k;
    const QRectF box(left, top, w, kRowHeight);
    if (row == selected_)
      skin.drawImage(painter, box, QStringLiteral("chooseBgSel"));
    else
      skin.fillRect(painter, box, QStringLiteral("YJXGItem"));
    skin.drawText(painter, QRectF(left + 12, top, w - 12, kRowHeight), kLeft, QStringLiteral("YJXGItemTitleColor"),
                  QStringLiteral("YJXGItemTitle"), fieldText(r.name));
    const double ret = r.dayReturn;
    const QSizeF th = skin.drawText(painter, QRectF(left + 12, top + 10, w - 30, 40), kRightTop, GetPriceColor(ret, 0),
                                    kItemFont, percentText(ret));
    const int score = starScore(r.rising, r.picked);
    // The five stars end 18 px before the row's right edge, in line with the return above them,
    // whose text height gives their top.
    const double sx = left + w - 18 - 5 * star.width();
    const double sy = top + 10 + th.height() + 5;
    for (int j = 1; j <= 5; ++j) {
      // Each star stands for two points. A score of 7 gives three selected stars, then "star" for
      // the odd point (2 * 4 == 7 + 1), then one grey star.
      const QString image = 2 * j <= score       ? QStringLiteral("star_selected")
                            : 2 * j == score + 1 ? QStringLiteral("star")
                                                 : QStringLiteral("greystar");
      skin.drawImage(painter, QRectF(sx + (j - 1) * star.width(), sy, star.width(), star.height()), image);
    }
  }
}

void CYJXGStrategyPanel::DrawDetail(QPainter& painter, QRectF area) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const double dx = area.x(), dy = area.y(), dw = area.width();
  const QRectF caption(dx, dy, dw, 20);
  skin.fillRect(painter, caption, QStringLiteral("FrameCaption"));
  skin.drawRect(painter, caption, kBorder, Qt::SolidLine, 1);
  skin.drawText(painter, QRectF(dx + 10, dy, dw - 10, 20), kLeft, kText, kTextFont, tr("指标详情"));
  // With nothing selected, or an empty list, only the caption is drawn.
  if (selected_ < 0 || selected_ >= recordCount_ || selected_ >= list_.size())
    return;
  const StrategyOnekey_Result& r = list_[selected_];
  // The drawn width of the name places the date 20 px behind it, whatever the name's length.
  const double nw = skin.drawText(painter, QRectF(dx + 10, dy + 20, dw, 30), kLeft, QStringLiteral("YJXGDetailName"),
                                  kItemFont, fieldText(r.name)).width();
  skin.drawText(painter, QRectF(dx + 10 + nw + 20, dy + 20, dw - nw - 20, 30), kLeft, kText, kTextFont,
                GetCPTDateStr(r.pickDate, OrvexSkin::CSkinImplement::MonthDay));
  skin.drawLine(painter, QStringLiteral("STDash"), QPointF(0, dy + 50), QPointF(dx + dw + 10, dy + 50), Qt::DashLine, 1);

  const double ret = r.dayReturn;
  const int falling = r.falling;
  const int picked = r.picked;
  struct Line {
    QString label, value, colour;
  };
  // The rate is worked out from the counts: 3 rising of 8 picked give "37.50%". Without picks it
  // shows "--", which also avoids dividing by zero.
  const Line lines[] = {
      {tr("选股类型:"), tr("%1选股").arg(fieldText(r.pickType)), kText},
      {tr("日收益率:"), percentText(ret), GetPriceColor(ret, 0)},
      {tr("上 涨 数:"), QString::number(r.rising), QStringLiteral("UP")},
      {tr("下 跌 数:"), QString::number(falling), falling == 0 ? QStringLiteral("LEVEL") : QStringLiteral("DOWN")},
      {tr("上 涨 率:"), picked >= 1 ? QStringLiteral("%1%").arg(r.rising * 100.0 / picked, 0, 'f', 2) : tr("--"),
       picked >= 1 ? QStringLiteral("KP") : kText},
  };
  // Caption 20, name 30 and five lines of 30 fill the 200 px of kDetailHeight exactly; a further
  // line needs a larger value there.
  for (int i = 0; i < 5; ++i) {
    const double ly = dy + 50 + 30 * i;
    const double lw = skin.drawText(painter, QRectF(dx + 10, ly, dw, 30), kLeft, kText, kTextFont, lines[i].label).width();
    skin.drawText(painter, QRectF(dx + 10 + lw + 5, ly, dw - lw - 5, 30), kLeft, lines[i].colour, kTextFont,
                  lines[i].value);
  }
}

}  // namespace Orvex
