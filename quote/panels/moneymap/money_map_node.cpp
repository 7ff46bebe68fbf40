/*
 * Gives one treemap rectangle its colour, its texts and its drawing. The constructor fixes the
 * stock, amount and change and works out whether the stock is a block index, which selects the
 * colour thresholds. The panel's layout must have set m_rect before paint is called, because the
 * rectangle's size decides the font and how many lines appear.
 */
#include "quote/panels/moneymap/money_map_node.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

#include "quote/panels/base/panel_skin.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

QString scaleKey(int n) { return QStringLiteral("MoneyMapColor%1").arg(n); }

// Steps of the scale from the top: a change at or above steps[0] is 7, ...
int stepOf(double change, double big, double small) {
  // The tests run from the top down, and a value on a threshold belongs to the step nearer the
  // top. With 5 and 2, a change of 2 gives 6 and 1.99 gives 5, while -2 gives 3 and -2.01 gives 2.
  // Step 4 is not returned here.
  if (change >= big)
    return 7;
  if (change >= small)
    return 6;
  if (change > 0)
    return 5;
  if (change >= -small)
    return 3;
  if (change >= -big)
    return 2;
  return 1;
}

}  // namespace

CMoneyMapNode::CMoneyMapNode(QObject* parent, double change, double amount,
                             const tagCodeWithMultiNames& stock)
    : QObject(parent), m_stock(stock), m_amount(amount), m_change(change) {
  // Bounded by the array's size, as the code may lack a terminator.
  const QByteArray code(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
  const char* label = StockTypeLabel(stock.setcode, code.constData());
  // A null label means no block index.
  m_blockIndex = label && qstrcmp(label, "[板块指数]") == 0;
}

QString CMoneyMapNode::colorKey(double change, bool blockIndex) {
  // Tested first because stepOf has no neutral step and would put zero at 3.
  if (!std::isfinite(change) || IsDoubleZero(change))
    return scaleKey(4);
  return scaleKey(blockIndex ? stepOf(change, 0.8, 0.4) : stepOf(change, 5, 2));
}

OrvexSkin::CSkinImplement* CMoneyMapNode::skin() const { return PanelSkin(this); }

QString CMoneyMapNode::name() const { return GetStockNameByLocale(m_stock, QLocale()); }

QString CMoneyMapNode::changeText() const {
  if (!std::isfinite(m_change))
    return tr("--");
  // A fall carries its minus sign, a rise no plus: 1.5 becomes 1.50%.
  return QString::number(m_change, 'f', 2) + tr("%");
}

QString CMoneyMapNode::toolTip() const {
  return name() + QStringLiteral("  ") + MakeJE4(m_amount) + QStringLiteral("  ") + changeText();
}

QString CMoneyMapNode::textFor(double height, double line) const {
  // The comparisons are strict. With lines of 20, a height of 61 takes three lines, 60 takes two,
  // 40 takes one and 20 none.
  if (height > 3 * line)
    return name() + '\n' + MakeJE4(m_amount) + '\n' + changeText();
  if (height > 2 * line)
    return name() + '\n' + MakeJE4(m_amount);
  if (height > line)
    return name();
  return QString();
}

bool CMoneyMapNode::drawSmall(QPainter& painter, OrvexSkin::CSkinImplement& skin,
                              const QString& text) {
  const QString font = QStringLiteral("MoneyMapSmallTxt");
  const QSizeF s = skin.textSize(painter.device(), font, text);
  const double w = m_rect.width(), h = m_rect.height();
  // The second test swaps the sides: a text of 60 x 12 counts as fitting a rectangle of 14 x 70.
  const bool fits = (h > s.height() && w > s.width()) || (h > s.width() && w > s.height());
  if (fits)
    skin.drawText(painter, m_rect, Qt::AlignCenter, QStringLiteral("WHITE"), font, text);
  return fits;
}

void CMoneyMapNode::paint(QPainter& painter) {
  OrvexSkin::CSkinImplement* s = skin();
  if (!s)
    return;
  s->fillRect(painter, m_rect, colorKey());
  s->drawRect(painter, m_rect, QStringLiteral("MoneyMapBorder"), Qt::SolidLine, 1);
  const QString label = name();
  const QSizeF size = s->textSize(painter.device(), QStringLiteral("StockText"), label);
  // If the name does not fit in the normal font, the small font is tried with the name and then
  // with the amount. When both fail, only the fill and the outline remain.
  if (size.width() > m_rect.width() || size.height() > m_rect.height()) {
    if (!drawSmall(painter, *s, label))
      drawSmall(painter, *s, MakeJE4(m_amount));
    return;
  }
  // The measured height of the name serves as the line height. A rectangle exactly that high
  // yields an empty text, hence the test before drawing.
  const QString text = textFor(m_rect.height(), size.height());
  if (!text.isEmpty())
    s->drawText(painter, m_rect, Qt::AlignCenter, QStringLiteral("WHITE"), QStringLiteral("StockText"), text);
}

}  // namespace Orvex
