#pragma once
// CSwitchEx: a strip of clickable items along one axis. Leading items run
// from the start, trailing items from the far end; when they do not fit, a
// two-half more button (38 px) pages the leading group one item at a time.
// A press selects an item; a release on the same item runs its action or
// pops up its menu. Drawing modes are the SwitchMode numbers. The bar owns
// its items, never their menus. GUI thread only.

#include <QMargins>
#include <QMenu>
#include <QRectF>
#include <QVector>
#include <QWidget>
#include <functional>

#include "common/controls/switch_item.h"
#include "common/controls/switch_strip.h"
#include "common/controls/vantro_global.h"

class VANTRO_EXPORT CSwitchEx : public QWidget {
  Q_OBJECT
 public:
  enum SwitchMode {
    ModeSwitch = 1,
    ModeButton,
    ModeFlatButton,
    ModeFlatBlue,
    ModeIKButton,
    ModeImageButton,
    ModeNavButton,
    ModeCaptionButton
  };
  static constexpr int kMoreExtent = SwitchStrip::kMoreExtent;

  CSwitchEx(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal,
            QMargins padding = QMargins());
  ~CSwitchEx() override;

  void setItemSize(int extent);
  void changeMode(SwitchMode mode);
  void setOrientation(Qt::Orientation orientation);
  void SetPadding(QMarginsF padding);
  // False leaves the strip's background unpainted (items are still drawn).
  void setBackgroundColorEnable(bool on);
  // A horizontal bar narrower than its text items lets them give up room
  // beside their texts, down to `least` pixels each, before it pages them.
  // 0 (the default) keeps every item at its natural width.
  void setLeastTextRoom(int least);

  SwitchItem* AddNormalSwitch(QString label, std::function<void()> action, bool trailing = false,
                              QMenu* menu = nullptr);
  // An index outside the group is clamped to it.
  SwitchItem* AddNormalSwitchByIndex(int index, QString label, std::function<void()> action,
                                     bool trailing = false, QMenu* menu = nullptr);
  SwitchItem* AddImageSwitch(QString label, QString image, QString selectedImage,
                             std::function<void()> action, bool trailing = false);
  SwitchItem* AddSeparator(int extent, bool trailing = false);
  bool ModifySwitch(QString label, QString newLabel, std::function<void()> action);
  bool ModifyImageSwitch(QString label, QString newLabel, QString image, QString selectedImage,
                         std::function<void()> action);
  void SetItemLabel(SwitchItem* item, QString label);
  void ClearAll();

  void SetCurSel(SwitchItem* item, bool click);
  SwitchItem* GetCurSel(QString& label);
  SwitchItem* GetLastSel() { return previousItem_; }
  QVector<SwitchItem*> GetItemsLeft() { return strip_.leading; }
  qreal GetMinimumSize();
  qreal GetMaximumSize();

  // Layout state, for hosts and tests.
  int firstVisible() const { return strip_.firstVisible; }
  int visibleCount() const { return strip_.visibleCount; }
  bool moreVisible() const { return strip_.moreVisible; }
  QRectF moreRect() const { return strip_.moreRect; }
  SwitchItem* HitTest(QPointF point, bool click);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool horizontal() const { return strip_.horizontal(); }
  SwitchItem* addItem(SwitchItem* item, bool trailing, int index);
  // The text items at their natural widths, narrowed as far as the bar
  // needs and the least room allows (setLeastTextRoom).
  void fitTextItems();
  QSizeF fixedOrNatural(SwitchItem* item);
  QSizeF CalcItemSize(SwitchItem* item);
  void ReCalcItemSize();
  void ReLayout();
  void DoClickItem();
  void DoClickMoreItem(bool back);

  // Drawing, one routine per mode.
  void DrawBackground(QPainter& p);
  void DrawMoreButton(QPainter& p);
  void DrawItem(QPainter& p, SwitchItem* item);
  void DrawSeparator(QPainter& p, SwitchItem* item);
  void DrawSwith(QPainter& p, SwitchItem* item);
  void DrawButton(QPainter& p, SwitchItem* item);
  void DrawFlatButton(QPainter& p, SwitchItem* item);
  void DrawFlatBlue(QPainter& p, SwitchItem* item);
  void DrawModeIKButton(QPainter& p, SwitchItem* item);
  void DrawImageButton(QPainter& p, SwitchItem* item);
  void DrawNavButton(QPainter& p, SwitchItem* item);
  void DrawCaptionButton(QPainter& p, SwitchItem* item);
  struct Keys;
  void drawFramed(QPainter& p, SwitchItem* item, const Keys& keys);
  int stateOf(const SwitchItem* item) const;

  SwitchStrip strip_;
  SwitchItem* hoverItem_ = nullptr;
  SwitchItem* currentItem_ = nullptr;
  SwitchItem* previousItem_ = nullptr;
  int mode_ = ModeButton;
  bool backgroundEnabled_ = true;
  int leastTextRoom_ = 0;
};
