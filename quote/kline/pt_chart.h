#pragma once
// Orvex::CPTChart (panel kind 8): the K-line chart. It shows the bars of
// one stock in one period in up to 16 stacked regions: region 0 the price
// object with its main indicator and marks, the others indicator windows.
// The panel style picks the layout: 2 the full chart with a period bar on
// top and an indicator bar at the bottom and the per-market indicator
// layout; 3 and 4 price + "MA" over "VOL"; 5 the price object alone (the
// similar-K chart); 6 the embedded chart of the multi-stock panels, 0.6 /
// 0.4 on the normal axis; any other the per-market layout without bars.
//
// Data road: the bars come from the context's chart data cache
// (dataCached), snapshots and watch-list changes from the quote
// communicator; arrivals restart a single-shot 200 ms timer, so a burst
// recalculates once. Module messages arrive on the panel's endpoint:
// "Global" formula notices, the inner group (only from senders the host
// lists in its "__event__" property) and the outer group.
//
// Coordinates: regions are laid out by their height ratios inside the
// panel rectangle; bars are spaced by the width over the wanted bar count;
// GetYPosOfRegion maps a value on the four axis kinds of region 0 (normal,
// logarithmic, percentage, equal ratio). A y that has no finite value (log
// axis at a value <= 0, percentage axis over a zero base) comes back as is
// and callers treat it as off the plot.
//
// Ownership: the panel owns its objects, bars and timers; the switch bars
// are children of the host, deleted by the destructor. GUI thread only.

#include <quote/chart/base_chart_panel.h>

#include <QMap>
#include <QPoint>
#include <QVector>

#include <cstdint>

class QPushButton;
class QTimer;

namespace Orvex {

class CSwitchEx;
struct SwitchItem;
class CFxtInfoDlg;
class CSectionCount;
class CDrawTradeDlg;
class CPTDrawToolsPanel;
class CLineButton;

class ORVEX_EXPORT CPTChart : public CBaseChartPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxOverlays = 8;
  static constexpr int kRecalcDelayMs = 200;
  static constexpr int kWatchListBlock = 9002;
  static constexpr int kMeasureTool = 31;

  struct OverlayStock {
    char market = -1;
    char code[32] = {};
  };

  explicit CPTChart(COrvexWidget* host);
  ~CPTChart() override;

  bool create() override;
  using CBaseChartPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) override;
  void setPanelAttributeValue(PanelAttibute id, SelfIndex* value) override;
  void setPanelAttributeValue(PanelAttibute id, SKMatchData* value) override;
  void setPanelAttributeValue(PanelAttibute id, SKForeData* value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  void CalcR100_AXIS(int region) override;
  double GetYPosOfRegion(int region, double value, int object) override;
  int GetItemNoFromX(double x) override;

  // Layout and bars.
  void CreateToolbar();
  void OnDrawLineTools(int kind);
  void OnMeterMsg(int);
  void InitSwitch();
  bool CreateSimpleChart();
  bool CreateNormalChart();
  bool CreateSpecialChart();

  // Data road.
  void onModuleMessage(QByteArray topic, QByteArray body);
  void dataChanged(short market, QString code, Period period, int kind);
  void quoteChanged(QByteArray records);
  void onMarketInit();
  void zxgChanged(int block, QVector<int64_t> keys);
  void OnSetAxis(int kind);
  void ReadData(int full);
  void UpdateData();
  void ProcessUpdate();
  void Reset();
  void ReCalcAll(bool full);
  void OnAddZxg();
  void OnDelFromZxg();
  void OnCommandADDZXG();
  void OnInBlock();

  // Regions and coordinates.
  void CalcSize();
  void InitRegion();
  bool CalcAllRatio(bool calcRegions, bool keepFirst);
  void OnAllRatio();
  double GetYPosR100_AXIS(int region, double value, int object);
  void SetMyAxis();
  double GetValFromItemNo(int region, int item);
  QPointF GetPointFromItem(int item);
  void FillCbInfo(int value, int bar);
  void FillRegionData(bool recalc);

  // Painting, in the order of a paint: frame, rulers, regions, cursor.
  // Everything draws through the context's skin; nothing without one.
  void DrawIt(QPainter& painter);
  void DrawFrame(QPainter& painter);
  void MarkInfo(QPainter& painter);
  // The time axis; `cross` is the cursor point in panel coordinates or
  // (0, 0).
  void DrawXRule(QPainter& painter, QPointF cross);
  // Does nothing: the month-grid list it would fill is never allocated.
  void CalcXGrid();
  void DrawOneRegion(QPainter& painter, int region, int bar);
  void DrawLastState(QPainter& painter);
  void CalcRuleDrawAxis();
  // The self-drawn lines and the similar-K captions; they draw nothing
  // until those land.
  void ShowSelfLine(QPainter& painter);
  void DrawMatchChart(QPainter& painter, QRectF area);
  void DrawForeCastChart(QPainter& painter, QRectF area);

  // The bar information window: shown at the top left of the plot for the
  // cursor's bar, filled for a bar index (anything else leaves it as it
  // was), hidden with the cursor back on the last shown bar.
  void CreateInfoDlg();
  void FillInfoDlg(int bar);
  void DeleteInfoDlg();

  // Operations whose full bodies come with the periods, indicator windows,
  // overlays and drawing tools.
  void OnSetPeriod(int period);
  // Registers the period's bars with the cache and, with reload, shows them.
  void SetPeriod(Period p, bool reload);
  void OnCustomPeriod(int id);
  void OnTQ(int mode);
  void OnSelNum(int count);
  void DelOverStk();
  void OverlapGP();

  // Members in declaration order.
  int windowCount = 0;
  ChartRegion savedRegion{};
  int currentCombination = -1;
  int replayPosition = -10;
  CFxtInfoDlg* infoDlg = nullptr;
  CSectionCount* sectionCount = nullptr;
  CDrawTradeDlg* drawTradeDlg = nullptr;
  CPTDrawToolsPanel* drawToolsPanel = nullptr;
  CSwitchEx* indicatorBar = nullptr;
  CSwitchEx* periodBar = nullptr;
  SwitchItem* watchListItem = nullptr;
  QMap<int, SwitchItem*> periodItems;
  SwitchItem* exRightsItem = nullptr;
  bool infoShown = false;
  QTimer* replayTimer = nullptr;
  QTimer* recalcTimer = nullptr;
  QTimer* tradeTimer = nullptr;
  bool tradeLinesArmed = false;
  bool similarKMode = false;
  SKMatchData matchData{};
  int specialViewKind = -1;
  bool periodKey = false;
  double ratios[kMaxRegions];
  int cursorBarTime = 0;
  int selectedBar = -1;
  int64_t homeKeyCount = 0;
  int64_t endKeyCount = 0;
  int overlayCount = 0;
  OverlayStock overlays[kMaxOverlays];
  int cursorItem = 0;
  int selectionState[4] = {};
  QPushButton* tradeButtons[4] = {};
  CLineButton* lineTag = nullptr;
  bool tradeButtonsShown = false;
  int intervalState = 0;
  int intervalFirst = -1;
  int intervalLast = -1;
  QPoint lastPress;
  // Mouse drag on empty plot space from the press point to the drag end,
  // and the keyboard range selection from its anchor bar.
  bool rubberBand = false;
  QPointF dragEnd;
  bool shiftSelecting = false;
  int shiftAnchor = 0;
  QVector<int> zoomInRecord;
  QVector<int> zoomOutRecord;

  // Regions: the wanted bar count and the layout fields of this chart.
  int wantedCount = 180;
  double highestChange = 0;
  int dividerRegion = 0;
  QPointF dividerPoint;
  // What the next FillCbInfo tells the chip-distribution panel: 5 after
  // a change of stock or period, 4 after another reload, else 6.
  int cbMessage = 6;
  // Room of the chart core's point buffer.
  int pointCapacity = 0;

 private:
  void recalcTick();
  void relabelWatchList();
  void buildMarketLayout();
  void addOverlayObjects();
  void changeStock(const tagCodeWithMultiNames& stock);
  // Region 0 gets the market slot's main indicator, region i its
  // sub-window entry i - 1.
  void showMarketIndicators(int slot);
  void showFormula(SelfIndex* formula);
  bool readCachedBars();
  bool isFullChart() const { return panelStyle() == 2; }
  bool embeddedHidden() const;
  void clearZoomRecords();
  void repaint();
  // An object the chart core made for a layout entry, or "KDJ" when it
  // made none or one without a formula behind it.
  IChartObject* layoutObject(CChartSelfIndexObject* made);
  // Follows the cursor's bar after new bars (CalcAllRatio step 7).
  void followCursor();
  void clampWindow(bool keepFirst);
  // The pointer in host coordinates.
  QPointF pointerInHost() const;
  // The bar the objects show values of: the cursor's or the last shown.
  int shownValueBar();
  void reservePoints();
  void drawEmbeddedFrame(QPainter& painter);
  void drawEmbeddedTitle(QPainter& painter, const QString& textKey);
  void drawCaption(QPainter& painter);
  void drawSeparators(QPainter& painter);
  // Time-axis labels: one text and tick at shown bar i, when it lies past
  // the last label by `gap` (no test with a negative gap).
  bool axisLabel(QPainter& painter, int i, const QString& text, double gap, int& last, double firstWidth);
  QString dayAxisLabels(QPainter& painter);
  QString minuteAxisLabels(QPainter& painter);
  void drawCursorDate(QPainter& painter, QPointF cross);
  void drawHighMark(QPainter& painter, IChartObject* price, int decimals);
  void drawLowMark(QPainter& painter, IChartObject* price, int decimals);
  void drawMarkPrice(QPainter& painter, QPointF at, double width, double value, int decimals);
  Period basePeriod() const;
};

}  // namespace Orvex
