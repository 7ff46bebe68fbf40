// The per-minute table's page: time, price and volume in the compact
// layout; the large one adds a title with the paging hint, headers and the
// change, percent and average columns, in blocks side by side.
#include <QLocale>
#include <QPainter>
#include <QVector>

#include <algorithm>

#include "quote/comm/panel_load.h"
#include "quote/level2/pt_fs_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/text_fit.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
const QString kText = QStringLiteral("TXT");
const QString kAxis = QStringLiteral("AXIS");
const QString kHighlight = QStringLiteral("GRIDHIGHLINE");

}  // namespace

// Stops early without a skin, and after the background without stock data. The failure notice
// follows the table so that it stays readable over old rows.
void CPTFSPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (!hasStkInfo_)
    return;
  DrawIt(painter);
  if (load_->isFailed())
    drawLoadFailed(painter, *this);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTFSPanel::DrawIt(QPainter& painter) {
  // Both layouts use the skin without testing it again, so this check must stay ahead of them. An
  // empty table also leaves out the large layout's title and headers.
  if (height() < 20 || minutes_.isEmpty() || !context().skin())
    return;
  if (compact())
    drawCompact(painter);
  else
    drawLarge(painter);
}

namespace {

// An index's volume column is its amount.
QString volumeText(const MinuteData& m, bool index) {
  // Index rows store the amount in units of 10000, as DTWH_currMinute adds it, so it is scaled
  // back here: 502 becomes 5020000.
  return index ? MakeJE3(double(m.volume) * 10000) : MakeVol2(double(m.volume));
}

}  // namespace

void CPTFSPanel::drawCompact(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X0 = x(), Y0 = y(), W = width();
  // Column starts in ninths of the width: W 270 puts the price at 60 and the volume at 150, each W
  // / 3 = 90 px wide, so the price cell ends where the volume cell begins.
  const int x2 = int(2 * W / 9), x5 = int(5 * W / 9);
  const QString font = QStringLiteral("StockPrice");
  const int decimals = stkInfo_.precise;
  for (int r = 0; r < pageRows_ && firstVisible_ + r < rowCount(); ++r) {
    const MinuteData m = minutes_[firstVisible_ + r];
    const double y = Y0 + 2 + 20 * r;
    // The band runs from 2 px to just past the volume column: 90 + 150 + 4 = 244 px wide for W
    // 270.
    if (r == selectedRow_)
      skin->fillRect(painter, QRectF(X0 + 2, y, W / 3 + x5 + 4, 20), kHighlight);
    // Cells are right-aligned within their width and kept inside their row.
    skin->drawText(painter, QRectF(X0 + 2, y, x2 - 2, 20), kLeft, kText, font, GetCPTTimeStr(m.minute));
    skin->drawPrice(painter, QRectF(X0 + x2, y, W / 3, 20), kRight, GetPriceColor(m.price, referencePrice_), font, m.price,
                    decimals, false);
    skin->drawText(painter, QRectF(X0 + x5, y, W / 3, 20), kRight, QStringLiteral("VOL"), font, volumeText(m, isIndex_));
  }
}

// Works in two passes: it first builds the texts of the visible rows and measures them, then draws
// with the column widths found. The widths therefore depend on the page shown and can change while
// paging.
void CPTFSPanel::drawLarge(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X0 = x(), Y0 = y(), W = width(), H = height();
  const int count = blocks(), bw = blockWidth();
  const QString textFont = QStringLiteral("StockText"), font = QStringLiteral("StockPrice");
  const QString title = tr("%1 %2   每分钟成交").arg(QString::fromLatin1(stock_.code), GetStockNameByLocale(stock_, QLocale()));
  const QSizeF titleSize = skin->drawText(painter, QPointF(X0, Y0 + 2), kText, textFont, title);
  const QString hint = tr("PageUp:上翻 PageDown:下翻");
  // The hint is left out unless title, a 42 px gap and hint fit on one line: a title of 200 px and
  // a hint of 180 need a width of 422.
  if (titleSize.width() + 42 + skin->textSize(painter.device(), textFont, hint).width() <= W)
    skin->drawText(painter, QPointF(X0 + titleSize.width() + 42, Y0 + 2), kText, textFont, hint);
  skin->drawLine(painter, kAxis, QPointF(X0, Y0 + 25), QPointF(X0 + W, Y0 + 25));
  const QString headers[6] = {tr("时间"), tr("价格"), tr("涨跌"), tr("幅度(%)"), tr("均价"),
                              isIndex_ ? tr("成交额") : tr("成交量")};
  // Rows per block. It must stay the same formula as in ReLayout and LButtonDown, or page size and
  // clicks no longer match the rows drawn.
  const int n = int((H - 51) / 20);
  const int decimals = stkInfo_.precise;
  const double reference = referencePrice_;
  // The texts of the shown rows first: each column is as wide as its
  // widest text, header included.
  struct Row {
    // Points into minutes_, so the list must not change before the rows are drawn.
    const MinuteData* minute;
    QString cells[6];
  };
  QVector<Row> rows;
  for (int s = 0; n >= 1 && s < pageRows_ && firstVisible_ + s < rowCount(); ++s) {
    const MinuteData& m = minutes_[firstVisible_ + s];
    // The cells follow the order of the headers. Price 10.50 against reference 10.00 gives a
    // change of 0.50 and 5 percent; without a reference the percent cell stays empty, avoiding a
    // division by zero.
    Row row{&m, {GetCPTTimeStr(m.minute), skin->priceText(m.price, decimals, false, false),
                 skin->priceText(m.price - reference, decimals, false, false),
                 reference != 0 ? skin->priceText((m.price - reference) * 100 / reference, decimals, false, false)
                                : QString(),
                 skin->priceText(m.average, decimals, false, false), volumeText(m, isIndex_)}};
    rows.append(row);
  }
  QVector<double> widest(6);
  for (int c = 0; c < 6; ++c) {
    // Headers and cells are measured in different fonts, each in the one it is drawn with.
    widest[c] = skin->textSize(painter.device(), textFont, headers[c]).width();
    for (const Row& row : rows)
      widest[c] = std::max(widest[c], skin->textSize(painter.device(), font, row.cells[c]).width());
  }
  const QVector<FittedColumn> columns = FitColumns(widest, 0, bw - 6, 6);
  const auto cellAt = [&](double x0, double y, int c) {
    // The last 6 px of a column stay free, so right-aligned texts do not touch the next column.
    return QRectF(x0 + columns[c].left, y, columns[c].width - 6, 20);
  };
  // Each block gets headers and a dividing line, even if no minute falls into it.
  for (int b = 0; b < count; ++b) {
    const double xb = X0 + b * bw;
    for (int c = 0; c < 6; ++c)
      if (columns[c].width > 0)
        skin->drawText(painter, cellAt(xb, Y0 + 27, c), kRight, kText, textFont, headers[c]);
    skin->drawLine(painter, kAxis, QPointF(xb + bw, Y0 + 27), QPointF(xb + bw, Y0 + H));
  }
  skin->drawLine(painter, kAxis, QPointF(X0, Y0 + 47), QPointF(X0 + W, Y0 + 47));
  // n is the divisor that places the rows below, so a panel too low for one row ends here with its
  // headers drawn.
  if (pageRows_ < 1 || n < 1)
    return;
  for (int s = 0; s < rows.size(); ++s) {
    const MinuteData& m = *rows[s].minute;
    // Rows run down one block and then on to the next: with n 30 and bw 600, s 33 falls in the
    // second block at 51 + 60 = 111 px down.
    const double x0 = X0 + (s / n) * bw, y = Y0 + 51 + 20 * (s % n);
    if (s == selectedRow_)
      skin->fillRect(painter, QRectF(x0, y, bw, 20), kHighlight);
    const QString colour = GetPriceColor(m.price, reference);
    // One colour per cell, in the same order as the cells. Change and percent share the price's
    // colour, while the average is compared with the reference by itself.
    const QString colours[6] = {kText, colour, colour, colour, GetPriceColor(m.average, reference), kText};
    for (int c = 0; c < 6; ++c)
      if (columns[c].width > 0 && !rows[s].cells[c].isEmpty())
        skin->drawText(painter, cellAt(x0, y, c), kRight, colours[c], font, rows[s].cells[c]);
  }
}

}  // namespace Orvex
