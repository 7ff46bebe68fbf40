#pragma once
// Orvex::CPTDynPanel: the intraday (time-share) chart of one stock, panel
// kind 7. It loads today's minutes (or one past day's, or up to ten days
// in the multi-day view), the lead values of indices and futures, the
// call-auction records and the minutes of overlaid stocks from the quote
// communicator; repairs them; keeps the current minute alive from pushed
// snapshots; and computes the scales its painting reads: the x position of
// every minute, the price half-range around the reference price and the
// maxima of the lower areas.
//
// Answers reach `ReadData` with the communicator's answer header in front
// of the body. An answer whose counts do not fit its length, or that names
// another stock than the current one, is dropped with a warning and the
// chart keeps what it had. The day's minutes (today's or a past day's) load
// by the panels' rule (CPanelLoad): an empty, damaged or missing answer is
// asked again; when the tries are spent the chart shows "数据加载失败" and
// draws no line, and no pushed snapshot makes minutes it never received.
//
// The state is public: the painting and the input handling read it.
// GUI thread only.

#include <quote/chart/base_chart_panel.h>
#include <quote/comm/quote_records.h>

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCursor;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWidget;

namespace Orvex {

struct tagAnsHeader;
class CPanelLoad;
class CQuoteComm;
class CQuoteRequest;
struct SwitchItem;

// The older call-auction record of answer 10018 (24 bytes).
struct AuctionDataB {
  int64_t time;  // QuoteTime
  double price;
  int32_t volume;
  int32_t flag;
};
static_assert(sizeof(AuctionDataB) == 24, "AuctionDataB is 24 bytes");

class ORVEX_EXPORT CPTDynPanel : public CBaseChartPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxDays = 10;          // today and nine earlier days
  static constexpr int kDayMinutes = 1440;     // room of one day's minutes
  static constexpr int kRatioSize = 14400;     // volume-ratio entries
  static constexpr int kMaxOverlays = 8;
  static constexpr double kRepaintDelayMs = 200;
  // Index codes whose lead line is shown (duplicates kept as listed).
  static const char* const m_LxZsCode[19];

  explicit CPTDynPanel(COrvexWidget* host);
  ~CPTDynPanel() override;

  bool create() override;
  void timerEvent(QTimerEvent* event) override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) override;
  void setPanelAttributeValue(PanelAttibute id, SelfIndex* value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  double GetYPosOfRegion(int region, double value, int object) override;
  double GetValFromY(int region, double y) override;
  int GetItemNoFromX(double x) override;

  // Layout.
  void InitRegion();
  void CalcSize();
  bool isPanelMultiSmall() const;

  // Inputs.
  void onModuleMessage(QByteArray topic, QByteArray message);
  void onConnected();
  void onMarketInit(bool success);
  void quoteChanged(QByteArray quotes);
  using CBasePanel::dataChanged;
  void dataChanged(short setcode, QString code, Period period, int flag);
  void zxgChanged(int domain, QVector<int64_t> keys);

  // Update cycle.
  void OnCalCandPaint();
  void ProcessUpdate();
  void ProcessTimer() { ProcessUpdate(); }
  void CheckLeadLine();
  void OnActivate();

  // Data loading.
  // False when the answer brought nothing the chart could take.
  bool ReadData(const tagAnsHeader* answer);
  void response();
  const CPanelLoad& minutesLoad() const { return *minutesLoad_; }
  void OnReadData();
  void FillRegionData();
  int GetPosInfo(int x, int reference);
  int GetDate(int i) const;
  void ReadDataForDZ() {}
  bool ForeReadMmpOrTick() { return true; }

  // Scales and the current minute.
  double CalcIt();
  void DTWH_currMinute(CurrStockDataEx& snapshot);

  // Coordinates. A mapping over an empty range gives NaN, which the
  // painting leaves out.
  double GetYFromValue(double price) const;
  int GetTimeFromX(double x);
  double GetYLxFromValue(double lead) const;
  double GetYVolFromValue(double value, bool volume) const;
  double GetYLbFromValue(double ratio) const;
  double GetYZBFromValue(double value) const;
  double GetYMmldFromValue(int64_t power) const;
  double GetYDiffFromValue(int64_t difference) const;
  double GetXFromMinute(int minute, int day);
  int GetItemNoFromTime(int minute);

  // Painting (panel coordinates after paintEvent's translation).
  void DrawIt(QPainter& painter);
  void DrawFrame(QPainter& painter);
  // mode 0 time axis, 1 left axis, 2 right axis; with `highlight` the
  // cursor mark at `value` (x for the time axis, y for the side axes).
  void DrawAxisArea(QPainter& painter, QPointF origin, int mode, bool highlight, double value);
  void LonelyDrawAxis(QPainter& painter, int mode, bool highlight, double value);
  // `index` is 1-based; below 1 counts as 1.
  void DrawInfoArea(QPainter& painter, int index, bool fillWindow);
  void DrawZBRegion(QPainter& painter);
  bool CheckAverageValue() const;
  void SetHideButtonWindow() {}
  bool CheckTimeShow(int /*minute*/) const { return true; }
  // Mouse input; event points are host points.
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool onLButtonDown(QPointF point);
  bool onLButtonUp(QPointF point);
  bool onRButtonDown(QPointF point);
  bool QuickSelect(QPointF point);
  // The cursor shape for a pointer at `point`; the selection stays.
  bool OnSetCursor(QPointF point);
  bool ProcessSetCursor(QPointF point) { return OnSetCursor(point); }
  bool cursorOverLine = false;
  // The chart object pressed last may be dragged.
  bool objectDraggable = false;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  // The context menu at `global`; a right drag of more than 10 pixels
  // runs interval statistics instead.
  bool onRButtonUp(QPointF point, QPoint global);
  bool keyPressEvent(QKeyEvent* event) override;
  bool preEvent(QEvent* event) override;
  // 0 one minute left, 1 one right, 2 the first, 3 the last.
  void ToNextMin(int kind);
  // The cross cursor at a panel point, and its removal.
  void InSwimArea(QPainter& painter, QPointF point);
  void LeaveSwimArea(QPainter& painter);
  int lastShownMinute() const;
  // Self-drawn lines of the configuration's intraday list, in host
  // coordinates (panel-relative plus the panel's top-left corner); the
  // clip rectangle, drawing area and region are the line pass's.
  // Anchor `which` (0 first, 1 second, 2 third) of line `index` for the
  // shown day or days; a hidden anchor (or a bad index) is the panel origin.
  QPointF UTransToPoint(int index, int which);
  // List index of the first line of the current stock under `point`, -1
  // for none (always in drawing mode); a hit fills the selection.
  int SelectSelfLine(int region, QPointF point);
  // Whether `point` hits line `index` (`line` is its record); the anchors
  // go to handlePoints, a hit fills the selection, a miss leaves it.
  bool IsSelectOne(int region, QPointF point, int index, DRAWLINE& line);
  // Draws line `index` by its kind; `fullDraw` false draws the outline
  // only (no handles, labels, notes or marks).
  void MoveDrawPanRatio(QPainter& painter, int index, DRAWLINE& line, QPainter::CompositionMode mode,
                        bool fullDraw);
  // Fits the minute prices between panel x1 and x2 (regression kinds 8 to
  // 10), writes the fitted and band prices into line `index` and draws it.
  void Forcast(QPainter& painter, double x1, double x2, int index, int kind, QPainter::CompositionMode mode,
               bool selected);
  void DrawColorStick(QPainter& painter, int region, int object, int line, const double* values) override;

  // Line editing. Points are host points; a new line's anchors are the
  // items and prices under them.
  // 21 deletes the selected line, 22 cancels drawing, any other kind
  // starts that tool.
  void SetSelfLine(unsigned kind);
  bool IsResetSelfLine() const;
  // Starts a line at `point`; false (and a warning with overlays shown)
  // when it cannot.
  bool BeginDrawSelfLine(QPointF point);
  void TransSelfLine(QPointF point, DRAWLINE& line, int anchor);
  void SelfLineMouseMove(QPointF point);
  void SelfLinePan(QPointF point);
  // The current stock's lines over region 0.
  void ShowSelfLine(QPainter& painter);
  // The left button while a tool is active: press and release place the
  // anchors.
  void selfLinePress(QPointF point);
  void selfLineRelease(QPointF point);
  // The selected line is pressed: its drag starts at `point`.
  void prepareLineDrag(QPointF point);
  void endSelfLine();
  // The dates of the shown days, earlier days first, today last.
  QVector<int64_t> shownDates() const;
  // The last paint's lines-shown decision: false before the new day's
  // minutes are valid.
  bool linesShown = true;

  // Switch bars and commands.
  // Fills the bars that exist (the day items, the watch-list item, the
  // overlay menu button, the auction switch and the special groups).
  void InitSwitch();
  void refreshWatchItem();
  void selectDayItem(int days);
  void OnMenuOverlap();
  // Shows formula `index` of `set` in `region` (1-based; other values: by
  // the formula's kind).
  void OnChangeZB(int index, int region, OBJECT_TYPE set);
  // True when a special group's formula was shown.
  bool ChangeToSpecialZB(const QString& title);
  // Period-bar items by day count or custom id; the watch-list item.
  QMap<int, SwitchItem*> dayItems;
  SwitchItem* watchItem = nullptr;
  // 0 today only, n > 0 the last n days, below 0 the K-line chart.
  void OnManyDayZST(int days);
  // Replaces this panel on its host by the K-line chart of the stock.
  void swapToKLine();
  // Interval statistics: only their warnings; true when they could run.
  bool OnSectionCount();
  // Pre-fills an order at the quick-trade price; false when nothing was
  // published.
  bool OnFastTrade(bool buy);
  // The host's custom intraday button `id` was chosen.
  void OnCustomZST(int id);
  // The watch list (user block 9002).
  bool inWatchList() const;
  void OnAddZxg();
  void OnDelFromZxg();
  void OnRightAddZXG();
  void OnDelFromZXG();
  // Toggles the call-auction strip (off in several days).
  void OnZstAution();
  void OnPageUpOrDown(int key);
  void OnSetDate(int date) { showDate_ = date; }
  void OnSetSel(int on) { selection = on != 0; }
  void showMenuClickedSlots() {}
  void OnOverlap(const QVector<tagCodeWithMultiNames>& stocks);
  bool OverlapStk(const tagCodeWithMultiNames& stock);
  void OnUnoverlap();
  int GetOverlapNum() const { return overlays.size(); }
  const tagCodeWithMultiNames& GetOverlapMemStkInfo(int i) const { return overlays[i]; }
  static bool IsSameOpenCloseTimer(const tagCode& a, const tagCode& b);

  // The code of a stock as text.
  static QByteArray codeOf(const tagCode& stock);
  // Requests sent and not yet answered.
  int pendingAnswers() const { return sent_.size(); }
  // True when the chart shows today (no history date, or the market's
  // open date).
  bool showsToday() const;
  // The number of shown minutes: today's plus the earlier days'.
  int shownMinutes() const;

  // Chart layout (panel coordinates).
  double leftAxis = 70;
  double rightAxis = 70;
  double timeAxis = 20;
  double auctionWidth = 90;
  double pricePen = 2.0;
  double chartTop = 0, priceMiddle = 0, priceBottom = 0, volumeBottom = 0, indicatorTop = 0;
  double chartBottom = 0, pricePlotBottom = 0, plotLeft = 0, plotRight = 0;
  int priceRows = 1, volumeRows = 1, indicatorRows = 1;
  QRectF closeButton;

  // Data and state.
  QVector<MinuteData> minutes;
  QVector<AuctionDataB> auction;
  QVector<AuctionDataBEx> auctionEx;
  QVector<MinuteData> parkedLead;
  std::vector<double> volumeRatio = std::vector<double>(kRatioSize);
  int loadedMinutes = 0;
  int minutesPerDay = 240;
  bool multiDay = false;
  int previousDays = 0;
  std::vector<MinuteData> dayMinutes = std::vector<MinuteData>(size_t(kMaxDays) * kDayMinutes);
  double dayReference[kMaxDays] = {};
  int64_t dayDate[kMaxDays] = {};
  int dayMinutesCopy = 240;
  short sections[8] = {};
  short axisSections[40][2] = {};
  int sectionCount = 1;
  int axisMinutes = 240;
  short firstMinute = 0;
  double openingSeed[2] = {};
  bool answersExpected = false;
  // The day's minutes came in an answer: only then do snapshots extend them.
  bool minutesReceived = false;
  bool wholeDayAxis = true;
  bool leadLine = false;
  bool auctionView = false;
  QVector<tagCodeWithMultiNames> overlays;
  QMap<int64_t, QVector<MinuteData>> overlayMinutes;
  bool indicatorOpened = false;
  bool selection = false;
  double quickPrice = 0;
  int cursorItem = 0;
  QPointF cursorPoint;
  QPointF lastMouse;
  // infoDrawn is the information window state (the cursor mode is on);
  // infoShown says the cross cursor is drawn.
  bool infoShown = false, infoDrawn = false, axisMarksDrawn = false;
  bool keyCursor = false;
  int totalItems = 240;

  // Scales.
  double pixelsPerMinute = 0;
  double volumeMax = 30, holdMax = 30, holdMin = 0;
  double ratioMax = 0.01, ratioMin = 0;
  double powerMax = 1, leadMax = 1;
  double indicatorMax = 0, indicatorMin = 0;

  // The earlier days of the multi-day view are drawn into a layer that a
  // paint copies while they would draw the same (the same points, bars,
  // colours, pen, hints and device pixel ratio); off, they are drawn anew
  // on every paint.
  bool earlierDaysLayerOn = true;

  // Owned objects.
  QTimer* repaintTimer = nullptr;
  // Children of the host: the host may go first.
  QPointer<QWidget> periodBar;
  QPointer<QWidget> indicatorBar;
  QPointer<QWidget> infoWindow;

 private:
  // Attribute 6001.
  void changeStock(const tagCodeWithMultiNames& stock);
  void resetDay();
  void sendRequests();
  void sendHistoryRequest();
  bool todayAnswer(const tagAnsHeader* answer);
  bool historyAnswer(const tagAnsHeader* answer);
  bool leadAnswer(const char* body, long long length);
  bool minutesAnswer(const char* body, long long length);
  bool multiDayAnswer(const char* body, int n, double reference, int perDay);
  bool singleDayAnswer(const char* body, int n, double reference);
  void todayCommon();
  void repair();
  void postProcess(int loadedBefore);
  void createInfoWindow();
  void startRepaint();
  void setHostCursor(const QCursor& cursor);
  void setSkinCursor(const char* name);
  void refreshHost();
  // A request of this panel: for the stock (key) and history date current
  // when it was sent.
  struct Sent {
    int64_t key = 0;
    int date = 0;
  };
  QMap<CQuoteRequest*, Sent> sent_;
  CPanelLoad* minutesLoad_;
  // Queues a request of this panel; false when it could not (deleted).
  bool send(CQuoteRequest* request);
  // Loads the day's minutes with the request `make` builds.
  void loadMinutes(std::function<CQuoteRequest*()> make);
  // Taken at construction: the destructor runs after the host's, when the
  // context can no longer be reached through it.
  QPointer<CQuoteComm> comm_;
  bool answerIsCurrent(CQuoteRequest* request) const;

  // Scales.
  void calcAxis();
  void widenByMinutes(double& high, double& low);
  void unitFix(double r);
  void outlierFix(double r);
  void floors(double r, double tick);
  void sideMaxima();
  // The current minute.
  void captureAuction(const CurrStockDataEx& snapshot);
  void fillMissing();
  void currentOverlays();
  // Painting helpers.
  double auctionLeft() const;
  bool averageLessKind() const;
  bool excludedKind() const;
  QString volumeKey(double price, double previous) const;
  void drawAuction(QPainter& painter, QVector<QPointF>& line);
  // What the earlier days draw (their volume bars with their skin keys,
  // price and average lines, the fill's area, the price pen and what else
  // changes the pixels), and the layer it was drawn into.
  struct EarlierDays {
    struct Bar {
      QPointF top, bottom;
      QString key;
    };
    struct Day {
      QVector<Bar> bars;
      QVector<QPointF> price, average;
    };
    QVector<Day> days;
    QRectF area;
    double pen = 0;
    QVector<QColor> colours;
    QPainter::RenderHints hints;
    qreal pixelRatio = 1;
    QRect bounds;  // what the layer covers, in panel coordinates
    QImage layer;
    bool drawsAsDrawn(const EarlierDays& kept) const;
  };
  EarlierDays earlierDays() const;
  void drawEarlierDays(QPainter& painter);
  void drawEarlierDays(QPainter& painter, const EarlierDays& days);
  void drawTitle(QPainter& painter);
  void drawCompactTitle(QPainter& painter);
  void drawSideAxis(QPainter& painter, QPointF origin, bool left, bool highlight, double value);
  void drawTimeAxis(QPainter& painter, QPointF origin, bool highlight, double value);

  EarlierDays keptEarlierDays_;
};

}  // namespace Orvex
