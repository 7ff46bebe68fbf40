#pragma once
// Orvex::CPTHKPanel (panel kind 27): the figures of one trading day of one
// stock or index, read from the day bars the chart data cache holds (no
// request of its own): prices, volume and amount, change, percent and
// amplitude against the preceding bar, turnover, price-earnings ratio and
// share capital, and the advancing and declining counts of an index. The
// day comes with attribute 4001, the stock with 6001; Page Up and Page
// Down step to the neighbouring cached day and hand it back to the host as
// 4001.
//
// GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <vector>

namespace Orvex {

class ORVEX_EXPORT CPTHKPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kRowStep = 19;

  explicit CPTHKPanel(COrvexWidget* host);

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 4001: the day (yyyymmdd).
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  // 6001: the stock; read once a day is set.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  // Page Up and Page Down step the day; never takes the event.
  bool preEvent(QEvent* event) override;

  void ReadData();
  void OnPageUpOrDown(int key);

  int date() const { return m_nDate; }
  const AnalyData& dayData() const { return m_dayData; }
  double preClose() const { return m_dPreClose; }

 public slots:
  void OnSetDate(int date);

 private:
  bool dayBars(std::vector<AnalyData>& bars) const;
  void DrawRows(QPainter& painter);

  qint32 m_nDate = 0;
  AnalyData m_dayData;
  double m_dPreClose = 0;
  bool m_found = false;  // a day was read
};

}  // namespace Orvex
