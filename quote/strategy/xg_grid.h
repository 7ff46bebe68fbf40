#pragma once
// Orvex::CXGGrid (panel kind 31): the stocks one one-key strategy picked on
// one date, as a quote list grid of column set 6 below a 32 px header band.
//
// The one-key panel of the inner group sends "GetStrategyOneKeyResult"
// {date, group, sender} on every selection; from a sender the host lists
// in "__event__" the grid asks 20106 (group, date, 20) and each answer
// replaces the rows (only records wholly inside the body are read; codes
// the stock cache does not hold give the invalid stock). The picks are an
// explicit list under domain 9011, never the watch list. Attribute 5002 is
// the header's title. In style 0 the band holds a date edit whose changes
// go to the inner group as "AttributeChanged" 4014 (yyyymmdd); style 3
// shows "选股结果". The grid owns its date edit. GUI thread only.

#include <quote/grid/report_grid.h>

#include <QDate>
#include <QString>
#include <QVector>

class QDateEdit;

namespace Orvex {

class ORVEX_EXPORT CXGGrid : public CReportGrid {
  Q_OBJECT
 public:
  static constexpr int kBand = 32;
  static constexpr int kPickDomain = 9011;
  static constexpr int kPickCount = 20;

  explicit CXGGrid(COrvexWidget* host);
  ~CXGGrid() override;

  bool create() override;
  using CReportGrid::setPanelAttributeValue;
  // 5002: the title; other string attributes are ignored.
  void setPanelAttributeValue(PanelAttibute id, QString value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;

  void onModuleMessage(const QByteArray& topic, const QByteArray& message);
  void response();
  // Takes a stored answer (header and body, `bytes` long).
  void takeAnswer(const char* answer, int bytes);
  void OnDateChanged(const QDate& date);
  void changeSkin();

  const QString& title() const { return title_; }
  const QVector<tagCodeWithMultiNames>& picks() const { return rows_; }
  QDateEdit* dateEdit() const { return dateEdit_; }

 private:
  // The grid below the band, the date edit at the band's right end.
  void layOut(int w, int h);
  int dateEditWidth() const;

  QString title_;
  QVector<tagCodeWithMultiNames> rows_;
  QDateEdit* dateEdit_ = nullptr;  // a child of the host, style 0 only
};

}  // namespace Orvex
