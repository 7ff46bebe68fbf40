#include "quote/analysis/similar_k_panel.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/analysis/similar_k_fetch.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/market_table.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(38, &MakePanel<CSimilarKPanel>);

constexpr PanelAttibute kAttributeMatch = 6007;
constexpr PanelAttibute kAttributeForecast = 6008;
constexpr int kFirstPartFields = 8;

// A number that does not parse, or is not finite, reads 0.
double real(const QByteArray& field) {
  bool ok = false;
  const double v = field.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

int integer(const QByteArray& field) { return field.trimmed().toInt(); }

// Market and code of "sz000001"-like text; false without a known market
// or without a code.
bool stockOf(const QByteArray& field, tagCode& out) {
  QString code;
  const int market = GetSetByStr(QString::fromLatin1(field.trimmed()), code);
  if (market < 0 || code.isEmpty())
    return false;
  const QByteArray bytes = code.toLocal8Bit().left(int(sizeof out.code));
  out.setcode = int8_t(market);
  std::memset(out.code, 0, sizeof out.code);
  std::memcpy(out.code, bytes.constData(), size_t(bytes.size()));
  return true;
}

// Adds the first 15 values of a series part to `sums`.
void addSeries(const QByteArray& part, double* sums) {
  const QList<QByteArray> values = part.split(',');
  for (int j = 0; j < std::min(int(values.size()), CSimilarKPanel::kDays); ++j)
    sums[j] += real(values[j]);
}

}  // namespace

CSimilarKPanel::CSimilarKPanel(COrvexWidget* host) : CStockPanel(host) {}

CSimilarKPanel::~CSimilarKPanel() {
  delete fetch_;  // aborts a running search: nothing reaches the panel
  delete scrollBar_;
}

bool CSimilarKPanel::create() {
  scrollBar_ = new QScrollBar(Qt::Vertical, host());
  connect(scrollBar_, &QScrollBar::valueChanged, this, &CSimilarKPanel::OnVscrollBarMoved);
  return true;
}

void CSimilarKPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || stock_.nkey != context().invalidStock().nkey ||
      stock_.setcode != context().invalidStock().setcode)
    return;
  fillStockData(value);
  SendReqCommad(stock_);
  host()->update();
}

void CSimilarKPanel::SendReqCommad(tagCode stock) {
  if (!fetch_) {
    fetch_ = new CSimilarKFetch(this);
    connect(fetch_, &CSimilarKFetch::finished, this, &CSimilarKPanel::answered);
  }
  fetch_->start(context().config(), stock);
}

void CSimilarKPanel::answered(bool ok, const QByteArray& matches, const QByteArray& counts) {
  if (ok)
    processData(matches, counts);
}

void CSimilarKPanel::processData(const QByteArray& matches, const QByteArray& counts) {
  matches_.clear();
  count_ = 0;
  ParseData(matches);
  if (count_ > 0) {
    selected_ = 0;
    OnClickItem(0);
  }
  ParseDataZD(counts);
}

void CSimilarKPanel::ParseData(const QByteArray& answer) {
  matches_.clear();
  forecast_ = SKForeData{};
  double sums[3][kDays] = {};
  QVector<QByteArray> lines;
  GetDataArray(answer, QByteArrayLiteral("\r\n"), lines);
  for (int i = 0; i < std::min(int(lines.size()), kMaxLines); ++i) {
    const QList<QByteArray> parts = lines[i].split('|');
    if (parts.size() != 4)
      continue;
    const QList<QByteArray> f = parts[0].split(',');
    if (f.size() < kFirstPartFields)
      continue;
    SKMatchData m{};
    if (stockOf(f[0], m.code)) {
      m.match_start = integer(f[1]);
      m.match_end = integer(f[2]);
      m.match = real(f[3]);
      m.start = integer(f[4]);
      m.end = integer(f[5]);
      m.origin_start = integer(f[6]);
      m.origin_end = integer(f[7]);
      matches_.append(m);
    }
    for (int k = 0; k < 3; ++k)
      addSeries(parts[k + 1], sums[k]);
  }
  count_ = matches_.size();
  if (count_ > 0)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < kDays; ++j)
        forecast_.data[k][j] = sums[k][j] / count_;
  refreshVScrollBar();
}

void CSimilarKPanel::ParseDataZD(const QByteArray& answer) {
  const QList<QByteArray> f = answer.split(',');
  if (f.size() == 3) {
    rising_ = integer(f[0]);
    falling_ = integer(f[1]);
    flat_ = integer(f[2]);
  }
  host()->update();
}

void CSimilarKPanel::OnClickItem(int row) {
  if (matches_.isEmpty() || row < 0 || row >= matches_.size())
    return;
  SKMatchData match = matches_[row];
  match.match_code.setcode = stock_.setcode;
  std::memcpy(match.match_code.code, stock_.code, sizeof match.match_code.code);
  const QString sender = host()->objectName();
  sendInnerMsg({{QStringLiteral("cmd"), QStringLiteral("SKMatchStockChanged")},
                {QStringLiteral("key"), kAttributeMatch},
                {QStringLiteral("value"), BuildSKMatchData(match)},
                {QStringLiteral("sender"), sender}});
  sendInnerMsg({{QStringLiteral("cmd"), QStringLiteral("SKMatchStockChanged")},
                {QStringLiteral("key"), kAttributeForecast},
                {QStringLiteral("value"), BuildSKForeData(forecast_)},
                {QStringLiteral("sender"), sender}});
}

void CSimilarKPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  if (width() < 200 || height() < 400)
    return;
  rows_ = int(height() - headHeight_ - zdfbHeight_ - captionHeight_) / int(rowHeight_);
  if (selected_ > rows_)
    selected_ = rows_ - 1;
  if (count_ < rows_)
    first_ = 0;
  else if (count_ < rows_ + first_)
    first_ = count_ - rows_;
  if (scrollBar_)
    scrollBar_->setGeometry(int(x() + width() - 18), int(y() + headHeight_ + captionHeight_), 18,
                            int(height() - headHeight_ - zdfbHeight_ - captionHeight_));
  drawRect_ = *this;
}

void CSimilarKPanel::refreshVScrollBar() {
  if (scrollBar_) {
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, std::max(count_ - rows_, 0));
    scrollBar_->setValue(first_);
  }
  host()->update();
}

void CSimilarKPanel::OnVscrollBarMoved(int value) {
  if (value < count_ && value + rows_ <= count_) {
    first_ = value;
    refreshVScrollBar();
  }
}

bool CSimilarKPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    onLButtonDown(event->localPos());
  return true;
}

bool CSimilarKPanel::mouseMoveEvent(QMouseEvent*) { return false; }
bool CSimilarKPanel::mouseReleaseEvent(QMouseEvent*) { return false; }

void CSimilarKPanel::onLButtonDown(QPointF point) {
  const QPointF p = point.toPoint();
  const double top = y() + headHeight_ + captionHeight_;
  const QRectF list(x(), top, width(), height() - headHeight_ - zdfbHeight_ - captionHeight_);
  if (!list.contains(p))
    return;
  for (int row = first_; row < count_; ++row) {
    const QRectF r(x(), top + rowHeight_ * (row - first_), width() - 18, rowHeight_);
    if (r.contains(p)) {
      selected_ = row;
      OnClickItem(row);
      break;
    }
  }
  host()->update();
}

}  // namespace Orvex
