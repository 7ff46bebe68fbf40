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

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <quote/facade/address_records.h>

class QMenu;
class QContextMenuEvent;
class QCursor;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QPushButton;
class QTimer;
class QDialog;

namespace Orvex {

class CSwitchEx;
struct SwitchItem;
class CFxtInfoDlg;
class CSectionCount;
class CDrawTradeDlg;
class CPTDrawToolsPanel;
class CLineButton;
class LabelSpans;
struct DRAWLINE;

class ORVEX_EXPORT CPTChart : public CBaseChartPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxOverlays = 8;
  static constexpr int kMaxWindows = 12;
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
  // Shows or hides the drawing-tool palette at the chart's right edge; the
  // chart gives up or takes back its 68 pixels. Before create it only
  // makes the palette and marks it shown: create's CalcSize places it.
  void OnShowDrawLine();
  void OnDrawLineTools(int kind);
  void OnMeterMsg(int);
  void InitSwitch();
  bool CreateSimpleChart();
  bool CreateNormalChart();
  bool CreateSpecialChart();

  // Data road.
  void onModuleMessage(QByteArray topic, QByteArray body);
  void dataChanged(short market, QString code, Period period, int kind);
  // The cache could not load the shown series: the chart shows the failed
  // state and draws no bar.
  bool barsFailed() const;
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
  // The start of a paint (background, border, inner background, window
  // separators and side borders) is drawn once into an image and copied
  // while none of what it shows changes; off, every paint draws it.
  bool backgroundLayerOn = true;
  const QImage& backgroundLayer() const { return backgroundImage_; }
  void MarkInfo(QPainter& painter);
  // The time axis; `cross` is the cursor point in panel coordinates or
  // (0, 0).
  void DrawXRule(QPainter& painter, QPointF cross);
  // Does nothing: the month-grid list it would fill is never allocated.
  void CalcXGrid();
  void DrawOneRegion(QPainter& painter, int region, int bar);
  void DrawLastState(QPainter& painter);
  void CalcRuleDrawAxis();
  // The self-drawn lines of the chart's stock and period, each in every
  // region that shows the object it was drawn on, through
  // MoveDrawPanRatio.
  void ShowSelfLine(QPainter& painter);
  // Paints line `index` of the K-line list in the drawing region.
  virtual void MoveDrawPanRatio(QPainter& painter, int index, bool detail, QPainter::CompositionMode mode);
  void DrawMatchChart(QPainter& painter, QRectF area);
  void DrawForeCastChart(QPainter& painter, QRectF area);
  // Forecast series i := series[i] for i below n (at most three), then a
  // repaint.
  void SetForecastData(const std::vector<double>* series, int n);
  // Fits the closes between the bars under host x1 and x2 for regression
  // line `index` (kind 8, 9 or 10), writes the fitted values into its
  // record and draws it; nothing outside a stock's price window.
  void Forcast(QPainter& painter, double x1, double x2, int index, int kind, QPainter::CompositionMode mode,
               bool selected);
  // The newest bar and a trade line's value there, along the line through
  // both anchors; bar -1 when there is no such value (an anchor not loaded,
  // both anchors on one bar, no bars).
  std::pair<int, double> CalcTradeRef(const DRAWLINE* line);

  // The bar information window: shown at the top left of the plot for the
  // cursor's bar, filled for a bar index (anything else leaves it as it
  // was), hidden with the cursor back on the last shown bar.
  void CreateInfoDlg();
  void FillInfoDlg(int bar);
  void DeleteInfoDlg();

  // Periods. OnSetPeriod serves the period bar, attribute 4004, the keys
  // and the context menu: 21 replaces the chart by an intraday chart in
  // its host, 12 is the 120-minute custom period, 0-11 go to SetPeriod;
  // any other value is logged and ignored. Every change of period
  // releases the old cache key before the new one is registered.
  void OnSetPeriod(int period);
  // Registers the period's bars with the cache and, with reload, shows them.
  void SetPeriod(Period p, bool reload);
  // A custom period counts as the current one when its base and factor,
  // or its name, are the current one's. A base outside 0-3 or a factor
  // below 1 is logged and ignored.
  void SetDiyPeriod(const CustomPeriod& cp, bool reload);
  void OnDiyPeriod(CustomPeriod* cp, bool reload);
  // Stores the period only.
  void OnSetFXPeriod(Period p);
  // Tells the host (customKLineClicked); the chart stays as it is.
  void OnCustomPeriod(int id);

  // Ex-rights modes: 0 none, 1 forward, 2 backward. A change rereads the
  // bars of the cached series of that mode, never more bars than shown;
  // without bars the mode and its label stay. Other modes are ignored.
  void OnMenuTq();
  void OnTQ(int mode);
  void TQdata(int mode);
  void SetTQSwitchLabel(int mode);

  // Indicator windows: 1 to 12 stacked windows, window 1 (region 0) the
  // main one. Counts from outside are clamped to 1-12.
  void OnMenuWindowZh();
  void OnSelNum(int count);
  void OnWindowAdd();
  void OnWindowDec();
  // `window` is 1-based; <= 0 means the selected window.
  void OnChangeZB(OBJECT_TYPE set, int index, int window);
  bool isMainZB(OBJECT_TYPE set, int index);
  void SelectMany(int set);
  void OnSelectMany(int set) { SelectMany(set); }
  void OnCommandDelZb();
  void DelZs();
  void OnDelZS();
  void OnChangeZS(int what, int index);
  bool ChangeToSpecialZB(const QString& title);
  bool ChangeToZBZH(const std::vector<ZBItem>& items);
  void ModifyProperty(IChartObject* object);
  void OnAfterFormula();
  void OnCommandModifyFormula();
  void OnChangeParam();
  void OnDynChgParam();
  void OnChangeSpeZB(int index);
  bool OnFindZB(OBJECT_TYPE set, const char* name);
  void ChangeZB(char* name);
  // Inserts a window at a 0-based position below the main window; nothing
  // when no object is made or the chart has 12 windows.
  void InsertZB(int window, OBJECT_TYPE set, int index) override;
  void OnMenuZB(int) {}
  void ChangeMenuZB(int, int) {}
  void OnHxZbDlg() {}
  void OnChangeColor() {}
  void ChageSelfColor() {}

  // Indicator combinations of the configuration (getAllZbZh).
  void OnCommandSaveZBZH();
  void OnCommandLoadZbzh();
  void OnCommandDelZbzh();
  void OnCommandSetZbzh(int index);

  // Overlaid stocks, at most eight, in the main window.
  void OnMenuOverlap();
  void OverlapGP();
  void DelOverStk();


  // Zoom, pan and the cross cursor. zoomWillNum changes the wanted bar
  // count by a factor (below 1 fewer bars); a refused zoom changes
  // nothing. XPan moves the window by a number of bars (negative: older);
  // false when nothing moved.
  void zoomWillNum(double factor, QPointF point);
  bool XPan(int n, bool recalc);
  bool wheelEvent(QWheelEvent* event) override;
  void touchZoom(QPointF pos, QPointF screenPos, double scale, double angle) override;
  // The keys taken before normal dispatch, then the key map.
  bool preEvent(QEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;
  void CloseCrossSursor();
  void ResetCross(QPainter& painter);
  // 0 turns the free-drag state off; nothing turns it on.
  void SetXPanState(int state);

  // Mouse input. Positions are host coordinates.
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool LButtonDown(QPointF p);
  bool RButtonDown(QPointF p);
  bool LButtonUp(QPointF p);
  // Ends a right press; runs the context menu when nothing else took it.
  bool RButtonUp(QPointF p);
  bool QuickSelect(QPointF p);
  // The divider within 5 pixels of the host point p (region index), else -1.
  int IsAtEage(QPointF p);
  bool OnSetCursor();
  void ShowToolTip(QPointF p);
  bool LButtonDblClk(QPointF p);
  // The last price raised (side 1) or lowered by 2 or 5 per cent.
  double CalcYSPrice(int side);

  // Self-drawn lines of the configuration's K-line list. SetSelfLine starts
  // a tool, or runs 21 (delete the selected line, else every line of the
  // stock after a question) and 22 (cancel drawing). Lines are placed by
  // the mouse: BeginDrawSelfLine at the first press (false: refused, with
  // a warning while overlays are shown), SelfLineMouseMove while the
  // button is held. SelectSelfLine is the line of `region` under p or -1;
  // a hit selects it. SelfLinePan moves the selected line whole,
  // SelfLineRotia keeps its slope, SelfLineRotate moves a grabbed handle.
  // No operation indexes outside the bar array: anchors whose bars are not
  // loaded keep their times.
  void SetSelfLine(unsigned kind);
  int GetSelfLine() const { return drawTool; }
  // False only while a three-anchor tool waits for its third anchor.
  bool IsResetSelfLine() const;
  void OnSetSel(int selected) { selectedFlag = selected != 0; }
  virtual int SelectSelfLine(int region, QPointF p);
  virtual bool BeginDrawSelfLine(QPointF p);
  virtual void SelfLineMouseMove(QPointF p);
  virtual void SelfLinePan(QPointF p);
  virtual void SelfLineRotia(QPointF p);
  virtual void SelfLineRotate(QPointF p);
  // `line` indexes the configuration's K-line list; p is in host
  // coordinates. Anchor `which` (0 start, 1 end, 2 third) of the line
  // becomes the bar under p and the value at p in the drawing region.
  virtual void TransSelfLine(QPointF p, int line, int which);
  void TransSelfLine(QPointF p, DRAWLINE& line, int which);
  // Host point of anchor `which` of K-line line `line`; outside drawing
  // mode puts a line's start and end anchors in time order first.
  virtual QPointF UTransToPoint(int line, int which);
  // The bar's open, high, low or close nearest to v (ties: the earlier).
  double GetLastestValue(const AnalyData* bar, double v) const;
  // Index of the bar with bar time t, or -1: exact on the minute periods
  // (and custom periods over 1-minute bars), else the last bar not later.
  int GetItemNoFromTime(long t);
  // Whether press m (host coordinates) in `region` hits line `index` of the
  // K-line list, whose record is `line`; a hit selects the line with the
  // part hit (0 whole, 1 start, 2 end), a miss changes no selection.
  bool IsSelectOne(int region, QPointF m, int index, DRAWLINE& line);
  // Trade lines: the four hidden trade buttons and the line tag (made once
  // by create), creating a take-profit or stop-loss line at the default
  // distance from the last price (or starting a break line), the tag of
  // the selected trade line, and the one-second trigger. A line fires once,
  // only while armed, and only with an order price and quantity above 0;
  // a break line also needs its reference price. Firing pre-fills the
  // trade side's order form ("Entrust"); nothing here places an order.
  void CreateButton();
  void OnShowTrade();
  void DoDrawTrade(int kind);
  void onTradeDelete();
  void onTimerTrade();
  void StartTrade(bool on) { tradeLinesArmed = on; }
  // Distance of a new take-profit or stop-loss line from the last price,
  // as a fraction of it, for the current period field.
  double tradeDistance() const;
  // Hands a break line to the draw-to-trade dialog (false: there is none).
  virtual bool InsertTradeLine(const DRAWLINE& line);
  virtual void CheckTradeNowLine();
  virtual void MoveTradeLines(DRAWLINE* line);
  // The selected line when it is a take-profit, stop-loss or break line.
  virtual DRAWLINE* IsTradeLineSel();
  virtual bool TradeLineUp(bool up);
  virtual void SetLineButton();
  virtual void HideLineButton();
  // The line tag's geometry in host coordinates (empty: none shown).
  virtual QRectF LineButtonRect();
  // The settings form of line `line` (made when missing; a confirmed line
  // arms the trade lines): false for a line outside the list. The form of
  // the newest line: false when there is no dialog or it was cancelled.
  virtual bool OpenTradeSetDlg(int line);
  virtual bool OpenTradeNewDlg();
  void prepareTradeDialog();
  void startTradeTimer();
  // Wait before the question of a trade line moved onto its firing side.
  int tradeQuestionDelayMs = 300;
  // Interval statistics (day charts only): marks with the marking key
  // (step 1) or a right drag (step 0), the ordered interval, the
  // statistics window opened by class name (source 4 the marked interval),
  // the interval from two bar times; the history-day request of the
  // pointed bar ("OpenDialog" 32 to the screen group).
  virtual void OnSelSection(int step);
  virtual void OnHisDlg();
  virtual bool SectionCountVisible();
  virtual void HideSectionCount();
  virtual QSize SectionCountSize();
  void DowithSection();
  void OnSectionCount(int source);
  void OnSecLimit(long from, long to);
  // The bar the keyboard cross or else the pointer is on.
  int pointedBar();
  // Replay: one bar more (the cached next one, or a copy of the last with
  // the next bar time) or one less; the replay timer's tick.
  void AddOneData();
  void SubOneData();
  void onReplayTick();
  long NextReplayTime(long time) const;

  // Members in declaration order.
  int windowCount = 0;
  ChartRegion savedRegion{};
  int currentCombination = -1;
  int replayPosition = -10;
  CFxtInfoDlg* infoDlg = nullptr;
  QPointer<QDialog> sectionCount;  // the interval statistics window
  CDrawTradeDlg* drawTradeDlg = nullptr;
  CPTDrawToolsPanel* drawToolsPanel = nullptr;
  CSwitchEx* indicatorBar = nullptr;
  CSwitchEx* periodBar = nullptr;
  SwitchItem* watchListItem = nullptr;
  QMap<int, SwitchItem*> periodItems;
  SwitchItem* exRightsItem = nullptr;
  bool infoShown = false;
  bool selectedFlag = false;  // the embedded chart is the selected one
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

  // Mouse: button flags, the time-axis drag's start bar (0 none), the
  // reference of a right drag, a divider drag, the grabbed handles (start,
  // end, third, moved whole), the free-drag state, the window enlarged by
  // a double click and the pointer of the previous move of any chart.
  bool rightButtonHeld = false;
  int dragStartBar = 0;
  QPointF dragReference;
  bool dividerDragging = false;
  bool handleGrabbed[4] = {};
  int xPanState = 0;
  double savedRatios[kMaxRegions] = {};
  bool windowsSaved = false;  // the saved regions hold the hidden windows
  static QPointF LastPt;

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
  // Similar-K chart: the split of the chart area and a view's caption row.
  void drawSimilarSplit(QPainter& painter);
  void drawSimilarCaption(QPainter& painter, QRectF area, bool match);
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
  // CalcSize's palette step: a shown palette takes 68 pixels at the right.
  void placeDrawTools();
  void deleteLineWidgets();
  // The pointer in host coordinates.
  QPointF pointerInHost() const;
  // The bar the objects show values of: the cursor's or the last shown.
  int shownValueBar();
  void reservePoints();
  void drawEmbeddedFrame(QPainter& painter);
  void drawEmbeddedTitle(QPainter& painter, const QString& textKey);
  void drawCaption(QPainter& painter);
  void drawSeparators(QPainter& painter);
  // The layout and ratios a paint needs, when they are dirty.
  void layOut();
  // The frame up to the caption: inner background, separators, borders.
  void drawFrameLines(QPainter& painter);
  // Copies the background layer (drawn again when what it shows changed);
  // false when this paint cannot use one and draws the background itself.
  bool copyBackgroundLayer(QPainter& painter);
  QVector<double> backgroundKey(const QImage& target) const;
  // The layer as bands of equal rows, each filled run by run (a run: pixels
  // [x0, x1) of one colour); a band of more runs than is worth filling, or
  // a layer of another format, is copied instead. Made with the layer.
  struct BackgroundRun {
    int x0, x1;
    QRgb colour;
  };
  struct BackgroundBand {
    int y0, y1;
    bool copied;
    QVector<BackgroundRun> runs;
  };
  void splitBackgroundLayer();
  void paintBackgroundLayer(QPainter& painter) const;
  QImage backgroundImage_;
  QVector<BackgroundBand> backgroundBands_;
  QVector<double> backgroundKey_;
  // The pen and brush drawing the layer left, as the paint leaves them.
  QPen backgroundPen_;
  QBrush backgroundBrush_;
  bool frameInLayer_ = false;  // this paint copied the frame lines
  // Time-axis labels: one text and tick at shown bar i, when it lies past
  // the last label by `gap` (no test with a negative gap) and its text
  // covers none placed before (`spans`).
  bool axisLabel(QPainter& painter, int i, const QString& text, double gap, int& last, double firstWidth,
                 LabelSpans& spans);
  // Where a time-axis text of `textWidth` starting at `left` is drawn.
  QRectF axisBand(double left, double textWidth) const;
  QString dayAxisLabels(QPainter& painter);
  QString minuteAxisLabels(QPainter& painter);
  void drawCursorDate(QPainter& painter, QPointF cross);
  void drawHighMark(QPainter& painter, IChartObject* price, int decimals);
  void drawLowMark(QPainter& painter, IChartObject* price, int decimals);
  void drawMarkPrice(QPainter& painter, QPointF at, double width, double value, int decimals);
  Period basePeriod() const;
  // Periods.
  void swapToIntraday();
  void selectPeriodItem();
  void showPeriodBars(bool minMax);
  // Windows: the default height ratios for `count` windows (the main one
  // twice as tall as each other); the first shown bar for recalculating
  // one object; an object made calculated in its region.
  void defaultRatios(int count);
  int shownFirst() const { return std::max(0, lastItem - visibleCount + 1); }
  void calcNewObject(CChartSelfIndexObject* object, int region);
  void emptyWindow(int region);
  // The windows that show something; after the formula store changed,
  // those among them whose every object left with its formula close
  // (closeWindowsLeftEmpty): the windows below move up and, with the
  // others, take the closed one's height in their proportions; the
  // market's count and window formulas follow where the user's count is
  // kept. A window enlarged by a double click that empties brings the
  // others back first.
  std::vector<bool> windowsShowing() const;
  void closeWindowsLeftEmpty(const std::vector<bool>& showing);
  void closeWindow(int region);
  int formulaIndex(short set, const QByteArray& code) const;
  // The main window's trading system (2) or colour K-line (3): the shown
  // one goes, and a fresh object of `index` comes unless it is shown.
  void showIndication(OBJECT_TYPE set, int index);
  bool mainWindowShows(OBJECT_TYPE set, int index) const;
  void popMenuAt(QMenu& menu, CSwitchEx* bar, bool above);
  // Input helpers.
  void keyHomeEnd(bool home, bool ctrl);
  void keyLeftRight(int step, bool shift);
  void cursorFollowUp(bool moved, bool shift);
  void stepInfoAside(double x);
  void stepPeriod(bool next);
  bool inTimeAxis(QPointF p) const;
  int regionAt(QPointF p, bool plot) const;
  void endLineDrawing(bool repaintAfter);
  // Self-drawn line helpers: the absolute bar under host x (0 left of the
  // first shown bar), a bar's time, whether a line is the stock's.
  int barUnder(double hostX);
  qint64 barTimeAt(int bar) const;
  bool isStockLine(const DRAWLINE& line) const;
  void deleteLines();
  void clearLineSelection();
  void releaseMouse();
  void setHostCursor(const QCursor& cursor);
  void dropOverlayInNewWindow();
  bool restoreEnlarged(QPointF p);
  // Puts the windows saved by a double-click enlargement back, laid out
  // and recalculated with `layout`.
  void restoreWindows(bool layout);
  bool enlargeWindow(QPointF p);
  void popContextMenu(QPointF p);
  void addIndicatorMenu(QMenu& menu, int region);
  void addCombinationMenu(QMenu& menu);
  void addAxisEntries(QMenu& menu);
  void addPeriodMenu(QMenu& menu);
  void addWindowMenu(QMenu& menu);
  // Overlays.
  bool overlayShown(const tagCode& stock) const;
  void addOverlay(const tagCodeWithMultiNames& stock);
};

}  // namespace Orvex
