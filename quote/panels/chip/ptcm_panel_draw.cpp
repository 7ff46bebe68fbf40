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
constexpr int kLineHeight = 17;

}  // namespace

void CPTCMPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (ready_ && stock_.nkey != context().invalidStock().nkey && barCount_ > 0 && bars_)
    DrawEx(painter);
  skin->drawRect(painter, adjusted(0, 0, -1, -1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CPTCMPanel::DrawEx(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !ready_ || current_ <= 0 || size_t(current_) >= capital_.size())
    return;
  const QString code = QString::fromLatin1(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  skin->drawText(painter, QRectF(23, 4, width() - 25, 18), 0x80, QStringLiteral("PankouName"), kLabelFont,
                 code + QStringLiteral("    ") + GetStockNameByLocale(stock_, QLocale()));
  skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(x() + 1, 24), QPointF(width() - 2, 24),
                 Qt::SolidLine, 1);
  skin->fillRect(painter, QRectF(1, top_, width() - 3, bottom_ - 2), QStringLiteral("BACK"));
  if (peak_ < 1e-5 || capital_[size_t(current_)] < 0.001)
    return;
  DrawIt(painter);
  DispInfo(painter);
}

void CPTCMPanel::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || height() < 20 || peak_ <= 0)
    return;
  const double step = rowPrice_ * pixelsPerPrice_;
  for (size_t i = 0; i < rows_.size() && double(i) < bottom_ - top_; ++i) {
    if (rows_[i] < 1e-4)
      continue;
    const double y = bottom_ - double(i) * step;
    const double right = rows_[i] * (width() - 2) / peak_;
    skin->drawLine(painter, y > closeY_ ? QStringLiteral("ZB2") : QStringLiteral("ZB1"), QPointF(0, y),
                   QPointF(right, y), Qt::SolidLine, 1);
  }
}

void CPTCMPanel::DispInfo(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double y0 = std::trunc(y() + height() - 120);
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
  skin->fillRect(painter, normalizeRect(x1, gaugeY, x1 + (right - x1) * profitRatio_, gaugeY + 16),
                 QStringLiteral("RateFillColor2"));

  value(0, label(0, tr("成本分布,日期: ")) + 10, QString::number(shownDate()));
  label(1, ratioLabel);
  value(1, (x1 + right) / 2 - 14, QStringLiteral("%1%").arg(profitRatio_ * 100, 3, 'f', 1));

  const bool atClose = std::abs(cursorPrice_ - bars_[current_].close) < 1e-6;
  const double share = atClose ? profitRatio_ : profitShareAt(cursorPrice_);
  value(2, label(2, tr("%1处获利盘:").arg(cursorPrice_)) + 10, QStringLiteral("%1%").arg(share * 100, 0, 'f', 2));

  label(3, tr("平均成本:  %1元").arg(averageCost_));
  label(4, tr("90%成本%1-%2,集中度%3%")
               .arg(low90_, 0, 'f', 2)
               .arg(high90_, 0, 'f', 2)
               .arg(concentration90_, 0, 'f', 2));
  label(5, tr("70%成本%1-%2,集中度%3%")
               .arg(low70_, 0, 'f', 2)
               .arg(high70_, 0, 'f', 2)
               .arg(concentration70_, 0, 'f', 2));
}

}  // namespace Orvex
