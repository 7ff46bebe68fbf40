#pragma once
// One item of a switch bar: a label or a pair of skin images, an action
// and an optional pop-up menu. A plain record created and owned by its bar.

#include <QMenu>
#include <QRectF>
#include <QString>

#include <functional>

struct SwitchItem {
  QString label;
  QString image;          // drawn while the item is not selected
  QString selectedImage;  // drawn while it is
  QRectF rect;            // in bar coordinates: size on add, position by layout
  bool isSeparator = false;
  bool isImage = false;
  QMenu* menu = nullptr;  // shown on click instead of running the action
  std::function<void()> action;
};
