/*
 * Shows one price level as a row of four labels, and paints hover highlighting for item views.
 * SetValue takes price and volume as text, decides what is shown and colours both labels by
 * comparing the price with yesterday's close. The labels themselves hold the current values: the
 * getters read the displayed text back, placeholder included.
 */
#include "trade/credit/orders/market_info_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "trade/credit/common/color_font_manager.h"
#include "trade/credit/common/credit_global.h"

namespace {

constexpr Qt::Alignment kValueAlignment = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;

QLabel* valueLabel(QWidget* parent, int points) {
  // Starts with the same placeholder SetValue uses for a missing value, so a row reads as empty
  // before its first quote.
  auto* label = new QLabel(QStringLiteral("-"), parent);
  label->setStyleSheet(QStringLiteral("color:#E8EBF2;"));
  label->setAlignment(kValueAlignment);
  label->setFont(CreditGlobal::cjkFont(points));
  return label;
}

}  // namespace

CItemWidget::CItemWidget(int level, bool buy, QWidget* parent) : QWidget(parent) {
  const int points = CColorFontManager::instance()->getFontSize();
  m_sideLbl = new QLabel(buy ? tr("买") : tr("卖"), this);
  m_sideLbl->setObjectName(QStringLiteral("sideLbl"));
  m_sideLbl->setStyleSheet(QStringLiteral("color:#808080"));
  m_sideLbl->setFont(CreditGlobal::cjkFont(13));
  m_sideLbl->setMaximumSize(16, 16);
  m_sideLbl->setAlignment(Qt::AlignCenter);

  m_levelLbl = new QLabel(QString::number(level), this);
  m_levelLbl->setObjectName(QStringLiteral("levelLbl"));
  m_levelLbl->setMaximumSize(16, 16);
  m_levelLbl->setAlignment(Qt::AlignCenter);
  m_levelLbl->setFont(CreditGlobal::cjkFont(points));
  m_levelLbl->setProperty(buy ? "buy" : "sell", true);
  m_levelLbl->setStyleSheet(
      buy ? QStringLiteral("color:#E8EBF2;border-radius:4px;background-color:rgb(204, 0, 0);")
          : QStringLiteral("color:#E8EBF2;border-radius:4px;background-color:rgb(81,138,209);"));

  m_priceLbl = valueLabel(this, points);
  m_priceLbl->setObjectName(QStringLiteral("priceLbl"));
  m_volumeLbl = valueLabel(this, points);
  m_volumeLbl->setObjectName(QStringLiteral("volumeLbl"));

  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(6);
  layout->setContentsMargins(9, 0, 20, 0);
  // Centred in the row's height; price and volume share its width so that
  // their right-aligned texts line up from row to row.
  layout->setAlignment(Qt::AlignVCenter);
  layout->addWidget(m_sideLbl);
  layout->addWidget(m_levelLbl);
  layout->addWidget(m_priceLbl, 1);
  layout->addWidget(m_volumeLbl, 1);
}

// Text that is no number converts to 0 and is treated as no price. "0.00" with volume "30" shows
// "-" and 30, "0.00" with an empty volume shows "-" twice, and "10.01" with an empty volume shows
// 10.01 and 0.
void CItemWidget::SetValue(QString price, QString volume) {
  if (volume.isEmpty()) volume = QStringLiteral("0");
  const double value = price.toDouble();
  if (value < 0.000001) {
    m_priceLbl->setText(QStringLiteral("-"));
    setPriceColor(1);
  } else {
    m_priceLbl->setText(price);
  }
  const bool noPrice = m_priceLbl->text() == QLatin1String("-");
  if (noPrice && volume.toLongLong() == 0) {
    m_volumeLbl->setText(QStringLiteral("-"));
    setPriceColor(1);
    return;
  }
  m_volumeLbl->setText(volume);
  // The neutral colour was already set with the placeholder above; comparing a missing price with
  // the close would mark it as a fall.
  if (noPrice) return;
  const double d = value - m_yesterdayClose;
  // The tolerance absorbs rounding from text to double. With a close of 9.90, "10.01" gives kind 0
  // (up), "9.90" kind 1 (level) and "9.89" kind 2 (down).
  setPriceColor(d > 0.000001 ? 0 : d < -0.000001 ? 2 : 1);
}

void CItemWidget::setPriceColor(int kind) {
  // Kinds other than 0 and 2 fall to the level colour. The manager's strings are applied as whole
  // style sheets, so they replace the colour valueLabel set.
  CColorFontManager* colours = CColorFontManager::instance();
  const QString style = kind == 0   ? colours->getUpColor()
                        : kind == 2 ? colours->getDownColor()
                                    : colours->getLevelColor();
  // A new style sheet re-polishes the label: only a change is applied.
  if (m_priceLbl->styleSheet() != style) m_priceLbl->setStyleSheet(style);
  if (m_volumeLbl->styleSheet() != style) m_volumeLbl->setStyleSheet(style);
}

// Returns the text on display, so a caller must expect "-" as well as a number.
QString CItemWidget::GetPrice() const { return m_priceLbl->text(); }

QString CItemWidget::getVolume() const { return m_volumeLbl->text(); }

void StyledDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Works on a copy because the option is const; clearing the focus state there keeps the base
  // class from drawing a focus frame.
  QStyleOptionViewItem copy(option);
  copy.state &= ~QStyle::State_HasFocus;
  // Filled before the base class paints, so that the item's text lies on top of the translucent
  // colour.
  if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, QColor(180, 200, 220, 150));
  QStyledItemDelegate::paint(painter, copy, index);
}
