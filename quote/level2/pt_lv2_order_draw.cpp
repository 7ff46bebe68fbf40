// The order stream's page: five fields per record in columns of equal
// width, the title row in style 2, a grey veil while browsing.
#include <QPainter>

#include "quote/comm/quote_comm.h"
#include "quote/level2/pt_lv2_order.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Field text stays on one line and is centred vertically; the time field uses this flag set, the
// other four the one below.
constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

// The five fields of a column starting at x: time, price, amount, hands, type.
struct Fields {
  QRectF box[5];
};

// Offsets are fractions of the column width with a pixel between neighbours. At cw 360 the boxes
// start at x + 0, 91, 164, 255 and 316, and the last is 39 wide, so it ends 5 px before the
// column's right edge.
Fields fieldsAt(double x, double y, double cw) {
  const double typeX = x + cw / 2 + cw / 5 + cw / 6 + 4;
  return {{QRectF(x, y, cw / 4, 20), QRectF(x + cw / 4 + 1, y, cw / 5, 20),
           QRectF(x + cw / 4 + cw / 5 + 2, y, cw / 4, 20), QRectF(x + cw / 2 + cw / 5 + 3, y, cw / 6, 20),
           QRectF(typeX, y, x + cw - 5 - typeX, 20)}};
}

}  // namespace

// Paints over the background in a fixed order: titles, veil, separators, then a message or the
// rows. The columnCount_ test in the guard also protects the division that gives cw.
void CPTLV2Order::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X0 = x(), Y0 = y(), W = width(), H = height();
  if (!skin || H < 20 || W < 10 || columnCount_ < 1)
    return;
  const bool wide = panelStyle() == 2;
  const double cw = W / columnCount_;
  const QString font = QStringLiteral("StockText");
  const double firstY = wide ? Y0 + 20 : Y0;
  if (wide) {
    const Fields title = fieldsAt(X0, Y0, cw);
    const QString heads[5] = {tr("时间"), tr("价格"), tr("金额"), tr("手数"), tr("类型▼")};
    for (int k = 0; k < 5; ++k)
      skin->drawText(painter, title.box[k], k == 0 ? kCentred : kRight, QStringLiteral("TickBigTitleTXT"), font, heads[k]);
  }
  // The veil goes down before the rows, so the record text is painted over it at full strength.
  if (!followLatest_.load())
    skin->fillRectAlpha(painter, *this, QStringLiteral("GRAY"), 0.3);
  for (int k = 1; k < columnCount_; ++k)
    skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(X0 + k * cw, Y0), QPointF(X0 + k * cw, Y0 + H));
  if (!hasStkInfo_)
    return;
  CQuoteComm* comm = communicator();
  // The notice takes the place of the rows in the first column; the titles and separators are
  // already painted by then.
  if (isIndex_ || !comm || comm->QuoteType() == 1) {
    skin->drawText(painter, QRectF(X0, firstY, cw, 20), kCentred, QStringLiteral("TickBigTitleTXT"), font,
                   tr("无逐笔数据"));
    return;
  }
  // The failed state is drawn just over an empty list. Orders already held stay on show when a
  // later load fails.
  if (records_.isEmpty() && failed_) {
    drawLoadFailed(painter, *this);
    return;
  }
  if (records_.isEmpty() || firstRow_ < 0)
    return;
  // The last page can be shorter than pageSize_. A firstRow_ beyond the list makes n negative, and
  // the loop then draws nothing.
  const int n = std::min(pageSize_, records_.size() - firstRow_);
  // The title row uses one slot of the first column, so that column must break a row earlier. With
  // rowsPerColumn_ 10 in style 2 it takes 9 records, breaking after i = 8; y then moves up 180
  // from Y0 + 180 to Y0, and the next column takes 10.
  const int k = columnCount_ > 1 ? 2 : 1;
  double x = X0, y = firstY;
  for (int i = 0; i < n; ++i) {
    drawRecord(painter, x, y, cw, firstRow_ + i);
    if (rowsPerColumn_ > 0 && (i + k) % rowsPerColumn_ == 0) {
      x += cw;
      y += 20 - 20 * rowsPerColumn_;
    } else {
      y += 20;
    }
  }
}

void CPTLV2Order::drawRecord(QPainter& painter, double x, double y, double cw, int index) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const OrderDataB& r = records_[index];
  const bool selected = index == selectedRow_;
  const bool wide = panelStyle() == 2;
  const QString sel = QStringLiteral("TickSelectText");
  const QString font = QStringLiteral("StockText");
  const Fields f = fieldsAt(x, y, cw);
  if (selected)
    skin->fillRect(painter, QRectF(x, y, cw, 20), QStringLiteral("GRIDHIGHLINE"));

  QString time = GetWexaTimeStr(r.time, true, true);
  if (stock_.setcode == 1)
    time.chop(1);
  skin->drawText(painter, f.box[0], kCentred, selected ? sel : QStringLiteral("TickBigTimeClr"), font, time);
  skin->drawPrice(painter, f.box[1], kRight, selected ? sel : GetPriceColor(r.price, referencePrice_), font, r.price,
                  hasStkInfo_ ? stkInfo_.precise : 2, false, false);
  // Compared with the previous record of the whole list, so the top row of a page can carry an
  // arrow too. The first record has none, nor does one at an unchanged price.
  if (index > 0 && records_[index - 1].price != r.price) {
    const bool lower = r.price < records_[index - 1].price;
    skin->drawImage(painter, QRectF(f.box[1].right() - 2, y - 16, 32, 32),
                    lower ? QStringLiteral("EXP_DOWN") : QStringLiteral("EXP_UP"));
  }
  // The amount is price times volume times unit: 10.00 with volume 5 and unit 100 gives 5000.
  const double unit = hasStkInfo_ ? stkInfo_.unit : 0;
  skin->drawText(painter, f.box[2], kRight,
                 selected ? sel : wide ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickTXT"), font,
                 MakeJE(r.price * r.volume * unit));
  skin->drawText(painter, f.box[3], kRight,
                 selected ? sel : wide ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickSmallVolumeClr"), font,
                 QString::number(r.volume, 'g', 6));
  // Side gives buy or sell, and kind 'D' adds the mark for a withdrawn order. Other combinations
  // leave the text empty and the field blank.
  QString type;
  if (r.side == 'B' && r.kind == 'A')
    type = tr("买");
  else if (r.side == 'B' && r.kind == 'D')
    type = tr("买撤");
  else if (r.side == 'S' && r.kind == 'A')
    type = tr("卖");
  else if (r.side == 'S' && r.kind == 'D')
    type = tr("卖撤");
  if (!type.isEmpty())
    skin->drawText(painter, f.box[4], kRight,
                   selected ? sel : r.side == 'B' ? QStringLiteral("UP") : QStringLiteral("DOWN"), font, type);
}

}  // namespace Orvex
