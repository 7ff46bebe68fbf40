/*
 * Paints a small stock card from values stored beforehand. getStkInfo() only fills the members;
 * the next paintEvent() reads them, drawing the name, code and place itself and leaving the price
 * row to drawQuote() and the grade row to drawIndicator(). Positions are fixed pixels, except
 * where a text's measured width or height decides what follows it.
 */
#include "quote/panels/panorama/location_gegu.h"

#include <QPainter>

#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

LocationGegu::LocationGegu(QWidget* parent, OrvexSkin::CSkinImplement* skin)
    : CMovableUI<QDialog>(parent), skin_(skin) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
  resize(kWidth, kHeight);
}

void LocationGegu::getStkInfo(QString name, QString code, double price, double change, int place,
                              QString indicator, double value) {
  name_ = name;
  code_ = code;
  price_ = price;
  change_ = change;
  place_ = place;
  indicator_ = indicator;
  value_ = value;
}

void LocationGegu::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkinImplement* skin = skin_ ? skin_ : OrvexSkin::CSkinImplement::GetIt();
  if (!skin)
    return;
  QPainter painter(this);
  const QString nameKey = QStringLiteral("GPSInfoName");
  skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("GPSInfoBg"));
  skin->drawText(painter, QPointF(20, 20), nameKey, QStringLiteral("Stock"), name_);
  skin->drawText(painter, QPointF(90, 20), QStringLiteral("GPSInfoCode"), QStringLiteral("Stock"), code_);
  drawQuote(painter, *skin);
  skin->drawText(painter, QPointF(20, 90), nameKey, QStringLiteral("StockText"),
                 tr("当前排名:%1名").arg(place_));
  drawIndicator(painter, *skin);
  // One pixel less in width and height keeps the right and bottom lines inside the widget; drawn
  // last, the border lies over the background.
  skin->drawRect(painter, QRectF(0, 0, width() - 1, height() - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void LocationGegu::drawQuote(QPainter& painter, OrvexSkin::CSkinImplement& skin) {
  const QString font = QStringLiteral("Stock");
  // A zero price is shown as no quote: two dashes, with no arrow and no grid line.
  if (IsDoubleZero(price_)) {
    skin.drawText(painter, QPointF(20, 50), QStringLiteral("GPSInfoName"), font, tr("--"));
    skin.drawText(painter, QPointF(70, 50), QStringLiteral("GPSInfoName"), font, tr("--"));
    return;
  }
  skin.drawImage(painter, QRectF(150, 28, 16, 16), change_ > 0 ? QStringLiteral("HqUp") : QStringLiteral("HqDown"),
                 1, 0);
  const QString color = GetPriceColor(change_, 0.0001);
  const int align = Qt::AlignLeft | Qt::AlignVCenter;
  const QSizeF w1 = skin.drawText(painter, QRectF(20, 50, 100, 16), align, color, font,
                                  QString::number(price_, 'f', 2));
  // The change follows the price by its drawn width: a price 35 wide, starting at 20, puts the
  // change at 65, a gap of 10.
  skin.drawText(painter, QRectF(w1.width() + 30, 50, 100, 16), align, color, font,
                QString::number(change_, 'f', 2) + QStringLiteral("%"));
  skin.drawLine(painter, QStringLiteral("GRIDLINE"), QPointF(1, 80), QPointF(width(), 80), Qt::SolidLine, 1);
}

void LocationGegu::drawIndicator(QPainter& painter, OrvexSkin::CSkinImplement& skin) {
  const QSizeF size = skin.drawText(painter, QPointF(20, 120), QStringLiteral("GPSInfoName"),
                                    QStringLiteral("StockText"), tr("体检结果:") + indicator_);
  // For this indicator no grade is drawn, so the row ends with the text.
  if (indicator_ == tr("涨跌幅"))
    return;
  // (height + 240) / 2 is 120 + height / 2. A text height of 16 gives 128, and less 12 the badge
  // runs from 116 to 144.
  const QRectF badge(size.width() + 25, (size.height() + 240) / 2 - 12, 28, 28);
  skin.drawImage(painter, badge, QStringLiteral("sfInfoScore"), 1, 0);
  skin.drawText(painter, badge, Qt::AlignCenter, QStringLiteral("StockDiagPjColor"), QStringLiteral("StockDiagExam"),
                GetPJ(value_));
}

}  // namespace Orvex
