/*
 * Draws and scrolls a list of titles with their dates, taken from one of two item lists by the
 * mode. SetCurrentCode resets the position, UpdateItemInfo takes the count from the list, and
 * SetRect derives the page size; painting, mouse handling and line steps all work from these
 * shared numbers. Painting also stores the scroll strip's rectangle, which the mouse methods test,
 * so hits follow the last paint. After changing a list, the owner has to call UpdateItemInfo
 * before the new count takes effect.
 */
#include "quote/analysis/zx_panel.h"

#include <QPainter>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kTextFlags = Qt::TextSingleLine | Qt::AlignVCenter;
constexpr int kReserved = 128;

}  // namespace

CZxPanel::CZxPanel(COrvexWidget* host) : CBasePanel(host) {
  news_.reserve(kReserved);
  research_.reserve(kReserved);
  // Marks that no stock is set. int8_t(255) is -1, so UpdateItemInfo casts to uint8_t before it
  // compares with 255.
  code_.setcode = int8_t(255);
}

CZxPanel::~CZxPanel() = default;

bool CZxPanel::create() { return true; }

void CZxPanel::SetCurrentCode(const tagCode& stock, int mode) {
  code_ = stock;
  mode_ = mode;
  first_ = 0;
  count_ = 0;
  selected_ = -1;
  // Counts what the mode's list holds right now; items appended later need another call.
  UpdateItemInfo(false);
}

void CZxPanel::UpdateItemInfo(bool) {
  if (uint8_t(code_.setcode) == 255) {
    news_.clear();
    research_.clear();
    count_ = 0;
    selected_ = -1;
    return;
  }
  // The count stays as it was. SetCurrentCode has just zeroed it, so these modes paint the
  // empty-list text.
  if (mode_ == 2 || mode_ == 3)
    return;
  if (mode_ == 1) {
    news_.clear();
    count_ = research_.size();
  } else {
    research_.clear();
    count_ = news_.size();
  }
}

void CZxPanel::SetRect(int x, int y, int width, int height) {
  rect_ = QRectF(x, y, width, height);
  // Rounds up so that a partly visible row counts: height 100 gives 125 / 26 = 4 rows, and height
  // 104 also gives 4.
  pageRows_ = (height + rowHeight_ - 1) / rowHeight_;
  // Pulls the first row back when the page grows past the end: with 10 items, first row 5 and 8
  // rows per page, it becomes 2.
  if (count_ != 0 && count_ < first_ + pageRows_)
    first_ = std::max(count_ - pageRows_, 0);
  else if (first_ < 0)
    first_ = 0;
}

void CZxPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !visible_ || rect_.width() <= 0 || rect_.height() <= 0)
    return;
  if (count_ == 0) {
    skin->drawText(painter, rect_, Qt::AlignCenter, QStringLiteral("StockDiagnosticText"),
                   QStringLiteral("StockDiagText"), tr("暂无数据"));
    return;
  }
  double rowWidth = rect_.width();
  if (scrollShown()) {
    scroll_ = QRectF(rect_.right() - kScrollWidth, rect_.y() + 1, kScrollWidth, rect_.height() - 1);
    rowWidth = int(rect_.width() - kScrollWidth);
  } else {
    // An empty rectangle contains no point, so an old strip cannot catch clicks.
    scroll_ = QRectF();
  }
  if (mode_ == 2 || mode_ == 3)
    return;
  if (mode_ == 1)
    drawItems(painter, research_, rowWidth);
  else
    drawItems(painter, news_, rowWidth);
}

template <class Item>
void CZxPanel::drawItems(QPainter& painter, const QVector<Item>& items, double rowWidth) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  double top = rect_.y();
  // Only the visible rows: the walk ends at the rectangle's bottom.
  for (int i = first_; i >= 0 && i < items.size() && top < rect_.y() + rect_.height(); ++i, top += rowHeight_) {
    const QRectF row(rect_.x(), top, rowWidth, rowHeight_);
    if (i == selected_)
      skin->fillRect(painter, row, QStringLiteral("INVERSE"));
    // Decided at compile time, since each draw method accepts just one of the item types and a
    // plain if would have to compile both calls.
    if constexpr (std::is_same_v<Item, ResearchItem_t>)
      DrawResearch(painter, items[i], row);
    else
      DrawInfo(painter, items[i], row);
  }
}

void CZxPanel::DrawInfo(QPainter& painter, const InfoItem_t& item, const QRectF& row) {
  drawRow(painter, QString::fromUtf8(item.title, int(qstrnlen(item.title, sizeof item.title))), item.time, row);
}

void CZxPanel::DrawResearch(QPainter& painter, const ResearchItem_t& item, const QRectF& row) {
  drawRow(painter, QString::fromUtf8(item.title, int(qstrnlen(item.title, sizeof item.title))), item.time, row);
}

void CZxPanel::drawRow(QPainter& painter, const QString& text, int64_t time, const QRectF& r) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF t(r.x() + 13, r.y(), r.width() - 26, r.height());
  skin->drawText(painter, t, kTextFlags | Qt::AlignLeft, QStringLiteral("TXT"), QStringLiteral("Stock"), text);
  skin->drawText(painter, t, kTextFlags | Qt::AlignRight, QStringLiteral("TXT"), QStringLiteral("Stock"),
                 rightText(time));
}

QString CZxPanel::rightText(int64_t time) const {
  // The time is yyyymmddhhmmss in one number: 20240315093005 splits into date 20240315 and clock
  // 93005, shown as 09:30:05. Without a communicator today is 0, so no date counts as earlier and
  // the clock is shown.
  const long date = long(time / 1000000);
  const CQuoteComm* comm = context().quoteLink().communicator();
  const int today = comm ? comm->GetServerDate() : 0;
  if (date < today)
    return GetCPTDateStr(date, DateFormatType(6));
  const int clock = int(time % 1000000);
  return QStringLiteral("%1:%2:%3")
      .arg(clock / 10000, 2, 10, QLatin1Char('0'))
      .arg(clock / 100 % 100, 2, 10, QLatin1Char('0'))
      .arg(clock % 100, 2, 10, QLatin1Char('0'));
}

int CZxPanel::rowAt(QPointF p) const { return int((p.y() - rect_.y()) / rowHeight_); }

bool CZxPanel::OnLButtonDown(QPointF p) {
  if (!rect_.contains(p))
    return false;
  if (!scrollShown() || !scroll_.contains(p)) {
    // A press below the last row stores an index that no item has, so nothing is highlighted; the
    // double click checks the range before using it.
    selected_ = first_ + rowAt(p);
    return true;
  }
  const double sy = scroll_.y(), sh = scroll_.height();
  if (p.y() < sy + kArrow) {
    if (first_ > 0)
      --first_;
  } else if (p.y() > sy + sh - kArrow) {
    if (first_ < count_ - pageRows_)
      ++first_;
  } else {
    // The thumb maps rows onto the track between the arrows. With the strip at y 1 and 259 high,
    // the track is 235; 100 items, 10 per page and first row 20 put the thumb at 60 with length
    // 23. A press on the track outside the thumb changes nothing.
    const int thumbTop = int(sy + kArrow + first_ * (sh - 2 * kArrow) / count_);
    const int thumbLength = int((sh - 2 * kArrow) * pageRows_ / count_);
    if (p.y() > thumbTop && p.y() < thumbTop + thumbLength)
      dragOffset_ = int(p.y() - thumbTop);
  }
  return true;
}

bool CZxPanel::OnMouseMove(QPointF p) {
  if (dragOffset_ <= 0 || count_ <= 0)
    return false;
  const double sy = scroll_.y(), sh = scroll_.height();
  if (sh <= 2 * kArrow)
    return true;  // no track to drag along
  // Reverses the thumb formula: taking off the grab offset and the top arrow leaves the thumb's
  // travel, and 47 pixels of a 235-pixel track with 100 items give row 20.
  const int moved = int(p.y() - dragOffset_ - (sy + kArrow));
  first_ = std::clamp(int(moved * count_ / (sh - 2 * kArrow)), 0, std::max(count_ - pageRows_, 0));
  return true;
}

bool CZxPanel::OnLButtonUp(QPointF) {
  dragOffset_ = -1;
  return true;
}

bool CZxPanel::OnLButtonDbClk(QPointF p) {
  if (!rect_.contains(p) || (scrollShown() && scroll_.contains(p)))
    return false;
  selected_ = first_ + rowAt(p);
  if (selected_ >= 0 && selected_ < count_) {
    // The list is checked again because the owner can change it through its reference while count_
    // keeps the older number.
    if (mode_ == 1 && selected_ < research_.size())
      ClickResearch(research_[selected_]);
    else if (mode_ != 1 && mode_ != 2 && selected_ < news_.size())
      ClickInfo(news_[selected_]);
  }
  return true;
}

void CZxPanel::ClickInfo(const InfoItem_t&) {}
void CZxPanel::ClickResearch(const ResearchItem_t&) {}

int CZxPanel::LineUp(int) {
  if (first_ > 0)
    --first_;
  return first_;
}

// Stops when the last page is reached: 10 items with 4 rows per page end at first row 6.
int CZxPanel::LineDown(int) {
  if (first_ + pageRows_ < count_)
    ++first_;
  return first_;
}

}  // namespace Orvex
