#pragma once
// Orvex::CPTRanking (panel kind 26): the nine ranking boards of one market
// domain in a three-by-three grid (column by column: rise, fall, amplitude;
// five-minute rise and fall speed, volume ratio; order-imbalance top and
// bottom, turnover), all from one combined-ranking answer (request 1205)
// asked every 3000 ms, on every resize and on every domain change. A
// vertical switch bar on the left picks the domain (attribute 4008). A
// click on a row makes its stock current and announces it; a double click
// also asks the screen for the stock's view.
//
// Boards ask for and draw at most 20 rows. Rows at or beyond a list's count
// are drawn empty and clicks on them change nothing. An answer is taken
// only when its request carried the domain shown now.
//
// Each request is a load (CPanelLoad): a missing or damaged answer is asked
// again; when the tries are spent the boards show the failed state and no
// list until a tick, resize or domain change loads them again. A tick
// leaves a load under way alone; a resize, a domain change or a link that
// came back starts anew.
//
// GUI thread only; answers arrive queued.

#include <quote/boards/ranking_answer.h>
#include <quote/comm/panel_load.h>
#include <quote/panels/base/base_panel.h>

#include <QMap>
#include <QRectF>
#include <QString>

#include <memory>

namespace Orvex {

class CQuoteRequest;
class CSwitchEx;
struct SwitchItem;

class ORVEX_EXPORT CPTRanking : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 3000;
  static constexpr int kSwitchWidth = 24;
  static constexpr int kBoards = RankingLists::kLists;

  explicit CPTRanking(COrvexWidget* host);
  ~CPTRanking() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  // 4008: the domain.
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;

  void InitSwitch();
  void CalcIt();
  void OnReqData();
  void response();
  void OnLeftSwitch(int domain);
  bool HitTest(QPointF point);
  void ChangeGP();
  void LButtonDown(QPointF point);
  void LButtonDblClk(QPointF point);
  void DrawIt(QPainter& painter);
  void DrawOneCell(QPainter& painter, int board, const QString& title);
  void DrawOneLine(QPainter& painter, const QRectF& row, const QString& rank, const QString& badgeColor,
                   const tagCodeWithMultiNames& stock, int decimals, double price, double preClose,
                   const QString& valueText, const QString& valueColor, bool selected);

  // The title of a board (6 and 7 carry the row count).
  QString boardTitle(int board) const;
  // The value text and colour key of a ranking value on a board.
  QPair<QString, QString> valueText(int board, double value) const;

  int domain() const { return domain_; }
  int rowsPerBoard() const { return rows_; }
  int columnMode() const { return columnMode_; }
  int selectedBoard() const { return selBoard_; }
  int selectedRow() const { return selRow_; }
  QRectF boardRect(int board) const { return boards_[board]; }
  const RankingLists& lists() const { return *lists_; }
  CSwitchEx* switchBar() const { return switch_; }
  const CPanelLoad& rankingLoad() const { return load_; }
  // The id of the 3000 ms refresh timer on the panel object.
  int refreshTimer() const { return timerId_; }
  SwitchItem* domainItem(int domain) const { return items_.value(domain, nullptr); }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void repaint();
  CQuoteRequest* sendRequest();
  // Whether the answer of `request` is usable; on true the lists hold it.
  bool takeAnswer(CQuoteRequest& request);

  const double rowHeight_ = 25.0;
  const double titleHeight_ = 40.0;
  int domain_ = 6;
  QRectF boards_[kBoards];
  std::unique_ptr<RankingLists> lists_;
  int columnMode_ = 0;
  int selRow_ = -1;
  int selBoard_ = -1;
  int rows_ = 0;
  bool selectFirst_ = true;
  int timerId_ = 0;
  CSwitchEx* switch_ = nullptr;
  QMap<int, SwitchItem*> items_;
  CPanelLoad load_;
  int askedDomain_ = -1;  // what the load under way asks for
  int askedRows_ = 0;
  // The last load failed: shown until a load succeeds or the domain changes.
  bool failed_ = false;
};

}  // namespace Orvex
