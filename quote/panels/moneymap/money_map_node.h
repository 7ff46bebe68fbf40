#pragma once
// Orvex::CMoneyMapNode: one rectangle of the money-flow treemap. It holds a
// stock, its money amount (the rectangle's size; never negative when the
// panel made it) and its change of the day (the rectangle's colour); the
// panel's layouts set the rectangle. Painting goes through the skin of the
// panel that is the node's parent (the process's skin for any other
// parent). GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;

namespace OrvexSkin { class CSkinImplement; }

namespace Orvex {

class ORVEX_EXPORT CMoneyMapNode : public QObject {
  Q_OBJECT
 public:
  CMoneyMapNode(QObject* parent, double change, double amount, const tagCodeWithMultiNames& stock);

  // Colour key of a change: "MoneyMapColor1" (largest fall) to
  // "MoneyMapColor7"; a block index has the narrower 0.4 % steps; a change
  // that is not finite or is zero is neutral ("MoneyMapColor4").
  static QString colorKey(double change, bool blockIndex);
  QString colorKey() const { return colorKey(m_change, m_blockIndex); }

  // Fill, outline and the texts that fit the rectangle.
  void paint(QPainter& painter);
  // "name  amount  change%" ("--" for a change that is not finite).
  QString toolTip() const;
  // The texts drawn for a rectangle of `height` with lines of `line`
  // pixels: none, the name, name and amount, or name, amount and change.
  QString textFor(double height, double line) const;

  QRectF m_rect;
  bool m_blockIndex = false;
  tagCodeWithMultiNames m_stock;
  double m_amount = 0;
  double m_change = 0;

 private:
  OrvexSkin::CSkinImplement* skin() const;
  QString name() const;
  QString changeText() const;
  // Draws `text` in the small font when it fits the rectangle either way
  // round; false when it does not.
  bool drawSmall(QPainter& painter, OrvexSkin::CSkinImplement& skin, const QString& text);
};

}  // namespace Orvex
