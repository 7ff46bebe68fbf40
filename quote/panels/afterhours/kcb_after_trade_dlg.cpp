/*
 * Draws the volume traded in each minute from 15:05 to 15:30 as a bar chart that renews itself
 * every second. onTimerRequest sends a request, response passes its answer on, and takeAnswer
 * rebuilds the records, the sums per minute and the highest sum from it. The painting methods and
 * the mouse tip read just that state, so they agree on what is shown. An event filter on the
 * application supplies the mouse moves for the tip.
 */
#include "quote/panels/afterhours/kcb_after_trade_dlg.h"

#include <QApplication>
#include <QDebug>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "common/controls/caption_bar.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 350;
constexpr int kRefreshMs = 1000;
constexpr int kAnswerType = 10032;
constexpr int kFirstMinute = 15 * 60 + 5;  // 15:05, the first bar
constexpr int kMinutes = 25;               // 15:05 to 15:30

// Turns a time stamp into minutes since midnight; the remainder drops any date digits in front.
// For 150512345 the hour is 15 and 1505 % 100 gives minute 5, so the result is 905.
int minuteOf(int64_t quoteTime) {
  const int64_t clock = quoteTime % 1000000000;  // hhmmssmmm
  return int(clock / 10000000 * 60 + clock / 100000 % 100);
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString codeOf(const tagCode& stock) {
  return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

}  // namespace

CKcbAfterTradeDlg::CKcbAfterTradeDlg(const tagCodeWithMultiNames& stock, QWidget* parent)
    : CKcbAfterTradeDlg(COrvexGlobal::Instance(), stock, parent) {}

CKcbAfterTradeDlg::CKcbAfterTradeDlg(COrvexGlobal& context, const tagCodeWithMultiNames& stock,
                                     QWidget* parent)
    : QDialog(parent), context_(context), caption_(new CCaptionBar(this)), stock_(stock) {
  caption_->setFixedHeight(30);
  caption_->setGeometry(0, 0, kWidth, 30);
  setFixedSize(kWidth, kHeight);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setWindowTitle(tr("%1(%2) 盘后交易图").arg(GetStockNameByLocale(stock_, QLocale()), codeOf(stock_)));
  // Installed on the application because moves over a child, such as the caption bar, go to that
  // child and not to this dialog.
  qApp->installEventFilter(this);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &CKcbAfterTradeDlg::onTimerRequest);
  // The first request goes out at once, so the chart does not wait a full second for the timer.
  onTimerRequest();
  timer_->start(kRefreshMs);
}

CKcbAfterTradeDlg::~CKcbAfterTradeDlg() { qApp->removeEventFilter(this); }

void CKcbAfterTradeDlg::onTimerRequest() {
  CQuoteComm* comm = context_.quoteLink().communicator();
  CQuoteRequest* request = comm ? comm->GetKcbDataEx(stock_) : nullptr;
  // Without a communicator or a request this tick is skipped, and the next one tries again.
  if (!request)
    return;
  connect(request, &CQuoteRequest::response, this, &CKcbAfterTradeDlg::response);
  comm->SendRequest(request);
}

void CKcbAfterTradeDlg::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (request)
    takeAnswer(request->answer(0), request->answerSize(0));
}

// Each usable answer replaces the previous one completely, so trades sent again every second are
// not added twice. An answer of another type or without records leaves the old chart in place.
void CKcbAfterTradeDlg::takeAnswer(const char* answer, int bytes) {
  // Only the records that lie wholly inside the body are read.
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(KCBDataEx)));
  if (StoredAnswerType(answer, bytes) != kAnswerType || count <= 0)
    return;
  records_.clear();
  minutes_.clear();
  highest_ = 0;
  int32_t lastTick = 0;
  for (int i = 0; i < count; ++i) {
    const auto record = CountedRecord<KCBDataEx>(answer, i);
    // Tick counts must rise from record to record. Of the counts 1, 2, 2, 3 the second 2 is
    // skipped, which keeps its volume from being added again.
    if (record.tickCount <= lastTick)
      continue;
    lastTick = record.tickCount;
    // A minute met for the first time starts at 0, and the reference then updates the stored sum
    // in place.
    double& sum = minutes_[minuteOf(record.time)];
    sum += record.curVolume;
    // The highest sum of a minute, not the largest trade: 300 and 200 in one minute and 400 in the
    // next give 500.
    highest_ = std::max(highest_, sum);
    records_.append(record);
  }
  update();
}

// The frame starts at y 80 and is height() - 120 tall, so its lower edge is here too: 80 + 230 =
// 310 at a height of 350.
double CKcbAfterTradeDlg::baseline() const { return height() - 40; }

double CKcbAfterTradeDlg::barX(int minute) const {
  // Multiplies before the integer division, so the rounding does not build up from bar to bar. At
  // a width of 500, 15:05 falls on 70, 15:06 on 85 and 15:30 on 450, the frame's right edge.
  return (minute - kFirstMinute) * (width() - 120) / kMinutes + 70;
}

QRectF CKcbAfterTradeDlg::barRect(int minute, double volume) const {
  // Needs highest_ above 0, as it divides by it. The height is negative because the bar grows
  // upwards from the baseline, which QRectF::contains allows for. The 2 px width gives the mouse a
  // little more than the 1 px line drawn.
  return QRectF(barX(minute) - 1, baseline(), 2, -(volume / highest_ * (height() - 120)));
}

bool CKcbAfterTradeDlg::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only moves over this popup: the filter sees the whole application's.
  if (event->type() == QEvent::MouseMove && widget && (widget == this || isAncestorOf(widget)))
    showBarTip(widget->mapTo(this, static_cast<QMouseEvent*>(event)->localPos().toPoint()));
  // The filter only watches the moves. Whether an event goes on to its receiver is left to the
  // base class.
  return QDialog::eventFilter(watched, event);
}

void CKcbAfterTradeDlg::showBarTip(QPoint pos) {
  // highest_ is tested in the loop condition, ahead of the division in barRect.
  for (auto it = minutes_.cbegin(); highest_ > 0 && it != minutes_.cend(); ++it) {
    if (!barRect(it.key(), it.value()).contains(pos))
      continue;
    const QString tip = tr("时间: %1:%2\n成交量: %3")
                            .arg(twoDigits(it.key() / 60), twoDigits(it.key() % 60),
                                 QString::number(it.value(), 'g', QLocale::FloatingPointShortest));
    QToolTip::showText(mapToGlobal(pos), tip, this);
    return;
  }
  QToolTip::hideText();
}

void CKcbAfterTradeDlg::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return;
  QPainter painter(this);
  skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("PopupClient"));
  skin->drawRect(painter, QRectF(0, 0, width() - 1, height() - 1), QStringLiteral("PopupBorder"),
                 Qt::SolidLine, 1);
  // Leaves an empty popup until the first usable answer, and guarantees drawHeader the last record
  // it reads.
  if (records_.isEmpty())
    return;
  drawHeader(painter);
  drawChart(painter);
}

void CKcbAfterTradeDlg::drawHeader(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const KCBDataEx& last = records_.last();
  const int minute = minuteOf(last.time);
  const QString texts[] = {
      tr("时间:%1:%2").arg(twoDigits(minute / 60), twoDigits(minute % 60)),
      tr("成交价:%1").arg(last.price, 0, 'f', 2),
      tr("成交量:%1").arg(last.volume, 0, 'f', 0),
      tr("分笔数:%1").arg(records_.size()),
  };
  double x = 24;
  for (const QString& text : texts) {
    const QSizeF size =
        skin->drawText(painter, QPointF(x, 44), QStringLiteral("TXT"), QStringLiteral("StockText"), text);
    // Each text starts 50 px after the measured end of the one before, cut to a whole pixel.
    x = std::trunc(x + size.width() + 50);
  }
}

void CKcbAfterTradeDlg::drawChart(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const int w = width();
  const int h = height();
  skin->drawRect(painter, QRectF(70, 80, w - 120, h - 120), QStringLiteral("BORDER"), Qt::SolidLine, 1);
  static const char* const kLabels[] = {"15:05", "15:10", "15:15", "15:20", "15:25"};
  // Labels are 76 px apart at a width of 500, which is five minutes of bars, and start 17 px left
  // of the bar they name.
  for (int i = 0; i < 5; ++i)
    skin->drawText(painter, QPointF(53 + i * (w - 120) / 5, h - 38), QStringLiteral("TXT"),
                   QStringLiteral("StockText"), QString::fromLatin1(kLabels[i]));
  // At most four labels, and fewer for small volumes: a highest sum of 2 gives two. Below 1 there
  // are none, and the loop does not run, so nothing is divided by n.
  const int n = int(std::min(highest_, 4.0));
  for (int i = 1; i <= n; ++i) {
    // For i = n at a height of 350 this gives 300 - 230 = 70, so the 20 px label spans the frame's
    // top edge at 80.
    const double y = (h - 50) - i * (h - 120) / n;
    // Rounds up to whole volumes: a highest sum of 10 gives 3, 5, 8 and 10. The small subtraction
    // stops a floating-point excess from lifting an exact value to the next number.
    const auto label = qint64(std::ceil(i * highest_ / n - 0.00001));
    skin->drawText(painter, QRectF(0, y, 60, 20), 322, QStringLiteral("LEVEL"), QStringLiteral("StockText"),
                   QString::number(label));
  }
  // Ends before the bars, whose heights are divided by highest_.
  if (highest_ <= 0)
    return;
  for (auto it = minutes_.cbegin(); it != minutes_.cend(); ++it) {
    // An earlier minute would get a position left of the frame.
    if (it.key() < kFirstMinute)
      continue;
    const double x = barX(it.key());
    skin->drawLine(painter, QStringLiteral("KP"), QPointF(x, baseline()),
                   QPointF(x, baseline() - it.value() / highest_ * (h - 120)), Qt::SolidLine, 1);
  }
}

}  // namespace Orvex
