#pragma once
// Records of the address configuration: the menu tree, web functions,
// user rights and the special indicator groups.

#include <QByteArray>
#include <QList>

namespace Orvex {

// One node of the menu tree; owns its children.
struct MenuItemConfig {
  MenuItemConfig() = default;
  MenuItemConfig(const MenuItemConfig&) = delete;
  MenuItemConfig& operator=(const MenuItemConfig&) = delete;
  ~MenuItemConfig() { qDeleteAll(children); }

  int sel = -1;
  QByteArray title;  // UTF-8 of the translated title
  QByteArray image;
  QByteArray back;
  QByteArray active;
  QByteArray cmd;
  QList<MenuItemConfig*> children;
  bool separator = false;
  bool autoopen = false;
  bool faraway = false;
  int right = 0;
  MenuItemConfig* parent = nullptr;  // not owned; null for the root
};

struct WebFuncInfo {
  QByteArray title;  // UTF-8 of the translated title
  QByteArray url;
  QList<QByteArray> params;
  int open = -1;
  bool fixed = false;
  bool last = true;
};

struct RightInfo {
  int id = -1;
  QByteArray name;  // UTF-8 of the translated name
  QByteArray level;
  QByteArray mid;
};

struct ZBItem {
  QByteArray name;
  QByteArray key;
};

struct SpecialZB {
  int right = -1;
  QByteArray type;
  QByteArray key;  // UTF-8
  QList<ZBItem> items;
};

}  // namespace Orvex
