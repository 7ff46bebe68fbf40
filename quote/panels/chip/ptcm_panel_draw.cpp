// The chip distribution panel's drawing.
#include <QPainter>

#include <cmath>

#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/chip/ptcm_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kText = QStringLiteral("TXT");
const QString kLabelFont = QStringLiteral("StockText");
const QString kValueFont = QStringLiteral("StockPrice");
// Distance between two text lines; infoY reserves room in the same unit, so both change together.
constexpr int kLineHeight = 17;
constexpr double kCaptionBottom = 24;

}  // namespace

void CPTCMPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  // The count and pointer are tested besides ready_, because cursorMoved can meet an empty record
  // and return with ready_ still set.
  if (ready_ && stock_.nkey != context().invalidStock().nkey && barCount_ > 0 && bars_)
    DrawEx(painter);
  // Drawn last so that the content cannot cover the border.
  skin->drawRect(painter, adjusted(0, 0, -1, -1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CPTCMPanel::DrawEx(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !ready_ || current_ <= 0 || size_t(current_) >= capital_.size())
    return;
  const QString code = QString::fromLatin1(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  skin->drawText(painter, QRectF(23, 4, width() - 25, 18), 0x80, QStringLiteral("PankouName"), kLabelFont,
                 code + QStringLiteral("    ") + GetStockNameByLocale(stock_, QLocale()));
  skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(x() + 1, kCaptionBottom), QPointF(width() - 2, kCaptionBottom),
                 Qt::SolidLine, 1);
  skin->fillRect(painter, QRectF(1, top_, width() - 3, bottom_ - 2), QStringLiteral("BACK"));
  // Without chips or capital only the caption and its line remain; this also keeps DrawIt from
  // dividing by a zero peak.
  if (peak_ < 1e-5 || capital_[size_t(current_)] < 0.001)
    return;
  DrawIt(painter);
  DispInfo(painter);
}

double CPTCMPanel::infoY() const {
  // The 120 pixels hold six lines of 17, and splitting adds two more. With y 0 and height 600 the
  // figures start at 480, or at 446 when split.
  return std::trunc(y() + height() - 120 - (splitRanges() ? 2 * kLineHeight : 0));
}

QString CPTCMPanel::rangeText(int percent, double low, double high, double concentration, int part) const {
  // Each arg call fills the lowest marker left. Untranslated, 90, 10.2, 15.8 and 65 give
  // "90%成本10.20-15.80,集中度65.00%" for part 0.
  const QString range = tr("%1%成本%2-%3").arg(percent).arg(low, 0, 'f', 2).arg(high, 0, 'f', 2);
  const QString share = tr("集中度%1%").arg(concentration, 0, 'f', 2);
  return part == 0 ? range + QLatin1Char(',') + share : part == 1 ? range : share;
}

// A range line wider than the panel goes on two lines.
bool CPTCMPanel::splitRanges() const {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // The 90 % line decides for both ranges, so infoY and DispInfo agree on the number of lines.
  const QString widest = rangeText(90, low90_, high90_, concentration90_, 0);
  return skin && skin->textSize(host(), kLabelFont, widest).width() + 8 > width();
}

void CPTCMPanel::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || height() < 20 || peak_ <= 0)
    return;
  // The pixel height of a row, about 1: an area of 400.5 pixels has 400 rows of 1.00125 each. In a
  // flat range it is 0 and row 0 lies on bottom_.
  const double step = rowPrice_ * pixelsPerPrice_;
  // The caption above and the figures below keep their rows: bars stay
  // between them.
  const double infoTop = infoY() - 1;
  for (size_t i = 0; i < rows_.size() && double(i) < bottom_ - top_; ++i) {
    if (rows_[i] < 1e-4)
      continue;
    const double y = bottom_ - double(i) * step;
    if (y >= infoTop || y <= kCaptionBottom + 1)
      continue;
    // Scaled so that the peak row ends at width - 2: with width 202 and peak 200, a row of 50 is
    // 50 pixels long.
    const double right = rows_[i] * (width() - 2) / peak_;
    // Screen y grows downwards, so a y above closeY_ in value is a price below the close.
    skin->drawLine(painter, y > closeY_ ? QStringLiteral("ZB2") : QStringLiteral("ZB1"), QPointF(0, y),
                   QPointF(right, y), Qt::SolidLine, 1);
  }
}

void CPTCMPanel::DispInfo(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double y0 = infoY();
  // Returns the drawn width so that a value can be placed right behind its label.
  auto label = [&](int line, const QString& text) {
    return skin->drawText(painter, QPointF(4, y0 + line * kLineHeight), kText, kLabelFont, text).width();
  };
  auto value = [&](int line, double at, const QString& text) {
    skin->drawText(painter, QPointF(at, y0 + line * kLineHeight), kText, kValueFont, text);
  };

  // The gauge goes first: the line above may reach into it.
  const QString ratioLabel = tr("获利比例:");
  const double x1 = skin->textSize(painter.device(), kLabelFont, ratioLabel).width() + 10;
  const double gaugeY = y0 + kLineHeight;
  const double right = width() - 8;
  skin->fillRect(painter, normalizeRect(x1, gaugeY, right, gaugeY + 16), QStringLiteral("RateFillColor1"));
  // profitRatio_ lies between 0 and 1, so the fill stays inside the gauge: from 80 to 280 a ratio
  // of 0.25 fills up to 130.
  skin->fillRect(painter, normalizeRect(x1, gaugeY, x1 + (right - x1) * profitRatio_, gaugeY + 16),
                 QStringLiteral("RateFillColor2"));

  value(0, label(0, tr("成本分布,日期: ")) + 10, QString::number(shownDate()));
  label(1, ratioLabel);
  value(1, (x1 + right) / 2 - 14, QStringLiteral("%1%").arg(profitRatio_ * 100, 3, 'f', 1));

  // profitRatio_ was computed by profitShareAt for this bar's close, so the scan over the buckets
  // is needed only for another price.
  const bool atClose = std::abs(cursorPrice_ - bars_[current_].close) < 1e-6;
  const double share = atClose ? profitRatio_ : profitShareAt(cursorPrice_);
  value(2, label(2, tr("%1处获利盘:").arg(cursorPrice_)) + 10, QStringLiteral("%1%").arg(share * 100, 0, 'f', 2));

  label(3, tr("平均成本:  %1元").arg(averageCost_));
  if (!splitRanges()) {
    label(4, rangeText(90, low90_, high90_, concentration90_, 0));
    label(5, rangeText(70, low70_, high70_, concentration70_, 0));
    return;
  }
  for (int part : {1, 2}) {
    label(3 + part, rangeText(90, low90_, high90_, concentration90_, part));
    label(5 + part, rangeText(70, low70_, high70_, concentration70_, part));
  }
}

}  // namespace Orvex
