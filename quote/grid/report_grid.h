#pragma once
// Orvex::CReportGrid (panel kind 1): the quote list. It shows the stocks of
// one domain (a market, a block, the watch list, the condition stocks, a
// user block or an explicit list) as rows of a configured column set,
// keeps every row's data by stock key, turns each cell into a text with
// skin colour and font keys (or a drawing), sorts client-side lists, and
// switches domains from its bottom switch bar or from attributes and bus
// messages. It is the base of the other list grids: the virtual hooks below
// are kept in this order, and subclasses add fields by answering their own
// ids and handing every other one to these implementations.
//
// Domains below are `Orvex::DomainIndex` values; "user-defined" domains
// (IsUserDefined) are lists the grid owns and sorts itself, every other
// domain is a page the server sorts.
//
// Ownership: the host (COrvexWidget) owns the panel; the panel owns its
// timers, the switch bar and the scroll bars (children of the host, deleted
// with the panel). The formula workers are the grid's own threads: the
// destructor stops, drains and joins them before anything else goes. GUI
// thread only, apart from the formula members (m_zbResults under
// m_zbMutex, work through m_calcQueue).

#include <quote/comm/panel_load.h>
#include <quote/comm/quote_records.h>
#include <quote/facade/period.h>
#include <quote/facade/system_records.h>
#include <quote/grid/grid_records.h>
#include <quote/panels/stock/stock_panel.h>
#include <quote/services/context/analysis_records.h>

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

#include <concurrentqueue/blockingconcurrentqueue.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

struct SelfIndex;
class QJsonObject;
class QMenu;
class QScrollBar;
class QTimer;

namespace Orvex {

class CQuoteRequest;
class CSwitchEx;
class CStockCaptionBar;
struct SwitchItem;

// The grids' formula workers: at most this many per grid (0: none start,
// and formula cells keep "--"). Change it before grids queue work.
struct GridSettings {
  unsigned workers = std::thread::hardware_concurrency();
};
ORVEX_EXPORT GridSettings& gridSettings();

class ORVEX_EXPORT CReportGrid : public CStockPanel {
  Q_OBJECT
 public:
  // The data kept per stock, by stock key, across domain changes.
  struct RowData_t {
    // One cell as the field catalogue fills it.
    struct CellData_t {
      CellData_t();
      QString text;                  // "--" (translated)
      QString colorKey = QStringLiteral("LEVEL");
      QString fontKey = QStringLiteral("GridPrice");
      // When set, draws the cell in place of the text (visible row,
      // display position).
      std::function<void(QPainter&, int, int)> draw;
    };

    CurrStockDataEx quote{};
    int32_t precision = 0;  // price decimals (code-list record)
    int32_t handSize = 0;   // shares per trading unit
    double volumeBase = 0;  // average volume per minute of recent days
    BaseInfo baseInfo{};
    CDPInfo cdp{};
    // The server's calculated block: 10 bytes, then 18 doubles (fields
    // 293-297, 315, 298-304, 316, 317, 345-347).
    char calcData[154] = {};
    // The extended-field record and where each field starts in it (byte
    // offsets, so a copied row reads its own bytes); read with GetFieldData.
    QByteArray exBytes;
    QMap<short, int> exFieldPos;
    double changePct = 0;    // field 14
    double avgPrice = 0;     // field 16
    double volumeRatio = 0;  // field 35; NaN when unknown
    // The values when the row was last drawn (the change flash).
    double prevLast = 0;
    double prevChangePct = 0;
    double prevAvgPrice = 0;
    double prevBid1 = 0;
    double prevAsk1 = 0;
    double prevVolume = 0;
    double prevVolumeRatio = 0;
    QMap<short, CellData_t> cells;  // by field id (formula columns: -2 - position)
    // Pinyin initials of the name, worked out when field 1 first sorts.
    QString spell;
  };
  using CellData_t = RowData_t::CellData_t;

  // Where a displayed column lies: its left edge in the unscrolled
  // content and the width of the fixed columns before it.
  struct GridColumnOffset {
    int32_t id = -1;
    int32_t left = 0;
    int32_t fixedLeft = 0;
    int32_t width = 0;
    bool fixed = false;
  };

  // One segment of a proportion bar (field 156).
  struct BarInfo_t {
    double ratio = 0;  // share of the bar's width, 0 to 1
    QString colorKey;
    QString text;
  };

  // The drawing bound into a graphic cell: the grid's drawing function of
  // `kind` with the values known when the cell was filled.
  struct CellDrawing {
    enum Kind { Nothing, Bar, PjLevel, PjBar, FundTip };
    CReportGrid* grid = nullptr;
    Kind kind = Nothing;
    QString background;
    QVector<BarInfo_t> bars;
    double first = 0;
    double second = 0;
    void operator()(QPainter& painter, int row, int column) const;
  };

  explicit CReportGrid(COrvexWidget* host);
  ~CReportGrid() override;

  // The panel: full host rectangle, then ReLayout; true.
  bool create() override;
  // A stock caption bar titled with the domain (owned by the host).
  QWidget* createCaptionBar() override;
  using CStockPanel::setPanelAttributeValue;
  // 3002, 3003 scroll bars; 3005 sort direction; 3007 select-first flag.
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  // 4007 sort field; 4008 domain; 4009 column set; 4010 switch-bar style.
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  // 6003, 6013: an explicit list under domain 9011.
  void setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) override;
  // 6015: interval statistics (copied; null is ignored).
  void setPanelAttributeValue(PanelAttibute id, const TJInfo* value) override;
  void paintEvent(QPainter& painter) override;
  // The base's size, then ReLayout.
  void resizeEvent(QResizeEvent* event) override;

  // Input. Positions are the host's, rounded to whole pixels; a true
  // result asks the host to repaint.
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;
  // Only MIME_TYPE_CODE with a move (the watch list's row drag) is taken.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void touchWheel(QPointF pos, QPointF screenPos, QPoint delta) override;

  // Hooks, in this order. The double click on a cell opens its stock's
  // view ("SwitchView" with the stock and every row); the send result.
  virtual int GetFirstVisibleRow() const;
  virtual int GetTotalRow() const;
  virtual int GetTotalColumn() const;
  virtual bool OnLButtonDbClk(QPointF point);
  // The cell of display position `column` for the stock's row; writes
  // changePct, avgPrice and volumeRatio of `data` (fields 14, 16, 35).
  virtual CellData_t FillCellData(const tagCodeWithMultiNames& stock, int row, RowData_t& data,
                                  int column);
  // A copy of the item at a display position; outside them a default item
  // (id -1, align 1, period 4).
  virtual GridColumnItem GetColumn(int column);
  virtual QString GetTitleLine();
  // Order of two rows by a non-extended field (<0 a first, >0 b first).
  virtual int CompareRow(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                         short field);
  virtual bool IsExField(short field) const;
  // Bytes of an extended field in a row's record (0 for ids without any).
  virtual int GetFieldDataSize(short field) const;
  // Takes one stock's extended bytes from an answer; false when they equal
  // the row's record (nothing changed).
  virtual bool FillRawExField(RowData_t& data, QByteArray bytes);
  // Rebuilds the row's record on the client: the size of the loaded set,
  // the structured-fund fields written as their empty values.
  virtual void CalcRawExField(const tagCodeWithMultiNames& stock, RowData_t& data);
  // The field's bytes in the row's record; null when the record does not
  // have the loaded set's size, the field has no place or no bytes.
  virtual const char* GetFieldData(const RowData_t& data, short field) const;
  // Order of two rows by an extended field: rows without bytes first.
  virtual int CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                             short field);
  virtual void DrawTitle(QPainter& painter);
  virtual void DrawGridLine(QPainter& painter);
  virtual void DrawHighLine(QPainter& painter);
  virtual bool RequestAll();
  virtual void FillAllData();
  virtual void FillCurrentPage(bool full);
  virtual void Request();
  // Called before every re-request; nothing here (a hook for subclasses).
  virtual void CancelRequest();
  // Sorts a client-side list (user-defined domain, or column set 9018) by
  // the sort column; every tie is broken by market and code.
  virtual void Sort();

  // Domains.
  void SetDomain(int domain);
  // A block by its own stock record, under domain -1; nothing for the
  // invalid stock; empty when neither the blocks nor the fund
  // configuration know its key.
  void SetDomain(const tagCodeWithMultiNames& block);
  // An explicit list under `domain`; bar and caption are left alone.
  void SetDomain(const QVector<tagCodeWithMultiNames>& stocks, int domain);
  int GetDomain() const { return m_domain; }
  const tagCodeWithMultiNames& GetBlockCode() const { return m_blockCode; }
  QVector<tagCodeWithMultiNames> GetAllGP() const { return m_rows; }
  const tagCodeWithMultiNames& GetCurrentGPInfo() const { return stock_; }
  bool HasSelectCode() const { return hasStkInfo_; }
  // Field id of the current column; -1 outside the displayed columns.
  int GetCurrentColumn() const;
  int GetCurrentSortType() const { return m_column.sort; }
  bool IsAscendSort() const { return m_column.ascend; }
  bool IsMultiSel() { return m_multiSelect; }
  // Makes the stock of the current row the panel's and announces it; in
  // the block lists (34-37) tells the linked grid the block's domain.
  void notifyCurrentSelectRowChanged(bool outer);
  void SetTitleBgClr(QString key) { m_titleBgColor = key; }
  void setRect(QRectF rect);
  // Switch bar, scroll bars and grid area; whole and page rows.
  void ReLayout();
  static bool IsUserDefined(int domain);

  // Column sets.
  bool LoadGridConfig(int gridId);
  bool SaveGridConfig();
  void RecalcColunmOffset();
  // A title or cell text of column `column` that needs `width` pixels:
  // the column grows to it (never below its configured width) after the
  // paint that found it.
  void needWidth(int column, double width);
  void createVerticalScrollBar();
  void createHorizontalScrollBar();
  void refreshVScrollBar();
  void refreshHScrollBar();
  void ToSomeRow(int row);
  void ToSomeCol(int position);
  void ToSomeColById(int fieldId);

  // The switch bar: style 0 markets, 1 block lists, others none.
  void createSwitch(int style);
  void refreshSwitchSel();
  void OnSwitchContentAction(int domain);
  void OnLeftSwitch(int value);
  // The menus of the switch bar's menu tabs.
  void OnMenuClassify();
  void OnMenuIndustry();
  void OnMenuConcept();
  void OnMenuArea();

  // Cells.
  CellData_t GetCellData(RowData_t& data, short field);
  // Stores the cell of every displayed column under its field id.
  void FillOneRow(const tagCodeWithMultiNames& stock, int row, RowData_t& data);
  // Title click: choose the column, or turn the direction of the current one.
  void ChangeSortColunm(int column);
  // Sort by the first displayed column with the field id.
  void ChangeSortColunm(int fieldId, bool ascend);
  // The comparator of Sort: the grid as context, two entries of m_rows.
  static int sort_func(void* grid, const void* a, const void* b);

  // Formula columns (field 87). Keys, parameters, results and the sort
  // column follow their column item when columns are inserted, deleted
  // or exchanged. Adds a formula column in front of display position
  // `column` (the end outside the columns), or turns the column there into
  // one (`modify`); an output past the formula's last is the last; a null
  // title takes the formula's code. False, changing nothing, for a null
  // formula.
  bool AddZbColumn(SelfIndex* formula, int column, bool modify, Period period, int output,
                   const char* title);
  // Queues the column's cell of every row (every formula column for a
  // column outside 0..GetTotalColumn()) and tops the workers up.
  void CalcZbField(int column);
  // Drops pending work and every result, then queues every formula cell.
  void RecalcZb();
  // Forgets the column's key, and its results unless another formula
  // column has the same formula and period.
  void ClearZbResult(int column);
  // A 14 px mark in the middle of a cell: 0 yellow circle, 1 blue square,
  // 2 green and 3 red upward triangles; other states nothing.
  void DrawZbState(QPainter& painter, int row, int column, int state);
  void AddZbtInfo();
  // How many formula workers run.
  int workerCount() const { return int(m_workers.size()); }

  // Hit test: 0 nothing, 1 a cell (row is the visible row), 2 a title
  // cell, 3 a title border (column: the one left of it). A field-152
  // column counts as its left neighbour's (the first column as itself).
  int HitTest(QPointF point, int& row, int& column);
  void OnLButtonDown(QPointF point);
  void OnLButtonUp(QPointF point);
  void OnMouseMove(QPointF point);
  void OnRButtonDown(QPointF point);
  // Domains 24 and 58 have no menu; a title opens the column menu when
  // released over the pressed column, anything else the row menu. True.
  bool OnRButtonUp(QPointF point);
  // The column menu of a title at `position` (panel coordinates); none
  // over a fixed column. The indicator chooser opens by class name
  // (CDialogOpener) "Orvex::CSelectZbDlg" with the properties, in and out:
  //   "formula" SelfIndex*, "period" int, "output" int, "name" QString
  //   (the column title), "params" QVector<double> of 32 values;
  //   in only: "modify" bool. An unlisted class logs one warning.
  void PopColunmMenu(QPointF position, int column);
  void OnAddZBColunm();
  void OnModifyColunm();
  void OnDeleteColunm();
  void OnRestoreColunm();
  // Asks first; saves only on Yes.
  void OnSaveColunm();
  // Puts the first column showing `fieldId` at the menu's column and sorts
  // by it.
  void OnExchangeColunmItem(int fieldId);

  // Keys and scrolling. Row moves need a scrollable column set; every
  // vertical move restarts the request timer with 200 ms.
  void OnUp();
  void OnDown();
  void OnLeft();
  void OnRight();
  void OnCtrlLeft();
  void OnCtrlRight();
  void OnHome();
  void OnEnd();
  void OnPageUp();
  void OnPageDown();
  void OnSelectAll();
  void OnLineUp(int rows);
  void OnLineDown(int rows);
  void OnScrollUp(int pixels);
  void OnScrollDown(int pixels);
  void OnScrollLeft(int pixels);
  void OnScrollRight(int pixels);
  void OnVscrollBarMoved(int value);
  void OnHscrollBarMoved(int value);
  // No current row, no selection, the invalid stock; nothing announced.
  void clearCurrentSelectRow();

  // The row menu's actions, for the current row (or the selection). The
  // block dialogs open by class name (CDialogOpener); an unlisted class
  // logs a warning and nothing happens. Their properties:
  //   Orvex::CInBlockDlg   in "stock"; out "selectedBlock" (the chosen
  //                        block's domain; none, or below 0: no switch)
  //   Orvex::CGetBlockDlg  in "stocks"
  //   Orvex::CBlockGPDel   in "stock"; accepted: the domain shown again
  //   Orvex::CBatchDlg     in "stocks", "source" (0: a grid), "domain";
  //                        out "changed" (true: the domain shown again)
  // "stock" is a tagCodeWithMultiNames, "stocks" a QVector of them.
  void OnRightOpen();
  void OnF10();
  void OnInBlock();
  void OnRightAddBlock();
  // Removes the current row's stock, or the selection, from the current
  // user block in one call, without asking; the rows go when it succeeds.
  void OnDelFromCurBlock();
  void OnDelFromBlock();
  // Asks whether all rows or the page, then the batch dialog with them.
  void OnAddBlockBatch();
  void OnRightAddZxg();
  void OnDelFromZxg();
  // Watch-list add (1), remove (0) or toggle (2) for the current stock or
  // the selection; nothing in the program calls it.
  void DealZxg(int type);

  // Drawing. Rows are visible rows (0: the first visible row; -1 in
  // GetCellRect: the title band); columns are display positions (-1: the
  // whole grid width). Fixed columns stay pinned while the others scroll.
  QRectF GetCellRect(int row, int column);
  // One visible row; a row without data yet shows only code, name and number.
  void DrawRow(QPainter& painter, int row);
  // Fills at `opacity`, outlines, and repaints the host 1000 ms later.
  void DrawFlashRect(QPainter& painter, QRectF rect, QString backgroundKey, QString borderKey,
                     double opacity);
  bool IsSelRow(int row);
  // The texts of the shown cells of row `row` of m_rows, joined with ",".
  QString GetRowLine(int row);

  // Cell graphics, bound into cells by the field catalogue; each draws in
  // GetCellRect of its visible row and display position.
  void DrawNothing(QPainter& painter, int row, int column);
  void DrawBar(QPainter& painter, int row, int column, QString backgroundKey,
               QVector<BarInfo_t> bars);
  // A bar 10 px in from the left, ending 80 px before the right, and the
  // value text right of it.
  void DrawBarZf(QPainter& painter, int row, int column, QString backgroundKey,
                 QVector<BarInfo_t> bars, QString valueText);
  void DrawPjLevel(QPainter& painter, int row, int column, double score);
  // Values are percents, limited to 0..100.
  void DrawPjBar(QPainter& painter, int row, int column, double first, double second);
  void DrawFundTip(QPainter& painter, int row, int column);
  void DrawMineIcon(QPainter& painter, int row, int column, int kind);
  // Graded-fund facts of a visible row (bit sets; 0 without a fund record)
  // and its risk text (empty without one).
  int FundLimitUpDown(int row);
  int Zhejia(int row);
  QString FundTip(int row);

  // For tests and embedding panels.
  const QRectF& gridRect() const { return m_gridRect; }
  int fullRows() const { return m_fullRows; }
  int pageRows() const { return m_pageRows; }
  const GridColumn& columnSet() const { return m_column; }
  const QVector<int>& visibleColumns() const { return m_visibleColumns; }
  const QVector<GridColumnOffset>& columnOffsets() const { return m_columnOffsets; }
  int totalWidth() const { return m_totalWidth; }
  int gridId() const { return m_gridId; }
  CSwitchEx* switchBar() const { return m_switch; }
  SwitchItem* switchItem(int key) const { return m_switchItems.value(key, nullptr); }
  QScrollBar* verticalScrollBar() const { return m_vScrollBar; }
  QScrollBar* horizontalScrollBar() const { return m_hScrollBar; }
  // The refresh under way: a page (or a user list's quotes) whose answer
  // is missing, damaged or of no use is asked again; once the tries are
  // spent the grid shows the failed state and no row until the next tick,
  // scroll, sort or domain change loads again.
  const CPanelLoad& pageLoad() const { return m_pageLoad; }

 protected:
  void onModuleMessage(QByteArray topic, QByteArray message);
  void OnRequestTimer();
  void zxgChanged(int block, QVector<int64_t> keys);
  void onMarketInit();
  // Applies the answer of the request that sent it (every request the grid
  // sends is connected here).
  void response();
  // Restarts the request timer with 200 ms, so bursts make one request.
  void MergeRequest();
  RowData_t& rowOf(qint64 key);
  // The end of a row drag that moved: row `source` (visible) dropped at
  // `at` (panel coordinates) moves in the watch list.
  void dropRow(int source, QPointF at);

  bool m_selectFirstRow = true;
  int32_t m_gridId = -1;
  int32_t m_totalWidth = 0;
  GridColumn m_column;
  QVector<int> m_visibleColumns;
  QVector<GridColumnOffset> m_columnOffsets;
  // Least widths by field id, from the widest text shown so far.
  QMap<int32_t, int32_t> m_fitWidths;
  bool m_fitGrew = false;
  QVector<short> m_exFields;
  int32_t m_exFieldSize = 0;
  QMap<qint64, RowData_t> m_rowData;
  QVector<tagCodeWithMultiNames> m_rows;
  QVector<tagCodeWithMultiNames> m_multiSel;
  int32_t m_hOffset = 0;
  int32_t m_vOffset = 0;
  int32_t m_pageRows = 0;
  int32_t m_fullRows = 0;
  int32_t m_menuColumn = 3;
  bool m_drawGridLines = true;
  bool m_transparent = false;
  QRectF m_gridRect;
  QString m_titleBgColor;
  QString m_gridLineColor = QStringLiteral("GRIDLINE");
  QTimer* m_repaintTimer = nullptr;
  QTimer* m_requestTimer = nullptr;
  int32_t m_requestInterval = 4000;
  int32_t m_domain = -1;
  tagCodeWithMultiNames m_blockCode;
  int32_t m_curColumn = -1;
  int32_t m_curRow = -1;
  int32_t m_anchorRow = 0;
  bool m_multiSelect = false;
  bool m_columnResize = false;
  double m_dragStartX = 0;
  qint64 m_dragState = 0;
  QMap<int, calc_key> m_zbKeys;
  std::vector<std::thread> m_workers;
  std::atomic<bool> m_stop{false};
  moodycamel::BlockingConcurrentQueue<calc_item> m_calcQueue{192};
  std::recursive_mutex m_zbMutex;
  QMap<calc_item, double> m_zbResults;
  TJInfo m_tjInfo;
  bool m_rowDrag = false;
  QMap<int, _cal_param> m_zbParams;  // under m_zbMutex (workers read it)
  // One more at each change of m_zbParams (made under m_zbMutex): a worker
  // copies the parameters again only when it changed.
  std::atomic<uint64_t> m_zbParamsVersion{0};
  // A refill of the shown formula cells is on its way to the GUI thread.
  std::atomic<bool> m_zbRefreshPosted{false};
  // Stocks whose bars reached the local history store since their formula
  // cells were last queued for it.
  QSet<qint64> m_barsStored;
  CSwitchEx* m_switch = nullptr;
  QMap<int, SwitchItem*> m_switchItems;
  QScrollBar* m_hScrollBar = nullptr;
  QScrollBar* m_vScrollBar = nullptr;
  CPanelLoad m_pageLoad;
  // What to ask changed since the last request (window, sort, domain):
  // the next tick starts a new load even while one is under way.
  bool m_requestChanged = true;
  CQuoteRequest* m_sent = nullptr;  // the request send() queued last
  // The last load failed: shown until a load succeeds or the domain changes.
  bool m_pageFailed = false;

 private:
  struct Records;
  static Records recordsOf(CQuoteRequest& request, int i);
  // The domain a server page asks for (block lists ask for their markets).
  static int MapDomain(int domain);
  // The sort column's field id; -1 without a sort column.
  int sortField();
  // The rows a page request asks for: the page before, the visible page
  // and the page after, within the rows.
  void requestWindow(int& start, int& count) const;
  // Connects and hands the request on; a refused one is deleted.
  bool send(CQuoteRequest* request);
  // Builds and sends the page request of a server domain.
  bool sendPage();
  // Whether an answer the grid asked for held what it needs.
  bool usable(CQuoteRequest& request, const Records& page);
  void applyLocalPage();
  void applyHotList(const Records& page);
  void applyCalcBlocks(CQuoteRequest& request);
  void applyServerPage(const Records& page, int start, bool plain);
  void warnMissing(int index, qint64 key);
  void selectFirstRow();
  // Width of the fixed columns before display position `column` (0 outside).
  double fixedLeftOf(int column) const;
  // A column lies wholly under the fixed block, or (`past`) starts beyond
  // the grid area's right edge.
  bool hiddenOrPast(int column, const QRectF& cell, bool& past) const;
  // Clips to the part of the grid right of the fixed block, from `top` down.
  void clipScrolled(QPainter& painter, int column, double top, int inset) const;
  int drawnRows() const;
  void flashCell(QPainter& painter, RowData_t& data, int field, const QRectF& rect);
  // The graded-fund record's related code `which` (0-2) of a visible row.
  bool fundCode(int row, int which, tagCodeWithMultiNames& out);
  // The common tail of the three SetDomain forms.
  void showRows(int interval);
  void resetRowState();
  void addSwitchTabs(int style);
  bool changeDomainAttribute(int domain);
  void sendDomain(int domain);
  CellData_t fillQuoteCell(const tagCodeWithMultiNames& stock, RowData_t& data, short field,
                           int column);
  CellData_t fillExtendedCell(const tagCodeWithMultiNames& stock, const RowData_t& data,
                              short field);
  int compareRowData(const tagCodeWithMultiNames& a, RowData_t& ra, const tagCodeWithMultiNames& b,
                     RowData_t& rb, short field);
  void rebuildExPositions(RowData_t& data) const;
  // The bottom limit of the vertical offset (the last row at the bottom).
  int bottomLimit() const;
  // A new vertical offset with its follow-ups.
  void moveVertically(int offset);
  void moveHorizontally(int offset);
  bool currentRowOnPage() const;
  // Makes row `row` of m_rows current, announces it and repaints.
  void selectRow(int row, bool outer);
  void OnLButtonDown(QPointF point, Qt::KeyboardModifiers modifiers);
  // A press on row `row` of m_rows: the selection table.
  void cellPress(int row, Qt::KeyboardModifiers modifiers);
  // The width of the column shown at m_curColumn grows by x - m_dragStartX.
  void resizeCurrentColumn(double x);
  void resetCursor();
  // "SwitchView" {"type": 2} with the row's stock and every row, the
  // stock visited first.
  bool openRow(int row);
  bool sendSwitchView(const QJsonObject& message);
  // The category, block and user-block menus; each entry switches.
  QMenu* categoryMenu(QWidget* parent);
  QMenu* blockMenu(int kind, QWidget* parent);
  QMenu* userBlockMenu(QWidget* parent);
  void addDomainEntry(QMenu* menu, const QString& text, int domain);
  void addRowEntries(QMenu* menu);
  void addWatchEntries(QMenu* menu);
  // Runs the menu (and deletes it) above the switch bar's current item.
  void popAboveSwitchItem(QMenu* menu);
  // The stocks the watch-list and block actions work on.
  QVector<tagCodeWithMultiNames> targetStocks() const;
  void showDomainAgain();

  // AddZbColumn, with the column's parameter values (null: the formula's
  // own) set before its cells are queued.
  bool addZbColumn(SelfIndex* formula, int column, bool modify, Period period, int output,
                   const char* title, const _cal_param* params);
  // Body of one formula worker.
  void calc_proc();
  // The formula input records of the stocks a worker batch reads.
  struct SeriesInputs;
  // A worker's copy of m_zbParams and the version it was taken at.
  struct ParamsCopy {
    uint64_t version = ~uint64_t(0);
    std::map<int, _cal_param> values;
  };
  // The parameters of a display position as they stand now (copied again
  // when they changed); false: the formula's own.
  bool paramsOf(int column, ParamsCopy& copy, _cal_param& values);
  // Values a worker computed and has not stored yet.
  using ComputedValues = std::vector<std::pair<calc_item, double>>;
  // Computes one item in a kernel of its own and adds its value to
  // `computed`, stored at once unless the grid holds m_zbMutex; false when
  // there is no value.
  bool computeItem(const calc_item& item, SeriesInputs& inputs, ParamsCopy& params, ComputedValues& computed);
  // Stores `values` whose columns are still there and empties it; without
  // `wait` only when m_zbMutex is free at once (else `values` stays).
  void storeValues(ComputedValues& values, bool wait);
  // GUI thread: the shown rows' formula cells from the stored values.
  void refreshFormulaCells();
  // GUI thread: bars of a stock were stored; its rows' formula cells are
  // queued again, those of a whole download at one turn of the event loop.
  void barsStored(qint64 key);
  void queueStoredBars();
  // GUI thread: every row's formula cells, once the formula columns moved
  // to other display positions (their cells are kept by position).
  void refillMovedFormulaCells();
  // GUI thread: the formula cells of rows [first, end) from the stored
  // values; rows scrolled or sorted to, and rows whose quote stayed, have
  // only these to catch up with values computed meanwhile.
  void fillFormulaCells(int first, int end);
  // A row's new snapshot: when it differs, the row's formula cells go into
  // `work` (a formula reads today's bar from it).
  void takeQuote(qint64 key, RowData_t& data, const CurrStockDataEx& quote, std::vector<calc_item>& work);
  void queueFormulaWork(const std::vector<calc_item>& work);
  // GUI thread: a formula was stored, added or deleted. Every formula
  // column finds its formula again by set and code (a deleted one keeps its
  // column without values) and every cell is computed afresh.
  void formulasStored();
  // fillFormulaCells of the rows the page shows.
  void fillPageFormulaCells() { fillFormulaCells(GetFirstVisibleRow(), GetFirstVisibleRow() + m_pageRows); }
  void startWorkers();
  // Moves keys, parameters, results and the sort column from display
  // position p to newPosition(p) (-1: the column went).
  void followColumns(const std::function<int(int)>& newPosition);
  // Where a row keeps the cell of a display position: the field id, and
  // for formula columns (several share field 87) -2 - position.
  short cellKey(int column);
  // The formula of the item at a display position (null: none or unknown).
  SelfIndex* formulaOf(const GridColumnItem& item);

  short m_sortField = -1;  // the sort column's field while Sort runs
  // The keys of m_zbKeys, for the workers (under m_zbMutex): a value is
  // stored only while its key is one of them.
  std::set<calc_key> m_liveKeys;
};

}  // namespace Orvex

// The indicator chooser hands its formula over as a pointer.
Q_DECLARE_OPAQUE_POINTER(SelfIndex*)
Q_DECLARE_METATYPE(SelfIndex*)
