/*
 * Charts up to 20 requested daily returns of a strategy as a line and shows the day under the
 * pointer in a popup. Messages to the panel's group become attributes: one sets the popup's title,
 * the other sends a request whose answer replaces the stored days. Each paint works out the scale,
 * the points, the hovered day and the popup's place anew from those days and the last pointer
 * position. create has to run before a title arrives, because the popup is made there and an
 * earlier title is dropped.
 */
#include "quote/panels/profit/his_profit_panel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/profit/his_profit_info_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Runs at static initialisation for its effect alone, entering the maker for panel kind 30; the
// variable itself is not read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(30, &MakePanel<CHisProfitPanel>);

constexpr PanelAttibute kAttributeTitle = 5002;
constexpr PanelAttibute kAttributeStrategy = 5003;
constexpr int kAnswerType = 20105;
// The axis is laid out for this number: pointOf and drawGrid divide the width into 19 gaps, so
// they must change with it.
constexpr int kDays = 20;
constexpr double kNear = 5;  // pixels from the pointer that hover a point

const QString kText = QStringLiteral("TXT");
const QString kFont = QStringLiteral("StockText");
const QString kBorder = QStringLiteral("STBorder");
const QString kCurve = QStringLiteral("YJXGDetailName");

}  // namespace

CHisProfitPanel::CHisProfitPanel(COrvexWidget* host) : CBasePanel(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray msg) { onModuleMessage(topic, msg); });
}

bool CHisProfitPanel::create() {
  popup_ = new CHisProfitInfoDlg(context(), host());
  popup_->SetInfoMode(0);
  popup_->show();
  return true;
}

void CHisProfitPanel::onModuleMessage(const QByteArray& topic, const QByteArray& msg) {
  // Without the empty test, a panel that has no group would accept messages whose topic is empty.
  if (innerGroup().isEmpty() || topic != innerGroup())
    return;
  const QJsonDocument doc = QJsonDocument::fromJson(msg);
  if (!doc.isObject())
    return;
  const QJsonObject object = doc.object();
  const QString sender = object.value(QStringLiteral("sender")).toString();
  const QStringList listeners = host()->property("__event__").toStringList();
  if (!listeners.contains(sender, Qt::CaseSensitive))
    return;
  // The value must be a JSON string, as a number would read as an empty one. A missing key reads
  // as 0, which matches no attribute.
  if (object.value(QStringLiteral("cmd")).toString() == QLatin1String("AttributeChanged"))
    setPanelAttributeValue(object.value(QStringLiteral("key")).toInt(),
                           object.value(QStringLiteral("value")).toString());
}

void CHisProfitPanel::setPanelAttributeValue(PanelAttibute id, QString value) {
  if (id == kAttributeTitle) {
    if (popup_)
      popup_->SetTitleName(value);
    return;
  }
  if (id != kAttributeStrategy)
    return;
  CQuoteComm* comm = context().quoteLink().communicator();
  CQuoteRequest* request = comm ? comm->GetStrategyOneKeyProfit(value.toUtf8().constData(), 0, kDays) : nullptr;
  if (!request)
    return;
  // Connected before sending, so that an answer cannot arrive with no slot attached.
  connect(request, &CQuoteRequest::response, this, &CHisProfitPanel::response);
  comm->SendRequest(request);
}

void CHisProfitPanel::response() {
  // sender() is set only while a signal is being delivered, so a direct call does nothing.
  if (auto* request = qobject_cast<CQuoteRequest*>(sender()))
    takeAnswer(request->answer(0), request->answerSize(0));
}

void CHisProfitPanel::takeAnswer(const char* answer, int bytes) {
  if (StoredAnswerType(answer, bytes) != kAnswerType)
    return;
  // Only the records that lie wholly inside the body are read.
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(StrategyOnekey_Profit)));
  profits_.resize(count);
  // Reverses the order: with 20 records, record 0 becomes the last point, under T, and record 19
  // the first, under T-19.
  for (int i = 0; i < count; ++i)
    profits_[count - 1 - i] = CountedRecord<StrategyOnekey_Profit>(answer, i);
  host()->update();
}

bool CHisProfitPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->localPos().toPoint();
  if (chartArea().contains(pos))
    mouse_ = pos;
  return true;
}

QRectF CHisProfitPanel::chartArea() const { return QRectF(x() + 60, y() + 20, width() - 70, height() - 50); }

// Returns the largest gain or fall in percent, which serves both halves of the chart: -0.03 and
// 0.012 give 3. Both bounds start at 0, so an empty list gives 0.
double CHisProfitPanel::scaleRange() const {
  double lowest = 0, highest = 0;
  for (const StrategyOnekey_Profit& p : profits_) {
    const double profit = p.profit;  // packed: no reference to it
    lowest = std::min(lowest, profit);
    highest = std::max(highest, profit);
  }
  return std::max(std::abs(lowest * 100), std::abs(highest * 100));
}

QPointF CHisProfitPanel::pointOf(int j, double range) const {
  const QRectF a = chartArea();
  // Pixels per percent, measured from zero at mid-height. With a height of 200 and a range of 3, f
  // is 33.3 and a return of 0.015 lies 50 above the middle. A range of 0.01 or less draws a flat
  // middle line, which also avoids dividing by zero.
  const double f = range > 0.01 ? a.height() / (2 * range) : 0;
  return {a.left() + j * a.width() / 19, a.top() + a.height() / 2 - profits_[j].profit * 100 * f};
}

void CHisProfitPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawIt(painter);
  skin->drawRect(painter, QRectF(x(), y(), width(), height() - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CHisProfitPanel::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int single = Qt::TextSingleLine | Qt::AlignVCenter;
  const QRectF header(x() + 60, y(), width() - 70, 20);
  skin->drawText(painter, header, single | Qt::AlignLeft, kText, kFont, tr("历史日收益率走势图"));
  skin->drawText(painter, header, single | Qt::AlignRight, kText, kFont, tr("当前日为T日，当前显示历史20个交易日"));
  const QRectF area = chartArea();
  const double range = scaleRange();
  // The grid fills the area, so it has to come before the curve. The points then serve both the
  // curve and the hover test, which keeps the two in step.
  drawGrid(painter, area, range);
  QVector<QPointF> points;
  for (int j = 0; j < profits_.size(); ++j)
    points.append(pointOf(j, range));
  skin->drawPointLines(painter, kCurve, points, 3);
  drawHover(painter, points);
}

void CHisProfitPanel::drawGrid(QPainter& painter, const QRectF& area, double range) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->fillRect(painter, area, QStringLiteral("BACK"));
  skin->drawRect(painter, area, kBorder, Qt::SolidLine, 1);
  const double h = area.height();
  for (int k = 0; k <= 10; ++k) {
    const double y = area.top() + k * h / 10;
    skin->drawLine(painter, kBorder, QPointF(area.left(), y), QPointF(area.right(), y), Qt::DashDotLine, 1);
  }
  for (int n = 19; n >= 1; --n)
    skin->drawText(painter, QPointF(area.left() + (19 - n) * area.width() / 19, area.bottom() + 5), kText,
                   kFont, QStringLiteral("T-%1").arg(n));
  skin->drawText(painter, QPointF(area.right(), area.bottom() + 5), kText, kFont, QStringLiteral("T"));
  // The lower half shows the falls, with their minus sign.
  const double step = range / 5;
  const int flags = Qt::TextSingleLine | Qt::AlignRight | Qt::AlignBottom;
  for (int k = 0; k <= 10; ++k) {
    const double lineY = area.top() + k * h / 10;
    const double labelHeight = h / 10 - 5;
    const QRectF box(x(), lineY - labelHeight, 55, labelHeight);
    const QString text = QString::number((5 - k) * step, 'f', 2) + QLatin1Char('%');
    skin->drawText(painter, box, flags, k > 5 ? QStringLiteral("DOWN") : QStringLiteral("UP"), kFont, text);
  }
}

void CHisProfitPanel::drawHover(QPainter& painter, const QVector<QPointF>& points) {
  int hovered = -1;
  // Both distances must be under 5 pixels; where points crowd together, the later day wins.
  for (int j = 0; j < points.size(); ++j)
    if (std::abs(points[j].x() - mouse_.x()) < kNear && std::abs(points[j].y() - mouse_.y()) < kNear)
      hovered = j;
  if (!popup_)
    return;
  if (hovered < 0) {
    popup_->hide();
    return;
  }
  const QPointF p = points[hovered];
  const QRectF area = chartArea();
  // The popup goes 10 pixels right of the point, or to its left when fewer than 180 remain; 190 is
  // its width plus that gap. With fewer than 80 below, it moves up by its own height.
  popup_->move(int(area.right() - p.x() < 180 ? p.x() - 190 : p.x() + 10),
               int(area.bottom() - p.y() < 80 ? p.y() - 80 : p.y()));
  popup_->SetProfitInfo(profits_[hovered]);
  popup_->show();
  context().skin()->fillEllipse(painter, p, 5, 5, kCurve);
}

}  // namespace Orvex
