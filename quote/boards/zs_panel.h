#pragma once
// Orvex::CPTZSPanel (panel kind 23): eleven market indices, one row each
// with name, last value and change against the previous close, live from
// pushed quotes. The list is fixed (six Shanghai, five Shenzhen indices)
// and subscribed for the panel's life; an index the code list does not know
// still has its row, with an empty name.
//
// GUI thread only; quotes arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>

#include <QMap>
#include <QVector>

namespace Orvex {

class ORVEX_EXPORT CPTZSPanel : public CBasePanel {
  Q_OBJECT
 public:
  explicit CPTZSPanel(COrvexWidget* host);
  ~CPTZSPanel() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;

  void response();
  // Copies the cached snapshot of every listed index.
  void CalIt();

  const QVector<tagCodeWithMultiNames>& stocks() const { return m_stocks; }
  // The keys the panel subscribed, one per row (also for an index the code
  // list does not know, whose row holds the invalid stock).
  const QVector<long long>& keys() const { return m_keys; }
  // The row height for the panel's height.
  double rowHeight() const;

 private:
  void DrawRows(QPainter& painter);

  QMap<qint64, CurrStockDataEx> m_quotes;
  QVector<tagCodeWithMultiNames> m_stocks;
  QVector<long long> m_keys;
};

}  // namespace Orvex
