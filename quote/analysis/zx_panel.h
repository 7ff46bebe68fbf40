#pragma once
// Orvex::CZxPanel: a scrollable list of the news items (mode other than 1)
// or research reports (mode 1) of one stock; modes 2 and 3 list nothing.
// One row per item, 26 pixels high: the title on the left, the date (or,
// for items of the server's current day, the time) on the right. With more
// items than fit, the rightmost 14 pixels take the scroll input: arrow
// zones of 12 pixels at both ends and a draggable thumb between. An empty
// list draws "暂无数据".
//
// The panel keeps its own rectangle (SetRect; the base rectangle is not
// used) and is driven by its owner: the mouse calls return true when the
// event concerned the panel, and the owner repaints then. Nothing here
// fills the item lists: the owner appends to newsItems()/researchItems()
// and calls UpdateItemInfo. GUI thread only.

#include <quote/panels/base/base_panel.h>

#include <QRectF>
#include <QVector>

#include <cstdint>

namespace Orvex {

struct InfoItem_t {
  char title[136];  // UTF-8, NUL-terminated
  int64_t time;     // yyyymmddhhmmss
};

struct ResearchItem_t {
  char title[144];  // UTF-8, NUL-terminated
  int64_t time;     // yyyymmddhhmmss
};

class ORVEX_EXPORT CZxPanel : public CBasePanel {
  Q_OBJECT
 public:
  static constexpr int kScrollWidth = 14;
  static constexpr int kArrow = 12;

  explicit CZxPanel(COrvexWidget* host);
  ~CZxPanel() override;

  bool create() override;
  void paintEvent(QPainter& painter) override;

  void SetCurrentCode(const tagCode& stock, int mode);
  // Takes the item count of the mode's list (nothing in modes 2 and 3);
  // the invalid stock empties both lists.
  void UpdateItemInfo(bool);
  void SetRect(int x, int y, int width, int height);
  void DrawInfo(QPainter& painter, const InfoItem_t& item, const QRectF& row);
  void DrawResearch(QPainter& painter, const ResearchItem_t& item, const QRectF& row);
  bool OnLButtonDown(QPointF point);
  bool OnMouseMove(QPointF point);
  bool OnLButtonUp(QPointF point);
  bool OnLButtonDbClk(QPointF point);
  void ClickInfo(const InfoItem_t& item);
  void ClickResearch(const ResearchItem_t& item);
  int LineUp(int);
  int LineDown(int);
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  void RedrawIt() {}

  QVector<InfoItem_t>& newsItems() { return news_; }
  QVector<ResearchItem_t>& researchItems() { return research_; }
  int mode() const { return mode_; }
  int pageRows() const { return pageRows_; }
  int firstRow() const { return first_; }
  int itemCount() const { return count_; }
  int selectedRow() const { return selected_; }
  int dragOffset() const { return dragOffset_; }
  QRectF rect() const { return rect_; }
  QRectF scrollRect() const { return scroll_; }

 private:
  void drawRow(QPainter& painter, const QString& title, int64_t time, const QRectF& row);
  template <class Item>
  void drawItems(QPainter& painter, const QVector<Item>& items, double rowWidth);
  QString rightText(int64_t time) const;
  bool scrollShown() const { return pageRows_ < count_; }
  int rowAt(QPointF point) const;

  bool visible_ = true;
  int mode_ = 0;
  int dragOffset_ = -1;
  int pageRows_ = 0;
  int first_ = 0;
  int count_ = 0;
  int selected_ = -1;
  int rowHeight_ = 26;
  QVector<InfoItem_t> news_;
  QVector<ResearchItem_t> research_;
  tagCode code_{};
  QRectF rect_;
  QRectF scroll_;
};

}  // namespace Orvex
