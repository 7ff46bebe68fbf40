#pragma once
// Orvex::CPanoramaNode: one cell of the market panorama's grid, with the
// record it shows (stock, indicator value, price, change) or empty (value
// -1, column 0). Its colour follows the change (column 14) or the grade of
// the score (other columns). The stock is looked up through the quote link
// of the panel that is its parent. GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/strategy/strategy_zb_data.h>

#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;

namespace Orvex {

// 0 normal, 1 selected, 2 not filled.
using PNStatus = int;

class ORVEX_EXPORT CPanoramaNode : public QObject {
  Q_OBJECT
 public:
  static constexpr int kChangeColumn = 14;

  CPanoramaNode(QObject* parent, const strategy_zb_data& record, int column);
  // An empty cell.
  explicit CPanoramaNode(QObject* parent);

  // Colour key of a value of `column`.
  static QString GetBgColor(double value, int column);
  QString GetBgColor() const { return GetBgColor(m_value, m_column); }
  // Accepts 0, 1 and 2.
  void SetStatus(PNStatus status);
  PNStatus status() const { return m_status; }
  bool hasRecord() const { return m_hasRecord; }
  QString codeText() const;

  // The grid look: fill by status, the code when the cell has room.
  void paint(QPainter& painter);
  // The marked look: the cell (1.2 times larger when `enlarged`) filled
  // and outlined, with the code, or name, code and value when it is high.
  void paint(QPainter& painter, const QString& outline, const QString& fill, const QString& text,
             bool enlarged);

  QRectF m_rect;
  tagCodeWithMultiNames m_stock;
  double m_value = -1;
  double m_price = 0;
  double m_change = 0;
  int m_column = 0;

 private:
  bool showsText() const;

  PNStatus m_status = 0;
  bool m_hasRecord = false;
};

}  // namespace Orvex
