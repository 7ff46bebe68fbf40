#include "quote/strategy/strategy_center_panel.h"

#include <QDate>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/profit/his_profit_info_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/services/text_fit.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(32, &MakePanel<CStrategyCenterPanel>);

constexpr int kListAnswer = 20100;
constexpr int kProfitAnswer = 20101;
constexpr int kSuccessAnswer = 20102;
constexpr PanelAttibute kAttributeStrategy = 5003;
constexpr double kRowWidth = CStrategyCenterPanel::kListWidth - 18;  // beside the scroll bar
constexpr int kSingle = Qt::TextSingleLine;

const QString kBorder = QStringLiteral("STBorder");
const QString kItemFont = QStringLiteral("StrategyCenterItem");
const QString kText = QStringLiteral("STTXT");

bool isZero(double v) { return std::abs(v) < 1e-6; }

// A fraction as a percent with two decimals, coloured against 0.
QSizeF drawPercent(OrvexSkin::CSkinImplement& skin, QPainter& p, const QRectF& box, int flags,
                   const QString& font, double fraction) {
  return skin.drawPrice(p, box, flags | kSingle, GetPriceColor(fraction, 0), font, fraction * 100, 2, true);
}

QString percentText(double value) { return QStringLiteral("%1%").arg(value, 0, 'f', 2); }

// How far a text advances in a skin font: its whole width, not its ink.
double advance(const OrvexSkin::CSkinImplement& skin, const QPaintDevice* device, const QString& font,
               const QString& text) {
  return QFontMetricsF(skin.GetFont(font, device), const_cast<QPaintDevice*>(device)).horizontalAdvance(text);
}

}  // namespace

CStrategyCenterPanel::CStrategyCenterPanel(COrvexWidget* host) : CBasePanel(host) {}

CStrategyCenterPanel::~CStrategyCenterPanel() {
  delete popup_;
  delete scrollBar_;
}

bool CStrategyCenterPanel::create() {
  popup_ = new CHisProfitInfoDlg(context(), host());
  popup_->SetInfoMode(1);
  popup_->hide();
  scrollBar_ = new QScrollBar(Qt::Vertical, host());
  connect(scrollBar_, &QScrollBar::valueChanged, this, &CStrategyCenterPanel::OnVscrollBarMoved);
  topRow_ = 0;
  selected_ = 0;
  layOut();
  SendStrategyListReq(tradingDate());
  return true;
}

int CStrategyCenterPanel::tradingDate() const {
  CQuoteComm* comm = context().quoteLink().communicator();
  return comm ? comm->GetMarketOpenDate(0) : -1;
}

bool CStrategyCenterPanel::SendStrategyListReq(int date) {
  CQuoteComm* comm = context().quoteLink().communicator();
  CQuoteRequest* request = comm ? comm->GetStrategyCenterList("StrategyBS", date) : nullptr;
  if (!request)
    return false;
  connect(request, &CQuoteRequest::response, this, &CStrategyCenterPanel::response);
  comm->SendRequest(request);
  return true;
}

void CStrategyCenterPanel::OnClickItem(int index) {
  if (list_.isEmpty() || index < 0 || index >= list_.size())
    return;
  const StrategyBS_List_AnsInfo item = list_[index];
  const QByteArray id = fieldBytes(item.id);
  if (CQuoteComm* comm = context().quoteLink().communicator()) {
    if (CQuoteRequest* profit = comm->GetStrategyCenterProfit(id.constData(), tradingDate(), 0)) {
      connect(profit, &CQuoteRequest::response, this, &CStrategyCenterPanel::response);
      comm->SendRequest(profit);
    }
    if (CQuoteRequest* success = comm->GetStrategyCenterSuccess(id.constData())) {
      connect(success, &CQuoteRequest::response, this, &CStrategyCenterPanel::response);
      comm->SendRequest(success);
    }
  }
  sendInnerMsg(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("AttributeChanged")},
                           {QStringLiteral("key"), kAttributeStrategy},
                           {QStringLiteral("value"), QString::fromUtf8(id)},
                           {QStringLiteral("sender"), host()->objectName()}});
}

void CStrategyCenterPanel::response() {
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

void CStrategyCenterPanel::takeAnswer(const char* answer, int bytes) {
  switch (StoredAnswerType(answer, bytes)) {
    case kListAnswer:
      list_ = CountedAnswer<StrategyBS_List_AnsInfo>(answer, bytes, kListAnswer);
      rowCount_ = list_.size();
      if (rowCount_ > 0) {
        selected_ = std::clamp(selected_, 0, rowCount_ - 1);
        OnClickItem(selected_);
      }
      refreshVScrollBar();
      break;
    case kProfitAnswer:
      profits_ = CountedAnswer<StrategyBS_Profit>(answer, bytes, kProfitAnswer);
      break;
    case kSuccessAnswer: {
      // Four horizons; one the body does not hold wholly stays zero.
      success_ = {};
      const long long body = StoredAnswerBody(answer, bytes);
      for (int r = 0; r < 4 && (r + 1) * static_cast<long long>(sizeof(StrategyBS_Success_Ans)) <= body; ++r)
        std::memcpy(static_cast<void*>(&success_[size_t(r)]),
                    answer + kAnswerHeaderSize + r * sizeof(StrategyBS_Success_Ans), sizeof(StrategyBS_Success_Ans));
      break;
    }
    default:
      return;
  }
  host()->update();
}

void CStrategyCenterPanel::refreshVScrollBar() {
  if (scrollBar_) {
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, std::max(0, rowCount_ - visibleRows_));
    scrollBar_->setValue(topRow_);
  }
  host()->update();
}

void CStrategyCenterPanel::OnVscrollBarMoved(int value) {
  if (value < rowCount_ && value + visibleRows_ <= rowCount_) {
    topRow_ = value;
    refreshVScrollBar();
  }
}

void CStrategyCenterPanel::resizeEvent(QResizeEvent* event) {
  CBasePanel::resizeEvent(event);
  layOut();
}

void CStrategyCenterPanel::layOut() {
  const double h = height();
  if (h < 100)
    return;
  visibleRows_ = int((h - 13) / kRowHeight);
  if (rowCount_ < visibleRows_)
    topRow_ = 0;
  else if (topRow_ + visibleRows_ > rowCount_)
    topRow_ = rowCount_ - visibleRows_;
  if (scrollBar_)
    scrollBar_->setGeometry(int(kRowWidth), 0, 18, int(h - 1));
  profitArea_ = QRectF(x() + kListWidth, y(), width() - kListWidth, h * 0.5);
  successArea_ = QRectF(x() + kListWidth, y() + h * 0.5, width() - kListWidth, h * 0.5);
  refreshVScrollBar();
}

bool CStrategyCenterPanel::wheelEvent(QWheelEvent* event) {
  const int d = event->angleDelta().y();
  const int p = scrollBar_ ? scrollBar_->value() : topRow_;
  bool changed = false;
  if (d <= -120) {
    if (p + 1 < rowCount_ && p + 1 + visibleRows_ <= rowCount_) {
      topRow_ = p + 1;
      changed = true;
    }
  } else if (d >= 120 && p > 0) {
    if (p <= rowCount_ && p - 1 + visibleRows_ <= rowCount_) {
      topRow_ = p - 1;
      changed = true;
    }
  }
  if (changed)
    refreshVScrollBar();
  if (d <= -120 || (d >= 120 && p > 0)) {
    event->accept();
    return false;
  }
  return true;
}

bool CStrategyCenterPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return true;
  const QPointF pos = event->localPos().toPoint();
  if (!contains(pos))
    return true;
  for (int k = 0; k < visibleRows_ && topRow_ + k < rowCount_; ++k) {
    if (QRectF(x(), y() + k * kRowHeight, kRowWidth, kRowHeight).contains(pos)) {
      selected_ = topRow_ + k;
      OnClickItem(selected_);
      break;
    }
  }
  host()->update();
  return true;
}

bool CStrategyCenterPanel::mouseReleaseEvent(QMouseEvent*) { return false; }

void CStrategyCenterPanel::showPopup(const QRectF& plot) {
  // On the plot's top edge, at its right end while the pointer is near its left.
  const double left = mouse_.x() - plot.left() < 180 ? plot.right() - 180 : plot.left();
  popup_->move(int(left), int(plot.top()));
  popup_->show();
}

QRectF CStrategyCenterPanel::plotArea(const QRectF& area) {
  return QRectF(area.x() + 55, area.y() + 60, area.width() - 85, area.height() - 90);
}

bool CStrategyCenterPanel::mouseMoveEvent(QMouseEvent* event) {
  const QRectF plot = plotArea(profitArea_);
  const QPointF pos = event->localPos();
  hovering_ = plot.contains(pos);
  if (hovering_) {
    mouse_ = pos;
    // Shown once it holds a day: before the first point under the pointer
    // it would show an empty record.
    if (popup_ && popupFilled_)
      showPopup(plot);
  } else if (popup_) {
    popup_->hide();
  }
  host()->update();
  return true;
}

void CStrategyCenterPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  drawList(painter);
  drawProfit(painter);
  drawSuccess(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CStrategyCenterPanel::drawList(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  skin.drawRect(painter, QRectF(x(), y(), kRowWidth, kRowHeight), kBorder, Qt::SolidLine, 1);
  for (int k = 0; k < visibleRows_ && topRow_ + k < rowCount_; ++k) {
    const int index = topRow_ + k;
    drawRow(painter, list_[index], QRectF(x(), y() + k * kRowHeight, kRowWidth, kRowHeight), index == selected_);
  }
}

void CStrategyCenterPanel::drawRow(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& r,
                                   bool selected) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  skin.fillRect(painter, r, selected ? QStringLiteral("STSelBgColor") : QStringLiteral("BACK"));
  skin.drawRect(painter, r, kBorder, Qt::SolidLine, 1);
  drawRise(painter, item, QRectF(r.x() + 5, r.y() + 19, 102, 102));
  drawFacts(painter, item, QRectF(r.x() + 5 + 104, r.y() + 24, 210, r.height() - 24 - 3));
  skin.drawLine(painter, kBorder, QPointF(r.x(), r.bottom()), QPointF(r.x() + kRowWidth, r.bottom()));
}

namespace {

// The ink of a text drawn top-aligned and centred: how far it reaches to
// either side, and its top and height below the top of its line.
struct Ink {
  double half = 0;  // the farther of its ends from the line's centre
  double top = 0, height = 0, line = 0;
};

// How far the corners of the ink of a line whose top is `top` (from the
// circle's centre) reach past `radius`: 0 when inside.
double pastRing(const Ink& ink, double top, double radius) {
  const double from = top + ink.top;
  const double far = std::max(std::abs(from), std::abs(from + ink.height));
  return std::max(0.0, std::hypot(ink.half, far) - radius);
}

// The ink of `text` in `font`.
Ink inkOf(const QFont& font, const QPaintDevice* device, const QString& text) {
  const QFontMetricsF m(font, const_cast<QPaintDevice*>(device));
  const QRectF tight = m.tightBoundingRect(text);
  // Centred by its advance; the ink sits within it by the side bearings.
  const double start = -m.horizontalAdvance(text) / 2;
  const double half = std::max(std::abs(start + tight.left()), std::abs(start + tight.right())) + 0.5;
  return Ink{half, m.ascent() + tight.top(), tight.height(), m.height()};
}

}  // namespace

// The rise over "策略涨幅", their ink inside the ring and the pair as near
// the centre as that allows; a rise too wide for the ring in its own font
// is drawn a little smaller, down to the item font.
void CStrategyCenterPanel::drawRise(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& circle) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QPaintDevice* device = painter.device();
  skin.fillEllipse(painter, circle, QStringLiteral("STZFFillColor"));
  skin.drawEllipse(painter, circle, QStringLiteral("STZEFLINE"), Qt::SolidLine, 2);
  const QString label = tr("策略涨幅");
  const QString rise = OrvexSkin::CSkinImplement::priceText(item.strategyRise * 100, 2, true, false);
  const double radius = circle.width() / 2 - 2.5;  // inside the ring's inner edge
  const double gap = 2;
  const Ink labelInk = inkOf(skin.GetFont(kItemFont, device), device, label);
  // The top of the pair from the centre: the least reach past the ring,
  // then the pair's ink the most even about the centre.
  const auto place = [&](const Ink& riseInk, double& past) {
    double best = -riseInk.line / 2, evenness = 1e9;
    past = 1e9;
    for (double top = -radius - riseInk.top; top <= 0; top += 0.5) {
      const double labelTop = top + riseInk.top + riseInk.height + gap - labelInk.top;
      const double reach = std::max(pastRing(riseInk, top, radius), pastRing(labelInk, labelTop, radius));
      const double off = std::abs(top + riseInk.top + labelTop + labelInk.top + labelInk.height);
      if (reach < past - 1e-9 || (reach < past + 1e-9 && off < evenness)) {
        past = reach;
        evenness = off;
        best = top;
      }
    }
    return best;
  };
  QFont riseFont = skin.GetFont(QStringLiteral("StrategyCenterItemZF"), device);
  const QFont smallest = skin.GetFont(kItemFont, device);
  const bool pixels = riseFont.pixelSize() > 0;
  const auto sizeOf = [pixels](const QFont& f) { return pixels ? double(f.pixelSize()) : f.pointSizeF(); };
  Ink riseInk = inkOf(riseFont, device, rise);
  double past = 0;
  double top = place(riseInk, past);
  while (past > 0 && sizeOf(riseFont) > sizeOf(smallest)) {
    if (pixels)
      riseFont.setPixelSize(riseFont.pixelSize() - 1);
    else
      riseFont.setPointSizeF(riseFont.pointSizeF() - 0.5);
    riseInk = inkOf(riseFont, device, rise);
    top = place(riseInk, past);
  }
  const double y = circle.center().y() + top;
  const double labelY = y + riseInk.top + riseInk.height + gap - labelInk.top;
  painter.save();
  painter.setFont(riseFont);
  painter.setPen(skin.GetColor(GetPriceColor(item.strategyRise, 0)));
  painter.drawText(QRectF(circle.x(), y, circle.width(), riseInk.line), kSingle | Qt::AlignHCenter | Qt::AlignTop, rise);
  painter.restore();
  skin.drawText(painter, QRectF(circle.x(), labelY, circle.width(), labelInk.line),
                kSingle | Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("STColor"), kItemFont, label);
}

// The pick line: its date when there is one, else what was picked.
QString CStrategyCenterPanel::pickText(const StrategyBS_List_AnsInfo& item) {
  const int date = item.pickDate;
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  if (date > 0 && day.isValid())
    return tr("%1-%2 入选%3只").arg(day.month()).arg(day.day()).arg(int(item.pickCount));
  return item.pickCount > 0 ? tr("入选%1只").arg(int(item.pickCount)) : tr("暂无入选");
}

// Four lines top-down in `b`: the name, today's rise and the success rate,
// the stop levels, the pick. The gaps shrink where the fonts are large, so
// the last line stays inside the row; a second column starts after the
// first one's text where that runs long.
void CStrategyCenterPanel::drawFacts(QPainter& painter, const StrategyBS_List_AnsInfo& item, const QRectF& b) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QPaintDevice* device = painter.device();
  const int top = kSingle | Qt::AlignLeft | Qt::AlignTop;
  const QString label = QStringLiteral("STColor");
  const QString nameFont = QStringLiteral("StrategyCenterItemName");
  const QString levelFont = QStringLiteral("StockText");
  const QString name = fieldText(item.name);
  const QString picked = pickText(item);
  const double nameHeight = skin.textSize(device, nameFont, name.isEmpty() ? QStringLiteral("X") : name).height();
  const double itemHeight = skin.textSize(device, kItemFont, tr("当日涨幅:")).height();
  const double levelHeight = std::max(itemHeight, skin.textSize(device, levelFont, QStringLiteral("--")).height());
  const double free = b.height() - nameHeight - 2 * itemHeight - levelHeight;
  const double scale = std::clamp(free / 32, 0.15, 1.0);  // the designed gaps: 12, 10, 10

  auto at = [&b](double left, double lineY) { return QRectF(left, lineY, b.right() - left, b.bottom() - lineY); };
  // A labelled value: the label, then the value `gap` pixels after it; the
  // right end of the value.
  auto labelled = [&](double left, double lineY, const QString& text, double gap) {
    return left + skin.drawText(painter, at(left, lineY), top, label, kItemFont, text).width() + gap;
  };
  auto percent = [&](double left, double lineY, double value) {
    return left + drawPercent(skin, painter, at(left, lineY), top, kItemFont, value).width();
  };
  auto level = [&](double left, double lineY, double value) {
    if (isZero(value))
      return left + skin.drawText(painter, at(left, lineY), top, QStringLiteral("TXT"), levelFont, QStringLiteral("--")).width();
    return percent(left, lineY, value);
  };

  const double line1 = b.y();
  skin.drawText(painter, at(b.x(), line1), top, QStringLiteral("STCLNAMEColor"), nameFont, name);
  const double line2 = line1 + nameHeight + 12 * scale;
  const double end2 = percent(labelled(b.x(), line2, tr("当日涨幅:"), 2), line2, item.todayRise);
  percent(labelled(std::max(b.x() + 105 + 8, end2 + 8), line2, tr("胜率:"), 10), line2, item.successRate);
  const double line3 = line2 + itemHeight + 10 * scale;
  const double end3 = level(labelled(b.x(), line3, tr("止盈:"), 10), line3, item.stopProfit);
  level(labelled(std::max(b.x() + 105 + 5, end3 + 8), line3, tr("止损:"), 10), line3, item.stopLoss);
  const double line4 = line3 + levelHeight + 10 * scale;
  skin.drawText(painter, at(b.x(), line4), top, QStringLiteral("STTXTSel"), kItemFont, picked);
}

void CStrategyCenterPanel::drawProfit(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF& p = profitArea_;
  const double x = p.x(), y = p.y(), w = p.width();
  skin.drawRect(painter, p, kBorder, Qt::SolidLine, 1);
  if (selected_ >= 0 && selected_ < list_.size())
    skin.drawText(painter, QRectF(x + 2, y, w - 2, 30), kSingle | Qt::AlignLeft | Qt::AlignVCenter, kText, kItemFont,
                  fieldText(list_[selected_].name));
  skin.drawLine(painter, kBorder, QPointF(x + 2, y + 30), QPointF(x + w, y + 30));
  if (w > 315)
    skin.drawText(painter, QRectF(x + 55, y + 30, w - 15, 22), kSingle | Qt::AlignLeft | Qt::AlignBottom, kText,
                  kItemFont, tr("收益曲线"));

  // Legend: right-aligned texts, each with its colour box 20 px to its left.
  const int legend = kSingle | Qt::AlignRight | Qt::AlignVCenter;
  const QRectF first(x + 55, y + 30, w - 85, 30);
  const double t1 = skin.drawText(painter, first, legend, QStringLiteral("STRed"), kItemFont, tr("策略收益率")).width();
  skin.fillRect(painter, QRectF(first.right() - t1 - 20, y + 36, 15, 16), QStringLiteral("STRed"));
  if (w > 250) {
    const QRectF second(x + 55, y + 30, w - 85 - t1 - 40, 30);
    const double t2 = skin.drawText(painter, second, legend, QStringLiteral("STBlue"), kItemFont, tr("沪深300")).width();
    skin.fillRect(painter, QRectF(second.right() - t2 - 20, y + 36, 15, 16), QStringLiteral("STBlue"));
  }

  const QRectF a = plotArea(p);
  skin.fillRect(painter, a, QStringLiteral("STBgColor"));
  skin.drawRect(painter, a, kBorder, Qt::SolidLine, 1);
  for (int k = 0; k <= 9; ++k) {
    const double ly = a.top() + k * a.height() / 10;
    skin.drawLine(painter, kBorder, QPointF(a.left(), ly), QPointF(a.right(), ly), Qt::DotLine, 1);
  }
  strategyPoints_.clear();
  indexPoints_.clear();
  const int n = profits_.size();
  if (n < 2)
    return;

  double lowest = 0, highest = 0;
  for (const StrategyBS_Profit& r : profits_) {
    lowest = std::min({lowest, r.strategyProfit * 100, r.indexProfit * 100});
    highest = std::max({highest, r.strategyProfit * 100, r.indexProfit * 100});
  }
  const double step = (highest - lowest) * 0.125;
  // Every return zero: no range; the curves lie on the zero line.
  const double perPoint = step > 0 ? (a.height() / 10) / step : 0;
  const int labelFlags = kSingle | Qt::AlignRight | Qt::AlignBottom;
  for (int i = 0; i <= 10; ++i)
    skin.drawText(painter, QRectF(x + 2, a.bottom() - (i + 1) * a.height() / 10, 50, a.height() / 10 + 2),
                  labelFlags, kText, QStringLiteral("StrategyCenterItemDate"), percentText(lowest + i * step));

  for (int k = 0; k < n; ++k) {
    const double px = std::trunc(a.left() + k * a.width() / (n - 1));
    strategyPoints_.append(QPointF(px, std::trunc(a.bottom() - (profits_[k].strategyProfit * 100 - lowest) * perPoint)));
    indexPoints_.append(QPointF(px, std::trunc(a.bottom() - (profits_[k].indexProfit * 100 - lowest) * perPoint)));
  }
  skin.drawLines(painter, QStringLiteral("STRed"), strategyPoints_, Qt::SolidLine, 2);
  skin.drawLines(painter, QStringLiteral("STBlue"), indexPoints_, Qt::SolidLine, 2);

  int hovered = -1;
  for (int k = 0; k < n; ++k)
    if (std::abs(strategyPoints_[k].x() - mouse_.x()) <= 2)
      hovered = k;
  if (hovering_ && hovered >= 0) {
    if (popup_) {
      popup_->SetBsProfit(profits_[hovered]);
      if (!popupFilled_) {
        popupFilled_ = true;
        showPopup(a);
      }
    }
    skin.fillEllipse(painter, strategyPoints_[hovered], 5, 5, QStringLiteral("STYellow"));
    skin.fillEllipse(painter, indexPoints_[hovered], 5, 5, QStringLiteral("STYellow"));
  }

  drawDates(painter, a, p);
}

// Date labels, the last one for the last point, each whole inside the
// profit area: the last one ends by the area's right edge at the latest,
// and a label that would touch one already placed (the last one first) is
// left out.
void CStrategyCenterPanel::drawDates(QPainter& painter, const QRectF& a, const QRectF& p) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QString font = QStringLiteral("StrategyCenterDate");
  const int n = profits_.size();
  const int m = int(p.width() / 100);
  struct Label {
    QString text;
    double left = 0;
    bool shown = false;
  };
  QVector<Label> labels(std::max(m, 0));
  for (int j = 0; j < m; ++j) {
    Label& l = labels[j];
    l.text = GetCPTDateStr(profits_[j == m - 1 ? n - 1 : j * (n / m)].date, OrvexSkin::CSkinImplement::YearMonthDay);
    const double width = advance(skin, painter.device(), font, l.text);
    const double wanted = m == 1 ? a.left() - 40 : a.left() - 40 + j * a.width() / (m - 1);
    l.left = std::max(p.left() + 2, std::min(wanted, p.right() - 2 - width));
  }
  LabelSpans taken(8);
  for (int k = 0; k < m; ++k) {
    Label& l = labels[k == 0 ? m - 1 : k - 1];
    l.shown = taken.take(l.left, l.left + advance(skin, painter.device(), font, l.text));
  }
  for (const Label& l : qAsConst(labels))
    if (l.shown)
      skin.drawText(painter, QPointF(l.left, a.bottom() + 5), kText, font, l.text);
}

void CStrategyCenterPanel::drawSuccess(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF& s = successArea_;
  const double X = s.x(), Y = s.y(), W = s.width(), H = s.height();
  const double c = W / 4;
  skin.drawRect(painter, s, kBorder, Qt::SolidLine, 1);
  for (int i = 1; i <= 3; ++i)
    skin.drawLine(painter, kBorder, QPointF(X + i * c, Y), QPointF(X + i * c, Y + 170));
  for (double ly : {50.0, 80.0, 110.0, 140.0, 170.0})
    skin.drawLine(painter, kBorder, QPointF(X, Y + ly), QPointF(X + W - 1, Y + ly));

  const int centred = kSingle | Qt::AlignCenter;
  const QString titles[] = {tr("入选后时间"), tr("最高涨幅平均天数"), tr("平均收益率"), tr("选股成功率")};
  for (int i = 0; i < 4; ++i)
    skin.drawText(painter, QRectF(X + i * c, Y, c, 50), centred, QStringLiteral("STTITLE"), kItemFont, titles[i]);
  const QString horizons[] = {tr("5日"), tr("50日"), tr("90日"), tr("至今")};
  const QString cellFont = QStringLiteral("StockText");
  for (int r = 0; r < 4; ++r) {
    const StrategyBS_Success_Ans& v = success_[size_t(r)];
    const double ry = Y + 50 + 30 * r;
    auto cell = [&](int column) { return QRectF(X + column * c, ry, c, 30); };
    skin.drawText(painter, cell(0), centred, kText, cellFont, horizons[r]);
    skin.drawText(painter, cell(1), centred, kText, cellFont,
                  v.days < 1 ? QStringLiteral("--") : QString::number(v.days));
    skin.drawText(painter, cell(2), centred, QStringLiteral("STRed"), cellFont,
                  isZero(v.averageReturn) ? QStringLiteral("--") : percentText(v.averageReturn * 100));
    skin.drawText(painter, cell(3), centred, kText, cellFont,
                  isZero(v.successRate) ? QStringLiteral("--") : percentText(v.successRate * 100));
  }

  const double ch = H - 210;
  if (ch < 72)
    return;  // no room for the bars and their seven labels under the table
  const double yb = Y + H - 30;
  const double xl = X + c - 20;
  const double xr = X + W - c - 15;
  skin.drawLine(painter, kBorder, QPointF(xl, Y + 180), QPointF(xl, yb));
  skin.drawLine(painter, kBorder, QPointF(xr, Y + 180), QPointF(xr, yb));
  skin.drawLine(painter, kBorder, QPointF(xl, yb), QPointF(xr, yb));
  for (int k = 0; k <= 5; ++k)
    skin.drawLine(painter, kBorder, QPointF(xl, yb - k * ch / 6), QPointF(xr, yb - k * ch / 6), Qt::DotLine, 1);

  double maxR = 0, maxS = 0;
  for (const StrategyBS_Success_Ans& v : success_) {
    maxR = std::max(maxR, v.averageReturn * 100);
    maxS = std::max(maxS, v.successRate * 100);
  }
  const QString dateFont = QStringLiteral("StrategyCenterDate");
  for (int k = 0; k <= 6; ++k) {
    const double top = yb - 10 - k * ch / 6;
    skin.drawText(painter, QRectF(xl - 60, top, 50, 20), kSingle | Qt::AlignRight | Qt::AlignVCenter,
                  QStringLiteral("STRed"), dateFont, percentText(k * maxR / 6));
    skin.drawText(painter, QRectF(xr + 10, top, 50, 20), kSingle | Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("STRed"), dateFont, percentText(k * maxS / 6));
  }
  if ((X + W) - (xr + 73) > 90) {
    const double lx = xr + 60, ly = yb - 13;
    const int left = kSingle | Qt::AlignLeft | Qt::AlignVCenter;
    skin.fillRect(painter, QRectF(lx, ly, 13, 13), QStringLiteral("STYellow"));
    skin.drawText(painter, QRectF(lx + 18, ly - 3, 100, 19), left, QStringLiteral("STYellow"), kItemFont,
                  tr("选股成功率"));
    skin.fillRect(painter, QRectF(lx, ly - 20, 13, 13), QStringLiteral("STRed"));
    skin.drawText(painter, QRectF(lx + 18, ly - 23, 100, 19), left, QStringLiteral("STRed"), kItemFont,
                  tr("平均收益率"));
  }
  const double b = (xr - xl - 50) / 3;
  for (int r = 0; r < 4; ++r) {
    const StrategyBS_Success_Ans& v = success_[size_t(r)];
    if (W > 260)
      skin.drawText(painter, QRectF(xl + 5 + r * b, yb + 5, 45, 30), centred, kText, kItemFont, horizons[r]);
    const double bx = xl + 10 + r * b;
    if (!isZero(maxR)) {
      const double rise = v.averageReturn * 100 * ch / maxR;
      skin.fillRect(painter, QRectF(bx, yb - rise, 15, rise).normalized(), QStringLiteral("STRed"));
    }
    if (!isZero(maxS)) {
      const double rise = v.successRate * 100 * ch / maxS;
      skin.fillRect(painter, QRectF(bx + 17, yb - rise, 15, rise).normalized(), QStringLiteral("STYellow"));
    }
  }
}

}  // namespace Orvex
