/*
 * Paints one day's return in one of two layouts, at fixed positions that suit the 180 by 80 size
 * set in the constructor. The setters store the data, and paintEvent picks the layout by mode.
 * Setting either profit record asks for a repaint, while a new mode or title shows only at the
 * next one, so callers set those before the record.
 */
#include "quote/panels/profit/his_profit_info_dlg.h"

#include <QPainter>

#include <utility>

#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kFont = QStringLiteral("PopupInfo");
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

// Takes a fraction: 0.0123 becomes 1.23%.
QString percent(double fraction) { return QString::number(fraction * 100, 'f', 2) + QLatin1Char('%'); }

}  // namespace

CHisProfitInfoDlg::CHisProfitInfoDlg(QWidget* parent)
    : CHisProfitInfoDlg(COrvexGlobal::Instance(), parent) {}

CHisProfitInfoDlg::CHisProfitInfoDlg(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  // No window type: a child widget of the parent, drawn over it.
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
  // CHisProfitPanel has this size written into the sums that place the popup, so the two must
  // change together.
  resize(180, 80);
  move(0, 0);
}

void CHisProfitInfoDlg::SetInfoMode(int mode) {
  if (mode == 0 || mode == 1)
    mode_ = mode;
}

void CHisProfitInfoDlg::SetProfitInfo(StrategyOnekey_Profit profit) {
  profit_ = profit;
  update();
}

void CHisProfitInfoDlg::SetBsProfit(StrategyBS_Profit profit) {
  bsProfit_ = profit;
  update();
}

void CHisProfitInfoDlg::SetTitleName(QString title) { title_ = std::move(title); }

void CHisProfitInfoDlg::paintEvent(QPaintEvent*) {
  if (!context_.skin())
    return;
  QPainter painter(this);
  if (mode_ == 0)
    DrawXG(painter);
  else if (mode_ == 1)
    DrawStrategy(painter);
}

// Three rows of 25 pixels start at 3, 28 and 53 and end at 78, inside the height of 80. In the
// last two, label and value share one rectangle, aligned left and right, so a narrower popup would
// make them overlap.
void CHisProfitInfoDlg::DrawXG(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const int w = width();
  const QString item = QStringLiteral("YJXGItemTitleColor");
  skin->fillRect(painter, QRectF(0, 0, w, height()), QStringLiteral("YJXGProfitInfoBg"));
  skin->drawText(painter, QRectF(12, 3, w - 24, 25), kLeft, QStringLiteral("YJXGDetailName"), kFont, title_);
  skin->drawLine(painter, item, QPointF(15, 28), QPointF(w - 15, 28));
  const QRectF date(12, 28, w - 24, 25);
  skin->drawText(painter, date, kLeft, item, kFont, tr("时间"));
  skin->drawText(painter, date, kRight, item, kFont, QString::number(profit_.date));
  const QRectF profit(12, 53, w - 24, 25);
  skin->drawText(painter, profit, kLeft, item, kFont, tr("日收益率"));
  skin->drawText(painter, profit, kRight, item, kFont, percent(profit_.profit));
}

// Two rows lie 25 pixels apart, each with a swatch as its colour key. The 9 pixel swatch starts 5
// below the top of its 19 pixel text box, so their centres agree: 33 + 4.5 and 28 + 9.5 are both
// 37.5.
void CHisProfitInfoDlg::DrawStrategy(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const int w = width();
  const int h = height();
  const QString text = QStringLiteral("STInfoTXT");
  skin->fillRect(painter, QRectF(0, 0, w, h), QStringLiteral("STInfoBg"));
  skin->fillRect(painter, QRectF(0, 0, w, 25), QStringLiteral("STInfoTitleBg"));
  skin->drawText(painter, QRectF(3, 3, w - 6, 19), kLeft, text, kFont, QString::number(bsProfit_.date));
  skin->fillRect(painter, QRectF(3, 33, 15, 9), QStringLiteral("STBlue"));
  const QRectF index(23, 28, w - 26, 19);
  skin->drawText(painter, index, kLeft, text, kFont, tr("沪深300"));
  skin->drawText(painter, index, kRight, text, kFont, percent(bsProfit_.indexProfit));
  skin->fillRect(painter, QRectF(3, 58, 15, 9), QStringLiteral("STRed"));
  const QRectF strategy(23, 53, w - 26, 19);
  skin->drawText(painter, strategy, kLeft, text, kFont, tr("策略收益率"));
  skin->drawText(painter, strategy, kRight, text, kFont, percent(bsProfit_.strategyProfit));
  // Drawn last so that the fills do not cover it, and one pixel smaller so that the right and
  // bottom lines fall inside the widget.
  skin->drawRect(painter, QRectF(0, 0, w - 1, h - 1), QStringLiteral("STInfoBorder"), Qt::SolidLine, 1);
}

}  // namespace Orvex
