#pragma once
// Orvex::CBaseChartPanel: the common base of the K-line and the intraday
// chart. It keeps up to 16 stacked regions (region 0 holds the price
// object, the others indicator windows), each with up to 100 chart objects
// in drawing order and a Y scale; the bar buffer of the current stock with
// the horizontal layout of the shown bars; the operations that put formula
// objects into regions, replace, remove and delete them; the calculation
// of all objects with the chart data cache's upkeep; the Y scales, grids
// and rulers; the drawing family the chart painter forwards to; and the
// chart axis handed to every object.
//
// The charts lay out the regions (`rect`, `plotRect`, `regionCount`),
// read quotes, handle input and decide which formulas to show; they
// implement `create`, `paintEvent`, `GetYPosOfRegion` (for object 0 the
// inverse of `GetValFromY`) and `GetItemNoFromX`.
//
// The state below is public: the charts, the chart axis and the chart
// painter read and write it directly.
//
// Ownership: the panel owns every object listed in its regions, the bar
// buffer, the grid-line and point buffers. GUI thread only.

#include <quote/chart/chart_axis.h>
#include <quote/chart/chart_self_index_object.h>
#include <quote/facade/chart_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QColor>
#include <QJsonObject>
#include <QLibrary>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QActionGroup;
class QPainter;

namespace Orvex {

class CChartSelfIndexObject;
class LabelSpans;
class CSwitchEx;

// A shown trading-system or coloured-K-line object of region 0 and its
// title.
struct FxzsInfo {
  int64_t words[4] = {};
  IChartObject* object = nullptr;
  QString title;
  void reset() {
    for (int64_t& w : words)
      w = 0;
    object = nullptr;
    title.clear();
  }
};

// One stacked region of a chart.
struct ChartRegion {
  static constexpr int kMaxObjects = 100;
  static constexpr int kMaxRecorded = 50;  // labels and grid lines of one ruler paint

  QRectF rect;      // the whole region, title line included
  QRectF plotRect;  // the drawing area below the title line
  int16_t objectCount;
  double maxValue;  // log10 of it in the logarithmic axis mode of region 0
  double minValue;
  double scale;        // pixels per value unit of the active mode
  double scaleTop;     // linear value at the top of plotRect
  double scaleBottom;  // linear value at the bottom
  double linearScale;  // pixels per linear value unit
  bool axisValid;      // the grid has been computed
  int16_t unitPower;   // the labels' unit: 10 to this power (0, 4, 8, ...)
  double gridStart;
  double gridStep;
  double gridSpan;
  IChartObject* objects[kMaxObjects];  // objects[0] of region 0: the price object
  int16_t gridLineCount;
  double gridLineY[kMaxRecorded];
  int16_t labelCount;
  int32_t labelY[kMaxRecorded];
  char labelText[kMaxRecorded][30];
};

// Clears a region record whole.
ORVEX_EXPORT void clearRegion(ChartRegion& region);

class ORVEX_EXPORT CBaseChartPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxRegions = 16;
  static constexpr int kWorkBufferSize = 64000;
  // Kinds with a fixed object code.
  static constexpr int kKindPrice = 34;
  static constexpr int kKindSpecial = 35;
  // The intraday chart's minute period: formula choices are not remembered
  // and a shown main-chart formula is not toggled off.
  static constexpr int kIntradayPeriod = 21;

  explicit CBaseChartPanel(COrvexWidget* host);
  ~CBaseChartPanel() override;

  // "所属板块": the block dialog for the stock; an accepted block is shown
  // through "SwitchView" on the screen group.
  void OnInBlock();

  // Object calculation and value ranges.
  virtual bool CalcOne(IChartObject* object);
  virtual bool CalcOneGSRatio(IChartObject* object, int first);
  virtual bool CalcOneRegionRatio(int region);
  // Fills percentBase and percentScale of the percentage axis (the
  // K-line chart); nothing here.
  virtual void CalcR100_AXIS(int region);
  virtual bool CalcAllGS();
  // Deletes every object of every region (the counts stay).
  virtual void DelObject();
  // Shows formula `formulaIndex` of set `kind` in a region, or toggles it
  // off.
  virtual void ChangGS(int region, int formulaIndex, OBJECT_TYPE kind, bool calc);
  // The formula behind `object` was edited: reload and recalculate it.
  virtual void ChangGS(int region, CChartSelfIndexObject* object, bool calc);
  // The formula store changed: objects whose formula left it are dropped,
  // those whose definition changed, and those of `code` in `set` (stored
  // again), take up the stored one and are calculated again.
  void followFormulaStore(short set, const QByteArray& code);
  // Removes `object` from a region's list and deletes it.
  virtual void RegionSubOne(int region, IChartObject* object);
  // Deletes one object; false for null and the main price object.
  virtual bool SubObject(IChartObject* object);
  // Per-item buffers for `items` items, bars marked invalid.
  virtual void RejustAllObject(int items);
  // Nothing here (the K-line chart inserts an indicator window).
  virtual void InsertZB(int region, OBJECT_TYPE kind, int formulaIndex);
  // y of `value` in the scale of a region; for object 0 the inverse of
  // GetValFromY.
  virtual double GetYPosOfRegion(int region, double value, int object) = 0;
  virtual double GetValFromY(int region, double y);
  // Shown position (from firstItem) of the bar under pixel column x.
  virtual int GetItemNoFromX(double x) = 0;

  // The drawing family: the chart painter forwards each painter call to
  // one of these. Arrays are indexed by absolute bar and hold at least
  // firstItem + visibleCount values (xDrawLine: itemCount). A value counts
  // when finite; a condition holds when |value| >= 1e-6. Nothing is
  // reported: missing data, a region or object index out of range or a
  // null array leaves the bar (or the call) undrawn. Members with
  // selection marks set marksDrawn. GUI thread, inside a paint.
  virtual void DrawZBLine(QPainter& painter, int region, int object, int line, const double* values,
                          QColor colour, double width);
  virtual void DrawHisLine(QPainter& painter, int region, int object, const AnalyData* bars,
                           double** signalSeries, bool overlay, int mode, int yRegion, int lineOverlay,
                           int fillOverlay, int markedBar);
  virtual void DrawStick(QPainter& painter, int region, int object, int line, const double* values,
                         QColor colour, double width);
  virtual void xPloyLine(QPainter& painter, int region, int object, int line, const double* cond,
                         const double* price, QColor colour, double width, int style);
  virtual void xDrawLine(QPainter& painter, int region, int object, int line, const double* cond1,
                         const double* price1, const double* cond2, const double* price2,
                         const double* expand, QColor colour, double width, int style);
  virtual void xDrawBand(QPainter& painter, int region, int object, int line, const double* values1,
                         const double* values2, QColor colour1, QColor colour2);
  virtual void xDrawNumber(QPainter& painter, int region, int object, int line, const double* cond,
                           const double* price, const double* number, int decimals, QColor colour);
  virtual void xDrawNumberFix(QPainter& painter, int region, int object, int line, const double* cond,
                              double x, double y, int type, const double* number, QColor colour);
  virtual void xDrawTextex(QPainter& painter, int region, int object, int line, QColor colour);
  virtual void xDrawText(QPainter& painter, int region, int object, int line, const double* cond,
                         const double* price, const char* text, QColor colour);
  virtual void xDrawTextFix(QPainter& painter, int region, int object, int line, const double* cond,
                            double x, double y, int type, const char* text, QColor colour);
  virtual void xFillBack(QPainter& painter, int region, int object, int line, const double* cond1,
                         const double* cond2, const double* type, QColor colour1, QColor colour2);
  virtual void xFillAllBack(QPainter& painter, int region, int object, int line, bool horizontal,
                            QColor colour1, QColor colour2);
  virtual void xDrawTextAbs(QPainter& painter, int region, int object, int line, double x, double y,
                            const char* text, QColor colour);
  virtual void xDrawTextRelate(QPainter& painter, int region, int object, int line, double x,
                               double y, const char* text, QColor colour);
  virtual void xDrawRectRelate(QPainter& painter, int region, int object, int line, double x1,
                               double y1, double x2, double y2, QColor colour);
  virtual void xDrawText_Fix(QPainter& painter, int region, int object, int line, const double* cond,
                             double x, double y, int type, const char* text, QColor colour);
  virtual void DrawColorStick(QPainter& painter, int region, int object, int line,
                              const double* values);
  virtual void DrawVolStick(QPainter& painter, int region, int object, int line, const double* values,
                            bool useColour, QColor colour);
  virtual void DrawLineStick(QPainter& painter, int region, int object, int line,
                             const double* values, QColor colour, double width);
  virtual void DrawCircleDot(QPainter& painter, int region, int object, int line,
                             const double* values, QColor colour, double width);
  virtual void DrawCrossDot(QPainter& painter, int region, int object, int line, const double* values,
                            QColor colour, double width);
  virtual void xDrawPointDot(QPainter& painter, int region, int object, int line, const double* cond1,
                             const double* values1, const double* cond2, const double* values2,
                             QColor colour, double width);
  virtual void DrawPointDot(QPainter& painter, int region, int object, int line, const double* values,
                            QColor colour, double width);
  virtual void DrawKLine(QPainter& painter, int region, int object, int line, const double* open,
                         const double* high, const double* low, const double* close, double width);
  virtual void DrawSpecialLine(QPainter& painter, int region, int object, int kind);
  virtual void FillBar(QPainter& painter, QRectF rect, const char* colourKey);
  virtual void FillBar(QPainter& painter, QRectF rect, QColor colour);
  virtual void DrawStickLine(QPainter& painter, int region, int object, int line, const double* cond,
                             const double* price1, const double* price2, double width,
                             const double* empty, QColor colour);
  virtual void DrawStickLine3D(QPainter& painter, int region, int object, int line,
                               const double* cond, const double* price1, const double* price2,
                               double width, const double* empty, QColor colour);
  virtual void DrawStickLine3DEx(QPainter& painter, int region, int object, int line,
                                 const double* cond, const double* price1, const double* price2,
                                 double width, const double* type, QColor colour, QColor colour2);
  virtual void SYS_DrawOX(QPainter& painter, int region, int object, int line, const double* cond,
                          const double* price, double width, QColor colour);
  virtual void DrawIcons(QPainter& painter, int region, int object, int line, const double* cond,
                         const double* price, int icon, bool above);
  virtual void DrawIcon(QPainter& painter, int region, int object, int line, int bar, double price,
                        int icon, bool above);
  virtual void DrawTextLine(QPainter& painter, int region, int object, int line, QColor colour);
  virtual void DrawFILLRGN(QPainter& painter, int region, int object, int line, const double* price1,
                           const double* price2, double** conds, QColor* colours);
  virtual void DrawFLOATRGN(QPainter& painter, int region, int object, int line, const double* price,
                            const double* width, double** conds, QColor* colours);
  virtual void DrawOX(QPainter& painter, short column, double price1, double price2, short kind,
                      double scale);
  // Summed volume of the `count` bars from firstItem; 0 for count <= 0.
  virtual double GetAllVolume(int count);
  virtual void DrawPUCU(QPainter& painter, int region, int object, const double* prices,
                        const double* values);
  virtual void DrawSAR(QPainter& painter, int region, int object, const double* values);

  // The Y ruler of one region, and of all shown regions with the value box
  // at `mouse` (`value` 0: computed from the mouse's y).
  virtual void InnerDrawY(QPainter& painter, int region, QPointF mouse, double value);
  virtual void DrawYRule(QPainter& painter, QPointF mouse, double value);
  // The grid of round values of a region's ruler.
  virtual void CalcOneAxis(int region);

  // New objects (in no region yet); null when none is made.
  CChartSelfIndexObject* AddObjectByIndex(OBJECT_TYPE kind, int formulaIndex,
                                          tagCodeWithMultiNames* stock);
  CChartSelfIndexObject* AddObjectByName(OBJECT_TYPE kind, const char* formulaCode,
                                         tagCodeWithMultiNames* stock);
  CChartSelfIndexObject* AddObjectNameCode(OBJECT_TYPE kind, const char* formulaCode,
                                           const char* stockCode, short setcode);

  // Chart-data-cache upkeep of the formula objects around stock, period
  // and length changes.
  void CleanupAnalyCache();
  void CacheStockAnalyData();
  void UpdateCacheRequestLength();
  // Lowest low and highest high of the shown bars.
  void ReCalcMinMaxValue();

  // The panel takes keyboard and mouse input itself (panel style 2).
  bool isPanelAcceptInputEvent() const;
  static void SendJZZGMsg();

  // Appends `object` to a region; false (the object deleted) when the
  // region is full.
  bool appendObject(int region, IChartObject* object);

  // Price decimals of the current stock; its shown date (0: today).
  int priceDecimals() const;
  int shownDate() const { return showDate_; }

  // Regions and objects.
  int16_t regionCount = 0;
  ChartRegion regions[kMaxRegions];
  ChartRegion savedRegions[kMaxRegions];
  int zoomRegion = 0;  // 0: all regions shown; else the one shown beside region 0
  int zoomWindow = 0;  // window number of the zoomed region before zooming
  int16_t activeRegion = 0;  // <= 0: not chosen
  int16_t secondSelectedRegion = 0;
  bool needRatio = false;     // value ranges must be recomputed before the next paint
  bool needLayout = false;    // the regions must be laid out again
  bool ratiosCalculated = false;

  // Bars and horizontal layout.
  int firstItem = 0;
  int lastItem = 0;
  int visibleCount = 1;
  int itemCount = 0;
  int requestLength = 5;
  QVector<double> xPositions;  // x of every shown bar, by shown position
  QVector<double> itemX;
  AnalyData* bars = nullptr;
  double* xGridLines = nullptr;
  int xGridCount = 0;
  double itemWidth = 0;
  double itemDistance = 0;
  QPointF* points = nullptr;
  std::vector<int32_t> barTable;  // per-bar drawing table of the charts
  std::vector<double> forecastData[3];

  Period period = Period(4);
  int adjustMode = 1;  // 0 none, 1 forward, 2 backward
  bool customPeriodOn = false;
  CustomPeriod customPeriod;

  // Y axis of region 0.
  int axisMode = 0;  // 0 normal, 1 logarithmic, 2 percentage, 3 equal-ratio
  double percentRange = 0;
  bool percentSmall = false;
  double percentBase = 0;
  double percentScale = 0;
  double crossValue = 0;
  double visibleLow = 2147483647.0;
  double visibleHigh = -2147483648.0;

  // Objects of region 0.
  bool hasOverlapedStock = false;
  bool overlayNext = false;
  bool colourKOn = false;
  FxzsInfo expertInfo;
  FxzsInfo colourKInfo;
  bool chartMarksEnabled = true;

  // The intraday chart's price scale: centre, half range and its
  // multi-day view (read by the axis).
  double basePrice = 0;
  double priceHalfRange = 0;
  bool multiDayView = false;

  // Margins.
  double axisWidth = 60;
  double xAxisHeight = 20;
  double valueBoxWidth = 60;
  double minGridGap = 30;
  double maxGridGap = 80;
  double topMargin = 0;
  double titleHeight = 20;
  double leftAxisWidth = 0;
  double rightAxisWidth = 0;

  // Selection.
  int16_t selectedRegion = 0;
  IChartObject* selectedObject = nullptr;
  int16_t selectedObjectRegion = 0;
  int selectedHit = 0;
  int16_t selectedLine = 0;
  int16_t selfLineIndex = -1;
  bool lineGrabbed = false;
  int16_t editCounter = 0;
  bool marksDrawn = false;
  bool lineMarksDrawn = false;
  bool mouseCross = false;
  bool keyboardCross = false;
  int doubleClickZoom = 0;

  // Self-drawn lines.
  bool drawButtonHeld = false;
  int drawPointStep = 0;  // 0 none placed yet, 1 end, 2 third
  bool drawingMode = false;
  int drawTool = 0;
  QRectF drawRect;
  QRectF drawClipRect;
  int drawRegion = 0;
  QPointF handlePoints[3];
  int64_t dragTime = 0;
  int64_t dragY = 0;
  bool lineModified = false;

  // Mouse.
  QPointF mousePoint;
  QPointF pressedPoint;
  bool rightDragging = false;
  QPointF rightDragStart;
  QPointF rightDragPoint;

  std::vector<char> workBuffer = std::vector<char>(kWorkBufferSize);

  CChartAxis axis;

  // Chart marks: objects of the chart-marks plug-in in region 0, chosen
  // by title from the catalogue "trade_object.json" of the system
  // configuration folder; the titles shown are kept in
  // "trade_object_saved.json" of the user's folder (ascending, joined by
  // "|"), one selection for every chart.
  using CreateChartObjectFunc = IChartObject* (*)(IChartAxis& axis, const char* json);
  // The plug-in, loaded once per process from the application folder by
  // the first chart panel that finds it; null entry until then.
  static QLibrary m_libTradeObject;
  static CreateChartObjectFunc m_pfnCreateChartObject;
  static QString chartMarksLibraryPath();
  // Adds the "显示" menu to the chart's switch bar and restores the saved
  // selection; false when no menu was made (index, panel style other than
  // 2, marks off, no plug-in, no catalogue) or the selection is unread.
  bool loadChartMarksMenu(CSwitchEx* bar);
  // Creates the saved marks (not calculated); false when the file is
  // unread.
  bool loadChartMarks();
  // Writes the selection; false when it could not be written.
  bool saveChartMarks();
  QMap<QString, QJsonObject> markCatalogue;
  QMap<QString, IChartObject*> activeMarks;

 public Q_SLOTS:
  void onClickChartObjectMenu(bool checked);
  void onShowChartObjectMenu();

 Q_SIGNALS:
  void msgJZZG(double* pJzzgValue);
  // (0, null, 0): back to the normal axis mode.
  void SetAxis(int nAxis, QActionGroup* group, int idx);

 private:
  static void bindChartMarks();
  // The mark object of a catalogue title in region 0; null when it is
  // shown already, unknown, refused or not made.
  IChartObject* createChartMark(const QString& title);
  // The formula objects (type 0) of every region, in region order.
  template <class F>
  void forEachFormulaObject(F f);
  // Drawing family support: the shown bars that have an x; x of an
  // absolute bar, extrapolated by the pitch outside the shown ones; the
  // y of a value; whether a call may draw at all.
  int shownCount() const;
  double barX(int bar) const;
  double yOf(int region, int object, double value) { return GetYPosOfRegion(region, value, object); }
  bool drawable(int region, std::initializer_list<const void*> arrays) const;
  // A 4 x 4 "LEVEL" mark at `at` on the selected line of the selected
  // object, at most one per 40 pixels (`lastMark` is the previous mark's x).
  bool isSelectedLine(int region, int object, int line) const;
  // The forecast lines of the price bars after the last of `shown` bars.
  void drawForecast(QPainter& painter, int region, const AnalyData* series, int shown);
  void selectionMark(QPainter& painter, QPointF at, double& lastMark);
  // Removes entry `position` of a region, closing the gap.
  void removeEntry(ChartRegion& region, int position);
  // Value unit of a region's labels from the range's ends; sets unitPower
  // of sub-regions.
  double valueUnit(int region, double bottom, double top);
  // Labels whose row `spans` holds already (the unit text's) are left out.
  void drawGridLabels(QPainter& painter, int region, double labelHeight, bool left, bool right, LabelSpans& spans);
  void drawEqualRatioLabels(QPainter& painter, int region, double labelHeight, bool left, bool right);
  void drawTicks(QPainter& painter, double y, bool left, bool right);
  void record(ChartRegion& region, double y, double top, const QByteArray& text);
  QString axisColourKey() const;
  int firstShownItem() const;
};

}  // namespace Orvex
