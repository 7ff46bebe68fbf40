/*
 * Turns one strategy record into a coloured grid cell: the constructor copies the figures and
 * looks up the stock, and painting maps the value to one of seven colour keys. Changes and graded
 * scores reach those keys by separate rules. The owner must set m_rect before painting, since the
 * fills and the test for text work from it.
 */
#include "quote/panels/panorama/panorama_node.h"

#include <QLocale>
#include <QPainter>

#include "quote/panels/base/panel_skin.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

QString scaleKey(int n) { return QStringLiteral("MoneyMapColor%1").arg(n); }

// A bound belongs to the step below it: 5 gives 6, 2 gives 5 and -2 gives 2. Values within a
// millionth of zero count as unchanged.
int changeStep(double change) {
  if (change > 5)
    return 7;
  if (change > 2)
    return 6;
  if (change > 1e-6)
    return 5;
  if (change > -1e-6)
    return 4;
  if (change > -2)
    return 3;
  if (change > -5)
    return 2;
  return 1;
}

int gradeStep(const QString& grade) {
  static const QString grades = QStringLiteral("ABCDE");
  static const int steps[] = {7, 6, 5, 3, 2};
  // The length test is needed because indexOf would find an empty string, or a run such as AB, at
  // 0 and pass it as A. Step 4 is not in the table: GetBgColor keeps it for cells without a score.
  const int at = grade.size() == 1 ? grades.indexOf(grade) : -1;
  return at < 0 ? 1 : steps[at];
}

}  // namespace

CPanoramaNode::CPanoramaNode(QObject* parent, const strategy_zb_data& record, int column)
    : QObject(parent),
      m_stock(invalidStockRecord()),
      m_value(record.value),
      m_price(record.price),
      m_change(record.change),
      m_column(column),
      m_hasRecord(true) {
  // The search starts at the parent itself and stops at the nearest panel; with none, the stock
  // stays the invalid record.
  for (const QObject* o = parent; o; o = o->parent())
    if (auto* panel = qobject_cast<const CBasePanel*>(o)) {
      panel->context().quoteLink().GetStock(GetNKey(record.stock), m_stock);
      break;
    }
}

CPanoramaNode::CPanoramaNode(QObject* parent) : QObject(parent), m_stock(invalidStockRecord()) {}

QString CPanoramaNode::GetBgColor(double value, int column) {
  if (column == kChangeColumn)
    return scaleKey(changeStep(value));
  // An empty cell, with value -1 and column 0, ends here.
  if (value < -0.5)
    return scaleKey(4);
  return scaleKey(gradeStep(GetPJ(value)));
}

void CPanoramaNode::SetStatus(PNStatus status) {
  if (status >= 0 && status <= 2)
    m_status = status;
}

QString CPanoramaNode::codeText() const {
  return QString::fromLatin1(m_stock.code, int(qstrnlen(m_stock.code, sizeof m_stock.code)));
}

bool CPanoramaNode::showsText() const {
  return m_rect.width() >= 35 && m_rect.height() >= 15 && (m_column == kChangeColumn || m_value >= -0.5);
}

void CPanoramaNode::paint(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = PanelSkin(this);
  if (!skin)
    return;
  if (m_status == 1)
    skin->fillRect(painter, m_rect, QStringLiteral("BLUE"));
  else if (m_status == 0)
    skin->fillRect(painter, m_rect, GetBgColor());
  if (showsText())
    skin->drawText(painter, m_rect, Qt::AlignCenter, QStringLiteral("WHITE"), QStringLiteral("StrategyCenterDate"),
                   codeText());
}

void CPanoramaNode::paint(QPainter& painter, const QString& outline, const QString& fill, const QString& text,
                          bool enlarged) {
  OrvexSkin::CSkinImplement* skin = PanelSkin(this);
  if (!skin)
    return;
  QRectF box = m_rect;
  if (enlarged) {
    const QPointF centre = box.center();
    // Resizing keeps the top left corner, so the centre is put back: 100 by 50 becomes 120 by 60,
    // reaching 10 and 5 further on each side.
    box.setSize(box.size() * 1.2);
    box.moveCenter(centre);
  }
  skin->fillRect(painter, box, fill);
  skin->drawRect(painter, box, outline, Qt::SolidLine, 1);
  if (!showsText())
    return;
  if (m_rect.height() < 60) {
    skin->drawText(painter, box, Qt::AlignCenter, text, QStringLiteral("StrategyCenterDate"), codeText());
    return;
  }
  // One arg call fills all three places, so a percent sign and digit inside a name is not taken
  // for a placeholder.
  const QString lines = QStringLiteral("%1\n%2\n%3")
                            .arg(GetStockNameByLocale(m_stock, QLocale()), codeText(), MakeJE4(m_value));
  skin->drawText(painter, box, Qt::AlignCenter, text, QStringLiteral("StockText"), lines);
}

}  // namespace Orvex
