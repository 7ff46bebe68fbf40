#pragma once
// Orvex::CStraGrid (panel kind 35): the strategy holdings grid. A quote
// list grid with a 30 px band on top holding three tabs, "今日调仓"
// (today's changes, 20111 for a change date chosen in the band's date
// editor), "当前持仓" (current positions, 20112) and "策略牛股" (the
// strategy's best stocks, 20113 for 20 rows), each with its column set and
// domain 9410, 9411, 9412. The strategy comes as attribute 5003 (the
// strategy centre sends it); until then the built-in default strategy.
// Fields 324-339 are filled and compared from the answers' records; an
// answer replaces the records of its tab only, and only the records
// wholly inside its body are read. GUI thread only.

#include <quote/grid/report_grid.h>
#include <quote/strategy/strategy_center_records.h>

#include <QDate>
#include <QMap>

class QDateEdit;

namespace Orvex {

class ORVEX_EXPORT CStraGrid : public CReportGrid {
  Q_OBJECT
 public:
  static constexpr const char* kDefaultStrategy = "dd9d1475e1154a6799fbde31549f62d2";

  explicit CStraGrid(COrvexWidget* host);
  ~CStraGrid() override;

  bool create() override;
  using CReportGrid::setPanelAttributeValue;
  // 5003: the strategy id; the current tab is asked again.
  void setPanelAttributeValue(PanelAttibute id, QString value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data, int column) override;
  int CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b, short field) override;

  // The tab's request for the current strategy; nothing outside 0..2.
  void SendSCReq(int tab);
  void OnSwitchChanged(int tab);
  void OnDateChanged(QDate date);
  void response();
  // Takes a stored answer (header and body, `bytes` long).
  void takeAnswer(const char* answer, int bytes);
  void changeSkin();

  int currentTab() const { return tab_; }
  int changeDate() const { return changeDate_; }
  QByteArray strategyId() const { return fieldBytes(id_); }
  const QMap<qint64, StrategyBS_Jrtc_Ans>& changes() const { return changes_; }
  const QMap<qint64, StrategyBS_Dqcc_Ans>& positions() const { return positions_; }
  const QMap<qint64, StrategyBS_Clng_Ans>& bestStocks() const { return best_; }
  CSwitchEx* tabBar() const { return tabs_; }
  QDateEdit* dateEditor() const { return dateEdit_; }

 private:
  // The grid below the tab band; the band's widgets where there is room.
  void layOut(int w, int h);
  template <class Record>
  void takeRecords(const char* answer, int bytes, int type, QMap<qint64, Record>& into, int domain);

  QMap<qint64, StrategyBS_Jrtc_Ans> changes_;
  QMap<qint64, StrategyBS_Dqcc_Ans> positions_;
  QMap<qint64, StrategyBS_Clng_Ans> best_;
  CSwitchEx* tabs_ = nullptr;       // a child of the host
  QDateEdit* dateEdit_ = nullptr;   // a child of the host
  int tab_ = 0;
  char id_[64] = {};
  int changeDate_ = -1;
};

}  // namespace Orvex
