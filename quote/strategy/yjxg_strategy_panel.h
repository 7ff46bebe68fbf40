#pragma once
// Orvex::CYJXGStrategyPanel (panel kind 29): the one-key stock-picking
// strategies of one group on one trading date (20104), listed with their
// return of the day and a rating of up to five stars, the selected one's
// details in the lower 200 px.
//
// Selecting a strategy tells the linked panels of the inner group, in this
// order: {"cmd": "GetStrategyOneKeyResult", "date", "group", "sender"}, then
// "AttributeChanged" 5002 (name) and 5003 (code). Attributes 4029 (kind
// 0..3) and 4014 (date) come from the host or as "AttributeChanged" of a
// sender the host lists in "__event__". Every 20104 answer replaces the
// list; only records wholly inside its body are read. The panel owns its
// scroll bar and kind switch (children of the host). GUI thread only.

#include <quote/panels/base/base_panel.h>
#include <quote/strategy/yjxg_records.h>

#include <QPointF>
#include <QRectF>
#include <QVector>

class QScrollBar;

namespace Orvex {

class CSwitchEx;

class ORVEX_EXPORT CYJXGStrategyPanel : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kDetailHeight = 200;
  static constexpr int kRowPitch = 56;

  explicit CYJXGStrategyPanel(COrvexWidget* host);
  ~CYJXGStrategyPanel() override;

  bool create() override;
  using CBasePanel::setPanelAttributeValue;
  // 4029 kind, 4014 date; every other attribute is ignored.
  void setPanelAttributeValue(PanelAttibute id, int value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;
  // Up and Down scroll one row; false when the list cannot move that way.
  bool keyPressEvent(QKeyEvent* event) override;

  // 20104 for the kind's group and `date`; nothing outside 0..3.
  void OnSendXGReq(int kind, int date);
  // The answer of the request that sent the signal.
  void response();
  // Takes a stored answer (header and body, `bytes` long).
  void takeAnswer(const char* answer, int bytes);
  // Sends the three selection messages of the record at `index`, kept
  // inside the list; nothing for an empty list.
  void OnClickItem(int index);
  void OnSetDate(int date);
  void OnLeftSwitch(int kind);
  // The optional vertical kind switch; `create` does not make it.
  void InitSwich();
  void refreshVScrollBar();
  void OnVscrollBarMoved(int value);
  void onLButtonDown(QPointF point);
  void onModuleMessage(const QByteArray& topic, const QByteArray& message);

  void DrawIt(QPainter& painter);
  void DrawStrategyItem(QPainter& painter, QRectF area);
  void DrawDetail(QPainter& painter, QRectF area);

  // The star score, 0 to 10 half stars.
  static int starScore(int rising, int picked);

  const QVector<StrategyOnekey_Result>& strategies() const { return list_; }
  int topRow() const { return topRow_; }
  int selectedRow() const { return selected_; }
  int recordCount() const { return recordCount_; }
  int visibleRows() const { return visibleRows_; }
  int date() const { return date_; }
  int kind() const { return kind_; }
  QScrollBar* scrollBar() const { return scrollBar_; }
  CSwitchEx* kindSwitch() const { return switch_; }

 private:
  // Rows and scroll bar for the panel's size; nothing below 100 px.
  void layOut();
  // The date the first message carries.
  int messageDate() const;

  int topRow_ = 0;
  int selected_ = 0;
  int recordCount_ = 0;
  int visibleRows_ = 0;
  int detailHeight_ = kDetailHeight;
  int date_ = -1;
  int kind_ = 0;
  QVector<StrategyOnekey_Result> list_;
  QScrollBar* scrollBar_ = nullptr;  // a child of the host
  CSwitchEx* switch_ = nullptr;      // a child of the host
};

}  // namespace Orvex
