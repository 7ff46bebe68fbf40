#pragma once
// Orvex::CStkPool (panel kind 39): the strategy stock pools. Three board
// boxes (Shanghai main board, Shenzhen main board, ChiNext) with today's
// rising, level and falling counts from the pushed snapshots of the
// boards' indices, and the sub-pools of the short-term strategy pool
// ("dxpool", request 20107 for the date of the date editor) with their
// stock counts and shares. A click on a sub-pool shows it and sends its
// stocks to the linked panels of the inner group as attribute 6014; every
// pool answer sends the shown sub-pool's list again. Below the sub-pools,
// the shown sub-pool's stocks sorted by today's rise, rebuilt every
// 500 ms from the cached snapshots. The pool is asked when the panel is
// made, on a change of date and every 60 s.
//
// Only the records wholly inside an answer's body are read, whatever its
// head counts say. GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>
#include <quote/strategy/strategy_center_records.h>

#include <QDate>
#include <QRect>
#include <QVector>

#include <array>

class QDateEdit;

namespace Orvex {

class ORVEX_EXPORT CStkPool : public CBasePanel {
  Q_OBJECT
 public:
  struct Board {
    int count = 0;
    int rising = 0;
    int falling = 0;
  };

  explicit CStkPool(COrvexWidget* host);
  ~CStkPool() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;

  // Asks for the pool of `date`.
  void onTimeChanged(QDate date);
  void changeSkin();
  void response();
  // Takes a stored answer (header and body, `bytes` long).
  void takeAnswer(const char* answer, int bytes);
  // Board counts from concatenated snapshots.
  void quoteChanged(QByteArray quotes);
  // Shows sub-pool `index` and sends its list.
  void OnChangeStrategy(int index);
  void CalcIt();
  // The working list: the shown sub-pool's stocks with today's rise,
  // sorted.
  void Change();
  void Sort();

  int shownPool() const { return shown_; }
  const Board& board(int k) const { return boards_[size_t(k)]; }
  const StrategyPool_Head& head(int k) const { return heads_[size_t(k)]; }
  const QVector<StrategyPool_list>& pool(int k) const { return pools_[size_t(k)]; }
  const QVector<StrategyPool_Resultlist>& workingList() const { return working_; }
  // Panel-local rectangles.
  QRect boardBox(int k) const { return boardBoxes_[size_t(k)]; }
  QRect poolBox(int k) const { return poolBoxes_[size_t(k)]; }
  QRect listArea() const { return listArea_; }
  int columnWidth() const { return column_; }
  QDateEdit* dateEditor() const { return dateEdit_; }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void requestPool();
  void sendShownPool();
  void DrawTopBtn(QPainter& painter);
  void drawBoard(QPainter& painter, int k, const QRectF& box);
  void drawPool(QPainter& painter, int k, const QRectF& box);
  void drawWorkingList(QPainter& painter);
  QRectF local(const QRect& r) const;

  int kind_ = 0;  // 0 "dxpool"; the other kinds are not offered
  int shown_ = 0;
  std::array<Board, 3> boards_{};
  std::array<StrategyPool_Head, 3> heads_{};
  std::array<QVector<StrategyPool_list>, 3> pools_;
  QVector<StrategyPool_Resultlist> working_;
  std::array<tagCodeWithMultiNames, 3> indices_{};
  QRect main_;
  std::array<QRect, 3> boardBoxes_;
  std::array<QRect, 3> poolBoxes_;
  QRect listArea_;
  int column_ = 0;
  int refreshTimer_ = 0;
  int listTimer_ = 0;
  QDateEdit* dateEdit_ = nullptr;  // a child of the host
  QVector<QMetaObject::Connection> connections_;
};

}  // namespace Orvex
