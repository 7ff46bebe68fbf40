// The bar information window's texts and paint.
#include "quote/kline/fxt_info_dlg.h"

#include <QPainter>

#include <algorithm>

#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin.h"

namespace Orvex {

namespace {

const QString kFont = QStringLiteral("PopupInfo");
constexpr int kRowHeight = 25;
constexpr int kFirstRow = 29;
// The amount row of an index (no volume row above it) and of others.
constexpr int kIndexAmountRow = 129;
// Rows start at 29 and are 25 apart. Five rows precede the amount, 29 + 5 * 25 = 154; an index has
// no volume row, so 29 + 4 * 25 = 129.
constexpr int kAmountRow = 154;
// Futures-type markets whose close and amount keep the stock wording.
constexpr int kCloseMarket = 2;
constexpr int kAmountMarket = 8;

// The number in front of a "%" text.
double percentValue(const QString& text) {
  // Works on a copy because remove changes the string. "3.25%" gives 3.25; an empty or unreadable
  // text gives 0.
  QString number = text;
  number.remove(QLatin1Char('%'));
  return number.toDouble();
}

}  // namespace

CFxtInfoDlg::CFxtInfoDlg(QWidget* parent) : CMovableUI<QDialog>(parent) {
  // These flags replace the dialog's own and name no window type, so with a parent the window is
  // embedded in it as a child.
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
}

void CFxtInfoDlg::ClearData() {
  market = -1;
  previousClose = 0;
}

// The base handler is deliberately not called: QDialog's would place a dialog that has not been
// moved yet.
void CFxtInfoDlg::showEvent(QShowEvent*) {}

void CFxtInfoDlg::drawRow(QPainter& painter, int y, const QString& label, const QString& value,
                          const QString& colourKey) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  const int w = width();
  // Label and value share the row. The value's box ends at 4 + w - 11 = w - 7, which gives the
  // same 7 px margin as on the left.
  skin->drawText(painter, QRectF(7, y, w - 7, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("TXT"), kFont, label);
  skin->drawText(painter, QRectF(4, y, w - 11, kRowHeight), Qt::AlignRight | Qt::AlignVCenter, colourKey,
                 kFont, value);
}

void CFxtInfoDlg::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  QPainter painter(this);
  const int w = width(), h = height();
  const QByteArray codeBytes = code.toLatin1();
  const bool index = testzs(codeBytes.constData(), short(market));
  const bool futures = IsQHMarket(short(market));
  skin->fillRect(painter, rect(), QStringLiteral("PopInfoBg"));
  // The row height is the lower limit: at 250 px, 250 / 25 + 3 is 13, so the band is 25 high.
  const int band = std::max(kRowHeight, int(h / ((index || futures) ? 24.0 : 25.0) + 3));
  skin->fillRect(painter, QRectF(0, 0, w, band), QStringLiteral("PopInfoTitle"));
  const QSizeF named =
      skin->drawText(painter, QRectF(9, 4, w - 11, h - 4), Qt::AlignLeft, QStringLiteral("TXT"), kFont, name);
  // The date gets what the name leaves: with w 187 and a name 60 wide it starts at 69, is 111 wide
  // and ends at 180.
  skin->drawText(painter, QRectF(named.width() + 9, 4, w - named.width() - 16, h - 4), Qt::AlignRight,
                 QStringLiteral("LEVEL"), kFont, date);

  // The numbers serve only to choose colours; the rows show the texts as the chart supplied them.
  const double o = open.toDouble(), hi = high.toDouble(), lo = low.toDouble(), c = close.toDouble();
  int y = kFirstRow;
  drawRow(painter, y, tr("开盘价"), open, GetPriceColor(o, previousClose));
  drawRow(painter, y += kRowHeight, tr("最高价"), high, GetPriceColor(hi, previousClose));
  drawRow(painter, y += kRowHeight, tr("最低价"), low, GetPriceColor(lo, previousClose));
  drawRow(painter, y += kRowHeight, futures && market != kCloseMarket ? tr("结算价") : tr("收盘价"), close,
          GetPriceColor(c, previousClose));
  if (!index)
    drawRow(painter, kAmountRow - kRowHeight, tr("成交量"), volume, QStringLiteral("VOL"));
  // Set explicitly, since the volume row above does not advance y.
  y = index ? kIndexAmountRow : kAmountRow;
  const bool openInterest = futures && market != kCloseMarket && market != kAmountMarket;
  drawRow(painter, y, openInterest ? tr("订货量") : tr("成交额"), amount, QStringLiteral("LEVEL"));
  drawRow(painter, y += kRowHeight, tr("涨幅"), change, GetPriceColor(percentValue(change), 0));
  drawRow(painter, y += kRowHeight, tr("振幅"), amplitude, GetPriceColor(percentValue(amplitude), 0));
  if (!index && !futures)
    drawRow(painter, y += kRowHeight, tr("换手率"), turnover, QStringLiteral("LEVEL"));
  // Drawn last so that the fills cannot cover it, and one pixel smaller so that the right and
  // bottom edges stay inside the widget.
  skin->drawRect(painter, QRectF(0, 0, w - 1, h - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

}  // namespace Orvex
