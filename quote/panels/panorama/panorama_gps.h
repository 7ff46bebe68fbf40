#pragma once
// Orvex::CPanoramaGPS (panel kind 640): every stock of one market domain as
// a coloured cell of a grid, coloured by one indicator: the day's change or
// one of six ability scores. The domain is picked on the switch bar at the
// bottom (markets, and block lists through three menus), the indicator in
// the box at the top. A click shows the location card beside the cell; a
// double click opens the stock's view ("SwitchView" to the screen group);
// "自选" marks the watch-list stocks; "定位个股" finds a stock by code.
//
// Data come from the strategy-indicator request (1733), asked again only
// when the domain or the indicator changes; every answer replaces the
// records and the grid. The request loads by the panels' rule
// (CPanelLoad): a missing, damaged or short answer is asked again; once the
// tries are spent the grid is emptied and shows the failed state until the
// next domain or indicator. The widgets are children of the host. Owns its
// nodes. GUI thread only; answers arrive queued from the communicator.

#include <quote/panels/base/base_panel.h>
#include <quote/strategy/strategy_zb_data.h>
#include <quote/facade/widgets/switch_ex.h>
#include <quote/panels/panorama/location_gegu.h>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVector>

class QMenu;

namespace Orvex {

struct BlockData;
class CPanelLoad;
class CPanoramaNode;

class ORVEX_EXPORT CPanoramaGPS : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kMaxCells = 4000;
  static constexpr int kRecordSize = int(sizeof(strategy_zb_data));
  static constexpr int kLegendWidth = 520;
  static constexpr int kGridTop = 37;
  // The indicators of the box: name and the column asked for.
  struct Indicator {
    const char* name;
    int column;
  };
  static const Indicator kIndicators[7];

  explicit CPanoramaGPS(COrvexWidget* host);
  ~CPanoramaGPS() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;

  void OnChangedAbility(int index);
  void OnSwitchContentAction(int domain);
  // GetStrategyZB(domain, column, 0, 10000, 1); the title names both.
  void ReqData(int column);
  // The domain's name: the configuration's, or a block's for 100-1300.
  QString GetDomainStr() const;
  void response();
  void reLayout();
  void ResetData();
  void reset();
  void drawGeguPanel(int index);
  void clickEvent();
  void showMyChoiseStock();
  void showGegu();
  void LocateStock(const tagCodeWithMultiNames& stock);

  // State, for hosts and tests.
  short domain() const { return domain_; }
  int column() const { return column_; }
  const QString& indicatorName() const { return indicatorName_; }
  const QVector<strategy_zb_data>& records() const { return records_; }
  const CPanelLoad& indicatorLoad() const { return *load_; }
  const QVector<CPanoramaNode*>& nodes() const { return nodes_; }
  const QVector<int>& marked() const { return marked_; }
  bool watchListMode() const { return watchMode_; }
  int selected() const { return selected_; }
  double cellWidth() const { return cellWidth_; }
  double cellHeight() const { return cellHeight_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  QLabel* titleLabel() const { return title_; }
  QPushButton* watchListButton() const { return watchButton_; }
  QPushButton* locateButton() const { return locateButton_; }
  QComboBox* indicatorBox() const { return indicatorBox_; }
  CSwitchEx* switchBar() const { return switch_; }
  LocationGegu* popup() const { return popup_; }

 private:
  void createSwitch();
  QMenu* blockMenu(const QVector<BlockData>& blocks, int base);
  void paintLegend(QPainter& painter);
  void paintGrid(QPainter& painter);
  // Shows the card for node `index` with `code` as its code.
  void showCard(int index, const QString& code);
  // The first node with a record that `match` accepts; -1 for none.
  template <class Match>
  int findNode(Match match) const;
  void repaint();

  QPointer<QLabel> title_;
  QPointer<QPushButton> watchButton_;
  QPointer<QPushButton> locateButton_;
  QPointer<QComboBox> indicatorBox_;
  QPointer<CSwitchEx> switch_;
  QPointer<QLayout> layout_;
  QPointer<LocationGegu> popup_;
  short domain_ = 0;
  int column_ = 365;
  QString indicatorName_;
  QVector<strategy_zb_data> records_;
  CPanelLoad* load_;
  QVector<CPanoramaNode*> nodes_;
  QVector<int> marked_;
  bool watchMode_ = false;
  int selected_ = -1;
  QPoint pressPoint_;
  double cellWidth_ = 200;
  double cellHeight_ = 170;
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace Orvex
