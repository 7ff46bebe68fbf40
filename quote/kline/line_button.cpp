#include "quote/kline/line_button.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>

#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"
#include "skin/skin.h"

namespace Orvex {

namespace {

const char kPlain[] = "background:transparent; border-color: transparent;";

}  // namespace

CLineButton::CLineButton(QWidget* parent) : QPushButton(parent) {
  del_ = new QPushButton(QStringLiteral("X"), this);
  del_->setStyleSheet(QString::fromLatin1(kPlain));
  label_ = new QLabel(this);
  // Without its own padding the label would take the tag's 5 px.
  label_->setStyleSheet(QString::fromLatin1(kPlain) + QStringLiteral(" padding:0px;"));
  connect(del_, &QPushButton::clicked, this, &CLineButton::OnDel);
}

void CLineButton::OnDel() { emit delClick(); }

void CLineButton::SetInfo(QString text) { label_->setText(text); }

QString CLineButton::GetInfo() const { return label_->text(); }

void CLineButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  if (event->size().width() < 0)
    return;
  const int w = width();
  const int h = height();
  label_->setGeometry(5, 5, w - kDeleteWidth - 5, h - 10);
  del_->setGeometry(w - kDeleteWidth, 0, kDeleteWidth, h);
}

QString CLineButton::colourText(quint32 colour) {
  return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
}

QString CLineButton::lineText(const DRAWLINE& line, double base) {
  QString caption;
  double value = 0;
  switch (line.nWay) {
    case DRAW_TAKE_PROFIT:
      caption = tr("止盈：");
      value = line.fPriceS;
      break;
    case DRAW_STOP_LOSS:
      caption = tr("止损：");
      value = line.fPriceS;
      break;
    case DRAW_BREAK_UP:
      caption = tr("止损：");
      value = line.referencePrice;
      break;
    case DRAW_BREAK_DOWN:
      caption = tr("预计点位：");
      value = line.referencePrice;
      break;
    default:
      return QString();
  }
  QString text = caption + QString::number(value, 'f', 2);
  // No base yet (no last price): a change of "inf%" or "nan%" says nothing.
  if (base != 0 && std::isfinite(base) && std::isfinite(value))
    text += QLatin1Char(' ') + QString::number((value - base) * 100 / base, 'f', 2) + QLatin1Char('%');
  return text;
}

void CLineButton::SetLineType(DRAWLINE* line, QPointF centre, double base) {
  if (!line)
    return;
  type_ = line->nWay;
  setGeometry(int(centre.x() - 60), int(centre.y() - 15), kWidth, kHeight);
  setStyleSheet(QStringLiteral("text-align:left; padding:5px; border-radius:5px; border:0px;border-style:outset;"
                               "color:white;background:%1")
                    .arg(colourText(line->color)));
  del_->setStyleSheet(QStringLiteral("color:white;") + QString::fromLatin1(kPlain));
  setText(QString());
  // The chart's text font. In the label's sheet: the tag's sheet would
  // reset a font set on the label directly.
  const QFont font = OrvexSkin::CSkin::Instance()->GetFont(QStringLiteral("StockText"), nullptr);
  const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                            : QStringLiteral("%1pt").arg(font.pointSizeF());
  label_->setStyleSheet(QString::fromLatin1(kPlain) +
                        QStringLiteral(" padding:0px; font-family:\"%1\"; font-size:%2;").arg(font.family(), size));
  label_->setText(lineText(*line, base));
  // A text wider than the label (a large desktop font) widens the tag to
  // the right instead of being cut.
  label_->ensurePolished();
  const int needed = label_->fontMetrics().horizontalAdvance(label_->text()) + kDeleteWidth + 5 + 2;
  if (needed > kWidth)
    resize(needed, kHeight);
}

}  // namespace Orvex
