// Drawing of the similar-K panel: header, match list and distribution.
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "quote/analysis/similar_k_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// The ring's colours: rising, falling, flat.
const QString clrArr[3] = {QStringLiteral("IKUPColor"), QStringLiteral("IKDOWNColor"),
                           QStringLiteral("IKLevelColor")};

const QString kFont = QStringLiteral("StockText");
const QString kBorder = QStringLiteral("BORDER");
const QString kSelColor = QStringLiteral("IKItemSelColor");
const QString kText = QStringLiteral("TXT");
// Not clipped: the second lines' boxes (40 less the first line's height)
// are lower than the CJK font's line.
constexpr int kTopLeft = Qt::TextSingleLine | Qt::AlignTop | Qt::AlignLeft | Qt::TextDontClip;
constexpr int kTopRight = Qt::TextSingleLine | Qt::AlignTop | Qt::AlignRight | Qt::TextDontClip;
constexpr int kMidLeft = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft;
constexpr double kInner = 35;
constexpr double kOuter = 50;
constexpr double kLabel = 70;

double radians(double degrees) { return degrees * 3.14 / 180; }

QPointF onCircle(const QPointF& c, double radius, double degrees) {
  return {c.x() + radius * std::cos(radians(degrees)), c.y() - radius * std::sin(radians(degrees))};
}

QString codeText(const tagCode& s) { return QString::fromLocal8Bit(s.code, int(qstrnlen(s.code, sizeof s.code))); }

}  // namespace

void CSimilarKPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawLeftItem(painter, drawRect_.isNull() ? QRectF(*this) : drawRect_);
  skin->drawRect(painter, *this, kBorder, Qt::SolidLine, 1);
}

void CSimilarKPanel::DrawIt(QPainter& painter) {
  DrawLeftItem(painter, drawRect_.isNull() ? QRectF(*this) : drawRect_);
}

void CSimilarKPanel::DrawLeftItem(QPainter& painter, const QRectF& r) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  skin->drawRect(painter, QRectF(x, y, w, headHeight_), kBorder, Qt::SolidLine, 1);
  skin->fillRect(painter, QRectF(x, y + 5, w, 60), QStringLiteral("TopItemColor"));
  if (stock_.nkey == context().invalidStock().nkey && stock_.setcode == context().invalidStock().setcode)
    return;
  const QRectF first(x + 5, y + 20, w - 45, 45);
  const double nh = skin->drawText(painter, first, kTopLeft, kSelColor, kFont,
                                   GetStockNameByLocale(stock_, QLocale::system())).height();
  skin->drawText(painter, first, kTopRight, kSelColor, kFont, tr("时间段"));
  const QRectF second(x + 5, y + 25 + nh, w - 45, 40 - nh);
  skin->drawText(painter, second, kTopLeft, kSelColor, kFont, codeText(stock_));
  if (!matches_.isEmpty())
    skin->drawText(painter, second, kTopRight, kSelColor, kFont,
                   QStringLiteral("%1-%2").arg(matches_[0].origin_start).arg(matches_[0].origin_end));
  DrawSimilarItem(painter, QRectF(x, y + headHeight_, w, h - headHeight_ - zdfbHeight_));
  DrawZdfb(painter, QRectF(x, y + h - zdfbHeight_, w, zdfbHeight_));
}

void CSimilarKPanel::DrawSimilarItem(QPainter& painter, const QRectF& r) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->fillRect(painter, r, QStringLiteral("FrameClient"));
  const QRectF caption(r.x(), r.y(), r.width(), captionHeight_);
  skin->fillRect(painter, caption, QStringLiteral("IKFrameCaption"));
  skin->drawText(painter, caption, kMidLeft, kText, kFont, tr("相似K线"));
  skin->drawRect(painter, caption, kBorder, Qt::SolidLine, 1);
  skin->drawRect(painter, r, kBorder, Qt::SolidLine, 1);
  // Every row's ground first: a second line taller than its box (the
  // CJK font's line height) is then not cut by the next row's fill.
  for (int i = 0; i < rows_ && first_ + i < count_; ++i) {
    const QRectF row(r.x(), r.y() + captionHeight_ + rowHeight_ * i, r.width() - 18, rowHeight_);
    skin->fillRect(painter, row,
                   first_ + i == selected_ ? QStringLiteral("IKItemSelBgColor") : QStringLiteral("IKItemBgColor"));
    skin->drawRect(painter, row, kBorder, Qt::SolidLine, 1);
  }
  for (int i = 0; i < rows_ && first_ + i < count_; ++i)
    drawRow(painter, r, i);
}

void CSimilarKPanel::drawRow(QPainter& painter, const QRectF& r, int i) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const SKMatchData& m = matches_[first_ + i];
  const QRectF row(r.x(), r.y() + captionHeight_ + rowHeight_ * i, r.width() - 18, rowHeight_);
  const bool sel = first_ + i == selected_;
  tagCodeWithMultiNames similar{};
  if (CQuoteComm* comm = communicator())
    comm->GetStock(comm->GetNKey(m.code), similar);
  const QString name = similar.nkey == context().invalidStock().nkey ? QString()
                                                                     : GetStockNameByLocale(similar, QLocale::system());
  skin->drawText(painter, QRectF(row.x() + 5, row.y() + 5, r.width() - 33, 45), kTopLeft,
                 sel ? kSelColor : QStringLiteral("IKItemNameColor"), kFont, name);
  const QRectF right(row.x() + 85, row.y() + 5, r.width() - 113, 45);
  skin->drawText(painter, right, kTopLeft, sel ? kSelColor : QStringLiteral("IKUPColor"), kFont, tr("匹配度"));
  const double th = skin->drawText(painter, right, kTopRight, sel ? kSelColor : QStringLiteral("IKDOWNColor"),
                                   kFont, tr("时间段")).height();
  const QString grid = sel ? kSelColor : QStringLiteral("IKGRIDTEXT");
  skin->drawText(painter, QRectF(row.x() + 5, row.y() + 10 + th, r.width() - 33, 40 - th), kTopLeft, grid,
                 kFont, codeText(m.code));
  const QRectF values(row.x() + 85, row.y() + 10 + th, r.width() - 113, 40 - th);
  skin->drawText(painter, values, kTopLeft, sel ? kSelColor : QStringLiteral("IKUPColor"), kFont,
                 QStringLiteral("%1%").arg(double(m.match) * 100, 0, 'f', 2));
  skin->drawText(painter, values, kTopRight, grid, kFont,
                 QStringLiteral("%1-%2").arg(m.match_start).arg(m.match_end));
  skin->drawLine(painter, QStringLiteral("STBorder"), QPointF(row.x(), row.y() + rowHeight_),
                 QPointF(row.x() + r.width() - 18, row.y() + rowHeight_), Qt::SolidLine, 1);
}

void CSimilarKPanel::DrawZdfb(QPainter& painter, const QRectF& r) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF caption(r.x(), r.y(), r.width(), captionHeight_);
  skin->fillRect(painter, caption, QStringLiteral("IKFrameCaption"));
  skin->drawRect(painter, caption, kBorder, Qt::SolidLine, 1);
  skin->drawText(painter, caption, kMidLeft, kText, kFont, tr("涨跌分布"));
  skin->drawRect(painter, r, kBorder, Qt::SolidLine, 1);
  if (count_ <= 0)
    return;
  const QPointF c(r.x() + r.width() / 2, r.y() + captionHeight_ + (r.height() - captionHeight_ - 50) / 2);
  const QSizeF ts = skin->textSize(host(), kFont, tr("匹配结果"));
  const int total = rising_ + falling_ + flat_;
  const QPointF title(c.x() - ts.width() / 2, c.y() - ts.height() / 2 - 7);
  skin->drawText(painter, title, kText, kFont, tr("匹配结果"));
  skin->drawText(painter, QPointF(title.x() + 10, title.y() + ts.height() + 5), kText, kFont,
                 tr("%1支").arg(total));
  if (total <= 0)
    return;
  drawRing(painter, c, ts.height(), total);
  drawLegend(painter, c);
}

void CSimilarKPanel::drawRing(QPainter& painter, const QPointF& c, double th, int total) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int counts[3] = {rising_, falling_, flat_};
  const QRectF inner(c.x() - kInner, c.y() - kInner, 2 * kInner, 2 * kInner);
  const QRectF outer(c.x() - kOuter, c.y() - kOuter, 2 * kOuter, 2 * kOuter);
  double a = 0;
  for (int k = 0; k < 3; ++k) {
    if (counts[k] <= 0)
      continue;
    const double sweep = double(counts[k]) / total * 360;
    QPainterPath sector(onCircle(c, kInner, a));
    sector.arcTo(inner, a, sweep);
    sector.arcTo(outer, a + sweep, -sweep);
    sector.closeSubpath();
    skin->fillPath(painter, clrArr[k], sector);
    const double m = a + sweep / 2;
    const QPointF p = onCircle(c, kLabel, m);
    const bool leftSide = m >= 90 && m <= 270;
    const double labelLeft = leftSide ? p.x() - 30 : p.x() + 5;
    const double leaderEnd = leftSide ? p.x() - 30 : p.x() + 30;
    const double labelTop = k == 2 ? p.y() + 5 : p.y() - 5 - th;
    skin->drawText(painter, QPointF(labelLeft, labelTop), kText, kFont, tr("%1支").arg(counts[k]));
    skin->drawLine(painter, clrArr[k], onCircle(c, kOuter, m), p, Qt::SolidLine, 1);
    skin->drawLine(painter, clrArr[k], p, QPointF(leaderEnd, p.y()), Qt::SolidLine, 1);
    a += sweep;
  }
}

void CSimilarKPanel::drawLegend(QPainter& painter, const QPointF& c) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QPointF b(c.x() - 70, c.y() + 50);
  const QString lines[3] = {tr("未来15日上涨家数:%1家").arg(rising_), tr("未来15日下跌家数:%1家").arg(falling_),
                            tr("未来15日平盘家数:%1家").arg(flat_)};
  // 148 pixels, or as wide as the widest line: an elided line would hide
  // its count.
  double width = 148;
  for (const QString& line : lines)
    width = std::max(width, std::ceil(skin->textSize(host(), kFont, line).width()));
  double d = 0;
  for (int k = 0; k < 3; ++k) {
    skin->fillRect(painter, QRectF(b.x(), b.y() + 5 + k * d, 10, 10), clrArr[k]);
    const double h = skin->drawText(painter, QRectF(b.x() + 12, b.y() + k * d, width, 20), kMidLeft, kText, kFont,
                                    lines[k]).height();
    if (k == 0)
      d = h + 5;
  }
}

}  // namespace Orvex
