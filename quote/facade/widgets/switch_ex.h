#pragma once
// Orvex::CSwitchEx: the quote library's switch bar, for the main program's
// menu bar, the switches of layout files and the quote panels. It lays out,
// pages and hit-tests its items as the common controls' bar does (the same
// SwitchStrip), and differs from it in selection, sizing and drawing:
//
// - each group keeps its own selection, so a leading and a trailing item
//   can both be drawn selected; `currentItem` is the one chosen last;
// - a press performs the item at once (its menu or its action); a release
//   does nothing;
// - labels along a vertical bar are drawn rotated, reading upwards, and
//   such items are label width + 30 long;
// - mode 9 draws strategy tabs; the bar owns its items' menus (deleted
//   with the item, on the next event-loop pass).
//
// Measuring and drawing go through the skin engine of the quote-analysis
// context; before the context holds one the bar draws nothing. Items report
// clicks only through their actions and menus. GUI thread only.

#include <QMargins>
#include <QMenu>
#include <QRectF>
#include <QWidget>

#include <functional>

#include "common/controls/switch_strip.h"
#include "quote/orvex_global.h"

namespace OrvexSkin { class CSkinImplement; }

namespace Orvex {

class COrvexGlobal;

// Glyphs of the menu arrows and the more button.
ORVEX_EXPORT extern const QString SWITCH_ARROW_LEFT;   // ◀
ORVEX_EXPORT extern const QString SWITCH_ARROW_RIGHT;  // ▶
ORVEX_EXPORT extern const QString SWITCH_ARROW_UP;     // ▲
ORVEX_EXPORT extern const QString SWITCH_ARROW_DOWN;   // ▼

// The common item record; unlike it, this one owns its menu.
struct SwitchItem : ::SwitchItem {
  SwitchItem() = default;
  SwitchItem(const SwitchItem&) = delete;
  SwitchItem& operator=(const SwitchItem&) = delete;
  ~SwitchItem();
};

class ORVEX_EXPORT CSwitchEx : public QWidget {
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
    ModeCaptionButton,
    ModeStrategySwitch
  };
  static constexpr int kMoreExtent = SwitchStrip::kMoreExtent;

  // Draws with the skin of COrvexGlobal::Instance().
  explicit CSwitchEx(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal,
                     QMargins padding = QMargins());
  // Draws with the skin of `context`, which must outlive the bar.
  CSwitchEx(COrvexGlobal& context, QWidget* parent, Qt::Orientation orientation = Qt::Horizontal,
            QMargins padding = QMargins());
  ~CSwitchEx() override;

  void setItemSize(int extent);
  // Leaves the focus policy as it is.
  void changeMode(SwitchMode mode);
  void setOrientation(Qt::Orientation orientation);
  void SetPadding(QMarginsF padding);

  // The bar keeps every item; a menu handed to an item becomes the item's.
  SwitchItem* AddNormalSwitch(QString label, std::function<void()> action, bool trailing = false,
                              QMenu* menu = nullptr);
  SwitchItem* AddImageSwitch(QString label, QString image, QString selectedImage,
                             std::function<void()> action, bool trailing = false);
  SwitchItem* AddSeparator(int extent, bool trailing = false);
  // Items of neither group are ignored.
  void SetItemLabel(SwitchItem* item, QString label);
  void SetItemImage(SwitchItem* item, QString image, QString selectedImage);
  void SetItemAction(SwitchItem* item, std::function<void()> action);
  void ClearAll();

  // Selects an item of either group (others are ignored) and, with
  // `click`, performs it.
  void SetCurSel(SwitchItem* item, bool click);
  // Leading items count first, then trailing ones; false for an index out
  // of range, with nothing changed.
  bool SetCurSel(int index, bool click);
  // Selects nothing: no item of either group is drawn selected.
  void ClearCurSel();
  // `isLeading`, when given, receives whether the current item is the
  // leading group's selection.
  SwitchItem* GetCurItem(bool* isLeading = nullptr);
  // A null rectangle without a current item.
  QRectF GetCurItemRect(bool* isLeading = nullptr);
  // The current item's index in its group; -1 without one.
  int GetCurSel(bool* isLeading = nullptr);
  // Performs the current item; the argument is not used.
  void DoClickItem(bool click = true);
  qreal GetMinimumSize();
  qreal GetMaximumSize();

  // Layout and selection state, for hosts and tests.
  int mode() const { return mode_; }
  int firstVisible() const { return strip_.firstVisible; }
  int visibleCount() const { return strip_.visibleCount; }
  bool moreVisible() const { return strip_.moreVisible; }
  QRectF moreRect() const { return strip_.moreRect; }
  SwitchItem* leadingSelection() const { return leadingSelection_; }
  SwitchItem* trailingSelection() const { return trailingSelection_; }
  SwitchItem* hoverItem() const { return hoverItem_; }
  SwitchItem* HitTest(QPointF point, bool click);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Keys;

  OrvexSkin::CSkinImplement* skin() const;
  bool horizontal() const { return strip_.horizontal(); }
  bool isSelected(const SwitchItem* item) const;
  int stateOf(const SwitchItem* item) const;
  SwitchItem* addItem(SwitchItem* item, bool trailing);
  QSizeF CalcItemSize(SwitchItem* item);
  void ReCalcItemSize();
  void ReLayout();
  void DoClickMoreItem(bool back);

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
  void DrawStrategySwitch(QPainter& p, SwitchItem* item);
  void drawFramed(QPainter& p, SwitchItem* item, const Keys& keys);

  COrvexGlobal* context_;
  SwitchStrip strip_;
  SwitchItem* leadingSelection_ = nullptr;
  SwitchItem* trailingSelection_ = nullptr;
  SwitchItem* currentItem_ = nullptr;
  SwitchItem* hoverItem_ = nullptr;
  int mode_ = ModeButton;
};

}  // namespace Orvex
