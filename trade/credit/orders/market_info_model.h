#pragma once
// The five-level quote panel's list parts: CItemWidget, one row (side,
// level, price, volume) coloured against the previous close, and
// StyledDelegate, the list's delegate that draws hovered rows in a light
// blue and never a focus frame. GUI thread only.

#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;

class CItemWidget : public QWidget {
  Q_OBJECT
 public:
  // A row of ask (buy false) or bid (buy true) level `level`.
  CItemWidget(int level, bool buy, QWidget* parent = nullptr);

  // Shows one level: a price below 0.000001 (or no number) reads "-"; the
  // colour follows the price against the previous close.
  void SetValue(QString price, QString volume);
  // 0 up, 1 level, 2 down.
  void setPriceColor(int kind);
  QString GetPrice() const;
  QString getVolume() const;
  void setYesterdayClose(double close) { m_yesterdayClose = close; }
  double yesterdayClose() const { return m_yesterdayClose; }

  QLabel* sideLabel() const { return m_sideLbl; }
  QLabel* levelLabel() const { return m_levelLbl; }
  QLabel* priceLabel() const { return m_priceLbl; }
  QLabel* volumeLabel() const { return m_volumeLbl; }

 private:
  QLabel* m_sideLbl = nullptr;
  QLabel* m_levelLbl = nullptr;
  QLabel* m_priceLbl = nullptr;
  QLabel* m_volumeLbl = nullptr;
  double m_yesterdayClose = 0;
};

class StyledDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
