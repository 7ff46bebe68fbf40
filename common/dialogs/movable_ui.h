#pragma once
// CMovableUI<T>: lets a window without a native title bar be dragged by
// any point of its surface. Adds no widgets and sets no flags. A press
// records the cursor's offset from the window; moves place the window at
// cursor - offset unless that spot lies within the start-drag distance of
// the screen origin; a release ends the drag. A derived class overriding a
// handler calls this one to keep dragging. The window's place is taken
// from the window system (window_place.h).

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>

#include "common/dialogs/window_place.h"

template <typename T>
class CMovableUI : public T {
 public:
  explicit CMovableUI(QWidget* parent = nullptr) : T(parent, Qt::WindowFlags()) { followWindowPlace(this); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    T::mousePressEvent(event);
    syncWindowPlace(this);
    offset_ = event->screenPos() - QPointF(this->pos());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    T::mouseReleaseEvent(event);
    offset_ *= 0;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    T::mouseMoveEvent(event);
    if (offset_.isNull()) return;
    const QPointF target = event->screenPos() - offset_;
    if (target.manhattanLength() <= QApplication::startDragDistance()) return;
    this->move(target.toPoint());
    offset_ = event->screenPos() - QPointF(this->pos());
  }

 private:
  QPointF offset_;
};
