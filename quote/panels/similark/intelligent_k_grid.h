#pragma once
// Orvex::CIntelligentKGrid: the result grid of the similar-K page. A
// transparent quote list drawn inside the page's host: it shows the stocks
// of one list of similar-K matches, keeps the match shown in each stock's
// row (a stock listed twice shows its later match in both rows) and the
// largest later rise of the list, and fills the match fields from them:
// 289 rate, 290 matched code, 291 matched stretch, 292 degree of match,
// 340 later rise. A double click on a cell opens the row's stock in the
// similar-K view ("SwitchView" {"type": 20} to the grid's screen group).
// GUI thread only.

#include <quote/grid/report_grid.h>

#include <QMap>
#include <QVector>

namespace Orvex {

class ORVEX_EXPORT CIntelligentKGrid : public CReportGrid {
  Q_OBJECT
 public:
  static constexpr int kViewType = 20;

  explicit CIntelligentKGrid(COrvexWidget* host);

  void paintEvent(QPainter& painter) override;
  bool OnLButtonDbClk(QPointF point) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                          int column) override;
  void DrawTitle(QPainter& painter) override;

  using CReportGrid::SetDomain;
  void SetDomain(const QVector<SKMatchData>& matches, int domain);

  const QMap<qint64, SKMatchData>& matches() const { return m_matches; }
  double maxZaf() const { return m_maxZaf; }

 private:
  void DrawFrameLines(QPainter& painter);

  QMap<qint64, SKMatchData> m_matches;
  double m_maxZaf = 0;
};

// {"type": 20, "attrs": [{"key": 6001, "value": the stock}]}, compact: the
// message that opens a stock in the similar-K view.
QByteArray SimilarKViewMessage(const tagCodeWithMultiNames& stock);

}  // namespace Orvex
